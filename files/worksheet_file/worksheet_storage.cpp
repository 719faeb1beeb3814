#include "files/worksheet_file/worksheet_storage.h"

#include "base/assert.h"
#include "base/istream.h"
#include "base/printf_format.h"
#include "dde/dde_links.h"
#include "files/worksheet_file/doe_records.h"
#include "files/worksheet_file/header_record.h"
#include "files/worksheet_file/sheet_records.h"
#include "host/resource/strings.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"
#include "worksheet/end_of_command.h"
#include "worksheet/record_io.h"
#include "worksheet/variable.h"
#include "worksheet/variable_records.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr INT4 kRelease12ColumnLimit = 1000;

struct HostRelease {
    void operator()(host::RefCounted* object) const { object->release(); }
};
using StoragePtr = std::unique_ptr<host::Storage, HostRelease>;

host::HRESULT writeRecord(CmWorksheetRecord& record, CmWorksheet& worksheet, CmIStream* stream,
                          INT4 argument) {
    record.mSetWorksheet(&worksheet);
    return record.mWrite(stream, argument);
}

host::HRESULT writeVariable(CmVariable& variable, CmIStream* stream, INT4 argument) {
    std::unique_ptr<CmVariableRecord> record = mNewVariableRecord(variable.cmVarId.mGeteVariable());
    record->mSetWorksheet(variable.mGetWorksheet());
    record->mSetVariable(&variable);
    return record->mWrite(stream, argument);
}

// How a variable's record goes to the stream: written, or only counted (mPlanWorksheetFile).
using VariableWriter = std::function<host::HRESULT(CmVariable&, CmIStream*, INT4)>;

// Writes a record for every variable of the kind, up to `last`, that `wanted` accepts.
template <class Wanted>
host::HRESULT writeVariables(CmWorksheet& worksheet, INT4 kind, INT4 last, CmIStream* stream, INT4 argument,
                             Wanted wanted, const VariableWriter& write) {
    const INT4 count = std::min(last, worksheet.mGetSlotCount(kind));
    for (INT4 n = 1; n <= count; ++n) {
        CmVariable* variable = worksheet.mFindVariable(n, kind);
        if (variable == nullptr || !wanted(*variable))
            continue;
        if (const host::HRESULT result = write(*variable, stream, argument); result != 0)
            return result;
    }
    return 0;
}

// The link records of the DDE exchange whose worksheet title is this worksheet's (in any case).
host::HRESULT writeLinks(CmWorksheet& worksheet, CmIStream* stream, INT4 argument) {
    const INT4 count = mDDECountLinks(kLinkRecordSize);
    for (INT4 i = 0; i < count; ++i) {
        uint8_t link[kLinkRecordSize] = {};
        if (!mDDEGetNextSavedLink(link, kLinkRecordSize))
            continue;
        if (CmLinkRecord::mGetLinkTitle(link).CompareNoCase(worksheet.mGetTitle().c_str()) != 0)
            continue;
        CmLinkRecord record;
        record.mSetLink(link);
        if (const host::HRESULT result = writeRecord(record, worksheet, stream, argument); result != 0)
            return result;
    }
    return 0;
}

host::HRESULT writeHead(CmWorksheet& worksheet, CmIStream* stream, INT4 argument, bool release12) {
    CmWorksheetHeaderRecord header;
    CmWorksheetExtentRecord extent;
    extent.mSetRelease12(release12);
    CmWorksheetDescriptionRecord description;
    CmWorksheetWindowRecord window;
    for (CmWorksheetRecord* record :
         std::initializer_list<CmWorksheetRecord*>{&header, &extent, &description, &window})
        if (const host::HRESULT result = writeRecord(*record, worksheet, stream, argument); result != 0)
            return result;
    return 0;
}

