// The data checks of a custom mixture design: one total or an amount per row, the bounds the
// data allow, the L-simplex rule past 10 components and the values of a point-type column.
#include "base/missing_value.h"
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "doe/core/mixture_analysis.h"
#include "doe/dialogs/custom_design_dialog.h"
#include "doe/dialogs/custom_mixture_checks.h"
#include "doe/menu/doe_menu.h"
#include "host/win/dialog.h"
#include "messages/message_ids.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "support/dialog_table_cells.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Columns = std::vector<std::vector<double>>;

TEST(CustomMixtureData, RowSumsGiveTheTotalOrTheFailingRow) {
    struct Case {
        const char* what;
        Columns components;
        UINT4 message;
        INT4 row;
        double total;
        bool proportions;
    };
    const double M = kMissingValue;
    const Case cases[] = {
        {"proportions", {{0.2, 0.5, 0.1}, {0.8, 0.5, 0.9}}, 0, 0, 1.0, true},
        {"amounts of 10", {{2, 5, 1}, {8, 5, 9}}, 0, 0, 10.0, false},
        {"a missing row is passed over", {{M, 5, 1}, {8, 5, 9}}, 0, 0, 10.0, false},
        {"differing sums name the row", {{2, 5, 1}, {8, 5, 8}}, MSG_CMX_SUMS_DIFFER, 3, 10.0, false},
        {"no complete row", {{M, 5}, {8, M}}, MSG_NOT_ENOUGH_DATA, 0, 0.0, false},
    };
    for (const Case& c : cases) {
        const CmMixtureDataCheck r = mCheckMixtureComponentData(c.components, nullptr);
        EXPECT_EQ(r.message, c.message) << c.what;
        EXPECT_EQ(r.row, c.row) << c.what;
        if (c.message == 0) {
            EXPECT_DOUBLE_EQ(r.total, c.total) << c.what;
            EXPECT_EQ(r.proportions, c.proportions) << c.what;
            EXPECT_EQ(r.totals, std::vector<double>{c.total}) << c.what;
        }
    }
}

TEST(CustomMixtureData, AnAmountColumnGivesTheTotals) {
    // Proportions with amounts 10 and 20: two totals, proportions, bounds refer to 1.
    const std::vector<double> amount = {20, 10, 20, 10};
    CmMixtureDataCheck r =
        mCheckMixtureComponentData({{0.5, 0.25, 0.1, 0.3}, {0.5, 0.75, 0.9, 0.7}}, &amount);
    EXPECT_EQ(r.message, 0u);
    EXPECT_TRUE(r.proportions);
    EXPECT_DOUBLE_EQ(r.total, 1.0);
    EXPECT_EQ(r.totals, (std::vector<double>{10, 20}));
    // Amounts: each row sums to its amount, decimal data summed in binary included.
    const std::vector<double> decimal = {0.6, 10, 20};
    r = mCheckMixtureComponentData({{0.1, 4, 5}, {0.2, 6, 15}, {0.3, 0, 0}}, &decimal);
    EXPECT_EQ(r.message, 0u);
    EXPECT_FALSE(r.proportions);
    EXPECT_DOUBLE_EQ(r.total, 0.6);
    EXPECT_EQ(r.totals.size(), 3u);
    // A row that misses its amount is named.
    const std::vector<double> wrong = {10, 10, 20};
    r = mCheckMixtureComponentData({{4, 4, 5}, {6, 5, 15}}, &wrong);
    EXPECT_EQ(r.message, MSG_CMX_ROW_NOT_AMOUNT);
    EXPECT_EQ(r.row, 2);
}

