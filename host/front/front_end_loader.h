// Loading the window front end: only when windows are going to open (a display is named in the
// environment and the console was not asked for). The module stays loaded until the program ends.
#pragma once
#include "host/front/front_end.h"

#include <string>

namespace host::front {

// Whether the environment names a display the window system can open (DISPLAY or
// WAYLAND_DISPLAY set and not empty).
bool displayNamed();

// Loads the module beside the program and makes its front end; null (with `why` set) when the
// module is absent, of another version, or cannot open the display.
WindowFrontEnd* loadWindowFrontEnd(int argc, char** argv, std::string& why);

} // namespace host::front
