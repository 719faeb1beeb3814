#include "command/dialog/table_checks.h"

#include "base/assert.h"
#include "command/dialog/dialog_checks.h"
#include "command/dialog/dialog_generator.h"
#include "command/dialog/entry_check.h"
#include "command/dialog/table_attributes.h"
#include "command/dialog/table_book.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_messages.h"
#include "command/dialog/table_record_words.h"
#include "host/win/msgbox.h"
#include "worksheet/access.h"

#include <cctype>
#include <cmath>
#include <optional>

namespace {

using table_record_words::W;

int entryKindOf(const CmEntryItem& item) {
    return item.cls == CLASS_CONSTANT ? 2 : item.cls == CLASS_MATRIX ? 4 : 3;
}

bool isVariable(const CmEntryItem& item) {
    return item.number > 0 &&
           (item.cls == CLASS_COLUMN || item.cls == CLASS_CONSTANT || item.cls == CLASS_MATRIX) &&
           item.type != TYPE_NUMBER;
}

// The value of a cell: the first parsed item, a variable's row count or a number.
std::optional<double> cellValue(const CmDialogTableColumn& c, uint32_t row) {
    const std::vector<CmEntryItem> items = mParseCellText(c, mColumnCell(c, row - 1));
    if (items.empty())
        return std::nullopt;
    if (isVariable(items[0]))
        return mGetRCRowCt(entryKindOf(items[0]), items[0].number);
    if (items[0].type == TYPE_NUMBER)
        return items[0].value;
    return std::nullopt;
}

// The first variable of a cell: kind and number (0 when none).
std::pair<int, int> firstVariable(const CmDialogTableColumn& c, uint32_t row) {
    for (const CmEntryItem& item : mParseCellText(c, mColumnCell(c, row - 1)))
        if (isVariable(item))
            return {entryKindOf(item), item.number};
    return {0, 0};
}

int boxOf(int element) {
    const CmDialogRecord* r = mTableBookRecord();
    return r == nullptr ? 0 : mBoxOfElement(*r, element);
}

void report(CmTableFailure& f, const CmTable& t, int column, uint32_t row) {
    f.element = t.element;
    f.box = boxOf(t.element);
    f.column = column;
    f.row = static_cast<int>(row);
    f.errStart = 0;
    f.errLength = 32767;
}

const CmDialogTableColumn* col(const CmTable& t, int c) {
    return c >= 0 && c < t.columnCt ? &t.columns[static_cast<std::size_t>(c)] : nullptr;
}

bool filled(const CmTable& t, int c, uint32_t row, bool textFilled) {
    const CmDialogTableColumn* column = col(t, c);
    if (column == nullptr)
        return false;
    if (textFilled)
        return !mColumnCell(*column, row - 1).empty();
    return !mIsCellUnset(*column, row);
}

bool integral(double v) {
    return std::fabs(v - std::round(v)) <= 0.01 && std::fabs(v) < 2147483647.0;
}

// One check over one row; false with the failing column and the message shown.
bool checkRow(const CmTable& t, int type, const std::vector<int>& cols, uint32_t row, int& failing) {
    auto fails = [&](int column, int code, int a, int b) {
        failing = column;
        if (code != 0)
            mTableMessage(code, a, b);
        return false;
    };
    switch (type) {
    case 1: {
        int first = -1;
        INT4 rows = 0;
        for (int c : cols) {
            if (!filled(t, c, row, true))
                continue;
            const auto [kind, number] = firstVariable(*col(t, c), row);
            if (number == 0)
                continue;
            const INT4 n = mGetRCRowCt(kind, number);
            if (first < 0) {
                first = c;
                rows = n;
            } else if (n != rows) {
                return fails(c, 1, c, first);
            }
        }
        return true;
    }
    case 2: {
        int someFilled = -1, someEmpty = -1;
        for (int c : cols) {
            if (filled(t, c, row, false)) {
                if (someFilled < 0)
                    someFilled = c;
            } else if (someEmpty < 0) {
                someEmpty = c;
            }
        }
        if (someFilled >= 0 && someEmpty >= 0)
            return fails(someEmpty, 2, someFilled, someEmpty);
        return true;
    }
    case 3:
        if (mIsRowEmpty(row - 1))
            return true;
        for (int c : cols)
            if (!filled(t, c, row, false))
                return fails(c, 3, c, -1);
        return true;
    case 4: {
        int lastFilled = -1;
        for (int c : cols) {
            if (filled(t, c, row, false))
                lastFilled = c;
            else if (lastFilled >= 0)
                return fails(c, 4, lastFilled, c);
        }
        return true;
    }
    case 5: {
        std::optional<double> previous;
        int previousColumn = -1;
        for (int c : cols) {
            if (!filled(t, c, row, false))
                continue;
            const std::optional<double> value = cellValue(*col(t, c), row);
            if (!value)
                continue;
            if (previous && !(*value > *previous))
                return fails(c, 5, previousColumn, c);
            previous = value;
            previousColumn = c;
        }
        return true;
    }
    case 6:
        if (cols.size() >= 2 && col(t, cols[0]) != nullptr &&
            mTableTextsEqualNoCase(mColumnCell(*col(t, cols[0]), row - 1), "Group") &&
            !filled(t, cols[1], row, false))
            return fails(cols[1], 6, -1, -1);
        return true;
    case 7: {
        if (cols.size() != 4) {
            mAssert("i2Count == 4", __FILE__, __LINE__);
            return true;
        }
        if (!filled(t, cols[0], row, true))
            return true;
        const CmDialogTableColumn& c1 = *col(t, cols[0]);
        int code = 0;
        if (!mMatchKeyword(c1.def, mColumnCell(c1, row - 1), code)) {
            const std::optional<double> v = cellValue(c1, row);
            if (!v)
                return true;
            code = static_cast<int>(std::lround(*v));
        }
        if (code != 1 && code != 11 && code != 12 && code != 13)
            return true;
        if (filled(t, cols[1], row, false)) {
            const CmDialogTableColumn& c2 = *col(t, cols[1]);
            double previous = 0.0;
            bool first = true;
            for (const CmEntryItem& item : mParseCellText(c2, mColumnCell(c2, row - 1))) {
                if (item.type != TYPE_NUMBER || !integral(item.value) || item.value < 0.5 ||
                    (!first && !(item.value > previous)))
                    return fails(cols[1], 7, -1, -1);
                previous = item.value;
                first = false;
            }
        }
        for (int k : {2, 3})
            if (filled(t, cols[static_cast<std::size_t>(k)], row, false))
                return fails(cols[static_cast<std::size_t>(k)], 7, -1, -1);
        return true;
    }
    case 8: {
        const CmDialogTableColumn* c1 = col(t, cols.empty() ? -1 : cols[0]);
        if (c1 == nullptr)
            return true;
        const std::string text = mColumnCell(*c1, row - 1);
        const std::size_t n = mParseCellText(*c1, text).size();
        if (n % 2 == 0)
            return true;
        CmEntrySpec spec;
        mDecodeColumnSpec(*c1, spec);
        CmEntryError error;
        error.code = spec.maxItems == 2 ? 3 : 62;
        error.start = 0;
        error.length = static_cast<int>(text.size());
        mShowEntryError(error, spec);
        return fails(cols[0], 0, -1, -1);
    }
    default:
        return true;
    }
}

bool checkNine(const CmTable& t, const std::vector<int>& cols, uint32_t& failingRow) {
    const int graphs = mTableBookState().graphCt;
    const int c = cols.empty() ? 1 : cols[0];
    if (t.rowCt < 2)
        return true;
    for (uint32_t i = 0; i < t.rowCt; ++i) {
        const bool has =
            col(t, c) != nullptr && !mParseCellText(*col(t, c), mColumnCell(*col(t, c), i)).empty();
        if (has != (static_cast<int>(i) < graphs)) {
            failingRow = i + 1;
            return false;
        }
        if (t.rowCt > 1 && static_cast<int>(t.rowCt) < graphs) {
            failingRow = t.rowCt + 1;
            return false;
        }
    }
    return true;
}

bool autoRule(const CmTable& t, CmTableFailure& f) {
    for (int c = 1; c < t.columnCt; ++c) {
        const CmDialogTableColumn& column = t.columns[static_cast<std::size_t>(c)];
        if (W(column.def + 8) != -1 || column.storage != CS_ROWS)
            continue;
        bool autoSeen = false, valueSeen = false;
        for (uint32_t r = 1; r <= column.rowCt; ++r) {
            (mTableTextsEqualNoCase(mColumnCell(column, r - 1), "Auto") ? autoSeen : valueSeen) = true;
            if (autoSeen && valueSeen) {
                report(f, t, c, r);
                mTableMessage(56, c, -1);
                return false;
            }
        }
    }
    return true;
}

// The row checks of the open, active table.
bool checkTable(CmTableHandle h, CmTableFailure& f) {
    const CmTable& t = *mActiveTable();
    if (t.rowCt == 0) {
        if ((t.style & TT_GRAPH) != 0) {
            report(f, t, 1, 1);
            mTableMessage(52, -1, -1);
            return false;
        }
        return true;
    }
    const int count = W(t.def + 14);
    const int offsets = t.def + W(t.def + 15);
    CmTableHandle parent = 0;
    if (count > 0 && W(t.def + 12) >= 0)
        parent = mFindTable(W(t.def + 12));
    const bool openParent = parent != 0 && !mTableOf(parent)->open;
    if (openParent)
        mOpenTable(parent);
    bool ok = true;
    for (int i = 0; i < count && i < 100 && ok; ++i) {
        const int at = offsets + count + W(offsets + i);
        const int type = W(at), n = W(at + 1);
        std::vector<int> cols;
        for (int k = 0; k < n && k < 64; ++k)
            cols.push_back(W(at + 2 + k));
        if (type == 9) {
            uint32_t row = 0;
            if (!checkNine(t, cols, row)) {
                report(f, t, cols.empty() ? 1 : cols[0], row);
                mTableMessage(9, -1, -1);
                ok = false;
            }
            continue;
        }
        for (uint32_t row = 1; row <= t.rowCt && ok; ++row) {
            int failing = -1;
            if (!checkRow(t, type, cols, row, failing)) {
                report(f, t, failing, row);
                ok = false;
            }
        }
    }
    if (openParent)
        mCloseTable(parent, false);
    (void)h;
    if (ok && (t.style & TT_ATTRIBUTES) != 0)
        ok = autoRule(t, f);
    return ok;
}

} // namespace

