// The "Rename Graph" dialog: the graph's title in an edit field, selected, for the user to change.
#pragma once
#include "host/win/window.h"

#include <string>

namespace ged {

// Control ids of the dialog and its help topic.
enum : uint32_t { kRenameGraphEdit = 8061, kRenameGraphHelp = 8060, kRenameGraphHelpContext = 55427 };
// The longest title the dialog gives back.
inline constexpr size_t kRenameGraphMaxTitle = 254;

// Runs the dialog over `owner` (the thread's other windows disabled meanwhile). True, with
// `title` replaced, when the user chose OK with a text that is not empty (at most 254 characters
// kept); Cancel or an empty text leave `title` as it was.
bool mRunRenameGraphDialog(host::WindowId owner, std::string& title);

} // namespace ged
