// The worksheet file reader on arbitrary bytes. Byte 0 picks the input's form: odd, the rest is
// the "Worksheet" stream itself; even, the rest is a whole file, opened as a compound file first.
// Beyond the sanitizers' checks, whatever was read must write again, and the stream written must
// read back without error.
#include "base/istream.h"
#include "dde/dde_links.h"
#include "files/worksheet_file/memory_stream.h"
#include "files/worksheet_file/worksheet_storage.h"
#include "host/win/msgbox.h"
#include "services/ksx_message.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Worksheets 2 and 3 are read into; worksheet 1 stays current, so that the read variables keep
// their cells in their own buffers.
CmWorksheet& fresh(OwnerId owner) {
    static bool opened = [] {
        host::setMessageBoxResponder(
            [](const host::MessageBoxRequest& box) { return host::defaultAnswer(box.type); });
        mAddWorksheet(1);
        return true;
    }();
    (void)opened;
    mRemoveWorksheet(owner);
    mAddWorksheet(owner);
    mSetCurrentWorksheet(1);
    return *mFindWorksheet(owner);
}

void checkRewrite(CmWorksheet& sheet) {
    CmMemoryStream* raw = new CmMemoryStream;
    CmIStream out(raw);
    raw->addRef();
    if (mWriteWorksheetStream(sheet, &out, 0, WORKSHEET_FILE_13) != 0)
        std::abort();
    CmIStream in(raw);
    in.Seek(0, ZSTREAM_SEEK_SET);
    if (mReadWorksheetStream(fresh(3), &in) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Links read and messages queued by earlier inputs would pile up.
    mDDEResetLinks();
    mResetMessageCollector();
    CmWorksheet& sheet = fresh(2);
    host::HRESULT result;
    if (data[0] % 2 == 1) {
        CmIStream stream(new CmMemoryStream(bytes));
        try {
            result = mReadWorksheetStream(sheet, &stream);
        } catch (const CmIStreamException&) {
            result = 1;
        }
    } else {
        static const std::string path = "/tmp/ksx_fuzz_worksheet_" + std::to_string(getpid()) + ".ksw";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr)
            return 0;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        result = mReadWorksheetFromFile(sheet, path);
    }
    (void)result;
    checkRewrite(sheet);
    return 0;
}
