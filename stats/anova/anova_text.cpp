#include "stats/anova/anova_text.h"

#include "columns/field_formats.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <vector>

namespace aovtext {

INT4 decimalsAt(double x, INT4 g) {
    INT4 integerDigits = 0, decimals = 0;
    mFormatNumberEngine(x, g, integerDigits, decimals);
    return decimals;
}

std::string fixed(double x, INT4 w, INT4 d) {
    if (w <= 0)
        return {};
    std::vector<char> field(static_cast<std::size_t>(w), ' ');
    mShownFixedField(x, w, d, field.data());
    return std::string(field.begin(), field.end());
}

std::string nonzero(double x, INT4 w, INT4 d) {
    if (w <= 0)
        return {};
    std::vector<char> field(static_cast<std::size_t>(w), ' ');
    mNonzeroField(x, w, d, field.data());
    return std::string(field.begin(), field.end());
}

std::string integer(INT4 n, INT4 w) {
    // a count prints whole: a number wider than the field widens it
    const std::string digits = std::to_string(n);
    return digits.size() >= static_cast<std::size_t>(std::max(w, 0))
               ? digits
               : std::string(static_cast<std::size_t>(w) - digits.size(), ' ') + digits;
}

std::string labelAndCount(std::string label, INT4 n, INT4 w) {
    const std::string digits = integer(n, w);
    const std::size_t extra = digits.size() > static_cast<std::size_t>(std::max(w, 0))
                                  ? digits.size() - static_cast<std::size_t>(w)
                                  : 0;
    const std::size_t last = label.find_last_not_of(' ');
    const std::size_t blanks = label.size() - (last == std::string::npos ? 0 : last + 1);
    label.resize(label.size() - std::min(extra, blanks > 0 ? blanks - 1 : 0));
    return label + digits;
}

std::string name8(INT4 column) {
    return mColumnNameField(column, 0);
}

std::vector<std::string> distinctNames(const std::vector<INT4>& columns) {
    std::vector<std::string> whole;
    for (const INT4 c : columns)
        whole.push_back(fullName(c));
    const INT4 width = mDistinctTextWidth(whole, 8);
    std::vector<std::string> names;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        std::string name =
            width <= 8 ? name8(columns[k]) : whole[k].substr(0, static_cast<std::size_t>(width));
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
    }
    return names;
}

std::string fullName(INT4 column, bool field8) {
    std::string name = mFormatVarNameText(COLUMN_VARIABLE, column, PUTVAR_LONG);
    name.erase(name.find_last_not_of(' ') + 1);
    if (field8 && name.size() < 8)
        name.resize(8, ' ');
    return name;
}

LevelLabels::LevelLabels(INT4 factor, INT4 levelTable) : factor_(factor), levelTable_(levelTable) {
    if (levelTable != 0) {
        mGetVariableFormat(factor, format_, g_CellStore);
        measure();
    }
}

LevelLabels::LevelLabels(INT4 factor, INT4 levelTable, const CmFieldFormat& format)
    : factor_(factor), levelTable_(levelTable), format_(format) {
    if (levelTable != 0)
        measure();
}

void LevelLabels::measure() {
    const INT4 count = static_cast<INT4>(g_CellStore.real(levelTable_ - 1));
    width_ = mDistinctFieldWidth(factor_, count, levelTable_ - 1, 8, format_, g_CellStore);
}

std::string LevelLabels::operator()(INT4 code, INT4 justification, INT4 rejustify) const {
    std::string field(static_cast<std::size_t>(width_), ' ');
    mPutFormattedValue(factor_, code, levelTable_ - 1, field.data(), width_, justification, rejustify,
                       format_, g_CellStore);
    return field;
}

void padTo(std::string& line, INT4 column) {
    if (static_cast<INT4>(line.size()) < column - 1)
        line.resize(static_cast<std::size_t>(column - 1), ' ');
}

void putAt(std::string& line, INT4 column, const std::string& text) {
    if (column < 1)
        return;
    const std::size_t end = static_cast<std::size_t>(column - 1) + text.size();
    if (line.size() < end)
        line.resize(end, ' ');
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
}

void writeLine(const std::string& text) {
    // names in 8-character fields leave blanks at the end of a line: they are not shown
    const std::size_t shown = text.find_last_not_of(' ');
    if (shown != std::string::npos)
        mLinePutString(static_cast<INT4>(shown + 1), text);
    mLineEnd();
}

void emptyLine() {
    mLineEnd();
}

} // namespace aovtext
