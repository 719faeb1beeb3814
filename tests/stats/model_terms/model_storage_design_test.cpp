// Design columns, term names and coefficient labels of a model read into the model storage.
// The effect codes are those of R's contr.sum: model.matrix(~ a, contrasts = list(a = "contr.sum")).
#include "support/storage_fixture.h"

#include "command/statement_reader.h"
#include "command/token_scanner.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/cell_store.h"

#include <string>
#include <vector>

using namespace ksxtest;

namespace {

class ModelDesign : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        mResetTokenScanner();
        numericColumn(2, {1, 2, 3, 1});
        numericColumn(3, {5, 5, 6, 6});
        numericColumn(4, {0.5, 1.5, 2.5, 3.5});
    }
    void TearDown() override {
        mResetTokenScanner();
        StorageTest::TearDown();
    }
    // The text put on the output line since it was cleared.
    static std::string lineText() {
        return std::string(g_szOutputLine + g_iLeftMargin + 1,
                           static_cast<std::size_t>(g_iLinePos - g_iLeftMargin));
    }
    // Reads `text` with C4 as covariate and sets the storage up over 4 rows.
    static INT4 model(const std::string& text) {
        g_StatementState.iReaderMode = READ_COMMAND;
        mSetScanText(text.data(), static_cast<INT4>(text.size()));
        mResetModelParseState();
        mReadModelTerms(5, g_CellStore);
        INT4 cov = 0;
        mAllocWorkArea(1, WORK_INTEGER, cov);
        g_CellStore.setInteger(cov, 4);
        INT4 nterms = 0, co = 0, fo = 0, vo = 0, nf = 0, size = 0;
        mReadModelTermPart(1, 1, cov, nterms, co, fo, vo, nf, size, g_CellStore);
        INT4 ncolumns = 0;
        mSetUpModelStorage(nf, 1, 4, ncolumns, g_CellStore);
        return ncolumns;
    }
};

TEST_F(ModelDesign, ColumnsAreEffectCodesProductsAndCovariates) {
    const INT4 ncolumns = model("C2 C3 C4");
    ASSERT_EQ(ncolumns, 1 + 2 + 1 + 1);
    INT4 design = 0;
    mAllocWorkArea(4 * ncolumns, WORK_REAL, design);
    INT4 built = 0;
    mBuildModelColumns(0, design, 0, built, g_CellStore);
    ASSERT_EQ(built, ncolumns);
    const double expected[5][4] = {
        {1, 1, 1, 1}, {1, 0, -1, 1}, {0, 1, -1, 0}, {1, 1, -1, -1}, {0.5, 1.5, 2.5, 3.5},
    };
    for (INT4 c = 0; c < ncolumns; ++c)
        for (INT4 r = 0; r < 4; ++r)
            EXPECT_EQ(g_CellStore.real(design + c * 4 + r), expected[c][r]) << "column " << c << " row " << r;

    mBuildModelColumns(2, design, 4, built, g_CellStore);
    EXPECT_EQ(built, 0);
}

TEST_F(ModelDesign, NestedTermHasIndicatorColumnsPerNestingLevel) {
    const INT4 ncolumns = model("C3 C2(C3)");
    // C3 (2 levels): 1 column; C2 within C3: (3-1) x 2 columns.
    EXPECT_EQ(ncolumns, 1 + 1 + 4);
}

TEST_F(ModelDesign, TermNamesAndCoefficientLabels) {
    model("C2*C3(C4) C2");
    EXPECT_EQ(g_ModelTerms.parseError, 1); // a covariate cannot nest
    mClearMessages();

    model("C2 C3 C2*C3");
    ASSERT_EQ(g_ModelTerms.parseError, 0);
    mLineClearBuffer();
    mPutModelTermName(3, g_CellStore);
    EXPECT_EQ(lineText(), "C2*C3");

    // Labels of the C2*C3 coefficients: levels 1*5, then 2*5.
    INT4 levels[2] = {1, 1};
    std::vector<std::string> labels;
    for (int i = 0; i < 2; ++i) {
        mLineClearBuffer();
        INT4 width = 20;
        mPutCoefficientLabel(3, 3, levels, width, g_CellStore);
        labels.push_back(lineText());
        EXPECT_EQ(width, 20 - static_cast<INT4>(labels.back().size()));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"1*5", "2*5"}));
    EXPECT_EQ(mGetMaxTermLabelWidth(g_CellStore), 3);
}

} // namespace
