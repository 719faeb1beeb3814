// The component columns of a mixture design checked before a design dialog opens on it: each
// component within its bounds in the units the design is shown in, each row adding up to its total,
// and with several totals an amount column that holds exactly those totals.
#include "support/data_session_fixture.h"

#include "base/missing_value.h"
#include "doe/core/design_columns.h"
#include "doe/core/design_load.h"
#include "doe/dialogs/custom_mixture_checks.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {

// Three components in C1-C3 (a custom design's columns), the amount column C4 when there are
// several totals. Bounds in amounts of the first total.
CmDesignBlock mixtureDesign(INT4 units, std::vector<double> totals, INT4 runs) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_SIMPLEX_CENTROID;
    d.custom = true;
    d.version = "DOE_VERSION_3";
    d.factorCount = 3;
    d.factors.assign(3, CmDesignFactor{});
    const double lows[] = {0.1, 0.2, 0.1}, highs[] = {0.7, 0.8, 0.7};
    const double total = totals.front();
    for (std::size_t i = 0; i < 3; ++i) {
        d.factors[i].low = lows[i] * total;
        d.factors[i].high = highs[i] * total;
    }
    d.displayUnits = units;
    d.mixtureTotals = std::move(totals);
    d.runs = static_cast<UINT2>(runs);
    d.customFactorColumns = {1, 2, 3};
    d.customAmountColumn = d.mixtureTotals.size() > 1 ? 4 : 0;
    return d;
}

class MixtureColumnsCheckTest : public DataSessionTest {};

} // namespace

