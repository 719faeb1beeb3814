#include "command/dialog/table_book.h"

#include "base/assert.h"
#include "command/dialog/table_attributes.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_display.h"
#include "host/bytes/little_endian.h"

#include <algorithm>
#include <map>

namespace {

struct Entry {
    CmTableHandle table = 0;
    bool open = false;
    int element = -1;
};

struct Book {
    CmDialogRecord* record = nullptr;
    std::map<CmTableHandle, std::unique_ptr<CmTable>> tables;
    CmTableHandle nextHandle = 1;
    std::vector<Entry> list{Entry{}}; // entry 0: the attribute-table cache
    CmTableHandle active = 0;
    std::vector<CmTableHandle> stack;
    CmTableBookState state;
};

Book s_book;

Entry* entryOf(CmTableHandle h) {
    for (std::size_t i = 1; i < s_book.list.size(); ++i)
        if (s_book.list[i].table == h)
            return &s_book.list[i];
    return nullptr;
}

void setOpenMark(CmTableHandle h, bool open) {
    if (CmTable* t = mTableOf(h))
        t->open = open;
    if (Entry* e = entryOf(h))
        e->open = open;
    if (s_book.list[0].table == h)
        s_book.list[0].open = open;
}

// The word offset of column i's definition of a table element at `el` with `n` columns listed.
int columnDefAt(int el, int i) {
    return el + 21 + mTableRecordWord(el + 22 + i);
}

bool inside(int at, int count) {
    return s_book.record != nullptr && at >= 0 && count >= 0 &&
           static_cast<std::size_t>(at) + static_cast<std::size_t>(count) <= s_book.record->words().size();
}

// Words a column definition needs inside the record by class.
int columnWords(int cls) {
    switch (cls) {
    case SSFC_LABEL:
    case SSFC_HANDLES:
        return 10;
    case SSFC_KEYWORD:
        return 12;
    default:
        return 45;
    }
}

} // namespace

CmTableBookState& mTableBookState() {
    return s_book.state;
}

void mBeginTableBook(CmDialogRecord* record) {
    mFreeTableBook();
    s_book.record = record;
    s_book.state = CmTableBookState{};
}

const CmDialogRecord* mTableBookRecord() {
    return s_book.record;
}

int16_t mTableRecordWord(int at) {
    if (!inside(at, 1))
        return 0;
    return s_book.record->word(static_cast<std::size_t>(at));
}

bool mSetTableRecordWord(int at, int16_t value) {
    if (!inside(at, 1))
        return false;
    s_book.record->words()[static_cast<std::size_t>(at)] = static_cast<uint16_t>(value);
    return true;
}

CmTable* mTableOf(CmTableHandle table) {
    auto found = s_book.tables.find(table);
    return found == s_book.tables.end() ? nullptr : found->second.get();
}

CmTable* mActiveTable() {
    return mTableOf(s_book.active);
}

std::vector<CmTableHandle> mTableList() {
    std::vector<CmTableHandle> out;
    for (std::size_t i = 1; i < s_book.list.size(); ++i)
        out.push_back(s_book.list[i].table);
    return out;
}

int mTableListElement(std::size_t index) {
    return index + 1 < s_book.list.size() ? s_book.list[index + 1].element : -1;
}

void mSetAttributeCache(CmTableHandle table, int element) {
    s_book.list[0] =
        Entry{table, table != 0 && mTableOf(table) && mTableOf(table)->open, table ? element : -1};
}

CmPushedTable::CmPushedTable(CmTableHandle h) : h_(h), depth_(s_book.stack.size()) {
    mPushActiveTable(h);
}

CmPushedTable::~CmPushedTable() {
    if (s_book.stack.size() <= depth_)
        return;
    if (mTableOf(h_) != nullptr) {
        mPopActiveTable(h_);
        return;
    }
    // The table was destroyed while pushed: its stack entry goes, the one before comes back.
    const CmTableHandle before = s_book.stack.back();
    s_book.stack.pop_back();
    s_book.active = 0;
    if (before != 0 && mTableOf(before) != nullptr)
        s_book.active = before;
}

std::size_t mStackDepth() {
    return s_book.stack.size();
}

