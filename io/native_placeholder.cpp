// The system's portable and older worksheets while their cell readers are not part of the
// library: none is recognised, so the program reads them itself.
#include "io/io_formats.h"

extern "C" {

bool IsKestrixPortableWks(const char*) {
    return false;
}
INT2 ReadKestrixPortableWks(const char*, EFILE_READ_FN, INT4, _EFILEOPTIONS*, _PREVIEWINFO*, bool) {
    return EFERR_INVALID_FILE_TYPE;
}
INT2 mIOGetKSPDescription(const char*, CmDescriptionInfo*) {
    return EFERR_INVALID_FILE_TYPE;
}
INT4 IsKestrixWks(const char*) {
    return 0;
}
INT2 ReadKestrixWks(const char*, EFILE_READ_FN, INT4, _EFILEOPTIONS*, _PREVIEWINFO*, bool) {
    return EFERR_INVALID_FILE_TYPE;
}
INT2 mIOGetWKSDescription(const char*, CmDescriptionInfo*) {
    return EFERR_NO_DESCRIPTION;
}
}
