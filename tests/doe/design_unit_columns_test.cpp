// A stored design's factor columns converted in the worksheet between coded and uncoded units.
#include "support/storage_fixture.h"

#include "base/missing_value.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_unit_columns.h"
#include "worksheet/access.h"
#include "worksheet/variable_store_calls.h"

using namespace ksxtest;

namespace {

class DesignUnitColumnsTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        g_VariableStoreCalls = kCellStoreCalls;
    }
};

CmDesignBlock twoFactors(INT4 type) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = type;
    d.factorCount = 2;
    d.factors.resize(2);
    d.factors[0].name = "Temp";
    d.factors[0].low = 10;
    d.factors[0].high = 20;
    d.factors[1].name = "Catalyst";
    d.factors[1].text = true;
    d.factors[1].lowText = "Low";
    d.factors[1].highText = "High";
    return d;
}

std::string label(INT4 column) {
    char text[64] = {};
    mGetVarLabel(COLUMN_VARIABLE, column, static_cast<INT4>(sizeof text), text, 0, 0);
    return text;
}

std::string word(INT4 column, INT4 row) {
    char text[64] = {};
    mGetAlphaCell(column, row, 0, text, static_cast<INT4>(sizeof text));
    return text;
}

TEST_F(DesignUnitColumnsTest, FactorColumnsGoToCodedUnitsAndBack) {
    CmDesignBlock d = twoFactors(DESIGN_FF_FULL);
    const INT4 x = mDesignFirstFactorColumn(d), t = x + 1;
    const double values[] = {10, 20, 15};
    ASSERT_TRUE(mSetNumericCells(x, 1, 3, values));
    ASSERT_TRUE(mAllocateAlphaColumn(t, 3, 4));
    for (INT4 r = 1; r <= 3; ++r)
        ASSERT_TRUE(mSetAlphaCell(t, r, r == 1 ? "Low" : r == 2 ? "High" : "low"));
    mSetVarLabel(COLUMN_VARIABLE, x, "Temp", 0, 0);
    mSetVarLabel(COLUMN_VARIABLE, t, "Catalyst", 0, 0);

    ASSERT_TRUE(mConvertDesignUnits(d, 1, true));
    EXPECT_EQ(mIsRCVarAlpha(COLUMN_VARIABLE, t), 0);
    for (INT4 r = 1; r <= 3; ++r) {
        EXPECT_EQ(mGetNumericCell(x, r), (std::vector<double>{-1, 1, 0})[r - 1]);
        EXPECT_EQ(mGetNumericCell(t, r), (std::vector<double>{-1, 1, -1})[r - 1]);
    }
    EXPECT_EQ(label(x), "Temp");
    EXPECT_EQ(label(t), "Catalyst");

    d.displayUnits = 1;
    EXPECT_TRUE(mConvertDesignUnits(d, 1, true)); // already there
    ASSERT_TRUE(mConvertDesignUnits(d, 0, true));
    EXPECT_NE(mIsRCVarAlpha(COLUMN_VARIABLE, t), 0);
    for (INT4 r = 1; r <= 3; ++r) {
        EXPECT_EQ(mGetNumericCell(x, r), values[r - 1]);
        EXPECT_EQ(word(t, r), r == 2 ? "High" : "Low");
    }
    EXPECT_EQ(label(t), "Catalyst");
}

// Display Design's change of units leaves the worksheet's missing-value counts right: a missing
// level stays missing in coded units, and an empty text becomes the missing value (not the high
// level) and an empty text again on the way back.
TEST_F(DesignUnitColumnsTest, MissingCountsFollowTheConvertedColumns) {
    CmDesignBlock d = twoFactors(DESIGN_FF_FULL);
    const INT4 x = mDesignFirstFactorColumn(d), t = x + 1;
    const double values[] = {10, kMissingValue, 20, kMissingValue};
    ASSERT_TRUE(mSetNumericCells(x, 1, 4, values));
    ASSERT_TRUE(mAllocateAlphaColumn(t, 4, 4));
    for (INT4 r = 1; r <= 4; ++r)
        ASSERT_TRUE(mSetAlphaCell(t, r, r == 1 ? "Low" : r == 2 ? "High" : r == 3 ? "" : "Low"));
    const auto missing = [](INT4 column) {
        UpdateMissing(column);
        return mGetRCMissingCt(COLUMN_VARIABLE, column);
    };
    ASSERT_EQ(missing(x), 2);
    ASSERT_EQ(missing(t), 1);
    ASSERT_TRUE(mConvertDesignUnits(d, 1, true));
    EXPECT_EQ(missing(x), 2);
    EXPECT_EQ(missing(t), 1);
    d.displayUnits = 1;
    ASSERT_TRUE(mConvertDesignUnits(d, 0, true));
    EXPECT_EQ(missing(x), 2);
    EXPECT_EQ(missing(t), 1);
}

TEST_F(DesignUnitColumnsTest, InscribedCentralCompositeTakesTheCubeLevels) {
    CmDesignBlock d = twoFactors(DESIGN_CENTRAL_COMPOSITE);
    d.factors.resize(1);
    d.factorCount = 1;
    d.inscribed = true;
    d.alpha = 2;
    const INT4 x = mDesignFirstFactorColumn(d);
    const double values[] = {12.5, 17.5, 15};
    ASSERT_TRUE(mSetNumericCells(x, 1, 3, values));
    ASSERT_TRUE(mConvertDesignUnits(d, 1, true));
    EXPECT_FALSE(d.inscribed);
    EXPECT_DOUBLE_EQ(d.factors[0].low, 12.5);
    EXPECT_DOUBLE_EQ(d.factors[0].high, 17.5);
    for (INT4 r = 1; r <= 3; ++r)
        EXPECT_DOUBLE_EQ(mGetNumericCell(x, r), (std::vector<double>{-1, 1, 0})[r - 1]);
}

} // namespace