host::HRESULT writeCurrent(CmWorksheet& worksheet, CmIStream* stream, INT4 argument,
                           const VariableWriter& write) {
    host::HRESULT result = writeHead(worksheet, stream, argument, false);
    const auto inUse = [](const CmVariable& variable) { return variable.mIsInUse(); };
    if (result == 0)
        result = writeVariables(
            worksheet, COLUMN_VARIABLE, kColumnLimit, stream, argument,
            [](const CmVariable& variable) { return variable.mIsInUse() || variable.mIsHidden(); }, write);
    if (result == 0)
        result = writeVariables(worksheet, CONSTANT_VARIABLE, kConstantLimit, stream, argument, inUse, write);
    if (result == 0)
        result = writeVariables(worksheet, MATRIX_VARIABLE, kMatrixLimit, stream, argument, inUse, write);
    if (result == 0) {
        for (INT4 type : mDoeRecordTypes(worksheet.mGetDesign())) {
            std::unique_ptr<CmDoeRecord> record = mNewDoeRecord(type);
            if ((result = writeRecord(*record, worksheet, stream, argument)) != 0)
                break;
        }
    }
    if (result == 0)
        result = writeLinks(worksheet, stream, argument);
    return result;
}

host::HRESULT writeRelease12(CmWorksheet& worksheet, CmIStream* stream, INT4 argument,
                             const VariableWriter& write) {
    host::HRESULT result = writeHead(worksheet, stream, argument, true);
    if (result == 0)
        result = writeLinks(worksheet, stream, argument);
    if (result == 0)
        result = writeVariables(
            worksheet, COLUMN_VARIABLE, kRelease12ColumnLimit, stream, argument,
            [](const CmVariable& variable) { return variable.mIsInUse(); }, write);
    const auto exists = [](const CmVariable&) { return true; };
    if (result == 0)
        result =
            writeVariables(worksheet, CONSTANT_VARIABLE, kConstantLimit, stream, argument, exists, write);
    if (result == 0)
        result = writeVariables(worksheet, MATRIX_VARIABLE, kMatrixLimit, stream, argument, exists, write);
    return result;
}

// ---- the size of the stream, before it is written ----

// A stream that keeps nothing: it only learns how long the stream written to it would be.
class CountingStream final : public host::Stream {
public:
    host::HRESULT read(void*, uint32_t, uint32_t* done) override {
        if (done)
            *done = 0;
        return host::STG_E_INVALIDFUNCTION;
    }
    host::HRESULT write(const void*, uint32_t count, uint32_t* done) override {
        moveTo(m_position + count);
        if (done)
            *done = count;
        return host::S_OK;
    }
    host::HRESULT seek(int64_t move, uint32_t origin, uint64_t* newPosition) override {
        const int64_t base = origin == host::STREAM_SEEK_SET   ? 0
                             : origin == host::STREAM_SEEK_CUR ? static_cast<int64_t>(m_position)
                                                               : static_cast<int64_t>(m_size);
        int64_t target;
        if (origin > host::STREAM_SEEK_END || __builtin_add_overflow(base, move, &target) || target < 0)
            return host::STG_E_INVALIDFUNCTION;
        m_position = static_cast<uint64_t>(target);
        if (newPosition)
            *newPosition = m_position;
        return host::S_OK;
    }
    host::HRESULT setSize(uint64_t size) override {
        m_size = size;
        return host::S_OK;
    }
    uint64_t size() const override { return m_size; }
    // Counts `count` bytes written at the position without their being there.
    void skip(uint64_t count) { moveTo(m_position + count); }

private:
    void moveTo(uint64_t position) {
        m_position = position;
        m_size = std::max(m_size, m_position);
    }
    uint64_t m_position = 0;
    uint64_t m_size = 0;
};

// The file's own records are written to the counting stream; a variable's record, which holds its
// cells, is only measured.
host::HRESULT countStream(CmWorksheet& worksheet, INT4 fileType, int64_t recordLimit, CountingStream* counter,
                          WorksheetFilePlan& plan) {
    counter->addRef(); // the wrapper releases the reference it holds
    CmIStream stream(counter);
    const VariableWriter measure = [&](CmVariable& variable, CmIStream*, INT4) -> host::HRESULT {
        std::unique_ptr<CmVariableRecord> record = mNewVariableRecord(variable.cmVarId.mGeteVariable());
        record->mSetWorksheet(variable.mGetWorksheet());
        record->mSetVariable(&variable);
        int64_t cellBytes = 0, listBytes = 0;
        const int64_t size = record->mComputeSizes(cellBytes, listBytes);
        if (size > recordLimit) {
            CmString name;
            variable.mFormatName(31, name, 0, 0);
            plan.variable = name.str();
            while (!plan.variable.empty() && plan.variable.back() == ' ')
                plan.variable.pop_back();
            plan.bytes = static_cast<uint64_t>(size);
            plan.limit = static_cast<uint64_t>(recordLimit);
            return kWorksheetTooLarge;
        }
        counter->skip(static_cast<uint64_t>(size));
        return 0;
    };
    return fileType == WORKSHEET_FILE_12 ? writeRelease12(worksheet, &stream, 0, measure)
                                         : writeCurrent(worksheet, &stream, 0, measure);
}

