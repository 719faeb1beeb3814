// 1-2-3 worksheets while their reader and writer are not part of the library: no file is recognised
// as one, and writing one fails as a file that cannot be created.
#include "io/io_formats.h"

extern "C" {

bool IsLotusWks(const char*) {
    return false;
}
INT2 ReadLotusWks(const char*, EFILE_READ_FN, INT4) {
    return EFERR_INVALID_FILE_TYPE;
}
INT2 CreateLotusWks(const char*, EFILE_WRITE_FN, INT4) {
    return EFERR_CANNOT_CREATE;
}
}
