#include "files/projman/report_append.h"

#include "files/projman/report_doc.h"
#include "session/line_store.h"

#include <algorithm>

namespace {

// The text as rich text: the control characters escaped, characters past 127 as \'hh.
std::string escaped(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (u >= 128 || u < 32) {
            out += "\\'";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

void mAppendSessionToReport(INT4 first, INT4 last) {
    const CmSession& session = mSessionView();
    first = std::max(first, 0);
    last = std::min(last, session.lineCount() - 1);
    if (first > last)
        return;
    std::string body;
    for (INT4 line = first; line <= last; ++line)
        body += "\\f0 " + escaped(session.line(line).text) + "\\par\n";
    CmReportDoc& report = mGetReportDoc();
    std::string rtf = report.mGetRtf();
    const std::size_t close = rtf.rfind('}');
    if (rtf.empty() || close == std::string::npos)
        rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\n" + body + "}";
    else
        rtf.insert(close, "\\pard\\plain " + body);
    report.mSetRtf(rtf);
}
