// Excel workbooks while their reader and writers are not part of the library: no file is
// recognised as one, and writing one fails as a file that cannot be created.
#include "io/io_formats.h"

extern "C" {

bool IsExcelWks(const char*) {
    return false;
}
INT2 ReadExcelWks(IoDateTime*, const char*, EFILE_READ_FN, INT4) {
    return EFERR_INVALID_FILE_TYPE;
}
INT2 CreateExcelWks(IoDateTime*, const char*, EFILE_WRITE_FN, INT4) {
    return EFERR_CANNOT_CREATE;
}
INT2 CreateExcel95Wks(IoDateTime*, const char*, EFILE_WRITE_FN, INT4) {
    return EFERR_CANNOT_CREATE;
}
INT2 CreateExcel97Wks(IoDateTime*, const char*, EFILE_WRITE_FN, INT4) {
    return EFERR_CANNOT_CREATE;
}
}
