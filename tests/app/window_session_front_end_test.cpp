#include "app/session/window_session.h"
#include "app/startup/app_startup.h"

#include "host/gdi/color_dialog.h"
#include "host/gdi/font_dialog.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "support/session_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A front end whose windows never open: the session ends at its first wait for input. It tells
// what the program's model held then.
class ProbeFrontEnd : public host::front::WindowFrontEnd {
public:
    bool open(host::front::WindowModelAccess&) override {
        screen = host::screenRect();
        host::gdi::FontDialogRequest request;
        request.face = "Courier New";
        request.pointTenths = 100;
        request.fixedPitchOnly = true;
        chosen = host::gdi::showFontDialog(request);
        host::gdi::ColorDialogRequest colour;
        colour.initial = 0x00336699;
        colour.custom = &custom;
        custom[3] = 0x00010203;
        chosenColour = host::gdi::showColorDialog(colour);
        return false;
    }
    void refresh() override {}
    void pump(bool) override {}
    int messageBox(const host::front::MessageBoxSpec&) override { return 0; }
    bool runDialog(uint32_t, const host::front::DialogSpec&) override { return false; }
    void close() override {}
    host::front::Canvas* sessionCanvas() override { return nullptr; }
    void setClipboardText(const std::string&) override {}
    bool clipboardText(std::string&) override { return false; }
    bool screenSize(int32_t& width, int32_t& height) override {
        width = 800;
        height = 570;
        return true;
    }
    bool fontDialog(const host::front::FontRequest& request, host::front::FontChoice& choice) override {
        asked = request;
        choice = {"Liberation Mono", 120, true, false, true};
        return true;
    }

    bool colorDialog(uint32_t initial, std::array<uint32_t, 16>& shownCustom, uint32_t& colour) override {
        askedColour = initial;
        customShown = shownCustom[3];
        shownCustom[5] = 0x00AABBCC; // the user edited a custom colour
        colour = 0x00112233;
        return true;
    }

    host::Rect screen;
    std::array<uint32_t, 16> custom{};
    std::optional<uint32_t> chosenColour;
    uint32_t askedColour = 0, customShown = 0;
    std::optional<host::gdi::FontDialogChoice> chosen;
    host::front::FontRequest asked;
};

TEST(WindowSessionFrontEndTest, TheScreenSizeAndTheFontDialogReachTheModel) {
    ProbeFrontEnd frontEnd;
    {
        const ksxtest::SessionFolder folder("ksx_wsfe_");
        mRunWindowSession("", frontEnd, mProgramRun());
    }

    EXPECT_EQ(frontEnd.screen.right - frontEnd.screen.left, 800);
    EXPECT_EQ(frontEnd.screen.bottom - frontEnd.screen.top, 570);
    EXPECT_EQ(frontEnd.asked.face, "Courier New");
    EXPECT_EQ(frontEnd.asked.pointTenths, 100);
    EXPECT_TRUE(frontEnd.asked.fixedPitchOnly);
    ASSERT_TRUE(frontEnd.chosen.has_value());
    EXPECT_EQ(frontEnd.chosen->face, "Liberation Mono");
    EXPECT_EQ(frontEnd.chosen->pointTenths, 120);
    EXPECT_EQ(frontEnd.chosen->weight, 700);
    EXPECT_TRUE(frontEnd.chosen->underline);
    // The colour dialog is the front end's, with the custom colours both ways.
    EXPECT_EQ(frontEnd.askedColour, 0x00336699u);
    EXPECT_EQ(frontEnd.customShown, 0x00010203u);
    EXPECT_EQ(frontEnd.chosenColour, std::optional<uint32_t>(0x00112233u));
    EXPECT_EQ(frontEnd.custom[5], 0x00AABBCCu);
    // The responders go with the session.
    EXPECT_FALSE(host::gdi::showFontDialog({}).has_value());
    host::gdi::ColorDialogRequest after;
    EXPECT_FALSE(host::gdi::showColorDialog(after).has_value());
}

