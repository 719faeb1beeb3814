// The stream records of model terms and models. Little-endian fields; every record starts with
// its whole length, so that records that later versions make longer can still be read.
//
// Reading happens in two steps: the record is first read into a plain image whose every count,
// length and column number has been checked against the record and the stream, and only a
// complete image is then turned into columns and terms. A damaged record therefore changes
// neither the model nor the worksheet.
#include "base/assert.h"
#include "base/istream.h"
#include "command/cdl/cdl_model.h"
#include "worksheet/column_record.h"
#include "worksheet/record_io.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int64_t kMaxRecordSize = std::numeric_limits<INT4>::max();
constexpr int64_t kTooLarge = kMaxRecordSize + 1;
constexpr UINT4 kModelFixedBytes = 24;
constexpr UINT4 kTermFixedBytes = 16;
// The smallest column entry: the attached flag and a column number.
constexpr UINT4 kEntryMinBytes = 5;

bool attached(const CmVariable* column) {
    return column->cmVarId.mGetAttached();
}

// ---- sizes ----

// The size of the column record of a column the term owns; kTooLarge when it cannot be stored.
int64_t ownColumnSize(CmVariable* column) {
    CmColumnRecord record;
    record.mSetVariable(column);
    int64_t cellBytes = 0, listBytes = 0;
    const int64_t size = record.mComputeSizes(cellBytes, listBytes);
    return size > kMaxVariableRecordSize ? kTooLarge : size;
}

// -1 when the term cannot be stored (a missing column or an unknown type); the size otherwise,
// which may be beyond kMaxRecordSize.
int64_t termRecordSize(const CmModelTerm& term) {
    if (term.i4Type < TERM_WRITTEN || term.i4Type > TERM_INVERSE)
        return -1;
    int64_t size = kTermFixedBytes;
    for (const auto* list : {&term.m_vpNesting, &term.m_vpCrossed})
        for (CmVariable* column : *list) {
            if (column == nullptr)
                return -1;
            size += attached(column) ? kEntryMinBytes : 1 + ownColumnSize(column);
            if (size > kMaxRecordSize)
                return kTooLarge;
        }
    return size;
}

int64_t modelRecordSize(const CDLModel& model) {
    int64_t size = kModelFixedBytes;
    for (const auto* list : {&model.m_vpcmFixedFactorCols, &model.m_vpcmSecondCols, &model.m_vpcmThirdCols,
                             &model.m_vpcmRespCols}) {
        for (const CmVariable* column : *list)
            if (column == nullptr)
                return -1;
        size += 4 * static_cast<int64_t>(list->size());
    }
    for (const CmModelTerm* term : model.m_vpModelTerms) {
        const int64_t termSize = term != nullptr ? termRecordSize(*term) : -1;
        if (termSize < 0)
            return -1;
        size += termSize;
        if (size > kMaxRecordSize)
            return kTooLarge;
    }
    return size;
}

UINT4 storageSize(int64_t size) {
    return size < 0 || size > kMaxRecordSize ? 0 : static_cast<UINT4>(size);
}

// ---- writing (stream failures throw) ----

void writeEntry(CmIStream* stream, CmVariable* column) {
    if (attached(column)) {
        wsrec::putU1(stream, 1);
        wsrec::putI4(stream, column->cmVarId.mGetNumber());
        return;
    }
    wsrec::putU1(stream, 0);
    CmColumnRecord record;
    record.mSetVariable(column);
    if (const host::HRESULT result = record.mWrite(stream, 0); result != 0)
        throw CmIStreamWriteException(result);
}

void writeTerm(CmIStream* stream, const CmModelTerm& term, int64_t size) {
    wsrec::putU4(stream, static_cast<UINT4>(size));
    for (const auto* list : {&term.m_vpNesting, &term.m_vpCrossed}) {
        wsrec::putI4(stream, static_cast<INT4>(list->size()));
        for (CmVariable* column : *list)
            writeEntry(stream, column);
    }
    wsrec::putI4(stream, term.i4Type);
}

