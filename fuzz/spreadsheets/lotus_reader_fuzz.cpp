// The 1-2-3 reader on arbitrary files (fuzz/spreadsheets).
#include "fuzz/spreadsheets/fuzz_file.h"
#include "host/win/accel.h"
#include "io/io_formats.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsheet::writeInput(data, size);
    const bool stacked = size > 0 && (data[size - 1] & 1);
    host::setKeyDown(host::VK_CONTROL, stacked);
    host::setKeyDown(host::VK_SHIFT, stacked);
    const char* path = fuzzsheet::inputPath().c_str();
    IsLotusWks(path);
    const INT2 code = ReadLotusWks(path, &fuzzsheet::checkCell, 0);
    if (code < 0 || code > 12)
        std::abort();
    return 0;
}
