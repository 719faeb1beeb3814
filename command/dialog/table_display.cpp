#include "command/dialog/table_display.h"

#include "base/assert.h"
#include "command/dialog/entry_check.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_messages.h"
#include "host/win/msgbox.h"
#include "worksheet/access.h"

#include <array>
#include <cctype>

namespace {

bool blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

constexpr std::array<const char*, 15> kItemNames = {
    "Symbol",       "Connect",           "Area",          "Project",     "Bar",
    "Lowess",       "IQRange Box",       "CI Box",        "Range Box",   "Median Connect",
    "Mean Connect", "Individual Symbol", "Median Symbol", "Mean Symbol", "Outlier Symbol"};
constexpr std::array<int, 15> kItemKinds = {
    kItemSymbol, kItemConnect, kItemArea,    kItemProject, kItemBar,    kItemLowess, kItemBox,   kItemBox,
    kItemBox,    kItemConnect, kItemConnect, kItemSymbol,  kItemSymbol, kItemSymbol, kItemSymbol};

// Rows of the data-display table (active or not) whose target reads `target`.
std::vector<uint32_t> rowsTargeting(const std::string& target, bool withTable) {
    std::vector<uint32_t> rows;
    const CmTable* d = mTableOf(mTableBookState().dataDisplayTable);
    if (d == nullptr || d->columnCt <= kDisplayHandlesColumn)
        return rows;
    for (uint32_t r = 0; r < d->rowCt; ++r) {
        if (!mTableTextsEqualNoCase(mColumnCell(d->columns[kDisplayTargetColumn], r), target))
            continue;
        const CmDialogTableColumn& h = d->columns[kDisplayHandlesColumn];
        if (withTable && (r >= h.handles.size() || h.handles[r] == 0))
            continue;
        rows.push_back(r);
    }
    return rows;
}

// The first variable's row count of a cell text of a variable column.
int pointsOf(const CmDialogTableColumn& column, const std::string& text) {
    for (const CmEntryItem& item : mParseCellText(column, text))
        if (item.number > 0 &&
            (item.cls == CLASS_COLUMN || item.cls == CLASS_CONSTANT || item.cls == CLASS_MATRIX))
            return mGetRCRowCt(item.cls == CLASS_CONSTANT ? 2
                               : item.cls == CLASS_MATRIX ? 4
                                                          : 3,
                               item.number);
    return 0;
}

struct Warnings {
    bool w1 = false, w2 = false, w3 = false, w4 = false;
    bool any() const { return w1 || w2 || w3 || w4; }
};

Warnings findWarnings(int oldGraphs, int newGraphs, int oldPoints, int newPoints) {
    Warnings w;
    w.w1 = newPoints == -1 && oldPoints != -1 && !rowsTargeting("Group", false).empty();
    w.w2 = newPoints != oldPoints && oldPoints > 0 && !rowsTargeting("Point", true).empty();
    w.w3 = oldGraphs <= 1 && newGraphs > 1 && !rowsTargeting("Point", false).empty();
    w.w4 = newGraphs != oldGraphs && oldGraphs > 0 && !rowsTargeting("Graph", true).empty();
    return w;
}

// Shows the warnings in order; false at the first Cancel.
bool showWarnings(const Warnings& w) {
    auto ask = [](const char* text) {
        return mMessageBox(text, "Kestrix", host::MB_OKCANCEL | host::MB_ICONSTOP) != host::IDCANCEL;
    };
    if (w.w3 &&
        !ask("In the Data Display table, you have requested that points be displayed with different "
             "attributes for each. If you have more than one graph, attributes cannot be assigned for "
             "each point."))
        return false;
    if (w.w1 && !ask("In the Data Display table, you have requested that points be displayed with different "
                     "attributes for each group. If different graphs have different numbers of points, "
                     "attributes cannot be assigned for each group."))
        return false;
    if (w.w2 && !w.w3 && !w.w1 &&
        !ask("In the Data Display table, you have assigned attributes for each point. If you change the "
             "number "
             "of points in the graph, this assignment will be discarded."))
        return false;
    if (w.w4 &&
        !ask("In the Data Display table, you have assigned attributes for each graph. If you change the "
             "number of graphs, this assignment will be discarded."))
        return false;
    return true;
}

void cleanRows(const Warnings& w) {
    if (w.w1)
        mClearDataDisplayRows("Group", true, true);
    if (w.w3)
        mClearDataDisplayRows("Point", true, false);
    if (w.w2)
        mClearDataDisplayRows("Point", false, false);
    if (w.w4)
        mClearDataDisplayRows("Graph", false, false);
}

} // namespace

