#include "files/worksheet_file/worksheet_cell_converter.h"

bool mConvertWorksheetFile(const char*, EFILE_READ_FN, INT4, _EFILEOPTIONS&, bool) {
    return false;
}
