// The window front end's session: the same session as the console's, shown in real windows. The
// main frame, its menus, bars and the session window are realised by the loaded front end; lines
// typed in the session window go to the session as typed lines do at the console, and the
// program's message loops wait in the front end's pump, on the one thread of the engine. Message
// boxes and modal dialogs are answered in the front end's dialogs.
#pragma once
#include "app/session/program_run.h"
#include "host/front/front_end.h"

#include <cstdint>
#include <string>
#include <vector>

// Runs the program (`program`) with its windows and shuts down; returns the program's exit code
// (1 when start-up failed).
int mRunWindowSession(const std::string& commandLine, host::front::WindowFrontEnd& frontEnd,
                      const CmProgramRun& program);

// The windows are the graph editor's (ksx13ge): the main window is titled as the editor.
void mSetGraphEditorWindows(bool editor);

// The model's shown tool windows (the graph palettes), as the windows show them.
std::vector<uint32_t> mShownToolWindows();
// The model's modeless dialogs that are shown: top-level dialog windows that are not in a modal
// run, not ended and not tool windows, oldest first.
std::vector<uint32_t> mShownModelessDialogs();

// Redraws the open windows now, taking no input from the user, at most every 100 ms: the windows
// stay drawn while the program works through a long step (a large block of data from another
// program). Nothing at the console.
void mRepaintWindows();