void writeNumbers(CmIStream* stream, const std::vector<CmVariable*>& columns) {
    wsrec::putI4(stream, static_cast<INT4>(columns.size()));
    for (const CmVariable* column : columns)
        wsrec::putI4(stream, column->cmVarId.mGetNumber());
}

// Checks the size before anything is written: a term or model that cannot be stored is an
// internal fault, one too large for the record's size field fails as a full medium.
template <typename Write>
INT4 writeRecord(int64_t size, const char* expression, const char* owner, Write write) {
    if (size < 0) {
        mAssert(expression, owner, 0);
        return 1;
    }
    try {
        if (size > kMaxRecordSize)
            throw CmIStreamWriteException(host::STG_E_MEDIUMFULL);
        write(size);
        return 0;
    } catch (CmIStreamException& failure) {
        return static_cast<INT4>(failure.mHandleException());
    }
}

// ---- reading ----

// Reads fields of a record without passing its end; the stream's own failures still throw.
class BoundedReader {
public:
    explicit BoundedReader(CmIStream* stream)
        : pStream(stream), u8At(wsrec::position(stream)), u8End(wsrec::length(stream)) {}

    uint64_t mAt() const { return u8At; }
    uint64_t mEnd() const { return u8End; }
    uint64_t mRemaining() const { return u8At <= u8End ? u8End - u8At : 0; }
    void mSetEnd(uint64_t end) { u8End = end; }

    bool mU1(uint8_t& value) { return mBytes(&value, 1); }
    bool mU4(UINT4& value) {
        uint8_t bytes[4];
        if (!mBytes(bytes, 4))
            return false;
        value = wsrec::getU4(bytes);
        return true;
    }
    bool mI4(INT4& value) {
        UINT4 bits = 0;
        const bool read = mU4(bits);
        value = static_cast<INT4>(bits);
        return read;
    }
    // A count of items of at least `itemBytes` bytes each that all fit what is left.
    bool mCount(INT4& count, UINT4 itemBytes) {
        return mI4(count) && count >= 0 && static_cast<uint64_t>(count) <= mRemaining() / itemBytes;
    }
    // A record's size field: at least `minimum` and within what is left; the record's end
    // becomes the reader's end.
    bool mRecordSize(UINT4 minimum) {
        const uint64_t start = u8At;
        UINT4 size = 0;
        if (!mU4(size) || size < minimum || size - 4 > mRemaining())
            return false;
        u8End = start + size;
        return true;
    }
    // Moves to `position` (the end of a record that holds more than this version reads).
    void mMoveTo(uint64_t position) {
        if (position != u8At)
            wsrec::seekTo(pStream, position);
        u8At = position;
    }
    CmIStream* mStream() const { return pStream; }

private:
    bool mBytes(uint8_t* bytes, UINT4 count) {
        if (count > mRemaining())
            return false;
        pStream->Read(bytes, count);
        u8At += count;
        return true;
    }

    CmIStream* pStream;
    uint64_t u8At;
    uint64_t u8End;
};

// The column record of a column that a term owns: such columns are numbered 0 or minus the
// number of the component they were made from, which a worksheet's own records never are.
class OwnColumnRecord : public CmColumnRecord {
public:
    host::HRESULT mReadNumber(CmIStream* stream) override {
        if (mReadFrame(stream) != 0 || i4Type != WREC_COLUMN || i4HeaderSize < kRecordFrameSize + 4)
            return kRecordDamaged;
        uint8_t number[4];
        stream->Read(number, 4);
        i4Number = wsrec::getI4(number);
        i4BytesRead = kRecordFrameSize + 4;
        return i4Number >= -kColumnLimit ? 0 : kRecordDamaged;
    }
};

struct EntryImage {
    INT4 number = 0;
    std::unique_ptr<CmVariable> own; // a column the term owns; else `number` is a worksheet column
};

struct TermImage {
    std::vector<EntryImage> nesting;
    std::vector<EntryImage> crossed;
    INT4 type = TERM_WRITTEN;
};

