#include "doe/core/dialog_table_texts.h"

#include <string>

namespace {

constexpr int32_t kMaxCellText = 512;

std::string trimmed(const char* text) {
    std::string s(text);
    const char* blanks = " \t\r\n";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

} // namespace

void mReadTableColumnStrings(TableWindow table, INT4 column, INT4 rowCount, std::vector<CmString>& texts) {
    texts.clear();
    for (INT4 row = 0; row < rowCount; ++row) {
        char buffer[kMaxCellText + 1] = {};
        mTableControlGetColumnString(table, column, row, buffer, static_cast<int32_t>(sizeof buffer));
        buffer[kMaxCellText] = '\0';
        texts.emplace_back(trimmed(buffer));
    }
}
