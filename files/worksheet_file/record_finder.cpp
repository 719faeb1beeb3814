#include "files/worksheet_file/record_finder.h"

#include "worksheet/record_io.h"
#include "worksheet/worksheet_record.h"

namespace {

// Reads up to `count` bytes; the number delivered (a short read is the end of the stream).
UINT4 readSome(CmIStream* stream, uint8_t* bytes, UINT4 count) {
    UINT4 done = 0;
    const host::HRESULT result = stream->mGetStream()->read(bytes, count, &done);
    if (result != host::S_OK && result != host::S_FALSE)
        throw CmIStreamReadException(result);
    return done;
}

} // namespace

host::HRESULT CmWorksheetRecordFinder::mFind(CmIStream* stream, INT4 type, INT4 number) {
    for (;;) {
        uint8_t head[16];
        const UINT4 got = readSome(stream, head, 4);
        if (got < 4)
            return 1;
        stream->Seek(-4, ZSTREAM_SEEK_CUR);
        if (wsrec::getI4(head) == type) {
            if (number <= 0)
                return 0;
            // Type, object size, header size and the first body word.
            const UINT4 read = readSome(stream, head, 16);
            stream->Seek(-static_cast<int64_t>(read), ZSTREAM_SEEK_CUR);
            if (read == 16 && wsrec::getI4(head + 12) == number)
                return 0;
        }
        CmUnknownRecord skip;
        if (const host::HRESULT result = skip.mRead(stream, 0); result != 0)
            return result;
    }
}
