// The toolbar buttons' pictures: the desktop's icon theme's, else the program's own drawings
// (resources/icons, built into the module).
#pragma once
#include <QIcon>

#include <cstdint>

namespace host::qt {

// The icon of the button of command `id`; null when the command has none.
QIcon toolbarIcon(uint32_t id);

} // namespace host::qt
