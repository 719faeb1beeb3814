// The hold settings page of the contour, surface and overlaid contour plots of factorial designs:
// the covariates of the plotted responses' models held at their largest values, means or smallest
// values or as typed, the checks of what is typed, the covariate list of the settings record, the
// hold values in the plot text, and the Settings buttons that check the chosen response first.
#include "doe/core/fitted_models.h"
#include "doe/core/plot_command_text.h"
#include "doe/dialogs/overlaid_contour_dialog.h"
#include "doe/dialogs/plot_pages.h"
#include "doe/dialogs/surface_plot_dialog.h"
#include "host/win/dialog.h"
#include "support/box_recorder.h"
#include "support/dialog_table_cells.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using Step = std::function<void(host::WindowId)>;

// The Setting cell of a covariate's row, shown and typed.
std::string field(host::WindowId d, int32_t row) {
    return ksxtest::tableCell(d, kPPCovariateTable, kPPSettingColumn, row);
}
void type(host::WindowId d, int32_t row, const std::string& text) {
    ksxtest::typeTableCell(d, kPPCovariateTable, kPPSettingColumn, row, text);
}
int32_t covariateRows(host::WindowId d) {
    return ksxtest::tableRows(host::childById(d, kPPCovariateTable));
}
bool cellReadOnly(host::WindowId d, uint32_t table, int32_t column, int32_t row) {
    const CmTableWidget* widget = mTableControlObject(host::childById(d, table));
    return widget != nullptr && widget->mColumn(column)->mRowReadOnly(row);
}
bool enabled(host::WindowId d, uint32_t id) {
    return host::isWindowEnabled(host::childById(d, id));
}

class PlotHoldSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        design.type = DESIGN_FF_FULL;
        design.factorCount = 3;
        for (const char* name : {"Time", "Temp", "Speed"}) {
            CmDesignFactor f;
            f.name = name;
            f.low = 10;
            f.high = 20;
            design.factors.push_back(f);
        }
        // Response C9 uses covariates C12 and C14, response C10 uses C14 and C15.
        covariatesOf = {{9, {12, 14}}, {10, {14, 15}}};
        // Smallest, mean and largest value of each covariate column: column + 0, + 0.5, + 1.
        facts.covariatesOf = [this](INT4 r) {
            const auto it = covariatesOf.find(r);
            return it == covariatesOf.end() ? std::vector<INT4>{} : it->second;
        };
        facts.setting = [](INT4 c, INT4 choice) { return c + (choice == 1 ? 1.0 : choice == 2 ? 0.0 : 0.5); };
        facts.name = [](INT4 c) { return "Cov" + std::to_string(c); };
        settings.kind = 4;
        settings.response = 9;
        settings.holds = {10, 10, 10};
    }
    void TearDown() override {
        host::setDialogResponder({});
        host::resetDialogs();
    }
    bool run(Step step) {
        CmPlotHoldSettingsDlg page(design, settings, choice);
        page.covariates = facts;
        host::setDialogResponder(std::move(step));
        return page.mDoModal(0);
    }
    CmDesignBlock design;
    std::map<INT4, std::vector<INT4>> covariatesOf;
    PlotCovariateFacts facts;
    SurfacePlotSettings settings;
    INT4 choice = 2;
    ksxtest::BoxRecorder boxes;
};