TEST(CustomMixtureBounds, DataBoundsAndTheLSimplexRule) {
    const Columns data = {{0.2, 0.5, 0.1}, {0.8, 0.5, 0.9}};
    const CmMixtureDataCheck d = mCheckMixtureComponentData(data, nullptr);
    EXPECT_EQ(mCheckMixtureDataBounds(data, nullptr, d, 1.0, {0.1, 0.5}, {0.5, 0.9}).message, 0u);
    CmMixtureBoundsCheck r = mCheckMixtureDataBounds(data, nullptr, d, 1.0, {0.15, 0.5}, {0.5, 0.9});
    EXPECT_EQ(r.message, MSG_CMX_LOWER_ABOVE_DATA);
    EXPECT_EQ(r.component, 0);
    r = mCheckMixtureDataBounds(data, nullptr, d, 1.0, {0.1, 0.5}, {0.5, 0.85});
    EXPECT_EQ(r.message, MSG_CMX_UPPER_BELOW_DATA);
    EXPECT_EQ(r.component, 1);
    EXPECT_FALSE(r.lower);

    // Amount data of two totals: rows and bounds compared as proportions; the total is one of them.
    const std::vector<double> amount = {10, 20};
    const Columns amounts = {{2, 8}, {8, 12}};
    const CmMixtureDataCheck a = mCheckMixtureComponentData(amounts, &amount);
    ASSERT_EQ(a.message, 0u);
    EXPECT_EQ(mCheckMixtureDataBounds(amounts, &amount, a, 10, {2, 6}, {4, 8}).message, 0u);
    EXPECT_EQ(mCheckMixtureDataBounds(amounts, &amount, a, 15, {2, 6}, {4, 8}).message,
              MSG_CMX_TOTAL_NOT_AMOUNT);
    EXPECT_EQ(mCheckMixtureDataBounds(amounts, &amount, a, 10, {2.5, 6}, {4, 8}).message,
              MSG_CMX_LOWER_ABOVE_DATA);

    // Twelve components: 0 to 1 everywhere passes, one other lower bound fails on its cell.
    const Columns twelve(12, std::vector<double>{1.0 / 12});
    const CmMixtureDataCheck t = mCheckMixtureComponentData(twelve, nullptr);
    std::vector<double> lower(12, 0.0), upper(12, 1.0);
    EXPECT_EQ(mCheckMixtureDataBounds(twelve, nullptr, t, 1.0, lower, upper).message, 0u);
    lower[7] = 0.01;
    r = mCheckMixtureDataBounds(twelve, nullptr, t, 1.0, lower, upper);
    EXPECT_EQ(r.message, MSG_CMX_NOT_LSIMPLEX);
    EXPECT_EQ(r.component, 7);
    EXPECT_TRUE(r.lower);
}

TEST(CustomMixturePointType, WholeNumbersFromMinusOneToTheComponents) {
    EXPECT_TRUE(mPointTypeValuesValid({-1, 0, 1, 2, 3}, 3));
    EXPECT_FALSE(mPointTypeValuesValid({1, 4}, 3));
    EXPECT_FALSE(mPointTypeValuesValid({1, 1.5}, 3));
    EXPECT_FALSE(mPointTypeValuesValid({-2}, 3));
    EXPECT_FALSE(mPointTypeValuesValid({kMissingValue}, 3));
}

} // namespace

namespace {

class CustomMixtureColumnsTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    std::string name(INT4 n) const {
        const CmVariable* v = mGetCurrentWorksheet()->mFindVariable(n, COLUMN_VARIABLE);
        return v == nullptr ? std::string() : v->mGetName(false).str();
    }
    // Three components of total 1 over four runs.
    CustomDesignWork work() {
        setColumn(1, {0.2, 0.5, 0.1, 0.3});
        setColumn(2, {0.3, 0.25, 0.6, 0.3});
        setColumn(3, {0.5, 0.25, 0.3, 0.4});
        CustomDesignWork w;
        w.design = mDecodeDesignBlock(mDefaultDesignBlock());
        w.design.type = DESIGN_SIMPLEX_CENTROID;
        w.design.factorCount = 3;
        w.design.runs = 4;
        w.design.factors.resize(3);
        for (CmDesignFactor& f : w.design.factors) {
            f.low = 0.1;
            f.high = 0.6;
        }
        w.design.constraints = {{0.2, {1, 1, 0}, 0.8}, {0, {0, 1, -1}, 0.5}};
        w.design.storeParameters = true;
        w.custom.kind = 2;
        w.custom.factorColumns = {1, 2, 3};
        w.custom.total = 1.0;
        w.custom.proportions = true;
        return w;
    }
    ksxtest::BoxRecorder boxes;
};

