#include "command/dialog/table_cells.h"

#include "base/assert.h"
#include "command/dialog/table_attributes.h"
#include "command/dialog/table_display.h"
#include "command/dialog/table_messages.h"
#include "command/dialog/table_record_words.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/window/worksheet_view.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

using table_record_words::W;

std::string cellsPoolText(int offset) {
    const CmDialogRecord* r = mTableBookRecord();
    if (r == nullptr || offset < 0)
        return {};
    return r->poolText(offset);
}

bool onlyBlanks(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

CmDialogTableColumn* columnOf(int column) {
    CmTable* t = mActiveTable();
    if (t == nullptr || column < 0 || column >= t->columnCt)
        return nullptr;
    return &t->columns[static_cast<std::size_t>(column)];
}

// The text of worksheet column `ws` at table row r (0-based), cycling over its rows.
std::string worksheetCell(int ws, uint32_t r) {
    const INT4 rows = mGetRCRowCt(COLUMN_VARIABLE, ws);
    if (rows <= 0)
        return {};
    const INT4 row = static_cast<INT4>(r % static_cast<uint32_t>(rows)) + 1;
    if (mIsRCVarAlpha(COLUMN_VARIABLE, ws) != 0) {
        char buffer[kCellChars + 1] = {};
        mGetAlphaCell(ws, row, 0, buffer, sizeof buffer);
        return buffer;
    }
    std::string text;
    INT4 length = 0;
    mGetCellDisplayText(ws, row, 0, text, length, false);
    return mCellFit(text);
}

} // namespace

bool mTableTextsEqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string mCellFit(const std::string& text) {
    return text.size() > static_cast<std::size_t>(kCellChars) ? text.substr(0, kCellChars) : text;
}

// The text of row r (0-based) of a column by its storage.
std::string mColumnCell(const CmDialogTableColumn& c, uint32_t r) {
    switch (c.storage) {
    case CS_ROW_NUMBERS:
    case CS_GRAPH_NUMBERS:
    case CS_POINT_NUMBERS:
        return r < c.rowCt ? std::to_string(r + 1) : std::string();
    case CS_GROUP_LABELS:
        return r < c.rowCt ? mGroupLabel(c, r + 1, 0) : std::string();
    default:
        break;
    }
    if (r >= c.rowCt)
        return {};
    switch (c.storage) {
    case CS_EMPTY:
        return {};
    case CS_LIST:
        return c.texts.empty() ? std::string() : c.texts[r % c.texts.size()];
    case CS_COLUMN:
        return worksheetCell(c.wsColumn, r);
    case CS_ROWS:
        return r < c.texts.size() ? c.texts[r] : std::string();
    case CS_CONSTANT:
        return c.texts.empty() ? std::string() : c.texts[0];
    case CS_HANDLES:
        mAssert("pcolumn->i2Storage != CS_HANDLES", __FILE__, __LINE__);
        return {};
    default:
        mAssert("false", __FILE__, __LINE__);
        return {};
    }
}

uint32_t mGetColumnRowCt(int column) {
    const CmDialogTableColumn* c = columnOf(column);
    return c == nullptr ? 0 : c->rowCt;
}

std::string mGetCellText(int column, uint32_t row) {
    const CmDialogTableColumn* c = columnOf(column);
    if (c == nullptr || row == 0)
        return {};
    if (c->cls == SSFC_HANDLES) {
        mAssert("pcolumn->i2Class != SSFC_HANDLES", __FILE__, __LINE__);
        return {};
    }
    return mColumnCell(*c, row - 1);
}

std::string mShownKeyword(const std::string& keyword, bool mnemonic) {
    std::size_t at = 0;
    if (mnemonic)
        while (at < keyword.size() && (keyword[at] == '&' || keyword[at] == ' ' ||
                                       std::isdigit(static_cast<unsigned char>(keyword[at]))))
            ++at;
    std::string out;
    for (; at < keyword.size(); ++at)
        if (keyword[at] != '&')
            out += keyword[at];
    return out;
}

CmKeywordList mGetColumnKeywords(int def) {
    CmKeywordList out;
    const int cls = W(def);
    auto read = [&](int count, int listAt, bool stopAtEmpty) {
        for (int i = 0; i < count && i < 1000; ++i) {
            std::string text = cellsPoolText(W(listAt + i));
            if (stopAtEmpty && text.empty())
                break;
            out.texts.push_back(std::move(text));
        }
    };
    if (cls == SSFC_KEYWORD) {
        read(W(def + 10), def + W(def + 11), false);
    } else if (cls == SSFC_CYCLE || cls == SSFC_CODE) {
        out.base = W(def + 42);
        if (W(def + 43) != 0)
            read(W(def + 43), def + W(def + 44), false);
        else
            read(W(def + 40), def + W(def + 41), true);
    }
    return out;
}

