// The text reader on arbitrary bytes. Byte 0 picks the field definition, the separator, the
// decimal character and the delimiter; the rest is the file. Both passes and the preview run over it, and
// every cell must lie within the size the first pass announced. The loading pass runs twice, cell by cell and
// with lines of numbers sent together: taken apart, they are the same cells in the same order.
#include "fuzz_support.h"
#include "io/io_formats.h"
#include "io/writer_support.h"

#include <cstdlib>
#include <string>

namespace {

// The loading pass's cells in the order they came (lines of numbers as their cells).
std::string& cells() {
    static std::string c;
    return c;
}

void keep(const _DATATYPE& cell) {
    std::string& out = cells();
    out += std::to_string(cell.i4Row) + "," + std::to_string(cell.i4Col) + ":" + std::to_string(cell.iType) +
           ":";
    if (cell.iType == DT_TEXT)
        out += cell.u.szValue;
    else
        out.append(reinterpret_cast<const char*>(&cell.u.dValue), sizeof cell.u.dValue);
    out += '\n';
}

INT2 keepCell(_DATATYPE* cell, INT4 user) {
    if (cell->iType != DT_NUMBER_RUN) {
        const INT2 answer = fuzzio::checkCell(cell, user);
        if (cell->iType != DT_SIZE)
            keep(*cell);
        return answer;
    }
    const auto& lines = cell->u.run;
    if (cell->i4Row < 0 || cell->i4Col < 0 || lines.i4Rows <= 0 || lines.i4Columns <= 0 ||
        lines.i4Stride < lines.i4Rows || !lines.pValues)
        std::abort();
    mEachNumberRunCell(*cell, [&](_DATATYPE& one) {
        fuzzio::checkCell(&one, user);
        keep(one);
        return true;
    });
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    static const INT2 separators[] = {',', '\t', ';', ' ', '.', kNoSeparator, '"', '\n'};
    const uint8_t mode = data[0];
    const FIELD_DEFINITION definition = (mode & 1) ? FIELD_SINGLE_CHARACTER : FIELD_FREE_FORMAT;
    const INT2 separator = separators[(mode >> 1) & 7];
    const INT2 decimal = (mode & 16) ? ',' : '.';
    // Also a delimiter that a number may start with ('-').
    const INT2 delimiter = (mode & 32) ? kNoSeparator : (mode & 64) ? '-' : '"';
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
    cells().clear();
    if (ReadAscFile(&time, path.c_str(), keepCell, separator, delimiter, decimal, definition, false, nullptr,
                    &state) != 0)
        std::abort();
    // Taking lines of numbers together changes no cell nor their order.
    const std::string oneByOne = std::move(cells());
    cells().clear();
    state.bNumberRuns = true;
    if (ReadAscFile(&time, path.c_str(), keepCell, separator, delimiter, decimal, definition, false, nullptr,
                    &state) != 0 ||
        cells() != oneByOne)
        std::abort();
    state.bNumberRuns = false;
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
