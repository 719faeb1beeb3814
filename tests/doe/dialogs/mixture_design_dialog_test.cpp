// Create Mixture Design: the lists of components and degrees, the constraints typed on the linear
// constraints page, the refusal of several totals with process variables, and a design page
// cancelled after the type changed.
#include "base/missing_value.h"
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "doe/dialogs/mixture_design_dialog.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "support/box_recorder.h"
#include "support/command_session.h"

#include <functional>

namespace {

using Step = std::function<void(host::WindowId)>;

class MixtureDesignDialogTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void TearDown() override {
        host::setDialogResponder({});
        CommandSessionTest::TearDown();
    }
    // Each dialog that opens (the pages too, in the order they open) gets the next step.
    void script(std::vector<Step> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
    }

    std::vector<Step> steps;
    std::size_t next = 0;
    ksxtest::BoxRecorder boxes;
};

TEST_F(MixtureDesignDialogTest, LargestLatticeDegreesAndTheAvailableDesigns) {
    const std::vector<std::pair<INT4, INT4>> cases = {{2, 10}, {5, 10}, {6, 7},  {7, 6},  {8, 5},
                                                      {9, 4},  {11, 4}, {12, 3}, {17, 3}, {18, 2}};
    for (const auto& [n, degree] : cases)
        EXPECT_EQ(mLargestLatticeDegree(n), degree) << n;
    const std::vector<std::string> lines = mMixtureDesignLines();
    ASSERT_EQ(lines.size(), 14u);
    // Each count stands under its number of components.
    const auto under = [&lines](std::size_t row, INT4 components) {
        const std::size_t end =
            lines[2].find(" " + std::to_string(components) + (components < 20 ? " " : ""));
        const std::size_t stop = end + 1 + std::to_string(components).size();
        const std::size_t start = lines[row].find_last_of(' ', stop - 1) + 1;
        return lines[row].substr(start, stop - start);
    };
    EXPECT_EQ(under(3, 10), "1023");
    // C(q + d - 1, d): lattice 3 of 17 components, the last of its row.
    EXPECT_EQ(under(6, 17), "969");
    EXPECT_EQ(lines[6].size(), lines[2].find(" 17") + 3);
    EXPECT_EQ(lines[13].substr(lines[13].rfind(' ') + 1), "1001");
}

TEST_F(MixtureDesignDialogTest, ConstraintsTypedOnTheirPage) {
    struct Case {
        std::vector<std::string> cells;
        bool ok;
        INT4 row;
        UINT4 message;
    };
    const double M = kMissingValue;
    const std::vector<Case> cases = {
        {{"", "1", "", "", "0.5"}, true, 0, 0},
        {{"0.2", "1"}, true, 0, 0},
        {{"0.2", "", "", "", "0.5"}, false, 1, MSG_MIX_COEFFICIENT_REQUIRED},
        {{"", "1", "1", "", ""}, false, 0, MSG_MIX_BOUND_REQUIRED},
        {{"0.5", "1", "", "", "0.5"}, false, 0, MSG_MIX_UPPER_NOT_ABOVE_LOWER},
        {{"0.5", "x"}, false, 1, MSG_NUMERIC_EXPECTED},
        {{"0.1234567890123456", "1"}, false, 0, MSG_DOE_NUMBER_TOO_LONG},
    };
    for (const Case& c : cases) {
        std::vector<double> values;
        INT4 row = -1;
        UINT4 message = 0;
        std::string tooLong;
        EXPECT_EQ(CmMixLinearConstraintsDlg::mParseConstraint(c.cells, 3, values, row, message, tooLong),
                  c.ok)
            << c.cells[0];
        if (!c.ok) {
            EXPECT_EQ(row, c.row) << c.cells[0];
            EXPECT_EQ(message, c.message) << c.cells[0];
        }
    }
    std::vector<double> values;
    INT4 row = 0;
    UINT4 message = 0;
    std::string tooLong;
    ASSERT_TRUE(CmMixLinearConstraintsDlg::mParseConstraint({"0.2", "1"}, 3, values, row, message, tooLong));
    EXPECT_EQ(values, (std::vector<double>{0.2, 1, 0, 0, M}));
}