// ---- reading ----

class StorageReader {
public:
    StorageReader(CmWorksheet& worksheet, CmIStream* stream) : worksheet_(worksheet), stream_(stream) {}

    host::HRESULT run() {
        CmWorksheetHeaderRecord header;
        header.mSetWorksheet(&worksheet_);
        if (const host::HRESULT result = header.mRead(stream_, 0); result != 0)
            return result;
        for (;;) {
            uint8_t type[4];
            UINT4 done = 0;
            host::Stream* raw = stream_->mGetStream();
            if (raw->read(type, 4, &done) != host::S_OK || done < 4)
                return 0; // the end of the stream
            stream_->Seek(-4, ZSTREAM_SEEK_CUR);
            if (const host::HRESULT result = dispatch(wsrec::getI4(type)); result != 0)
                return result;
        }
    }

private:
    host::HRESULT dispatch(INT4 type) {
        switch (type) {
        case WREC_HEADER:
            return skip();
        case WREC_CONSTANT:
            return readVariable(CONSTANT_VARIABLE);
        case WREC_COLUMN:
            return readVariable(COLUMN_VARIABLE);
        case WREC_MATRIX:
            return readVariable(MATRIX_VARIABLE);
        case WREC_EXTENT:
            return readExtent();
        case WREC_DESCRIPTION:
            return readRecord(CmWorksheetDescriptionRecord{});
        case WREC_WINDOW:
            return readRecord(CmWorksheetWindowRecord{});
        case WREC_LINK:
            return readLink();
        default:
            break;
        }
        if (std::unique_ptr<CmDoeRecord> record = mNewDoeRecord(type)) {
            record->mSetWorksheet(&worksheet_);
            return record->mRead(stream_, 0);
        }
        const host::HRESULT result = skip();
        if (result == 0)
            mQueueMessageArgsUnique(g_MessageCollector, MSG_UNKNOWN_WORKSHEET_OBJECT, MSG_TO_SESSION,
                                    NOTE_MSG, {});
        return result;
    }

    host::HRESULT skip() {
        CmUnknownRecord record;
        return record.mRead(stream_, 0);
    }

    template <class Record> host::HRESULT readRecord(Record&& record) {
        record.mSetWorksheet(&worksheet_);
        return record.mRead(stream_, 0);
    }

    host::HRESULT readExtent() {
        CmWorksheetExtentRecord extent;
        const host::HRESULT result = readRecord(extent);
        if (result == 0 && static_cast<UINT4>(extent.i4LastColumn) > static_cast<UINT4>(kColumnLimit))
            showHighColumns();
        return result;
    }

    // Columns beyond the limit are left out, and the user is told once, whether the worksheet's
    // extent announced them or not.
    void showHighColumns() {
        if (highColumnsShown_)
            return;
        highColumnsShown_ = true;
        std::string format;
        host::loadString(MSG_HIGH_COLUMN_NUMBERS, format);
        const std::string text = zul::formatPrintf(format, {int64_t{kColumnLimit}});
        mMessageBox(text.c_str(), nullptr, host::MB_OK | host::MB_ICONINFORMATION);
    }

    // The link record is only kept for the DDE exchange: reading never opens a link.
    host::HRESULT readLink() {
        CmLinkRecord link;
        const host::HRESULT result = readRecord(link);
        if (result == 0)
            mDDEQueueLinkToReopen(link.mGetLink().data(), kLinkRecordSize);
        return result;
    }

