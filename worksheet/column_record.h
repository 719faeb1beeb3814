// The column record (type 3) of a worksheet stream: the shared variable record with a 28-byte
// extension block (rows, used rows, the item sizes and counts of the legal values and of the
// value order, and the value-order kind), the column's cells in row order, and after them the
// two value lists.
#pragma once
#include "base/cmstring.h"
#include "worksheet/variable_records.h"

#include <vector>

class CmColumnRecord : public CmVariableRecord {
public:
    CmColumnRecord() : CmVariableRecord(WREC_COLUMN) {}

    void mSetVariable(CmVariable* variable) override;
    int64_t mComputeSizes(int64_t& cellBytes, int64_t& listBytes) override;
    void mWriteExtension(CmIStream* stream) override;
    bool mReadExtension(CmRecordReader& reader) override;
    INT4 mGetExtensionLength() const override { return 28; }
    int64_t mComputeListSizes() override;
    void mWriteCells(CmIStream* stream, INT4 argument) override;
    void mWriteLists(CmIStream* stream, INT4 argument) override;
    INT4 mReadCells(CmRecordReader& reader, INT4 argument) override;
    bool mReadLists(CmRecordReader& reader) override;
    INT4 mGetNumberLimit() const override { return 4000; }

private:
    void collectLists();
    bool readList(CmRecordReader& reader, INT4 itemSize, INT4 count, std::vector<double>& numbers,
                  std::vector<CmString>& texts) const;
    void writeList(CmIStream* stream, INT4 itemSize, const std::vector<double>& numbers,
                   const std::vector<CmString>& texts) const;

    INT4 i4Rows = 0;
    INT4 i4UsedRows = 0;
    INT4 i4LegalSize = 0;
    INT4 i4LegalCt = 0;
    INT4 i4OrderSize = 0;
    INT4 i4OrderCt = 0;
    INT4 eValueOrder = 0;
    std::vector<double> vdLegal, vdOrder;
    std::vector<CmString> vsLegal, vsOrder;
};
