// Rich Text Format of the rich-text control: the writer of what the control holds and a reader
// of any RTF, kept to what the control can show.
#include "host/text/cp1252.h"
#include "host/text/rtf_out.h"
#include "host/win/rich_text.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace host {

namespace {

// A font name as a font table can hold it: no control characters, no ";" (which ends it).
std::string cleanFace(const std::string& face) {
    std::string out;
    for (const char c : face)
        if (static_cast<unsigned char>(c) >= 0x20 && c != ';')
            out += c;
    return out;
}

// ---- Writer ----

const char* familyWord(uint8_t pitchFamily) {
    switch (pitchFamily & 0xF0) {
    case 0x10:
        return "froman";
    case 0x20:
        return "fswiss";
    case 0x30:
        return "fmodern";
    case 0x40:
        return "fscript";
    case 0x50:
        return "fdecor";
    default:
        return "fnil";
    }
}

class RichRtfWriter : public RtfOut {
public:
    explicit RichRtfWriter(const RichDocument& doc) : RtfOut(true), m_doc(doc) {}

    std::string write() {
        collectTables();
        mRtfGroupBegin();
        mRtfControl("rtf", 1, 1);
        mRtfControl("ansi", 0, 0);
        mRtfControl("ansicpg", 1, 1252);
        mRtfControl("deff", 1, 0);
        fontTable();
        colourTable();
        for (std::size_t i = 0; i < m_doc.paragraphs.size(); ++i) {
            const RichParagraph& p = m_doc.paragraphs[i];
            mRtfFlushLine();
            mRtfControl("pard", 0, 0);
            switch (p.format.align) {
            case RichAlign::Centre:
                mRtfControl("qc", 0, 0);
                break;
            case RichAlign::Right:
                mRtfControl("qr", 0, 0);
                break;
            case RichAlign::Justify:
                mRtfControl("qj", 0, 0);
                break;
            case RichAlign::Left:
                break;
            }
            for (const RichRun& r : p.runs) {
                format(r.format);
                if (r.picture)
                    picture(*r.picture);
                else
                    mRtfText(r.text.data(), r.text.size());
            }
            format(p.endFormat);
            if (i + 1 < m_doc.paragraphs.size())
                mRtfControl("par", 0, 0);
        }
        mRtfGroupEnd();
        return mTakeOutput();
    }

private:
    void collectTables() {
        auto add = [this](const RichCharFormat& f) {
            const auto font = std::make_pair(f.face, f.pitchFamily);
            if (std::find(m_fonts.begin(), m_fonts.end(), font) == m_fonts.end())
                m_fonts.push_back(font);
            if (f.colour != kAutoColour &&
                std::find(m_colours.begin(), m_colours.end(), f.colour) == m_colours.end())
                m_colours.push_back(f.colour);
        };
        for (const RichParagraph& p : m_doc.paragraphs) {
            for (const RichRun& r : p.runs)
                add(r.format);
            add(p.endFormat);
        }
    }

    void fontTable() {
        mRtfGroupBegin();
        mRtfControl("fonttbl", 0, 0);
        for (std::size_t i = 0; i < m_fonts.size(); ++i) {
            mRtfGroupBegin();
            mRtfControl("f", 1, static_cast<double>(i));
            mRtfControl(familyWord(m_fonts[i].second), 0, 0);
            if (m_fonts[i].second & 0x03)
                mRtfControl("fprq", 1, m_fonts[i].second & 0x03);
            mRtfControl("fcharset", 1, 0);
            m_noBreak = true;
            const std::string face = cleanFace(m_fonts[i].first);
            mRtfText(face.data(), face.size());
            mRtfChar(';');
            m_noBreak = false;
            mRtfGroupEnd();
        }
        mRtfGroupEnd();
    }

    void colourTable() {
        mRtfGroupBegin();
        mRtfControl("colortbl", 0, 0);
        mRtfChar(';');
        for (const uint32_t c : m_colours) {
            mRtfControl("red", 1, c & 0xFF);
            mRtfControl("green", 1, (c >> 8) & 0xFF);
            mRtfControl("blue", 1, (c >> 16) & 0xFF);
            mRtfChar(';');
        }
        mRtfGroupEnd();
    }

