#include "command/dialog/table_saved.h"

#include "host/sys/disk_names.h"

#include "base/assert.h"
#include "command/dialog/table_attributes.h"
#include "command/dialog/table_book.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_display.h"
#include "host/sys/temp_files.h"
#include "host/win/msgbox.h"

#include <array>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

std::array<std::string, kMaxTableDialogs> g_files;

// ---- writing ----
class TableSavedWriter {
public:
    explicit TableSavedWriter(CmSavedBook& b) : b_(b) {}
    std::size_t put(int64_t v) {
        b_.ints.push_back(static_cast<int32_t>(v));
        return b_.ints.size() - 1;
    }
    std::size_t reserve(std::size_t n) {
        const std::size_t at = b_.ints.size();
        b_.ints.resize(at + n, 0);
        return at;
    }
    int32_t text(const std::string& t) {
        const auto at = static_cast<int32_t>(b_.texts.size());
        b_.texts += t;
        b_.texts += '\0';
        return at;
    }
    void set(std::size_t at, int64_t v) { b_.ints[at] = static_cast<int32_t>(v); }

private:
    CmSavedBook& b_;
};

int indexOf(const std::vector<CmTableHandle>& list, CmTableHandle h) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == h)
            return static_cast<int>(i);
    return -1;
}

void writeColumn(TableSavedWriter& w, const CmDialogTableColumn& c, const std::vector<CmTableHandle>& list) {
    w.put(c.storage);
    w.put(c.rowCt);
    w.put(c.touched ? 1 : 0);
    switch (c.storage) {
    case CS_LIST: {
        w.put(static_cast<int64_t>(c.texts.size()));
        int32_t first = static_cast<int32_t>(-1);
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            const int32_t at = w.text(c.texts[i]);
            if (i == 0)
                first = at;
        }
        w.put(first);
        break;
    }
    case CS_COLUMN:
        w.put(c.wsColumn);
        w.put(w.text(c.texts.empty() ? std::string() : c.texts[0]));
        break;
    case CS_ROWS: {
        int32_t first = -1;
        for (uint32_t r = 0; r < c.rowCt; ++r) {
            const int32_t at = w.text(r < c.texts.size() ? c.texts[r] : std::string());
            if (r == 0)
                first = at;
        }
        w.put(first);
        break;
    }
    case CS_CONSTANT:
        w.put(w.text(c.texts.empty() ? std::string() : c.texts[0]));
        break;
    case CS_HANDLES:
        w.put(c.rowCt);
        for (uint32_t r = 0; r < c.rowCt; ++r)
            w.put(r < c.handles.size() && c.handles[r] != 0 ? indexOf(list, c.handles[r]) : -1);
        break;
    case CS_GROUP_LABELS:
        w.put(c.rowCt);
        w.put(static_cast<int64_t>(c.groupVariables.size()));
        for (int v : c.groupVariables)
            w.put(v);
        break;
    default:
        break;
    }
}

// ---- reading: everything is checked before a table is made ----
struct SavedColumn {
    int16_t storage = CS_EMPTY;
    uint32_t rowCt = 0;
    bool touched = false;
    std::vector<std::string> texts;
    int wsColumn = 0;
    std::vector<int> handles;
    std::vector<int> groupVariables;
};

struct SavedTable {
    int element = -1;
    uint32_t rowCt = 0;
    int columnCt = 0;
    int16_t timeKind = -1, timeChoice = -1;
    uint32_t parentRow = 0;
    std::vector<SavedColumn> columns;
    bool hasStatus = false;
    int16_t statusCt = 0, statusFirst = 0, statusBox = 0;
    std::vector<uint8_t> status;
};

struct SavedData {
    int graphCt = 0, pointCt = -1;
    bool distinct = false;
    std::vector<int> factorElements, factorCounts;
    std::vector<SavedTable> tables;
};