struct ModelImage {
    std::vector<INT4> fixed, second, third, responses;
    std::vector<TermImage> terms;
};

bool isColumnNumber(INT4 number) {
    return number >= 1 && number <= kColumnLimit;
}

bool readOwnColumn(BoundedReader& reader, std::unique_ptr<CmVariable>& column) {
    // The column record's frame must lie within the term record before the record is read.
    const uint64_t start = reader.mAt();
    UINT4 type = 0, size = 0;
    if (!reader.mU4(type) || !reader.mU4(size) || type != WREC_COLUMN || size < kRecordFrameSize ||
        size > reader.mRemaining() + 8)
        return false;
    reader.mMoveTo(start);
    auto own = std::make_unique<CmColumnVariable>();
    own->cmVarId.mSet(0, 0, COLUMN_VARIABLE, false);
    OwnColumnRecord record;
    record.mSetVariable(own.get());
    if (record.mRead(reader.mStream(), 0) != 0 || static_cast<UINT4>(record.mGetObjectSize()) != size)
        return false;
    reader.mMoveTo(start + size);
    column = std::move(own);
    return true;
}

bool readEntries(BoundedReader& reader, std::vector<EntryImage>& entries) {
    INT4 count = 0;
    if (!reader.mCount(count, kEntryMinBytes))
        return false;
    entries.resize(static_cast<size_t>(count));
    for (EntryImage& entry : entries) {
        uint8_t flag = 0;
        if (!reader.mU1(flag))
            return false;
        if (flag == 1) {
            if (!reader.mI4(entry.number) || !isColumnNumber(entry.number))
                return false;
        } else if (flag != 0 || !readOwnColumn(reader, entry.own)) {
            return false;
        }
    }
    return true;
}

bool readTermImage(BoundedReader& reader, TermImage& term) {
    const uint64_t outerEnd = reader.mEnd();
    if (!reader.mRecordSize(kTermFixedBytes) || !readEntries(reader, term.nesting) ||
        !readEntries(reader, term.crossed) || !reader.mI4(term.type) || term.type < TERM_WRITTEN ||
        term.type > TERM_INVERSE)
        return false;
    reader.mMoveTo(reader.mEnd());
    reader.mSetEnd(outerEnd);
    return true;
}

bool readNumbers(BoundedReader& reader, std::vector<INT4>& numbers) {
    INT4 count = 0;
    if (!reader.mCount(count, 4))
        return false;
    numbers.resize(static_cast<size_t>(count));
    for (INT4& number : numbers)
        if (!reader.mI4(number) || !isColumnNumber(number))
            return false;
    return true;
}

bool readModelImage(BoundedReader& reader, ModelImage& model) {
    INT4 termCount = 0;
    if (!reader.mRecordSize(kModelFixedBytes) || !readNumbers(reader, model.fixed) ||
        !readNumbers(reader, model.second) || !readNumbers(reader, model.third) ||
        !reader.mCount(termCount, kTermFixedBytes))
        return false;
    model.terms.resize(static_cast<size_t>(termCount));
    for (TermImage& term : model.terms)
        if (!readTermImage(reader, term))
            return false;
    if (!readNumbers(reader, model.responses))
        return false;
    reader.mMoveTo(reader.mEnd());
    return true;
}

// ---- turning a checked image into columns and terms ----

bool needsWorksheet(const TermImage& term) {
    for (const auto* list : {&term.nesting, &term.crossed})
        for (const EntryImage& entry : *list)
            if (!entry.own)
                return true;
    return false;
}

bool needsWorksheet(const ModelImage& model) {
    if (!model.fixed.empty() || !model.second.empty() || !model.third.empty() || !model.responses.empty())
        return true;
    for (const TermImage& term : model.terms)
        if (needsWorksheet(term))
            return true;
    return false;
}