bool mCheckTables(CmTableFailure& f) {
    for (CmTableHandle h : mTableList()) {
        CmTable* t = mTableOf(h);
        if (t == nullptr)
            continue;
        const bool wasOpen = t->open;
        if (!wasOpen)
            mOpenTable(h);
        bool ok = true;
        {
            CmPushedTable pushed(h);
            ok = checkTable(h, f);
        }
        if (!wasOpen)
            mCloseTable(h, false);
        if (!ok)
            return false;
    }
    return true;
}

bool mCheckTableCells(CmTableFailure& f) {
    for (CmTableHandle h : mTableList()) {
        CmTable* t = mTableOf(h);
        if (t == nullptr)
            continue;
        CmPushedTable pushed(h);
        t = mActiveTable();
        for (int c = 1; c < t->columnCt; ++c) {
            const CmDialogTableColumn& column = t->columns[static_cast<std::size_t>(c)];
            if (column.cls == SSFC_HANDLES || column.cls == SSFC_LABEL)
                continue;
            std::vector<std::pair<std::string, uint32_t>> entries;
            switch (column.storage) {
            case CS_LIST:
                for (const std::string& text : column.texts)
                    entries.emplace_back(text, 1);
                break;
            case CS_ROWS:
                for (uint32_t r = 1; r <= column.rowCt; ++r)
                    entries.emplace_back(mColumnCell(column, r - 1), r);
                break;
            case CS_CONSTANT:
            case CS_COLUMN:
                if (!column.texts.empty())
                    entries.emplace_back(column.texts[0], 1);
                break;
            default:
                break;
            }
            for (const auto& [text, row] : entries) {
                if (text.find_first_not_of(' ') == std::string::npos)
                    continue;
                int start = 0, length = 0;
                if (mCheckCellText(c, text, column, false, start, length))
                    continue;
                report(f, *t, c, row);
                if (column.storage == CS_ROWS) {
                    f.errStart = start;
                    f.errLength = length;
                }
                if ((t->style & TT_ATTRIBUTES) != 0) {
                    const uint32_t rows = t->rowCt;
                    const int width =
                        t->columns[0].storage == CS_GROUP_LABELS ? 94 * t->columns[0].subColumns : 60;
                    mLayOutAttributeBox(f.box, rows, width);
                }
                return false;
            }
        }
    }
    return true;
}