class TableSavedReader {
public:
    explicit TableSavedReader(const CmSavedBook& b) : b_(b) {}
    bool ok() const { return ok_; }
    int32_t at(int64_t i) {
        if (i < 0 || i >= static_cast<int64_t>(b_.ints.size())) {
            ok_ = false;
            return 0;
        }
        return b_.ints[static_cast<std::size_t>(i)];
    }
    int32_t next() { return at(cursor_++); }
    void seek(int64_t i) {
        if (i < 0 || i >= static_cast<int64_t>(b_.ints.size()))
            ok_ = false;
        cursor_ = i;
    }
    // A count that the rest of the integers can hold.
    int64_t count(int64_t limit) {
        const int64_t n = next();
        if (n < 0 || n > limit || n > static_cast<int64_t>(b_.ints.size()))
            ok_ = false;
        return ok_ ? n : 0;
    }
    // The text at byte offset `offset`: inside the pool and terminated there.
    std::string text(int64_t offset) {
        if (offset < 0 || offset >= static_cast<int64_t>(b_.texts.size())) {
            ok_ = false;
            return {};
        }
        const std::size_t end = b_.texts.find('\0', static_cast<std::size_t>(offset));
        if (end == std::string::npos) {
            ok_ = false;
            return {};
        }
        return mCellFit(
            b_.texts.substr(static_cast<std::size_t>(offset), end - static_cast<std::size_t>(offset)));
    }
    // `n` consecutive texts from `offset`.
    std::vector<std::string> texts(int64_t offset, int64_t n) {
        std::vector<std::string> out;
        for (int64_t i = 0; i < n && ok_; ++i) {
            const std::size_t end = offset >= 0 && offset < static_cast<int64_t>(b_.texts.size())
                                        ? b_.texts.find('\0', static_cast<std::size_t>(offset))
                                        : std::string::npos;
            if (end == std::string::npos) {
                ok_ = false;
                break;
            }
            out.push_back(mCellFit(
                b_.texts.substr(static_cast<std::size_t>(offset), end - static_cast<std::size_t>(offset))));
            offset = static_cast<int64_t>(end) + 1;
        }
        return out;
    }
    const CmSavedBook& book() const { return b_; }
    void fail() { ok_ = false; }

private:
    const CmSavedBook& b_;
    int64_t cursor_ = 0;
    bool ok_ = true;
};

constexpr int64_t kMaxSavedRows = 100000000;

bool readColumn(TableSavedReader& r, int64_t position, int tables, SavedColumn& c) {
    r.seek(position);
    c.storage = static_cast<int16_t>(r.next());
    const int64_t rows = r.next();
    if (rows < 0 || rows > kMaxSavedRows)
        return false;
    c.rowCt = static_cast<uint32_t>(rows);
    c.touched = r.next() != 0;
    switch (c.storage) {
    case CS_LIST: {
        const int64_t n = r.count(static_cast<int64_t>(r.book().texts.size()));
        c.texts = r.texts(r.next(), n);
        if (n == 0)
            return false;
        break;
    }
    case CS_COLUMN:
        c.wsColumn = r.next();
        c.texts.assign(1, r.text(r.next()));
        break;
    case CS_ROWS: {
        if (rows > static_cast<int64_t>(r.book().texts.size()))
            return false;
        const int64_t first = r.next();
        if (rows > 0)
            c.texts = r.texts(first, rows);
        break;
    }
    case CS_CONSTANT:
        c.texts.assign(1, r.text(r.next()));
        break;
    case CS_HANDLES: {
        const int64_t n = r.count(static_cast<int64_t>(r.book().ints.size()));
        for (int64_t i = 0; i < n && r.ok(); ++i) {
            const int32_t index = r.next();
            if (index < -1 || index >= tables)
                return false;
            c.handles.push_back(index);
        }
        break;
    }
    case CS_GROUP_LABELS: {
        r.next();
        const int64_t n = r.count(kMaxGroupingVariables);
        for (int64_t i = 0; i < n && r.ok(); ++i)
            c.groupVariables.push_back(r.next());
        break;
    }
    case CS_EMPTY:
    case CS_ROW_NUMBERS:
    case CS_GRAPH_NUMBERS:
    case CS_POINT_NUMBERS:
        break;
    default:
        return false;
    }
    return r.ok();
}

