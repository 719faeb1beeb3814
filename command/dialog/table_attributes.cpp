#include "command/dialog/table_attributes.h"

#include "base/assert.h"
#include "command/dialog/dialog_window.h"
#include "command/dialog/entry_check.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_display.h"
#include "command/dialog/table_messages.h"
#include "command/dialog/table_record_words.h"
#include "host/bytes/little_endian.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/window/worksheet_view.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

constexpr uint32_t kMaxAttributeRows = 32000;
constexpr int kLabelWidth = 60;
constexpr int kGroupLabelWidth = 94;

using table_record_words::W;

std::string columnVariableName(int column) {
    char buffer[64] = {};
    mGetVarLabel(COLUMN_VARIABLE, column, sizeof buffer - 1, buffer, 0, 0);
    std::string name = buffer;
    if (name.empty())
        name = "C" + std::to_string(column);
    return name;
}

// The distinct values of worksheet column `column`, in ascending order, as shown.
std::vector<std::string> distinctValues(int column) {
    const INT4 rows = mGetRCRowCt(COLUMN_VARIABLE, column);
    std::vector<std::string> out;
    if (mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0) {
        std::map<std::string, int> seen;
        for (INT4 r = 1; r <= rows; ++r) {
            char buffer[kCellChars + 1] = {};
            mGetAlphaCell(column, r, 0, buffer, sizeof buffer);
            seen[buffer] = 1;
        }
        for (const auto& [text, unused] : seen)
            out.push_back(text);
        return out;
    }
    std::map<double, std::string> seen;
    for (INT4 r = 1; r <= rows; ++r) {
        const double value = mGetNumericCell(column, r);
        if (seen.count(value) != 0)
            continue;
        std::string text;
        INT4 length = 0;
        mGetCellDisplayText(column, r, 0, text, length, false);
        const std::size_t first = text.find_first_not_of(' ');
        text = first == std::string::npos ? std::string()
                                          : text.substr(first, text.find_last_not_of(' ') - first + 1);
        seen[value] = text;
    }
    for (const auto& [value, text] : seen)
        out.push_back(text);
    return out;
}

void putStatusWord(std::vector<uint8_t>& block, std::size_t at, uint16_t value) {
    block[at] = static_cast<uint8_t>(value & 0xFF);
    block[at + 1] = static_cast<uint8_t>(value >> 8);
}

const CmTable* statusSource() {
    if (const CmTable* t = mActiveTable())
        return t;
    return mTableOf(mTableBookState().statusTable);
}

} // namespace

bool mHasCyclingLabels(const CmTable& t) {
    if ((t.style & TT_NO_CYCLE) != 0 || t.columns.empty())
        return false;
    const int16_t storage = t.columns[0].storage;
    return storage == CS_GROUP_LABELS || (storage == CS_GRAPH_NUMBERS && mTableBookState().distinctGraphs);
}

std::string mGroupLabel(const CmDialogTableColumn& c, uint32_t row, int sub) {
    if (sub < 0 || static_cast<std::size_t>(sub) >= c.groupValues.size())
        return {};
    if (row == 0)
        return columnVariableName(c.groupVariables[static_cast<std::size_t>(sub)]).substr(0, 8);
    uint64_t m = row - 1;
    for (std::size_t later = static_cast<std::size_t>(sub) + 1; later < c.groupValues.size(); ++later)
        m /= std::max<std::size_t>(c.groupValues[later].size(), 1);
    const auto& values = c.groupValues[static_cast<std::size_t>(sub)];
    if (values.empty())
        return {};
    return values[m % values.size()];
}

long mSetGroupLabels(const std::string& groupingText) {
    CmTable* t = mActiveTable();
    if (t == nullptr || t->columns.empty())
        return -1;
    std::vector<int> variables;
    const CmDialogTableColumn probe = t->columns.size() > 1 ? t->columns[1] : t->columns[0];
    for (const CmEntryItem& item : mParseCellText(probe, groupingText))
        if (item.cls == CLASS_COLUMN && item.number > 0)
            variables.push_back(item.number);
    // The group block holds three variables: more are refused rather than cut.
    if (variables.empty() || variables.size() > static_cast<std::size_t>(kMaxGroupingVariables))
        return -1;
    CmDialogTableColumn& c = t->columns[0];
    c.storage = CS_GROUP_LABELS;
    c.groupVariables = variables;
    c.groupValues.clear();
    long groups = 1;
    for (int v : variables) {
        c.groupValues.push_back(distinctValues(v));
        groups *= static_cast<long>(c.groupValues.back().size());
        groups = std::min<long>(groups, 100000000L);
    }
    c.subColumns = static_cast<int16_t>(variables.size());
    c.rowCt = static_cast<uint32_t>(groups);
    return groups;
}

