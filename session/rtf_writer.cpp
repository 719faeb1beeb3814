// The session's rich-text writer: the session, its selection or a list of line ranges as Rich
// Text Format version 1, to a file or to the clipboard. There is no reader: rich text only
// leaves the session.
#include "host/clipboard/clipboard.h"
#include "host/sys/safe_file.h"
#include "host/text/rtf_out.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/line_store.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace {

// The writer of one document: output lines broken softly at 45, 67 and 135 characters, a blank
// after each control word when the next character could run into it, and the colour table.
class CmRtfOut : public host::RtfOut {
public:
    explicit CmRtfOut(const CmSession& session) : m_session(session) {}

    void mRtfText(const char* text, std::size_t length) {
        RtfOut::mRtfText(text, length, SESSION_COLUMN_MARK);
    }

    void mRtfFontTable() {
        mRtfGroupBegin();
        mRtfControl("fonttbl", 0, 0);
        const SessionFontEntry& defaultFont = m_session.mGetFont(0);
        unsigned char defaultFamily = 0;
        m_session.mFindFontCharset(m_session.surface(), defaultFont.faceName(), defaultFamily);
        for (INT4 id = 0; id < m_session.mFontCount(); ++id) {
            const SessionFontEntry& e = m_session.mGetFont(id);
            const bool own = e.inUse && !(e.style & SESSION_FONT_NO_FONT);
            const std::string face = own ? e.faceName() : defaultFont.faceName();
            const unsigned char family = own ? e.familyByte() : defaultFamily;
            mRtfGroupBegin();
            mRtfControl("f", 1, id);
            m_noBreak = true;
            const std::string entry = std::string("\\f") + familyWord(family) + " " + face + ";";
            for (const char c : entry)
                mRtfChar(c);
            m_noBreak = false;
            mRtfGroupEnd();
        }
        mRtfGroupEnd();
    }

    void mRtfColourTable() {
        m_colours = {0};
        for (INT4 id = 0; id < m_session.mFontCount(); ++id) {
            const SessionFontEntry& e = m_session.mGetFont(id);
            for (const UINT4 c : {e.textColour, e.background})
                if (m_colours.size() < 200 &&
                    std::find(m_colours.begin(), m_colours.end(), c) == m_colours.end())
                    m_colours.push_back(c);
        }
        mRtfGroupBegin();
        mRtfControl("colortbl", 0, 0);
        mRtfChar(';');
        for (std::size_t i = 1; i < m_colours.size(); ++i) {
            mRtfControl("red", 1, m_colours[i] & 0xFF);
            mRtfControl("green", 1, (m_colours[i] >> 8) & 0xFF);
            mRtfControl("blue", 1, (m_colours[i] >> 16) & 0xFF);
            mRtfChar(';');
        }
        mRtfGroupEnd();
    }

    void mRtfMargins(const PageMargins& m) {
        // Inches as twips, cut to an integer.
        mRtfControl("margl", 1, static_cast<long>(m.left * 1440));
        mRtfControl("margr", 1, static_cast<long>(m.right * 1440));
        mRtfControl("margt", 1, static_cast<long>(m.top * 1440));
        mRtfControl("margb", 1, static_cast<long>(m.bottom * 1440));
    }

