// The pictures of the attribute palette's picture menus: a short line in each line type and
// weight, each arrow head, a swatch of each fill pattern and each marker symbol. Each is drawn by
// the graph renderer from the attributes the entry sets, applied as they are applied to a graph's
// objects, so that a picture shows what the graph will draw.
#pragma once
#include "host/raster/raster.h"

#include <cstdint>
#include <optional>
#include <string>

// The picture of the menu entry of command `id` (51060 to 51064 line weights, 51070 to 51076
// arrow heads, 51080 to 51087 line types, 51090 to 51099 fill patterns, 51200 to 51229 marker
// symbols); none for another id.
std::optional<host::raster::Raster> mAttributeMenuPicture(uint32_t id);
// What the picture of entry `id` shows, in words, for a pointer resting on it and for assistive
// tools ("Dashed line", "Marker [x]"); empty for an id that has no picture.
std::string mAttributeMenuPictureName(uint32_t id);
