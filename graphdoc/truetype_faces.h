// The library's own table of installed TrueType faces that graph texts choose from (sorted,
// looked up without regard to case). The host fills it from its display when it hands the
// library its context; without a display it is the faces the program ships metrics for.
#pragma once
#include "base/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace ged {

// Fills the table (sorted, duplicates and empty names dropped); with none, the built-in faces.
void mGEBuildTrueTypeTable(const std::vector<std::string>& faces = {});
// The face at `position` (from 0), or null past the end.
const char* mGEGetTrueTypeName(INT4 position);
// The position of a face (case ignored); -1 when absent.
INT4 mGEGetTrueTypePosition(std::string_view face);

} // namespace ged
