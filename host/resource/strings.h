// The string table: the system's numbered message texts, one id space for every library.
// The table is compiled at build time from the sources under resources/strings/ into the
// file "KSX13.STR" beside the program; texts are Windows-1252 bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

inline constexpr std::string_view kStringTableFile = "KSX13.STR";

// Copies the text of string `id` into `out`; false (and `out` untouched) when there is none.
bool loadString(uint32_t id, std::string& out);

// Loads the table from `path` instead of the default place (tests, other programs).
// Returns false when the file is missing or malformed; the table is then empty.
bool openStringTable(const std::string& path);

// Which load of the table is in force (the default one is loaded first): a text copied from the
// table stays its text while this is the same.
uint32_t stringTableGeneration();

} // namespace host
