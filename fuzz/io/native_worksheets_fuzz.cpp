// The readers of the system's own portable and old flat worksheets on arbitrary bytes. Byte 0
// picks the reader (even: portable, odd: flat); a file the reader recognises must read with every
// cell inside the announced size.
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
    fuzzio::seen() = {};
    if (data[0] & 1) {
        ReadKestrixWks(path.c_str(), insideSize, 0, &options, nullptr, false);
    } else {
        ReadKestrixPortableWks(path.c_str(), insideSize, 0, &options, nullptr, false);
        CmDescriptionInfo description;
        mIOGetKSPDescription(path.c_str(), &description);
    }
    return 0;
}
