// The file that receives the first half of a full session window.
#pragma once
#include <string>

// Lets the user choose the overflow file, starting from `path` (reduced to its name). False at
// once when the session is not interactive. Without a window system the offered name is taken.
bool mChooseOverflowFile(std::string& path);
