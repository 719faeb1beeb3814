// The time scales of time series plots: the value of each unit of a calendar or clock scale at a
// time index, the ticks of each level (monthly and quarterly series of known spans), the values
// that stamp scales show, and the TSPLOT subcommands that set the scale and refuse bad ones.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/kit/graph_windows.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/time_series_ticks.h"
#include "graph/types/histogram.h"
#include "host/gfx/gfx.h"
#include "services/variable_kind.h"
#include "support/golden.h"
#include "support/graph_command_session.h"
#include "worksheet/access.h"
#include "worksheet/display_format.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"

#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

TsTimeScale calendar(std::vector<INT4> units, std::vector<INT4> start, INT4 increment = 1) {
    TsTimeScale s;
    s.kind = TS_SCALE_CALENDAR;
    s.levels = static_cast<INT4>(units.size());
    for (std::size_t k = 0; k < units.size(); ++k) {
        s.units[k] = units[k];
        s.start[k] = start[k];
    }
    s.increment = increment;
    return s;
}

TsTimeScale clock(std::vector<INT4> units, std::vector<INT4> start) {
    TsTimeScale s = calendar(std::move(units), std::move(start));
    s.kind = TS_SCALE_CLOCK;
    return s;
}

TEST(TimeScaleValues, EachUnitFollowsTheCalendarOrTheClock) {
    const TsTimeScale monthly = calendar({TS_UNIT_MONTH, TS_UNIT_YEAR}, {1, 1949});
    const TsTimeScale fromOctober = calendar({TS_UNIT_MONTH, TS_UNIT_YEAR}, {10, 1990});
    const TsTimeScale quarterly = calendar({TS_UNIT_QUARTER, TS_UNIT_YEAR}, {1, 1960});
    const TsTimeScale everyThird = calendar({TS_UNIT_MONTH, TS_UNIT_YEAR}, {11, 2000}, 3);
    const TsTimeScale leapDaily = calendar({TS_UNIT_DAY, TS_UNIT_MONTH, TS_UNIT_YEAR}, {28, 2, 2000});
    const TsTimeScale plainDaily = calendar({TS_UNIT_DAY, TS_UNIT_MONTH, TS_UNIT_YEAR}, {28, 2, 1900});
    const TsTimeScale yearly = calendar({TS_UNIT_YEAR}, {1871});
    const TsTimeScale seconds = clock({TS_UNIT_SECOND, TS_UNIT_MINUTE, TS_UNIT_HOUR}, {58, 59, 23});
    const TsTimeScale hours = clock({TS_UNIT_HOUR, TS_UNIT_DAY}, {23, 1});
    struct Case {
        const TsTimeScale* scale;
        INT4 level, t, expected;
    };
    // by hand; the day steps agree with R's seq() of dates
    const Case cases[] = {
        {&monthly, 1, 1, 1},        {&monthly, 2, 1, 1949},     {&monthly, 1, 13, 1},
        {&monthly, 2, 13, 1950},    {&monthly, 1, 144, 12},     {&monthly, 2, 144, 1960},
        {&fromOctober, 1, 4, 1},    {&fromOctober, 2, 4, 1991}, {&fromOctober, 1, 0, 9},
        {&fromOctober, 2, 0, 1990}, {&quarterly, 1, 108, 4},    {&quarterly, 2, 108, 1986},
        {&quarterly, 1, 5, 1},      {&quarterly, 2, 5, 1961},   {&everyThird, 1, 2, 2},
        {&everyThird, 2, 2, 2001},  {&leapDaily, 1, 2, 29},     {&leapDaily, 2, 2, 2},
        {&leapDaily, 1, 3, 1},      {&leapDaily, 2, 3, 3},      {&plainDaily, 1, 2, 1},
        {&plainDaily, 2, 2, 3},     {&yearly, 1, 100, 1970},    {&seconds, 1, 3, 0},
        {&seconds, 2, 3, 0},        {&seconds, 3, 3, 0},        {&seconds, 1, 2, 59},
        {&hours, 1, 2, 0},          {&hours, 2, 2, 2},          {&hours, 2, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mTimeScaleUnitValue(*c.scale, c.level, c.t), c.expected)
            << "level " << c.level << " t " << c.t << " first unit " << c.scale->units[0];
    // a level the scale does not have
    EXPECT_EQ(mTimeScaleUnitValue(monthly, 3, 1), 0);
}

std::vector<double> every(double first, double step, double last) {
    std::vector<double> v;
    for (double t = first; t <= last; t += step)
        v.push_back(t);
    return v;
}

TEST(TimeScaleTicks, LevelsTickWhereTheirUnitTurnsAtRoundSteps) {
    // monthly series like AirPassengers (144 months from January 1949) and ldeaths (72 from
    // January 1974), quarterly like UKgas (108 quarters from 1960 Q1)
    const TsTimeScale air = calendar({TS_UNIT_MONTH, TS_UNIT_YEAR}, {1, 1949});
    const TsTimeScale deaths = calendar({TS_UNIT_MONTH, TS_UNIT_YEAR}, {1, 1974});
    const TsTimeScale gas = calendar({TS_UNIT_QUARTER, TS_UNIT_YEAR}, {1, 1960});
    const TsTimeScale fromMarch = calendar({TS_UNIT_MONTH, TS_UNIT_YEAR}, {3, 2001});
    struct Case {
        const TsTimeScale* scale;
        INT4 level;
        double lower, upper;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {&air, 1, 1, 144, every(1, 12, 133)},      // every January
        {&air, 2, 1, 144, every(1, 12, 133)},      // 1949 .. 1960
        {&deaths, 1, 1, 72, every(1, 6, 67)},      // January and July
        {&deaths, 2, 1, 72, every(1, 12, 61)},     // 1974 .. 1979
        {&gas, 1, 1, 108, every(1, 4, 105)},       // the first quarters: the largest step
        {&gas, 2, 1, 108, every(1, 8, 105)},       // the even years 1960 .. 1986
        {&fromMarch, 1, 1, 10, every(1, 1, 10)},   // few enough for every month
        {&fromMarch, 2, 1, 10, {}},                // no new year inside
        {&fromMarch, 2, 1, 11, {11}},              // January 2002 at index 11
        {&air, 2, -5.6, 150.6, every(1, 12, 145)}, // the limits reach past the data
        {&air, 3, 1, 144, {}},                     // no such level
        {&air, 1, 5, 4, {}},                       // limits the wrong way round
    };
    for (const Case& c : cases)
        EXPECT_EQ(mGetTimeSeriesTicks(*c.scale, c.level, c.lower, c.upper), c.expected)
            << "level " << c.level << " from " << c.lower << " start " << c.scale->start[0];
    // the index and stamp scales take the axis's own ticks
    EXPECT_TRUE(mGetTimeSeriesTicks(TsTimeScale{}, 1, 1, 10).empty());
}

class TimeScaleCommandTest : public GraphCommandSessionTest {
protected:
    void TearDown() override {
        mResetGraphRequests();
        CommandSessionTest::TearDown();
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string s;
        for (const std::string& l : lines)
            s += l + "\n";
        return s;
    }
    static std::string ticks(INT4 window) {
        return gfx::dumpTree("/driver/msw/kestrix" + std::to_string(window) + "/Figure1/object/Frame/Tick");
    }
    static std::string quoted(const std::string& tree) {
        std::string out;
        for (std::size_t at = tree.find('"'); at != std::string::npos; at = tree.find('"', at + 1)) {
            const std::size_t end = tree.find('"', at + 1);
            out += tree.substr(at + 1, end - at - 1) + " ";
            at = end;
        }
        return out;
    }
};

TEST_F(TimeScaleCommandTest, StampValuesAreTakenCyclicallyAndDatesInterpolated) {
    setColumn(1, {5, 6, 7});
    setColumn(2, {100, 110, 130});
    TsTimeScale s;
    s.kind = TS_SCALE_STAMP;
    s.stampColumn = 1;
    struct Label {
        INT4 t;
        double expected;
    };
    for (const Label& c : {Label{1, 5}, Label{3, 7}, Label{4, 5}, Label{0, 7}, Label{-1, 6}})
        EXPECT_EQ(mTimeSeriesLabelValue(s, 1, c.t), c.expected) << c.t;
    s.stampColumn = 2;
    struct Date {
        double t, expected;
    };
    for (const Date& c : {Date{1, 100}, Date{3, 130}, Date{2.5, 120}, Date{4, 150}, Date{0, 90}})
        EXPECT_DOUBLE_EQ(mTimeSeriesTickDate(s, c.t), c.expected) << c.t;
    // the other scales: the period number, or the index itself
    EXPECT_EQ(mTimeSeriesLabelValue(calendar({TS_UNIT_MONTH}, {11}), 1, 3), 1);
    EXPECT_EQ(mTimeSeriesLabelValue(TsTimeScale{}, 1, 17), 17);
    s.stampColumn = 0;
    EXPECT_EQ(mTimeSeriesTickDate(s, 1), kMissingValue);
}

TEST_F(TimeScaleCommandTest, CalendarScaleLabelsMonthsAndYearsInTwoRows) {
    std::vector<double> series;
    for (INT4 k = 0; k < 36; ++k)
        series.push_back(100 + k % 12);
    setColumn(1, series);
    const std::string text = joined(run({"TSPLOT C1;", "CALENDAR;", "MONTH 1;", "YEAR 1949."}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    const std::string tree = ticks(0);
    expectGolden("tsplot_calendar.txt", tree);
    // months 1, 4, 7, 10 of each year, then the years below them
    const std::string labels = quoted(tree);
    EXPECT_NE(labels.find("1 4 7 10 1 4 7 10 1 4 7 10"), std::string::npos) << labels;
    EXPECT_NE(labels.find("1949 1950 1951"), std::string::npos) << labels;
    // the time axis is named by its innermost unit
    EXPECT_NE(gfx::dumpTree("/driver/msw/kestrix0").find("\"Month\""), std::string::npos);
}

TEST_F(TimeScaleCommandTest, RefusedTimeScalesAreIgnoredWithTheirReason) {
    setColumn(1, {1, 2, 3, 4});
    setColumn(3, {});
    struct Case {
        std::vector<std::string> lines;
        std::string reason;
    };
    const Case cases[] = {
        {{"TSPLOT C1;", "CALENDAR;", "MONTH 13."}, "Specify an integer value between 1 and 12"},
        {{"TSPLOT C1;", "CLOCK;", "HOUR 24."}, "Specify an integer value between 0 and 23"},
        {{"TSPLOT C1;", "CALENDAR;", "MONTH;", "QUARTER."}, "MONTH and QUARTER cannot be used together."},
        {{"TSPLOT C1;", "CALENDAR."}, "Specify at least one time unit."},
        {{"TSPLOT C1;", "CLOCK;", "SECOND;", "MINUTE;", "HOUR;", "DAY."},
         "Specify at most three time units."},
        {{"TSPLOT C1;", "STAMP C3."}, "No data in column."},
        {{"TSPLOT C1;", "CALENDAR;", "YEAR 0."}, "Specify an integer value between 1 and 99999"},
    };
    for (const Case& c : cases) {
        const std::string text = joined(run(c.lines));
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_NE(text.find("Subcommand ignored"), std::string::npos) << text;
    }
    // a refused scale leaves the index scale: the plot is still drawn at the terminal
    EXPECT_EQ(mGraphWindows().size(), sizeof cases / sizeof cases[0]);
    // TICK on the second level of a two-level scale is taken
    const std::string text = joined(run({"TSPLOT C1;", "CALENDAR;", "MONTH 11;", "YEAR 2000;", "TICK 12."}));
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
}

} // namespace
} // namespace ksxtest

namespace ksxtest {
namespace {

class DateTimeAxisTest : public TimeScaleCommandTest {
protected:
    // The first day of each month of 2020 in column 1, shown as dates; a series in column 2.
    static void monthlyDates() {
        std::vector<double> dates, values;
        for (INT4 m = 1; m <= 12; ++m) {
            dates.push_back(mDayNumberFromDate(2020, m, 1));
            values.push_back(m * m);
        }
        setColumn(1, dates);
        setColumn(2, values);
        mSetVarFormatClass(COLUMN_VARIABLE, 1, CLASS_DATETIME);
    }
};

TEST_F(DateTimeAxisTest, PlotOverDatesStepsByTheirUnitAndLabelsTheTicksAsDates) {
    monthlyDates();
    const std::string text = joined(run({"PLOT C2*C1"}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    const std::string labels = quoted(ticks(0));
    // months 0 to 11 from January 2020 scale to ticks every 6 months up to 12, written as the
    // column shows its dates (date and time without a pattern of its own)
    EXPECT_NE(labels.find("1/1/2020 12:00:00 AM 7/1/2020 12:00:00 AM 1/1/2021 12:00:00 AM 0 "),
              std::string::npos)
        << labels;
    // the axis runs over date/time values: the first tick at January 2020's day number
    EXPECT_LE(g_AxisScaleMin[0], mDayNumberFromDate(2020, 1, 1));
    EXPECT_GE(g_AxisScaleMax[0], mDayNumberFromDate(2021, 1, 1));
}

// MINIMUM and MAXIMUM on a date/time axis are dates: the scale reaches them, counted in the
// axis's time unit (months here) like the data, and goes no further than a few units beyond.
TEST_F(DateTimeAxisTest, MinimumAndMaximumAreReadAsDates) {
    monthlyDates();
    struct Case {
        std::string line;
        double low, high; // where the scale's ends must lie
    };
    const double jan2020 = mDayNumberFromDate(2020, 1, 1), dec2020 = mDayNumberFromDate(2020, 12, 1);
    const double oct2019 = mDayNumberFromDate(2019, 10, 1), jun2021 = mDayNumberFromDate(2021, 6, 1);
    const Case cases[] = {
        {"MINIMUM 1 " + std::to_string(static_cast<long>(oct2019)) + ".", oct2019, dec2020},
        {"MAXIMUM 1 " + std::to_string(static_cast<long>(jun2021)) + ".", jan2020, jun2021},
    };
    for (const Case& c : cases) {
        const std::string text = joined(run({"PLOT C2*C1;", c.line}));
        ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
        EXPECT_LE(g_AxisScaleMin[0], c.low) << c.line;
        EXPECT_GT(g_AxisScaleMin[0], c.low - 100) << c.line;
        EXPECT_GE(g_AxisScaleMax[0], c.high) << c.line;
        EXPECT_LT(g_AxisScaleMax[0], c.high + 200) << c.line;
    }
}

TEST_F(DateTimeAxisTest, CommonScalesAreTurnedOffForDateTimeData) {
    monthlyDates();
    setColumn(3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    struct Case {
        std::vector<std::string> lines;
        std::string note;
    };
    const Case cases[] = {
        {{"PLOT C2*C1 C3*C1;", "SAME 1 2."},
         "* NOTE * SAME and XYSAME not allowed with date/time data. Subcommand ignored."},
        {{"PLOT C2*C1 C3*C1;", "OVERLAY."},
         "* NOTE * OVERLAY not allowed with date/time data. Subcommand ignored."},
        {{"PLOT C2*C1;", "XYSAME."},
         "* NOTE * SAME and XYSAME not allowed with date/time data. Subcommand ignored."},
        {{"PLOT C2*C3 C3*C2;", "SAME 1 2."}, ""}, // no date/time data
    };
    for (const Case& c : cases) {
        const std::string text = joined(run(c.lines));
        if (c.note.empty()) {
            EXPECT_EQ(text.find("* NOTE *"), std::string::npos) << text;
            continue;
        }
        // one note for the request, and no error
        EXPECT_NE(text.find(c.note), std::string::npos) << text;
        EXPECT_EQ(text.find(c.note), text.rfind(c.note)) << text;
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    }
    EXPECT_EQ(g_OverlayMode, 0);
}

// A histogram of dates counts them in intervals of whole time units: twelve month starts of 2020
// span 11 months, which the time scale covers with 7 intervals of 2 months centred on January,
// March, ..., January 2021; the cutpoints are dates, and so are the value axis's ends and labels.
TEST_F(DateTimeAxisTest, HistogramOfDatesCountsWholeTimeUnits) {
    monthlyDates();
    const std::string text = joined(run({"HISTOGRAM C1"}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    ASSERT_EQ(mLastHistogramBars().size(), 1u);
    const HistogramGraphBars& b = mLastHistogramBars()[0];
    EXPECT_EQ(b.timeVariable, 1);
    std::vector<double> cuts;
    const INT4 months[][2] = {{2019, 12}, {2020, 2},  {2020, 4},  {2020, 6},
                              {2020, 8},  {2020, 10}, {2020, 12}, {2021, 2}};
    for (const auto& m : months)
        cuts.push_back(mDayNumberFromDate(m[0], m[1], 1));
    EXPECT_EQ(b.intervals.cuts, cuts);
    EXPECT_EQ(b.counts, (std::vector<INT4>{1, 2, 2, 2, 2, 2, 1}));
    // the value axis's time scale reaches over the bars' dates
    EXPECT_LE(g_AxisScaleMin[0], cuts.front());
    EXPECT_GE(g_AxisScaleMax[0], cuts.back());
    EXPECT_GT(g_AxisScaleMin[0], cuts.front() - 100);
    const std::string labels = quoted(ticks(0));
    EXPECT_NE(labels.find("/2020 12:00:00 AM"), std::string::npos) << labels;
}

// The categories of a chart over a date/time column are dates: the first axis is marked as a
// date/time category axis and each category is labelled as the column shows it.
TEST_F(DateTimeAxisTest, ChartOfDateCategoriesLabelsThemAsDates) {
    monthlyDates();
    const std::string text = joined(run({"CHART C1"}));
    ASSERT_EQ(mGraphWindows().size(), 1u) << text;
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const std::string labels = quoted(ticks(0));
    EXPECT_NE(labels.find("1/1/2020 12:00:00 AM 2/1/2020 12:00:00 AM 3/1/2020 12:00:00 AM"),
              std::string::npos)
        << labels;
    EXPECT_NE(labels.find("12/1/2020 12:00:00 AM"), std::string::npos) << labels;
}

} // namespace
} // namespace ksxtest
namespace ksxtest {
namespace {

// Date labels too wide for their spacing turn to fit, and only they do: the texts drawn after them
// (the second axis's tick labels, measured by their direction) keep theirs, so the second axis's
// label stands where it stands beside the same values over plain numbers.
TEST_F(DateTimeAxisTest, LabelsTurnedToFitLeaveTheNextTextsDirectionAlone) {
    std::vector<double> dates, values, numbers;
    for (INT4 d = 1; d <= 60; ++d) {
        dates.push_back(mDayNumberFromDate(2020, 1, d));
        values.push_back(d * d);
        numbers.push_back(d);
    }
    setColumn(1, dates);
    setColumn(2, values);
    setColumn(3, numbers);
    mSetVarFormatClass(COLUMN_VARIABLE, 1, CLASS_DATETIME);
    run({"PLOT C2*C1"});
    run({"PLOT C2*C3"});
    ASSERT_EQ(mGraphWindows().size(), 2u);
    const std::string frame = "/Figure1/object/Frame/";
    EXPECT_NE(gfx::dumpTree("/driver/msw/kestrix0" + frame + "Tick/Set1/Dates")
                  .find("text path: 0.707107 0.707107 0"),
              std::string::npos);
    auto label = [&](INT4 window) {
        const std::string tree =
            gfx::dumpTree("/driver/msw/kestrix" + std::to_string(window) + frame + "Axis/Set2");
        return tree.substr(tree.find("text: ("));
    };
    EXPECT_EQ(label(0), label(1));
}

} // namespace
} // namespace ksxtest