bool mRecountGraphs(bool interactive, int changedColumn) {
    CmTableBookState& s = mTableBookState();
    const CmTableHandle gh = s.graphTable;
    const CmTable* t = mTableOf(gh);
    if (t == nullptr)
        return true;
    CmPushedTable pushed(gh);
    int graphs = 0, points = 0;
    for (uint32_t r = 0; r < t->rowCt; ++r) {
        bool counted = false;
        for (std::size_t c = 1; c < t->columns.size(); ++c) {
            const CmDialogTableColumn& col = t->columns[c];
            if (col.cls == SSFC_HANDLES)
                continue;
            const std::string text = mColumnCell(col, r);
            if (blank(text))
                continue;
            if (!counted) {
                ++graphs;
                counted = true;
            }
            if (col.cls == SSFC_VARIABLE) {
                const int n = pointsOf(col, text);
                if (points == 0)
                    points = n;
                else if (points != -1 && n != points)
                    points = -1;
                break;
            }
        }
    }
    if (!interactive) {
        s.graphCt = static_cast<int16_t>(graphs);
        s.pointCt = points;
        return true;
    }
    const Warnings w = findWarnings(s.graphCt, graphs, s.pointCt, points);
    s.recountWarned = w.any();
    if (w.any() && !showWarnings(w)) {
        mRevertColumn(changedColumn);
        mRecountTableRows();
        return false;
    }
    mCommitColumn(changedColumn);
    s.graphCt = static_cast<int16_t>(graphs);
    s.pointCt = points;
    cleanRows(w);
    return !w.any();
}

bool mSetGraphFactor(bool interactive, int itemCount, int pointCount, int element) {
    CmTableBookState& s = mTableBookState();
    int graphs = 1;
    for (std::size_t i = 0; i < s.factorElements.size(); ++i) {
        if (s.factorElements[i] == element)
            s.factorCounts[i] = itemCount;
        graphs *= s.factorCounts[i];
    }
    if (!interactive) {
        s.graphCt = static_cast<int16_t>(graphs);
        s.pointCt = pointCount;
        return true;
    }
    const Warnings w = findWarnings(s.graphCt, graphs, s.pointCt, pointCount);
    if (w.any() && !showWarnings(w))
        return false;
    s.graphCt = static_cast<int16_t>(graphs);
    s.pointCt = pointCount;
    cleanRows(w);
    return !w.any();
}

bool mHasDataDisplayRow(const std::string& target, bool withTable) {
    return !rowsTargeting(target, withTable).empty();
}

void mClearDataDisplayRows(const std::string& target, bool clearTarget, bool clearGroups) {
    const CmTableHandle dh = mTableBookState().dataDisplayTable;
    if (mTableOf(dh) == nullptr)
        return;
    CmPushedTable pushed(dh);
    for (uint32_t r : rowsTargeting(target, false)) {
        CmTable* d = mActiveTable();
        CmDialogTableColumn& h = d->columns[kDisplayHandlesColumn];
        if (r < h.handles.size() && h.handles[r] != 0) {
            const CmTableHandle held = h.handles[r];
            h.handles[r] = 0;
            mDestroyTable(held);
        }
        if (clearTarget)
            mSetCellText(kDisplayTargetColumn, "", true, r + 1);
        if (clearGroups)
            mSetCellText(kDisplayGroupsColumn, "", true, r + 1);
    }
}

void mDropAttributeTables(uint32_t first, uint32_t last) {
    CmTable* d = mActiveTable();
    if (d == nullptr || (d->style & TT_DATA_DISPLAY) == 0 || d->columnCt <= kDisplayHandlesColumn)
        return;
    for (uint32_t r = first; r <= last; ++r) {
        d = mActiveTable();
        CmDialogTableColumn& h = d->columns[kDisplayHandlesColumn];
        if (r >= h.handles.size())
            break;
        if (h.handles[r] != 0) {
            const CmTableHandle held = h.handles[r];
            h.handles[r] = 0;
            mDestroyTable(held);
        }
    }
}

int mDisplayItemIndex(const std::string& text) {
    for (std::size_t i = 0; i < kItemNames.size(); ++i)
        if (mTableTextsEqualNoCase(text, kItemNames[i]))
            return static_cast<int>(i);
    return -1;
}

int mDisplayItemKind(int index) {
    return index >= 0 && index < 15 ? kItemKinds[static_cast<std::size_t>(index)] : 0;
}

