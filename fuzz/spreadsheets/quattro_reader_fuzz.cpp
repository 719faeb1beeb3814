// The Quattro Pro reader on arbitrary files (fuzz/spreadsheets).
#include "fuzz/spreadsheets/fuzz_file.h"
#include "io/io_formats.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsheet::writeInput(data, size);
    const char* path = fuzzsheet::inputPath().c_str();
    IsQuattroProWks(path);
    const INT2 code = ReadQuattroProWks(path, &fuzzsheet::checkCell, 0);
    if (code < 0 || code > 12)
        std::abort();
    return 0;
}
