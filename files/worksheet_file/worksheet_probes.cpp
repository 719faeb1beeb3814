#include "files/worksheet_file/worksheet_probes.h"

#include "base/istream.h"
#include "files/worksheet_file/record_finder.h"
#include "files/worksheet_file/sheet_records.h"
#include "files/worksheet_file/worksheet_storage.h"

namespace {

// A stream failure inside a probe ends it with the failure's result.
template <class Step> host::HRESULT probeGuarded(Step step) {
    try {
        return step();
    } catch (const CmIStreamException& failure) {
        return failure.mGetErrorCode() != 0 ? failure.mGetErrorCode() : host::STG_E_READFAULT;
    }
}

} // namespace

host::HRESULT mOpenWorksheetStreamForReading(host::Storage* storage, CmIStream& stream) {
    if (storage == nullptr)
        return host::STG_E_INVALIDPOINTER;
    return storage->openStream(kWorksheetStreamName, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE,
                               stream.mGetStreamPointer());
}

host::HRESULT mReadWorksheetFileDescription(host::Storage* storage, CmDescriptionInfo& description) {
    CmIStream stream;
    if (const host::HRESULT result = mOpenWorksheetStreamForReading(storage, stream); result != 0)
        return result;
    return probeGuarded([&]() -> host::HRESULT {
        if (const host::HRESULT found = CmWorksheetRecordFinder().mFind(&stream, WREC_DESCRIPTION, 0);
            found != 0)
            return found;
        CmWorksheetDescriptionRecord record;
        CmFileDescription texts;
        if (const host::HRESULT result = record.mReadDescriptionOnly(&stream, texts); result != 0)
            return result;
        description.creator = texts.sCreator;
        description.dates = texts.sDates;
        description.comments = texts.sComments;
        return 0;
    });
}

host::HRESULT mReadWorksheetFileExtent(host::Storage* storage, INT4& lastColumn, INT4& rows,
                                       INT4& lastConstant, INT4& lastMatrix) {
    CmIStream stream;
    if (const host::HRESULT result = mOpenWorksheetStreamForReading(storage, stream); result != 0)
        return result;
    return probeGuarded([&]() -> host::HRESULT {
        if (const host::HRESULT found = CmWorksheetRecordFinder().mFind(&stream, WREC_EXTENT, 0); found != 0)
            return found;
        // The extent reader checks the frame against the stream and moves past a longer record.
        CmWorksheetExtentRecord record;
        if (const host::HRESULT result = record.mRead(&stream, 0); result != 0)
            return result;
        lastColumn = record.i4LastColumn;
        rows = record.i4Rows;
        lastConstant = record.i4LastConstant;
        lastMatrix = record.i4LastMatrix;
        return 0;
    });
}
