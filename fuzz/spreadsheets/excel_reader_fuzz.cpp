// The Excel reader on arbitrary worksheet files and workbook streams (fuzz/spreadsheets).
#include "fuzz/spreadsheets/fuzz_file.h"
#include "host/storage/storage.h"
#include "host/win/msgbox.h"
#include "io/io_formats.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        // Compound-file failures show a message box; nobody answers it here.
        host::setMessageBoxResponder([](const host::MessageBoxRequest&) { return host::IDOK; });
        return true;
    }();
    (void)quiet;
    if (size < 1)
        return 0;
    const std::string& path = fuzzsheet::inputPath();
    if (data[0] & 1) {
        host::Storage* root = nullptr;
        if (host::createStorageFile(path, host::STGM_CREATE | host::STGM_READWRITE, &root) != host::S_OK)
            std::abort();
        host::Stream* stream = nullptr;
        if (root->createStream((data[0] & 2) ? "Book" : "Workbook", host::STGM_CREATE | host::STGM_READWRITE,
                               &stream) != host::S_OK)
            std::abort();
        uint32_t done = 0;
        stream->write(data + 1, static_cast<uint32_t>(size - 1), &done);
        stream->release();
        root->commit();
        root->release();
    } else {
        fuzzsheet::writeInput(data + 1, size - 1);
    }
    fuzzsheet::AnyPattern time;
    IsExcelWks(path.c_str());
    const INT2 code = ReadExcelWks(&time, path.c_str(), &fuzzsheet::checkCell, 0);
    if (code < 0 || code > 12)
        std::abort();
    return 0;
}