bool readTable(TableSavedReader& r, int64_t position, int tables, SavedTable& t) {
    r.seek(position);
    const int64_t rows = r.next();
    const int64_t statusAt = r.next();
    const int64_t columns = r.next();
    if (!r.ok() || rows < 0 || rows > kMaxSavedRows || columns < 1 || columns > 64)
        return false;
    t.rowCt = static_cast<uint32_t>(rows);
    t.columnCt = static_cast<int>(columns);
    t.timeKind = static_cast<int16_t>(r.next());
    t.timeChoice = static_cast<int16_t>(r.next());
    const int64_t parentRow = r.next();
    if (parentRow < 0 || parentRow > kMaxSavedRows)
        return false;
    t.parentRow = static_cast<uint32_t>(parentRow);
    std::vector<int64_t> positions;
    for (int64_t c = 0; c < columns; ++c)
        positions.push_back(r.next());
    if (!r.ok())
        return false;
    for (int64_t p : positions) {
        SavedColumn c;
        if (!readColumn(r, p, tables, c))
            return false;
        t.columns.push_back(std::move(c));
    }
    if (statusAt != -1) {
        r.seek(statusAt);
        t.statusCt = static_cast<int16_t>(r.next());
        t.statusFirst = static_cast<int16_t>(r.next());
        t.statusBox = static_cast<int16_t>(r.next());
        const int64_t length = r.next();
        const int64_t offset = r.next();
        const int64_t pool = static_cast<int64_t>(r.book().texts.size());
        if (!r.ok() || t.statusCt < 0 || length < 2 * t.statusCt || length > 32767 || offset < 0 ||
            offset + length > pool)
            return false;
        t.status.assign(r.book().texts.begin() + offset, r.book().texts.begin() + offset + length);
        t.hasStatus = true;
    }
    return r.ok();
}

bool readBook(const CmSavedBook& book, SavedData& data) {
    TableSavedReader r(book);
    if (book.ints.size() < 7 || r.at(0) != static_cast<int32_t>(book.ints.size()) ||
        r.at(1) != static_cast<int32_t>(book.texts.size()))
        return false;
    r.seek(2);
    const int64_t tables = r.count(kMaxDialogElements);
    data.graphCt = r.next();
    data.pointCt = r.next();
    data.distinct = r.next() != 0;
    const int64_t pairs = r.count(kMaxDialogElements);
    if (!r.ok() || data.graphCt < 0 || data.graphCt > 32767 || data.pointCt < -1)
        return false;
    for (int64_t i = 0; i < pairs; ++i)
        data.factorElements.push_back(r.next());
    for (int64_t i = 0; i < pairs; ++i)
        data.factorCounts.push_back(r.next());
    std::vector<std::pair<int64_t, int>> index;
    for (int64_t i = 0; i < tables; ++i) {
        const int64_t position = r.next();
        const int element = r.next();
        index.emplace_back(position, element);
    }
    if (!r.ok())
        return false;
    for (const auto& [position, element] : index) {
        SavedTable t;
        t.element = element;
        if (!readTable(r, position, static_cast<int>(tables), t))
            return false;
        data.tables.push_back(std::move(t));
    }
    return true;
}

// Restores one column of the active table; false when its data no longer matches.
bool restoreColumn(int index, const SavedColumn& s, const std::vector<CmTableHandle>& made,
                   const CmTable& parent, uint32_t parentRow) {
    CmTable* t = mActiveTable();
    CmDialogTableColumn& c = t->columns[static_cast<std::size_t>(index)];
    c.storage = s.storage;
    c.rowCt = s.rowCt;
    c.touched = s.touched;
    c.texts = s.texts;
    c.wsColumn = static_cast<int16_t>(s.wsColumn);
    int start = 0, length = 0;
    switch (s.storage) {
    case CS_LIST:
        for (const std::string& text : s.texts)
            if (!mCheckCellText(index, text, c, false, start, length))
                return false;
        return true;
    case CS_COLUMN: {
        CmEntrySpec spec;
        mDecodeColumnSpec(c, spec);
        spec.columnsAllowed = true;
        spec.constantsAllowed = false;
        spec.flags = (spec.flags | kEntryColumns) & ~kEntryConstants;
        return mCheckEntry(spec, s.texts.empty() ? std::string() : s.texts[0], false, start, length) == 0;
    }
    case CS_ROWS:
        c.texts.resize(s.rowCt);
        return true;
    case CS_HANDLES:
        c.handles.clear();
        for (int i : s.handles)
            c.handles.push_back(i < 0 ? 0 : made[static_cast<std::size_t>(i)]);
        return true;
    case CS_GROUP_LABELS: {
        if (parent.columnCt <= kDisplayGroupsColumn)
            return false;
        const std::string groups = mColumnCell(parent.columns[kDisplayGroupsColumn], parentRow);
        const long n = mSetGroupLabels(groups);
        t = mActiveTable();
        return n >= 0 && t->columns[0].groupVariables == s.groupVariables &&
               static_cast<uint32_t>(n) == t->rowCt;
    }
    case CS_POINT_NUMBERS:
        return mTableBookState().pointCt >= 0 && static_cast<uint32_t>(mTableBookState().pointCt) == t->rowCt;
    default:
        return true;
    }
}