bool mMatchKeyword(int def, const std::string& text, int& value) {
    const int flags = W(def + 1);
    if ((flags & kColNoKeywords) != 0 || text.empty())
        return false;
    const std::string wanted = trim(text);
    const CmKeywordList list = mGetColumnKeywords(def);
    const bool mnemonic = (flags & kColMnemonic) != 0;
    for (std::size_t k = 0; k < list.texts.size(); ++k) {
        const std::string shown = mShownKeyword(list.texts[k], mnemonic);
        if (!wanted.empty() && mTableTextsEqualNoCase(shown, wanted)) {
            value = list.base + static_cast<int>(k);
            if ((flags & kColCodeNumbers) != 0)
                value = value > 3 ? 2 : value + 10;
            return true;
        }
    }
    return false;
}

std::string mGetColumnDefault(const CmDialogTableColumn& column, int code) {
    if (code == -2)
        return {};
    if (code == -1)
        return "Auto";
    const CmKeywordList list = mGetColumnKeywords(column.def);
    if (code < 0 || static_cast<std::size_t>(code) >= list.texts.size())
        return {};
    return mCellFit(
        mShownKeyword(list.texts[static_cast<std::size_t>(code)], (column.flags & kColMnemonic) != 0));
}

std::string mGetColumnDefault(const CmDialogTableColumn& column) {
    return mGetColumnDefault(column, W(column.def + 8));
}

bool mIsCellBlank(const CmDialogTableColumn& c, uint32_t row) {
    if (row == 0 || row > c.rowCt)
        return true;
    if (c.storage != CS_ROWS)
        return false;
    const std::string text = row - 1 < c.texts.size() ? c.texts[row - 1] : std::string();
    return c.cls == SSFC_TEXT ? text.empty() : onlyBlanks(text);
}

bool mIsCellUnset(const CmDialogTableColumn& c, uint32_t row) {
    if (row == 0 || row > c.rowCt)
        return true;
    std::string text;
    if (c.storage == CS_ROWS)
        text = row - 1 < c.texts.size() ? c.texts[row - 1] : std::string();
    else if (c.storage == CS_CONSTANT)
        text = c.texts.empty() ? std::string() : c.texts[0];
    else
        return false;
    if (mTableTextsEqualNoCase(text, "Auto"))
        return true;
    return c.cls == SSFC_TEXT ? text.empty() : onlyBlanks(text);
}

bool mIsCellDefaultOrBlank(const CmDialogTableColumn& c, uint32_t row) {
    const std::string text = row == 0 ? std::string() : mColumnCell(c, row - 1);
    if (c.cls == SSFC_TEXT ? text.empty() : onlyBlanks(text))
        return true;
    return mTableTextsEqualNoCase(text, mGetColumnDefault(c));
}

bool mIsRowEmpty(uint32_t row0) {
    const CmTable* t = mActiveTable();
    if (t == nullptr)
        return true;
    auto blank = [&](const CmTable& table) {
        for (std::size_t c = 1; c < table.columns.size(); ++c)
            if (table.columns[c].cls != SSFC_HANDLES && !mIsCellBlank(table.columns[c], row0 + 1))
                return false;
        return true;
    };
    if (!blank(*t))
        return false;
    if (const int pe = W(t->def + 12); pe >= 0)
        if (const CmTable* parent = mTableOf(mFindTable(pe)); parent != nullptr && parent != t)
            return blank(*parent);
    return true;
}

void mDecodeColumnSpec(const CmDialogTableColumn& column, CmEntrySpec& spec) {
    const CmDialogRecord* r = mTableBookRecord();
    if (r == nullptr || column.argdef < 0) {
        mInitEntrySpec(spec);
        return;
    }
    mDecodeEntryAt(column.argdef, *r, spec);
}

bool mCheckCellText(int, const std::string& text, const CmDialogTableColumn& col, bool quiet, int& errStart,
                    int& errLength) {
    errStart = 0;
    errLength = 32767;
    int value = 0;
    if (mMatchKeyword(col.def, text, value))
        return true;
    if (W(col.def + 8) == -1 && mTableTextsEqualNoCase(trim(text), "Auto"))
        return true;
    if (col.argdef < 0) {
        if (!quiet)
            mTableMessage(53, -1, -1);
        return false;
    }
    CmEntrySpec spec;
    mDecodeColumnSpec(col, spec);
    if ((spec.flags & (kEntryRawText | kEntryNotChecked)) != 0)
        return true;
    int start = 0, length = 0;
    if (mCheckEntry(spec, text, quiet, start, length) != 0) {
        errStart = start;
        errLength = length;
        return false;
    }
    return true;
}

