// The session window's text: a store of lines with their attributes, the switches that govern
// typing and submitting commands, the intake of output text, the hand-over of typed command
// text to the command feed, and trimming when the window is full.
#pragma once
#include "base/types.h"
#include "session/session_fonts.h"
#include "worksheet/owner_id.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CmGraphDoc;

namespace host {
class Stream;
namespace gdi {
class Surface;
class PrintDevice;
} // namespace gdi
} // namespace host

// Line attribute bits.
enum : unsigned char {
    LINE_TITLE = 0x01,
    LINE_PROMPT = 0x02,
    LINE_OUTPUT_MARK = 0x04,
    LINE_FORMER_PROMPT = 0x08,
};

// Overflow action bits.
enum : UINT4 {
    OVERFLOW_DISCARD = 0x01,
    OVERFLOW_SAVE = 0x02,
    OVERFLOW_ASK = 0x04,
    OVERFLOW_APPEND = 0x20,
};

// What a title line of the session carries: the worksheet that was current (0 until resolved
// by name after being read back), the help topic of the command, the title text, the worksheet's
// name as read from a stream, and for a graph whether it belongs to one.
struct CmSessionSection {
    CmSessionSection() = default;
    // Copies hold links of their own to the section's graph; destruction drops the link.
    CmSessionSection(const CmSessionSection& other);
    CmSessionSection& operator=(const CmSessionSection& other);
    ~CmSessionSection();
    // Makes this a graph section linked to `doc`, or (null) unlinks the graph, which then reads
    // as closed.
    void mLinkGraph(CmGraphDoc* doc);

    OwnerId worksheet = 0;
    INT4 kind = 0;
    std::string title;
    std::string worksheetName;
    bool graph = false;
    CmGraphDoc* graphDoc = nullptr; // the graph the section belongs to; null when none or closed

    // The record in a stream: 0, kind, 16-bit name length and name, 16-bit worksheet name
    // length and name, the graph flag, -1. Stream failures throw CmIStreamException.
    void mWrite(host::Stream* stream) const;
    void mRead(host::Stream* stream);
    // Finds the worksheet by its stored name (ignoring case) when the identifier is 0; true when
    // the worksheet is known afterwards.
    bool mResolveWorksheet();
};

// What sections need of the graph documents (installed by the graph layer; nothing happens
// while they are missing): registering a section with its graph (`link` true counts one more
// section of the graph, false one less), the open graph at a position of the creation order
// (null past the end), the session line a graph recorded (below 0 when none) and the worksheet
// a graph was drawn from.
struct SessionGraphHooks {
    void (*link)(CmGraphDoc* doc, CmSessionSection* section, bool link) = nullptr;
    CmGraphDoc* (*graphAt)(INT4 position) = nullptr;
    INT4 (*sessionLine)(const CmGraphDoc* doc) = nullptr;
    // The worksheet the graph was drawn from (0 when none).
    OwnerId (*worksheetOf)(const CmGraphDoc* doc) = nullptr;
};
void mSetSessionGraphHooks(const SessionGraphHooks& hooks);

// The print abort window of the application (installed by the shell; without it printing runs
// to the end): opened with a text, closed, and asked between lines whether printing goes on
// (false once its Cancel has been used).
struct SessionPrintHooks {
    void (*startAbort)(const std::string& text) = nullptr;
    void (*endAbort)() = nullptr;
    bool (*shouldContinue)() = nullptr;
};
void mSetSessionPrintHooks(const SessionPrintHooks& hooks);

struct SessionLine {
    std::string text; // Windows-1252 characters
    unsigned char attribute = 0;
    UINT4 kind = 0xFFFF;
    unsigned char font = 0;
    unsigned char paragraph = 0;
    std::unique_ptr<CmSessionSection> section;
};

class CmSession {
public:
    static constexpr INT4 kDefaultLines = 15000;
    static constexpr INT4 kHeadRoom = 100;
    static constexpr INT4 kMaxTypingLength = 133;
    static constexpr INT4 kTabWidth = 4;

