#include "worksheet/worksheet_title.h"

#include "host/resource/strings.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {
constexpr unsigned kResultsFor = 5185; // "Results for: "
} // namespace

void mGetResultsHeader(std::string& header) {
    header.clear();
    const CmWorksheet* current = mGetCurrentWorksheet();
    if (current == nullptr)
        return;
    host::loadString(kResultsFor, header);
    header += current->mGetTitle().str();
}
