// FORMAT statements: the layout of a text record as numeric, text and date/time fields, literal
// texts, skips, tab stops, record breaks and repeated groups, compiled into a list of items that
// formatted reading and writing share.
#pragma once
#include "base/types.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// Item kinds.
enum : INT4 {
    FORMAT_A = 1,          // A w
    FORMAT_D = 2,          // D w.d
    FORMAT_E = 3,          // E w.d
    FORMAT_F = 4,          // F w.d
    FORMAT_G = 5,          // G w.d
    FORMAT_INTEGER = 6,    // I w
    FORMAT_BREAK = 9,      // /
    FORMAT_TAB = 10,       // T n
    FORMAT_SKIP = 11,      // n X
    FORMAT_LITERAL = 12,   // 'text'
    FORMAT_DATE_TIME = 13, // DT w pattern
    FORMAT_CONTINUE = 14,  // line continuation of the automatic layout
};

// One compiled item: six 32-bit integers.
struct FormatItem {
    INT4 kind = 0;
    INT4 first = 0; // first record column (1-based); a tab's target column
    INT4 last = 0;  // last record column; a tab's target column again
    INT4 word3 = 0; // decimals (-1 not given); literal number (from 1); first date/time word
    INT4 word4 = 0; // second date/time word
    INT4 word5 = 0; // third date/time word
};
static_assert(sizeof(FormatItem) == 24);

// True for the kinds that consume or produce one value.
bool mIsFormatDataItem(INT4 kind);

// The subcommand text and where its continuation lines come from.
struct FormatSource {
    std::string line; // the statement, characters 1..L
    std::function<bool(std::string&)> nextLine;
    bool interactiveTerminal = false; // the session is interactive and writes to the terminal
};

struct FormatResult {
    std::vector<FormatItem> items;
    std::vector<std::string> literals; // word3 of a literal item is its number here
    INT4 dataItems = 0;
    INT4 reversionIndex = 1;
    INT4 recordWidth = 4;
    INT4 terminator = 0; // 0 ";" 1 "." -1 neither
};

// Compiles the FORMAT subcommand of `source` into at most `capacity` items. On an error the
// report is written, the error state raised, and the item count, data-item count and
// terminator are 0; returns false.
bool mCompileFormat(const FormatSource& source, INT4 capacity, FormatResult& result);
