// The session window's text: a store of lines with their attributes, the switches that govern
// typing and submitting commands, the intake of output text, the hand-over of typed command
// text to the command feed, and trimming when the window is full.
#pragma once
#include "base/types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {
class Stream;
}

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

// What a title line of the session carries.
struct CmSessionSection {
    INT4 kind = 0;
    std::string title;
};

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

    // Overflow and clearing.
    INT4 mHandleOverflow(bool all);
    void mResetOverflowFile();
    void mSetOverflowFlags(UINT4 action);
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

    // Called with the text of each line that Enter has ended (the console prints them).
    std::function<void(const std::string&)> onLineEnded;

private:
    INT4 setSwitch(bool& flag, INT4 code);
    void deleteLines(INT4 first, INT4 count);
    bool saveLines(INT4 first, INT4 last);
    bool saveWanted(bool all);
    SessionLine& current() { return m_lines[static_cast<std::size_t>(m_currentLine)]; }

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
    bool m_outputReadOnly = false;
    bool m_enterSubmits = true;
    UINT4 m_overflowAction = OVERFLOW_ASK | OVERFLOW_APPEND;
    bool m_askFlag = true;
    bool m_relocateFlag = true;
    bool m_chosenFlag = true;
    std::string m_overflowPath = "Session.txt";
    std::string m_typeAhead;
};

// The one session view of the program (created on first use).
CmSession& mSessionView();
// Replaces the session view by a new one with `lines` lines (start-up; tests).
void mResetSessionView(INT4 lines = CmSession::kDefaultLines);
