// The factors, options and results pages of Create Factorial Design and Create Response Surface
// Design: what each page takes from what is typed, its messages, Reset Defaults and Cancel.
#include "doe/design_block.h"
#include "doe/design_command_text.h"
#include "doe/dialogs/design_factors_dialog.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class DesignCreatePagesTest : public ::testing::Test {
protected:
    void TearDown() override { host::setDialogResponder({}); }
    void script(std::vector<std::function<void(host::WindowId)>> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
    }
    static void type(host::WindowId d, uint32_t id, const std::string& text) {
        host::setWindowText(host::childById(d, id), text);
    }
    static std::string shown(host::WindowId d, uint32_t id) {
        return host::windowTitle(host::childById(d, id));
    }
    std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const auto& b : boxes.boxes)
            texts.push_back(b.text);
        boxes.boxes.clear();
        return texts;
    }
    std::vector<std::function<void(host::WindowId)>> steps;
    std::size_t next = 0;
    ksxtest::BoxRecorder boxes;
};

CmDesignBlock design(INT4 type, UINT2 factors) {
    CmDesignBlock d;
    d.type = type;
    d.factorCount = factors;
    return d;
}

// One entry typed into the create form of the factors page: names, lows, highs, then the message
// it gives (empty: accepted).
struct FactorsCase {
    INT4 type;
    const char *names, *lows, *highs, *message;
};

TEST_F(DesignCreatePagesTest, TheFactorsPageInItsCreateFormDecidesEachFactorsKind) {
    const std::vector<FactorsCase> cases = {
        {DESIGN_FF_FULL, "Temp Kind", "1 1", "5 High", ""},
        {DESIGN_BOX_BEHNKEN, "Temp Kind Time", "1 1 0", "5 High 1", "Factors must be numeric."},
        {DESIGN_BOX_BEHNKEN, "Temp Kind Time", "1 Low 0", "5 High 1", "Factors must be numeric."},
        {DESIGN_FF_FULL, "Temp temp", "1 1", "5 2", "'temp' is already used for Factor A."},
        {DESIGN_FF_FULL, "Temp Kind", "1234567890123456 1", "5 2",
         "123456789012345... is too long a number."},
        {DESIGN_FF_FULL, "Temp Kind", "5 1", "1 2", "Low level must be less than the high level."},
        {DESIGN_FF_FULL, "Temp Kind", "\"\" 1", "x 2", "Text levels may not be empty."},
        {DESIGN_FF_FULL, "Temp Kind", "a\"b 1", "x 2", "Levels cannot contain embedded \"'s"},
        {DESIGN_FF_FULL, "Temp Kind", "a 1", "\"\" 2", "Text levels may not be empty."},
        {DESIGN_FF_FULL, "Temp Kind", "low 1", "LOW 2", "The levels of a factor must all differ."},
        {DESIGN_PLACKETT_BURMAN, "Temp Ki#nd", "1 1", "5 2", "*"},
    };
    for (const FactorsCase& c : cases) {
        CmDesignBlock d = design(c.type, c.type == DESIGN_BOX_BEHNKEN ? 3 : 2);
        script({[&c](host::WindowId w) {
            type(w, kDFNames, c.names);
            type(w, kDFLows, c.lows);
            type(w, kDFHighs, c.highs);
            host::clickButton(w, host::IDOK);
            if (!host::isDialogEnded(w))
                host::clickButton(w, host::IDCANCEL);
        }});
        CmDesignFactorsDlg page(d, DesignFactorsCreate{c.type == DESIGN_BOX_BEHNKEN});
        const bool ok = page.mDoModal(0);
        const std::vector<std::string> shownMessages = messages();
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(ok) << c.names;
            EXPECT_TRUE(shownMessages.empty()) << c.names;
        } else if (std::string(c.message) == "*") {
            EXPECT_FALSE(ok) << c.names; // the name check shows its own message
            EXPECT_EQ(shownMessages.size(), 1u);
        } else {
            EXPECT_FALSE(ok) << c.names;
            EXPECT_EQ(shownMessages, std::vector<std::string>{c.message}) << c.names;
        }
    }
}