    // `lines` is the "Number of Lines" setting (1,000 to 60,000).
    explicit CmSession(INT4 lines = kDefaultLines);

    // Switches: 0 off, 1 on, 3 toggle, any other value only reads; the state after the call.
    INT4 mCommandReady(INT4 code);
    INT4 mEnableCommands(INT4 code);
    // Where commands are the only input (the console), they stay enabled: a project saved with
    // them off, or any later request, cannot leave a session that runs nothing.
    void mKeepCommandsEnabled(bool keep);
    // Commands switched on by the user (the Editor menu, the Session preference) while the session
    // waits for a line it asked for with them off, when no prompt was marked: typing starts at
    // the end of the text, as where the session asks for a line without writing a prompt.
    void mTypeAtEndWithoutPrompt();
    // The user switches commands on or off (the Editor menu, the Session preference). Switched
    // on, the text typed while they were off stays as it is and Enter is pressed with submitting
    // on the line that ends it, so that the session writes a fresh prompt below. Switched off,
    // Enter is pressed with submitting at the end of the text first, so that a half-typed command
    // is sent (mGetTypedLines gives it once, though commands are off by then), the prompt line
    // is let go and Enter is pressed once more. The state afterwards.
    INT4 mSwitchCommands(bool on);
    INT4 mOutputReadOnly(INT4 code);
    INT4 mEnterSubmits(INT4 code);

    unsigned char mMarkLine(INT4 code);
    INT4 mFindPromptLine();
    INT4 mFindOutputMark() const;
    void mSetPromptLength(INT4 n);
    void mGoToEnd();
    INT4 mSetTextFont(INT4 font);

    // Output intake.
    void mFlushPendingOutput();
    bool mInsertOutput(const std::string& text, bool repaintAll);
    void mPutText(const std::string& text);
    // Enter at the end of the text: with `submit` and commands enabled the typed text is
    // submitted (command ready); a new empty line follows the current one.
    void mEnterKey(bool submit);
    // Types a line at the end of the text and presses Enter with submitting (the console's
    // stand-in for typing in the window).
    void mTypeLine(const std::string& text);

    // Typed text.
    INT4 mGetTypedLines(std::string& out);
    void mClearTypedText();

    // Overflow and clearing. When the overflow action is to ask and nobody can be asked (no
    // terminal, no windows: mAreWorkQuestionsAnswered), the first half is discarded unsaved, as
    // the answer No does, and the session says so once.
    INT4 mHandleOverflow(bool all);
    void mResetOverflowFile();
    void mSetOverflowFlags(UINT4 action);
    // The "Number of Lines" setting changed (1,000 to 60,000): the lines the window keeps from
    // now on; a text already longer is trimmed as it overflows, at the next line.
    void mSetLineCapacity(INT4 lines);
    void mClearAll();
    void mClearOutput();

    // Line primitives.
    void mInsertLines(INT4 line, INT4 count, char kind);
    void mInitLine(INT4 line);
    INT4 mGetLineText(INT4 line, INT4 startChar, INT4 endChar, char* buffer, INT4 sizeOfLine) const;
    INT4 mGetLastLine(std::string& out) const;

    // Type-ahead while a computation runs.
    void mQueueTypeAhead(char ch);
    void mReplayTypeAhead();
    bool mHasTypeAhead() const { return !m_typeAhead.empty(); }

    INT4 lineCount() const { return static_cast<INT4>(m_lines.size()); }
    const SessionLine& line(INT4 i) const { return m_lines[static_cast<std::size_t>(i)]; }
    INT4 currentLine() const { return m_currentLine; }
    INT4 promptLength() const { return m_promptLength; }
    INT4 capacity() const { return m_capacity; }
    const std::string& overflowPath() const { return m_overflowPath; }
    void setOverflowPath(const std::string& path) { m_overflowPath = path; }
    // Inserts before line `at` two empty lines, `header` and an empty line; the first three
    // are title lines (the "Results for:" header above the output of a command).
    void mInsertTitleBlock(INT4 at, const std::string& header);
    // Starts a new output section on the current line.
    void mSetLineSection(std::unique_ptr<CmSessionSection> section);

