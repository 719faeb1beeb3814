// Model terms and their columns: worksheet columns are only referred to, the columns a term made
// or copied are its own. The sanitizer build checks that nothing is read after it was freed and
// that nothing is freed twice or left behind.
#include "command/cdl/cdl_model.h"
#include "support/variable_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ModelTermTest : public ksxtest::VariableTest {
protected:
    void SetUp() override {
        VariableTest::SetUp();
        mAddWorksheet(1);
    }
    static CmVariable* column(INT4 n) { return mGetCurrentWorksheet()->mGetVariable(n, COLUMN_VARIABLE); }
    static std::unique_ptr<CmVariable> ownColumn(INT4 number, double value) {
        auto own = std::make_unique<CmColumnVariable>();
        own->cmVarId.mSet(0, number, COLUMN_VARIABLE, false);
        own->cmVarData.mSetNumericVector(1, 1, std::vector<double>{value}, false);
        return own;
    }
};

TEST_F(ModelTermTest, TermOutlivesTheWorksheetOfItsColumns) {
    auto term = std::make_unique<CmModelTerm>();
    term->m_vpCrossed = {column(1), column(2)};
    term->m_vpNesting = {column(3)};
    EXPECT_FALSE(term->mOwnsColumn(column(1)));
    mDeleteWorkBook();
    term.reset(); // reads none of the deleted columns
}

TEST_F(ModelTermTest, ColumnsOutsideAWorksheetBelongToTheirOwner) {
    // A column that is in no worksheet but was not given to the term stays its owner's.
    std::unique_ptr<CmVariable> kept = ownColumn(0, 5.0);
    {
        CmModelTerm term;
        term.m_vpCrossed = {column(1), kept.get()};
        EXPECT_FALSE(term.mOwnsColumn(kept.get()));
    }
    EXPECT_EQ(kept->cmVarData.mGetNumeric(1, 1), 5.0);
}

TEST_F(ModelTermTest, CopiesTakeCopiesOfTheOwnColumnsAndShareTheOthers) {
    auto term = std::make_unique<CmModelTerm>();
    CmVariable* inverse = term->mAdoptColumn(ownColumn(-1, 0.25));
    term->m_vpCrossed = {inverse, column(2)};
    term->i4Type = TERM_INVERSE;
    EXPECT_TRUE(term->mOwnsColumn(inverse));

    CmModelTerm copy(*term);
    CmModelTerm assigned;
    assigned.m_vpCrossed = {column(3)};
    assigned = *term;
    term.reset(); // the copies keep their own columns
    for (const CmModelTerm* t : {&copy, &assigned}) {
        ASSERT_EQ(t->mGetNumCrossedCols(), 2);
        EXPECT_TRUE(t->mOwnsColumn(t->m_vpCrossed[0]));
        EXPECT_EQ(t->m_vpCrossed[0]->cmVarId.mGetNumber(), -1);
        EXPECT_EQ(t->m_vpCrossed[0]->cmVarData.mGetNumeric(1, 1), 0.25);
        EXPECT_EQ(t->m_vpCrossed[1], column(2));
        EXPECT_FALSE(t->mOwnsColumn(t->m_vpCrossed[1]));
        EXPECT_EQ(t->i4Type, TERM_INVERSE);
    }
    EXPECT_NE(copy.m_vpCrossed[0], assigned.m_vpCrossed[0]);
}

TEST_F(ModelTermTest, AColumnListedTwiceIsCopiedOnce) {
    CmModelTerm term;
    CmVariable* own = term.mAdoptColumn(ownColumn(0, 1.0));
    term.m_vpCrossed = {own, own};
    CmModelTerm copy(term);
    EXPECT_EQ(copy.m_vpCrossed[0], copy.m_vpCrossed[1]);
    EXPECT_NE(copy.m_vpCrossed[0], own);
}

TEST_F(ModelTermTest, TakingAColumnOfAnotherTerm) {
    CmModelTerm from;
    CmVariable* own = from.mAdoptColumn(ownColumn(-2, 0.5));
    CmModelTerm to;
    CmVariable* taken = to.mTakeColumnOf(from, own);
    EXPECT_NE(taken, own);
    EXPECT_TRUE(to.mOwnsColumn(taken));
    EXPECT_EQ(taken->cmVarId.mGetNumber(), -2);
    EXPECT_EQ(to.mTakeColumnOf(from, column(1)), column(1));
}

} // namespace
