#include "files/conversion/foreign_read.h"

#include "base/assert.h"
#include "base/printf_format.h"
#include "command/runtime_error_stack.h"
#include "files/conversion/column_store.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/io_binding.h"
#include "files/conversion/worksheet_cell_converter.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr INT4 kMaxColumns = 4000;
constexpr INT4 kNoRow = -1;

struct ReadState {
    std::unique_ptr<_EFILEOPTIONS> kept, working, save;
    bool swapped = false;
    bool sizeRefused = false;
    bool cellsIgnoredShown = false;
    INT4 announcedRows = 0;
};

ReadState& rs() {
    static ReadState s;
    return s;
}

std::unique_ptr<_EFILEOPTIONS> zeroOptions() {
    auto options = std::make_unique<_EFILEOPTIONS>();
    std::memset(options.get(), 0, sizeof(_EFILEOPTIONS));
    return options;
}

_EFILEOPTIONS& ensure(std::unique_ptr<_EFILEOPTIONS>& slot) {
    if (!slot)
        slot = zeroOptions();
    return *slot;
}

bool runtimeErrorPending() {
    return mGetRunTimeErrorCount() > 0;
}

// A row option at or past the rows becomes 0; rows typed from 1 become rows from 0.
void normaliseRowOptions(_EFILEOPTIONS& o, const _PREVIEWINFO& state) {
    if (o.enFileType == FILE_KSW11 || o.enFileType == FILE_KSP) {
        o.i4DataRows = 0;
        o.bIgnoreBlankRows = false;
        o.i4NumMissFromKind = 0;
        o.i4NumMissToKind = 0;
        o.szTextMissFrom[0] = '\0';
        o.szTextMissTo[0] = '\0';
        o.i4NamesRowGiven = 0;
        o.i4FirstDataRowGiven = 0;
    }
    if (o.i4NamesRowGiven > 0)
        o.i4NamesRow = o.i4NamesRowGiven - 1;
    if (o.i4FirstDataRowGiven > 0)
        o.i4FirstDataRow = o.i4FirstDataRowGiven - 1;
    if (o.i4NamesRow < 0 || static_cast<UINT4>(o.i4NamesRow) >= state.u4Rows)
        o.i4NamesRow = 0;
    if (o.i4FirstDataRow < 0 || static_cast<UINT4>(o.i4FirstDataRow) >= state.u4Rows)
        o.i4FirstDataRow = 0;
}

// Automatic names row and first data row from what the scan found.
void resolveAutomaticRows(_EFILEOPTIONS& o, _PREVIEWINFO& state) {
    const INT4 first = state.i4FirstDataRow == kNoRow ? 0 : state.i4FirstDataRow;
    if (o.bVarNames && o.i4NamesUseRow == 0)
        o.i4NamesRow = first;
    if (o.i4FirstDataUseRow == 0)
        o.i4FirstDataRow = o.bVarNames ? o.i4NamesRow + 1 : first;
    if (o.i4FirstDataRow == kNoRow)
        o.i4FirstDataRow = 0;
}

// The worksheet item of a project that the passes read in place of a file (empty: a file).
std::string& projectItem() {
    static std::string item;
    return item;
}

ProjectWorksheetReader& projectWorksheetReader() {
    static ProjectWorksheetReader reader = nullptr;
    return reader;
}

bool convertPass(const char* path) {
    bool ok = false;
    if (!projectItem().empty()) {
        const ProjectWorksheetReader reader = projectWorksheetReader();
        ok = reader != nullptr &&
             reader(path, projectItem(), mReadCellCallback, mWorkingOpenOptions(), mPreviewInfo().bFirstPass);
    } else {
        std::string name(path);
        name.push_back('\0');
        // mReadCellCallback takes runs of numbers.
        mPreviewInfo().bNumberRuns = true;
        ok = KsxEFileConvertFrom(&mConversionTime(), mIOHandle(), nullptr, name.data(), mReadCellCallback,
                                 mPreviewInfo().bFirstPass);
        mPreviewInfo().bNumberRuns = false;
    }
    // Whatever was read stays in the worksheet, also when the conversion stopped part-way.
    const bool stored = mFlushConvertedCells();
    return ok && stored;
}

void pushLibraryError() {
    if (rs().sizeRefused || !mIsConversionLibraryBound())
        return;
    // A conversion the user declined (No to reading the file as text) ends with no error: there
    // is nothing to report.
    if (const INT2 code = mIOLibrary().EFileGetLastError(mIOHandle()); code != 0)
        mPushRunTimeError(mMapConversionError(code));
}