    host::HRESULT readVariable(INT4 kind) {
        std::unique_ptr<CmVariableRecord> record = mNewVariableRecord(kind);
        record->mSetWorksheet(&worksheet_);
        if (record->mReadNumber(stream_) != 0)
            return kWorksheetDamaged;
        const INT4 number = record->mGetNumber();
        if (kind == COLUMN_VARIABLE && number > kColumnLimit) {
            showHighColumns();
            record->mRewind(stream_);
            return skip();
        }
        if (number > record->mGetNumberLimit())
            return kWorksheetDamaged;
        worksheet_.mDeleteVariable(kind, number);
        CmVariable* variable = worksheet_.mGetVariable(number, kind);
        if (variable == nullptr)
            return kWorksheetDamaged;
        record->mSetVariable(variable);
        const host::HRESULT result = record->mReadBody(stream_, 0);
        if (result != 0)
            worksheet_.mDeleteVariable(kind, number);
        return result;
    }

    CmWorksheet& worksheet_;
    CmIStream* stream_;
    bool highColumnsShown_ = false;
};

// The data window stops redrawing while a worksheet is read, and the store is compacted before
// and after, on every way out.
class ReadScope {
public:
    ReadScope() { mCompactCellStore(g_CellStore); }
    ~ReadScope() { mCompactCellStore(g_CellStore); }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
};

} // namespace

host::HRESULT mWriteWorksheetStorage(CmWorksheet& worksheet, host::Storage* storage, INT4 argument,
                                     INT4 fileType) {
    if (!worksheet.mMoveOutOfStoreForWriting())
        return host::STG_E_MEDIUMFULL;
    if (const host::HRESULT result = storage->setClass(host::ClassId::fromText(kWorksheetClassId));
        result != 0)
        return result;
    CmIStream stream;
    constexpr uint32_t mode = host::STGM_READWRITE | host::STGM_SHARE_EXCLUSIVE;
    if (const host::HRESULT created =
            storage->createStream(kWorksheetStreamName, mode, stream.mGetStreamPointer());
        created != 0) {
        // A stream there already is opened and emptied; where there is none, the failure to create
        // it is the reason to give (a write fault, a full disk), not the missing stream.
        if (const host::HRESULT result =
                storage->openStream(kWorksheetStreamName, mode, stream.mGetStreamPointer());
            result != 0)
            return result == host::STG_E_FILENOTFOUND ? created : result;
        stream.mGetStream()->setSize(0);
    }
    return mWriteWorksheetStream(worksheet, &stream, argument, fileType);
}

host::HRESULT mWriteWorksheetStream(CmWorksheet& worksheet, CmIStream* stream, INT4 argument, INT4 fileType) {
    return fileType == WORKSHEET_FILE_12 ? writeRelease12(worksheet, stream, argument, writeVariable)
                                         : writeCurrent(worksheet, stream, argument, writeVariable);
}

host::HRESULT mReadWorksheetStorage(CmWorksheet& worksheet, host::Storage* storage) {
    CmIStream stream;
    if (const host::HRESULT result = storage->openStream(
            kWorksheetStreamName, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, stream.mGetStreamPointer());
        result != 0)
        return result;
    return mReadWorksheetStream(worksheet, &stream);
}

host::HRESULT mReadWorksheetStream(CmWorksheet& worksheet, CmIStream* stream) {
    ReadScope scope;
    return StorageReader(worksheet, stream).run();
}

bool mIsCurrentReleaseFile(const std::string& path) {
    host::Storage* raw = nullptr;
    if (host::openStorageFile(path, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &raw) != 0)
        return false;
    StoragePtr storage(raw);
    CmIStream stream;
    if (storage->openStream(kWorksheetStreamName, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE,
                            stream.mGetStreamPointer()) != 0)
        return false;
    CmWorksheetHeaderRecord header;
    return header.mProbe(&stream);
}

namespace {
WorksheetFileLimits g_saveLimits;
} // namespace

void mSetWorksheetSaveLimits(const WorksheetFileLimits& limits) {
    g_saveLimits = limits;
}

const WorksheetFileLimits& mWorksheetSaveLimits() {
    return g_saveLimits;
}