    // The full format whenever it changes, after \plain, so that a reader needs no state.
    void format(const RichCharFormat& f) {
        if (m_haveFormat && f == m_current)
            return;
        m_current = f;
        m_haveFormat = true;
        mRtfControl("plain", 0, 0);
        const auto font = std::find(m_fonts.begin(), m_fonts.end(), std::make_pair(f.face, f.pitchFamily));
        mRtfControl("f", 1, static_cast<double>(font - m_fonts.begin()));
        mRtfControl("fs", 1, std::max(1, f.height / 10));
        if (f.bold)
            mRtfControl("b", 0, 0);
        if (f.italic)
            mRtfControl("i", 0, 0);
        if (f.underline)
            mRtfControl("ul", 0, 0);
        if (f.colour != kAutoColour) {
            const auto c = std::find(m_colours.begin(), m_colours.end(), f.colour);
            mRtfControl("cf", 1, static_cast<double>(c - m_colours.begin() + 1));
        }
    }

    void picture(const RichPicture& pic) {
        mRtfGroupBegin();
        mRtfControl("pict", 0, 0);
        switch (pic.kind) {
        case RichPicture::Png:
            mRtfControl("pngblip", 0, 0);
            break;
        case RichPicture::Jpeg:
            mRtfControl("jpegblip", 0, 0);
            break;
        case RichPicture::Dib:
            mRtfControl("dibitmap", 1, pic.metaMode);
            break;
        case RichPicture::Bitmap:
            mRtfControl("wbitmap", 1, pic.metaMode);
            break;
        case RichPicture::Wmf:
            mRtfControl("wmetafile", 1, pic.metaMode);
            break;
        case RichPicture::Emf:
            mRtfControl("emfblip", 0, 0);
            break;
        case RichPicture::Other:
            break;
        }
        mRtfControl("picw", 1, pic.width);
        mRtfControl("pich", 1, pic.height);
        if (pic.goalWidth > 0)
            mRtfControl("picwgoal", 1, pic.goalWidth);
        if (pic.goalHeight > 0)
            mRtfControl("pichgoal", 1, pic.goalHeight);
        // The data as hexadecimal, 64 digits a line.
        static const char digits[] = "0123456789abcdef";
        std::string line;
        for (std::size_t i = 0; i < pic.bytes.size(); ++i) {
            if (i % 32 == 0) {
                mRtfFlushLine();
                if (!line.empty())
                    writeRaw(line);
                line.clear();
            }
            const auto u = static_cast<unsigned char>(pic.bytes[i]);
            line += digits[u >> 4];
            line += digits[u & 15];
        }
        if (!line.empty())
            writeRaw(line);
        mRtfFlushLine();
        mRtfGroupEnd();
    }

    void writeRaw(const std::string& digits) {
        mRtfFlushLine();
        m_noBreak = true;
        for (const char c : digits)
            mRtfChar(c);
        m_noBreak = false;
        mRtfFlushLine();
    }

    const RichDocument& m_doc;
    std::vector<std::pair<std::string, uint8_t>> m_fonts;
    std::vector<uint32_t> m_colours;
    RichCharFormat m_current;
    bool m_haveFormat = false;
};

// ---- Reader ----

// How deep groups may nest; deeper groups are read as part of the one at this depth.
constexpr std::size_t kMaxDepth = 1000;

enum class Dest : uint8_t { Text, Skip, FontTable, FontEntry, ColourTable, Picture };

struct ReaderState {
    Dest dest = Dest::Text;
    RichCharFormat format;
    RichParaFormat para;
    int fontNumber = -1;
    int unicodeSkip = 1;
};

struct FontEntry {
    int number = 0;
    std::string face;
    uint8_t pitchFamily = 0;
};

class RichRtfReader {
public:
    explicit RichRtfReader(const std::string& rtf) : m_in(rtf) {}