INT2 sizeRecord(_DATATYPE& cell) {
    _PREVIEWINFO& state = mPreviewInfo();
    rs().announcedRows = cell.i4Row;
    INT4 rows = cell.i4Row < 0 ? 0 : cell.i4Row;
    INT4 columns = cell.i4Col < 0 ? 0 : cell.i4Col;
    if (!mCheckConversionSize(rows, columns))
        return 0;
    state.u4Rows = static_cast<UINT4>(rows);
    state.u4Cols = static_cast<UINT4>(columns);
    if (state.bMerge && !mCheckMergeOverwrite(columns)) {
        rs().sizeRefused = true;
        return 0;
    }
    if (!state.bFirstPass && !state.bMerge) {
        mResetWorksheetVariables();
        if (mGetErrorCount() > 0) {
            mClearMessages();
            mMessageBox(MSG_UNABLE_TO_LOAD_WORKSHEET, CmString(MSG_LOAD_WORKSHEET_CAPTION).c_str(),
                        host::MB_ICONINFORMATION);
            return 0;
        }
    }
    if (state.bFirstPass) {
        normaliseRowOptions(mWorkingOpenOptions(), state);
        if (!mAllocateColumnInfo(static_cast<UINT4>(columns) + 1, state)) {
            mPushRunTimeError(8);
            return 0;
        }
        if (state.bPreviewOnly) {
            const UINT4 storeRows = std::min<UINT4>(static_cast<UINT4>(rows), 101);
            if (!mAllocatePreviewStore(storeRows, static_cast<UINT4>(columns))) {
                mPushRunTimeError(8);
                return 0;
            }
            // The store keeps at most 101 rows; the announced count is restored for the load.
            state.u4Rows = storeRows;
        }
    }
    return runtimeErrorPending() ? 0 : 1;
}

// Lines of numbers (a DT_NUMBER_RUN record): the cells are stored as one by one, row after row,
// column after column, with the rows that every column takes as plain numbers stored together.
// Only cells that go one by one can fail or stop the reading, and they go in the same order.
INT2 numberRun(const _DATATYPE& run) {
    const _PREVIEWINFO& state = mPreviewInfo();
    const auto& lines = run.u.run;
    const auto at = [&](INT4 c, INT4 r) {
        return lines.pValues + static_cast<size_t>(c) * static_cast<size_t>(lines.i4Stride) +
               static_cast<size_t>(r);
    };
    INT4 rows = lines.i4Rows, columns = lines.i4Columns;
    const bool store = !state.bFirstPass && run.i4Row >= 0 && run.i4Col >= 0;
    if (store) {
        // Cells past the worksheet's rows and columns would be ignored.
        const auto room = [](UINT4 size, INT4 first, INT4 wanted) {
            return static_cast<UINT4>(first) >= size
                       ? 0
                       : static_cast<INT4>(
                             std::min<UINT4>(size - static_cast<UINT4>(first), static_cast<UINT4>(wanted)));
        };
        rows = room(state.u4Rows, run.i4Row, rows);
        columns = room(state.u4Cols, run.i4Col, columns);
    }
    // Per column, the end of its numbers read as plain from a row before on (none read yet).
    std::vector<INT4> plainEnd(store ? static_cast<size_t>(columns) : 0, 0);
    for (INT4 done = 0; done < rows;) {
        INT4 together = store ? rows - done : 0;
        for (INT4 c = 0; c < columns && together > 0; ++c) {
            together = mPlainNumberRoom(static_cast<UINT4>(run.i4Col + c), run.i4Row + done, together);
            if (together == 0)
                break;
            INT4& end = plainEnd[static_cast<size_t>(c)];
            if (end <= done)
                end = done + mLeadingPlainNumbers(at(c, done), rows - done);
            together = std::min(together, end - done);
        }
        if (together > 0) {
            for (INT4 c = 0; c < columns; ++c)
                if (!mStoreNumberRun(static_cast<UINT4>(run.i4Col + c), run.i4Row + done, at(c, done),
                                     together)) {
                    mMessageBox(MSG_UNABLE_TO_LOAD_WORKSHEET, CmString(MSG_LOAD_WORKSHEET_CAPTION).c_str(),
                                host::MB_ICONINFORMATION);
                    return 0;
                }
            done += together;
            continue;
        }
        // A row one cell at a time.
        for (INT4 c = 0; c < columns; ++c) {
            _DATATYPE cell;
            std::memset(&cell, 0, sizeof cell);
            cell.iType = DT_REAL;
            cell.i4Col = run.i4Col + c;
            cell.i4Row = run.i4Row + done;
            cell.u.dValue = *at(c, done);
            if (mReadCellCallback(&cell, 0) == 0)
                return 0;
        }
        ++done;
    }
    return 1;
}

} // namespace