TEST_F(MixtureColumnsCheckTest, ComponentRowsAreCheckedInTheDesignsUnits) {
    const double m = kMissingValue;
    struct Case {
        const char* what;
        INT4 units;
        std::vector<double> totals;
        std::vector<std::vector<double>> rows; // components, then the amount with several totals
        std::string message;
    };
    const Case cases[] = {
        {"proportions within bounds", 3, {1}, {{0.7, 0.2, 0.1}, {0.1, 0.8, 0.1}, {0.3, 0.4, 0.3}}, ""},
        {"a sum off by 5e-13 passes", 3, {1}, {{0.3, 0.4, 0.2999999999995}}, ""},
        {"rows typed to six digits (0.999999) pass", 3, {1}, {{0.333333, 0.333333, 0.333333}}, ""},
        {"a sum off by 2e-5 fails",
         3,
         {1},
         {{0.3, 0.4, 0.29998}},
         "DOE design corrupted.  The sum of component values in row 1 do not equal the total 1."},
        {"a sum of 0.999 fails",
         3,
         {1},
         {{0.7, 0.2, 0.1}, {0.3, 0.4, 0.299}},
         "DOE design corrupted.  The sum of component values in row 2 do not equal the total 1."},
        {"a component below its lower bound",
         3,
         {1},
         {{0.7, 0.25, 0.05}},
         "DOE design corrupted.  The value 0.05 in column C3 is out of range."},
        {"a component above its upper bound",
         3,
         {1},
         {{0.1, 0.85, 0.05}},
         "DOE design corrupted.  The value 0.85 in column C2 is out of range."},
        {"a row with a missing value is passed over", 3, {1}, {{0.7, m, 0.5}, {0.3, 0.4, 0.3}}, ""},
        {"amounts of the total 100", 2, {100}, {{70, 20, 10}, {30, 40, 30}}, ""},
        {"amounts that do not add up to 100",
         2,
         {100},
         {{70, 20, 10}, {30, 40, 20}},
         "DOE design corrupted.  The sum of component values in row 2 do not equal the total 100."},
        {"pseudocomponents within 0 and their upper bound",
         4,
         {1},
         {{1, 0, 0}, {0, 1, 0}, {0.25, 0.5, 0.25}},
         ""},
        {"a pseudocomponent beyond its upper bound (0.6 / 0.6)",
         4,
         {1},
         {{-0.2, 1.2, 0}},
         "DOE design corrupted.  The value -0.2 in column C1 is out of range."},
        {"several totals: amounts add up to the row's amount",
         2,
         {1, 2},
         {{0.7, 0.2, 0.1, 1}, {1.4, 0.4, 0.2, 2}, {0.6, 0.8, 0.6, 2}},
         ""},
        {"several totals: amounts against the bounds as shares of the row's amount",
         2,
         {1, 2},
         {{0.7, 0.2, 0.1, 1}, {0.2, 1.7, 0.1, 2}},
         "DOE design corrupted.  The value 1.7 in column C2 is out of range."},
        {"several totals: a row off its amount",
         2,
         {1, 2},
         {{0.7, 0.2, 0.1, 1}, {1.0, 0.6, 0.3, 2}},
         "DOE design corrupted.  The sum of component values in row 2 do not equal the total 2."},
        {"several totals in proportions", 3, {1, 2}, {{0.7, 0.2, 0.1, 1}, {0.3, 0.4, 0.3, 2}}, ""},
        {"several totals: a missing amount passes its row over",
         2,
         {1, 2},
         {{0.7, 0.2, 0.1, 1}, {0.5, 0.5, 0.5, m}, {0.6, 0.8, 0.6, 2}},
         ""},
        {"several totals: the amount column holds a third value",
         2,
         {1, 2},
         {{0.7, 0.2, 0.1, 1}, {1.4, 0.4, 0.2, 2}, {2.1, 0.6, 0.3, 3}},
         "DOE design corrupted.  Number of distinct values in amount column is incorrect."},
        {"several totals: the amount column holds another value",
         2,
         {1, 2},
         {{0.7, 0.2, 0.1, 1}, {2.1, 0.6, 0.3, 3}},
         "DOE design corrupted.  Amount column contains value not in design."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run("ERASE C1-C4");
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            for (std::size_t k = 0; k < c.rows[r].size(); ++k)
                mSetNumericCell(static_cast<INT4>(k + 1), static_cast<INT4>(r + 1), c.rows[r][k]);
        const CmDesignBlock design = mixtureDesign(c.units, c.totals, static_cast<INT4>(c.rows.size()));
        DesignLoadProblem problem;
        EXPECT_EQ(mCheckMixtureColumns(*mGetCurrentWorksheet(), design, problem), c.message.empty());
        EXPECT_EQ(problem.message, c.message);
    }
}

// A custom design whose rows are proportions takes its total as 1, whatever its first total.
TEST_F(MixtureColumnsCheckTest, ACustomDesignInProportionsHasTheTotalOne) {
    run("ERASE C1-C4");
    setNumbers(1, {0.7, 0.3});
    setNumbers(2, {0.2, 0.4});
    setNumbers(3, {0.1, 0.3});
    CmDesignBlock design = mixtureDesign(2, {1}, 2);
    design.mixtureTotals = {50};
    design.customProportions = true;
    DesignLoadProblem problem;
    EXPECT_TRUE(mCheckMixtureColumns(*mGetCurrentWorksheet(), design, problem)) << problem.message;
    design.customProportions = false;
    EXPECT_FALSE(mCheckMixtureColumns(*mGetCurrentWorksheet(), design, problem));
}

// The deep load of a mixture design runs the check; the plain load does not. A text component
// column is refused by the column check either way.
TEST_F(MixtureColumnsCheckTest, TheDeepLoadChecksTheComponents) {
    run("ERASE C1-C4");
    setNumbers(1, {0.7, 0.3});
    setNumbers(2, {0.2, 0.4});
    setNumbers(3, {0.1, 0.2});
    CmDesignBlock design = mixtureDesign(3, {1}, 2);
    DesignLoadProblem problem;
    EXPECT_TRUE(mLoadWorksheetDesign(*mGetCurrentWorksheet(), design, problem)) << problem.message;
    EXPECT_FALSE(mLoadWorksheetDesign(*mGetCurrentWorksheet(), design, problem, nullptr, true));
    EXPECT_EQ(problem.message,
              "DOE design corrupted.  The sum of component values in row 2 do not equal the total 1.");
    run("LET C3(2) = 0.3");
    EXPECT_TRUE(mLoadWorksheetDesign(*mGetCurrentWorksheet(), design, problem, nullptr, true))
        << problem.message;
    run("ERASE C2");
    run("LET C2(1) = \"x\"");
    run("LET C2(2) = \"y\"");
    EXPECT_FALSE(mLoadWorksheetDesign(*mGetCurrentWorksheet(), design, problem, nullptr, true));
    EXPECT_EQ(problem.message, "DOE design corrupted.  Column C2 is not a numeric column.");
}

// The columns of a mixture design made here: standard order, run order, point type and blocks in
// C1-C4, the components in C5-C7, then one process variable (C8) or, with several totals, the
// amount column (C8). Each edit of the worksheet gives its message.
TEST_F(MixtureColumnsCheckTest, TheColumnsOfAMixtureDesignMadeHereAreChecked) {
    struct Case {
        const char* what;
        bool process, textProcess, severalTotals;
        std::vector<std::string> edits;
        std::string message;
        bool sessionError;
    };
    const Case cases[] = {
        {"as made, with a process variable", true, false, false, {}, "", false},
        {"as made, with a text process variable", true, true, false, {}, "", false},
        {"as made, with two totals", false, false, true, {}, "", false},
        {"a point type beyond the components",
         true,
         false,
         false,
         {"LET C3(2) = 4"},
         "DOE design corrupted.  Column C3 is not a valid point type column.",
         false},
        {"a point type that is not whole",
         true,
         false,
         false,
         {"LET C3(2) = 1.5"},
         "DOE design corrupted.  Column C3 is not a valid point type column.",
         false},
        {"the process variable erased",
         true,
         false,
         false,
         {"ERASE C8"},
         "DOE design corrupted.  Original process variable columns are missing.",
         true},
        {"a third process level",
         true,
         false,
         false,
         {"LET C8(3) = 7"},
         "DOE design corrupted.  Column C8 does not contain 2 levels.",
         true},
        {"a numeric column for a text process variable",
         true,
         true,
         false,
         {"ERASE C8", "SET C8", "1 2 1 2", "END"},
         "DOE design corrupted.  Column C8 is not a text column.",
         false},
        {"a shortened process variable",
         true,
         false,
         false,
         {"SHORTEN C8"},
         "DOE design corrupted.  Column C8 is not the correct length.",
         false},
        {"a shortened amount column",
         false,
         false,
         true,
         {"SHORTEN C8"},
         "DOE design corrupted.  Column C8 is not the correct length.",
         false},
        {"a shortened component",
         true,
         false,
         false,
         {"SHORTEN C6"},
         "DOE design corrupted.  Column C6 is not the correct length.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run("ERASE C1-C9");
        setNumbers(1, {1, 2, 3, 4});
        setNumbers(2, {1, 2, 3, 4});
        setNumbers(3, {1, 1, 0, 0});
        setNumbers(4, {1, 1, 1, 1});
        setNumbers(5, {1, 0, 1.0 / 3, 1.0 / 3});
        setNumbers(6, {0, 1, 1.0 / 3, 1.0 / 3});
        setNumbers(7, {0, 0, 1.0 / 3, 1.0 / 3});
        CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
        d.type = DESIGN_SIMPLEX_CENTROID;
        d.version = "DOE_VERSION_3";
        d.factorCount = 3;
        d.factors.assign(3, CmDesignFactor{});
        for (CmDesignFactor& f : d.factors)
            f.high = 1;
        d.displayUnits = 3;
        d.mixtureTotals = {1};
        d.blocks = 1;
        d.runs = 4;
        if (c.process) {
            CmDesignFactor p;
            p.text = c.textProcess;
            p.low = 10;
            p.high = 20;
            p.lowText = "low";
            p.highText = "high";
            d.processVariables = {p};
            if (c.textProcess) {
                run("ERASE C8");
                for (INT4 r = 1; r <= 4; ++r)
                    run("LET C8(" + std::to_string(r) + ") = \"" + (r % 2 == 1 ? "low" : "high") + "\"");
            } else {
                setNumbers(8, {10, 20, 10, 20});
            }
        }
        if (c.severalTotals) {
            d.mixtureTotals = {1, 2};
            d.displayUnits = 2;
            setNumbers(5, {1, 0, 1.0 / 3, 2.0 / 3});
            setNumbers(6, {0, 2, 1.0 / 3, 2.0 / 3});
            setNumbers(7, {0, 0, 1.0 / 3, 2.0 / 3});
            setNumbers(8, {1, 2, 1, 2});
        }
        for (const std::string& line : c.edits) {
            // "SHORTEN Cn": the column keeps its first three rows.
            if (line.rfind("SHORTEN C", 0) == 0) {
                const INT4 n = std::stoi(line.substr(9));
                std::vector<double> values = numbers(n);
                values.resize(3);
                run("ERASE C" + std::to_string(n));
                setNumbers(n, values);
            } else {
                run(line);
            }
        }
        ASSERT_FALSE(mHasCustomColumns(d));
        DesignLoadProblem problem;
        EXPECT_EQ(mLoadWorksheetDesign(*mGetCurrentWorksheet(), d, problem, nullptr, true),
                  c.message.empty());
        EXPECT_EQ(problem.message, c.message);
        EXPECT_EQ(problem.sessionError, c.sessionError);
    }
}

// Define Custom Mixture Design accepts rows whose totals agree within a relative 1e-5; the check
// run before a design dialog or an analysis opens on the design never refuses such rows, and
// refuses those the dialog refuses.
TEST_F(MixtureColumnsCheckTest, TheLoadCheckAcceptsWhatTheCustomDialogAccepts) {
    const double offsets[] = {0.0, 5e-13, 1e-6, 9e-6, 2e-5, 1e-3};
    for (double offset : offsets) {
        SCOPED_TRACE(offset);
        const std::vector<std::vector<double>> components = {{0.7, 0.3}, {0.2, 0.4}, {0.1, 0.3 - offset}};
        const CmMixtureDataCheck data = mCheckMixtureComponentData(components, nullptr);
        const bool dialogAccepts = data.message == 0;
        run("ERASE C1-C4");
        for (std::size_t k = 0; k < components.size(); ++k)
            setNumbers(static_cast<INT4>(k + 1), components[k]);
        CmDesignBlock design = mixtureDesign(3, {1}, 2);
        design.customProportions = data.proportions;
        DesignLoadProblem problem;
        EXPECT_EQ(mCheckMixtureColumns(*mGetCurrentWorksheet(), design, problem), dialogAccepts)
            << problem.message;
        EXPECT_EQ(dialogAccepts, offset < 1e-5);
    }
}
