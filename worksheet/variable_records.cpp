#include "worksheet/variable_records.h"

#include "worksheet/column_record.h"
#include "worksheet/name_manager.h"
#include "worksheet/record_io.h"
#include "worksheet/variable.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Bytes of the shared fixed fields: frame 12, number, data type, cell size and cell count 16,
// extension length 4, the two text lengths 8, format kind and size 8.
constexpr int64_t kFixedBytes = 48;

INT4 formatPartSize(INT4 kind) {
    switch (kind) {
    case FORMAT_NONE:
    case FORMAT_TEXT:
        return 31;
    case FORMAT_NUMERIC:
        return 39;
    case FORMAT_TIME:
        return 43;
    default:
        return 0;
    }
}

// The characters the variable's values need in its format: the text width, the numeric format's
// natural width or the pattern's width; 0 without a format kind.
INT4 contentWidth(const CmVariable& variable) {
    const CmWorkFormat* format = variable.mGetFormat();
    switch (format->mGetKind()) {
    case FORMAT_TEXT:
        return variable.cmVarData.mGetTextWidth();
    case FORMAT_NUMERIC:
        return format->mGetNaturalWidth();
    case FORMAT_TIME:
        return static_cast<const CmWorkTimeFormat*>(format)->mGetPatternWidth();
    default:
        return 0;
    }
}

INT4 displayClassOfKind(INT4 kind) {
    switch (kind) {
    case FORMAT_NUMERIC:
        return CLASS_FIXED;
    case FORMAT_TIME:
        return CLASS_DATETIME;
    case FORMAT_TEXT:
        return CLASS_TEXT;
    default:
        return CLASS_NONE;
    }
}

// The values a record carries: a column's rows, the rows times columns of a constant or matrix.
// Not the store's cell count: while the worksheet is current a text longer than 8 characters
// takes (width - 1) / 8 + 1 cells of the store, yet it is one value of the record.
INT4 valueCount(const CmVariableData& data) {
    const int64_t values = static_cast<int64_t>(data.mGetRowCt()) * std::max(data.mGetColCt(), 1);
    return static_cast<INT4>(std::min<int64_t>(values, std::numeric_limits<INT4>::max()));
}

// The data-window width of a column read back: a column whose format sizes itself keeps the width
// of its data and name, which the data window shows no narrower than the standard width (as it
// did while the values were typed); a width the user set is shown as it was set.
double shownWidth(const CmWorkFormat& format, double width) {
    return format.mGetAutoWidth() ? std::max(width, CmWorkFormat::mGetStandardRealWidth()) : width;
}

CmWorksheetView* worksheetViewOf(const CmVariable& variable) {
    const CmWorksheet* worksheet = variable.mGetWorksheet();
    return worksheet != nullptr ? worksheet->mGetView() : nullptr;
}

// The widest name a variable can carry.
constexpr INT4 kMaxNameLength = MAX_LABEL_LENGTH - 1;

} // namespace

// ---- writing ----

void CmVariableRecord::mSetVariable(CmVariable* variable) {
    CmWorksheetRecord::mSetVariable(variable);
    if (variable == nullptr)
        return;
    i4Number = variable->cmVarId.mGetNumber();
    bHidden = variable->mIsHidden();
    eDataType = variable->cmVarData.mGeteDataType();
    if (eDataType == NUMERIC_DATA) {
        i4CellSize = 8;
    } else if (eDataType == TEXT_DATA) {
        i4CellSize = variable->cmVarData.mGetTextWidth() + 4;
    } else {
        eDataType = NO_DATA;
        i4CellSize = 0;
    }
}

int64_t CmVariableRecord::mComputeSizes(int64_t& cellBytes, int64_t& listBytes) {
    const CmVariable& variable = *pcmVariable;
    i4CellCt = eDataType == NO_DATA ? 0 : valueCount(variable.cmVarData);
    // A constant or matrix without cells is written as empty: its reader takes a kind with no
    // cells for a damaged count. A column keeps its kind at no rows.
    if (i4CellCt == 0 && i4Type != WREC_COLUMN) {
        eDataType = NO_DATA;
        i4CellSize = 0;
    }
    sName = variable.mGetName(false);
    sDescription = variable.mGetDescription();
    const CmWorkFormat* format = variable.mGetFormat();
    eFormatKind = format != nullptr ? format->mGetKind() : -1;
    i4FormatSize = formatPartSize(eFormatKind);
    if (i4FormatSize == 0)
        eFormatKind = FORMAT_NONE;
    i4ExtensionLength = mGetExtensionLength();
    cellBytes = static_cast<int64_t>(i4CellSize) * i4CellCt;
    listBytes = mComputeListSizes();
    return kFixedBytes + i4ExtensionLength + sName.GetLength() + sDescription.GetLength() + i4FormatSize +
           cellBytes + listBytes;
}