    // The session's record in a project: every line with its attribute and font, compressed at
    // `level` (0 stored), then the section marker. mReadRecord replaces the text; 1 when the
    // record cannot be expanded or holds too many lines. Stream failures throw CmIStreamException.
    INT4 mWriteRecord(host::Stream* stream, INT4 level);
    INT4 mReadRecord(host::Stream* stream);

    // Sections.
    CmSessionSection* mSectionAt(INT4 line) const;
    void mSetSectionAt(INT4 line, const CmSessionSection& section);
    // The line's section or that of the nearest line above it; a negative line: the last line.
    CmSessionSection* mFindSectionAbove(INT4 line) const;
    // The lines with a section, with a copy of each section, in line order.
    std::vector<std::pair<INT4, CmSessionSection>> mListSections() const;
    INT4 mLineOfSection(const CmSessionSection* section) const;
    INT4 mSectionKind(INT4 line) const;
    // The last line of the section that starts at `first`: the line before the next line with a
    // section, a title or a former prompt, or before the prompt line.
    INT4 mSectionEnd(INT4 first) const;
    // The start lines of the sections in session order; graph sections whose graph has been
    // closed are left out unless `includeClosedGraphs`.
    void mListSectionLines(std::vector<INT4>& lines, bool includeClosedGraphs) const;
    // Of the section that starts at `first`: whether a graph command made it, its graph (null
    // when it has none or the graph is closed), its worksheet (0 when none) and its context-help
    // topic (0 when none). A line without a section gives false, null and 0.
    bool mSectionIsGraph(INT4 first) const;
    CmGraphDoc* mSectionGraph(INT4 first) const;
    OwnerId mSectionWorksheet(INT4 first) const;
    INT4 mGetSectionHelpId(INT4 first) const;
    // Opens the context help of the section that starts at `first` (nothing without a topic).
    void mShowSectionHelp(INT4 first) const;
    // Deletes the line ranges (first, last), from the last range to the first; ranges that lie
    // outside the text are passed over. The session keeps at least one line.
    void mDeleteLineRanges(std::vector<std::pair<INT4, INT4>> ranges);
    // After a project's graphs are opened: each graph's recorded session line gets its graph
    // back. True when any link was made.
    bool mRelinkGraphs();
    // Gives the current line a new section: a graph section when a graph document is given, else
    // one of the current worksheet.
    void mOpenSection(INT4 kind, const std::string& name, CmGraphDoc* graph);
    // Shows `line` at the top of the window with the caret at its start and no selection.
    void mShowLine(INT4 line);

    // Fonts, paragraph formats and margins.
    static constexpr INT4 kFontSlots = 32;
    // Makes the fonts of the table on `surface` (the window's, or none) and marks the editor started.
    bool mStartEditor(host::gdi::Surface* surface);
    bool mSetFont(INT4 id, const std::string& face, INT4 pointSize, unsigned char style);
    const SessionFontEntry& mGetFont(INT4 id) const { return m_fonts[static_cast<std::size_t>(id)]; }
    INT4 mFontCount() const { return m_fontCount; }
    bool mCreateFont(host::gdi::Surface* surface, INT4 id);
    void mCreateAllFonts(host::gdi::Surface* surface);
    // The font dialog for the I/O, Title or Comment font (commands 46130, 46135, 46140); true
    // when a font was chosen.
    bool mChooseFont(UINT4 command);
    void mDeleteFont(INT4 id);
    void mClearFontEntry(INT4 id);
    unsigned char mFindFontCharset(const host::gdi::Surface* surface, const std::string& face,
                                   unsigned char& pitchAndFamily) const;
    // Gives the line a font id (a test's or rich text's); 1 makes it a title line.
    void mSetLineFont(INT4 line, INT4 font);
    void mSetLineParagraph(INT4 line, INT4 paragraph);
    std::vector<ParagraphFormat>& paragraphFormats() { return m_paragraphs; }
    const std::vector<ParagraphFormat>& paragraphFormats() const { return m_paragraphs; }
    PageMargins& margins() { return m_margins; }
    const PageMargins& margins() const { return m_margins; }
    UINT4 backgroundColour() const { return m_background; }
    host::gdi::Surface* surface() const { return m_surface; }

