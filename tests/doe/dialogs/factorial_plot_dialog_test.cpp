// Factorial Plots: the plot record kept byte for byte, and the checks of the dialog and its setup
// pages with data means and with the fitted means of the analysis's models.
#include "doe/core/design_block.h"
#include "doe/dialogs/factorial_plot_dialog.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using Step = std::function<void(host::WindowId)>;

// The factors (or process variables) named by letter or name marked in the Available list of a
// setup page and moved over with ">".
void chooseFactors(host::WindowId d, const std::string& factors) {
    const std::vector<std::string> items = host::listItems(d, kFPAvailable);
    std::istringstream words(factors);
    for (std::string w; words >> w;)
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::size_t colon = items[i].find(':');
            if (items[i].substr(0, colon) == w || items[i].substr(colon + 1) == w)
                host::listSelectItemRange(d, kFPAvailable, static_cast<int>(i), static_cast<int>(i), true);
        }
    host::clickButton(d, kFPAdd);
}

TEST(FactorialPlotRecordTest, EveryByteIsKept) {
    CmDOEBlock base(kFactorialPlotRecordSize);
    for (std::size_t i = 0; i < base.size(); ++i)
        base[i] = static_cast<uint8_t>(i * 5 + 1);
    EXPECT_EQ(mEncodeFactorialPlotRecord(mDecodeFactorialPlotRecord(base), base), base);
    FactorialPlotSettings s;
    s.kind = 2;
    s.responses = "Y1 Y2";
    s.responseColumns = {10, 11};
    s.factorFlags = {1, 0, 1};
    s.selectedCount = 2;
    s.chosen = true;
    s.fittedMeans = true;
    s.title = "Cube";
    s.hasYMax = true;
    s.yMax = 12.5;
    const FactorialPlotSettings back = mDecodeFactorialPlotRecord(mEncodeFactorialPlotRecord(s, {}));
    EXPECT_EQ(back.kind, 2);
    EXPECT_EQ(back.responses, "Y1 Y2");
    EXPECT_EQ(back.responseColumns, (std::vector<INT4>{10, 11}));
    EXPECT_EQ(back.factorFlags.at(2), 1);
    EXPECT_EQ(back.factorFlags.at(1), 0);
    EXPECT_EQ(back.selectedCount, 2);
    EXPECT_TRUE(back.chosen);
    EXPECT_TRUE(back.fittedMeans);
    EXPECT_EQ(back.title, "Cube");
    EXPECT_TRUE(back.hasYMax);
    EXPECT_EQ(back.yMax, 12.5);
}

class FactorialPlotDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        design.type = DESIGN_FF_FULL;
        design.factorCount = 4;
        for (const char* name : {"Temp", "Time", "Press", "Speed"}) {
            CmDesignFactor f;
            f.name = name;
            f.low = -1;
            f.high = 1;
            design.factors.push_back(f);
        }
        // Y1 (C10) and Y2 (C11) with A, B, C; Y3 (C12) with A and D.
        CmDOEFittedModel m;
        m.terms = {1, 1, 1, 0};
        m.key = 10;
        models.entries.push_back(m);
        m.key = 11;
        models.entries.push_back(m);
        m.key = 12;
        m.terms = {1, 0, 0, 1};
        models.entries.push_back(m);
        facts.numberOfName = [](const std::string& name) {
            return name == "Y1" ? 10 : name == "Y2" ? 11 : name == "Y3" ? 12 : 0;
        };
        facts.displayName = [](INT4 c) { return "C" + std::to_string(c); };
        facts.refusal = [](INT4) { return 0; };
        facts.lastColumn = 12;
        facts.runs = 16;
        for (int k = 0; k < 3; ++k)
            plots[k].kind = k;
    }
    void TearDown() override {
        host::setDialogResponder({});
        host::resetDialogs();
    }
    // The dialog: `plot` requested and set up with the responses and factors typed; OK; the
    // dialog is cancelled when OK fails.
    bool setUpAndOk(int plot, bool fitted, const std::string& responses, const std::string& factors) {
        const uint32_t boxes[3] = {kFPMain, kFPInteraction, kFPCube};
        const uint32_t setups[3] = {kFPMainSetup, kFPInteractionSetup, kFPCubeSetup};
        std::vector<Step> steps = {[&](host::WindowId d) {
                                       host::clickButton(d, boxes[plot]);
                                       if (fitted)
                                           host::clickButton(d, kFPFittedMeans);
                                       host::clickButton(d, setups[plot]);
                                       host::clickButton(d, host::IDOK);
                                       if (!host::isDialogEnded(d))
                                           host::clickButton(d, host::IDCANCEL);
                                   },
                                   [&](host::WindowId d) {
                                       host::setWindowText(host::childById(d, kFPResponses), responses);
                                       chooseFactors(d, factors);
                                       host::clickButton(d, host::IDOK);
                                       if (!host::isDialogEnded(d))
                                           host::clickButton(d, host::IDCANCEL);
                                   }};
        std::size_t next = 0;
        host::setDialogResponder([&steps, &next](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
        CmFactPlotDlg dialog(design, models, plots, facts);
        return dialog.mDoModal(0);
    }
    CmDesignBlock design;
    CmDOEFittedModels models;
    FactorialPlotSettings plots[3];
    ResponseColumnFacts facts;
    ksxtest::BoxRecorder boxes;
};

TEST_F(FactorialPlotDialogTest, SetupChecksWithDataAndFittedMeans) {
    struct Case {
        int plot;
        bool fitted;
        std::string responses, factors;
        std::vector<std::string> messages; // empty: accepted
    };
    const std::string notSetUp[3] = {"The main effects plot has not been set up.",
                                     "The interaction plot has not been set up.",
                                     "The cube plot has not been set up."};
    const std::vector<Case> cases = {
        {0, false, "Y1", "A Time", {}},
        {0, false, "", "A", {"At least one response column must be selected.", notSetUp[0]}},
        {1, false, "Y1", "A", {"You must select between 2 and 4 factors.", notSetUp[1]}},
        {2, false, "", "A B C D", {}},
        {2, true, "", "A B", {"At least one response column must be selected.", notSetUp[2]}},
        {2, true, "Y1", "A B C D", {"You must select between 2 and 3 factors.", notSetUp[2]}},
        {0,
         true,
         "Y1 Y3",
         "A",
         {"The models for the selected responses do not use the same factors.", notSetUp[0]}},
        {0, true, "Y3", "B", {"The factor B:Time is not in model.", notSetUp[0]}},
        {1, true, "Y1 Y2", "A C", {}},
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        for (int k = 0; k < 3; ++k) {
            plots[k] = FactorialPlotSettings{};
            plots[k].kind = k;
        }
        const bool ok = setUpAndOk(c.plot, c.fitted, c.responses, c.factors);
        std::vector<std::string> shown;
        for (const auto& box : boxes.boxes)
            shown.push_back(box.text);
        EXPECT_EQ(shown, c.messages) << c.responses << " / " << c.factors;
        EXPECT_EQ(ok, c.messages.empty()) << c.responses << " / " << c.factors;
        if (ok) {
            EXPECT_EQ(plots[c.plot].fittedMeans, c.fitted);
            EXPECT_TRUE(plots[c.plot].chosen);
        }
    }
}

TEST_F(FactorialPlotDialogTest, FittedMeansNeedAModelAndAPlotTheModelsFit) {
    // A plot set up earlier with a factor its response's model lacks is refused with fitted means.
    plots[2].chosen = true;
    plots[2].responseColumns = {12};
    plots[2].factorFlags = {1, 1, 0, 0};
    plots[2].selectedCount = 2;
    host::setDialogResponder([](host::WindowId d) {
        host::clickButton(d, kFPFittedMeans);
        host::clickButton(d, host::IDOK);
        host::clickButton(d, host::IDCANCEL);
    });
    CmFactPlotDlg dialog(design, models, plots, facts);
    EXPECT_FALSE(dialog.mDoModal(0));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The cube plot contains invalid responses and/or factors.");
    // Without any model the fitted means cannot be chosen.
    CmDOEFittedModels none;
    bool fittedEnabled = true, dataChecked = false;
    host::setDialogResponder([&fittedEnabled, &dataChecked](host::WindowId d) {
        fittedEnabled = host::isWindowEnabled(host::childById(d, kFPFittedMeans));
        dataChecked = host::isChecked(d, kFPDataMeans);
        host::clickButton(d, host::IDCANCEL);
    });
    CmFactPlotDlg plain(design, none, plots, facts);
    EXPECT_FALSE(plain.mDoModal(0));
    EXPECT_FALSE(fittedEnabled);
    EXPECT_TRUE(dataChecked);
}

// The setup page's list pair and Reset Defaults: the record changes only on the page's OK.
TEST_F(FactorialPlotDialogTest, SetupPageListsAndResetDefaults) {
    plots[0].chosen = true;
    plots[0].responses = "Y1";
    plots[0].responseColumns = {10};
    plots[0].factorFlags = {1, 0, 1, 0};
    plots[0].selectedCount = 2;
    plots[0].title = "Kept";
    std::vector<std::string> available, selected, afterReset, offered;
    std::string responsesAfterReset = "?";
    const auto page = [&](bool ok) {
        return [&, ok](host::WindowId d) {
            available = host::listItems(d, kFPAvailable);
            selected = host::listItems(d, kFPFactors);
            offered = host::listItems(d, kVarListId);
            host::clickButton(d, kResetDefaultsId);
            afterReset = host::listItems(d, kFPFactors);
            responsesAfterReset = host::windowTitle(host::childById(d, kFPResponses));
            if (ok) {
                host::setWindowText(host::childById(d, kFPResponses), "Y2");
                host::listSelectItemRange(d, kFPAvailable, 1, 1, true);
                host::clickButton(d, kFPAdd);
                host::clickButton(d, host::IDOK);
            } else {
                host::clickButton(d, host::IDCANCEL);
            }
        };
    };
    const auto run = [&](bool fitted, bool ok) {
        std::vector<Step> steps = {[fitted](host::WindowId d) {
                                       if (fitted)
                                           host::clickButton(d, kFPFittedMeans);
                                       host::clickButton(d, kFPMainSetup);
                                       host::clickButton(d, host::IDCANCEL);
                                   },
                                   page(ok)};
        std::size_t next = 0;
        host::setDialogResponder([&steps, &next](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
        CmFactPlotDlg dialog(design, models, plots, facts);
        dialog.mDoModal(0);
    };
    // Reset Defaults, then Cancel: the record is as it was.
    run(false, false);
    EXPECT_EQ(available, (std::vector<std::string>{"B:Time", "D:Speed"}));
    EXPECT_EQ(selected, (std::vector<std::string>{"A:Temp", "C:Press"}));
    EXPECT_TRUE(afterReset.empty());
    EXPECT_EQ(responsesAfterReset, "");
    EXPECT_EQ(offered.size(), 12u);
    EXPECT_EQ(plots[0].title, "Kept");
    EXPECT_EQ(plots[0].factorFlags, (std::vector<INT4>{1, 0, 1, 0}));
    // With fitted means only the responses with a model are offered; Reset Defaults, then OK.
    run(true, true);
    EXPECT_EQ(offered, (std::vector<std::string>{"C10    ", "C11    ", "C12    "}));
    EXPECT_EQ(plots[0].title, "");
    EXPECT_EQ(plots[0].responseColumns, (std::vector<INT4>{11}));
    EXPECT_EQ(plots[0].factorFlags, (std::vector<INT4>{0, 1, 0, 0}));
    EXPECT_EQ(plots[0].selectedCount, 1);
}

// A mixture design: the plots are over its process variables (X1, X2, ... or their names), at
// most 7 of them, with no means choice; one process variable has no interaction and no cube.
TEST_F(FactorialPlotDialogTest, MixtureDesignsPlotTheirProcessVariables) {
    design.type = DESIGN_SIMPLEX_CENTROID;
    design.processVariables = design.factors;
    design.factors.resize(3);
    // The response lies after the components and the process variables.
    facts.numberOfName = [](const std::string& name) { return name == "Y1" ? 20 : 0; };
    facts.lastColumn = 20;
    struct Case {
        int plot;
        std::string factors;
        std::vector<std::string> messages; // empty: accepted
    };
    const std::vector<Case> cases = {
        {0, "X1 Press", {}},
        {1,
         "X4",
         {"You must select between 2 and 4 process variables.", "The interaction plot has not been set up."}},
        {2, "Temp Time Speed", {}},
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        for (int k = 0; k < 3; ++k) {
            plots[k] = FactorialPlotSettings{};
            plots[k].kind = k;
        }
        const bool ok = setUpAndOk(c.plot, false, "Y1", c.factors);
        std::vector<std::string> shown;
        for (const auto& box : boxes.boxes)
            shown.push_back(box.text);
        EXPECT_EQ(shown, c.messages) << c.factors;
        EXPECT_EQ(ok, c.messages.empty()) << c.factors;
    }
    EXPECT_EQ(plots[2].factorFlags, (std::vector<INT4>{1, 1, 0, 1}));
    EXPECT_FALSE(plots[2].fittedMeans);
    // A process variable's column is no response.
    boxes.boxes.clear();
    EXPECT_FALSE(setUpAndOk(0, false, "C10", "X1"));
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes[0].text, "C10 is a process variable of the design and cannot be a response.");

    // One process variable: the interaction and cube plots cannot be asked for, and Reset
    // Defaults leaves them so; there are no means radios.
    design.processVariables.resize(1);
    bool interaction = true, cube = true, cubeSetup = true, radios = true, afterReset = true;
    std::string caption;
    host::setDialogResponder([&](host::WindowId d) {
        caption = host::windowTitle(d);
        interaction = host::isWindowEnabled(host::childById(d, kFPInteraction));
        cube = host::isWindowEnabled(host::childById(d, kFPCube));
        cubeSetup = host::isWindowEnabled(host::childById(d, kFPCubeSetup));
        radios = host::childById(d, kFPDataMeans) != 0;
        host::clickButton(d, kResetDefaultsId);
        afterReset = host::isWindowEnabled(host::childById(d, kFPInteraction));
        host::clickButton(d, host::IDCANCEL);
    });
    CmFactPlotDlg dialog(design, models, plots, facts);
    EXPECT_FALSE(dialog.mDoModal(0));
    EXPECT_EQ(caption, "Factorial Plots");
    EXPECT_FALSE(interaction);
    EXPECT_FALSE(cube);
    EXPECT_FALSE(cubeSetup);
    EXPECT_FALSE(radios);
    EXPECT_FALSE(afterReset);
}

} // namespace
