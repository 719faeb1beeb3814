// The rich-text control: a document of paragraphs, each a list of runs of text with one
// character format (face, size, bold, italic, underline, colour) and a paragraph format
// (alignment), pictures as embedded objects, a selection, an insertion format, and undo. Its
// contents move in and out as Rich Text Format through our own writer and reader
// (rich_text_rtf.cpp) and through the clipboard. The control is plain C++; a window front end
// shows what it holds. Text is Windows-1252; positions count characters, a paragraph mark and a
// picture each count one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

// A colour value 0x00BBGGRR; kAutoColour is the text's automatic colour.
inline constexpr uint32_t kAutoColour = 0xFF000000u;

struct RichCharFormat {
    std::string face;        // Windows-1252; empty: the reader's default face
    uint8_t pitchFamily = 0; // family in the high nibble (0x10 roman, 0x20 swiss, 0x30 modern, ...)
    int32_t height = 240;    // twips (points times 20)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    uint32_t colour = kAutoColour;
    bool operator==(const RichCharFormat&) const = default;
};

// Which fields of a RichCharFormat a change sets.
enum : uint32_t {
    RCF_FACE = 0x01, // face and pitch/family
    RCF_SIZE = 0x02,
    RCF_BOLD = 0x04,
    RCF_ITALIC = 0x08,
    RCF_UNDERLINE = 0x10,
    RCF_COLOUR = 0x20,
    RCF_ALL = 0x3F,
};

enum class RichAlign : uint8_t { Left, Centre, Right, Justify };

struct RichParaFormat {
    RichAlign align = RichAlign::Left;
    bool operator==(const RichParaFormat&) const = default;
};

// An embedded picture: its data in one of the forms RTF carries it in, and its size.
struct RichPicture {
    enum Kind : uint8_t { Png, Jpeg, Dib, Bitmap, Wmf, Emf, Other };
    Kind kind = Png;
    int32_t metaMode = 0;                  // the mapping mode of a metafile, the kind parameter of a bitmap
    int32_t width = 0, height = 0;         // in pixels (or the metafile's units)
    int32_t goalWidth = 0, goalHeight = 0; // twips; 0 when not given
    std::string bytes;
    bool operator==(const RichPicture&) const = default;
};

// One run: text in one format, or one picture (text empty).
struct RichRun {
    std::string text;
    RichCharFormat format;
    std::shared_ptr<const RichPicture> picture;
    std::size_t length() const { return picture ? 1 : text.size(); }
    bool operator==(const RichRun& o) const {
        return text == o.text && format == o.format &&
               (picture == o.picture || (picture && o.picture && *picture == *o.picture));
    }
};

struct RichParagraph {
    std::vector<RichRun> runs;
    RichParaFormat format;
    RichCharFormat endFormat; // the format of the paragraph's mark (what is typed into it when empty)
    std::size_t length() const;
    bool operator==(const RichParagraph&) const = default;
};

// The document: at least one paragraph; paragraphs are separated by one mark each (the last
// has none).
struct RichDocument {
    std::vector<RichParagraph> paragraphs{RichParagraph{}};
    bool operator==(const RichDocument&) const = default;
};

class RichTextControl {
public:
    RichTextControl();

    // Contents.
    const RichDocument& document() const { return m_doc; }
    // Replaces the contents (the selection goes to the start, undo is emptied).
    void setDocument(RichDocument doc);
    // Empties the contents (one empty paragraph in the default format) and undo.
    void clear();
    std::size_t length() const;
    // The text from `start` to `end`, a paragraph mark as "\r", a picture as the object
    // character 0x01.
    std::string text(std::size_t start, std::size_t end) const;
    std::string text() const { return text(0, length()); }
    bool isEmpty() const { return length() == 0; }

    // The format a new document starts with (and `clear` gives).
    void setDefaultCharFormat(const RichCharFormat& format);
    const RichCharFormat& defaultCharFormat() const { return m_default; }

