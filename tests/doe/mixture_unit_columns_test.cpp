// The components of a mixture design converted between amounts and proportions in the worksheet.
#include "doe/core/design_block.h"
#include "doe/core/design_columns.h"
#include "doe/core/mixture_unit_columns.h"
#include "doe/core/unit_conversions.h"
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

// The parameter columns (totals, lower and upper bounds) match the design within 1e-12: absolute
// for proportions, relative for amounts above 1; a change above that is a corrupt column.
TEST_F(MixtureUnitColumnsTest, ParameterColumnsMatchWithinTheEngineTolerance) {
    CmDesignBlock d;
    d.present = true;
    d.version = "DOE_VERSION_3";
    d.type = DESIGN_EXTREME_VERTICES;
    d.factorCount = 3;
    d.factors.resize(3);
    const double lows[] = {100, 200, 100}, highs[] = {700, 800, 700};
    for (std::size_t i = 0; i < 3; ++i) {
        d.factors[i].low = lows[i];
        d.factors[i].high = highs[i];
    }
    d.mixtureTotals = {1000.0};
    MixtureParameterColumns c;
    c.totals = 11;
    c.lower = 12;
    c.upper = 13;
    struct Case {
        INT4 units;
        INT4 column;
        double change;
        bool match;
    };
    const Case cases[] = {
        {UNITS_PROPORTIONS, 12, 0.0, true},    {UNITS_PROPORTIONS, 12, 5e-13, true},
        {UNITS_PROPORTIONS, 12, 1e-11, false}, {UNITS_PROPORTIONS, 13, -1e-10, false},
        {UNITS_PSEUDO, 13, 5e-13, true},       {UNITS_PSEUDO, 13, 1e-11, false},
        {UNITS_AMOUNTS, 11, 1e-10, true},      {UNITS_AMOUNTS, 13, 5e-10, true},
        {UNITS_AMOUNTS, 13, 1e-8, false},      {UNITS_AMOUNTS, 11, 1e-8, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.units) + " C" + std::to_string(k.column) + " " +
                     std::to_string(k.change));
        setColumn(11, {0.0});
        setColumn(12, {0.0, 0.0, 0.0});
        setColumn(13, {0.0, 0.0, 0.0});
        ASSERT_TRUE(mWriteMixtureParameterColumns(*g_pCurrentWorksheet, d, c, k.units));
        ASSERT_TRUE(mMixtureParameterColumnsMatch(*g_pCurrentWorksheet, d, c, k.units));
        std::vector<double> values = column(k.column);
        values.front() += k.change;
        setColumn(k.column, values);
        EXPECT_EQ(mMixtureParameterColumnsMatch(*g_pCurrentWorksheet, d, c, k.units), k.match);
    }
}