host::HRESULT CmVariableRecord::mWrite(CmIStream* stream, INT4 argument) {
    if (pcmVariable == nullptr)
        return 1;
    int64_t cellBytes = 0, listBytes = 0;
    const int64_t size = mComputeSizes(cellBytes, listBytes);
    if (size > kMaxVariableRecordSize)
        return host::STG_E_MEDIUMFULL;
    i4ObjectSize = static_cast<INT4>(size);
    i4HeaderSize = static_cast<INT4>(size - cellBytes - listBytes);
    mWriteFixedPart(stream);
    mWriteFormat(stream);
    mWriteCells(stream, argument);
    mWriteLists(stream, argument);
    return 0;
}

void CmVariableRecord::mWriteFixedPart(CmIStream* stream) {
    mWriteFrame(stream);
    wsrec::putI4(stream, i4Number);
    wsrec::putI4(stream, eDataType);
    wsrec::putI4(stream, i4CellSize);
    wsrec::putI4(stream, i4CellCt);
    mWriteExtension(stream);
    wsrec::putCountedText(stream, sName);
    wsrec::putCountedText(stream, sDescription);
}

void CmVariableRecord::mWriteFormat(CmIStream* stream) {
    wsrec::putI4(stream, eFormatKind);
    wsrec::putI4(stream, i4FormatSize);
    if (i4FormatSize == 0)
        return;
    const CmWorkFormat& format = *pcmVariable->mGetFormat();
    const INT2 width = static_cast<INT2>(format.mGetCharWidth());
    wsrec::putI2(stream, width);
    wsrec::putI2(stream, static_cast<INT2>(contentWidth(*pcmVariable)));
    wsrec::putI2(stream, width);
    wsrec::putBool4(stream, format.mGetFlagA());
    wsrec::putBool4(stream, format.mGetAutoWidth());
    wsrec::putBool4(stream, format.mGetFlagB());
    wsrec::putBool4(stream, format.mGetAutoFormat());
    mWriteFormatTail(stream);
}

void CmVariableRecord::mWriteFormatTail(CmIStream* stream) {
    const CmWorkFormat& format = *pcmVariable->mGetFormat();
    if (eFormatKind == FORMAT_NUMERIC) {
        wsrec::putI4(stream, format.mGetStyle());
        wsrec::putI2(stream, static_cast<INT2>(format.mGetDecimals()));
        wsrec::putI2(stream, static_cast<INT2>(format.mGetDigits()));
    } else if (eFormatKind == FORMAT_TIME) {
        UINT4 pattern[3];
        format.mGetPattern(pattern);
        for (UINT4 word : pattern)
            wsrec::putU4(stream, word);
    }
    wsrec::putF8(stream, format.mGetRealWidth());
    wsrec::putU1(stream, bHidden ? 1 : 0);
}

void CmVariableRecord::writeNumericCells(CmIStream* stream, const std::vector<double>& values) const {
    writeNumericCells(stream, values.data(), values.size());
}

