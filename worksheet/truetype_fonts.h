// The table of installed TrueType font face names that graph texts choose from: sorted,
// compared without regard to case. Without a display the table holds the fonts the program
// ships metrics for; a window front end fills it from its display.
#pragma once
#include "base/types.h"

#include <string>
#include <string_view>
#include <vector>

// Fills the table (sorted, duplicates dropped); with no names the table is the built-in list
// (the faces the program ships metrics for). The table holds that list until it is built.
void mBuildTrueTypeTable(const std::vector<std::string>& faces = {});
// The face name at a position, or null past the end.
const char* mGetTrueTypeName(INT4 position);
// Position of a face name (without regard to case), -1 when absent.
INT4 mGetTrueTypePosition(std::string_view face);
// Empties the table (every lookup then fails).
void mFreeTrueTypeTable();
// The same for a blank-padded name of the given length; -1 when the table is empty.
void mGetTrueTypePositionE(const char* name, const INT4& length, INT4& position);