void mSetActiveTable(CmTableHandle table, bool activate) {
    if (activate) {
        if (s_book.active == table)
            return;
        if (s_book.active != 0) {
            mAssert("! hActiveTable", __FILE__, __LINE__);
            return;
        }
        if (mTableOf(table) == nullptr)
            return;
        s_book.active = table;
        return;
    }
    if (s_book.active == 0)
        return;
    if (s_book.active != table) {
        mAssert("false", __FILE__, __LINE__);
        return;
    }
    s_book.active = 0;
}

bool mIsTableActive(CmTableHandle table) {
    return table != 0 && table == s_book.active;
}

void mPushActiveTable(CmTableHandle table) {
    // A full stack is reported and the push refused: the stack never holds more than its maximum,
    // and the matching pop then finds the table still active and leaves the stack alone.
    if (s_book.stack.size() >= static_cast<std::size_t>(kTableMaxStack)) {
        mAssert("u2StackCt < TBL_MAX_STACK", __FILE__, __LINE__);
        return;
    }
    const CmTableHandle before = s_book.active;
    if (table != s_book.active) {
        if (s_book.active != 0)
            mSetActiveTable(s_book.active, false);
        mSetActiveTable(table, true);
    }
    s_book.stack.push_back(before);
}

void mPopActiveTable(CmTableHandle table) {
    if (s_book.stack.empty()) {
        mAssert("u2StackCt > 0", __FILE__, __LINE__);
        return;
    }
    if (table != s_book.active) {
        mAssert("hTable == hActiveTable", __FILE__, __LINE__);
        return;
    }
    const CmTableHandle before = s_book.stack.back();
    s_book.stack.pop_back();
    if (before != table) {
        mSetActiveTable(table, false);
        if (before != 0 && mTableOf(before) != nullptr)
            mSetActiveTable(before, true);
    }
}

namespace {

using Pushed = CmPushedTable;

bool initColumn(CmDialogTableColumn& c, int def, const CmTable& t) {
    c = CmDialogTableColumn{};
    c.def = def;
    c.cls = mTableRecordWord(def);
    if (c.cls < SSFC_KEYWORD || c.cls > SSFC_HANDLES || !inside(def, columnWords(c.cls)))
        return false;
    c.flags = mTableRecordWord(def + 1);
    c.argdef = c.cls == SSFC_KEYWORD || c.cls == SSFC_LABEL || c.cls == SSFC_HANDLES ? -1 : def + 10;
    if (c.cls == SSFC_LABEL && (c.flags & kColRowNumbers) != 0) {
        c.storage = CS_ROW_NUMBERS;
        c.rowCt = t.maxRows;
    }
    return true;
}

// The graph-factor pairs of a data-display element: the element indexes of word 18 and 19.
void takeFactorPairs(int el) {
    auto& s = s_book.state;
    const int count = mTableRecordWord(el + 18);
    if (!s.factorElements.empty() || count <= 0)
        return;
    const int list = el + mTableRecordWord(el + 19);
    if (!inside(list, count))
        return;
    for (int i = 0; i < count; ++i) {
        s.factorElements.push_back(mTableRecordWord(list + i));
        s.factorCounts.push_back(0);
    }
}

} // namespace

CmTableHandle mCreateTable(int element) {
    if (s_book.record == nullptr || element < 0 || element >= s_book.record->elementCount())
        return 0;
    const int el = s_book.record->elementAt(element);
    if (!inside(el, 22) || mTableRecordWord(el) != kElemTable)
        return 0;
    auto table = std::make_unique<CmTable>();
    CmTable& t = *table;
    t.element = element;
    t.def = el;
    t.style = mTableRecordWord(el + 9);
    int n = mTableRecordWord(el + 21);
    const bool display = (t.style & TT_DATA_DISPLAY) != 0;
    if (n < 1 || n > 64 || !inside(el + 22, n + (display ? 1 : 0)))
        return 0;
    if (display)
        ++n;
    t.columnCt = static_cast<uint16_t>(n);
    t.orderList = mTableRecordWord(el + 20);
    t.growing = (t.style & TT_ATTRIBUTES) != 0 ? 0 : 1;
    t.maxRows = t.growing ? kGrowingMaxRows : kFixedRows;
    t.rowCt = t.growing ? 0 : kFixedRows;
    t.columns.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (!initColumn(t.columns[static_cast<std::size_t>(i)], columnDefAt(el, i), t))
            return 0;
    if (display)
        takeFactorPairs(el);
    const CmTableHandle h = s_book.nextHandle++;
    t.open = true;
    s_book.tables[h] = std::move(table);
    if (s_book.list.size() == 1)
        s_book.list.reserve(11);
    s_book.list.push_back(Entry{h, true, element});
    if ((t.style & TT_ATTRIBUTES) != 0)
        s_book.list[0] = Entry{h, true, element};
    {
        Pushed pushed(h);
        CmTable& made = *mTableOf(h);
        if ((made.style & TT_GRAPH) != 0) {
            s_book.state.graphTable = h;
            mRecountGraphs(false, -1);
        }
        if ((made.style & TT_DATA_DISPLAY) != 0)
            s_book.state.dataDisplayTable = h;
        const bool batch = s_book.state.batch;
        s_book.state.batch = true;
        const int parentElement = mTableRecordWord(el + 12);
        const CmTableHandle parent = parentElement >= 0 ? mFindTable(parentElement) : 0;
        if (parent != 0) {
            const bool wasOpen = mTableOf(parent)->open;
            if (!wasOpen)
                mOpenTable(parent);
            mApplyDefaultCells(0, made.maxRows - 1);
            {
                Pushed p(parent);
                mApplyDefaultCells(0, mTableOf(parent)->maxRows - 1);
            }
            mCloseTable(parent, true);
            if (wasOpen)
                mOpenTable(parent);
        } else {
            mApplyDefaultCells(0, made.maxRows - 1);
        }
        s_book.state.batch = batch;
    }
    mCloseTable(h, true);
    return h;
}

