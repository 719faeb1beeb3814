// The table book of a generated-dialog run: the tables of the dialog's table elements (element
// kind 21), each a small sheet of text cells with a row-label column and value columns. Every
// access goes through the active-table stack: an operation pushes the table it works on and pops
// it before it returns, so operations nest freely. Tables are plain owned objects addressed by a
// handle (0 = none); a handle of a destroyed table finds nothing.
//
// Cells hold at most 80 characters; longer texts are cut when stored. Column data lives once for
// all rows while a column holds one value, a cycling list or a worksheet column; per-row storage
// is made only when single cells are written. The first change of a column after its table was
// opened keeps a backup that a close with revert puts back.
#pragma once
#include "base/types.h"
#include "command/dialog/dialog_record.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using CmTableHandle = uint32_t;

inline constexpr int kTableMaxStack = 10;
inline constexpr int kCellChars = 80; // a cell's text; 81 bytes with the terminator
inline constexpr uint32_t kGrowingMaxRows = 100;
inline constexpr uint32_t kFixedRows = 8;
inline constexpr uint32_t kRowLimitForCellEdits = 1000;

// Style bits (element word 9).
enum : int16_t {
    TT_HSCROLL = 0x01,
    TT_GRAPH = 0x02,
    TT_DATA_DISPLAY = 0x04,
    TT_ATTRIBUTES = 0x08,
    TT_ANNOTATION_ELEMENT = 0x10,
    TT_TALL_HEADER = 0x20,
    TT_VSCROLL = 0x40,
    TT_NO_CYCLE = 0x80,
};

// Column classes (column definition word 0).
enum : int16_t {
    SSFC_KEYWORD = 0,
    SSFC_CYCLE = 1,
    SSFC_TEXT = 2,
    SSFC_VARIABLE = 3,
    SSFC_CODE = 4,
    SSFC_LABEL = 5,
    SSFC_HANDLES = 6,
};

// Storage kinds of a column.
enum : int16_t {
    CS_EMPTY = 0,
    CS_LIST = 1,
    CS_COLUMN = 2,
    CS_ROWS = 3,
    CS_CONSTANT = 4,
    CS_HANDLES = 5,
    CS_ROW_NUMBERS = 6,
    CS_GROUP_LABELS = 7,
    CS_GRAPH_NUMBERS = 8,
    CS_POINT_NUMBERS = 9,
};

// Column flag bits (column definition word 1).
enum : int16_t {
    kColMnemonic = 0x001,
    kColNoKeywords = 0x002,
    kColMoveDown = 0x004,
    kColRowNumbers = 0x008,
    kColDropDown = 0x010,
    kColRestricted = 0x020,
    kColTarget = 0x040,
    kColDisplay = 0x080,
    kColFonts = 0x100,
    kColAlwaysWrite = 0x200,
    kColMarksFill = 0x400,
    kColCodeNumbers = 0x800,
    kColNextNeighbour = 0x1000,
    kColPrevNeighbour = 0x2000,
};

inline constexpr int kMaxGroupingVariables = 3;

struct CmDialogTableColumn {
    int def = -1; // word offset of the column definition in the record
    int16_t cls = 0;
    int16_t flags = 0;
    int argdef = -1; // word offset of the argument definition (definition word 10), -1 when none
    int16_t storage = CS_EMPTY;
    int16_t subColumns = 1;
    uint32_t rowCt = 0;
    // CS_LIST entries, CS_ROWS rows, CS_CONSTANT (one text), CS_COLUMN (the typed text).
    std::vector<std::string> texts;
    int16_t wsColumn = 0;                              // CS_COLUMN
    std::vector<CmTableHandle> handles;                // CS_HANDLES
    std::vector<int> groupVariables;                   // CS_GROUP_LABELS: column numbers
    std::vector<std::vector<std::string>> groupValues; // their distinct values as shown
    bool touched = false;
    std::shared_ptr<CmDialogTableColumn> backup;
};