    // Selection.
    const SessionSelection& selection() const { return m_selection; }
    void mSetSelection(const SessionSelection& selection);
    void mClearSelection() { m_selection = SessionSelection{}; }
    // Puts the selection's ends in order (first before last); false when nothing stays selected.
    bool mNormaliseSelection();

    // Rich text (mode 0 a file, 2 the clipboard). True when written.
    bool mWriteRtf(INT4 mode, const std::string& fileName);
    bool mWriteRtfRanges(INT4 mode, const std::vector<std::pair<INT4, INT4>>& ranges);
    // The rich text of lines `first` to `last`, from `firstColumn` of the first line to before
    // `lastColumn` of the last (-1: its end); false when a write failed (`out` holds what was made).
    struct RtfRange {
        INT4 firstLine, lastLine, firstColumn, lastColumn;
    };
    std::string mRtfText(const std::vector<RtfRange>& ranges) const;

    // Text files.
    INT4 mSaveAs();
    // Writes the session (or its selection) to `path`: rich text when the extension begins with
    // RTF, else plain text. 1 when written; on failure the message is queued and any old file of
    // that name is left as it was.
    INT4 mSaveTo(const std::string& path);
    // Whether the file's own name (not a folder of its path) has an extension beginning with RTF
    // (any case): such a file is written as rich text.
    static bool mIsRichTextName(const std::string& path);
    // The plain text that a save writes: the selection's pieces, or every line, each with "\r\n".
    std::string mPlainText() const;

    // Printing (the whole text, or the selection with `selectionOnly`), `copies` times in one
    // job, with the abort window up meanwhile. True when printed or cancelled in the abort window.
    bool mPrintWindow(host::gdi::PrintDevice* printer, bool selectionOnly, INT4 copies = 1);
    bool mPrintRanges(host::gdi::PrintDevice* printer, const std::vector<std::pair<INT4, INT4>>& ranges);
    // The part of the text one range prints: first and last line, the first line's start column
    // and the last line's end column (exclusive), and whether every line takes those columns.
    struct PrintRange {
        INT4 firstLine, lastLine, firstColumn, lastColumn;
        bool columns;
    };

    // Find and replace.
    void mStartSearch();
    INT4 mRestoreSearchSelection();
    bool mFindNext(std::string findText, bool matchCase, char direction, bool newSearch);
    bool mSearch(const std::string& findText, char direction, bool selectMatch, bool matchCase);
    bool mReplaceMatch(std::string findText, const std::string& replacement, bool matchCase);
    // The find options kept between searches (the Find dialog's text, match case, direction).
    struct FindOptions {
        std::string text;
        bool matchCase = false;
        bool down = true;
        bool newSearch = true;
    };
    FindOptions& findOptions() { return m_findOptions; }
    // One search with the kept options, as the dialogs' Find Next does: when nothing more is
    // found, a beep and the "finished searching" box, the selection of the search's start back,
    // and the search starts again. True when a match was found.
    bool mFindNextWithOptions();
    // Find Next (46073): a selection ends with the caret at its end, then one search.
    bool mFindNextCommand();
    // Replace All: every match from the search's start replaced; the caret put back. The count
    // of replacements; 0 (with the not-found box) when there was none.
    INT4 mReplaceAll(const std::string& findText, const std::string& replacement, bool matchCase);
    // Whether the caret position may be edited (not over the prompt, not in read-only output).
    bool mCanEditAt(INT4 line, INT4 column) const;
    INT4 caretColumn() const { return m_caretColumn; }
    void mSetCaret(INT4 line, INT4 column);