    void mRtfFontChange(INT4 a, INT4 b) {
        const INT4 count = m_session.mFontCount();
        if (a < 0 || a >= count || b >= count)
            return;
        const SessionFontEntry& n = m_session.mGetFont(a);
        std::string oldFace;
        INT4 oldSize = 0;
        UINT4 oldColour = 0, oldBackground = m_session.backgroundColour();
        unsigned char oldStyle = 0, oldFamily = 0;
        if (b >= 0) {
            const SessionFontEntry& o = m_session.mGetFont(b);
            oldFace = o.faceName();
            oldSize = o.pointSize;
            oldColour = o.textColour;
            oldBackground = o.background;
            oldStyle = o.style;
            oldFamily = o.familyByte();
        }
        const SessionFontEntry& d = m_session.mGetFont(0);
        const unsigned char newStyle = n.style & 0x3F;
        if (strcasecmp(n.faceName().c_str(), d.faceName().c_str()) == 0 && n.pointSize == d.pointSize &&
            n.textColour == 0 && n.background == m_session.backgroundColour() && newStyle == 0) {
            mRtfControl("plain", 0, 0);
            return;
        }
        if (strcasecmp(n.faceName().c_str(), oldFace.c_str()) != 0 || n.familyByte() != oldFamily)
            mRtfControl("f", 1, a);
        if (n.textColour != oldColour)
            mRtfControl("cf", 1, colourIndex(n.textColour));
        if (n.background != oldBackground)
            mRtfControl("cb", 1, colourIndex(n.background));
        if (n.pointSize != oldSize)
            mRtfControl("fs", 1, n.pointSize * 2);
        const unsigned char changed = static_cast<unsigned char>(newStyle ^ (oldStyle & 0x3F));
        struct StyleWord {
            unsigned char bit;
            const char* word;
        };
        for (const StyleWord& w :
             {StyleWord{SESSION_FONT_BOLD, "b"}, StyleWord{SESSION_FONT_UNDERLINE, "ul"},
              StyleWord{SESSION_FONT_ITALIC, "i"}, StyleWord{SESSION_FONT_STRIKEOUT, "strike"}}) {
            if (changed & w.bit) {
                if (newStyle & w.bit)
                    mRtfControl(w.word, 0, 0);
                else
                    mRtfControl(w.word, 1, 0);
            }
        }
        if (changed & SESSION_FONT_SUPERSCRIPT)
            mRtfControl("up", 1, (newStyle & SESSION_FONT_SUPERSCRIPT) ? 6 : 0);
        if (changed & SESSION_FONT_SUBSCRIPT)
            mRtfControl("dn", 1, (newStyle & SESSION_FONT_SUBSCRIPT) ? 6 : 0);
    }

    void mRtfParagraphChange(INT4 a) {
        const auto& table = m_session.paragraphFormats();
        if (a < 0 || a >= static_cast<INT4>(table.size()))
            return;
        const ParagraphFormat& f = table[static_cast<std::size_t>(a)];
        mRtfControl("pard", 0, 0);
        if (f.allZero())
            return;
        if (f.tableLevel)
            mRtfControl("intbl", 0, 0);
        if (f.firstIndent)
            mRtfControl("fi", 1, f.firstIndent);
        if (f.leftIndent)
            mRtfControl("li", 1, f.leftIndent);
        if (f.rightIndent)
            mRtfControl("ri", 1, f.rightIndent);
        if (f.flags & PARA_RIGHT)
            mRtfControl("qr", 0, 0);
        else if (f.flags & PARA_CENTRE)
            mRtfControl("qc", 0, 0);
        if (f.flags & PARA_DOUBLE_SPACE)
            mRtfControl("sl", 1, -480);
    }