TEST_F(DesignCreatePagesTest, TheCreateFormWritesNamesKindsAndWhetherLevelsAreGiven) {
    CmDesignBlock d = design(DESIGN_FF_FRACTIONAL, 3);
    d.addedFactorCount = 0;
    script({[](host::WindowId w) {
        // A factorial design's page shows one row per factor: letters and -1, 1 to start with.
        EXPECT_EQ(shown(w, kDFNames), "A B C");
        EXPECT_EQ(shown(w, kDFLows), "-1 -1 -1");
        type(w, kDFNames, "Temp \"\" Operator");
        type(w, kDFLows, "100 -1 1");
        type(w, kDFHighs, "200 1 \"Second shift\"");
        host::clickButton(w, host::IDOK);
    }});
    CmDesignFactorsDlg page(d, DesignFactorsCreate{});
    ASSERT_TRUE(page.mDoModal(0));
    ASSERT_EQ(d.factors.size(), 3u);
    EXPECT_EQ(d.factors[0].name, "Temp");
    EXPECT_EQ(d.factors[1].name, "B");
    EXPECT_EQ(d.factors[2].name, "Operator");
    EXPECT_FALSE(d.factors[0].text);
    EXPECT_EQ(d.factors[0].high, 200);
    EXPECT_TRUE(d.factors[2].text);
    EXPECT_EQ(d.factors[2].lowText, "1");
    EXPECT_EQ(d.factors[2].highText, "Second shift");
    EXPECT_TRUE(d.levelsGiven);
    EXPECT_NE(mBuildDesignCommandTexts(d).command.find("  Levels 100 200 -1 1 \"1\" \"Second shift\""),
              std::string::npos);

    // Reset Defaults gives letters and -1, 1: no levels are then given.
    script({[](host::WindowId w) {
        host::clickButton(w, kResetDefaultsId);
        EXPECT_EQ(shown(w, kDFNames), "A B C");
        EXPECT_EQ(shown(w, kDFHighs), "1 1 1");
        host::clickButton(w, host::IDOK);
    }});
    CmDesignFactorsDlg again(d, DesignFactorsCreate{});
    ASSERT_TRUE(again.mDoModal(0));
    EXPECT_FALSE(d.levelsGiven);
    EXPECT_FALSE(d.factors[2].text);
}

TEST_F(DesignCreatePagesTest, CubeOrAxialPointsTakeEffectAtOnceEvenWhenCancelled) {
    CmDesignBlock d = design(DESIGN_CENTRAL_COMPOSITE, 2);
    d.factors.clear();
    script({[](host::WindowId w) {
        EXPECT_TRUE(host::isChecked(w, kDFCubePoints));
        type(w, kDFLows, "10 20");
        host::clickButton(w, kDFAxialPoints);
        host::clickButton(w, host::IDCANCEL);
    }});
    CmDesignFactorsDlg page(d, DesignFactorsCreate{true});
    EXPECT_EQ(page.caption, "Create Response Surface Design - Factors");
    EXPECT_FALSE(page.mDoModal(0));
    EXPECT_TRUE(d.inscribed);
    EXPECT_EQ(d.factors[0].low, -1);
}

TEST_F(DesignCreatePagesTest, GeneralFactorialFactorsInTheCreateFormMayBecomeText) {
    CmDesignBlock d = design(DESIGN_GENERAL_FULL, 2);
    d.factors.resize(2);
    d.factors[0].levelCount = 3;
    d.factors[1].levelCount = 2;
    script({[](host::WindowId w) {
        EXPECT_EQ(shown(w, kDFLevels), "1 2 3");
        type(w, kDFNames, "Oven Kind");
        type(w, kDFLevels + 1, "a \"b c\"");
        host::clickButton(w, host::IDOK);
    }});
    CmGeneralFactorialDlg page(d, DesignFactorsCreate{});
    ASSERT_TRUE(page.mDoModal(0));
    EXPECT_FALSE(d.factors[0].text);
    EXPECT_TRUE(d.factors[1].text);
    EXPECT_EQ(d.factors[1].levelText, "a \"b c\"");
    EXPECT_TRUE(d.levelsGiven);
    EXPECT_EQ(d.factors[0].name, "Oven");

    script({[](host::WindowId w) {
        type(w, kDFLevels + 1, "1 2");
        host::clickButton(w, host::IDOK);
    }});
    CmGeneralFactorialDlg again(d, DesignFactorsCreate{});
    ASSERT_TRUE(again.mDoModal(0));
    EXPECT_FALSE(d.factors[1].text);
    EXPECT_FALSE(d.levelsGiven);
}

} // namespace