std::vector<CmEntryItem> mParseCellText(const CmDialogTableColumn& column, const std::string& text) {
    CmEntrySpec spec;
    mDecodeColumnSpec(column, spec);
    spec.columnsAllowed = spec.constantsAllowed = true;
    spec.flags |= kEntryColumns | kEntryConstants | kEntryColonRanges;
    spec.flags &= ~(kEntryMix | kEntryRawText | kEntryNotChecked);
    spec.mixAllowed = false;
    spec.minItems = 0;
    spec.maxItems = -1;
    int newNames[3] = {0, 0, 0};
    std::vector<CmEntryItem> items;
    CmEntryError error;
    if (mCheckTextBox(spec, text, newNames, items, kItemTableSize, false, error) != 0)
        items.clear();
    return items;
}

std::vector<std::string> mFormatItems(const std::vector<CmEntryItem>& items, const std::string& typed) {
    std::vector<std::string> out;
    for (const CmEntryItem& item : items) {
        std::string text;
        if (item.type == TYPE_COLUMN || item.type == TYPE_CONSTANT || item.type == TYPE_MATRIX ||
            ((item.type == TYPE_NAME || item.type == TYPE_QUOTED_NAME) && item.number > 0)) {
            const int kind = item.cls == CLASS_CONSTANT ? 2 : item.cls == CLASS_MATRIX ? 4 : 3;
            char buffer[64] = {};
            mGetVarLabel(kind, item.number, sizeof buffer - 1, buffer, 0, 0);
            text = buffer;
            if (text.empty())
                text = std::string(kind == 2 ? "K" : kind == 4 ? "M" : "C") + std::to_string(item.number);
        } else if (item.type == TYPE_NUMBER) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%-.6G", item.value);
            text = buffer;
        } else if (item.start >= 0 && static_cast<std::size_t>(item.start) < typed.size()) {
            text = typed.substr(static_cast<std::size_t>(item.start), static_cast<std::size_t>(item.length));
        }
        out.push_back(mCellFit(text));
    }
    return out;
}

namespace {

// Makes column c per-row storage with room for row r (0-based).
void makeRows(CmDialogTableColumn& c, uint32_t r) {
    if (c.storage != CS_ROWS) {
        const uint32_t held = std::max(c.rowCt, r + 1);
        std::vector<std::string> rows(held);
        for (uint32_t i = 0; i < c.rowCt; ++i)
            rows[i] = mColumnCell(c, i);
        c.texts = std::move(rows);
        c.storage = CS_ROWS;
        c.wsColumn = 0;
        c.rowCt = std::max(c.rowCt, r);
    }
    if (c.texts.size() < r + 1)
        c.texts.resize(r + 1);
}

CmTable* parentOf(const CmTable& t) {
    const int pe = W(t.def + 12);
    if (pe < 0)
        return nullptr;
    CmTable* parent = mTableOf(mFindTable(pe));
    return parent == &t ? nullptr : parent;
}

// The bookkeeping after row r (0-based) of column c changed; the result of the write.
bool endChange(int column, uint32_t r) {
    CmTable* t = mActiveTable();
    CmDialogTableColumn& c = t->columns[static_cast<std::size_t>(column)];
    if (t->growing) {
        if (r + 1 == c.rowCt && mIsCellBlank(c, r + 1)) {
            while (c.rowCt > 0 && mIsCellBlank(c, c.rowCt) && c.storage == CS_ROWS)
                --c.rowCt;
            if (c.rowCt == 0) {
                c.texts.clear();
                c.storage = CS_EMPTY;
            } else {
                c.texts.resize(c.rowCt);
            }
            mRecountTableRows();
        } else {
            c.rowCt = std::max(c.rowCt, r + 1);
            t->rowCt = std::max(t->rowCt, r + 1);
            if (CmTable* parent = parentOf(*t))
                parent->rowCt = t->rowCt;
        }
    } else {
        c.rowCt = std::max(c.rowCt, r + 1);
    }
    if ((t->style & TT_GRAPH) != 0)
        return mRecountGraphs(true, column);
    return true;
}

bool writable(const CmTable* t, const CmDialogTableColumn* c) {
    return t != nullptr && c != nullptr && c->cls != SSFC_HANDLES && c->cls != SSFC_LABEL;
}

} // namespace

