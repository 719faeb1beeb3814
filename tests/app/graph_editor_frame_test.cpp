// The graph editor's frame: its menu bar reads and carries every command of the editor with its
// text, every toolbar button is a command of the menus (so that its label and state come from
// there), the accelerators reach their commands, and with no graph open only Open, Exit and the
// always-available items are enabled (View keeps its mark; Paste Graph follows the clipboard).
#include "app/graph_windows/graph_editor_frame.h"
#include "graph/files/graph_transfer.h"
#include "host/clipboard/clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>

namespace {

void collect(const host::MenuTemplate& menu, std::map<uint32_t, std::string>& out) {
    for (const host::MenuTemplate& item : menu.items) {
        if (item.id != 0)
            out[item.id] = item.text;
        collect(item, out);
    }
}

std::map<uint32_t, std::string> editorCommands() {
    host::MenuTemplate menu;
    std::string error;
    EXPECT_TRUE(mReadGraphEditorMenu(menu, error)) << error;
    std::map<uint32_t, std::string> commands;
    collect(menu, commands);
    return commands;
}

TEST(GraphEditorFrame, MenuBarHoldsEveryCommandWithItsText) {
    host::MenuTemplate menu;
    std::string error;
    ASSERT_TRUE(mReadGraphEditorMenu(menu, error)) << error;
    std::vector<std::string> popups;
    for (const host::MenuTemplate& popup : menu.items)
        popups.push_back(popup.text);
    EXPECT_EQ(popups, (std::vector<std::string>{"&File", "&Edit", "E&ditor", "&Window"}));

    const std::map<uint32_t, std::string> commands = editorCommands();
    const std::pair<uint32_t, const char*> expected[] = {
        {40140, "&Open...\tCtrl+O"},
        {41015, "Save Copy &As..."},
        {41020, "&Print\tCtrl+P"},
        {40145, "E&xit"},
        {57643, "&Undo\tCtrl+Z"},
        {57635, "Cu&t\tCtrl+X"},
        {57634, "&Copy\tCtrl+C"},
        {57637, "&Paste\tCtrl+V"},
        {57642, "Select &All\tCtrl+A"},
        {48002, "Vie&w"},
        {48003, "&Edit"},
        {48020, "&Duplicate\tF3"},
        {48025, "&Bring to Front"},
        {48030, "Send to Ba&ck"},
        {48035, "&15 Degrees"},
        {48060, "&Other..."},
        {48065, "&15 Degrees"},
        {48090, "&Other..."},
        {48095, "Alig&n..."},
        {48100, "Flip Hori&zontal"},
        {48105, "Flip &Vertical"},
        {48110, "Show &Tool Palette"},
        {48115, "Show &Attribute Palette"},
        {48120, "Reta&in Tool"},
        {48130, "Unloc&k Data Display"},
        {45010, "&Cascade"},
        {45015, "&Tile"},
        {45020, "Mi&nimize All"},
        {45025, "&Restore Icons"},
        {45030, "&Arrange Icons"},
        {45035, "R&efresh"},
        {45060, "&Set Graph Size/Location"},
        {65280, "&1"},
    };
    for (const auto& [id, text] : expected) {
        const auto it = commands.find(id);
        ASSERT_NE(it, commands.end()) << id;
        EXPECT_EQ(it->second, text) << id;
    }
    // Each rotation angle, left and right.
    for (uint32_t id = 48035; id <= 48090; id += 5)
        EXPECT_EQ(commands.count(id), 1u) << id;
}

TEST(GraphEditorFrame, ToolbarButtonsAreMenuCommands) {
    const std::map<uint32_t, std::string> commands = editorCommands();
    const std::vector<UINT4> expected = {40140, 41015, 0, 41020, 0, 57635, 57634, 57637,
                                         0,     57643, 0, 45055, 0, 48002, 48003};
    EXPECT_EQ(mGraphEditorToolbar(), expected);
    // Close All Graphs works where the graph windows handle it; every other button is a menu
    // command.
    for (UINT4 id : mGraphEditorToolbar())
        if (id != 0 && id != 45055) {
            EXPECT_EQ(commands.count(id), 1u) << id;
        }
}

TEST(GraphEditorFrame, AcceleratorsReachTheirCommands) {
    struct Key {
        uint8_t flags;
        uint32_t key;
        uint32_t id;
    };
    const Key keys[] = {
        {host::FCONTROL, 'A', 57642},
        {host::FCONTROL, 'C', 57634},
        {host::FCONTROL | host::FSHIFT, 'C', 57634},
        {host::FCONTROL, host::VK_INSERT, 57634},
        {host::FCONTROL, 'O', 40140},
        {host::FCONTROL, 'P', 41020},
        {host::FCONTROL, 'V', 57637},
        {host::FSHIFT, host::VK_INSERT, 57637},
        {host::FCONTROL, 'Z', 57643},
        {host::FALT, host::VK_BACK, 57643},
        {host::FCONTROL, 'X', 57635},
        {host::FSHIFT, host::VK_DELETE, 57635},
        {0, host::VK_F3, 48020},
    };
    const std::vector<host::Accel>& table = mGraphEditorAcceleratorEntries();
    EXPECT_EQ(table.size(), std::size(keys));
    for (const Key& key : keys) {
        const auto found = std::find_if(table.begin(), table.end(), [&key](const host::Accel& a) {
            return a.key == key.key && a.modifiers == key.flags;
        });
        ASSERT_NE(found, table.end()) << key.key;
        EXPECT_EQ(found->command, key.id) << key.key;
    }
}

TEST(GraphEditorFrame, WithNoGraphOpenOnlyOpenExitAndPasteGraphMayRun) {
    host::clipboard::reset();
    struct Expect {
        uint32_t id;
        bool enabled;
        bool radio;
        const char* text; // "" when the frame leaves the text as it is
    };
    const Expect expected[] = {
        {40140, true, false, ""},
        {40145, true, false, ""},
        {41015, false, false, "Save Copy &As..."},
        {41020, false, false, "&Print\tCtrl+P"},
        {57637, false, false, "&Paste Graph\tCtrl+V"},
        {57634, false, false, ""},
        {57635, false, false, ""},
        {57642, false, false, ""},
        {57643, false, false, ""},
        {48002, false, true, ""},
        {45010, false, false, ""},
        {45035, false, false, ""},
        {45060, false, false, ""},
        {57600, false, false, ""},
    };
    for (const Expect& e : expected) {
        host::app::CommandUI ui;
        ui.id = e.id;
        ASSERT_TRUE(mGraphEditorCommand(e.id, host::app::CmdCode::Update, &ui)) << e.id;
        EXPECT_EQ(ui.enabled, e.enabled) << e.id;
        EXPECT_EQ(ui.radio, e.radio) << e.id;
        if (*e.text != '\0') {
            EXPECT_EQ(ui.text.value_or(""), e.text) << e.id;
        }
        // Commands that cannot act now are the frame's: they never reach the hidden session.
        if (!e.enabled && e.id != 48002) {
            EXPECT_TRUE(mGraphEditorCommand(e.id, host::app::CmdCode::Command, nullptr)) << e.id;
        }
    }
    // A graph on the clipboard can be pasted into the empty editor.
    host::clipboard::setData(host::clipboard::registerFormat(mGraphGetClipFmtUserName()), "graph");
    host::app::CommandUI paste;
    paste.id = 57637;
    ASSERT_TRUE(mGraphEditorCommand(57637, host::app::CmdCode::Update, &paste));
    EXPECT_TRUE(paste.enabled);
    host::clipboard::reset();
}

} // namespace