    // The whole document for the ranges.
    std::string document(const std::vector<CmSession::RtfRange>& ranges) {
        mRtfGroupBegin();
        mRtfControl("rtf", 1, 1);
        mRtfControl("ansi", 0, 0);
        mRtfFontTable();
        mRtfColourTable();
        mRtfMargins(m_session.margins());
        mRtfFontChange(0, -1);
        INT4 font = 0;
        mRtfParagraphChange(0);
        INT4 paragraph = 0;
        for (const CmSession::RtfRange& r : ranges) {
            for (INT4 i = r.firstLine; i <= r.lastLine && i < m_session.lineCount(); ++i) {
                const SessionLine& l = m_session.line(i);
                if (l.paragraph != paragraph) {
                    mRtfParagraphChange(l.paragraph);
                    paragraph = l.paragraph;
                }
                const INT4 length = static_cast<INT4>(l.text.size());
                INT4 from = i == r.firstLine ? std::clamp(r.firstColumn, 0, length) : 0;
                const INT4 to =
                    i == r.lastLine && r.lastColumn >= 0 ? std::clamp(r.lastColumn, from, length) : length;
                while (from < to) {
                    INT4 end = from;
                    while (end < to && l.text[static_cast<std::size_t>(end)] != SESSION_PARAGRAPH_MARK &&
                           l.text[static_cast<std::size_t>(end)] != SESSION_ROW_MARK)
                        ++end;
                    if (l.font != font) {
                        mRtfFontChange(l.font, font);
                        font = l.font;
                    }
                    mRtfText(l.text.data() + from, static_cast<std::size_t>(end - from));
                    if (end < to) {
                        if (l.text[static_cast<std::size_t>(end)] == SESSION_PARAGRAPH_MARK) {
                            mRtfControl("par", 0, 0);
                        } else {
                            mRtfControl("intbl", 0, 0);
                            mRtfControl("row", 0, 0);
                        }
                        ++end;
                    }
                    from = end;
                }
                mRtfControl("par", 0, 0);
            }
        }
        mRtfGroupEnd();
        return mTakeOutput();
    }

private:
    static const char* familyWord(unsigned char family) {
        switch (family & 0xF0) {
        case 0x10:
            return "roman";
        case 0x20:
            return "swiss";
        case 0x30:
            return "modern";
        case 0x40:
            return "script";
        case 0x50:
            return "decor";
        default:
            return "nil";
        }
    }

    long colourIndex(UINT4 colour) const {
        const auto it = std::find(m_colours.begin(), m_colours.end(), colour);
        return it == m_colours.end() ? 0 : static_cast<long>(it - m_colours.begin());
    }

    const CmSession& m_session;
    std::vector<UINT4> m_colours;
};

// The ranges of a write of the session or its selection: the selection's lines (columns for a
// stream selection), or every line.
std::vector<CmSession::RtfRange> selectionRanges(const CmSession& session) {
    const SessionSelection& s = session.selection();
    if (s.mode == SELECT_NONE)
        return {{0, session.lineCount() - 1, 0, -1}};
    if (s.mode == SELECT_STREAM)
        return {{s.firstLine, s.lastLine, s.firstColumn, s.lastColumn}};
    return {{s.firstLine, s.lastLine, 0, -1}};
}

} // namespace

std::string CmSession::mRtfText(const std::vector<RtfRange>& ranges) const {
    CmRtfOut out(*this);
    return out.document(ranges);
}

namespace {

bool deliver(INT4 mode, const std::string& fileName, const std::string& rtf) {
    if (mode == 2) {
        host::clipboard::setData(host::clipboard::registerFormat("Rich Text Format"), rtf);
        return true;
    }
    // The new file is complete before it takes the old one's place.
    if (host::replaceFile(fileName, rtf) != 0) {
        mQueueMessage(MSG_RTF_WRITE_ERROR, ERROR_MSG);
        return false;
    }
    return true;
}

} // namespace

bool CmSession::mWriteRtf(INT4 mode, const std::string& fileName) {
    std::string name = fileName;
    if (mode == 0) {
        // The name is kept as the user typed it; only surrounding blanks go.
        const std::size_t first = name.find_first_not_of(' ');
        const std::size_t last = name.find_last_not_of(' ');
        name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
        if (name.empty())
            return false;
    } else if (mode != 2) {
        return false;
    }
    std::vector<RtfRange> ranges = selectionRanges(*this);
    if (mode == 2 && m_selection.mode == SELECT_NONE)
        ranges.clear();
    return deliver(mode, name, mRtfText(ranges));
}

bool CmSession::mWriteRtfRanges(INT4 mode, const std::vector<std::pair<INT4, INT4>>& ranges) {
    std::vector<RtfRange> r;
    for (const auto& [first, last] : ranges)
        r.push_back({first, last, 0, -1});
    return deliver(mode, std::string(), mRtfText(r));
}
