// The worksheet's storage operations: the compound-file form is written and read by the
// worksheet file layer.
#include "files/worksheet_file/worksheet_storage.h"
#include "worksheet/worksheet.h"

INT4 CmWorksheet::mWriteStorage(host::Storage* storage, INT4 argument) {
    return mWriteWorksheetStorage(*this, storage, argument, WORKSHEET_FILE_13);
}

INT4 CmWorksheet::mWriteStorage12(host::Storage* storage, INT4 argument) {
    return mWriteWorksheetStorage(*this, storage, argument, WORKSHEET_FILE_12);
}

INT4 CmWorksheet::mReadStorage(host::Storage* storage) {
    return mReadWorksheetStorage(*this, storage);
}