WorksheetFilePlan mPlanWorksheetFile(CmWorksheet& worksheet, INT4 fileType,
                                     const WorksheetFileLimits& limits) {
    WorksheetFilePlan plan;
    if (!worksheet.mMoveOutOfStoreForWriting()) {
        plan.result = host::STG_E_MEDIUMFULL;
        return plan;
    }
    CountingStream* counter = new CountingStream;
    try {
        plan.result = countStream(worksheet, fileType, limits.record, counter, plan);
    } catch (const CmIStreamException& failure) {
        plan.result = failure.mGetErrorCode() != 0 ? failure.mGetErrorCode() : host::STG_E_WRITEFAULT;
    }
    const uint64_t bytes = counter->size();
    counter->release();
    if (plan.result != 0)
        return plan;
    plan.bytes = bytes;
    if (bytes > limits.stream) {
        plan.result = kWorksheetTooLarge;
        plan.limit = limits.stream;
    }
    return plan;
}

std::string mDigitsWithCommas(uint64_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

void mReportWorksheetTooLarge(const WorksheetFilePlan& plan) {
    if (plan.variable.empty())
        mWriteMessageArgs(g_MessageCollector, MSG_WORKSHEET_TOO_LARGE_FOR_FILE, MSG_TO_SESSION, ERROR_MSG,
                          {mDigitsWithCommas(plan.bytes), mDigitsWithCommas(plan.limit)});
    else
        mWriteMessageArgs(g_MessageCollector, MSG_VARIABLE_TOO_LARGE_FOR_FILE, MSG_TO_SESSION, ERROR_MSG,
                          {plan.variable, mDigitsWithCommas(plan.bytes), mDigitsWithCommas(plan.limit)});
}

host::HRESULT mWriteWorksheetToFile(CmWorksheet& worksheet, const std::string& path, INT4 fileType,
                                    const WorksheetFileLimits& limits) {
    const WorksheetFilePlan plan = mPlanWorksheetFile(worksheet, fileType, limits);
    if (plan.result != 0)
        return plan.result;
    // The file goes to the disk as the records are written, from the columns' own cells, beside
    // the old file, which it replaces once it is whole.
    // Its measured size chooses the form of the compound file.
    return host::writeStorageFileInOnePass(
        path,
        [&worksheet, fileType](host::Storage* storage) {
            try {
                return mWriteWorksheetStorage(worksheet, storage, 0, fileType);
            } catch (const CmIStreamException& failure) {
                return failure.mGetErrorCode() != 0 ? failure.mGetErrorCode() : host::STG_E_WRITEFAULT;
            }
        },
        nullptr, plan.bytes);
}

host::HRESULT mReadWorksheetFromFile(CmWorksheet& worksheet, const std::string& path) {
    host::Storage* raw = nullptr;
    if (const host::HRESULT result =
            host::openStorageFile(path, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &raw);
        result != 0)
        return result;
    StoragePtr storage(raw);
    try {
        return mReadWorksheetStorage(worksheet, storage.get());
    } catch (const CmIStreamException& failure) {
        return failure.mGetErrorCode() != 0 ? failure.mGetErrorCode() : host::STG_E_READFAULT;
    }
}

host::HRESULT mOpenWorksheetFileAsNew(const std::string& path, OwnerId owner) {
    CmWorkBook& book = mGetWorkBook();
    CmWorksheet* previous = mGetCurrentWorksheet();
    const OwnerId previousOwner = previous != nullptr ? previous->mGetOwner() : 0;
    host::HRESULT result = host::STG_E_INVALIDPARAMETER;
    if (owner != 0 && book.mFind(owner) == nullptr) {
        book.mAddWorksheet(owner);
        if (previousOwner != 0)
            book.mSetCurrentWorksheet(previousOwner, true);
        CmWorksheet* target = book.mFind(owner);
        result = target != nullptr ? mReadWorksheetFromFile(*target, path) : host::STG_E_INSUFFICIENTMEMORY;
        if (result != 0 && target != nullptr) {
            book.mRemoveWorksheet(owner);
            if (previousOwner != 0)
                book.mSetCurrentWorksheet(previousOwner, true);
        }
    }
    if (result != 0)
        mQueueMessageArgsUnique(g_MessageCollector, MSG_WORKSHEET_FILE_NOT_READ, MSG_TO_SESSION, ERROR_MSG,
                                {path});
    return result;
}