void mOpenTable(CmTableHandle h) {
    CmTable* t = mTableOf(h);
    if (t == nullptr)
        return;
    if (mIsTableActive(h)) {
        mAssert("! mIsTableActive( hTable )", __FILE__, __LINE__);
        return;
    }
    if (t->open) {
        mAssert("! ptableActive->bOpen", __FILE__, __LINE__);
        return;
    }
    Pushed pushed(h);
    setOpenMark(h, true);
}

void mCloseTable(CmTableHandle h, bool commit) {
    CmTable* t = mTableOf(h);
    if (t == nullptr)
        return;
    if (mIsTableActive(h)) {
        mAssert("hActiveTable != hTable", __FILE__, __LINE__);
        return;
    }
    Pushed pushed(h);
    bool restored = false;
    for (std::size_t c = 0; c < t->columns.size(); ++c) {
        if (!t->columns[c].backup)
            continue;
        if (commit) {
            t->columns[c].backup.reset();
        } else {
            mRevertColumn(static_cast<int>(c));
            restored = true;
        }
    }
    if (restored)
        mRecountTableRows();
    if (commit && s_book.state.statusChanged && t->hasStatus)
        mRebuildStatusBlock(*t);
    s_book.state.statusChanged = false;
    setOpenMark(h, false);
}

void mBeginTableChange(int column) {
    CmTable* t = mActiveTable();
    if (t == nullptr || column < 0 || column >= t->columnCt)
        return;
    CmDialogTableColumn& c = t->columns[static_cast<std::size_t>(column)];
    const bool touchedBefore = c.touched;
    c.touched = true;
    if ((t->style & TT_ATTRIBUTES) != 0 && mHasCyclingLabels(*t) && t->columnCt > 1)
        t->columns[1].touched = true;
    if ((c.flags & kColMarksFill) != 0 && t->columnCt > 3)
        t->columns[3].touched = true;
    // Backups live between a table's open and its close only.
    if (!t->open)
        return;
    if (c.backup) {
        if ((t->style & TT_GRAPH) == 0)
            return;
        c.backup.reset();
    }
    auto copy = std::make_shared<CmDialogTableColumn>(c);
    copy->backup.reset();
    copy->touched = touchedBefore;
    c.backup = std::move(copy);
}

void mRevertColumn(int column) {
    CmTable* t = mActiveTable();
    if (t == nullptr || column < 0 || column >= t->columnCt)
        return;
    CmDialogTableColumn& c = t->columns[static_cast<std::size_t>(column)];
    if (!c.backup)
        return;
    CmDialogTableColumn old = *c.backup;
    old.backup.reset();
    c = std::move(old);
}

void mCommitColumn(int column) {
    CmTable* t = mActiveTable();
    if (t != nullptr && column >= 0 && column < t->columnCt)
        t->columns[static_cast<std::size_t>(column)].backup.reset();
}