void CmVariableRecord::writeNumericCells(CmIStream* stream, const double* values, size_t count) const {
    if (count == 0)
        return;
    if constexpr (std::endian::native == std::endian::little) {
        wsrec::putBytes(stream, values, count * 8);
        return;
    }
    std::vector<uint8_t> bytes(count * 8);
    for (size_t i = 0; i < count; ++i) {
        uint64_t bits;
        std::memcpy(&bits, &values[i], 8);
        for (unsigned b = 0; b < 8; ++b)
            bytes[8 * i + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
    wsrec::putBytes(stream, bytes.data(), bytes.size());
}

void CmVariableRecord::writeTextCell(CmIStream* stream, const std::string& text) const {
    wsrec::putPaddedText(stream, text, textWidth());
}

// ---- reading ----

host::HRESULT CmVariableRecord::mRead(CmIStream* stream, INT4 argument) {
    const host::HRESULT result = mReadNumber(stream);
    return result != 0 ? result : mReadBody(stream, argument);
}

host::HRESULT CmVariableRecord::mReadNumber(CmIStream* stream) {
    if (mReadFrame(stream) != 0)
        return kRecordDamaged;
    if (i4HeaderSize < kRecordFrameSize + 4)
        return kRecordDamaged;
    uint8_t number[4];
    stream->Read(number, 4);
    i4Number = wsrec::getI4(number);
    i4BytesRead = 16;
    return i4Number >= 1 ? 0 : kRecordDamaged;
}

void CmVariableRecord::mRewind(CmIStream* stream) {
    wsrec::seekTo(stream, mGetStart());
}

host::HRESULT CmVariableRecord::mReadHead(CmIStream* stream) {
    if (i4Number > mGetNumberLimit())
        return kRecordDamaged;
    CmRecordReader reader(stream, i4BytesRead, i4HeaderSize);
    if (!mReadFixedPart(reader) || !mReadFormat(reader) || !reader.mSkip(reader.mGetRemaining()))
        return kRecordDamaged;
    i4BytesRead = reader.mGetConsumed();
    return 0;
}

host::HRESULT CmVariableRecord::mReadBody(CmIStream* stream, INT4 argument) {
    if (const host::HRESULT head = mReadHead(stream); head != 0)
        return head;
    CmRecordReader reader(stream, i4BytesRead, i4ObjectSize);
    if (pcmVariable != nullptr && i4CellCt != 0) {
        const INT4 cells = mReadCells(reader, argument);
        if (cells == -1)
            return host::STG_E_INSUFFICIENTMEMORY;
        if (cells != 0)
            return kRecordDamaged;
    } else if (!reader.mSkip(static_cast<INT4>(static_cast<int64_t>(i4CellCt) * i4CellSize))) {
        return kRecordDamaged;
    }
    if (pcmVariable != nullptr && !mReadLists(reader))
        return kRecordDamaged;
    mSkipToEnd(stream);
    return 0;
}

bool CmVariableRecord::mReadFixedPart(CmRecordReader& reader) {
    eDataType = reader.mI4();
    i4CellSize = reader.mI4();
    i4CellCt = reader.mI4();
    if (reader.mFailed() || i4CellSize < 0 || i4CellCt < 0)
        return false;
    // Cells of a kind no variable holds cannot be read: the record is damaged, not empty.
    if (eDataType != NO_DATA && eDataType != NUMERIC_DATA && eDataType != TEXT_DATA)
        return false;
    if ((eDataType == NUMERIC_DATA && i4CellSize != 8) || (eDataType == TEXT_DATA && i4CellSize < 4) ||
        (eDataType == NO_DATA && i4CellCt != 0))
        return false;
    // The cells must fit the record after its leading part.
    if (static_cast<int64_t>(i4CellCt) * i4CellSize > static_cast<int64_t>(i4ObjectSize) - i4HeaderSize)
        return false;
    if (!mReadExtension(reader))
        return false;
    sName = reader.mCountedText();
    sDescription = reader.mCountedText();
    if (reader.mFailed())
        return false;
    // No name holds a control character: one that does was read from a damaged length.
    for (const char c : std::string_view(sName.c_str(), static_cast<std::size_t>(sName.GetLength())))
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    if (pcmVariable != nullptr) {
        pcmVariable->cmVarId.mSetNumber(i4Number, true);
        CmString name = sName;
        name.mTrimLeadingBlanks();
        if (name.GetLength() > kMaxNameLength)
            name.mTruncate(kMaxNameLength);
        if (!name.IsEmpty())
            pcmVariable->mSetLabel(name, false, true, false, true);
        pcmVariable->mSetDescription(sDescription);
    }
    return true;
}

bool CmVariableRecord::mReadFormat(CmRecordReader& reader) {
    eFormatKind = reader.mI4();
    i4FormatSize = reader.mI4();
    if (reader.mFailed() || i4FormatSize < 0)
        return false;
    if (i4FormatSize == 0)
        return true;
    const bool known = eFormatKind >= FORMAT_NONE && eFormatKind <= FORMAT_TEXT;
    if (pcmVariable != nullptr)
        pcmVariable->mSetFormatKind(displayClassOfKind(known ? eFormatKind : FORMAT_NONE));
    if (!known)
        return reader.mSkip(i4FormatSize);
    const INT2 width = reader.mI2();
    reader.mI2(); // content width: computed again from the data
    reader.mI2(); // the width again
    const bool flagA = reader.mBool4();
    const bool autoWidth = reader.mBool4();
    const bool flagB = reader.mBool4();
    const bool autoFormat = reader.mBool4();
    if (reader.mFailed())
        return false;
    if (pcmVariable != nullptr) {
        CmWorkFormat& format = *pcmVariable->mGetFormat();
        if (width >= 0)
            format.mSetWidth(width);
        format.mSetFlagA(flagA);
        format.mSetAutoWidth(autoWidth);
        if (i4Type == WREC_COLUMN && eFormatKind != FORMAT_NONE && width > 0) {
            if (CmWorksheetView* view = worksheetViewOf(*pcmVariable))
                view->mSetColumnWidth(i4Number, shownWidth(format, width), false);
        }
        format.mSetFlagB(flagB);
        format.mSetAutoFormat(autoFormat);
    }
    return mReadFormatTail(reader);
}

bool CmVariableRecord::mReadFormatTail(CmRecordReader& reader) {
    CmWorkFormat* format = pcmVariable != nullptr ? pcmVariable->mGetFormat() : nullptr;
    if (eFormatKind == FORMAT_NUMERIC) {
        const INT4 style = reader.mI4();
        const INT2 decimals = reader.mI2();
        const INT2 digits = reader.mI2();
        if (reader.mFailed())
            return false;
        if (format != nullptr) {
            // An unknown style shows the values in the fixed style rather than not at all.
            format->mSetStyle(style >= STYLE_FIXED && style <= STYLE_INTEGER ? style : STYLE_FIXED);
            format->mSetDecimals(std::max<INT2>(decimals, 0));
            format->mSetDigits(std::max<INT2>(digits, 0));
        }
    } else if (eFormatKind == FORMAT_TIME) {
        UINT4 pattern[3];
        for (UINT4& word : pattern)
            word = reader.mU4();
        if (reader.mFailed())
            return false;
        if (format != nullptr)
            format->mSetPattern(pattern);
    }
    // Older records end here; the real width and the hidden flag follow only when there is room.
    if (reader.mGetRemaining() >= 8) {
        const double realWidth = reader.mF8();
        if (format != nullptr && i4Type == WREC_COLUMN && std::isfinite(realWidth) && realWidth >= 0.25 &&
            realWidth <= 32767.0) {
            format->mSetRealWidth(realWidth);
            if (CmWorksheetView* view = worksheetViewOf(*pcmVariable))
                view->mSetColumnWidth(i4Number, shownWidth(*format, realWidth), false);
        }
        if (reader.mGetRemaining() >= 1) {
            const bool hidden = reader.mU1() != 0;
            if (pcmVariable != nullptr)
                pcmVariable->mSetHidden(hidden);
        }
    }
    return !reader.mFailed();
}

bool CmVariableRecord::readTextCells(CmRecordReader& reader, INT4 count, std::vector<CmString>& texts) const {
    const INT4 width = textWidth();
    std::string cell(static_cast<size_t>(width), '\0');
    texts.clear();
    texts.reserve(static_cast<size_t>(count));
    for (INT4 i = 0; i < count; ++i) {
        if (reader.mI4() != width || !reader.mBytes(cell.data(), width))
            return false;
        texts.emplace_back(std::string(cell.c_str(), strnlen(cell.data(), cell.size())));
    }
    return true;
}

// ---- stored constants ----

void CmConstantRecord::mWriteExtension(CmIStream* stream) {
    wsrec::putI4(stream, 0);
}

bool CmConstantRecord::mReadExtension(CmRecordReader& reader) {
    // A constant holding a number or a text holds exactly one cell; only an empty one holds none.
    if (eDataType != NO_DATA && i4CellCt != 1)
        return false;
    i4ExtensionLength = reader.mI4();
    return !reader.mFailed() && reader.mSkip(i4ExtensionLength);
}

void CmConstantRecord::mWriteCells(CmIStream* stream, INT4) {
    if (i4CellCt == 0)
        return;
    const CmVariableData& data = pcmVariable->cmVarData;
    if (eDataType == NUMERIC_DATA) {
        std::vector<double> values;
        for (INT4 i = 1; i <= i4CellCt; ++i)
            values.push_back(data.mGetNumeric(i, 1));
        writeNumericCells(stream, values);
    } else if (eDataType == TEXT_DATA) {
        std::vector<char> buffer(static_cast<size_t>(textWidth()) + 1);
        for (INT4 i = 1; i <= i4CellCt; ++i) {
            std::fill(buffer.begin(), buffer.end(), '\0');
            data.mGetText(i, 1, buffer.data(), static_cast<INT4>(buffer.size()));
            writeTextCell(stream, std::string(buffer.data()));
        }
    }
}

INT4 CmConstantRecord::mReadCells(CmRecordReader& reader, INT4) {
    // A stored constant holds one value.
    if (i4CellCt > 1)
        return 1;
    CmVariableData& data = pcmVariable->cmVarData;
    if (eDataType == NUMERIC_DATA) {
        const double value = reader.mF8();
        if (reader.mFailed())
            return 1;
        data.mSetNumeric(1, 1, value, true);
        pcmVariable->mEnsureFormat(FORMAT_NUMERIC);
    } else if (eDataType == TEXT_DATA) {
        std::vector<CmString> texts;
        if (!readTextCells(reader, 1, texts))
            return 1;
        data.mSetText(1, 1, texts[0], true);
    } else if (!reader.mSkip(i4CellSize)) {
        return 1;
    }
    return 0;
}

// ---- matrices ----

void CmMatrixRecord::mSetVariable(CmVariable* variable) {
    CmVariableRecord::mSetVariable(variable);
    if (variable != nullptr) {
        i4Rows = variable->cmVarData.mGetRowCt();
        i4Cols = variable->cmVarData.mGetColCt();
    }
}

void CmMatrixRecord::mWriteExtension(CmIStream* stream) {
    wsrec::putI4(stream, 8);
    wsrec::putI4(stream, i4Rows);
    wsrec::putI4(stream, i4Cols);
}

bool CmMatrixRecord::mReadExtension(CmRecordReader& reader) {
    // A matrix holding numbers or texts holds at least one cell; only an empty one holds none.
    if (eDataType != NO_DATA && i4CellCt == 0)
        return false;
    i4ExtensionLength = reader.mI4();
    if (reader.mFailed() || i4ExtensionLength < 0)
        return false;
    if (i4ExtensionLength >= 8) {
        i4Rows = reader.mI4();
        i4Cols = reader.mI4();
        // The shape must account for exactly the cells the record carries.
        if (reader.mFailed() || i4Rows < 0 || i4Cols < 0 || static_cast<int64_t>(i4Rows) * i4Cols != i4CellCt)
            return false;
        return reader.mSkip(i4ExtensionLength - 8);
    }
    if (i4CellCt != 0)
        return false;
    return reader.mSkip(i4ExtensionLength);
}

void CmMatrixRecord::mWriteCells(CmIStream* stream, INT4) {
    if (i4CellCt == 0)
        return;
    const CmVariableData& data = pcmVariable->cmVarData;
    if (eDataType == NUMERIC_DATA) {
        std::vector<double> values;
        values.reserve(static_cast<size_t>(i4CellCt));
        for (INT4 c = 1; c <= i4Cols; ++c)
            for (INT4 r = 1; r <= i4Rows; ++r)
                values.push_back(data.mGetNumeric(r, c));
        writeNumericCells(stream, values);
    } else if (eDataType == TEXT_DATA) {
        std::vector<char> buffer(static_cast<size_t>(textWidth()) + 1);
        for (INT4 r = 1; r <= i4Rows; ++r) {
            for (INT4 c = 1; c <= i4Cols; ++c) {
                std::fill(buffer.begin(), buffer.end(), '\0');
                data.mGetText(r, c, buffer.data(), static_cast<INT4>(buffer.size()));
                writeTextCell(stream, std::string(buffer.data()));
            }
        }
    }
}

INT4 CmMatrixRecord::mReadCells(CmRecordReader& reader, INT4) {
    if (eDataType != NUMERIC_DATA)
        return 0; // text matrices are not read back; their cells are passed over
    std::vector<uint8_t> bytes(static_cast<size_t>(i4CellCt) * 8);
    if (!reader.mBytes(bytes.data(), static_cast<INT4>(bytes.size())))
        return 1;
    std::vector<double> values(static_cast<size_t>(i4CellCt));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = wsrec::getF8(&bytes[8 * i]);
    return pcmVariable->cmVarData.mSetNumericValues(i4Rows, i4Cols, values.data(), true) ? 0 : -1;
}

// ---- the variable's own entries ----

std::unique_ptr<CmVariableRecord> mNewVariableRecord(INT4 kind) {
    switch (kind) {
    case CONSTANT_VARIABLE:
        return std::make_unique<CmConstantRecord>();
    case COLUMN_VARIABLE:
        return std::make_unique<CmColumnRecord>();
    case MATRIX_VARIABLE:
        return std::make_unique<CmMatrixRecord>();
    default:
        return nullptr;
    }
}

INT4 CmVariable::mWriteRecord(CmIStream* stream, INT4 argument) {
    std::unique_ptr<CmVariableRecord> record = mNewVariableRecord(cmVarId.mGeteVariable());
    if (record == nullptr)
        return kRecordDamaged;
    record->mSetWorksheet(mGetWorksheet());
    record->mSetVariable(this);
    return record->mWrite(stream, argument);
}

INT4 CmVariable::mReadRecord(CmIStream* stream) {
    std::unique_ptr<CmVariableRecord> record = mNewVariableRecord(cmVarId.mGeteVariable());
    if (record == nullptr)
        return kRecordDamaged;
    record->mSetWorksheet(mGetWorksheet());
    record->mSetVariable(this);
    return record->mRead(stream, 0);
}