TEST_F(CustomMixtureColumnsTest, StoredParametersGetColumnsOfTheirOwn) {
    setColumn(9, {1});
    mGetCurrentWorksheet()->mSetVarLabel(COLUMN_VARIABLE, 9, CmString("Lower"), false, false);
    CustomDesignWork w = work();
    ASSERT_TRUE(mCheckCustomDesignColumns(w));
    ASSERT_TRUE(mCompleteCustomDesignColumns(w));
    EXPECT_TRUE(boxes.boxes.empty());
    const CmCustomDesign& c = w.custom;
    EXPECT_EQ(name(c.stdOrderColumn), "StdOrder");
    EXPECT_EQ(name(c.runOrderColumn), "RunOrder");
    EXPECT_EQ(name(c.blocksColumn), "Blocks");
    EXPECT_EQ(name(c.pointTypeColumn), "PtType");
    EXPECT_EQ(column(c.pointTypeColumn), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(name(c.totalsColumn), "Totals");
    EXPECT_EQ(column(c.totalsColumn), (std::vector<double>{1}));
    // "Lower" is taken by C9: the first free number follows it.
    EXPECT_EQ(name(c.lowerColumn), "Lower1");
    EXPECT_EQ(name(c.upperColumn), "Upper");
    EXPECT_EQ(column(c.upperColumn), (std::vector<double>{0.6, 0.6, 0.6}));
    ASSERT_EQ(c.linearColumns.size(), 2u);
    EXPECT_EQ(name(c.linearColumns[0]), "Linear");
    EXPECT_EQ(name(c.linearColumns[1]), "Linear2");
    EXPECT_EQ(column(c.linearColumns[1]), (std::vector<double>{0, 0, 1, -1, 0.5}));
    // The record keeps the parameter columns.
    const CmCustomDesign back = mDecodeCustomBlock(mEncodeCustomBlock(c, CmDOEBlock{}));
    EXPECT_EQ(back.linearColumns, c.linearColumns);
    EXPECT_EQ(back.lowerColumn, c.lowerColumn);
    EXPECT_DOUBLE_EQ(back.total, 1.0);
    EXPECT_TRUE(back.proportions);
}

TEST_F(CustomMixtureColumnsTest, APointTypeColumnHoldsWholeNumbersUpToTheComponents) {
    setColumn(5, {1, 2, 3, 0});
    setColumn(6, {1, 2, 4, 0});
    CustomDesignWork w = work();
    w.custom.pointTypeColumn = 5;
    EXPECT_TRUE(mCheckCustomDesignColumns(w));
    w.custom.pointTypeColumn = 6;
    EXPECT_FALSE(mCheckCustomDesignColumns(w));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The point type column is not valid.");
}

} // namespace

