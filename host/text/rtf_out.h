// The writing side of Rich Text Format: groups, control words and escaped text, gathered into
// lines that are broken softly (after 45 characters where a break is harmless, before a control
// word after 67, always after 135) so that the file stays readable in a text editor. A blank
// follows a control word only when the next character could run into it. Every RTF writer of the
// program (the session's, the rich-text control's) builds its document through this one class.
#pragma once
#include <cstddef>
#include <string>

namespace host {

class RtfOut {
public:
    // With `hexHighBytes` the bytes above 127 (and the control characters without a word of
    // their own) are written as \'hh; otherwise they go out as they are (the document declares
    // the Windows-1252 code page).
    explicit RtfOut(bool hexHighBytes = false) : m_hexHighBytes(hexHighBytes) {}

    void mRtfGroupBegin() { mRtfChar('{'); }
    void mRtfGroupEnd() { mRtfChar('}'); }
    // Kind 0 no parameter, 1 an integer, 2 a real.
    void mRtfControl(const char* name, int kind, double value);
    // Text: backslash and braces escaped, a tab as \tab, a form feed as \page, `columnMark` (when
    // not 0) as \column, a vertical tab as \line.
    void mRtfText(const char* text, std::size_t length, char columnMark = 0);
    // One character as it is (no escaping).
    void mRtfChar(char c);
    void mRtfFlushLine();
    // The document so far (after a final mRtfFlushLine), taken out of the writer.
    std::string mTakeOutput() {
        mRtfFlushLine();
        return std::move(m_out);
    }

protected:
    // While set, no soft line break is made (inside a font table entry, within a control word).
    bool m_noBreak = false;

private:
    std::string m_out;
    std::string m_line;
    bool m_pendingSpace = false;
    bool m_hexHighBytes;
};

} // namespace host