    bool read(RichDocument& doc) {
        std::size_t at = 0;
        while (at < m_in.size() && std::strchr(" \t\r\n", m_in[at]) != nullptr)
            ++at;
        if (m_in.compare(at, 5, "{\\rtf") != 0)
            return false;
        m_pos = at;
        m_doc.paragraphs.clear();
        m_doc.paragraphs.emplace_back();
        m_stack.push_back(ReaderState{});
        m_stack.back().format = plainFormat();
        bool started = false;
        bool finished = false;
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            if (c == '{') {
                if (m_stack.size() < kMaxDepth) {
                    ReaderState s = m_stack.back();
                    m_stack.push_back(s);
                } else {
                    ++m_overflow;
                }
                started = true;
                continue;
            }
            if (c == '}') {
                if (m_overflow > 0) {
                    --m_overflow;
                    continue;
                }
                if (m_stack.size() == 2 && started) {
                    // The document's own group closes: the last paragraph ends with its state.
                    finishParagraph(true);
                    finished = true;
                    break;
                }
                endGroup();
                continue;
            }
            if (c == '\\') {
                controlWord();
                continue;
            }
            if (c == '\r' || c == '\n')
                continue;
            character(c);
        }
        // An unclosed document keeps what was read.
        if (!finished)
            finishParagraph(true);
        for (RichParagraph& p : m_doc.paragraphs)
            normaliseParagraph(p);
        doc = std::move(m_doc);
        return true;
    }

private:
    ReaderState& state() { return m_stack.back(); }

    RichCharFormat plainFormat() const {
        RichCharFormat f;
        f.height = 240;
        for (const FontEntry& e : m_fonts)
            if (e.number == m_defaultFont) {
                f.face = e.face;
                f.pitchFamily = e.pitchFamily;
            }
        return f;
    }

    void endGroup() {
        if (m_stack.empty())
            return;
        const ReaderState closing = m_stack.back();
        if (closing.dest == Dest::FontEntry && m_fontPending)
            addFont();
        if (closing.dest == Dest::Picture && m_stack.size() >= 2 &&
            m_stack[m_stack.size() - 2].dest != Dest::Picture)
            addPicture();
        if (m_stack.size() > 1)
            m_stack.pop_back();
    }

    void addFont() {
        std::string face = cleanFace(m_fontName);
        while (!face.empty() && face.back() == ' ')
            face.pop_back();
        m_fonts.push_back(FontEntry{state().fontNumber, face, m_fontFamily});
        m_fontName.clear();
        m_fontFamily = 0;
        m_fontPending = false;
    }

    void addPicture() {
        if (m_picture.width == 0 && m_picture.height == 0 && m_picture.bytes.empty() && !m_pictureHalf)
            return;
        RichRun run;
        run.format = state().format;
        if (m_stack.size() >= 2)
            run.format = m_stack[m_stack.size() - 2].format;
        run.picture = std::make_shared<const RichPicture>(m_picture);
        m_doc.paragraphs.back().runs.push_back(std::move(run));
        m_picture = RichPicture{};
        m_pictureHalf = false;
    }

    void character(char c) {
        switch (state().dest) {
        case Dest::Text:
            appendText(std::string(1, c));
            break;
        case Dest::FontEntry:
        case Dest::FontTable:
            // The name ends at ";" (an entry need not have a group of its own).
            if (!m_fontPending)
                break;
            m_fontName += c;
            if (c == ';')
                addFont();
            break;
        case Dest::ColourTable:
            if (c == ';') {
                m_colours.push_back(m_colourSet ? m_colour : kAutoColour);
                m_colour = 0;
                m_colourSet = false;
            }
            break;
        case Dest::Picture:
            pictureDigit(c);
            break;
        case Dest::Skip:
            break;
        }
    }