namespace {

class CustomMixtureDialogTest : public CustomMixtureColumnsTest {
protected:
    void SetUp() override {
        CustomMixtureColumnsTest::SetUp();
        setColumn(1, {0.2, 0.5, 0.1, 0.3});
        setColumn(2, {0.3, 0.25, 0.6, 0.3});
        setColumn(3, {0.5, 0.25, 0.3, 0.4});
    }
    void TearDown() override {
        host::setDialogResponder({});
        CustomMixtureColumnsTest::TearDown();
    }
    void script(std::vector<std::function<void(host::WindowId)>> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
    }
    std::vector<std::function<void(host::WindowId)>> steps;
    std::size_t next = 0;
};

TEST_F(CustomMixtureDialogTest, ComponentsWithTheirBoundsBecomeTheWorksheetsDesign) {
    script({[](host::WindowId d) {
                host::setWindowText(host::childById(d, kCmxComponents), "C1-C3");
                host::clickButton(d, host::IDOK); // no bounds yet
                host::clickButton(d, kCmxLowerUpper);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                ksxtest::typeTableColumn(d, kCmxBoundsTable, kCmxLowerColumn, "0.2 0.1 0.1");
                host::clickButton(d, host::IDOK); // above C1's smallest value
                ksxtest::typeTableColumn(d, kCmxBoundsTable, kCmxLowerColumn, "0.1 0.1 0.1");
                host::clickButton(d, host::IDOK);
            }});
    ASSERT_TRUE(mDoDefineCustomDesign(2));
    std::vector<std::string> texts;
    for (const auto& box : boxes.boxes)
        texts.push_back(box.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Lower and upper component bounds must be specified.",
                         "The specified (or default) lower bound is greater than the minimum value for the "
                         "component."}));
    const CmDOEObj& doe = mGetCurrentWorksheet()->mGetDesign();
    ASSERT_TRUE(doe.mHasCustomDesign());
    const CmDesignBlock design = mDecodeDesignBlock(doe.designBlock);
    EXPECT_EQ(design.type, DESIGN_SIMPLEX_CENTROID);
    EXPECT_EQ(design.factorCount, 3);
    EXPECT_EQ(design.runs, 4);
    ASSERT_GE(design.factors.size(), 3u);
    EXPECT_DOUBLE_EQ(design.factors[0].low, 0.1);
    EXPECT_DOUBLE_EQ(design.factors[2].high, 0.5);
    const CmCustomDesign custom = mDecodeCustomBlock(doe.customBlock);
    EXPECT_EQ(custom.kind, 2);
    EXPECT_EQ(custom.factorColumns, (std::vector<INT4>{1, 2, 3}));
    EXPECT_TRUE(custom.proportions);
    EXPECT_DOUBLE_EQ(custom.total, 1.0);
    EXPECT_EQ(name(custom.pointTypeColumn), "PtType");
}

TEST_F(CustomMixtureDialogTest, CancelLeavesTheWorksheetWithoutADesign) {
    script({[](host::WindowId d) {
        host::setWindowText(host::childById(d, kCmxComponents), "C1 C2");
        host::clickButton(d, host::IDOK); // rows of two components do not share a total
        host::clickButton(d, host::IDCANCEL);
    }});
    EXPECT_FALSE(mDoDefineCustomDesign(2));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Sum of components must be the same for each row.");
    EXPECT_FALSE(mGetCurrentWorksheet()->mGetDesign().mHasCustomDesign());
}

} // namespace

namespace {

TEST(CustomMixtureTerms, TheComponentTermsAreTheNamedColumns) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_SIMPLEX_CENTROID;
    d.factorCount = 3;
    d.factors.resize(3);
    d.customFactorColumns = {4, 2, 7};
    const std::vector<MixtureTerm> terms = mListMixtureTerms(d, 0, 2, 1, 1, false);
    ASSERT_GE(terms.size(), 4u);
    EXPECT_EQ(terms[0].columns, std::vector<INT4>{4});
    EXPECT_EQ(terms[2].columns, std::vector<INT4>{7});
    EXPECT_EQ(terms[3].columns, (std::vector<INT4>{4, 2}));
    EXPECT_EQ(mCheckChosenTerms(d, terms), 0u);
}

} // namespace

namespace {

TEST_F(CustomMixtureDialogTest, TheDesignsPageTakesAPointTypeColumn) {
    setColumn(5, {1, 2, 4, 0});
    setColumn(6, {1, 2, 3, -1});
    script({[](host::WindowId d) {
                host::setWindowText(host::childById(d, kCmxComponents), "C1-C3");
                host::clickButton(d, kCmxDesigns);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                host::clickButton(d, kCmxPtColumn);
                host::setWindowText(host::childById(d, kCusCenterField), "C5");
                host::clickButton(d, host::IDOK); // 4 is past the three components
                host::setWindowText(host::childById(d, kCusCenterField), "C6");
                host::clickButton(d, host::IDOK);
            }});
    EXPECT_FALSE(mDoDefineCustomDesign(2));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The point type column is not valid.");
    EXPECT_FALSE(mGetCurrentWorksheet()->mGetDesign().mHasCustomDesign());
}

} // namespace
