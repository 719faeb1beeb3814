#include "base/system_fonts.h"

#include "host/gdi/font_dialog.h"
#include "host/win/dialog.h"

#include "tests/support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace host;
using host::gdi::ANSI_CHARSET;
using host::gdi::EASTEUROPE_CHARSET;
using host::gdi::FIXED_PITCH;
using host::gdi::FontDialogChoice;
using host::gdi::FontDialogRequest;
using host::gdi::FontObject;
using host::gdi::fontObjectCount;
using host::gdi::FW_NORMAL;
using host::gdi::FW_SEMIBOLD;
using host::gdi::isFontObject;
using host::gdi::LogicalFont;
using host::gdi::setFontDialogResponder;
using host::gdi::stockSystemFont;

namespace {

// Sets the locale variables for one test and puts them back afterwards.
class SystemFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_[index(name)] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
        resetWindowModel();
        mDeleteSystemFont();
        mDeleteDialogFont();
    }
    void TearDown() override {
        setFontDialogResponder({});
        mDeleteSystemFont();
        mDeleteDialogFont();
        resetWindowModel();
        for (const char* name : kVariables) {
            const auto& value = saved_[index(name)];
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG"};
    static std::size_t index(const char* name) {
        for (std::size_t i = 0; i < 4; ++i)
            if (std::string(kVariables[i]) == name)
                return i;
        return 0;
    }
    static LogicalFont spec(FontObject font) {
        LogicalFont f;
        EXPECT_TRUE(fontObjectSpec(font, f));
        return f;
    }
    std::optional<std::string> saved_[4];
};

TEST_F(SystemFontsTest, TheLocaleChoosesTheSystemFontAndTheDialogFontsCharacterSet) {
    struct Case {
        const char* variable;
        const char* value;
        bool japanese, hungarian;
    };
    const Case cases[] = {
        {"LANG", "ja_JP.UTF-8", true, false},  {"LC_ALL", "ja_JP.eucJP", true, false},
        {"LC_CTYPE", "ja_JP", true, false},    {"LANG", "hu_HU.UTF-8", false, true},
        {"LC_MESSAGES", "hu_HU", false, true}, {"LANG", "en_US.UTF-8", false, false},
        {"LANG", "jav_ID", false, false}, // Javanese is not Japanese
    };
    for (const Case& c : cases) {
        setenv(c.variable, c.value, 1);
        EXPECT_EQ(mIsJapaneseSystemLocale(), c.japanese) << c.variable << "=" << c.value;
        EXPECT_EQ(mIsHungarianUserLanguage(), c.hungarian) << c.variable << "=" << c.value;
        mCreateSystemFont();
        mCreateDialogFont();
        const LogicalFont system = spec(mGetSystemFont());
        if (c.japanese) {
            EXPECT_EQ(system.face, "MS Sans Serif");
            EXPECT_EQ(system.height, -13);
            EXPECT_EQ(system.weight, FW_SEMIBOLD);
            EXPECT_EQ(system.charset, ANSI_CHARSET);
        } else {
            EXPECT_EQ(mGetSystemFont(), stockSystemFont());
        }
        const LogicalFont dialog = spec(mGetDialogFont());
        EXPECT_EQ(dialog.face, "Courier");
        EXPECT_EQ(dialog.height, -13);
        EXPECT_EQ(dialog.width, 8);
        EXPECT_EQ(dialog.weight, FW_NORMAL);
        EXPECT_EQ(dialog.pitchAndFamily & 0x0F, FIXED_PITCH);
        EXPECT_EQ(dialog.charset, c.hungarian ? EASTEUROPE_CHARSET : ANSI_CHARSET);
        unsetenv(c.variable);
    }
}

TEST_F(SystemFontsTest, GettingAFontThatWasNotMadeIsAnAssertion) {
    ksxtest::BoxRecorder boxes;
    EXPECT_EQ(mGetSystemFont(), 0u);
    EXPECT_EQ(mGetDialogFont(), 0u);
    EXPECT_EQ(boxes.assertions(), (std::vector<std::string>{"g_hSystemFont", "g_hDialogFont"}));
}

TEST_F(SystemFontsTest, TheFontDialogStartsFromTheFontAndOkReplacesIt) {
    mCreateSystemFont();
    mCreateDialogFont();
    std::optional<FontDialogRequest> asked;
    std::optional<FontDialogChoice> answer;
    setFontDialogResponder([&](const FontDialogRequest& request) {
        asked = request;
        return answer;
    });

    // Cancel leaves the font as it was.
    mResetSystemFont();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->face, "System");
    EXPECT_TRUE(asked->bold);
    EXPECT_FALSE(asked->fixedPitchOnly);
    EXPECT_EQ(mGetSystemFont(), stockSystemFont());

    answer = FontDialogChoice{"Arial", 120, 700, true, false};
    mResetSystemFont();
    const FontObject chosen = mGetSystemFont();
    EXPECT_NE(chosen, stockSystemFont());
    EXPECT_EQ(spec(chosen).face, "Arial");
    EXPECT_EQ(spec(chosen).height, -16);
    EXPECT_EQ(spec(chosen).weight, 700);
    EXPECT_TRUE(spec(chosen).italic);

    // Choosing again deletes the font chosen before; the stock font is never deleted.
    answer = FontDialogChoice{"Times New Roman", 100, 400, false, true};
    mResetSystemFont();
    EXPECT_FALSE(isFontObject(chosen));
    EXPECT_TRUE(isFontObject(stockSystemFont()));
    EXPECT_EQ(asked->face, "Arial");
    EXPECT_EQ(asked->pointTenths, 120);

    // The dialog font offers fixed-pitch faces and keeps its pitch and character set.
    const FontObject before = mGetDialogFont();
    answer = FontDialogChoice{"Courier New", 100, 400, false, false};
    mResetDialogFont();
    EXPECT_TRUE(asked->fixedPitchOnly);
    EXPECT_EQ(asked->face, "Courier");
    EXPECT_FALSE(isFontObject(before));
    EXPECT_EQ(spec(mGetDialogFont()).face, "Courier New");
    EXPECT_EQ(spec(mGetDialogFont()).pitchAndFamily & 0x0F, FIXED_PITCH);
}

