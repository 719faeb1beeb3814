// The framing of request records and items: how many body words a record code carries and how
// many value words follow an item code, so that readers can step over them.
#pragma once
#include "base/types.h"

#include <string>

class CellStore;

// Item kinds by their value words.
enum : INT4 {
    ITEM_FLAG = 0,     // the code alone
    ITEM_ONE_WORD = 1, // one word
    ITEM_TWO_WORDS = 2,
    ITEM_LIST = 3,   // count and index of a value list
    ITEM_TEXT = 4,   // reference, count, width
    ITEM_SYMBOL = 5, // 0, count, index; or 1, label source, count, width
};
INT4 mRequestItemKind(const INT4& code);
// Value words of the item whose code word is at word `position` of the record at `record`.
INT4 mRequestItemValueWords(const INT4& record, const INT4& position, const CellStore& store);
// Body words of a record of `code` that has items (a record without items: its length less 4).
INT4 mRequestBodyWords(const INT4& code);
// The text of a text reference (reference > 0: an integer list of stored texts; < 0: a text
// column), at most `width` characters of each, joined by new lines.
std::string mRequestTextOf(const INT4& reference, const INT4& count, const INT4& width,
                           const CellStore& store);