    void pictureDigit(char c) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            return;
        if (m_pictureHalf) {
            m_picture.bytes.back() =
                static_cast<char>((static_cast<unsigned char>(m_picture.bytes.back()) << 4) | v);
            m_pictureHalf = false;
        } else {
            m_picture.bytes.push_back(static_cast<char>(v));
            m_pictureHalf = true;
        }
    }

    void appendText(const std::string& text) {
        if (state().dest != Dest::Text) {
            if (state().dest == Dest::FontEntry || state().dest == Dest::FontTable)
                m_fontName += text;
            return;
        }
        RichParagraph& p = m_doc.paragraphs.back();
        if (!p.runs.empty() && !p.runs.back().picture && p.runs.back().format == state().format)
            p.runs.back().text += text;
        else
            p.runs.push_back(RichRun{text, state().format, nullptr});
    }

    void finishParagraph(bool last) {
        RichParagraph& p = m_doc.paragraphs.back();
        p.format = state().para;
        p.endFormat = state().format;
        if (!last)
            m_doc.paragraphs.emplace_back();
    }

    // Reads a control word or symbol after its backslash and acts on it.
    void controlWord() {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        std::string word;
        while (m_pos < m_in.size() && std::isalpha(static_cast<unsigned char>(m_in[m_pos])) &&
               word.size() < 32)
            word += m_in[m_pos++];
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        if (m_pos < m_in.size() && m_in[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in[m_pos]))) {
            if (digits < 10)
                param = param * 10 + (m_in[m_pos] - '0');
            ++digits;
            ++m_pos;
            hasParam = true;
        }
        param = std::clamp<long long>(negative ? -param : param, INT_MIN, INT_MAX);
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        apply(word, hasParam, static_cast<int>(param));
    }

    void controlSymbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            appendText(std::string(1, c));
            break;
        case '\'': {
            if (m_pos + 2 <= m_in.size()) {
                const std::string hex = m_in.substr(m_pos, 2);
                m_pos += 2;
                char* end = nullptr;
                const long v = std::strtol(hex.c_str(), &end, 16);
                if (end == hex.c_str() + 2)
                    appendText(std::string(1, static_cast<char>(v)));
            }
            break;
        }
        case '~':
            appendText("\xA0");
            break;
        case '_':
            appendText("-");
            break;
        case '*':
            // An optional destination the reader does not know is passed over.
            m_pendingOptional = true;
            break;
        case '\r':
        case '\n':
            if (state().dest == Dest::Text)
                finishParagraph(false);
            break;
        default:
            break;
        }
    }

    void destination(Dest dest) { state().dest = dest; }

    void apply(const std::string& w, bool hasParam, int n) {
        ReaderState& s = state();
        const bool optional = m_pendingOptional;
        m_pendingOptional = false;
        if (w == "bin") {
            // Binary data: a picture's bytes, passed over anywhere else.
            const std::size_t count =
                hasParam && n > 0 ? std::min(static_cast<std::size_t>(n), m_in.size() - m_pos) : 0;
            if (s.dest == Dest::Picture)
                m_picture.bytes.append(m_in, m_pos, count);
            m_pos += count;
            return;
        }
        if (s.dest == Dest::Skip)
            return;
        if (s.dest == Dest::Picture)
            return pictureWord(w, n);
        if (destinationWord(w))
            return;
        if ((s.dest == Dest::FontTable || s.dest == Dest::FontEntry) && w == "f") {
            // A font entry; its name follows up to ";".
            s.dest = Dest::FontEntry;
            s.fontNumber = n;
            m_fontName.clear();
            m_fontFamily = 0;
            m_fontPending = true;
            return;
        }
        if (s.dest == Dest::FontEntry)
            return fontEntryWord(w, hasParam, n);
        if (s.dest == Dest::ColourTable)
            return colourTableWord(w, n);
        if (s.dest != Dest::Text)
            return;
        if (optional && w != "shppict")
            return destination(Dest::Skip);
        if (w == "deff" && hasParam) {
            m_defaultFont = n;
            return;
        }
        if (characterFormatWord(s, w, hasParam, n))
            return;
        textWord(s, w, hasParam, n);
    }

    // A word that opens a destination: the font and colour tables, a picture, or one passed
    // over; false for every other word.
    bool destinationWord(const std::string& w) {
        if (w == "fonttbl") {
            destination(Dest::FontTable);
            return true;
        }
        if (w == "colortbl") {
            m_colours.clear();
            destination(Dest::ColourTable);
            return true;
        }
        if (w == "pict") {
            m_picture = RichPicture{};
            m_picture.kind = RichPicture::Other;
            m_pictureHalf = false;
            destination(Dest::Picture);
            return true;
        }
        static const char* const skipped[] = {"stylesheet",
                                              "info",
                                              "header",
                                              "headerl",
                                              "headerr",
                                              "headerf",
                                              "footer",
                                              "footerl",
                                              "footerr",
                                              "footerf",
                                              "footnote",
                                              "fldinst",
                                              "objdata",
                                              "nonshppict",
                                              "listtable",
                                              "listoverridetable",
                                              "rsidtbl",
                                              "generator",
                                              "xmlnstbl",
                                              "themedata",
                                              "colorschememapping",
                                              "latentstyles",
                                              "datastore",
                                              "filetbl",
                                              "revtbl",
                                              "pgdsctbl",
                                              "docvar",
                                              "template",
                                              "author",
                                              "operator",
                                              "title",
                                              "subject",
                                              "comment",
                                              "keywords",
                                              "doccomm",
                                              "bkmkstart",
                                              "bkmkend",
                                              "annotation",
                                              "atnid",
                                              "atnauthor",
                                              "pntxta",
                                              "pntxtb",
                                              "pn",
                                              "shpinst",
                                              "sp",
                                              "mmathPr",
                                              "wgrffmtfilter",
                                              "objclass",
                                              "objname",
                                              "falt",
                                              "panose",
                                              "fname",
                                              "ftnsep",
                                              "ftnsepc",
                                              "aftnsep",
                                              "aftnsepc",
                                              "txe",
                                              "xe",
                                              "tc",
                                              "passwordhash",
                                              "listpicture"};
        for (const char* k : skipped)
            if (w == k) {
                destination(Dest::Skip);
                return true;
            }
        return false;
    }

    // A word of a font table's entry: the font's family and pitch.
    void fontEntryWord(const std::string& w, bool hasParam, int n) {
        static const std::pair<const char*, uint8_t> families[] = {{"fnil", 0x00},    {"froman", 0x10},
                                                                   {"fswiss", 0x20},  {"fmodern", 0x30},
                                                                   {"fscript", 0x40}, {"fdecor", 0x50}};
        for (const auto& [name, value] : families)
            if (w == name)
                m_fontFamily = static_cast<uint8_t>((m_fontFamily & 0x0F) | value);
        if (w == "fprq" && hasParam)
            m_fontFamily = static_cast<uint8_t>((m_fontFamily & 0xF0) | (n & 0x03));
    }

    // A word of the colour table: a part of the colour being defined.
    void colourTableWord(const std::string& w, int n) {
        const int v = std::clamp(n, 0, 255);
        if (w == "red")
            m_colour = (m_colour & 0xFFFF00u) | static_cast<uint32_t>(v);
        else if (w == "green")
            m_colour = (m_colour & 0xFF00FFu) | static_cast<uint32_t>(v) << 8;
        else if (w == "blue")
            m_colour = (m_colour & 0x00FFFFu) | static_cast<uint32_t>(v) << 16;
        else
            return;
        m_colourSet = true;
    }

    // A word of character formatting; false for every other word.
    bool characterFormatWord(ReaderState& s, const std::string& w, bool hasParam, int n) {
        if (w == "plain") {
            s.format = plainFormat();
            return true;
        }
        if (w == "f") {
            bool found = false;
            for (const FontEntry& e : m_fonts)
                if (e.number == n) {
                    s.format.face = e.face;
                    s.format.pitchFamily = e.pitchFamily;
                    found = true;
                }
            if (!found) {
                s.format.face.clear();
                s.format.pitchFamily = 0;
            }
            return true;
        }
        if (w == "fs") {
            s.format.height = hasParam && n > 0 ? std::min(n, 3276) * 10 : 240;
            return true;
        }
        if (w == "b") {
            s.format.bold = !hasParam || n != 0;
            return true;
        }
        if (w == "i") {
            s.format.italic = !hasParam || n != 0;
            return true;
        }
        if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth") {
            s.format.underline = !hasParam || n != 0;
            return true;
        }
        if (w == "ulnone") {
            s.format.underline = false;
            return true;
        }
        if (w == "cf") {
            s.format.colour = hasParam && n >= 0 && static_cast<std::size_t>(n) < m_colours.size()
                                  ? m_colours[n]
                                  : kAutoColour;
            return true;
        }
        return false;
    }

    // A word of the text: paragraph formatting, paragraph ends and characters by name.
    void textWord(ReaderState& s, const std::string& w, bool hasParam, int n) {
        // Paragraphs.
        if (w == "pard") {
            s.para = RichParaFormat{};
            return;
        }
        if (w == "ql" || w == "qc" || w == "qr" || w == "qj") {
            s.para.align = w == "qc"   ? RichAlign::Centre
                           : w == "qr" ? RichAlign::Right
                           : w == "qj" ? RichAlign::Justify
                                       : RichAlign::Left;
            return;
        }
        if (w == "par" || w == "row" || w == "sect") {
            finishParagraph(false);
            return;
        }
        // Characters by name.
        if (w == "tab" || w == "cell")
            return appendText("\t");
        if (w == "line")
            return appendText("\v");
        if (w == "page")
            return appendText("\f");
        static const std::pair<const char*, const char*> symbols[] = {
            {"emdash", "\x97"}, {"endash", "\x96"},    {"lquote", "\x91"},
            {"rquote", "\x92"}, {"ldblquote", "\x93"}, {"rdblquote", "\x94"},
            {"bullet", "\x95"}, {"emspace", " "},      {"enspace", " "}};
        for (const auto& [name, text] : symbols)
            if (w == name)
                return appendText(text);
        if (w == "uc" && hasParam) {
            s.unicodeSkip = std::clamp(n, 0, 10);
            return;
        }
        if (w == "u" && hasParam) {
            unicodeCharacter(n);
            return;
        }
    }

    // \uN: the character when Windows-1252 has it, else the fallback that follows.
    void unicodeCharacter(int n) {
        const uint32_t code = n < 0 ? static_cast<uint32_t>(n + 65536) : static_cast<uint32_t>(n);
        std::string utf8;
        if (code < 0x80) {
            utf8 = std::string(1, static_cast<char>(code));
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0xD800 || (code > 0xDFFF && code < 0x10000)) {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
        const std::optional<std::string> single = utf8.empty() ? std::nullopt : utf8ToCp1252(utf8, 0);
        if (single)
            appendText(*single);
        // The fallback characters that follow are passed over when the character was taken.
        int skip = state().unicodeSkip;
        while (skip > 0 && m_pos < m_in.size()) {
            const char c = m_in[m_pos];
            if (c == '{' || c == '}')
                break;
            if (c == '\\') {
                if (m_pos + 1 < m_in.size() && m_in[m_pos + 1] == '\'') {
                    if (!single)
                        break; // the fallback is wanted: let the reader take it
                    m_pos += std::min<std::size_t>(4, m_in.size() - m_pos);
                } else {
                    break;
                }
            } else {
                if (!single)
                    break;
                ++m_pos;
            }
            --skip;
        }
    }

    void pictureWord(const std::string& w, int n) {
        if (w == "pngblip")
            m_picture.kind = RichPicture::Png;
        else if (w == "jpegblip")
            m_picture.kind = RichPicture::Jpeg;
        else if (w == "emfblip")
            m_picture.kind = RichPicture::Emf;
        else if (w == "dibitmap") {
            m_picture.kind = RichPicture::Dib;
            m_picture.metaMode = n;
        } else if (w == "wbitmap") {
            m_picture.kind = RichPicture::Bitmap;
            m_picture.metaMode = n;
        } else if (w == "wmetafile") {
            m_picture.kind = RichPicture::Wmf;
            m_picture.metaMode = n;
        } else if (w == "picw")
            m_picture.width = n;
        else if (w == "pich")
            m_picture.height = n;
        else if (w == "picwgoal")
            m_picture.goalWidth = n;
        else if (w == "pichgoal")
            m_picture.goalHeight = n;
    }

    const std::string& m_in;
    std::size_t m_pos = 0;
    RichDocument m_doc;
    std::vector<ReaderState> m_stack;
    std::size_t m_overflow = 0;
    bool m_fontPending = false;
    bool m_pendingOptional = false;
    std::vector<FontEntry> m_fonts;
    int m_defaultFont = 0;
    std::string m_fontName;
    uint8_t m_fontFamily = 0;
    std::vector<uint32_t> m_colours;
    uint32_t m_colour = 0;
    bool m_colourSet = false;
    RichPicture m_picture;
    bool m_pictureHalf = false;
};

} // namespace

std::string writeRichTextRtf(const RichDocument& doc) {
    RichRtfWriter writer(doc);
    return writer.write();
}

bool readRichTextRtf(const std::string& rtf, RichDocument& doc) {
    RichRtfReader reader(rtf);
    return reader.read(doc);
}

} // namespace host