std::vector<CmVariable*> columnsOf(CmWorksheet* sheet, const std::vector<INT4>& numbers) {
    std::vector<CmVariable*> columns;
    columns.reserve(numbers.size());
    for (INT4 number : numbers)
        columns.push_back(sheet->mGetVariable(number, COLUMN_VARIABLE));
    return columns;
}

// Fills an empty term; the term takes over the owned columns of the image.
void fillTerm(CmWorksheet* sheet, TermImage& image, CmModelTerm& term) {
    const auto fill = [sheet, &term](std::vector<EntryImage>& entries, std::vector<CmVariable*>& columns) {
        for (EntryImage& entry : entries)
            columns.push_back(entry.own ? term.mAdoptColumn(std::move(entry.own))
                                        : sheet->mGetVariable(entry.number, COLUMN_VARIABLE));
    };
    fill(image.nesting, term.m_vpNesting);
    fill(image.crossed, term.m_vpCrossed);
    term.i4Type = image.type;
}

// Reads a record through `readImage`; on any refusal the stream goes back to the record's start.
template <typename ReadImage, typename Apply>
INT4 readRecord(CmIStream* stream, ReadImage readImage, Apply apply) {
    try {
        BoundedReader reader(stream);
        const uint64_t start = reader.mAt();
        if (!readImage(reader) || !apply()) {
            wsrec::seekTo(stream, start);
            return 1;
        }
        return 0;
    } catch (CmIStreamException& failure) {
        return static_cast<INT4>(failure.mHandleException());
    }
}

} // namespace

UINT4 CmModelTerm::mGetStorageSize() const {
    return storageSize(termRecordSize(*this));
}

INT4 CmModelTerm::mWrite(CmIStream* stream) const {
    return writeRecord(termRecordSize(*this), "every column of the term present, i4Type <= 4", "CmModelTerm",
                       [&](int64_t size) { writeTerm(stream, *this, size); });
}

INT4 CmModelTerm::mRead(CmIStream* stream) {
    TermImage image;
    return readRecord(
        stream, [&](BoundedReader& reader) { return readTermImage(reader, image); },
        [&] {
            CmWorksheet* sheet = mGetCurrentWorksheet();
            if (sheet == nullptr && needsWorksheet(image))
                return false;
            *this = CmModelTerm();
            fillTerm(sheet, image, *this);
            return true;
        });
}

UINT4 CDLModel::mGetStorageSize() const {
    return storageSize(modelRecordSize(*this));
}

INT4 CDLModel::mWrite(CmIStream* stream) const {
    return writeRecord(modelRecordSize(*this), "every column and term of the model present, i4Type <= 4",
                       "CDLModel", [&](int64_t size) {
                           wsrec::putU4(stream, static_cast<UINT4>(size));
                           writeNumbers(stream, m_vpcmFixedFactorCols);
                           writeNumbers(stream, m_vpcmSecondCols);
                           writeNumbers(stream, m_vpcmThirdCols);
                           wsrec::putI4(stream, mGetNumTerms());
                           for (const CmModelTerm* term : m_vpModelTerms)
                               writeTerm(stream, *term, termRecordSize(*term));
                           writeNumbers(stream, m_vpcmRespCols);
                       });
}

INT4 CDLModel::mRead(CmIStream* stream) {
    ModelImage image;
    return readRecord(
        stream, [&](BoundedReader& reader) { return readModelImage(reader, image); },
        [&] {
            CmWorksheet* sheet = mGetCurrentWorksheet();
            if (sheet == nullptr && needsWorksheet(image))
                return false;
            mClear();
            m_vpcmFixedFactorCols = columnsOf(sheet, image.fixed);
            m_vpcmSecondCols = columnsOf(sheet, image.second);
            m_vpcmThirdCols = columnsOf(sheet, image.third);
            for (TermImage& termImage : image.terms) {
                auto term = std::make_unique<CmModelTerm>();
                fillTerm(sheet, termImage, *term);
                mAdoptTerm(std::move(term));
            }
            m_vpcmRespCols = columnsOf(sheet, image.responses);
            return true;
        });
}