    // Editing at the caret (keys). Refused edits beep and change nothing.
    static constexpr INT4 kMaxLineWidth = 135; // the widest line a block insert makes
    bool mSelectionTouchesPrompt() const;
    bool mCanEditAtCaret() const;
    // A character message: 3 break, 8 Backspace, 9 Tab, 13 Enter (`ctrl` inverts submitting),
    // 27 Esc, anything else typed.
    void mOnChar(unsigned char code, bool ctrl);
    void mTypeChar(char c);
    void mBackspace();
    void mDeleteChar();
    void mTab();
    // Enter at the caret: breaks the line there (submitting first when asked and at the prompt).
    bool mKeyEnter(bool submit);
    void mSplitLine(INT4 indent);
    void mJoinLine();
    void mDeleteLine();
    bool insertMode() const { return m_insertMode; }
    // The cursor commands by id (46000 ... 46105); `shift` extends a stream selection.
    void mCursorCommand(INT4 id, bool shift);
    void mShiftSelect(bool shift);
    INT4 firstShownLine() const { return m_firstShown; }

    // Undo record: the kind ('D' deleted, 'I' inserted, 'R' replaced, 0 none), the deleted text
    // with CR LF line breaks, the font id of each line, and the text positions of the edit.
    struct UndoRecord {
        char kind = 0;
        std::string text;
        std::string fonts;
        INT4 start = 0, end = 0;
    };
    // Columns: the last is the one after the edit. `wholeLines`: the lines themselves went (a line
    // break follows the saved text).
    void mRecordUndo(INT4 firstLine, INT4 firstColumn, INT4 lastLine, INT4 lastColumn, char kind,
                     bool wholeLines = false);
    INT4 mPositionOf(INT4 line, INT4 column) const;
    std::pair<INT4, INT4> mLineColumnOf(INT4 position) const;
    const UndoRecord& undoRecord() const { return m_undo; }
    void mFreeUndo() { m_undo = UndoRecord{}; }
    bool mUndo();

    // Mouse selection over the window's surface (positions in pixels of the client area).
    void mLayout();
    void mHitTest(INT4 x, INT4 y, INT4& line, INT4& column) const;
    void mMouseDown(INT4 x, INT4 y, bool shift, bool alt);
    void mMouseMove(INT4 x, INT4 y);
    void mMouseUp();
    void mDoubleClick(INT4 x, INT4 y);

    // Painting on the window's surface: the rows from the first shown line, the selection in
    // highlight colours, the caret and the scroll bars. A piece drawn last time at the same place
    // with the same text, colours and font is not drawn again until the cache is invalidated.
    void OnDraw();
    void mPaint();
    INT4 mColumnX(INT4 column, INT4 line, INT4 mode) const;
    INT4 mLineHeight(INT4 line, INT4& ascent) const;
    void mUpdateCaret();
    void mUpdateScrollBars();
    void mInvalidatePaintCache() { m_paintCacheValid = false; }
    INT4 visibleRows() const { return m_visibleRows; }

