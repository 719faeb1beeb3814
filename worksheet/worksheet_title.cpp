#include "worksheet/worksheet_title.h"

#include "host/resource/strings.h"
#include "messages/message_ids.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {
// The text before the title, kept while the string table stays the same (the header is asked
// for at every command, a macro's loop statements included).
const std::string& headerPrefix() {
    static std::string prefix;
    static uint32_t generation = 0;
    static bool loaded = false;
    if (const uint32_t now = host::stringTableGeneration(); !loaded || now != generation) {
        prefix.clear();
        host::loadString(STR_RESULTS_FOR, prefix);
        generation = now;
        loaded = true;
    }
    return prefix;
}
} // namespace

void mGetResultsHeader(std::string& header) {
    header.clear();
    const CmWorksheet* current = mGetCurrentWorksheet();
    if (current == nullptr)
        return;
    header = headerPrefix();
    header += current->mGetTitle().str();
}

bool mIsResultsHeader(const std::string& header) {
    const CmWorksheet* current = mGetCurrentWorksheet();
    if (current == nullptr)
        return header.empty();
    const std::string& prefix = headerPrefix();
    const std::string& title = current->mGetTitle().str();
    return header.size() == prefix.size() + title.size() && header.compare(0, prefix.size(), prefix) == 0 &&
           header.compare(prefix.size(), std::string::npos, title) == 0;
}
