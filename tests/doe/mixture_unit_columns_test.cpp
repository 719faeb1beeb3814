// The components of a mixture design converted between amounts and proportions in the worksheet.
#include "doe/design_block.h"
#include "doe/mixture_unit_columns.h"
#include "doe/unit_conversions.h"
#include "support/command_session.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

namespace {

class MixtureUnitColumnsTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override {}
};

// A custom mixture design with several totals keeps each run's amount in a column of its own
// (here C9): each row is divided by its own amount, not by the first total.
TEST_F(MixtureUnitColumnsTest, CustomDesignRowsUseItsAmountColumn) {
    setColumn(1, {1.0, 2.0});
    setColumn(2, {0.5, 1.0});
    setColumn(3, {0.5, 1.0});
    setColumn(9, {2.0, 4.0});
    CmDesignBlock d;
    d.present = true;
    d.version = "DOE_VERSION_3";
    d.type = DESIGN_EXTREME_VERTICES;
    d.factorCount = 3;
    d.factors.resize(3);
    d.mixtureTotals = {2.0, 4.0};
    d.displayUnits = UNITS_AMOUNTS;
    d.customFactorColumns = {1, 2, 3};
    d.customAmountColumn = 9;
    ASSERT_TRUE(mConvertMixtureDesignColumns(*g_pCurrentWorksheet, d, UNITS_PROPORTIONS, d.processUnits));
    EXPECT_EQ(column(1), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(column(2), (std::vector<double>{0.25, 0.25}));
    EXPECT_EQ(column(9), (std::vector<double>{2.0, 4.0}));
}

// A custom design's process variables are coded in the columns its record names (here C12), not
// in the column after the components.
TEST_F(MixtureUnitColumnsTest, CustomDesignProcessVariablesAreCodedInTheirOwnColumns) {
    setColumn(1, {0.5, 0.2});
    setColumn(2, {0.25, 0.4});
    setColumn(3, {0.25, 0.4});
    setColumn(4, {7.0, 8.0});
    setColumn(12, {100.0, 200.0});
    CmDesignBlock d;
    d.present = true;
    d.version = "DOE_VERSION_3";
    d.type = DESIGN_EXTREME_VERTICES;
    d.factorCount = 3;
    d.factors.resize(3);
    d.mixtureTotals = {1.0};
    d.displayUnits = UNITS_PROPORTIONS;
    d.processVariables.resize(1);
    d.processVariables[0].low = 100;
    d.processVariables[0].high = 200;
    d.processUnits = UNITS_UNCODED;
    d.customFactorColumns = {1, 2, 3};
    d.customProcessVarColumns = {12};
    ASSERT_TRUE(mConvertMixtureDesignColumns(*g_pCurrentWorksheet, d, UNITS_PROPORTIONS, UNITS_CODED));
    EXPECT_EQ(column(12), (std::vector<double>{-1.0, 1.0}));
    EXPECT_EQ(column(4), (std::vector<double>{7.0, 8.0}));
}

} // namespace
