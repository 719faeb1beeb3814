// What the fitting commands take out of a model object: the engine's term table in integer work
// areas of the cell store (mixture regression), the raw design matrix stored into a worksheet
// matrix (response-surface regression), the fixed factors written as a column list of command
// text, and the nested-analysis model that NEST carries.
#include "base/missing_value.h"
#include "command/cdl/cdl_model.h"
#include "command/cdl/cdl_model_scanner.h"
#include "command/column_list.h"
#include "messages/message_ids.h"
#include "support/cdl_fixture.h"
#include "worksheet/cell_store.h"

#include <array>

using namespace ksxtest;

namespace {

using Row = std::array<INT4, 5>;

class CdlModelExportTest : public ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        for (INT4 c = 1; c <= 10; ++c)
            setColumn(c, {0.2 + c, 0.5, 0.3 * c, 0.1});
    }
    CmVariable* column(INT4 n) { return sheet().mGetVariable(n, COLUMN_VARIABLE); }

    // A mixture model of the fixed factors `factors` whose terms are read from `terms` with
    // mixture syntax; the model takes copies of the scanned terms.
    void mixtureModel(CDLModelCommand& model, std::initializer_list<INT4> factors, const std::string& terms) {
        for (INT4 f : factors)
            model.m_vpcmFixedFactorCols.push_back(column(f));
        CDLModelScanner scanner(terms, false);
        CDLModelChecks checks;
        checks.bMixtureSyntax = 1;
        bool ended = false, semicolon = false;
        ASSERT_TRUE(scanner.mScan(ended, semicolon, checks)) << terms;
        for (const auto& t : scanner.mGetTerms())
            model.mAdoptTerm(std::make_unique<CmModelTerm>(*t));
    }

    // The rows of the exported table and the component list, read back from the cell store.
    static void readTable(INT4 terms, const std::vector<INT4>& areas, INT4 components, INT4 componentArea,
                          std::vector<Row>& rows, std::vector<INT4>& list) {
        rows.assign(static_cast<size_t>(terms), Row{});
        for (size_t k = 0; k < areas.size() && k < 5; ++k)
            for (INT4 t = 0; t < terms; ++t)
                rows[static_cast<size_t>(t)][k] = g_CellStore.integer(areas[k] + t);
        list.clear();
        for (INT4 i = 0; i < components; ++i)
            list.push_back(g_CellStore.integer(componentArea + i));
    }
};

