#include "app/windows/print_mode.h"

#include "app/windows/application_object.h"
#include "host/gdi/print_dialog.h"
#include "services/ksx_message.h"
#include "worksheet/window/worksheet_print.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

bool mPrintDataWindow() {
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return false;
    const std::string job = "KESTRIX - " + worksheet->mGetTitle().str();
    std::unique_ptr<host::gdi::PrintDevice> printer;
    if (CmApplication* app = mGetApplication(); app != nullptr && app->mIsPrintMode())
        printer = host::gdi::defaultPrinter(job);
    else
        printer = host::gdi::showPrintDialog(false).device;
    if (!printer)
        return false;
    return mPrintWorksheetCells(*worksheet, worksheet->mGetView(), *printer, job);
}
