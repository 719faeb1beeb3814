#include "host/text/rtf_out.h"

#include <cstdio>

namespace host {

void RtfOut::mRtfControl(const char* name, int kind, double value) {
    m_noBreak = true;
    mRtfChar('\\');
    for (const char* p = name; *p; ++p)
        mRtfChar(*p);
    char buffer[64] = "";
    if (kind == 1)
        std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(value));
    else if (kind == 2)
        std::snprintf(buffer, sizeof buffer, "%f", value);
    for (const char* p = buffer; *p; ++p)
        mRtfChar(*p);
    m_pendingSpace = true;
    m_noBreak = false;
}

void RtfOut::mRtfText(const char* text, std::size_t length, char columnMark) {
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (columnMark != 0 && c == columnMark) {
            mRtfControl("column", 0, 0);
            continue;
        }
        switch (u) {
        case '\\':
        case '{':
        case '}':
            mRtfFlushLine();
            mRtfChar('\\');
            mRtfChar(c);
            break;
        case '\t':
            mRtfControl("tab", 0, 0);
            break;
        case '\f':
            mRtfControl("page", 0, 0);
            break;
        case '\v':
            mRtfControl("line", 0, 0);
            break;
        default:
            if (m_hexHighBytes && (u >= 0x80 || u < 0x20)) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\'%02x", u);
                // The escape is never split: a long line ends before it.
                if (m_line.size() + 5 > 135)
                    mRtfFlushLine();
                m_noBreak = true;
                for (const char* p = hex; *p; ++p)
                    mRtfChar(*p);
                m_noBreak = false;
            } else {
                mRtfChar(c);
            }
            break;
        }
    }
}

void RtfOut::mRtfChar(char c) {
    if (m_pendingSpace) {
        m_line += ' ';
        m_pendingSpace = false;
    }
    const std::size_t n = m_line.size();
    if ((!m_noBreak && n >= 45) || (c == '\\' && n >= 67) || n >= 135)
        mRtfFlushLine();
    m_line += c;
}

void RtfOut::mRtfFlushLine() {
    if (m_line.empty())
        return;
    // A control word's blank stays right behind it: at the start of the next line it would be
    // read as text.
    if (m_pendingSpace) {
        m_line += ' ';
        m_pendingSpace = false;
    }
    m_out += m_line;
    m_out += "\r\n";
    m_line.clear();
}

} // namespace host