bool mClassifyItem(const std::string& item, int& kind, int& box) {
    kind = 0;
    box = -1;
    const int index = mDisplayItemIndex(item);
    if (index < 0)
        return mAssert("i < i2NameCt", __FILE__, __LINE__);
    kind = mDisplayItemKind(index);
    const CmTable* d = mTableOf(mTableBookState().dataDisplayTable);
    if (d == nullptr)
        return true;
    const int def = d->columns[kDisplayItemColumn].def;
    int position = 0;
    if (mMatchKeyword(def, item, position)) {
        const int count = mTableRecordWord(def + 10);
        box = mTableRecordWord(def + mTableRecordWord(def + 11) + count + position);
    }
    return true;
}

std::vector<uint8_t> mGetAllowedChoices(int column, uint32_t first, uint32_t last) {
    const CmTable* t = mActiveTable();
    if (t == nullptr || column < 0 || column >= t->columnCt)
        return {};
    const CmDialogTableColumn& c = t->columns[static_cast<std::size_t>(column)];
    const CmKeywordList list = mGetColumnKeywords(c.def);
    std::vector<uint8_t> allowed(list.texts.size(), 1);
    if ((c.flags & kColRestricted) == 0)
        return allowed;
    const CmTableBookState& s = mTableBookState();
    if (first > last)
        std::swap(first, last);
    last = std::min(last, t->rowCt);
    auto itemKindOf = [&](uint32_t r) {
        return mDisplayItemKind(mDisplayItemIndex(mColumnCell(t->columns[kDisplayItemColumn], r - 1)));
    };
    if ((c.flags & kColTarget) != 0) {
        bool pointRefused = list.texts.size() == 3 && s.graphCt > 1;
        for (uint32_t r = std::max(first, 1u); r <= last; ++r) {
            const int kind = itemKindOf(r);
            if (kind == kItemArea || kind == kItemConnect || kind == kItemLowess)
                pointRefused = true;
        }
        for (std::size_t k = 0; k < list.texts.size(); ++k) {
            const std::string shown = mShownKeyword(list.texts[k], (c.flags & kColMnemonic) != 0);
            if (mTableTextsEqualNoCase(shown, "Group") && s.pointCt == -1)
                allowed[k] = 0;
            if (mTableTextsEqualNoCase(shown, "Point") && pointRefused)
                allowed[k] = 0;
        }
        return allowed;
    }
    if ((c.flags & kColDisplay) != 0) {
        bool point = false;
        for (uint32_t r = std::max(first, 1u); r <= last; ++r)
            point = point ||
                    mTableTextsEqualNoCase(mColumnCell(t->columns[kDisplayTargetColumn], r - 1), "Point");
        if (point)
            for (std::size_t k = 0; k < list.texts.size(); ++k) {
                const int kind = mDisplayItemKind(mDisplayItemIndex(mShownKeyword(list.texts[k], true)));
                if (kind == kItemArea || kind == kItemConnect || kind == kItemLowess)
                    allowed[k] = 0;
            }
        return allowed;
    }
    mAssert("false", __FILE__, __LINE__);
    return allowed;
}

bool mCheckDataDisplayRow(uint32_t row) {
    const CmTableHandle dh = mTableBookState().dataDisplayTable;
    if (mTableOf(dh) == nullptr || row == 0)
        return false;
    CmPushedTable pushed(dh);
    const CmTable* d = mActiveTable();
    const std::string item = mColumnCell(d->columns[kDisplayItemColumn], row - 1);
    const std::string target = mColumnCell(d->columns[kDisplayTargetColumn], row - 1);
    const std::string groups = mColumnCell(d->columns[kDisplayGroupsColumn], row - 1);
    if (blank(item) || blank(target) || (mTableTextsEqualNoCase(target, "Group") && blank(groups))) {
        mTableMessage(51, -1, -1);
        return false;
    }
    const CmTableBookState& s = mTableBookState();
    if (mTableTextsEqualNoCase(target, "Point") && s.pointCt <= 0) {
        mTableMessage(54, -1, -1);
        return false;
    }
    if (mTableTextsEqualNoCase(target, "Graph") && s.graphCt <= 0) {
        mTableMessage(55, -1, -1);
        return false;
    }
    if (mTableTextsEqualNoCase(target, "Group")) {
        CmEntrySpec spec;
        mDecodeColumnSpec(d->columns[kDisplayGroupsColumn], spec);
        // An attribute table labels its groups by at most three variables: more are refused
        // here, with the entry check's own message.
        if (spec.maxItems < 0 || spec.maxItems > kMaxGroupingVariables)
            spec.maxItems = kMaxGroupingVariables;
        int start = 0, length = 0;
        if (mCheckEntry(spec, groups, false, start, length) != 0)
            return false;
    }
    return true;
}
