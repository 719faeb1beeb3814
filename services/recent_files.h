// The recent-file list: the last four files opened or saved, most recent first, listed on the
// File menu and kept in the INI file under "RecentFileList" as "FileName1" to "FileName4".
#pragma once
#include "base/types.h"

#include <array>
#include <string>

inline constexpr INT4 kRecentFileCount = 4;
using RecentFileSlots = std::array<std::string, kRecentFileCount>;

// Puts `length` characters of `text` at the top of the list: an entry equal to it ignoring case
// is removed first, the gaps are closed and the fourth entry is lost. Returns the top entry.
std::string mAddRecentFile(const char* text, const INT4& length);
// The entry at `index` (0 the most recent): as it is when `raw`, else with every "&" doubled
// for a menu; false for an index outside 0..3.
bool mGetRecentFile(INT4 index, std::string& text, bool raw);
INT4 mGetRecentFileMax();
bool mHasRecentFiles();

// The entries in effect and their edit copy (the preference page keeps both).
RecentFileSlots& mRecentFilesInEffect();
RecentFileSlots& mRecentFilesEdit();
void mResetRecentFiles(); // tests