struct CmTable {
    int element = -1;
    int def = -1; // word offset of the element record
    uint16_t columnCt = 0;
    int16_t orderList = 0;
    std::vector<CmDialogTableColumn> columns;
    int16_t growing = 1;
    uint32_t maxRows = 0;
    uint32_t rowCt = 0;
    bool open = false;
    int16_t style = 0;
    uint32_t parentRow = 0;
    std::vector<uint8_t> status; // empty: no status block
    bool hasStatus = false;
    int16_t statusCt = 0, statusFirst = 0, statusBox = 0, statusTextLen = 0;
    int16_t timeKind = -1, timeChoice = -1;
};

// ---- the book ----
// Starts a book for `record` (which must outlive it) and resets the book-wide state; frees any
// book that was left.
void mBeginTableBook(CmDialogRecord* record);
// The record the book reads; null when no book is open.
const CmDialogRecord* mTableBookRecord();
// A word of the book's record; 0 for a position outside it.
int16_t mTableRecordWord(int at);
// Rewrites a word of the book's record (the attribute-box and time-scale layouts); false outside.
bool mSetTableRecordWord(int at, int16_t value);

CmTableHandle mCreateTable(int element);
void mDestroyTable(CmTableHandle table);
void mFreeTableBook();
CmTableHandle mFindTable(int element);
void mOpenTable(CmTableHandle table);
void mCloseTable(CmTableHandle table, bool commit);
void mSetActiveTable(CmTableHandle table, bool activate);
bool mIsTableActive(CmTableHandle table);
void mPushActiveTable(CmTableHandle table);
void mPopActiveTable(CmTableHandle table);
uint32_t mGetTableMaxRows(CmTableHandle table);
CmTableHandle mGetRowTable(int column, uint32_t row);
bool mSetRowTable(int column, uint32_t row, CmTableHandle stored);
void mRecountTableRows();
void mResetTables();
bool mClearTable(CmTableHandle table);

// Pushes a table for the length of a scope (a table destroyed meanwhile is popped quietly).
class CmPushedTable {
public:
    explicit CmPushedTable(CmTableHandle table);
    ~CmPushedTable();
    CmPushedTable(const CmPushedTable&) = delete;
    CmPushedTable& operator=(const CmPushedTable&) = delete;

private:
    CmTableHandle h_;
    std::size_t depth_;
};

// The active table (null when none) and a table by handle (null when there is none).
CmTable* mActiveTable();
CmTable* mTableOf(CmTableHandle table);
// The tables in list order (entry 0, the attribute-table cache, left out).
std::vector<CmTableHandle> mTableList();
int mTableListElement(std::size_t index);
// Entry 0 of the list (the attribute table being edited or written).
void mSetAttributeCache(CmTableHandle table, int element);
std::size_t mStackDepth();

// Starts a change of column `column` of the active table: marks it touched and keeps a backup.
void mBeginTableChange(int column);
// Puts column `column` back from its backup (the change is undone).
void mRevertColumn(int column);
// Drops the backup of column `column` (the change is final).
void mCommitColumn(int column);

// The tables of box `box`'s table elements, created when missing (attribute tables excepted:
// their data-display rows make them) and opened; closed again with commit or revert.
std::vector<CmTableHandle> mOpenBoxTables(int box);
void mCloseBoxTables(const std::vector<CmTableHandle>& tables, bool commit);
// Creates the tables of the record's main box that do not exist yet (a run that generates without
// showing its boxes).
void mCreateMissingTables();
// Appends a text to the record's text pool when the pool ends the record; its offset, else -1.
int mAddRecordText(const std::string& text);

// Book-wide state.
struct CmTableBookState {
    CmTableHandle graphTable = 0;
    CmTableHandle dataDisplayTable = 0;
    int16_t graphCt = 0;
    int32_t pointCt = -1;
    bool distinctGraphs = false;
    std::vector<int> factorElements;
    std::vector<int> factorCounts;
    bool statusChanged = false;
    CmTableHandle statusTable = 0;
    bool batch = false;
    // The last interactive recount of the graph table showed a warning: the edit that caused it
    // was then settled by the user's answer (kept on OK, undone on Cancel), not refused.
    bool recountWarned = false;
};
CmTableBookState& mTableBookState();
