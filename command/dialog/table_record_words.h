#pragma once
// The short reader of the table book's record words, for the table sources that read it on
// nearly every line.
#include "command/dialog/table_book.h"

#include <cstdint>

namespace table_record_words {
inline int16_t W(int at) {
    return mTableRecordWord(at);
}
} // namespace table_record_words