SessionTimePattern::SessionTimePattern() {
    g_TimeCls.mPackFormat(m_packed);
}

SessionTimePattern::~SessionTimePattern() {
    g_TimeCls.mUnpackFormat(m_packed);
}

// ---- option records ----

_EFILEOPTIONS& mWorkingOpenOptions() {
    return ensure(rs().working);
}

_EFILEOPTIONS& mSaveOptions() {
    return ensure(rs().save);
}

_EFILEOPTIONS& mKeptOpenOptions() {
    return ensure(rs().kept);
}

void mDiscardWorkingOptions() {
    rs().working.reset();
    rs().save.reset();
}

bool mResetConversionOptions() {
    ReadState& s = rs();
    mDiscardPreviewInfo();
    mPreviewInfo();
    s.save = zeroOptions();
    s.working = zeroOptions();
    if (!mBindConversionLibrary()) {
        mPushRunTimeError(8);
        return false;
    }
    const ConversionLibrary& lib = mIOLibrary();
    if (!lib.EFileGetSaveOptionSettings(mIOHandle(), nullptr, s.save.get(), &mPreviewInfo()) ||
        !lib.EFileGetOptionSettings(mIOHandle(), nullptr, s.working.get(), &mPreviewInfo()))
        mPushRunTimeError(mMapConversionError(lib.EFileGetLastError(mIOHandle())));
    mKeptOpenOptions() = *s.working;
    s.swapped = false;
    return false;
}

void mSaveOpenOptions() {
    mKeptOpenOptions() = mWorkingOpenOptions();
}

void mRestoreOpenOptions() {
    mWorkingOpenOptions() = mKeptOpenOptions();
}

void mGetOpenOptions(_EFILEOPTIONS& out) {
    out = rs().swapped ? mKeptOpenOptions() : mWorkingOpenOptions();
}

INT4 mMapConversionError(INT2 code) {
    switch (code) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 8;
    case 3:
        return 2;
    case 4:
        return 31;
    case 5:
        return 30;
    case 6:
        return 28;
    case 7:
        return 33;
    case 8:
        return 34;
    case 9:
        return 32;
    case 12:
        return 36;
    default:
        return 35;
    }
}

bool mConversionSizeRefused() {
    return rs().sizeRefused;
}

INT4 mAnnouncedRows() {
    return rs().announcedRows;
}

// ---- the conversion ----

extern "C" bool KsxEFileConvertFrom(IoDateTime* time, void* handle, void* owner, char* path,
                                    EFILE_READ_FN read, bool flag) {
    if (!mBindConversionLibrary())
        return false;
    const ConversionLibrary& lib = mIOLibrary();
    const INT4 native = lib.IsKestrixWks(path);
    if (native == 1 || native == 2) {
        if (!handle)
            return mAssert("pEFInfo", __FILE__, __LINE__);
        if (!read)
            return mAssert("UserFn", __FILE__, __LINE__);
        // The program reads its own compound worksheets, cell by cell from the open storage.
        host::Storage* raw = nullptr;
        if (host::openStorageFile(path, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &raw) != host::S_OK ||
            raw == nullptr)
            return false;
        const bool converted = mConvertWorksheetFile(raw, read, 0, mWorkingOpenOptions(), flag);
        raw->release();
        return converted;
    }
    return lib.EFileConvertFrom(time, handle, owner, path, read, mPreviewInfo().bFirstPass);
}

