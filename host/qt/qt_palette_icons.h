// The pictures of the graph editor's palette buttons (the Tools palette's drawing tools and the
// Attributes palette's text, line, fill and marker buttons), drawn here by their command ids.
#pragma once

#include <QIcon>

#include <cstdint>

namespace host::qt {

// The picture of palette button `id`; a null icon for a button that has none.
QIcon paletteIcon(uint32_t id);
// The column of the Attributes palette's grid a button stands in, and its row (its section:
// text, line, fill, marker); -1 for a button of another palette.
int paletteColumn(uint32_t id);
int paletteRow(uint32_t id);

} // namespace host::qt
