// dBase tables.
#include "io/io_formats.h"

extern "C" {

bool IsDBaseFile(const char*) {
    return false;
}
INT2 ReadDBaseFile(const char*, EFILE_READ_FN, INT4, _EFILEOPTIONS*, bool) {
    return EFERR_INVALID_FILE_TYPE;
}
INT2 CreateDBaseFile(IoDateTime*, const char*, EFILE_WRITE_FN, INT4, _EFILEOPTIONS*, _PREVIEWINFO*,
                     EFILE_COLINFO_FN) {
    return EFERR_CANNOT_CREATE;
}
}