bool mConvertFileIn(const char* path, bool previewOnly) {
    ReadState& s = rs();
    mForgetColumnChanges();
    _PREVIEWINFO& state = mPreviewInfo();
    mFreePreviewStore();
    state.bColumnsPrepared = false;
    s.sizeRefused = false;
    const auto finish = [&](bool result) {
        state.bFirstPass = false;
        s.cellsIgnoredShown = false;
        return result;
    };
    if (!mBindConversionLibrary())
        return finish(false);
    const ConversionLibrary& lib = mIOLibrary();
    _EFILEOPTIONS& options = mWorkingOpenOptions();
    if (!lib.EFileGetOptionSettings(mIOHandle(), path, &options, &state)) {
        mPushRunTimeError(mMapConversionError(lib.EFileGetLastError(mIOHandle())));
        return finish(false);
    }
    state.bPreviewOnly = previewOnly;
    state.bFirstPass = true;
    state.i4FirstDataRow = kNoRow;
    if (!convertPass(path)) {
        pushLibraryError();
        return finish(false);
    }
    state.bFirstPass = false;
    if (!previewOnly)
        state.u4Rows = static_cast<UINT4>(s.announcedRows < 0 ? 0 : s.announcedRows);
    resolveAutomaticRows(options, state);
    if (!previewOnly && !convertPass(path)) {
        pushLibraryError();
        return finish(false);
    }
    return finish(true);
}

bool mConvertProjectWorksheet(const std::string& path, const std::string& item, bool previewOnly) {
    ReadState& s = rs();
    // The options of the project's worksheet are those of a native worksheet; the user's own
    // settings are kept aside and come back for the next conversion.
    if (s.swapped)
        mWorkingOpenOptions() = mKeptOpenOptions();
    else
        mKeptOpenOptions() = mWorkingOpenOptions();
    s.swapped = true;
    _PREVIEWINFO& state = mPreviewInfo();
    s.sizeRefused = false;
    projectItem() = item;
    // Columns that the preview of this very item prepared are loaded in one pass.
    if (!previewOnly && state.bColumnsPrepared && item == state.szPreparedPath) {
        state.u4Rows = static_cast<UINT4>(s.announcedRows < 0 ? 0 : s.announcedRows);
        const bool ok = convertPass(path.c_str());
        projectItem().clear();
        s.cellsIgnoredShown = false;
        return ok;
    }
    mFreePreviewStore();
    state.bColumnsPrepared = false;
    const auto finish = [&](bool result) {
        projectItem().clear();
        state.bFirstPass = false;
        s.cellsIgnoredShown = false;
        return result;
    };
    _EFILEOPTIONS& options = mWorkingOpenOptions();
    options.enFileType = FILE_KSW;
    state.bPreviewOnly = previewOnly;
    state.bFirstPass = true;
    state.i4FirstDataRow = kNoRow;
    if (!convertPass(path.c_str()))
        return finish(false);
    state.bFirstPass = false;
    if (!previewOnly)
        state.u4Rows = static_cast<UINT4>(s.announcedRows < 0 ? 0 : s.announcedRows);
    resolveAutomaticRows(options, state);
    if (!previewOnly && !convertPass(path.c_str()))
        return finish(false);
    return finish(true);
}

bool mConvertPreparedFile(const char* path) {
    _PREVIEWINFO& state = mPreviewInfo();
    mForgetColumnChanges();
    rs().sizeRefused = false;
    state.u4Rows = static_cast<UINT4>(rs().announcedRows < 0 ? 0 : rs().announcedRows);
    const bool ok = convertPass(path);
    if (!ok)
        pushLibraryError();
    rs().cellsIgnoredShown = false;
    return ok;
}

INT2 mReadCellCallback(_DATATYPE* cell, INT4) {
    if (!cell)
        return 0;
    _PREVIEWINFO& state = mPreviewInfo();
    if (cell->iType == DT_SIZE)
        return sizeRecord(*cell);
    if (cell->iType == DT_NUMBER_RUN)
        return numberRun(*cell);
    const bool outside = cell->i4Col < 0 || cell->i4Row < 0 ||
                         static_cast<UINT4>(cell->i4Col) >= state.u4Cols ||
                         static_cast<UINT4>(cell->i4Row) >= state.u4Rows;
    if (outside && cell->iType != DT_FIRST_DATA) {
        if (!state.bFirstPass || cell->i4Col >= kMaxColumns ||
            (state.bPreviewOnly && !state.bColumnsPrepared && cell->i4Row >= 0 &&
             static_cast<UINT4>(cell->i4Row) >= state.u4Rows))
            return 1;
        if (!rs().cellsIgnoredShown) {
            rs().cellsIgnoredShown = true;
            mMessageBox(MSG_CELLS_OUT_OF_RANGE, "KESTRIX", host::MB_ICONINFORMATION);
        }
        return 1;
    }
    if (state.bFirstPass) {
        if (cell->iType == DT_FIRST_DATA && !state.bPreviewOnly) {
            state.i4FirstDataRow = cell->i4Row;
            return kFirstDataNoted;
        }
        const INT4 t = cell->iType;
        if (t == DT_REAL || t == DT_TEXT || t == DT_DATETIME_TEXT || t == DT_DATETIME) {
            if (state.i4FirstDataRow == kNoRow || cell->i4Row < state.i4FirstDataRow)
                state.i4FirstDataRow = cell->i4Row;
            if (state.bPreviewOnly)
                mPreviewCellCallback(*cell);
        }
        return runtimeErrorPending() ? 0 : 1;
    }
    if (!mStoreCellInColumn(*cell, static_cast<UINT4>(cell->i4Col))) {
        mMessageBox(MSG_UNABLE_TO_LOAD_WORKSHEET, CmString(MSG_LOAD_WORKSHEET_CAPTION).c_str(),
                    host::MB_ICONINFORMATION);
        return 0;
    }
    return runtimeErrorPending() ? 0 : 1;
}