    // Scrolling. mScrollLines moves the caret `n` lines with the text under it (the caret keeps
    // its row); false when it is already on the first (up) or last (down) line. mGoToLine makes
    // line `n` (1-based, cut to the text) current, centring it when it was not shown.
    bool mScrollLines(INT4 n, bool up);
    void mGoToLine(INT4 n);
    // Puts the caret at `column` of `line` shown on screen row `row`, with no selection.
    void mRestoreCaret(INT4 line, INT4 row, INT4 column);
    // The scroll bars' requests (codes 0 line up/left, 1 line down/right, 2 and 3 pages, 4 the
    // thumb at `position` percent) and the wheel (`wheelLines` per notch, -1 a page).
    void mOnVScroll(INT4 code, INT4 position);
    void mOnHScroll(INT4 code, INT4 position);
    void mOnWheel(INT4 delta, INT4 wheelLines);
    // Moves the horizontal origin so that the caret is shown.
    void mShowCaretHorizontally();
    INT4 horizontalOrigin() const { return m_originX; }
    // The text area's top left corner and bottom in the client area, and the row of the caret.
    INT4 textLeft() const { return m_textLeft; }
    INT4 textTop() const { return m_textTop; }
    INT4 caretRow() const { return m_currentLine - m_firstShown; }
    bool mouseCaptured() const { return m_mouseCaptured; }
    // What the next paint must redraw: 1 the caret, 2 the line, 4 the line or prompt, 8 from the
    // row above the caret down, 16 everything (the background is erased only for 16).
    INT4 paintRequest() const { return m_paintRequest; }
    void mRequestPaint(INT4 code) { m_paintRequest = code; }

    // Blocks and the clipboard (57634 copy, 57635 cut, 48702 delete).
    UINT4 mGetPrivateFormat();
    void mCopySelection(INT4 command);
    bool mDeleteSelection(bool recordUndo);
    bool mPaste(bool plainTextOnly);
    bool mInsertBlock(const std::string& text, const std::string* fonts, const std::string* attributes);
    bool mPasteColumnBlock(const std::string& text, const std::string* fonts);
    static std::size_t mStripPastedPrompts(std::string& text);
    void mCopySections(const std::vector<std::pair<INT4, INT4>>& ranges);
    void mSetLineText(INT4 line, const std::string& text);

    // The view's commands (Edit and Editor menus, its popup menus): the state of a menu item and
    // the action. An id the view does not handle gives false.
    struct CommandState {
        bool enabled = false;
        bool checked = false;
        std::string text; // empty: the item keeps its text
    };
    bool mUpdateCommand(UINT4 id, CommandState& state) const;
    bool mDoCommand(UINT4 id);
    // Gives the font to the lines of the selection (the current line when there is none); the
    // Title font makes title lines, any other font plain lines.
    void mApplyFont(INT4 font);

    // Called with the text of each line that Enter has ended (the console prints them).
    std::function<void(const std::string&)> onLineEnded;
    // Called instead for each line of a title block inserted above the current command (the
    // "Results for:" banner), when set: the console, which cannot insert above what it printed,
    // holds them until the command's input lines are read.
    std::function<void(const std::string&)> onTitleLine;

private:
    INT4 setSwitch(bool& flag, INT4 code);
    static void releaseFont(SessionFontEntry& entry);
    bool printRanges(host::gdi::PrintDevice* printer, const std::vector<PrintRange>& ranges, INT4 copies);
    void deleteLines(INT4 first, INT4 count);
    bool saveLines(INT4 first, INT4 last);
    bool saveWanted(bool all);
    SessionLine& current() { return m_lines[static_cast<std::size_t>(m_currentLine)]; }
    // Whether the line is set in a double-spaced paragraph.
    bool isDoubleSpaced(INT4 line) const;
    // The height the line's row takes on the screen: its font's line height, twice that in a
    // double-spaced paragraph.
    INT4 rowStep(INT4 line) const;
    // The text typed from the prompt on, as mGetTypedLines gives it, without taking it out of
    // the window; `laterLines` tells whether lines after the prompt line gave some.
    INT4 readTypedLines(std::string& out, bool& laterLines);
    // Enter at the end of the text with submitting, whatever the Enter-submits switch says.
    void pressEnterSubmitting();
    // Masks a password in the typed part of line `index` (Enter, or the typed text read) and
    // keeps the line as typed for mGetTypedLines.
    void maskTypedLine(INT4 index);

