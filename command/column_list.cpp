#include "command/column_list.h"

#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <string>

namespace {
constexpr size_t kBreakAfter = 70;

// The column's name when it has one that can stand in apostrophes, else empty.
std::string quotableName(INT4 column) {
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    const CmVariable* variable = worksheet ? worksheet->mFindVariable(column, COLUMN_VARIABLE) : nullptr;
    if (!variable)
        return {};
    std::string name = variable->mGetName(false).str();
    // A name read from a file may hold an apostrophe, which would end the quoted name early.
    return name.find('\'') == std::string::npos ? name : std::string();
}
} // namespace

void mAppendColumnList(const std::vector<INT4>& columns, CmString& text, bool quoteNames) {
    std::string out;
    size_t count = 0;
    for (const INT4 column : columns) {
        if (count > kBreakAfter) {
            out += "&\n";
            count = 0;
        }
        const std::string name = quoteNames ? quotableName(column) : std::string();
        if (!name.empty()) {
            out += '\'';
            out += name;
            out += "' ";
            count += name.size();
        } else {
            const std::string number = std::to_string(column);
            out += 'C';
            out += number;
            out += ' ';
            count += 1 + number.size();
        }
    }
    text = out;
}