// ---- size and placement ----

bool mCheckConversionSize(INT4& rows, INT4& columns) {
    rs().sizeRefused = false;
    const long long size = mGetCellStoreSize();
    INT4 top = 0;
    mGetCellStoreTop(top);
    const long long freeCells = size - top - 10;
    const long long cells = static_cast<long long>(rows) * std::min(columns, kMaxColumns);
    const bool fits =
        mPreviewInfo().bMerge ? cells + (size - 2000 - freeCells) <= freeCells : cells <= size - 2000;
    if (!fits) {
        mMessageBox(MSG_FILE_TOO_LARGE, CmString(MSG_CONVERT_FILE_CAPTION).c_str(), host::MB_ICONINFORMATION);
        rs().sizeRefused = true;
        return false;
    }
    if (columns > kMaxColumns) {
        const std::string text = zul::formatPrintf(CmString(MSG_CONVERSION_TOO_MANY_COLUMNS).str(),
                                                   {static_cast<int64_t>(kMaxColumns)});
        mMessageBox(text.c_str(), "KESTRIX", host::MB_ICONINFORMATION);
        columns = kMaxColumns;
    }
    return true;
}

INT4 mFindPlaceForNewColumns(INT4 columns) {
    const INT4 first = mGetFirstVarNumber(COLUMN_VARIABLE);
    const INT4 last = mGetLastVarNumber(COLUMN_VARIABLE);
    if (last <= 0)
        return 0;
    INT4 remembered = -1, unused = 0, previousUsed = 0;
    for (INT4 c = first > 0 ? first : 1; c <= last; ++c) {
        if (mIsRCVarInUse(COLUMN_VARIABLE, c)) {
            if (remembered < 0 && unused >= columns)
                remembered = previousUsed;
            previousUsed = c;
            unused = 0;
        } else {
            ++unused;
        }
    }
    if (columns >= 3999 - last && remembered >= 0)
        return remembered;
    return last;
}

bool mCheckMergeOverwrite(INT4 columns) {
    _PREVIEWINFO& state = mPreviewInfo();
    INT4 offset = mFindPlaceForNewColumns(columns);
    state.i4ColumnOffset = offset;
    if (offset + columns <= kMaxColumns)
        return true;
    std::string list;
    if (offset + columns == kMaxColumns + 1)
        list = zul::formatPrintf(" C%d.", {static_cast<int64_t>(offset)});
    else
        list = zul::formatPrintf("%c C%d - C%d.",
                                 {static_cast<int64_t>('s'), static_cast<int64_t>(kMaxColumns + 1 - columns),
                                  static_cast<int64_t>(offset)});
    if (!state.bPreviewOnly) {
        const std::string text = zul::formatPrintf(CmString(MSG_MERGE_OVERWRITES).str(), {list});
        if (mMessageBox(text.c_str(), "KESTRIX", host::MB_YESNO | host::MB_ICONQUESTION | 0x100) !=
            host::IDYES)
            return false;
    } else if (!state.bColumnsPrepared) {
        const std::string text = zul::formatPrintf(CmString(MSG_MERGE_SET_TO_OVERWRITE).str(), {list});
        mMessageBox(text.c_str(), "KESTRIX", host::MB_ICONINFORMATION);
    }
    state.i4ColumnOffset = kMaxColumns - columns;
    return true;
}

void mSetProjectWorksheetReader(ProjectWorksheetReader reader) {
    projectWorksheetReader() = reader;
}