TEST_F(PlotHoldSettingsTest, CovariatesAreHeldByTheirChoiceOrAsTyped) {
    // A column typed before keeps its value; one no model uses any more is dropped.
    settings.covariateColumns = {14, 20};
    settings.covariateHolds = {7.25, 1};
    std::vector<std::string> shown, high;
    bool radiosOn = false, fourthRow = true;
    EXPECT_TRUE(run([&](host::WindowId d) {
        shown = {field(d, 0), field(d, 1)};
        radiosOn = enabled(d, kPPCovHigh) && enabled(d, kPPCovMiddle) && enabled(d, kPPCovLow) &&
                   enabled(d, kPPCovariatesLabel);
        fourthRow = covariateRows(d) > 2;
        host::clickButton(d, kPPCovHigh); // every covariate at its largest value
        high = {field(d, 0), field(d, 1)};
        type(d, 0, "abc");
        host::clickButton(d, host::IDOK);
        type(d, 0, "");
        host::clickButton(d, host::IDOK);
        type(d, 0, "2.5");
        host::clickButton(d, host::IDOK);
    }));
    EXPECT_EQ(shown, (std::vector<std::string>{"12.50", "7.25"})); // one format for all
    EXPECT_TRUE(radiosOn);
    EXPECT_FALSE(fourthRow);
    EXPECT_EQ(high, (std::vector<std::string>{"13", "15"}));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "Setting values must be numeric.");
    EXPECT_EQ(boxes.boxes[1].text, "Setting values must be numeric.");
    EXPECT_EQ(settings.covariateColumns, (std::vector<INT4>{12, 14}));
    EXPECT_EQ(settings.covariateHolds, (std::vector<double>{2.5, 15}));
    EXPECT_EQ(settings.covariateHold, 1);

    // Opened again, the typed value is kept and the High choice is checked.
    bool highChecked = false;
    EXPECT_FALSE(run([&](host::WindowId d) {
        highChecked = host::isChecked(d, kPPCovHigh);
        shown = {field(d, 0), field(d, 1)};
        host::clickButton(d, kPPCovLow);
        host::clickButton(d, host::IDCANCEL);
    }));
    EXPECT_TRUE(highChecked);
    EXPECT_EQ(shown, (std::vector<std::string>{"2.5", "15.0"}));
    EXPECT_EQ(settings.covariateHolds, (std::vector<double>{2.5, 15})); // Cancel keeps them
}

TEST_F(PlotHoldSettingsTest, OverlaidPlotsHoldTheCovariatesOfEveryResponse) {
    settings.kind = 2;
    settings.response = 0;
    settings.responses = {9, 10};
    settings.covariateHold = 2; // new covariates at their smallest values
    std::string caption;
    EXPECT_TRUE(run([&caption](host::WindowId d) {
        caption = host::windowTitle(d);
        host::clickButton(d, host::IDOK);
    }));
    EXPECT_EQ(caption, "Overlaid Contour Plot - Settings");
    EXPECT_EQ(settings.covariateColumns, (std::vector<INT4>{12, 14, 15}));
    EXPECT_EQ(settings.covariateHolds, (std::vector<double>{12, 14, 15}));
    EXPECT_EQ(settings.covariateHold, 2);
}

TEST_F(PlotHoldSettingsTest, WithoutCovariatesTheirChoicesAndRowsTakeNoInput) {
    covariatesOf.clear();
    settings.covariateColumns = {14};
    settings.covariateHolds = {3};
    bool anyOn = true;
    int rows = 0;
    EXPECT_TRUE(run([&](host::WindowId d) {
        anyOn = enabled(d, kPPCovHigh) || enabled(d, kPPCovMiddle) || enabled(d, kPPCovLow) ||
                enabled(d, kPPCovariatesLabel);
        rows = covariateRows(d);
        for (int32_t k = 0; k < rows; ++k)
            anyOn = anyOn || !cellReadOnly(d, kPPCovariateTable, kPPSettingColumn, k);
        host::clickButton(d, host::IDOK);
    }));
    EXPECT_FALSE(anyOn);
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(settings.covariateColumns.empty()); // the column no model uses is dropped
}

TEST_F(PlotHoldSettingsTest, ResetDefaultsHoldsFactorsLowAndCovariatesAtTheirMeans) {
    choice = 1;
    settings.holds = {20, 20, 20};
    settings.covariateHold = 1;
    settings.covariateColumns = {12, 14};
    settings.covariateHolds = {99, 98};
    bool low = false, covMiddle = false;
    EXPECT_TRUE(run([&](host::WindowId d) {
        host::clickButton(d, kResetDefaultsId);
        low = host::isChecked(d, kPPHoldLow) && !host::isChecked(d, kPPHoldHigh);
        covMiddle = host::isChecked(d, kPPCovMiddle) && !host::isChecked(d, kPPCovHigh);
        host::clickButton(d, host::IDOK);
    }));
    EXPECT_TRUE(low);
    EXPECT_TRUE(covMiddle);
    EXPECT_EQ(choice, 2);
    EXPECT_EQ(settings.holds, (std::vector<double>{10, 10, 10}));
    EXPECT_EQ(settings.covariateHold, 0);
    EXPECT_EQ(settings.covariateHolds, (std::vector<double>{12.5, 14.5}));
}