void recheckGraphTable(CmTableHandle h) {
    mOpenTable(h);
    {
        CmPushedTable pushed(h);
        CmTable* t = mActiveTable();
        for (uint32_t r = t->rowCt; r >= 1; --r)
            for (int c = 1; c < t->columnCt; ++c) {
                t = mActiveTable();
                const CmDialogTableColumn& col = t->columns[static_cast<std::size_t>(c)];
                const std::string text = mColumnCell(col, r - 1);
                int start = 0, length = 0;
                if (!text.empty() && !mCheckCellText(c, text, col, true, start, length)) {
                    mTableBookState().graphTable = 0; // no warnings while emptied
                    mSetCellText(c, "", true, r);
                    mTableBookState().graphTable = h;
                }
            }
        mRecountGraphs(false, -1);
    }
    mCloseTable(h, true);
}

} // namespace

bool mSaveTableBook(CmSavedBook& book) {
    book = CmSavedBook{};
    const std::vector<CmTableHandle> list = mTableList();
    if (list.empty())
        return false;
    TableSavedWriter w(book);
    const CmTableBookState& s = mTableBookState();
    w.put(-1);
    w.put(-1);
    w.put(static_cast<int64_t>(list.size()));
    w.put(s.graphCt);
    w.put(s.pointCt);
    w.put(s.distinctGraphs ? 1 : 0);
    w.put(static_cast<int64_t>(s.factorElements.size()));
    for (int e : s.factorElements)
        w.put(e);
    for (int c : s.factorCounts)
        w.put(c);
    const std::size_t index = w.reserve(2 * list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CmTable* t = mTableOf(list[i]);
        const std::size_t record = w.reserve(static_cast<std::size_t>(t->columnCt) + 6);
        for (int c = 0; c < t->columnCt; ++c) {
            const std::size_t at = book.ints.size();
            writeColumn(w, t->columns[static_cast<std::size_t>(c)], list);
            w.set(record + 6 + static_cast<std::size_t>(c), static_cast<int64_t>(at));
        }
        int64_t statusAt = -1;
        if (t->hasStatus) {
            statusAt = static_cast<int64_t>(book.ints.size());
            w.put(t->statusCt);
            w.put(t->statusFirst);
            w.put(t->statusBox);
            w.put(static_cast<int64_t>(t->status.size()));
            const auto offset = static_cast<int32_t>(book.texts.size());
            book.texts.append(t->status.begin(), t->status.end());
            w.put(offset);
        }
        w.set(record, t->rowCt);
        w.set(record + 1, statusAt);
        w.set(record + 2, t->columnCt);
        w.set(record + 3, t->timeKind);
        w.set(record + 4, t->timeChoice);
        w.set(record + 5, t->parentRow);
        w.set(index + 2 * i, static_cast<int64_t>(record));
        w.set(index + 2 * i + 1, t->element);
    }
    book.ints[0] = static_cast<int32_t>(book.ints.size());
    book.ints[1] = static_cast<int32_t>(book.texts.size());
    return true;
}

