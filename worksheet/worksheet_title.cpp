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
    // The text before the title, kept while the string table stays the same (the header is
    // asked for at every command, a macro's loop statements included).
    static std::string prefix;
    static uint32_t generation = 0;
    static bool loaded = false;
    if (const uint32_t now = host::stringTableGeneration(); !loaded || now != generation) {
        prefix.clear();
        host::loadString(STR_RESULTS_FOR, prefix);
        generation = now;
        loaded = true;
    }
    header = prefix;
    header += current->mGetTitle().str();
}
