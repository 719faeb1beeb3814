// The text reader on arbitrary bytes. Byte 0 picks the field definition, the separator and the
// decimal character; the rest is the file. Both passes and the preview run over it, and every
// cell must lie within the size the first pass announced.
#include "fuzz_support.h"
#include "io/io_formats.h"
#include "io/writer_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    static const INT2 separators[] = {',', '\t', ';', ' ', '.', kNoSeparator, '"', '\n'};
    const uint8_t mode = data[0];
    const FIELD_DEFINITION definition = (mode & 1) ? FIELD_SINGLE_CHARACTER : FIELD_FREE_FORMAT;
    const INT2 separator = separators[(mode >> 1) & 7];
    const INT2 decimal = (mode & 16) ? ',' : '.';
    const INT2 delimiter = (mode & 32) ? kNoSeparator : '"';
    mForgetInputFile();
    const std::string path = fuzzio::inputFile(data + 1, size - 1);
    fuzzio::FakeTime time;
    _PREVIEWINFO state{};
    fuzzio::seen() = {};
    if (ReadAscFile(&time, path.c_str(), fuzzio::checkCell, separator, delimiter, decimal, definition, true,
                    nullptr, &state) != 0)
        std::abort();
    state.u4Rows = static_cast<UINT4>(fuzzio::seen().rows);
    state.u4Cols = static_cast<UINT4>(fuzzio::seen().cols);
    const INT4 rows = fuzzio::seen().rows, cols = fuzzio::seen().cols;
    fuzzio::seen() = {};
    if (ReadAscFile(&time, path.c_str(), fuzzio::checkCell, separator, delimiter, decimal, definition, false,
                    nullptr, &state) != 0)
        std::abort();
    (void)rows;
    (void)cols;
    state.bPreviewOnly = true;
    ReadAscFile(&time, path.c_str(), fuzzio::checkCell, separator, delimiter, decimal, definition, true,
                nullptr, &state);
    // The conversion ends here, as its handle would end it: the bytes kept for its passes go, so
    // that nothing allocated for one input outlives it (else every input looks like a leak to the
    // fuzzer, which then checks the whole heap after each).
    mForgetInputFile();
    return 0;
}
