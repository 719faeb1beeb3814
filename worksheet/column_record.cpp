#include "worksheet/column_record.h"

#include "worksheet/cell_store.h"
#include "worksheet/record_io.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <cstring>
#include <vector>

void CmColumnRecord::mSetVariable(CmVariable* variable) {
    CmVariableRecord::mSetVariable(variable);
    if (variable != nullptr)
        collectLists();
}

void CmColumnRecord::collectLists() {
    const CmVariableData& data = pcmVariable->cmVarData;
    eValueOrder = data.mGetValueOrder();
    vdLegal.clear(), vdOrder.clear(), vsLegal.clear(), vsOrder.clear();
    i4LegalSize = i4OrderSize = i4LegalCt = i4OrderCt = 0;
    if (eDataType == NUMERIC_DATA) {
        data.mGetLegalNumbers(vdLegal, i4LegalCt);
        data.mGetNumericOrder(vdOrder, i4OrderCt);
        i4LegalSize = i4OrderSize = 8;
    } else if (eDataType == TEXT_DATA) {
        data.mGetLegalTexts(vsLegal, i4LegalCt, i4LegalSize);
        data.mGetTextOrder(vsOrder, i4OrderCt, i4OrderSize);
    }
}

int64_t CmColumnRecord::mComputeSizes(int64_t& cellBytes, int64_t& listBytes) {
    const int64_t size = CmVariableRecord::mComputeSizes(cellBytes, listBytes);
    i4Rows = i4CellCt;
    i4UsedRows = i4CellCt;
    return size;
}

int64_t CmColumnRecord::mComputeListSizes() {
    const int64_t extra = eDataType == TEXT_DATA ? 4 : 0;
    return (i4LegalSize + extra) * static_cast<int64_t>(i4LegalCt) +
           (i4OrderSize + extra) * static_cast<int64_t>(i4OrderCt);
}

void CmColumnRecord::mWriteExtension(CmIStream* stream) {
    wsrec::putI4(stream, 28);
    for (INT4 value : {i4Rows, i4UsedRows, i4LegalSize, i4LegalCt, i4OrderSize, i4OrderCt, eValueOrder})
        wsrec::putI4(stream, value);
}

bool CmColumnRecord::mReadExtension(CmRecordReader& reader) {
    i4ExtensionLength = reader.mI4();
    if (reader.mFailed() || i4ExtensionLength < 28)
        return false;
    i4Rows = reader.mI4();
    i4UsedRows = reader.mI4();
    i4LegalSize = reader.mI4();
    i4LegalCt = reader.mI4();
    i4OrderSize = reader.mI4();
    i4OrderCt = reader.mI4();
    eValueOrder = reader.mI4();
    // No column uses more rows than it has: a used-row count above the rows is left by a cell
    // count and rows set lower (to 0, the column read empty with its cells passed over).
    if (reader.mFailed() || i4Rows != i4CellCt || i4UsedRows > i4Rows || i4LegalSize < 0 || i4LegalCt < 0 ||
        i4OrderSize < 0 || i4OrderCt < 0)
        return false;
    // The lists follow the cells; together they must fit the record.
    const int64_t cells = static_cast<int64_t>(i4CellCt) * i4CellSize;
    // A text item larger than the record is damage even when the list is empty. A numeric item
    // is always 8 bytes, and an empty column (no cells, no lists) still says so.
    const int64_t room = static_cast<int64_t>(i4ObjectSize) - i4HeaderSize;
    if (cells + mComputeListSizes() > room ||
        (eDataType != NUMERIC_DATA && (i4LegalSize > room || i4OrderSize > room)))
        return false;
    if ((eDataType == NUMERIC_DATA &&
         ((i4LegalCt > 0 && i4LegalSize != 8) || (i4OrderCt > 0 && i4OrderSize != 8))))
        return false;
    if (eValueOrder < ORDER_ALPHABETICAL || eValueOrder > ORDER_USER)
        eValueOrder = ORDER_ALPHABETICAL;
    return reader.mSkip(i4ExtensionLength - 28);
}

void CmColumnRecord::mWriteCells(CmIStream* stream, INT4) {
    if (i4CellCt == 0)
        return;
    const CmVariableData& data = pcmVariable->cmVarData;
    if (eDataType == NUMERIC_DATA) {
        // The cells go to the stream from where the column holds them; rows the record counts
        // beyond them are written as missing.
        INT4 count = 0;
        const double* cells = data.mGetColCt() == 1 ? data.mGetNumericPointer(count) : nullptr;
        if (cells != nullptr && count == data.mGetRowCt()) {
            const INT4 written = std::min(count, i4CellCt);
            writeNumericCells(stream, cells, static_cast<size_t>(written));
            writeNumericCells(stream,
                              std::vector<double>(static_cast<size_t>(i4CellCt - written), kMissingValue));
            return;
        }
        std::vector<double> values;
        data.mCopyNumericValues(1, count, values);
        values.resize(static_cast<size_t>(i4CellCt), kMissingValue);
        writeNumericCells(stream, values);
    } else if (eDataType == TEXT_DATA) {
        std::vector<CmString> texts;
        INT4 count = 0;
        data.mCopyTextValues(1, count, texts);
        texts.resize(static_cast<size_t>(i4CellCt));
        for (const CmString& text : texts)
            writeTextCell(stream, text.str());
    }
}