    // Selection: start and end, cut to the length (end before start is swapped).
    void setSelection(std::size_t start, std::size_t end);
    std::size_t selectionStart() const { return m_selStart; }
    std::size_t selectionEnd() const { return m_selEnd; }
    bool hasSelection() const { return m_selEnd > m_selStart; }
    void selectAll() { setSelection(0, length()); }
    void moveToEnd() { setSelection(length(), length()); }

    // Replaces the selection by text ("\r\n", "\r" or "\n" end a paragraph) in the insertion
    // format; the caret ends after it. With `undoable` the change can be undone; consecutive
    // typed insertions (`typing`) make one undo step.
    void replaceSelection(const std::string& text, bool undoable = true, bool typing = false);
    // Replaces the selection by a document fragment (a paste): its first paragraph joins the
    // paragraph at the caret, its last takes the text after the caret.
    void insertDocument(const RichDocument& fragment, bool undoable = true);
    void insertPicture(const RichPicture& picture, bool undoable = true);
    // The selection as a document of its own (what a copy takes).
    RichDocument selectedDocument() const;

    // Character format: with a selection, given to its characters; without one, it becomes the
    // insertion format. `mask` says which fields are set.
    void setSelectionCharFormat(const RichCharFormat& format, uint32_t mask);
    // The format at the selection; `consistent` (may be null) gets the fields that are the same
    // over the whole selection.
    RichCharFormat selectionCharFormat(uint32_t* consistent = nullptr) const;
    // Turns bold, italic or underline (one of RCF_BOLD, RCF_ITALIC, RCF_UNDERLINE) on for the
    // selection unless all of it has it already, then off.
    void toggleSelectionEffect(uint32_t effect);
    // Paragraph format of the paragraphs the selection touches.
    void setSelectionAlignment(RichAlign align);
    // The alignment when every paragraph of the selection has the same one; false otherwise.
    bool selectionAlignment(RichAlign& align) const;

    // Undo.
    bool canUndo() const { return !m_undo.empty(); }
    bool undo();
    void emptyUndo() { m_undo.clear(), m_typing = false; }

    // The clipboard: copy puts "Rich Text Format" and plain text; paste takes rich text first,
    // then a picture ("PNG"), then plain text. False when there was nothing to copy or paste.
    bool copy() const;
    bool cut();
    bool paste();
    static bool canPaste();

    // Counts each change of the contents.
    uint64_t changeCount() const { return m_changes; }
    // Called after each edit (not after setDocument or clear, which load or empty the control).
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    struct Pos {
        std::size_t para = 0, offset = 0;
    };
    struct UndoStep {
        RichDocument doc;
        std::size_t selStart, selEnd;
        RichCharFormat insertion;
    };
    Pos locate(std::size_t position) const;
    std::size_t positionOf(const Pos& pos) const;
    void pushUndo(bool typing);
    void changed(bool notify = true);
    // Removes the selection's characters; the caret is at its start afterwards.
    void deleteRange(std::size_t start, std::size_t end);
    // Inserts `fragment` at `position`; returns the position after it.
    std::size_t insertAt(std::size_t position, const RichDocument& fragment);
    // The format of the character before `position` (the paragraph's mark format at its start).
    RichCharFormat formatBefore(std::size_t position) const;
    template <class F> void forEachSelectedRun(F f);

    RichDocument m_doc;
    RichCharFormat m_default;
    RichCharFormat m_insertion;
    bool m_insertionSet = false;
    std::size_t m_selStart = 0, m_selEnd = 0;
    std::vector<UndoStep> m_undo;
    bool m_typing = false;
    uint64_t m_changes = 0;
    std::function<void()> m_listener;
};

// Joins neighbouring runs of one format and drops empty text runs (what every change leaves).
void normaliseParagraph(RichParagraph& paragraph);

// The document as Rich Text Format: font and colour tables, then per paragraph its alignment
// and its runs' formats and text, pictures as \pict groups in hexadecimal.
std::string writeRichTextRtf(const RichDocument& doc);
// Reads Rich Text Format into a document. What the control does not hold (tables, styles,
// fields' instructions, headers) is passed over; the text of such groups that is shown (field
// results, table cells) is kept. False when the text does not start as RTF.
bool readRichTextRtf(const std::string& rtf, RichDocument& doc);

} // namespace host