TEST_F(PlotHoldSettingsTest, ResponseSurfaceDesignsHoldFactorsOnlyAndResetToTheMiddle) {
    design.type = DESIGN_CENTRAL_COMPOSITE;
    design.factors[2].low = 0;
    design.factors[2].high = 5;
    settings.holds = {11, 12, 4};
    settings.covariateColumns = {14};
    settings.covariateHolds = {3};
    bool covariateTable = true;
    std::string shown, reset;
    // Cancel after a change keeps everything.
    EXPECT_FALSE(run([&](host::WindowId d) {
        covariateTable = host::childById(d, kPPCovariateTable) != 0 || host::childById(d, kPPCovHigh) != 0;
        shown = ksxtest::shownTableColumn(d, kPPFactorTable, kPPSettingColumn);
        host::clickButton(d, kPPHoldHigh);
        host::clickButton(d, host::IDCANCEL);
    }));
    EXPECT_FALSE(covariateTable);
    EXPECT_EQ(shown, "11 12 4");
    EXPECT_EQ(settings.holds, (std::vector<double>{11, 12, 4}));
    EXPECT_EQ(choice, 2);
    // Reset Defaults: Middle checked, every factor at the mean of its levels; the covariate list
    // of the record is not the page's to change.
    bool middle = false;
    EXPECT_TRUE(run([&](host::WindowId d) {
        host::clickButton(d, kResetDefaultsId);
        middle = host::isChecked(d, kPPHoldMiddle) && !host::isChecked(d, kPPHoldLow);
        reset = ksxtest::shownTableColumn(d, kPPFactorTable, kPPSettingColumn);
        host::clickButton(d, host::IDOK);
    }));
    EXPECT_TRUE(middle);
    EXPECT_EQ(reset, "15 15 2.5");
    EXPECT_EQ(settings.holds, (std::vector<double>{15, 15, 2.5}));
    EXPECT_EQ(choice, 0);
    EXPECT_EQ(settings.covariateColumns, (std::vector<INT4>{14}));
}

TEST(PlotHoldRecordTest, CovariateListKeepsItsPlaceAndItsEnd) {
    ContourPlotRecord p;
    p.settings.kind = 4;
    p.settings.covariateHold = 2;
    for (INT4 c = 1; c <= 30; ++c) {
        p.settings.covariateColumns.push_back(100 + c);
        p.settings.covariateHolds.push_back(c / 4.0);
    }
    const CmDOEBlock record = mEncodeContourPlotRecord(p, {});
    ASSERT_EQ(record.size(), static_cast<std::size_t>(kContourPlotRecordSize));
    auto f8 = [&record](std::size_t at) {
        double v = 0;
        std::memcpy(&v, record.data() + at, sizeof v);
        return v;
    };
    EXPECT_EQ(record[1724], 2); // the covariates' hold choice
    EXPECT_EQ(f8(1728), 0.25);  // the first hold value
    EXPECT_EQ(f8(1928), 101.0); // the first column
    EXPECT_EQ(f8(1928 + 8 * 23), 124.0);
    EXPECT_EQ(f8(1928 + 8 * 24), 0.0); // 24 columns and the ending 0
    const ContourPlotRecord back = mDecodeContourPlotRecord(record);
    EXPECT_EQ(back.settings.covariateHold, 2);
    ASSERT_EQ(back.settings.covariateColumns.size(), 24u);
    EXPECT_EQ(back.settings.covariateColumns.back(), 124);
    EXPECT_EQ(back.settings.covariateHolds.back(), 6.0);
}