    std::vector<SessionLine> m_lines;
    INT4 m_capacity;
    INT4 m_trimAt; // line count above which the store is trimmed
    INT4 m_currentLine = 0;
    INT4 m_caretColumn = 0;
    INT4 m_promptLine = -1;
    bool m_promptStale = true; // m_promptLine must be searched for again
    INT4 m_promptLength = 0;
    INT4 m_defaultFont = 0;
    bool m_commandReady = false;
    bool m_commandsEnabled = false;
    bool m_commandsKept = false;
    // A half-typed command sent as commands were switched off, not read yet.
    std::optional<std::string> m_submittedWhileSwitchingOff;
    bool m_outputReadOnly = false;
    bool m_enterSubmits = true;
    UINT4 m_overflowAction = OVERFLOW_ASK | OVERFLOW_APPEND;
    bool m_askFlag = true;
    bool m_relocateFlag = true;
    bool m_chosenFlag = true;
    bool m_unaskedNoted = false; // the note of an overflow that nobody was asked about was given
    std::string m_overflowPath = "Session.txt";
    std::string m_typeAhead;
    // Typed lines whose password is masked in the text: (line as shown, line as typed).
    std::vector<std::pair<std::string, std::string>> m_maskedTyping;

    std::array<SessionFontEntry, kFontSlots> m_fonts{};
    INT4 m_fontCount = 0;
    std::vector<ParagraphFormat> m_paragraphs = std::vector<ParagraphFormat>(1);
    PageMargins m_margins;
    UINT4 m_background = 0xFFFFFF;
    UINT4 m_textColour = 0;
    host::gdi::Surface* m_surface = nullptr;
    SessionSelection m_selection;
    bool m_insertMode = true;
    INT4 promptIndex() const; // the prompt line while commands are enabled, else -1
    UndoRecord m_undo;
    bool m_replaceMode = false;
    INT4 m_firstShown = 0;
    INT4 m_visibleRows = 1;
    INT4 m_widthChars = 80;
    INT4 m_textLeft = 0, m_textTop = 0, m_lineHeight = 1;
    bool m_mouseCaptured = false;
    bool m_anchor = false;
    UINT4 m_privateFormat = 0;
    struct PaintPiece {
        std::string text;
        INT4 x, y, right, bottom;
        UINT4 ink, paper;
        INT4 font;
    };
    std::vector<PaintPiece> m_paintCache;
    bool m_paintCacheValid = false;
    INT4 m_scrollV = -1, m_scrollH = -1;
    INT4 m_caretRow = 0;
    INT4 m_originX = 0;      // the horizontal origin in pixels
    INT4 m_averageWidth = 8; // of the I/O font
    INT4 m_paintRequest = 16;
    void drawPiece(const std::string& text, INT4 x, INT4 top, INT4 height, INT4 font, bool highlight,
                   INT4& right);
    void beep() const;
    void deleteLinesBlock(INT4 first, INT4 last, bool recordUndo);
    void deleteColumnBlock();
    void deleteCharacters(INT4 firstLine, INT4 firstColumn, INT4 lastLine, INT4 lastColumn, bool recordUndo);
    void clipboardBlock(INT4 kind, const std::vector<std::pair<INT4, INT4>>& lines, INT4 firstColumn,
                        INT4 lastColumn, std::string& block, std::string& plain) const;

    struct SearchState {
        INT4 startLine = 0, startColumn = 0;
        SessionSelection startSelection;
        INT4 rangeFirstLine = 0, rangeFirstColumn = 0, rangeLastLine = 0, rangeLastColumn = 0;
        INT4 line = 0, column = 0;
        bool wrapped = false;
    } m_search;
    FindOptions m_findOptions;
    void reportSearchFinished();
};

// The one session view of the program (created on first use).
CmSession& mSessionView();
// Replaces the session view by a new one with `lines` lines (start-up; tests).
void mResetSessionView(INT4 lines = CmSession::kDefaultLines);