std::string mGetRowLabel(uint32_t row, int sub, int& width) {
    width = kLabelWidth;
    const CmTable* t = mActiveTable();
    if (t == nullptr || t->columns.empty())
        return {};
    const CmDialogTableColumn& c = t->columns[0];
    switch (c.storage) {
    case CS_GROUP_LABELS:
        width = kGroupLabelWidth;
        return mGroupLabel(c, row, sub);
    case CS_GRAPH_NUMBERS:
        return row == 0 ? "Graph" : std::to_string(row);
    case CS_POINT_NUMBERS:
        return row == 0 ? "Point" : std::to_string(row);
    case CS_ROW_NUMBERS:
        if (row != 0)
            return std::to_string(row);
        return (t->style & TT_GRAPH) != 0 ? "Graph" : (t->style & TT_DATA_DISPLAY) != 0 ? "Item" : "";
    default:
        return {};
    }
}

int mGetLabelColumnCt() {
    const CmTable* t = mActiveTable();
    return t == nullptr || t->columns.empty() ? 0 : t->columns[0].subColumns;
}

bool mBuildStatusBlock(CmTable& t, int box, bool current) {
    const CmDialogRecord* r = mTableBookRecord();
    if (r == nullptr || box < 0 || box >= r->boxCount())
        return false;
    const int first = r->boxWord(box, 4), last = r->boxWord(box, 5);
    if (first > last || first < 0 || last >= r->elementCount())
        return false;
    const int count = last - first + 1;
    const std::vector<uint8_t> defaults = r->defaults();
    auto defaultWord = [&](int e) {
        const std::size_t at = 2 + 2 * static_cast<std::size_t>(e);
        return at + 1 < defaults.size() ? host::le::getU16(&defaults[at]) : uint16_t{0};
    };
    auto defaultText = [&](int e) {
        std::string out;
        for (std::size_t b = 2 + 2 * static_cast<std::size_t>(r->elementCount()) + defaultWord(e);
             b < defaults.size() && defaults[b] != 0; ++b)
            out += static_cast<char>(defaults[b]);
        return out;
    };
    const std::vector<int16_t>& values = mDialogValues();
    const std::vector<std::string>& texts = mDialogTexts();
    std::vector<uint8_t> block(2 * static_cast<std::size_t>(count), 0);
    for (int e = first; e <= last; ++e) {
        const std::size_t at = 2 * static_cast<std::size_t>(e - first);
        if (r->elementWord(e, 0) == kElemTextBox) {
            const std::string text = current && static_cast<std::size_t>(e) < texts.size()
                                         ? texts[static_cast<std::size_t>(e)]
                                         : defaultText(e);
            putStatusWord(block, at,
                          static_cast<uint16_t>(block.size() - 2 * static_cast<std::size_t>(count)));
            block.insert(block.end(), text.begin(), text.end());
            block.push_back(0);
        } else {
            const uint16_t value = current && static_cast<std::size_t>(e) < values.size()
                                       ? static_cast<uint16_t>(values[static_cast<std::size_t>(e)])
                                       : defaultWord(e);
            putStatusWord(block, at, value);
        }
    }
    if (block.size() > 32767)
        return false;
    t.status = std::move(block);
    t.hasStatus = true;
    t.statusCt = static_cast<int16_t>(count);
    t.statusFirst = static_cast<int16_t>(first);
    t.statusBox = static_cast<int16_t>(box);
    t.statusTextLen = static_cast<int16_t>(t.status.size() - 2 * static_cast<std::size_t>(count));
    return true;
}

void mRebuildStatusBlock(CmTable& t) {
    // Built aside and swapped in: a failure keeps the previous block whole.
    CmTable copy = t;
    if (mBuildStatusBlock(copy, t.statusBox, true)) {
        t.status = std::move(copy.status);
        t.statusTextLen = copy.statusTextLen;
    }
}