TEST(PlotHoldTextTest, CovariatesAreHeldByTheirColumns) {
    CmDesignBlock d;
    d.type = DESIGN_FF_FULL;
    d.factorCount = 2;
    d.factors.assign(2, CmDesignFactor{});
    d.factors[0].name = "A";
    d.factors[1].name = "B";
    for (CmDesignFactor& f : d.factors) {
        f.low = 1;
        f.high = 3;
    }
    CmDOEAnalysis analysis;
    CmDesignAnalysis a;
    a.responseColumns = {9};
    a.terms = {true, true, true};
    a.covariates = "C13 C12";
    mStoreAnalysisModels(analysis.factorial, d, a, {"A", "B", "AB"});
    SurfacePlotSettings s;
    s.kind = 4;
    s.response = 9;
    s.holds = {2, 2};
    // Stored in column order on the page; the model names C13 first: each hold follows its column.
    s.covariateColumns = {12, 13};
    s.covariateHolds = {4.5, -1};
    PlotTextContext context;
    context.findFreeTempColumn = [] { return 4000; };
    context.numberOfName = [](const std::string&) { return 0; };
    context.columnMean = [](INT4 c) { return c * 10.0; };
    const PlotTexts t = mBuildSurfacePlotText(d, analysis, "RSContour", s, context);
    ASSERT_EQ(t.texts.size(), 2u);
    EXPECT_NE(t.texts[1].find("  Hold 2 2 -1 4.5;\n"), std::string::npos) << t.texts[1];
    // A covariate without a hold of its own is held at its mean.
    s.covariateColumns = {13};
    s.covariateHolds = {-1};
    const PlotTexts mean = mBuildSurfacePlotText(d, analysis, "RSContour", s, context);
    EXPECT_NE(mean.texts[1].find("  Hold 2 2 -1 120;\n"), std::string::npos) << mean.texts[1];
}

TEST_F(PlotHoldSettingsTest, SettingsButtonsCheckTheChosenResponseFirst) {
    // C9's model has two factors; C11's has one.
    CmDOEFittedModels models;
    CmDOEFittedModel m;
    m.key = 9;
    m.terms = {1, 1, 0, 0, 0, 0, 0};
    models.entries.push_back(m);
    m.key = 11;
    m.terms = {1, 0, 0, 0, 0, 0, 0};
    models.entries.push_back(m);
    ContourPlotRecord contour, surface;
    std::vector<std::string> captions;
    std::string held;
    int response = 1;
    host::setDialogResponder([&](host::WindowId d) {
        const std::string caption = host::windowTitle(d);
        captions.push_back(caption);
        if (captions.size() == 1) {
            host::clickButton(d, kSPContour);
            host::clickButton(d, kSPContourSetup);
            host::clickButton(d, host::IDCANCEL);
        } else if (caption.find("Settings") == std::string::npos) {
            host::listSetSelection(d, kSPResponse, response);
            // Both axes on one factor: only OK checks the axes, Settings does not.
            host::listSetSelection(d, kSPXAxis, 0);
            host::listSetSelection(d, kSPYAxis, 0);
            host::clickButton(d, kSPSettings);
            host::clickButton(d, host::IDCANCEL);
        } else {
            held = field(d, 0);
            host::clickButton(d, host::IDCANCEL);
        }
    });
    CmRSPlotDlg dialog(design, models, contour, surface, [](INT4) { return std::string(); });
    dialog.covariates = facts;
    EXPECT_FALSE(dialog.mDoModal(0));
    // C11 is refused with its message, and the page opens all the same; the response is not kept.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "The model for the selected response does not contain two or more factors.");
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[2], "Contour/Surface (Wireframe) Plots - Contour - Settings");
    EXPECT_NE(contour.settings.response, 11);

    boxes.boxes.clear();
    captions.clear();
    response = 0;
    CmRSPlotDlg again(design, models, contour, surface, [](INT4) { return std::string(); });
    again.covariates = facts;
    EXPECT_FALSE(again.mDoModal(0));
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[2], "Contour/Surface (Wireframe) Plots - Contour - Settings");
    EXPECT_EQ(held, "12.5"); // C9's first covariate, at its mean
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