bool mRestoreTableBook(const CmSavedBook& book) {
    SavedData data;
    if (!readBook(book, data))
        return false;
    CmTableBookState& s = mTableBookState();
    s.graphCt = static_cast<int16_t>(data.graphCt);
    s.pointCt = data.pointCt;
    s.distinctGraphs = data.distinct;
    s.factorElements = data.factorElements;
    s.factorCounts = data.factorCounts;
    std::vector<CmTableHandle> made;
    for (const SavedTable& t : data.tables) {
        const CmTableHandle h = mCreateTable(t.element);
        if (h == 0)
            return false;
        made.push_back(h);
    }
    std::vector<std::size_t> dropped;
    for (std::size_t i = 0; i < data.tables.size(); ++i) {
        const SavedTable& saved = data.tables[i];
        const CmTableHandle h = made[i];
        mOpenTable(h);
        bool matches = true;
        {
            CmPushedTable pushed(h);
            CmTable* t = mActiveTable();
            t->rowCt = saved.rowCt;
            t->maxRows = std::max(t->maxRows, saved.rowCt);
            t->timeKind = saved.timeKind;
            t->timeChoice = saved.timeChoice;
            t->parentRow = saved.parentRow;
            const CmTable* display = mTableOf(s.dataDisplayTable);
            // Only the columns the element still has are restored (its record may have changed).
            const int columns = std::min<int>(saved.columnCt, t->columnCt);
            for (int c = 0; c < columns && matches; ++c)
                matches = restoreColumn(c, saved.columns[static_cast<std::size_t>(c)], made,
                                        display != nullptr ? *display : *t, saved.parentRow);
            t = mActiveTable();
            if (saved.hasStatus) {
                t->status = saved.status;
                t->hasStatus = true;
                t->statusCt = saved.statusCt;
                t->statusFirst = saved.statusFirst;
                t->statusBox = saved.statusBox;
                t->statusTextLen =
                    static_cast<int16_t>(saved.status.size() - 2 * static_cast<std::size_t>(saved.statusCt));
            }
        }
        mCloseTable(h, false);
        if (!matches)
            dropped.push_back(i);
        if (mTableOf(h) != nullptr && (mTableOf(h)->style & TT_GRAPH) != 0)
            recheckGraphTable(h);
    }
    for (std::size_t i : dropped) {
        const CmTableHandle h = made[i];
        const CmTable* t = mTableOf(h);
        if (t == nullptr || (t->style & TT_ATTRIBUTES) == 0)
            continue;
        const uint32_t row = t->parentRow;
        mDestroyTable(h);
        const CmTableHandle dh = s.dataDisplayTable;
        if (mTableOf(dh) == nullptr)
            continue;
        CmPushedTable pushed(dh);
        CmTable* d = mActiveTable();
        if (d->columnCt <= kDisplayHandlesColumn)
            continue;
        auto& handles = d->columns[kDisplayHandlesColumn].handles;
        for (CmTableHandle& held : handles)
            if (held == h)
                held = 0;
        mSetCellText(kDisplayGroupsColumn, "", true, row + 1);
        mSetCellText(kDisplayTargetColumn, "Graph", true, row + 1);
    }
    return true;
}

std::string mSavedBookBytes(const CmSavedBook& book) {
    std::string out;
    out.reserve(book.ints.size() * 4 + book.texts.size());
    for (int32_t v : book.ints)
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return out + book.texts;
}

bool mParseSavedBook(const std::string& bytes, CmSavedBook& book) {
    book = CmSavedBook{};
    if (bytes.size() < 8)
        return false;
    auto le = [&](std::size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]))
                 << (8 * i);
        return static_cast<int32_t>(v);
    };
    const int32_t n = le(0), t = le(4);
    if (n < 7 || t < 0 || static_cast<uint64_t>(n) * 4 + static_cast<uint64_t>(t) != bytes.size())
        return false;
    book.ints.resize(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        book.ints[static_cast<std::size_t>(i)] = le(4 * static_cast<std::size_t>(i));
    book.texts = bytes.substr(4 * static_cast<std::size_t>(n));
    return true;
}

std::string mSavedTableFile(int dialog) {
    return dialog >= 0 && dialog < kMaxTableDialogs ? g_files[static_cast<std::size_t>(dialog)]
                                                    : std::string();
}

bool mWriteSavedTables(int dialog) {
    if (dialog < 0 || dialog >= kMaxTableDialogs)
        return false;
    std::string& file = g_files[static_cast<std::size_t>(dialog)];
    CmSavedBook book;
    if (!mSaveTableBook(book)) {
        if (!file.empty())
            host::removeTemporaryFile(file);
        file.clear();
        return true;
    }
    if (file.empty())
        file = host::createTemporaryFile("ksx");
    if (file.empty())
        return false;
    std::ofstream out(host::diskPath(file), std::ios::binary | std::ios::trunc);
    const std::string bytes = mSavedBookBytes(book);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

bool mReadSavedTables(int dialog) {
    const std::string file = mSavedTableFile(dialog);
    if (file.empty())
        return true;
    std::ifstream in(host::diskPath(file), std::ios::binary);
    std::string bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    CmSavedBook book;
    if (!in || !mParseSavedBook(bytes, book)) {
        mMessageBox(file.c_str(), "Kestrix", host::MB_OK | host::MB_ICONSTOP);
        return true;
    }
    if (!mRestoreTableBook(book)) {
        // Nothing of a damaged book is kept: the dialog opens with new tables.
        mFreeTableBook();
        mMessageBox(file.c_str(), "Kestrix", host::MB_OK | host::MB_ICONSTOP);
        return true;
    }
    return true;
}

void mDeleteSavedTableFiles() {
    for (std::string& file : g_files) {
        if (!file.empty())
            host::removeTemporaryFile(file);
        file.clear();
    }
}
