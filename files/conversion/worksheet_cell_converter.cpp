#include "files/conversion/worksheet_cell_converter.h"

#include "base/assert.h"
#include "base/istream.h"
#include "files/conversion/conversion_state.h"
#include "files/worksheet_file/record_finder.h"
#include "files/worksheet_file/worksheet_probes.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "worksheet/column_record.h"
#include "worksheet/display_format.h"
#include "worksheet/record_io.h"
#include "worksheet/variable_data.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr INT4 kMostColumns = 1024;
constexpr INT4 kPreviewRows = 100;
// Reals are taken from a column record this many at a time.
constexpr INT4 kRealsAtOnce = 4096;

// Passes one column's name and cells to the callback. `failed` is set when the column record
// is damaged or the callback stops the conversion; true when the column held data.
class ColumnFeeder {
public:
    ColumnFeeder(CmIStream& stream, EFILE_READ_FN read, _DATATYPE& cell)
        : stream_(stream), read_(read), cell_(cell) {}

    bool feed(INT4 column, INT4 rowLimit, bool& failed) {
        wsrec::seekTo(&stream_, 0);
        CmColumnRecord record;
        const host::HRESULT found = CmWorksheetRecordFinder().mFind(&stream_, WREC_COLUMN, column + 1);
        if (found != 0 && found != 1) {
            failed = true;
            return false;
        }
        const bool present = found == 0;
        if (present && (record.mReadNumber(&stream_) != 0 || record.mReadHead(&stream_) != 0)) {
            failed = true;
            return false;
        }
        const INT4 stored = present && record.mGetDataType() != NO_DATA ? record.mGetCellCount() : 0;
        const INT4 count = std::min(stored, std::max(rowLimit, 0));
        const _PREVIEWINFO& state = mPreviewInfo();
        if (state.pCInfo != nullptr && static_cast<UINT4>(column) < state.u4Cols)
            state.pCInfo[column].i4SourceRows = count;
        const std::string name = present ? record.mGetName().str() : std::string();
        clear(0, column);
        mSetCellText(cell_, name.data(), name.size(), DT_TEXT);
        if (read_(&cell_, 0) == 0) {
            failed = true;
            return count > 0;
        }
        if (count > 0) {
            CmRecordReader reader(&stream_, record.mGetBytesRead(), record.mGetObjectSize());
            const bool done = record.mGetDataType() == TEXT_DATA
                                  ? texts(reader, column, count, record.mGetCellSize() - 4)
                                  : reals(reader, column, count, record.mGetFormatKind() == FORMAT_TIME);
            failed = !done;
        }
        return count > 0;
    }

private:
    void clear(INT4 row, INT4 column) {
        std::memset(&cell_, 0, sizeof cell_);
        cell_.i4Row = row;
        cell_.i4Col = column;
    }

    bool reals(CmRecordReader& reader, INT4 column, INT4 count, bool dates) {
        std::vector<double> block(static_cast<size_t>(std::min(count, kRealsAtOnce)));
        for (INT4 first = 1; first <= count; first += kRealsAtOnce) {
            const INT4 n = std::min(kRealsAtOnce, count - first + 1);
            if (!reader.mF8s(block.data(), n))
                return false;
            for (INT4 i = 0; i < n; ++i) {
                clear(first + i, column);
                cell_.iType = dates ? DT_DATETIME : DT_REAL;
                cell_.u.dValue = block[static_cast<size_t>(i)];
                if (read_(&cell_, 0) == 0)
                    return false;
            }
        }
        return true;
    }

    // Each text cell: its width (the record's text width), then the text padded with zero bytes.
    bool texts(CmRecordReader& reader, INT4 column, INT4 count, INT4 width) {
        if (width < 0)
            return false;
        std::string text(static_cast<size_t>(width), '\0');
        for (INT4 r = 1; r <= count; ++r) {
            if (reader.mI4() != width || !reader.mBytes(text.data(), width))
                return false;
            clear(r, column);
            mSetCellText(cell_, text.data(), strnlen(text.data(), text.size()), DT_TEXT);
            if (read_(&cell_, 0) == 0)
                return false;
        }
        return true;
    }

    CmIStream& stream_;
    EFILE_READ_FN read_;
    _DATATYPE& cell_;
};

void showIgnored(INT4 lastConstant, INT4 lastMatrix) {
    if (lastConstant <= 0 && lastMatrix <= 0)
        return;
    const int id = lastConstant > 0 && lastMatrix > 0 ? MSG_WORKSHEET_CONSTANTS_MATRICES_IGNORED
                   : lastConstant > 0                 ? MSG_WORKSHEET_CONSTANTS_IGNORED
                                                      : MSG_WORKSHEET_MATRICES_IGNORED;
    mMessageBox(id, "KESTRIX", host::MB_ICONINFORMATION);
}

} // namespace

bool mConvertWorksheetFile(host::Storage* storage, EFILE_READ_FN read, INT4 user, _EFILEOPTIONS& options,
                           bool reportIgnored) {
    if (!read)
        return mAssert("UserFn", __FILE__, __LINE__);
    std::unique_ptr<_DATATYPE> cell(new (std::nothrow) _DATATYPE);
    if (!cell)
        return mAssert("pDatatype", __FILE__, __LINE__);
    INT4 lastColumn = 0, extentRows = 0, lastConstant = 0, lastMatrix = 0;
    if (mReadWorksheetFileExtent(storage, lastColumn, extentRows, lastConstant, lastMatrix) != 0)
        return false;
    const INT4 columns = std::min(lastColumn, kMostColumns);
    const INT4 rows = mPreviewInfo().bMerge ? extentRows : std::min(extentRows, kPreviewRows);
    options.enFileType = FILE_KSW;
    options.bVarNames = true;
    options.i4NamesRow = 0;
    options.i4NamesUseRow = 1;
    options.i4FirstDataRow = 1;
    options.i4FirstDataUseRow = 1;
    std::memset(cell.get(), 0, sizeof *cell);
    cell->iType = DT_SIZE;
    // The rows of the block count the names row; a damaged extent's count is kept in range.
    cell->i4Row = rows < 0 ? 1 : static_cast<INT4>(std::min<int64_t>(int64_t{rows} + 1, INT32_MAX));
    cell->i4Col = std::max(columns, 1);
    bool failed = read(cell.get(), user) == 0;
    bool data = false;
    if (!failed && columns > 0) {
        CmIStream stream;
        if (mOpenWorksheetStreamForReading(storage, stream) != 0) {
            failed = true;
        } else {
            ColumnFeeder feeder(stream, read, *cell);
            try {
                for (INT4 c = 0; c < columns && !failed; ++c)
                    data = feeder.feed(c, rows, failed) || data;
            } catch (const CmIStreamException&) {
                failed = true;
            }
        }
    }
    if (reportIgnored)
        showIgnored(lastConstant, lastMatrix);
    return !failed || data;
}