INT4 CmColumnRecord::mReadCells(CmRecordReader& reader, INT4) {
    CmVariableData& data = pcmVariable->cmVarData;
    if (eDataType == NUMERIC_DATA) {
        // The cells must be in the record before the column makes room for them; they are then
        // read straight into that room.
        if (i4CellCt > reader.mGetRemaining() / 8)
            return 1;
        // The automatic numeric format is derived from the values at the end of the command:
        // what it needs is found while the cells are read.
        const CmWorkFormat* format = pcmVariable->mGetFormat();
        const bool derived = format != nullptr && format->mGetAutoFormat() &&
                             format->mGetKind() != FORMAT_TIME && format->mGetKind() != FORMAT_TEXT;
        const bool set = data.mSetNumericValuesFrom(
            i4CellCt, 1, [&reader](double* cells, INT4 count) { return reader.mF8s(cells, count); }, true,
            derived);
        return set ? 0 : reader.mFailed() ? 1 : -1;
    }
    if (eDataType == TEXT_DATA) {
        std::vector<CmString> texts;
        if (!readTextCells(reader, i4CellCt, texts))
            return 1;
        // The column keeps the width it was saved with (wider than its longest text when
        // blanks were typed at the ends).
        INT4 width = std::max(1, textWidth());
        for (const CmString& text : texts)
            width = std::max(width, text.GetLength());
        return data.mSetTextValues(i4CellCt, 1, texts.data(), width, true) ? 0 : -1;
    }
    return reader.mSkip(static_cast<INT4>(static_cast<int64_t>(i4CellCt) * i4CellSize)) ? 0 : 1;
}

void CmColumnRecord::writeList(CmIStream* stream, INT4 itemSize, const std::vector<double>& numbers,
                               const std::vector<CmString>& texts) const {
    if (eDataType == NUMERIC_DATA) {
        writeNumericCells(stream, numbers);
    } else if (eDataType == TEXT_DATA) {
        for (const CmString& text : texts)
            wsrec::putPaddedText(stream, text.str(), itemSize);
    }
}

void CmColumnRecord::mWriteLists(CmIStream* stream, INT4) {
    writeList(stream, i4LegalSize, vdLegal, vsLegal);
    writeList(stream, i4OrderSize, vdOrder, vsOrder);
}

bool CmColumnRecord::readList(CmRecordReader& reader, INT4 itemSize, INT4 count, std::vector<double>& numbers,
                              std::vector<CmString>& texts) const {
    numbers.clear();
    texts.clear();
    if (eDataType == NUMERIC_DATA) {
        if (count < 0 || count > reader.mGetRemaining() / 8)
            return false;
        numbers.resize(static_cast<size_t>(count));
        return reader.mF8s(numbers.data(), count);
    }
    if (eDataType == TEXT_DATA) {
        std::string item(static_cast<size_t>(itemSize), '\0');
        for (INT4 i = 0; i < count; ++i) {
            if (reader.mI4() != itemSize || !reader.mBytes(item.data(), itemSize))
                return false;
            texts.emplace_back(std::string(item.c_str(), strnlen(item.data(), item.size())));
        }
        return true;
    }
    return true;
}

bool CmColumnRecord::mReadLists(CmRecordReader& reader) {
    if (!readList(reader, i4LegalSize, i4LegalCt, vdLegal, vsLegal) ||
        !readList(reader, i4OrderSize, i4OrderCt, vdOrder, vsOrder))
        return false;
    CmVariableData& data = pcmVariable->cmVarData;
    if (eDataType == NUMERIC_DATA) {
        if (!vdLegal.empty())
            data.mSetLegalNumbers(vdLegal.data(), static_cast<INT4>(vdLegal.size()), true);
        if (!vdOrder.empty())
            data.mSetNumericOrder(vdOrder.data(), static_cast<INT4>(vdOrder.size()), true);
    } else if (eDataType == TEXT_DATA) {
        if (!vsLegal.empty())
            data.mSetLegalTexts(vsLegal.data(), static_cast<INT4>(vsLegal.size()), true);
        if (!vsOrder.empty())
            data.mSetTextOrder(vsOrder.data(), static_cast<INT4>(vsOrder.size()), true);
    }
    data.mSetValueOrder(eValueOrder);
    return true;
}