TEST_F(SystemFontsTest, OnAJapaneseSystemEveryControlOfTheDialogGetsOneSharedFont) {
    const WindowId dialog = createDialog(0, "TEST", "Test", {});
    const WindowId a = addControl(dialog, ControlKind::Edit, 101, "");
    const WindowId b = addControl(dialog, ControlKind::Static, 102, "Name:");

    setenv("LANG", "en_US.UTF-8", 1);
    mChangeDlgControlsForJapanOS(dialog, -13, "MS Sans Serif");
    EXPECT_EQ(windowFont(a), 0u);
    EXPECT_EQ(windowFont(dialog), 0u);

    setenv("LANG", "ja_JP.UTF-8", 1);
    mChangeDlgControlsForJapanOS(dialog, -13, "MS Sans Serif");
    const std::size_t fontsAfterFirst = fontObjectCount();
    const FontObject font = windowFont(a);
    ASSERT_NE(font, 0u);
    EXPECT_EQ(windowFont(b), font);
    EXPECT_EQ(windowFont(dialog), 0u); // the dialog itself is no control
    EXPECT_EQ(spec(font).face, "MS Sans Serif");
    EXPECT_EQ(spec(font).height, -13);
    EXPECT_EQ(spec(font).weight, FW_SEMIBOLD);

    // The dialog opened again makes no new font; another height does.
    mChangeDlgControlsForJapanOS(dialog, -13, "MS Sans Serif");
    EXPECT_EQ(fontObjectCount(), fontsAfterFirst);
    mChangeDlgControlsForJapanOS(dialog, -12, "MS Sans Serif");
    EXPECT_NE(windowFont(a), font);
    EXPECT_EQ(spec(windowFont(a)).height, -12);
}

} // namespace
