// The dBase reader on arbitrary bytes: a file it recognises must read to its end with every
// cell inside the announced size; one it does not recognise must be refused as such.
#include "fuzz_support.h"
#include "io/io_formats.h"
#include "io/writer_support.h"

#include <cstdlib>

namespace {

INT2 insideSize(_DATATYPE* cell, INT4 user) {
    const fuzzio::Seen& s = fuzzio::seen();
    if (cell->iType != DT_SIZE && (cell->i4Row >= s.rows || cell->i4Col >= s.cols))
        std::abort();
    return fuzzio::checkCell(cell, user);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    mForgetInputFile();
    const std::string path = fuzzio::inputFile(data + 1, size - 1);
    _EFILEOPTIONS options{};
    options.bVarNames = (data[0] & 1) != 0;
    fuzzio::seen() = {};
    const bool recognised = IsDBaseFile(path.c_str());
    const INT2 code = ReadDBaseFile(path.c_str(), insideSize, 0, &options, true);
    if (recognised != (code == 0))
        std::abort();
    return 0;
}
