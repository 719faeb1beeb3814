// The stored records of variables: one record per stored constant (type 2), column (type 3) or
// matrix (type 4) in a worksheet stream. All three share one layout: the record frame, the
// variable's number, data type, cell size and cell count, a kind-specific extension block, the
// name and description, the display format, the cells and, for columns, the two value lists.
// CmVariableRecord writes and reads the shared parts; the kinds add their extension and cells.
//
// Nothing read is trusted: every length and count is checked against the record's frame, the
// frame against the stream, and a record that does not add up is refused as damaged (result 1)
// before any of its cells reach the variable.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"
#include "worksheet/worksheet_record.h"

#include <cstdint>
#include <memory>
#include <vector>

class CmRecordReader;

inline constexpr host::HRESULT kRecordDamaged = 1;
// The largest record a frame's 32-bit sizes can say.
inline constexpr int64_t kMaxVariableRecordSize = 0x7FFFFFFF;

class CmVariableRecord : public CmWorksheetRecord {
public:
    using CmWorksheetRecord::CmWorksheetRecord;

    // Sizes, fixed part, format, cells and lists. 1 without a variable; STG_E_MEDIUMFULL when the
    // record would not fit the 32-bit sizes of the frame.
    host::HRESULT mWrite(CmIStream* stream, INT4 argument) override;
    // mReadNumber, then mReadBody.
    host::HRESULT mRead(CmIStream* stream, INT4 argument) override;
    // Takes number, data type, cell size and hidden flag from the variable.
    void mSetVariable(CmVariable* variable) override;

    // The object size (the whole record, its frame included; it may be beyond what a frame can say,
    // kMaxVariableRecordSize); the cell bytes and list bytes through the out arguments.
    virtual int64_t mComputeSizes(int64_t& cellBytes, int64_t& listBytes);
    // Frame and number: 16 bytes.
    virtual host::HRESULT mReadNumber(CmIStream* stream);
    // Fixed part, format, cells and lists, then on to the record's end.
    virtual host::HRESULT mReadBody(CmIStream* stream, INT4 argument);
    // After mReadNumber: the fixed part and the format, which leaves the stream at the first cell
    // (the cells are known to fit the record). 1 when the record is damaged.
    host::HRESULT mReadHead(CmIStream* stream);

    virtual void mWriteFixedPart(CmIStream* stream);
    virtual void mWriteExtension(CmIStream* stream) = 0;
    virtual void mWriteFormat(CmIStream* stream);
    virtual void mWriteFormatTail(CmIStream* stream);
    virtual bool mReadFixedPart(CmRecordReader& reader);
    // Reads the extension block (its length word included); false when it is damaged.
    virtual bool mReadExtension(CmRecordReader& reader) = 0;
    virtual bool mReadFormat(CmRecordReader& reader);
    virtual bool mReadFormatTail(CmRecordReader& reader);
    virtual INT4 mGetExtensionLength() const = 0;
    virtual int64_t mComputeListSizes() { return 0; }
    virtual void mWriteCells(CmIStream* stream, INT4 argument) = 0;
    virtual void mWriteLists(CmIStream*, INT4) {}
    // Reads the cells into the variable: 0 done, 1 damaged, -1 the data model refused them.
    virtual INT4 mReadCells(CmRecordReader& reader, INT4 argument) = 0;
    virtual bool mReadLists(CmRecordReader&) { return true; }
    // The highest number a variable of the kind may have.
    virtual INT4 mGetNumberLimit() const = 0;

    // Moves back to the start of the record read last.
    void mRewind(CmIStream* stream);

    INT4 mGetNumber() const { return i4Number; }
    INT4 mGetDataType() const { return eDataType; }
    INT4 mGetCellSize() const { return i4CellSize; }
    INT4 mGetCellCount() const { return i4CellCt; }
    INT4 mGetFormatKind() const { return eFormatKind; }
    // Bytes of the record read so far (its frame included).
    INT4 mGetBytesRead() const { return i4BytesRead; }
    const CmString& mGetName() const { return sName; }
    const CmString& mGetDescription() const { return sDescription; }

protected:
    // Reads `count` text cells of the record's cell size; false when one is damaged.
    bool readTextCells(CmRecordReader& reader, INT4 count, std::vector<CmString>& texts) const;
    void writeNumericCells(CmIStream* stream, const std::vector<double>& values) const;
    void writeNumericCells(CmIStream* stream, const double* values, size_t count) const;
    void writeTextCell(CmIStream* stream, const std::string& text) const;
    INT4 textWidth() const { return i4CellSize - 4; }

    INT4 i4Number = 0;
    INT4 eDataType = 0;
    INT4 i4CellSize = 0;
    INT4 i4ExtensionLength = 0;
    INT4 i4CellCt = 0;
    INT4 eFormatKind = 0;
    INT4 i4FormatSize = 0;
    CmString sName;
    CmString sDescription;
    INT4 i4BytesRead = 0;
    bool bHidden = false;
};

class CmConstantRecord : public CmVariableRecord {
public:
    CmConstantRecord() : CmVariableRecord(WREC_CONSTANT) {}
    void mWriteExtension(CmIStream* stream) override;
    bool mReadExtension(CmRecordReader& reader) override;
    INT4 mGetExtensionLength() const override { return 0; }
    void mWriteCells(CmIStream* stream, INT4 argument) override;
    INT4 mReadCells(CmRecordReader& reader, INT4 argument) override;
    INT4 mGetNumberLimit() const override { return 1000; }
};

class CmMatrixRecord : public CmVariableRecord {
public:
    CmMatrixRecord() : CmVariableRecord(WREC_MATRIX) {}
    void mSetVariable(CmVariable* variable) override;
    void mWriteExtension(CmIStream* stream) override;
    bool mReadExtension(CmRecordReader& reader) override;
    INT4 mGetExtensionLength() const override { return 8; }
    void mWriteCells(CmIStream* stream, INT4 argument) override;
    INT4 mReadCells(CmRecordReader& reader, INT4 argument) override;
    INT4 mGetNumberLimit() const override { return 100; }
    INT4 mGetRows() const { return i4Rows; }
    INT4 mGetCols() const { return i4Cols; }

private:
    INT4 i4Rows = 0;
    INT4 i4Cols = 0;
};

// A new record of the variable kind (constant, column, matrix); null for another kind.
std::unique_ptr<CmVariableRecord> mNewVariableRecord(INT4 kind);