TEST_F(CdlModelExportTest, TermTableListsComponentsFirstThenCodedTerms) {
    struct Case {
        const char* terms;
        std::vector<INT4> processVars;
        std::vector<INT4> components;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        // Components A, B, C; a cubic-difference term carries -1 in its fourth code.
        {"C1 C2 C3 C1*C2 C1*C2(-)",
         {},
         {1, 2, 3},
         {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {1, 2, 0, 0, 0}, {1, 2, 0, -1, 0}}},
        // Component rows come first even when written last; a quartic term carries -2, an
        // inverse term minus its component.
        {"C1*C2*C3 C1*C2(-)2 %C2 C3 C2 C1",
         {},
         {3, 2, 1},
         {{1, 0, 0, 0, 0},
          {2, 0, 0, 0, 0},
          {3, 0, 0, 0, 0},
          {3, 2, 1, 0, 0},
          {3, 2, 0, -2, 0},
          {-2, 0, 0, 0, 0}}},
        // Process variables C8, C9, C10 at positions 0, 1, 2: a term with the ones at 0 and 2 has
        // code 101 whatever the order of its columns.
        {"C1 C2 C1*C8*C10 C10*C2*C8 C9",
         {8, 9, 10},
         {1, 2},
         {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {1, 0, 0, 0, 101}, {0, 2, 0, 0, 101}, {0, 0, 0, 0, 10}}},
        // Without process variables every column that is no component counts 1.
        {"C1 C2 C1*C8 C8*C9",
         {},
         {1, 2},
         {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {1, 0, 0, 0, 1}, {0, 0, 0, 0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terms);
        CDLModelCommand model;
        mixtureModel(model, {1, 2, 3}, c.terms);
        INT4 terms = 0, components = 0, componentArea = 0;
        std::vector<INT4> areas{99};
        ASSERT_TRUE(model.mExportTermTable(c.processVars, terms, areas, components, componentArea));
        ASSERT_EQ(terms, static_cast<INT4>(c.rows.size()));
        ASSERT_EQ(areas.size(), 5u);
        std::vector<Row> rows;
        std::vector<INT4> list;
        readTable(terms, areas, components, componentArea, rows, list);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(list, c.components);
    }
}

TEST_F(CdlModelExportTest, TermTableWorkAreasAreDistinctAndARefusedStoreFails) {
    CDLModelCommand model;
    mixtureModel(model, {1, 2, 3}, "C1 C2 C3");
    INT4 terms = 0, components = 0, componentArea = 0;
    std::vector<INT4> areas;
    ASSERT_TRUE(model.mExportTermTable({}, terms, areas, components, componentArea));
    EXPECT_EQ(components, 3);
    for (size_t k = 1; k < areas.size(); ++k)
        EXPECT_GE(areas[k], areas[k - 1] + terms) << k; // no area overlaps the one before
    EXPECT_GE(areas[0], componentArea + components);
    // With an error already counted the store gives no work area: the export says so.
    mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
    EXPECT_FALSE(model.mExportTermTable({}, terms, areas, components, componentArea));
}

TEST_F(CdlModelExportTest, ProcessCodesStayWithinThirtyTwoBits) {
    BoxRecorder boxes;
    CDLModelCommand model;
    std::vector<INT4> processVars;
    for (INT4 c = 11; c <= 21; ++c)
        processVars.push_back(c);
    INT4 code = 0;
    EXPECT_EQ(model.mGetEngineCode(2, {1, 2}, processVars, code), 2);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(model.mGetEngineCode(20, {1, 2}, processVars, code), -1); // position 9
    EXPECT_EQ(code, 1000000000);
    EXPECT_TRUE(boxes.boxes.empty());
    // Position 10 has no digit of its own: reported, the code unchanged.
    model.mGetEngineCode(21, {1, 2}, processVars, code);
    EXPECT_EQ(code, 1000000000);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    // A column repeated in a term cannot carry the code past the largest 32-bit integer.
    model.mGetEngineCode(20, {1, 2}, processVars, code);
    model.mGetEngineCode(20, {1, 2}, processVars, code);
    EXPECT_EQ(code, 2147483647);
}

TEST_F(CdlModelExportTest, DesignMatrixHoldsTheKeptColumnsAndMissingRows) {
    setColumn(1, {10, 11, kMissingValue, 13});
    setColumn(2, {1, 2, 3, 4});
    setColumn(3, {5, 6, 7, 9});
    CDLRSModelCommand model;
    model.m_vpcmRespCols = {column(1)};
    model.m_vpcmFixedFactorCols = {column(2), column(3)};
    CDLModelScanner scanner("C2 C3 C2*C3", false);
    bool ended = false, semicolon = false;
    ASSERT_TRUE(scanner.mScan(ended, semicolon, {}));
    for (const auto& t : scanner.mGetTerms())
        model.mAdoptTerm(std::make_unique<CmModelTerm>(*t));
    bool different = false;
    std::vector<INT4> rows;
    INT4 excluded = 0;
    ASSERT_TRUE(model.mFindRowsInUse(1, 0, true, different, rows, excluded));
    model.mOrderTerms();
    model.mSetNumColsInDesignMatrix();
    model.mSetPredictorTypes();
    model.m_vePredictorTypes[2] = PRED_DROPPED; // the fit dropped C3
    struct Case {
        INT4 columns;
        std::vector<double> cells; // column after column
    };
    const Case cases[] = {
        {3, {1, 1, kMissingValue, 1, 1, 2, kMissingValue, 4, 5, 12, kMissingValue, 36}},
        // More matrix columns than kept design columns: the rest stays missing.
        {4,
         {1, 1, kMissingValue, 1, 1, 2, kMissingValue, 4, 5, 12, kMissingValue, 36, kMissingValue,
          kMissingValue, kMissingValue, kMissingValue}},
        {2, {1, 1, kMissingValue, 1, 1, 2, kMissingValue, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        CmVariable* matrix = sheet().mGetVariable(1, MATRIX_VARIABLE);
        model.mStoreDesignMatrix(matrix, c.columns);
        ASSERT_EQ(matrix->cmVarData.mGetRowCt(), 4);
        ASSERT_EQ(matrix->cmVarData.mGetColCt(), c.columns);
        std::vector<double> cells;
        for (INT4 col = 1; col <= c.columns; ++col)
            for (INT4 r = 1; r <= 4; ++r)
                cells.push_back(matrix->cmVarData.mGetNumeric(r, col));
        EXPECT_EQ(cells, c.cells);
    }
}

TEST_F(CdlModelExportTest, ColumnListWritesNamesOrNumbersAndBreaksLongLines) {
    nameColumn(2, "Temp");
    nameColumn(3, "Pressure");
    struct Case {
        std::vector<INT4> columns;
        bool quote;
        const char* text;
    };
    const Case cases[] = {
        {{1, 2, 3}, true, "C1 'Temp' 'Pressure' "},
        {{1, 2, 3}, false, "C1 C2 C3 "},
        {{}, true, ""},
        // 18 columns of 4 characters: the count passes 70 after the 18th, so a 19th starts a
        // new line.
        {std::vector<INT4>(18, 100), false, nullptr},
        {std::vector<INT4>(19, 100), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns.size());
        CmString text("old text");
        mAppendColumnList(c.columns, text, c.quote);
        if (c.text) {
            EXPECT_EQ(text.str(), c.text);
            continue;
        }
        std::string expected;
        for (size_t i = 0; i < c.columns.size(); ++i)
            expected += i == 18 ? "&\nC100 " : "C100 ";
        EXPECT_EQ(text.str(), expected);
    }
}

TEST_F(CdlModelExportTest, FixedFactorsAreAppendedToCommandText) {
    nameColumn(3, "Speed");
    CDLRSModelCommand model;
    model.m_vpcmFixedFactorCols = {column(2), column(3)};
    CmString text("RSREGRESS C1 = ");
    model.mAppendFixedFactors(text, true);
    EXPECT_EQ(text.str(), "RSREGRESS C1 = C2 'Speed' ");
}

// ---- NEST carries the nested-analysis model ----

struct SeenObject {
    bool nested = false, responseSurface = false;
    bool designRow = false;
    INT4 designColumns = -1;
};
SeenObject g_object;

bool recordObject(CDLCommandBase* command) {
    g_object.nested = dynamic_cast<CDLNestModelCommand*>(command) != nullptr;
    g_object.responseSurface = dynamic_cast<CDLRSModelCommand*>(command) != nullptr;
    if (auto* model = dynamic_cast<CDLModel*>(command)) {
        std::vector<double> responses{1}, row{1};
        g_object.designRow = model->mGetDesignRow(0, 1, responses, row) && responses.empty() && row.empty();
        model->m_i4ColsInDesignMatrix = 7;
        model->mSetNumColsInDesignMatrix();
        g_object.designColumns = model->m_i4ColsInDesignMatrix;
    }
    return true;
}

class CdlNestObjectTest : public CdlCommandTest {};

TEST_F(CdlNestObjectTest, NestGetsTheNestedModelAndRsregressTheResponseSurfaceModel) {
    useExecutor({"mExecNestedAnova", "mExecRSRegress"}, &recordObject);
    setColumn(1, {1, 2, 1, 2, 1, 2});
    setColumn(2, {1, 1, 2, 2, 3, 3});
    setColumn(4, {3, 5, 4, 6, 5, 8});
    struct Case {
        const char* text;
        bool nested;
        INT4 designColumns; // what mSetNumColsInDesignMatrix leaves of 7
    };
    const Case cases[] = {
        {"NEST C4 = C1 C2(C1).", true, 7},
        {"RSREGRESS C4 = C1 C2.", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_object = {};
        const std::string session = run(std::string(c.text) + "\n");
        EXPECT_EQ(session.find("* ERROR *"), std::string::npos) << session;
        EXPECT_EQ(g_object.nested, c.nested);
        EXPECT_EQ(g_object.responseSurface, !c.nested);
        EXPECT_EQ(g_object.designRow, c.nested); // the nested model builds no design row
        EXPECT_EQ(g_object.designColumns, c.designColumns);
    }
}

} // namespace