int mGetStatusWord(int element) {
    const CmTable* t = statusSource();
    if (t == nullptr || !t->hasStatus) {
        mAssert("ptableActive->hStatus", __FILE__, __LINE__);
        return 0;
    }
    const int i = element - t->statusFirst;
    if (i < 0 || i >= t->statusCt || 2 * static_cast<std::size_t>(i) + 1 >= t->status.size())
        return 0;
    return host::le::getI16(&t->status[2 * static_cast<std::size_t>(i)]);
}

std::string mGetStatusTextAt(int offset) {
    const CmTable* t = statusSource();
    if (t == nullptr || !t->hasStatus || offset < 0)
        return {};
    std::string out;
    for (std::size_t b = 2 * static_cast<std::size_t>(t->statusCt) + static_cast<std::size_t>(offset);
         b < t->status.size() && t->status[b] != 0; ++b)
        out += static_cast<char>(t->status[b]);
    return out;
}

std::string mGetStatusText(int element) {
    return mGetStatusTextAt(static_cast<uint16_t>(mGetStatusWord(element)));
}

bool mResetColumnToDefault(int column) {
    CmTable* t = mActiveTable();
    if (t == nullptr || column < 1 || column >= t->columnCt)
        return false;
    CmDialogTableColumn& c = t->columns[static_cast<std::size_t>(column)];
    const std::string text = mGetColumnDefault(c);
    c.backup.reset();
    c.texts.clear();
    c.wsColumn = 0;
    if (column == 1 && mHasCyclingLabels(*t)) {
        const CmKeywordList list = mGetColumnKeywords(c.def);
        const uint32_t k = std::min<uint32_t>(
            t->rowCt, list.texts.size() > 0 ? static_cast<uint32_t>(list.texts.size() - 1) : 0);
        // With fewer than two keywords there is nothing to cycle over: the column keeps its default.
        if (k >= 1) {
            c.storage = CS_LIST;
            for (uint32_t i = 1; i <= k; ++i)
                c.texts.push_back(mCellFit(mShownKeyword(list.texts[i], (c.flags & kColMnemonic) != 0)));
            c.rowCt = t->rowCt;
            return true;
        }
    }
    c.storage = CS_CONSTANT;
    c.texts.assign(1, text);
    c.rowCt = t->rowCt;
    return true;
}

bool mSetAttributeDefaults(CmTableHandle h) {
    if (mTableOf(h) == nullptr)
        return false;
    CmPushedTable pushed(h);
    CmTable* t = mActiveTable();
    for (int c = 1; c < t->columnCt; ++c)
        if (!mResetColumnToDefault(c))
            return false;
    if (mHasCyclingLabels(*t) && t->columnCt > 3 && (t->columns[1].flags & kColMarksFill) != 0) {
        CmDialogTableColumn& fill = t->columns[3];
        fill.storage = CS_ROWS;
        fill.texts.assign(t->rowCt, "White");
        fill.rowCt = t->rowCt;
        const std::size_t k = t->columns[1].storage == CS_LIST ? t->columns[1].texts.size() : 0;
        if (k > 0)
            for (std::size_t r = 0; r < t->rowCt; r += k)
                fill.texts[r] = "Black";
    }
    for (CmDialogTableColumn& c : t->columns)
        if (&c != &t->columns[0])
            c.touched = false;
    return true;
}

void mSetDistinctGraphs(bool on) {
    CmTableBookState& s = mTableBookState();
    if (s.distinctGraphs == on)
        return;
    s.distinctGraphs = on;
    const CmTable* d = mTableOf(s.dataDisplayTable);
    if (d == nullptr || d->columnCt <= kDisplayHandlesColumn)
        return;
    for (uint32_t r = 0; r < d->rowCt; ++r) {
        if (!mTableTextsEqualNoCase(mColumnCell(d->columns[kDisplayTargetColumn], r), "Graph"))
            continue;
        const auto& handles = d->columns[kDisplayHandlesColumn].handles;
        if (r >= handles.size() || handles[r] == 0)
            continue;
        CmTable* a = mTableOf(handles[r]);
        if (a == nullptr)
            continue;
        for (std::size_t c = 1; c < a->columns.size(); ++c)
            a->columns[c].touched = true;
    }
}