// A front end that, as the windows open, makes dialogs of every sort in the model and notes which
// the model lists as shown modeless dialogs, and what a press in one tells the dialog.
class ModelessProbe : public ProbeFrontEnd {
public:
    bool open(host::front::WindowModelAccess& model) override {
        using namespace host;
        const WindowId owner = mainWindow();
        const auto make = [owner, this](const char* caption) {
            const WindowId dialog =
                createDialog(owner, "PROBE", caption, [this](const Message& m) -> LRESULT {
                    if (m.message == WM_COMMAND)
                        commands.push_back(static_cast<uint32_t>(m.wParam));
                    if (m.message == WM_COMMAND && (m.wParam & 0xFFFF) == IDCANCEL)
                        destroyWindow(m.window);
                    return 0;
                });
            addControl(dialog, ControlKind::Edit, 100, "old");
            addControl(dialog, ControlKind::Button, IDOK, "&Find Next");
            addControl(dialog, ControlKind::Button, IDCANCEL, "Close");
            return dialog;
        };
        shown = make("Shown");
        const WindowId hidden = make("Hidden");
        showWindow(hidden, false);
        const WindowId gone = make("Gone");
        destroyWindow(gone);
        const WindowId ended = make("Ended");
        endDialog(ended, IDOK);
        // A dialog placed inside another window is part of that window.
        const WindowId inside = make("Inside");
        setParentWindow(inside, owner);
        listed = model.modelessDialogs();
        // A dialog in a modal run is the modal run's, not a modeless one.
        setDialogResponder([this, &model](WindowId dialog) {
            duringRun = model.modelessDialogs();
            endDialog(dialog, IDOK);
        });
        runModalDialog(make("Modal"));
        setDialogResponder(nullptr);
        // Typed text reaches the dialog with its change notice; unchanged text sends none.
        endedByFind = model.dialogButton(shown, {{100, false, "new", {}, 0}}, IDOK);
        editText = windowTitle(childById(shown, 100));
        model.dialogButton(shown, {{100, false, "new", {}, 0}}, IDOK);
        endedByClose = model.dialogButton(shown, {}, IDCANCEL);
        after = model.modelessDialogs();
        return false;
    }

    uint32_t shown = 0;
    std::vector<uint32_t> listed, duringRun, after, commands;
    bool endedByFind = true, endedByClose = false;
    std::string editText;
};

TEST(WindowSessionFrontEndTest, TheShownModelessDialogsAreListedAndTheirPressesReachTheModel) {
    ModelessProbe frontEnd;
    {
        const ksxtest::SessionFolder folder("ksx_wsml_");
        mRunWindowSession("", frontEnd, mProgramRun());
    }

    ASSERT_NE(frontEnd.shown, 0u);
    EXPECT_EQ(frontEnd.listed, std::vector<uint32_t>{frontEnd.shown});
    EXPECT_EQ(frontEnd.duringRun, std::vector<uint32_t>{frontEnd.shown});
    EXPECT_FALSE(frontEnd.endedByFind);
    EXPECT_EQ(frontEnd.editText, "new");
    // The edit's change notice, then Find Next; the second press changed no text; then Close.
    const std::vector<uint32_t> commands = {100u | (0x0300u << 16), 1, 1, 2};
    EXPECT_EQ(frontEnd.commands, commands);
    EXPECT_TRUE(frontEnd.endedByClose);
    EXPECT_TRUE(frontEnd.after.empty());
}

// A front end that hands a dialog the fields' texts without a press, and keys before its controls.
class DialogKeyProbe : public ProbeFrontEnd {
public:
    bool open(host::front::WindowModelAccess& model) override {
        using namespace host;
        const auto make = [this](bool endsOnEscape) {
            const WindowId dialog = createDialog(mainWindow(), "PROBE", "Keys",
                                                 [this, endsOnEscape](const Message& m) -> LRESULT {
                                                     if (m.message == WM_COMMAND)
                                                         commands.push_back(static_cast<uint32_t>(m.wParam));
                                                     if (m.message != WM_KEYDOWN)
                                                         return 0;
                                                     keys.push_back(static_cast<uint32_t>(m.wParam));
                                                     if (endsOnEscape)
                                                         endDialog(m.window, IDCANCEL);
                                                     return endsOnEscape ? 1 : 0;
                                                 });
            addControl(dialog, ControlKind::Edit, 100, "old");
            return dialog;
        };
        const WindowId dialog = make(false);
        model.dialogAnswers(dialog, {{100, false, "new", {}, 0}});
        editText = windowTitle(childById(dialog, 100));
        kept = model.dialogKey(dialog, 0x1B, ended);
        const WindowId ending = make(true);
        keptByEnding = model.dialogKey(ending, 0x1B, endedByEnding);
        return false;
    }

    std::vector<uint32_t> commands, keys;
    std::string editText;
    bool kept = true, ended = true, keptByEnding = false, endedByEnding = false;
};

TEST(WindowSessionFrontEndTest, FieldsTextsAndKeysReachTheDialogWithoutAPress) {
    DialogKeyProbe frontEnd;
    {
        const ksxtest::SessionFolder folder("ksx_wskey_");
        mRunWindowSession("", frontEnd, mProgramRun());
    }

    // The typed text with its change notice, and nothing pressed.
    EXPECT_EQ(frontEnd.editText, "new");
    EXPECT_EQ(frontEnd.commands, std::vector<uint32_t>{100u | (0x0300u << 16)});
    // Escape reaches each dialog's key handling; the one that ends on it says so.
    EXPECT_EQ(frontEnd.keys, (std::vector<uint32_t>{0x1B, 0x1B}));
    EXPECT_FALSE(frontEnd.kept);
    EXPECT_FALSE(frontEnd.ended);
    EXPECT_TRUE(frontEnd.keptByEnding);
    EXPECT_TRUE(frontEnd.endedByEnding);
}

} // namespace
