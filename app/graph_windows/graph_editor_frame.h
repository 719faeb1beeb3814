// The graph editor program's main frame (ksx13ge): the same frame class as the program's, with
// the editor's own menu bar (resources/menus/graph_editor.menu: File, Edit, Editor, Window), its
// toolbar and accelerator table, and the few commands the editor's frame answers itself before
// the active graph window sees them: Open (a graph file into a new graph window), Paste Graph in
// view mode, the menu texts of Save Copy As and Print, and the availability of the window
// commands, which need an open graph. Files dropped on the editor open only when they are graph
// files. The editor shows no session or data window: a command that would reach them while no
// graph window is active does nothing.
#pragma once
#include "base/types.h"
#include "host/app/cmd_target.h"
#include "host/win/accel.h"
#include "host/win/menu.h"

#include <string>
#include <vector>

// Whether this program is the graph editor (set once at start-up, before the frame is made).
void mSetGraphEditorProgram(bool editor);
bool mIsGraphEditorProgram();

// The editor's menu bar read from its source; false with `error` when the source is not sound.
bool mReadGraphEditorMenu(host::MenuTemplate& menu, std::string& error);
// A new menu bar of the editor (0 when its source is not sound).
host::MenuHandle mLoadGraphEditorMenu();
// The editor's accelerator table.
const std::vector<host::Accel>& mGraphEditorAcceleratorEntries();
// The editor's toolbar buttons (0 is a separator).
const std::vector<UINT4>& mGraphEditorToolbar();

// The editor frame's own handling of command `id` (a command run, or its update), before the
// active window's: true when the frame answered it.
bool mGraphEditorCommand(uint32_t id, host::app::CmdCode code, host::app::CommandUI* ui);

// Opens each file that is a graph file in a new graph window; any other file is refused with a
// message naming it.
void mGraphEditorOpenFiles(const std::vector<std::string>& names);