bool mSetCellText(int column, const std::string& typed, bool quiet, uint32_t row, int& errStart,
                  int& errLength) {
    errStart = 0;
    errLength = 32767;
    CmTable* t = mActiveTable();
    CmDialogTableColumn* c = columnOf(column);
    if (!writable(t, c) || row == 0 || row > t->maxRows)
        return false;
    const std::string text = mCellFit(typed);
    if (mColumnCell(*c, row - 1) == text && (row <= c->rowCt || text.empty()))
        return true;
    if (t->rowCt > kRowLimitForCellEdits) {
        mTableMessage(58, -1, -1);
        return false;
    }
    if ((t->style & TT_ATTRIBUTES) != 0 && text.empty())
        return true;
    const bool annotation = (t->style & TT_ANNOTATION_ELEMENT) != 0;
    const bool wasEmpty = annotation && mIsRowEmpty(row - 1);
    if (!quiet && !text.empty() && !mCheckCellText(column, text, *c, false, errStart, errLength))
        return false;
    mBeginTableChange(column);
    t = mActiveTable();
    c = &t->columns[static_cast<std::size_t>(column)];
    makeRows(*c, row - 1);
    c->texts[row - 1] = text;
    if ((t->style & TT_DATA_DISPLAY) != 0)
        mDropAttributeTables(row - 1, row - 1);
    const bool result = endChange(column, row - 1);
    if (wasEmpty && mActiveTable() != nullptr)
        mFillRowDefaults(row - 1, row - 1, column);
    return result;
}

bool mSetCellText(int column, const std::string& text, bool quiet, uint32_t row) {
    int start = 0, length = 0;
    return mSetCellText(column, text, quiet, row, start, length);
}

namespace {

void fillEmptyRuns(const std::vector<bool>& empty, uint32_t lo) {
    uint32_t i = 0;
    while (i < empty.size()) {
        if (!empty[i]) {
            ++i;
            continue;
        }
        uint32_t j = i;
        while (j + 1 < empty.size() && empty[j + 1])
            ++j;
        mFillRowDefaults(lo + i, lo + j, -1);
        i = j + 1;
    }
}

} // namespace

bool mSetCellRange(int column, const std::string& typed, bool constant, uint32_t a, uint32_t b) {
    CmTable* t = mActiveTable();
    CmDialogTableColumn* c = columnOf(column);
    if (t == nullptr || c == nullptr || a == 0 || b == 0)
        return false;
    if (c->cls == SSFC_HANDLES)
        return mAssert("pcolumn->i2Class != SSFC_HANDLES", __FILE__, __LINE__);
    const uint32_t lo = std::min(a, b) - 1, hi = std::min(std::max(a, b) - 1, t->maxRows - 1);
    if (lo > hi)
        return false;
    if ((t->style & TT_ATTRIBUTES) != 0 && t->rowCt == hi - lo + 1)
        return mSetColumnText(column, typed, constant);
    if (t->rowCt > kRowLimitForCellEdits) {
        mTableMessage(58, -1, -1);
        return false;
    }
    const std::string text = mCellFit(typed);
    const bool annotation = (t->style & TT_ANNOTATION_ELEMENT) != 0;
    std::vector<bool> empty;
    if (annotation)
        for (uint32_t r = lo; r <= hi && r < 100; ++r)
            empty.push_back(mIsRowEmpty(r));
    std::vector<std::string> values;
    if (constant || c->cls == SSFC_VARIABLE || c->cls == SSFC_CODE) {
        if (c->storage == CS_CONSTANT && !c->texts.empty() && c->texts[0] == text && hi < c->rowCt)
            return true;
        values.assign(hi - lo + 1, text);
    } else if (c->cls == SSFC_CYCLE) {
        values = mFormatItems(mParseCellText(*c, text), text);
        if (values.empty())
            return true;
        if (values.size() > hi - lo + 1)
            values.resize(hi - lo + 1);
    } else {
        return mAssert("false", __FILE__, __LINE__);
    }
    mBeginTableChange(column);
    t = mActiveTable();
    c = &t->columns[static_cast<std::size_t>(column)];
    const uint32_t last = lo + static_cast<uint32_t>(values.size()) - 1;
    makeRows(*c, last);
    for (uint32_t i = 0; i < values.size(); ++i)
        c->texts[lo + i] = values[i];
    const bool result = endChange(column, last);
    if ((mActiveTable()->style & TT_DATA_DISPLAY) != 0)
        mDropAttributeTables(lo, last);
    if (annotation)
        fillEmptyRuns(empty, lo);
    return result;
}