void mDestroyTable(CmTableHandle h) {
    CmTable* t = mTableOf(h);
    if (t == nullptr)
        return;
    if (s_book.state.graphTable == h)
        s_book.state.graphTable = 0;
    if (s_book.state.dataDisplayTable == h)
        s_book.state.dataDisplayTable = 0;
    if (s_book.state.statusTable == h)
        s_book.state.statusTable = 0;
    // Attribute tables held by a data-display table go with it.
    std::vector<CmTableHandle> owned;
    for (const CmDialogTableColumn& c : t->columns)
        for (CmTableHandle held : c.handles)
            if (held != 0)
                owned.push_back(held);
    if (s_book.active == h) {
        // Still active (a destroy from inside an operation on it): the stack forgets it.
        for (CmTableHandle& s : s_book.stack)
            if (s == h)
                s = 0;
        s_book.active = 0;
    }
    for (CmTableHandle& s : s_book.stack)
        if (s == h)
            s = 0;
    s_book.tables.erase(h);
    for (std::size_t i = 1; i < s_book.list.size(); ++i)
        if (s_book.list[i].table == h) {
            s_book.list.erase(s_book.list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    if (s_book.list[0].table == h)
        s_book.list[0] = Entry{};
    for (CmTableHandle held : owned)
        mDestroyTable(held);
}

void mFreeTableBook() {
    s_book.stack.clear();
    s_book.active = 0;
    while (s_book.list.size() > 1)
        mDestroyTable(s_book.list.back().table);
    s_book.tables.clear();
    s_book.list.assign(1, Entry{});
    s_book.state.factorElements.clear();
    s_book.state.factorCounts.clear();
    s_book.state.graphTable = s_book.state.dataDisplayTable = s_book.state.statusTable = 0;
}

CmTableHandle mFindTable(int element) {
    if (s_book.list[0].table != 0 && s_book.list[0].element == element)
        return s_book.list[0].table;
    for (std::size_t i = 1; i < s_book.list.size(); ++i)
        if (s_book.list[i].element == element)
            return s_book.list[i].table;
    return 0;
}

uint32_t mGetTableMaxRows(CmTableHandle h) {
    Pushed pushed(h);
    const CmTable* t = mActiveTable();
    return t == nullptr ? 0 : t->maxRows;
}

CmTableHandle mGetRowTable(int column, uint32_t row) {
    const CmTable* t = mActiveTable();
    if (t == nullptr || column < 0 || column >= t->columnCt)
        return 0;
    const CmDialogTableColumn& c = t->columns[static_cast<std::size_t>(column)];
    if (c.storage != CS_HANDLES || row >= c.handles.size())
        return 0;
    return c.handles[row];
}

bool mSetRowTable(int column, uint32_t row, CmTableHandle stored) {
    CmTable* t = mActiveTable();
    if (t == nullptr || column < 0 || column >= t->columnCt || row >= t->maxRows)
        return false;
    CmDialogTableColumn& c = t->columns[static_cast<std::size_t>(column)];
    if (c.cls != SSFC_HANDLES)
        return mAssert("pcolumn->i2Class == SSFC_HANDLES", __FILE__, __LINE__);
    c.storage = CS_HANDLES;
    if (c.handles.size() <= row)
        c.handles.resize(row + 1, 0);
    c.handles[row] = stored;
    c.rowCt = std::max<uint32_t>(c.rowCt, row + 1);
    return true;
}

namespace {
uint32_t largestRows(const CmTable& t) {
    uint32_t rows = 0;
    for (const CmDialogTableColumn& c : t.columns)
        if (c.storage <= CS_HANDLES)
            rows = std::max(rows, c.rowCt);
    return rows;
}
} // namespace

void mRecountTableRows() {
    CmTable* t = mActiveTable();
    if (t == nullptr)
        return;
    uint32_t rows = largestRows(*t);
    CmTable* parent = nullptr;
    if (const int pe = mTableRecordWord(t->def + 12); pe >= 0 && t->def >= 0)
        parent = mTableOf(mFindTable(pe));
    if (parent != nullptr && parent != t) {
        rows = std::max(rows, largestRows(*parent));
        parent->rowCt = rows;
    }
    t->rowCt = rows;
}

bool mClearTable(CmTableHandle h) {
    CmTable* t = mTableOf(h);
    if (t == nullptr)
        return false;
    Pushed pushed(h);
    t = mActiveTable();
    if (t == nullptr)
        return false;
    if ((t->style & (TT_GRAPH | TT_DATA_DISPLAY)) != 0) {
        for (std::size_t c = 1; c < t->columns.size(); ++c) {
            CmDialogTableColumn& col = t->columns[c];
            if (col.storage == CS_HANDLES)
                for (CmTableHandle held : std::vector<CmTableHandle>(col.handles))
                    mDestroyTable(held);
            t = mActiveTable();
            CmDialogTableColumn& again = t->columns[c];
            const int def = again.def;
            const int16_t cls = again.cls, flags = again.flags;
            const int argdef = again.argdef;
            again = CmDialogTableColumn{};
            again.def = def, again.cls = cls, again.flags = flags, again.argdef = argdef;
        }
        mRecountTableRows();
        mApplyDefaultCells(0, t->maxRows - 1);
        if ((t->style & TT_GRAPH) != 0)
            mRecountGraphs(false, -1);
        return true;
    }
    if ((t->style & TT_ATTRIBUTES) != 0)
        return mSetAttributeDefaults(h);
    // Annotation tables: the defaults of every row in use.
    if (t->rowCt > 0)
        return mFillRowDefaults(0, t->rowCt - 1, -1);
    return true;
}

void mResetTables() {
    const std::vector<CmTableHandle> list = mTableList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        CmTable* t = mTableOf(*it);
        if (t == nullptr)
            continue;
        if ((t->style & (TT_GRAPH | TT_DATA_DISPLAY)) != 0)
            mClearTable(*it);
        else
            mDestroyTable(*it);
    }
}

std::vector<CmTableHandle> mOpenBoxTables(int box) {
    std::vector<CmTableHandle> out;
    const CmDialogRecord* r = s_book.record;
    if (r == nullptr || box < 0 || box >= r->boxCount())
        return out;
    for (int e = r->boxWord(box, 4); e <= r->boxWord(box, 5) && e < r->elementCount(); ++e) {
        if (e < 0 || r->elementWord(e, 0) != kElemTable)
            continue;
        CmTableHandle h = mFindTable(e);
        if (h == 0 && (mTableRecordWord(r->elementAt(e) + 9) & TT_ATTRIBUTES) == 0)
            h = mCreateTable(e);
        CmTable* t = mTableOf(h);
        if (t == nullptr || t->open)
            continue;
        mOpenTable(h);
        out.push_back(h);
    }
    return out;
}

void mCloseBoxTables(const std::vector<CmTableHandle>& tables, bool commit) {
    for (CmTableHandle h : tables)
        if (CmTable* t = mTableOf(h); t != nullptr && t->open) {
            // The table whose cell held the focus is still active: it is deactivated first.
            if (mIsTableActive(h))
                mSetActiveTable(h, false);
            mCloseTable(h, commit);
        }
}

void mCreateMissingTables() {
    const CmDialogRecord* r = s_book.record;
    if (r == nullptr || r->boxCount() < 1)
        return;
    for (int e = r->boxWord(0, 4); e >= 0 && e <= r->boxWord(0, 5) && e < r->elementCount(); ++e)
        if (r->elementWord(e, 0) == kElemTable && mFindTable(e) == 0 &&
            (mTableRecordWord(r->elementAt(e) + 9) & TT_ATTRIBUTES) == 0)
            mCreateTable(e);
}

int mAddRecordText(const std::string& text) {
    if (s_book.record == nullptr)
        return -1;
    std::vector<uint16_t>& w = s_book.record->words();
    const std::size_t pool = static_cast<uint16_t>(mTableRecordWord(kHdrTextPool));
    const std::size_t length = static_cast<uint16_t>(mTableRecordWord(kHdrTextPoolLength));
    // Only a pool that ends the record can grow in place.
    if (pool + (length + 1) / 2 != w.size())
        return -1;
    if (length + text.size() + 2 > 32767 || (w.size() + text.size() / 2 + 2) * 2 > 65535)
        return -1;
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < length; ++i)
        bytes.push_back(static_cast<uint8_t>(w[pool + i / 2] >> (8 * (i % 2))));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    const std::size_t newLength = bytes.size();
    if (bytes.size() % 2 != 0)
        bytes.push_back(0);
    w.resize(pool);
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        w.push_back(host::le::getU16(&bytes[i]));
    w[kHdrTextPoolLength] = static_cast<uint16_t>(newLength);
    w[kHdrSize] = static_cast<uint16_t>(w.size() * 2);
    return static_cast<int>(length);
}
