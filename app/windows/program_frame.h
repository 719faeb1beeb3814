// A program's own main frame (the graph editor's, app/graph_windows/graph_editor_frame.h): its
// caption, menu bar, toolbar and accelerators, and the commands and dropped files it answers before
// the active window does. Set once at start-up, before the main frame is made; without one the
// main frame is the program's own.
#pragma once
#include "base/types.h"
#include "host/app/cmd_target.h"
#include "host/win/accel.h"
#include "host/win/menu.h"

#include <cstdint>
#include <string>
#include <vector>

struct CmProgramFrame {
    host::MenuHandle (*loadMenu)();
    const std::vector<host::Accel>& (*accelerators)();
    const std::vector<UINT4>& (*toolbar)();
    bool (*command)(uint32_t id, host::app::CmdCode code, host::app::CommandUI* ui);
    void (*openFiles)(const std::vector<std::string>& names);
};

// The program's own frame, or null for the main program's frame.
inline const CmProgramFrame*& mProgramFrame() {
    static const CmProgramFrame* frame = nullptr;
    return frame;
}