bool mSetColumnText(int column, const std::string& typed, bool constant) {
    CmTable* t = mActiveTable();
    CmDialogTableColumn* c = columnOf(column);
    if (t == nullptr || c == nullptr)
        return false;
    if (c->cls == SSFC_TEXT)
        return mAssert("i2Class != SSFC_TEXT", __FILE__, __LINE__);
    if (c->cls == SSFC_HANDLES)
        return mAssert("i2Class != SSFC_HANDLES", __FILE__, __LINE__);
    const std::string text = mCellFit(typed);
    const uint32_t heldBefore = c->rowCt;
    const bool annotation = (t->style & TT_ANNOTATION_ELEMENT) != 0;
    std::vector<bool> empty;
    if (annotation)
        for (uint32_t r = 0; r < t->rowCt && r < 100; ++r)
            empty.push_back(mIsRowEmpty(r));
    if (constant || c->cls == SSFC_VARIABLE || c->cls == SSFC_CODE) {
        mBeginTableChange(column);
        t = mActiveTable();
        c = &t->columns[static_cast<std::size_t>(column)];
        c->storage = CS_CONSTANT;
        c->texts.assign(1, text);
        c->rowCt = std::max<uint32_t>(t->rowCt, 1);
    } else if (c->cls == SSFC_CYCLE) {
        const std::vector<CmEntryItem> items = mParseCellText(*c, text);
        if (items.empty())
            return true;
        mBeginTableChange(column);
        t = mActiveTable();
        c = &t->columns[static_cast<std::size_t>(column)];
        if (items.size() == 1 && items[0].cls == CLASS_COLUMN && items[0].number > 0) {
            c->storage = CS_COLUMN;
            c->wsColumn = static_cast<int16_t>(items[0].number);
            c->texts.assign(1, text);
        } else {
            c->storage = CS_LIST;
            c->texts = mFormatItems(items, text);
        }
        c->rowCt = std::max<uint32_t>(t->rowCt, 1);
    } else {
        return mAssert("false", __FILE__, __LINE__);
    }
    if (t->growing)
        t->rowCt = std::max(t->rowCt, c->rowCt);
    if (heldBefore > 0 && (t->style & TT_DATA_DISPLAY) != 0)
        mDropAttributeTables(0, heldBefore - 1);
    if (annotation)
        fillEmptyRuns(empty, 0);
    if ((mActiveTable()->style & TT_GRAPH) != 0)
        return mRecountGraphs(true, column);
    return true;
}

bool mFillRowDefaults(uint32_t first, uint32_t last, int skip) {
    CmTable* t = mActiveTable();
    if (t == nullptr)
        return false;
    bool result = true;
    for (int c = 1; c < t->columnCt; ++c) {
        if (c == skip)
            continue;
        const CmDialogTableColumn& col = mActiveTable()->columns[static_cast<std::size_t>(c)];
        if (col.cls == SSFC_HANDLES)
            continue;
        const std::string text = mGetColumnDefault(col);
        if (!text.empty())
            result = mSetCellRange(c, text, true, first + 1, last + 1) && result;
    }
    t = mActiveTable();
    if (CmTable* parent = parentOf(*t)) {
        CmTableHandle ph = 0;
        for (CmTableHandle h : mTableList())
            if (mTableOf(h) == parent)
                ph = h;
        if (ph != 0) {
            mPushActiveTable(ph);
            for (int c = 1; c < parent->columnCt; ++c) {
                const CmDialogTableColumn& col = parent->columns[static_cast<std::size_t>(c)];
                if (col.cls == SSFC_HANDLES)
                    continue;
                const std::string text = mGetColumnDefault(col);
                if (!text.empty())
                    result = mSetCellRange(c, text, true, first + 1, last + 1) && result;
            }
            mPopActiveTable(ph);
        }
    }
    return result;
}

void mApplyDefaultCells(uint32_t a, uint32_t b) {
    CmTable* t = mActiveTable();
    if (t == nullptr)
        return;
    const int count = W(t->def + 16);
    const int list = t->def + W(t->def + 17);
    for (int i = 0; i < count && i < 3000; ++i) {
        const int row = W(list + 3 * i), column = W(list + 3 * i + 1), keyword = W(list + 3 * i + 2);
        if (row < 0 || static_cast<uint32_t>(row) < a || static_cast<uint32_t>(row) > b)
            continue;
        t = mActiveTable();
        if (column < 1 || column >= t->columnCt)
            continue;
        const std::string text = mGetColumnDefault(t->columns[static_cast<std::size_t>(column)], keyword);
        mSetCellText(column, text, true, static_cast<uint32_t>(row) + 1);
    }
}