void mLayOutAttributeBox(int box, uint32_t rows, int labelWidth) {
    const CmDialogRecord* r = mTableBookRecord();
    if (r == nullptr || box < 0 || box >= r->boxCount())
        return;
    const int first = r->boxWord(box, 4), last = r->boxWord(box, 5);
    if (first < 0 || last < first + 3 || last >= r->elementCount())
        return;
    const int table = r->elementAt(first + 3);
    const int labelDef = table + 21 + W(table + 22);
    mSetTableRecordWord(labelDef + 2, static_cast<int16_t>(labelWidth));
    int width = labelWidth + 1;
    const int n = W(table + 21);
    for (int i = 1; i < n; ++i)
        width += W(table + 21 + W(table + 22 + i) + 2);
    if (rows > 8)
        width += 17;
    int16_t style = static_cast<int16_t>(W(table + 9) & ~(TT_HSCROLL | TT_VSCROLL));
    bool hscroll = false;
    if (width > 550) {
        width = 550;
        hscroll = true;
        style |= TT_HSCROLL;
    }
    if (rows > 8)
        style |= TT_VSCROLL;
    const int visible = static_cast<int>(std::min<uint32_t>(rows, 8));
    int height = 20 * visible + 28;
    if ((style & TT_TALL_HEADER) != 0)
        height += 7;
    if (hscroll)
        height += 16;
    mSetTableRecordWord(table + 4, static_cast<int16_t>(width));
    mSetTableRecordWord(table + 5, static_cast<int16_t>(height));
    mSetTableRecordWord(table + 7, static_cast<int16_t>(visible));
    mSetTableRecordWord(table + 9, style);
    const int boxWidth = std::max(width + 20, 500);
    const int k = last == first + 4 ? first + 4 : first + 5;
    const int shift = height + 20 - W(r->elementAt(k) + 3);
    for (int e = first; e <= last; ++e)
        if (e != first + 3)
            mSetTableRecordWord(r->elementAt(e) + 3, static_cast<int16_t>(W(r->elementAt(e) + 3) + shift));
    const int w2 = W(r->elementAt(first + 2) + 4), w1 = W(r->elementAt(first + 1) + 4);
    mSetTableRecordWord(r->elementAt(first + 2) + 2, static_cast<int16_t>(boxWidth - w2 - 10));
    mSetTableRecordWord(r->elementAt(first + 1) + 2, static_cast<int16_t>(boxWidth - 2 * (w1 + 10)));
    mSetTableRecordWord(r->boxAt(box) + 2, static_cast<int16_t>(boxWidth));
    mSetTableRecordWord(r->boxAt(box) + 3, static_cast<int16_t>(W(r->elementAt(first + 1) + 3) +
                                                                W(r->elementAt(first + 1) + 5) + 10));
}

bool mOpenAttributeTable(CmTableHandle display, uint32_t row, int& box) {
    box = -1;
    CmTable* d = mTableOf(display);
    if (d == nullptr || row == 0 || d->columnCt <= kDisplayHandlesColumn)
        return false;
    CmTableBookState& s = mTableBookState();
    const std::string item = mColumnCell(d->columns[kDisplayItemColumn], row - 1);
    const std::string target = mColumnCell(d->columns[kDisplayTargetColumn], row - 1);
    const std::string groups = mColumnCell(d->columns[kDisplayGroupsColumn], row - 1);
    if (!mCheckDataDisplayRow(row))
        return false;
    int kind = 0;
    if (!mClassifyItem(item, kind, box) || box < 0)
        return false;
    const CmDialogRecord* r = mTableBookRecord();
    if (box >= r->boxCount())
        return false;
    const int element = r->boxWord(box, 4) + 3;
    CmTableHandle a = 0;
    {
        CmPushedTable pushed(display);
        a = mGetRowTable(kDisplayHandlesColumn, row - 1);
    }
    const bool made = a == 0;
    if (made) {
        a = mCreateTable(element);
        if (a == 0)
            return false;
        CmPushedTable pushed(display);
        mSetRowTable(kDisplayHandlesColumn, row - 1, a);
    }
    mOpenTable(a);
    uint32_t targets = 0;
    int labelWidth = 60;
    {
        CmPushedTable pushed(a);
        CmTable* t = mActiveTable();
        if (made) {
            CmDialogTableColumn& label = t->columns[0];
            if (mTableTextsEqualNoCase(target, "Group")) {
                const long n = mSetGroupLabels(groups);
                if (n < 0) {
                    mTableMessage(6, -1, -1);
                    targets = 0;
                } else {
                    targets = static_cast<uint32_t>(std::min<long>(n, 0x7FFFFFFF));
                }
            } else if (mTableTextsEqualNoCase(target, "Point")) {
                label.storage = CS_POINT_NUMBERS;
                targets = s.pointCt >= 0 ? static_cast<uint32_t>(s.pointCt) : 0;
                if (s.pointCt < 0)
                    mAssert("ifGraphPointCt >= 0", __FILE__, __LINE__);
            } else {
                label.storage = CS_GRAPH_NUMBERS;
                targets = static_cast<uint32_t>(std::max<int>(s.graphCt, 0));
            }
            label.rowCt = targets;
            t->maxRows = t->rowCt = targets;
            t->parentRow = row - 1;
            mBuildStatusBlock(*t, box, false);
        }
        targets = t->rowCt;
        labelWidth = t->columns[0].storage == CS_GROUP_LABELS ? 94 * t->columns[0].subColumns : 60;
    }
    if (targets == 0) {
        mCloseTable(a, false);
        if (made) {
            CmPushedTable pushed(display);
            mSetRowTable(kDisplayHandlesColumn, row - 1, 0);
            mDestroyTable(a);
        }
        return false;
    }
    mLayOutAttributeBox(box, targets, labelWidth);
    if (made && !mSetAttributeDefaults(a)) {
        mCloseTable(a, false);
        return false;
    }
    mSetAttributeCache(a, element);
    mCloseTable(a, true);
    if (targets > kMaxAttributeRows) {
        mTableMessage(57, -1, -1);
        return false;
    }
    s.statusChanged = true;
    s.statusTable = a;
    return true;
}

