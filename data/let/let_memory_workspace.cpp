// The LET workspace of plain vectors.
#include "data/let/let_workspace.h"

#include "services/engine_support.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>

namespace {

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        c = mUpperFirstCharByRef(std::string_view(&c, 1));
    return u;
}

std::string padded(std::string_view text, INT4 width) {
    std::string t(text.substr(0, static_cast<std::size_t>(width)));
    t.resize(static_cast<std::size_t>(width), ' ');
    return t;
}

} // namespace

LetMemoryWorkspace::LetMemoryWorkspace() : columns_(4001), constants_(1001), matrixNames_(101) {}

void LetMemoryWorkspace::setNumbers(INT4 n, std::vector<double> values) {
    Column& c = column(n);
    c.numbers = std::move(values);
    c.texts.clear();
    c.width = 0;
}

void LetMemoryWorkspace::setTexts(INT4 n, std::vector<std::string> texts) {
    Column& c = column(n);
    INT4 width = 1;
    for (const std::string& t : texts)
        width = std::max<INT4>(width, static_cast<INT4>(t.size()));
    for (std::string& t : texts)
        t = padded(t, width);
    c.texts = std::move(texts);
    c.numbers.clear();
    c.width = width;
}

void LetMemoryWorkspace::setConstant(INT4 k, double value) {
    constants_.at(static_cast<std::size_t>(k)) = {1, value, {}};
}
void LetMemoryWorkspace::setConstantText(INT4 k, std::string text) {
    constants_.at(static_cast<std::size_t>(k)) = {2, 0.0, std::move(text)};
}
void LetMemoryWorkspace::clearConstant(INT4 k) {
    constants_.at(static_cast<std::size_t>(k)) = {};
}

void LetMemoryWorkspace::setName(INT4 kind, INT4 n, std::string name) {
    if (kind == 3)
        column(n).name = std::move(name);
    else if (kind == 4)
        matrixNames_.at(static_cast<std::size_t>(n)) = std::move(name);
    else
        constantNames_[n] = std::move(name);
}

INT4 LetMemoryWorkspace::columnRows(INT4 n) const {
    if (n < 1 || n > 4000)
        return 0;
    const Column& c = column(n);
    return static_cast<INT4>(c.width > 0 ? c.texts.size() : c.numbers.size());
}
INT4 LetMemoryWorkspace::columnWidth(INT4 n) const {
    return n < 1 || n > 4000 ? 0 : column(n).width;
}
const double* LetMemoryWorkspace::columnNumbers(INT4 n) const {
    return column(n).numbers.data();
}
std::string LetMemoryWorkspace::columnText(INT4 n, INT4 row) const {
    return column(n).texts.at(static_cast<std::size_t>(row - 1));
}
LetConstantValue LetMemoryWorkspace::constant(INT4 k) const {
    if (k < 1 || k > 1000)
        return {};
    return constants_[static_cast<std::size_t>(k)];
}

INT4 LetMemoryWorkspace::findName(std::string_view name, INT4& number) const {
    const std::string key = upper(name);
    for (INT4 i = 1; i <= 4000; ++i)
        if (!columns_[static_cast<std::size_t>(i)].name.empty() &&
            upper(columns_[static_cast<std::size_t>(i)].name) == key) {
            number = i;
            return 3;
        }
    for (const auto& [k, n] : constantNames_)
        if (upper(n) == key) {
            number = k;
            return 2;
        }
    for (INT4 i = 1; i <= 100; ++i)
        if (!matrixNames_[static_cast<std::size_t>(i)].empty() &&
            upper(matrixNames_[static_cast<std::size_t>(i)]) == key) {
            number = i;
            return 4;
        }
    return 0;
}

INT4 LetMemoryWorkspace::dataTypeCode(INT4 kind, INT4 n) const {
    if (kind != 3)
        return 10;
    const Column& c = column(n);
    if (columnRows(n) == 0)
        return 10;
    if (c.width > 0)
        return 0;
    if (c.format != LET_FORMAT_NUMERIC)
        return 3;
    for (double x : c.numbers)
        if (x != kMissingValue && std::fabs(x - std::round(x)) > 1E-12)
            return 1;
    return 2;
}

bool LetMemoryWorkspace::storeColumn(INT4 n, const double* values, INT4 rows) {
    Column& c = column(n);
    c.numbers.assign(values, values + rows);
    c.texts.clear();
    c.width = 0;
    return true;
}

double* LetMemoryWorkspace::prepareColumn(INT4 n, INT4 rows) {
    Column& c = column(n);
    c.numbers.resize(static_cast<std::size_t>(rows));
    c.texts.clear();
    c.width = 0;
    return c.numbers.data();
}

bool LetMemoryWorkspace::storeTextColumn(INT4 n, const std::vector<std::string>& texts, INT4 width) {
    Column& c = column(n);
    c.texts.clear();
    for (const std::string& t : texts)
        c.texts.push_back(padded(t, width));
    c.numbers.clear();
    c.width = width;
    c.format = LET_FORMAT_NUMERIC;
    return true;
}

void LetMemoryWorkspace::storeConstant(INT4 k, double value) {
    setConstant(k, value);
}
void LetMemoryWorkspace::storeTextConstant(INT4 k, std::string_view text) {
    setConstantText(k, std::string(text));
}

bool LetMemoryWorkspace::setNumericCell(INT4 n, INT4 row, double value) {
    Column& c = column(n);
    if (c.width > 0 && !c.texts.empty())
        return false;
    c.width = 0;
    if (static_cast<INT4>(c.numbers.size()) < row)
        c.numbers.resize(static_cast<std::size_t>(row), kMissingValue);
    c.numbers[static_cast<std::size_t>(row - 1)] = value;
    return true;
}

bool LetMemoryWorkspace::setTextCell(INT4 n, INT4 row, std::string_view text) {
    Column& c = column(n);
    const INT4 width = std::max<INT4>({c.width, static_cast<INT4>(text.size()), 1});
    if (width != c.width)
        for (std::string& t : c.texts)
            t = padded(t, width);
    c.width = width;
    c.numbers.clear();
    if (static_cast<INT4>(c.texts.size()) < row)
        c.texts.resize(static_cast<std::size_t>(row), std::string(static_cast<std::size_t>(width), ' '));
    c.texts[static_cast<std::size_t>(row - 1)] = padded(text, width);
    return true;
}

void LetMemoryWorkspace::setColumnFormat(INT4 n, INT4 format) {
    column(n).format = format;
    column(n).formatSource = 0;
}
void LetMemoryWorkspace::copyColumnFormat(INT4 from, INT4 to) {
    column(to).format = column(from).format;
    column(to).formatSource = from;
}
void LetMemoryWorkspace::noteColumnChanged(INT4 n) {
    if (n >= 1 && n <= 4000)
        ++column(n).changes;
}

INT4 LetMemoryWorkspace::compareText(std::string_view a, std::string_view b) const {
    auto trim = [](std::string_view s) {
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        return s;
    };
    const int c = trim(a).compare(trim(b));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
