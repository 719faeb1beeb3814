#include "command/macro/macro_record_dump.h"

#include "services/output_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// One record: its word position, the words 0 to 4 (fewer for a jump record of 3 words) and,
// when it holds text, the first 60 characters of its main line. Text positions count from 1
// over the routine's stored lines, each followed by its separator.
void dumpRecord(INT4 position, INT4 kind, INT4 link, const std::vector<std::string>& lines,
                INT4& textPosition) {
    const INT4 length = lines.empty() ? 3 : 5 + 2 * (static_cast<INT4>(lines.size()) - 1);
    char text[160];
    if (lines.empty()) {
        std::snprintf(text, sizeof text, " %8d type=%6d token size=%6d itval=%8d", static_cast<int>(position),
                      static_cast<int>(kind), static_cast<int>(length), static_cast<int>(link));
    } else {
        std::snprintf(text, sizeof text, " %8d type=%6d token size=%6d itval=%8d line len=%6d pointer=%8d",
                      static_cast<int>(position), static_cast<int>(kind), static_cast<int>(length),
                      static_cast<int>(link), static_cast<int>(lines.front().size()),
                      static_cast<int>(textPosition));
    }
    mLinePutText(text);
    mLineEnd();
    if (length > 4) {
        mLinePutText(" line=" + lines.front().substr(0, std::min<std::size_t>(lines.front().size(), 60)));
        mLineEnd();
    }
    for (const std::string& line : lines)
        textPosition += static_cast<INT4>(line.size()) + 1;
}

} // namespace

void mMacroDumpStatements(const std::vector<MacroStatement>& statements) {
    INT4 position = 0, textPosition = 1;
    for (const MacroStatement& s : statements) {
        dumpRecord(position, s.kind, s.code, s.lines, textPosition);
        position += 5 + 2 * std::max<INT4>(static_cast<INT4>(s.lines.size()) - 1, 0);
    }
}

void mMacroDumpCode(const std::vector<MacroRecord>& code) {
    INT4 position = 0, textPosition = 1;
    for (const MacroRecord& r : code) {
        dumpRecord(position, r.kind, r.link, r.lines, textPosition);
        position += r.lines.empty() ? 3 : 5 + 2 * (static_cast<INT4>(r.lines.size()) - 1);
    }
}