std::string mLengthCheckText(const std::vector<std::string>& labels, const std::string& columnLabel) {
    std::string text = "The ";
    for (std::size_t i = 0; i < labels.size(); ++i)
        text += (i == 0 ? "" : ", the ") + labels[i];
    if (labels.size() > 1)
        text += ",";
    return text + " and the " + columnLabel + " must be the same length.";
}

namespace {

struct Relation {
    int kind = 0;
    std::vector<int> words;
};

std::vector<Relation> tableRelations() {
    std::vector<Relation> out;
    const CmDialogRecord* r = mTableBookRecord();
    if (r == nullptr)
        return out;
    int at = W(kHdrRelations);
    for (int i = 0; i < W(kHdrRelationCount); ++i) {
        Relation rel;
        rel.kind = W(at);
        const int m = W(at + 1);
        for (int k = 0; k < m; ++k)
            rel.words.push_back(W(at + 2 + k));
        at += 2 + m + (rel.kind == 7 ? 1 : 0);
        if (rel.kind > 100)
            out.push_back(rel);
    }
    return out;
}

bool isSet(int element) {
    return mGetElementValue(element) != 0;
}

// The first variable of an active element's value.
std::pair<int, int> elementVariable(int element) {
    const CmDialogRecord* r = mTableBookRecord();
    if (r == nullptr || element < 0 || element >= r->elementCount() || !mIsElementActive(element) ||
        r->elementWord(element, 0) != kElemTextBox)
        return {0, 0};
    CmEntrySpec spec;
    mDecodeTextBox(element, *r, spec);
    spec.columnsAllowed = spec.constantsAllowed = true;
    spec.minItems = 0;
    spec.maxItems = -1;
    int names[3] = {0, 0, 0};
    std::vector<CmEntryItem> items;
    CmEntryError error;
    mCheckTextBox(spec, mGetElementText(element), names, items, kItemTableSize, false, error);
    for (const CmEntryItem& item : items)
        if (isVariable(item))
            return {entryKindOf(item), item.number};
    return {0, 0};
}

std::string elementLabel(int element) {
    const CmDialogRecord* r = mTableBookRecord();
    return r == nullptr ? std::string() : r->poolText(r->elementWord(element, 29));
}

bool checkRelation(const Relation& rel, CmTableFailure& f) {
    const std::vector<int>& w = rel.words;
    if (w.size() < 2)
        return true;
    const CmTableHandle h = mFindTable(w[0]);
    if (mTableOf(h) == nullptr)
        return true;
    CmPushedTable pushed(h);
    const CmTable& t = *mActiveTable();
    const int c = w[1];
    const CmDialogTableColumn* column = col(t, c);
    std::vector<int> elements;
    if (rel.kind <= 104 && w.size() >= 3)
        for (int k = 0; k < w[2] && static_cast<std::size_t>(3 + k) < w.size(); ++k)
            elements.push_back(w[static_cast<std::size_t>(3 + k)]);
    auto fail = [&](int column, uint32_t row) {
        report(f, t, column, row);
        if (rel.kind != 104)
            mCrossCheckMessage(rel.kind);
        return false;
    };
    bool anySet = false;
    for (int e : elements)
        anySet = anySet || isSet(e);
    switch (rel.kind) {
    case 101:
        if (anySet && column != nullptr) {
            bool text = false, numeric = false;
            for (uint32_t r = 1; r <= t.rowCt; ++r) {
                const auto [kind, number] = firstVariable(*column, r);
                (number != 0 && mIsRCVarAlpha(kind, number) != 0 ? text : numeric) = true;
                if (text && numeric)
                    return fail(c, r);
            }
        }
        return true;
    case 102:
        if (anySet && column != nullptr) {
            bool some = false, none = false;
            for (uint32_t r = 1; r <= t.rowCt; ++r) {
                (filled(t, c, r, false) ? some : none) = true;
                if (some && none)
                    return fail(c, r);
            }
        }
        return true;
    case 103: {
        std::vector<std::pair<int, int>> seen;
        for (int e : elements) {
            const auto v = elementVariable(e);
            if (v.second == 0)
                continue;
            for (const auto& s : seen)
                if (s == v) {
                    f.element = e;
                    f.box = boxOf(e);
                    f.column = 0;
                    f.row = 0;
                    mCrossCheckMessage(103);
                    return false;
                }
            seen.push_back(v);
        }
        if (column != nullptr)
            for (uint32_t r = 1; r <= t.rowCt; ++r)
                for (const auto& s : seen)
                    if (firstVariable(*column, r) == s)
                        return fail(c, r);
        return true;
    }
    case 104: {
        INT4 rows = -1;
        int differing = -1;
        std::vector<std::string> labels;
        for (int e : elements) {
            labels.push_back(elementLabel(e));
            const auto v = elementVariable(e);
            if (v.second == 0)
                continue;
            const INT4 n = mGetRCRowCt(v.first, v.second);
            if (rows < 0)
                rows = n;
            else if (n != rows)
                differing = e;
        }
        std::string columnLabel = mColumnLabel(c);
        if (differing >= 0) {
            f.element = differing;
            f.box = boxOf(differing);
            f.column = 0;
            f.row = 0;
            mMessageBox(mLengthCheckText(labels, columnLabel).c_str(), "Kestrix",
                        host::MB_OK | host::MB_ICONEXCLAMATION);
            return false;
        }
        if (rows >= 0 && column != nullptr)
            for (uint32_t r = 1; r <= t.rowCt; ++r) {
                const auto v = firstVariable(*column, r);
                if (v.second != 0 && mGetRCRowCt(v.first, v.second) != rows) {
                    report(f, t, c, r);
                    mMessageBox(mLengthCheckText(labels, columnLabel).c_str(), "Kestrix",
                                host::MB_OK | host::MB_ICONEXCLAMATION);
                    return false;
                }
            }
        return true;
    }
    case 105: {
        if (w.size() < 3)
            return true;
        const CmDialogTableColumn* target = col(t, w[1]);
        const CmDialogTableColumn* groups = col(t, w[2]);
        if (target == nullptr || groups == nullptr)
            return true;
        for (uint32_t r = 1; r <= t.rowCt; ++r) {
            if (!mTableTextsEqualNoCase(mColumnCell(*target, r - 1), "Group"))
                continue;
            const auto v = firstVariable(*groups, r);
            if (v.second != 0 && mGetRCRowCt(v.first, v.second) != mTableBookState().pointCt)
                return fail(w[2], r);
        }
        return true;
    }
    case 106:
    case 107: {
        if (w.size() < 5)
            return true;
        const CmDialogTableColumn* target = col(t, w[1]);
        const CmDialogTableColumn* groups = col(t, w[2]);
        const CmTable* g = mTableOf(mFindTable(w[3]));
        if (target == nullptr || groups == nullptr || g == nullptr || w[4] < 0 || w[4] >= g->columnCt)
            return true;
        const CmDialogTableColumn& k = g->columns[static_cast<std::size_t>(w[4])];
        std::pair<int, int> shared{0, 0};
        bool allShare = g->rowCt > 0;
        bool allFilled = g->rowCt > 0;
        for (uint32_t r = 1; r <= g->rowCt; ++r) {
            const auto v = firstVariable(k, r);
            if (v.second == 0)
                allFilled = false;
            if (r == 1)
                shared = v;
            else if (v != shared)
                allShare = false;
        }
        for (uint32_t r = 1; r <= t.rowCt; ++r) {
            if (!mTableTextsEqualNoCase(mColumnCell(*target, r - 1), "Group"))
                continue;
            const auto v = firstVariable(*groups, r);
            if (rel.kind == 107) {
                if (!allFilled || !allShare || v != shared)
                    return fail(w[2], r);
                continue;
            }
            bool ok = allShare && shared.second != 0 && v == shared;
            for (std::size_t e = 5; e < w.size() && e < 7; ++e)
                ok = ok || (elementVariable(w[e]) == v && v.second != 0);
            if (!ok)
                return fail(w[2], r);
        }
        return true;
    }
    case 108: {
        const int n = w[1];
        for (int j = 1; j < t.columnCt && j <= n; ++j) {
            const CmDialogTableColumn& cj = t.columns[static_cast<std::size_t>(j)];
            if (cj.rowCt == 0 || static_cast<std::size_t>(1 + j) >= w.size())
                continue;
            const int element = w[static_cast<std::size_t>(1 + j)];
            CmEntrySpec spec;
            mInitEntrySpec(spec);
            spec.maxItems = -1;
            spec.realsAllowed = true;
            spec.lowerKind = spec.upperKind = -1;
            int names[3] = {0, 0, 0};
            std::vector<CmEntryItem> values;
            CmEntryError error;
            mCheckTextBox(spec, mGetElementText(element), names, values, kItemTableSize, false, error);
            if (values.empty())
                continue;
            for (uint32_t r = 1; r <= cj.rowCt; ++r) {
                if (!filled(t, j, r, false))
                    continue;
                const std::optional<double> v = cellValue(cj, r);
                bool found = false;
                for (const CmEntryItem& item : values)
                    found = found || (v && item.value == *v);
                if (!found)
                    return fail(j, r);
            }
        }
        return true;
    }
    default:
        mAssert("false", __FILE__, __LINE__);
        return true;
    }
}

} // namespace

bool mCheckTableLinks(CmTableFailure& f) {
    for (const Relation& rel : tableRelations())
        if (!checkRelation(rel, f))
            return false;
    return true;
}