TEST_F(MixtureDesignDialogTest, ComponentListsAndDegrees) {
    // Lattice of 15 components, then back to the centroid: 15 is beyond its 10, so 3 is chosen.
    CmDesignBlock d = mDefaultMixtureDesign(true);
    std::vector<std::string> degrees7, degrees18;
    int afterSwitch = -1;
    script({[&](host::WindowId w) {
                host::clickButton(w, kMixLattice);
                EXPECT_EQ(host::listCount(w, kMixComponentCount), 19);
                host::listSetSelection(w, kMixComponentCount, 13);
                host::clickButton(w, kMixCentroid);
                afterSwitch = host::listSelection(w, kMixComponentCount);
                host::clickButton(w, kMixLattice);
                host::listSetSelection(w, kMixComponentCount, 5); // 7 components
                host::clickButton(w, kMixDesigns);
                host::listSetSelection(w, kMixComponentCount, 16); // 18 components
                host::clickButton(w, kMixDesigns);
                host::clickButton(w, host::IDCANCEL);
            },
            [&](host::WindowId page) {
                degrees7 = host::listItems(page, kMixDegree);
                host::clickButton(page, host::IDCANCEL);
            },
            [&](host::WindowId page) {
                degrees18 = host::listItems(page, kMixDegree);
                host::clickButton(page, host::IDCANCEL);
            }});
    CmMixDesignDlg dialog(d, true);
    EXPECT_FALSE(dialog.mDoModal(0));
    EXPECT_EQ(afterSwitch, 1);
    EXPECT_EQ(degrees7.size(), 6u);
    EXPECT_EQ(degrees18.size(), 2u);
    // The pages were cancelled: the design was never specified.
    EXPECT_FALSE(d.designSpecified);
}

TEST_F(MixtureDesignDialogTest, SeveralTotalsAndProcessVariablesAreRefused) {
    CmDesignBlock d = mDefaultMixtureDesign(true);
    d.designSpecified = true;
    d.mixtureTotals = {1, 2};
    CmDesignFactor x;
    x.name = "Temp";
    x.low = -1;
    x.high = 1;
    d.processVariables = {x};
    script({[](host::WindowId w) {
        host::clickButton(w, host::IDOK);
        host::clickButton(w, host::IDCANCEL);
    }});
    CmMixDesignDlg dialog(d, true);
    EXPECT_FALSE(dialog.mDoModal(0));
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.front().text,
              "You may specify process variables OR multiple totals, but not both.");
}

TEST_F(MixtureDesignDialogTest, ADesignPageCancelledAfterTheTypeChangedKeepsTheEarlierDesign) {
    CmDesignBlock d = mDefaultMixtureDesign(true);
    d.designSpecified = true;
    d.degree = 1;
    d.factors[0].name = "Water";
    const CmDesignBlock before = d;
    script({[](host::WindowId w) {
                host::clickButton(w, kMixVertices);
                host::clickButton(w, kMixDesigns);
                host::clickButton(w, host::IDCANCEL);
            },
            [](host::WindowId page) {
                // The extreme-vertices page of 3 components offers degrees 1 to 3.
                EXPECT_EQ(host::listCount(page, kMixDegree), 3);
                host::clickButton(page, host::IDCANCEL);
            }});
    CmMixDesignDlg dialog(d, true);
    EXPECT_FALSE(dialog.mDoModal(0));
    EXPECT_EQ(d.type, before.type);
    EXPECT_TRUE(d.designSpecified);
    // A click on another type renamed the components by their letters, as the type change does.
    EXPECT_EQ(d.factors[0].name, "A");
}

} // namespace