bool mSetupColumnEditor(int column, uint32_t a, uint32_t b, bool whole, bool* columnChosen) {
    const CmDialogRecord* r = mTableBookRecord();
    const CmTable* t = mActiveTable();
    if (r == nullptr || t == nullptr || column < 0 || column >= static_cast<int>(t->columns.size()))
        return false;
    const int box = r->word(kHdrEntryBox);
    if (box <= 0 || box >= r->boxCount())
        return false;
    const int e = r->boxWord(box, 4);
    if (e < 0 || e + 9 >= r->elementCount())
        return false;
    const bool attributes = (t->style & TT_ATTRIBUTES) != 0;
    const uint32_t selected = whole ? t->rowCt : (a > b ? a - b : b - a) + 1;
    const int arg = t->columns[static_cast<std::size_t>(column)].def + 10; // the argument definition
    const int argFlags = mTableRecordWord(arg + 1);
    const bool takesColumn = attributes ? selected == t->rowCt : (argFlags & kEntryColumns) != 0;
    const int controller = kElementCommonWords - 1;
    mSetTableRecordWord(r->elementAt(e + 6) + controller, static_cast<int16_t>(takesColumn ? -1 : -2));
    mSetTableRecordWord(r->elementAt(e + 7) + controller,
                        static_cast<int16_t>((argFlags & kEntryConstants) != 0 ? -1 : -2));
    if (columnChosen != nullptr)
        *columnChosen = takesColumn;
    // The two text boxes check what the column checks; their flag bits 7, 8 and 11 follow it.
    constexpr int kFollowedFlags = (1 << 7) | (1 << 8) | (1 << 11);
    for (int box2 : {e + 8, e + 9}) {
        const int at = r->elementAt(box2);
        for (int w = 7; w <= 29; ++w)
            mSetTableRecordWord(at + w, mTableRecordWord(arg + w));
        const int flags = (mTableRecordWord(at + 1) & ~kFollowedFlags) | (argFlags & kFollowedFlags);
        mSetTableRecordWord(at + 1, static_cast<int16_t>(flags));
    }
    const int first = r->elementAt(e + 8), values = r->elementAt(e + 9);
    if ((argFlags & (1 << 5)) != 0 || attributes) {
        mSetTableRecordWord(first + 7, 1);
        mSetTableRecordWord(first + 8, 1);
    }
    if (attributes) {
        if (whole) {
            mSetTableRecordWord(values + 7, 1);
            mSetTableRecordWord(values + 8, -1);
        } else {
            if (selected > 32767)
                mAssert("u4SelectedCt <= 32767", __FILE__, __LINE__);
            const int16_t n = static_cast<int16_t>(std::min<uint32_t>(selected, 32767));
            mSetTableRecordWord(values + 7, n);
            mSetTableRecordWord(values + 8, n);
        }
    }
    return true;
}
