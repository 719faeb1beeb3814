#include "files/worksheet_file/worksheet_cell_converter.h"

#include "base/assert.h"
#include "files/conversion/conversion_state.h"
#include "files/worksheet_file/worksheet_storage.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr INT4 kMostColumns = 1024;
constexpr INT4 kPreviewRows = 100;
constexpr INT4 kDateTimeClass = 3;
// Owner of the scratch worksheet a file is read into; it is never one of the open worksheets.
constexpr OwnerId kScratchOwner = 0x7FFF0F11;

} // namespace

bool mConvertWorksheetFile(const char* path, EFILE_READ_FN read, INT4 user, _EFILEOPTIONS& options,
                           bool reportIgnored) {
    if (!path || !read)
        return mAssert("UserFn", __FILE__, __LINE__);
    // The file is read whole into a worksheet of its own, outside the set of open worksheets; its
    // columns then go to the callback the way the conversion library hands over a foreign file.
    auto scratch = std::make_unique<CmWorksheet>(kScratchOwner);
    if (mReadWorksheetFromFile(*scratch, path) != 0)
        return false;
    INT4 highest = 0, constants = 0, matrices = 0;
    for (INT4 n = 1; n <= 4000; ++n) {
        if (const CmVariable* v = scratch->mFindVariable(n, 3); v && v->mIsInUse())
            highest = n;
    }
    for (INT4 n = 1; n <= 1000; ++n) {
        if (const CmVariable* v = scratch->mFindVariable(n, 2); v && v->mIsInUse() && n < 998)
            ++constants;
        if (const CmVariable* v = scratch->mFindVariable(n, 4); v && v->mIsInUse())
            ++matrices;
    }
    const INT4 columns = std::min(highest, kMostColumns);
    INT4 rows = 0;
    for (INT4 c = 1; c <= columns; ++c)
        if (const CmVariable* v = scratch->mFindVariable(c, 3))
            rows = std::max(rows, v->cmVarData.mGetRowCt());
    const _PREVIEWINFO& state = mPreviewInfo();
    if (!state.bMerge)
        rows = std::min(rows, kPreviewRows);
    options.enFileType = FILE_KSW;
    options.bVarNames = true;
    options.i4NamesRow = 0;
    options.i4NamesUseRow = 1;
    options.i4FirstDataRow = 1;
    options.i4FirstDataUseRow = 1;
    _DATATYPE cell;
    std::memset(&cell, 0, sizeof cell);
    cell.iType = DT_SIZE;
    cell.i4Row = rows < 0 ? 1 : rows + 1;
    cell.i4Col = std::max(columns, 1);
    bool failed = read(&cell, user) == 0;
    bool data = false;
    for (INT4 c = 0; c < columns && !failed; ++c) {
        const CmVariable* v = scratch->mFindVariable(c + 1, 3);
        const INT4 count = v ? std::min(v->cmVarData.mGetRowCt(), rows) : 0;
        data = data || count > 0;
        if (state.pCInfo && static_cast<UINT4>(c) < state.u4Cols)
            state.pCInfo[c].i4SourceRows = count;
        std::memset(&cell, 0, sizeof cell);
        const std::string name = v ? v->mGetName(true).str() : std::string();
        mSetCellText(cell, name.data(), name.size(), DT_TEXT);
        cell.i4Col = c;
        if (read(&cell, 0) == 0) {
            failed = true;
            break;
        }
        const bool text = v && v->cmVarData.mHasText();
        const bool date = v && !text && v->mGetFormatClass() == kDateTimeClass;
        for (INT4 r = 1; r <= count; ++r) {
            std::memset(&cell, 0, sizeof cell);
            cell.i4Row = r;
            cell.i4Col = c;
            if (text) {
                char buffer[kMaxCellText + 1];
                const INT4 length = v->cmVarData.mGetText(r, 1, buffer, sizeof buffer);
                mSetCellText(cell, buffer, static_cast<size_t>(std::max<INT4>(0, length)), DT_TEXT);
            } else {
                cell.iType = date ? DT_DATETIME : DT_REAL;
                cell.u.dValue = v->cmVarData.mGetNumeric(r, 1);
            }
            if (read(&cell, 0) == 0) {
                failed = true;
                break;
            }
        }
    }
    if (reportIgnored && (constants > 0 || matrices > 0)) {
        const int id = constants > 0 && matrices > 0 ? MSG_WORKSHEET_CONSTANTS_MATRICES_IGNORED
                       : constants > 0               ? MSG_WORKSHEET_CONSTANTS_IGNORED
                                                     : MSG_WORKSHEET_MATRICES_IGNORED;
        mMessageBox(id, "KESTRIX", host::MB_ICONINFORMATION);
    }
    return !failed || data;
}
