#include "worksheet/worksheet_title.h"

#include "host/resource/strings.h"

namespace {

constexpr unsigned kResultsFor = 5185; // "Results for: "

std::string g_currentWorksheetTitle;

} // namespace

void mGetResultsHeader(std::string &header) {
    header.clear();
    if (g_currentWorksheetTitle.empty())
        return;
    host::loadString(kResultsFor, header);
    header += g_currentWorksheetTitle;
}

void mSetCurrentWorksheetTitle(const std::string &title) {
    g_currentWorksheetTitle = title;
}
