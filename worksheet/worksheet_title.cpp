#include "worksheet/worksheet_title.h"

#include "host/resource/strings.h"
#include "messages/message_ids.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

void mGetResultsHeader(std::string& header) {
    header.clear();
    const CmWorksheet* current = mGetCurrentWorksheet();
    if (current == nullptr)
        return;
    host::loadString(STR_RESULTS_FOR, header);
    header += current->mGetTitle().str();
}
