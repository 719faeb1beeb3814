// The table of installed TrueType font face names that graph texts and the generated dialogs'
// font columns choose from: sorted, looked up without regard to case. Without a display the
// table holds the faces the program ships metrics for; a window front end fills it from its
// display. The program builds it at start-up and frees it at exit.
#pragma once
#include "base/types.h"

#include <string>
#include <string_view>
#include <vector>

// Fills the table from the faces given (sorted, duplicates and empty names dropped); with none
// the table is the built-in list (the faces the program ships metrics for). A face name of 64
// characters or more is refused with an assertion, and the faces after it are not taken. The
// table holds the built-in list until it is first built.
void mBuildTrueTypeTable(const std::vector<std::string>& faces = {});
// The face name at a position (from 0), or null past the end or when the table is empty.
const char* mGetTrueTypeName(INT4 position);
// Position of a face name (without regard to case), -1 when absent, empty or the table is empty.
INT4 mGetTrueTypePosition(std::string_view face);
// Empties the table (every lookup then fails until it is built again).
void mFreeTrueTypeTable();

// ---- engine forms (arguments by reference, blank-padded fields) ----
// The face name at `position` into the field of `length` characters, blank-padded (all blanks
// when there is none); `length` becomes the length of the name stored, 0 when there is none.
void mGetTrueTypeNameE(const INT4& position, char* field, INT4& length);
// The position of the blank-padded name of the given length; -1 when the table is empty.
void mGetTrueTypePositionE(const char* name, const INT4& length, INT4& position);
