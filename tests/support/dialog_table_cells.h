// The cells of a design dialog's table typed and read the way a whole column is written in the
// tests: the cells in row order separated by blanks, a cell that is empty or holds a blank in
// double quotes. Typing a column empties the cells it does not reach.
#pragma once
#include "tablewidget/table_control.h"
#include "tablewidget/table_widget.h"

#include <string>
#include <vector>

namespace ksxtest {

inline std::vector<std::string> splitTableColumn(const std::string& typed) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    while (at < typed.size()) {
        while (at < typed.size() && (typed[at] == ' ' || typed[at] == '\t'))
            ++at;
        if (at >= typed.size())
            break;
        if (typed[at] == '"') {
            const std::size_t close = typed.find('"', at + 1);
            const std::size_t end = close == std::string::npos ? typed.size() : close;
            cells.push_back(typed.substr(at + 1, end - at - 1));
            at = close == std::string::npos ? typed.size() : close + 1;
        } else {
            std::size_t end = at;
            while (end < typed.size() && typed[end] != ' ' && typed[end] != '\t')
                ++end;
            cells.push_back(typed.substr(at, end - at));
            at = end;
        }
    }
    return cells;
}

inline int32_t tableRows(host::WindowId table) {
    const CmTableWidget* widget = mTableControlObject(table);
    return widget != nullptr ? widget->mLayout().iMaxRows : 0;
}

inline void typeTableCell(host::WindowId dialog, uint32_t id, int32_t column, int32_t row,
                          const std::string& text) {
    mTableControlSetColumnString(host::childById(dialog, id), column, row, text.c_str());
}

inline std::string tableCell(host::WindowId dialog, uint32_t id, int32_t column, int32_t row) {
    char buffer[520] = {};
    mTableControlGetColumnString(host::childById(dialog, id), column, row, buffer, 513);
    return buffer;
}

inline void typeTableColumn(host::WindowId dialog, uint32_t id, int32_t column, const std::string& typed) {
    const std::vector<std::string> cells = splitTableColumn(typed);
    const host::WindowId table = host::childById(dialog, id);
    for (int32_t row = 0; row < tableRows(table); ++row)
        mTableControlSetColumnString(
            table, column, row,
            row < static_cast<int32_t>(cells.size()) ? cells[static_cast<std::size_t>(row)].c_str() : "");
}

inline std::string shownTableColumn(host::WindowId dialog, uint32_t id, int32_t column) {
    std::string joined;
    const host::WindowId table = host::childById(dialog, id);
    for (int32_t row = 0; row < tableRows(table); ++row) {
        const std::string cell = tableCell(dialog, id, column, row);
        if (!joined.empty())
            joined += ' ';
        const bool quoted = cell.empty() || cell.find_first_of(" \t") != std::string::npos;
        joined += quoted ? "\"" + cell + "\"" : cell;
    }
    return joined;
}

} // namespace ksxtest
