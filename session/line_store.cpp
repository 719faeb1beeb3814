#include "session/line_store.h"

#include "host/sys/disk_names.h"

#include "base/assert.h"
#include "host/sys/safe_file.h"
#include "host/text/cp1252.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/ksx_message.h"
#include "services/password_mask.h"
#include "services/run_state.h"
#include "session/overflow_file.h"
#include "session/session_output.h"
#include "session/session_prefs.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

std::unique_ptr<CmSession> g_sessionView;

} // namespace

CmSession::CmSession(INT4 lines)
    : m_capacity(std::clamp<INT4>(lines, 1000, 60000) + kHeadRoom), m_trimAt(m_capacity - kHeadRoom) {
    m_lines.reserve(static_cast<std::size_t>(m_capacity));
    m_lines.emplace_back();
    for (INT4 id = 0; id < 3; ++id) {
        const SessionFontChoice& f = kDefaultSessionFonts[id];
        mSetFont(id, f.face, f.pointSize, f.style);
    }
}

INT4 CmSession::setSwitch(bool& flag, INT4 code) {
    if (code == 0 || code == 1)
        flag = code == 1;
    else if (code == 3)
        flag = !flag;
    return flag ? 1 : 0;
}

INT4 CmSession::mCommandReady(INT4 code) {
    return setSwitch(m_commandReady, code);
}

void CmSession::mKeepCommandsEnabled(bool keep) {
    m_commandsKept = keep;
    if (keep)
        mEnableCommands(1);
}

void CmSession::mTypeAtEndWithoutPrompt() {
    if (!m_commandsEnabled || mFindPromptLine() >= 0 || m_lines.empty())
        return;
    SessionLine& last = m_lines.back();
    last.attribute |= LINE_PROMPT | LINE_FORMER_PROMPT;
    m_promptLine = lineCount() - 1;
    m_promptLength = static_cast<INT4>(last.text.size());
}

INT4 CmSession::mSwitchCommands(bool on) {
    if (on && m_commandsEnabled) {
        mTypeAtEndWithoutPrompt();
        return 1;
    }
    if (!on) {
        if (!m_commandsEnabled || m_commandsKept)
            return mEnableCommands(0);
        // What is typed after the prompt is sent as it stands: Enter with submitting at the end of
        // the text. The text is taken now, while it is still a command, and handed to the command
        // feed when it reads (commands are off by then); it stays in the window as typed.
        mGoToEnd();
        bool laterLines = false;
        std::string typed;
        readTypedLines(typed, laterLines);
        m_submittedWhileSwitchingOff = std::move(typed);
        pressEnterSubmitting();
        mEnableCommands(0);
        mMarkLine(2);
        pressEnterSubmitting();
        return 0;
    }
    mGoToEnd();
    mStopErrorCollect();
    mEnableCommands(1);
    if (!m_commandsEnabled || m_lines.empty())
        return m_commandsEnabled ? 1 : 0;
    // The line the caret ends becomes the prompt line, its whole text taken as prompt: what was
    // typed while commands were off is not a command. Enter, submitting the empty command,
    // brings the session's fresh prompt onto the next line.
    mMarkLine(2);
    m_promptLength = static_cast<INT4>(current().text.size());
    pressEnterSubmitting();
    return 1;
}

void CmSession::pressEnterSubmitting() {
    const bool enterSubmits = m_enterSubmits;
    m_enterSubmits = true;
    mEnterKey(true);
    m_enterSubmits = enterSubmits;
}

INT4 CmSession::mEnableCommands(INT4 code) {
    if (m_commandsKept && (code == 0 || code == 3))
        code = 1;
    const INT4 on = setSwitch(m_commandsEnabled, code);
    if (code == 2) // a query changes nothing
        return on;
    if (on == 0) {
        for (SessionLine& l : m_lines)
            l.attribute &= static_cast<unsigned char>(~LINE_PROMPT);
        m_promptLine = -1;
    } else {
        m_promptStale = true;
        mFindPromptLine();
    }
    return on;
}

INT4 CmSession::mOutputReadOnly(INT4 code) {
    return setSwitch(m_outputReadOnly, code);
}

INT4 CmSession::mEnterSubmits(INT4 code) {
    return setSwitch(m_enterSubmits, code);
}

unsigned char CmSession::mMarkLine(INT4 code) {
    SessionLine& cur = current();
    switch (code) {
    case 0:
        cur.attribute = 0;
        m_promptStale = true;
        break;
    case 1:
        cur.attribute |= LINE_TITLE;
        break;
    case 2:
        if (!m_commandsEnabled) {
            m_promptLine = -1;
            break;
        }
        if (m_promptLine >= 0 && m_promptLine < lineCount())
            m_lines[static_cast<std::size_t>(m_promptLine)].attribute &=
                static_cast<unsigned char>(~LINE_PROMPT);
        cur.attribute |= LINE_PROMPT | LINE_FORMER_PROMPT;
        m_promptStale = true;
        mFindPromptLine();
        break;
    case 4:
        for (INT4 i = lineCount() - 1; i >= 0; --i) {
            if (m_lines[static_cast<std::size_t>(i)].attribute & LINE_OUTPUT_MARK) {
                m_lines[static_cast<std::size_t>(i)].attribute &=
                    static_cast<unsigned char>(~LINE_OUTPUT_MARK);
                break;
            }
        }
        cur.attribute |= LINE_OUTPUT_MARK;
        break;
    default:
        break;
    }
    return cur.attribute;
}

INT4 CmSession::mFindPromptLine() {
    if (!m_commandsEnabled) {
        m_promptLine = -1;
        return -1;
    }
    // The prompt line is tracked as lines come and go; the text is searched only when a change
    // may have moved the prompt mark (a search per output line would make long listings slow).
    if (m_promptStale || m_promptLine >= lineCount() ||
        (m_promptLine >= 0 && !(m_lines[static_cast<std::size_t>(m_promptLine)].attribute & LINE_PROMPT))) {
        m_promptLine = -1;
        for (INT4 i = lineCount() - 1; i >= 0; --i) {
            if (m_lines[static_cast<std::size_t>(i)].attribute & LINE_PROMPT) {
                m_promptLine = i;
                break;
            }
        }
        m_promptStale = false;
    }
    return m_promptLine;
}

INT4 CmSession::mFindOutputMark() const {
    for (INT4 i = lineCount() - 1; i >= 0; --i)
        if (m_lines[static_cast<std::size_t>(i)].attribute & LINE_OUTPUT_MARK)
            return i;
    return m_currentLine;
}

void CmSession::mSetPromptLength(INT4 n) {
    m_promptLength = n == -1 ? static_cast<INT4>(current().text.size()) : n;
}

void CmSession::mGoToEnd() {
    m_currentLine = lineCount() - 1;
    m_caretColumn = static_cast<INT4>(current().text.size());
}

INT4 CmSession::mSetTextFont(INT4 font) {
    const INT4 previous = m_defaultFont;
    m_defaultFont = font;
    return previous;
}

void CmSession::mSetLineSection(std::unique_ptr<CmSessionSection> section) {
    current().section = std::move(section);
}

void CmSession::mInsertTitleBlock(INT4 at, const std::string& header) {
    at = std::clamp<INT4>(at, 0, lineCount() - 1);
    mInsertLines(at, 4, 'B');
    for (INT4 i = 0; i < 4; ++i) {
        SessionLine& l = m_lines[static_cast<std::size_t>(at + i)];
        if (i < 3) {
            l.font = 1;
            l.attribute |= LINE_TITLE;
        } else {
            l.font = 0;
        }
        if (i == 2)
            l.text = header;
        if (onTitleLine)
            onTitleLine(l.text);
        else if (onLineEnded)
            onLineEnded(l.text);
    }
    if (m_currentLine >= at)
        m_currentLine += 4;
    mGoToEnd();
}

void CmSession::mFlushPendingOutput() {
    std::string text;
    if (!mTakePendingOutput(text))
        return;
    mInsertOutput(text, !mIsInputFromFile());
}

bool CmSession::mInsertOutput(const std::string& text, bool /*repaintAll*/) {
    if (text.empty())
        return false;
    mGoToEnd();
    std::string buffer;
    // the runs between line ends and tabs go into the buffer at once
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t stop = at;
        while (stop < text.size() && text[stop] != '\n' && text[stop] != '\t')
            ++stop;
        buffer.append(text, at, stop - at);
        if (stop == text.size())
            break;
        if (text[stop] == '\n') {
            if (!buffer.empty())
                mPutText(buffer);
            mEnterKey(false);
            buffer.clear();
        } else {
            const std::size_t column = current().text.size() + buffer.size();
            std::size_t blanks = kTabWidth - column % kTabWidth;
            buffer.append(blanks, ' ');
        }
        at = stop + 1;
    }
    if (!buffer.empty())
        mPutText(buffer);
    mGoToEnd();
    return false;
}

void CmSession::mPutText(const std::string& text) {
    SessionLine& cur = current();
    if (cur.text.empty())
        cur.font = static_cast<unsigned char>(m_defaultFont);
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(m_caretColumn), cur.text.size());
    cur.text.insert(at, text);
    if (m_caretColumn + static_cast<INT4>(text.size()) < kMaxTypingLength)
        m_caretColumn += static_cast<INT4>(text.size());
    else
        m_caretColumn = static_cast<INT4>(cur.text.size());
}

void CmSession::maskTypedLine(INT4 index) {
    if (!m_commandsEnabled || index < 0 || index >= lineCount())
        return;
    mFindPromptLine();
    const INT4 start = m_promptLine >= 0 ? m_promptLine : lineCount() - 1;
    if (index < start)
        return;
    std::string& text = m_lines[static_cast<std::size_t>(index)].text;
    const std::size_t from =
        index == start ? std::min(text.size(), static_cast<std::size_t>(std::max<INT4>(m_promptLength, 0)))
                       : 0;
    std::string masked = text.substr(0, from) + mMaskPasswords(std::string_view(text).substr(from));
    if (masked == text)
        return;
    // A few lines at most wait to be read; a session that never reads them keeps no more.
    if (m_maskedTyping.size() >= 64)
        m_maskedTyping.erase(m_maskedTyping.begin());
    m_maskedTyping.emplace_back(masked, text);
    text = std::move(masked);
}

void CmSession::mEnterKey(bool submit) {
    mGoToEnd();
    if (submit && m_commandsEnabled && m_enterSubmits) {
        m_commandReady = true;
        // The submitted line is the session's record now: Undo no longer reaches into it.
        mFreeUndo();
    }
    if (submit)
        maskTypedLine(m_currentLine);
    if (onLineEnded)
        onLineEnded(current().text);
    mInsertLines(m_currentLine, 1, 'A');
    ++m_currentLine;
    m_caretColumn = 0;
    if (lineCount() > m_trimAt) {
        mHandleOverflow(false);
        mGoToEnd();
    }
}

void CmSession::mTypeLine(const std::string& text) {
    mGoToEnd();
    mPutText(text);
    mEnterKey(true);
}

INT4 CmSession::mGetTypedLines(std::string& out) {
    if (m_submittedWhileSwitchingOff) {
        out = std::move(*m_submittedWhileSwitchingOff);
        m_submittedWhileSwitchingOff.reset();
        return out.empty() ? 0 : static_cast<INT4>(std::count(out.begin(), out.end(), '\n')) + 1;
    }
    if (!m_commandsEnabled)
        return 0;
    bool laterLines = false;
    const INT4 lines = readTypedLines(out, laterLines);
    if (laterLines)
        mClearTypedText();
    return lines;
}

INT4 CmSession::readTypedLines(std::string& out, bool& laterLines) {
    out.clear();
    mFindPromptLine();
    const INT4 start = m_promptLine >= 0 ? m_promptLine : lineCount() - 1;
    laterLines = false;
    for (INT4 i = start; i < lineCount(); ++i) {
        // The line as typed: a masked password is given back to the reader.
        std::string t = m_lines[static_cast<std::size_t>(i)].text;
        const auto typed = std::find_if(m_maskedTyping.begin(), m_maskedTyping.end(),
                                        [&](const auto& pair) { return pair.first == t; });
        if (typed != m_maskedTyping.end()) {
            t = typed->second;
            m_maskedTyping.erase(typed);
        } else {
            maskTypedLine(i);
        }
        const std::size_t from = i == start ? static_cast<std::size_t>(std::max<INT4>(m_promptLength, 0)) : 0;
        if (t.size() <= from)
            continue;
        out.append(t, from, std::string::npos);
        out += '\n';
        laterLines = laterLines || i > start;
    }
    if (!out.empty())
        out.pop_back();
    return lineCount() - start - 1;
}

void CmSession::mClearTypedText() {
    if (!m_commandsEnabled)
        return;
    mFindPromptLine();
    const INT4 start = m_promptLine >= 0 ? m_promptLine : lineCount() - 1;
    std::string& t = m_lines[static_cast<std::size_t>(start)].text;
    t.resize(std::min(t.size(), static_cast<std::size_t>(std::max<INT4>(m_promptLength, 0))));
    if (start + 1 < lineCount())
        deleteLines(start + 1, lineCount() - start - 1);
    mGoToEnd();
}

bool CmSession::saveWanted(bool all) {
    if (all || (m_overflowAction & OVERFLOW_DISCARD))
        return false;
    if ((m_overflowAction & OVERFLOW_ASK) && !m_chosenFlag && !m_askFlag)
        return false;
    return true;
}

bool CmSession::saveLines(INT4 first, INT4 last) {
    // A rich-text file cannot take more text at its end: it is made anew each time.
    if (mIsRichTextName(m_overflowPath))
        return host::replaceFile(m_overflowPath, mRtfText({{first, last, 0, -1}})) == 0;
    const bool append = (m_overflowAction & OVERFLOW_APPEND) != 0;
    std::FILE* file = std::fopen(host::diskPath(m_overflowPath).c_str(), append ? "ab" : "wb");
    if (file == nullptr)
        return false;
    bool ok = true;
    for (INT4 i = first; i <= last && ok; ++i) {
        const std::string t = host::cp1252ToUtf8(m_lines[static_cast<std::size_t>(i)].text);
        ok = std::fwrite(t.data(), 1, t.size(), file) == t.size() && std::fputc('\n', file) != EOF;
    }
    return std::fclose(file) == 0 && ok;
}

INT4 CmSession::mHandleOverflow(bool all) {
    INT4 result = host::IDNO;
    if (m_relocateFlag) {
        const std::filesystem::path name = std::filesystem::path(m_overflowPath).filename();
        m_overflowPath = (std::filesystem::path(mStartupDirectory()) / name).string();
    }
    const INT4 last = all ? lineCount() - 1 : lineCount() / 2;
    bool keep = false;
    if (saveWanted(all)) {
        if (m_askFlag && (m_overflowAction & OVERFLOW_ASK) && !mAreWorkQuestionsAnswered()) {
            // Nobody to choose a file: the answer No, once per overflow and never a loop.
            m_chosenFlag = false;
            if (!m_unaskedNoted) {
                m_unaskedNoted = true;
                mQueueMessageArgsUnique(g_MessageCollector, MSG_SESSION_HALF_DISCARDED, 0, NOTE_MSG, {});
            }
        } else if (m_askFlag && (m_overflowAction & OVERFLOW_ASK)) {
            for (;;) {
                result = mMessageBox(MSG_SESSION_WINDOW_FULL, nullptr, host::MB_YESNO);
                if (result != host::IDYES) {
                    m_chosenFlag = false;
                    break;
                }
                if (mChooseOverflowFile(m_overflowPath)) {
                    m_chosenFlag = true;
                    m_askFlag = false;
                    if (mIsRichTextName(m_overflowPath) && (m_overflowAction & OVERFLOW_APPEND))
                        mMessageBox(MSG_RTF_OVERWRITTEN, nullptr, host::MB_OK | host::MB_ICONINFORMATION);
                    break;
                }
            }
        }
        if (m_chosenFlag || (m_overflowAction & OVERFLOW_SAVE)) {
            if (!saveLines(0, last)) {
                // The lines stay in the window rather than being lost: the store grows by
                // another half before the next attempt.
                mQueueMessageArgsUnique(g_MessageCollector, MSG_CANNOT_OPEN_FILE, 0, ERROR_MSG, {});
                mQueueMessageArgsUnique(g_MessageCollector, MSG_SESSION_LINES_KEPT, 0, NOTE_MSG,
                                        {std::string_view(m_overflowPath)});
                m_trimAt = lineCount() + (m_capacity - kHeadRoom) / 2;
                keep = true;
            }
        }
    }
    if (!keep) {
        m_promptStale = true;
        deleteLines(0, last + 1);
        m_trimAt = m_capacity - kHeadRoom;
    }
    m_relocateFlag = false;
    if (!(m_overflowAction & OVERFLOW_ASK))
        m_askFlag = false;
    return result;
}

void CmSession::mResetOverflowFile() {
    m_askFlag = m_relocateFlag = m_chosenFlag = true;
    m_unaskedNoted = false;
    m_overflowPath = "Session.txt";
    m_overflowAction = mGetSessionPrefs().overflowAction;
    m_trimAt = m_capacity - kHeadRoom;
}

void CmSession::mSetOverflowFlags(UINT4 action) {
    m_overflowAction = action;
}

void CmSession::mSetLineCapacity(INT4 lines) {
    const INT4 capacity = std::clamp<INT4>(lines, 1000, 60000) + kHeadRoom;
    if (capacity == m_capacity)
        return;
    m_capacity = capacity;
    m_trimAt = m_capacity - kHeadRoom;
}

void CmSession::mClearAll() {
    m_promptLine = -1;
    deleteLines(0, lineCount());
    m_promptLength = 0;
}

void CmSession::mClearOutput() {
    mFindPromptLine();
    const INT4 end = m_promptLine >= 0 ? m_promptLine : lineCount();
    if (end > 0)
        deleteLines(0, end);
}

void CmSession::deleteLines(INT4 first, INT4 count) {
    mInsertLines(first, count, 'D');
}

void CmSession::mInsertLines(INT4 line, INT4 count, char kind) {
    if (count <= 0)
        return;
    line = std::clamp<INT4>(line, 0, lineCount());
    if (kind == 'A' || kind == 'B') {
        const INT4 at = kind == 'A' ? std::min(line + 1, lineCount()) : line;
        for (INT4 i = 0; i < count; ++i)
            m_lines.emplace(m_lines.begin() + at);
        if (m_promptLine >= at)
            m_promptLine += count;
        for (INT4 i = at; i < at + count; ++i)
            mInitLine(i);
    } else {
        const INT4 n = std::min(count, lineCount() - line);
        m_lines.erase(m_lines.begin() + line, m_lines.begin() + line + n);
        if (m_promptLine >= line + n)
            m_promptLine -= n;
        else if (m_promptLine >= line)
            m_promptStale = true;
        if (m_lines.empty()) {
            m_lines.emplace_back();
            mInitLine(0);
            m_lines[0].font = 0;
        }
        m_currentLine = std::min(m_currentLine, lineCount() - 1);
        if (m_currentLine >= line + n)
            m_currentLine -= n;
        m_currentLine = std::clamp<INT4>(m_currentLine, 0, lineCount() - 1);
    }
    mFindPromptLine();
}

void CmSession::mInitLine(INT4 line) {
    SessionLine& l = m_lines[static_cast<std::size_t>(line)];
    const unsigned char paragraph = line > 0 ? m_lines[static_cast<std::size_t>(line - 1)].paragraph : 0;
    l = SessionLine{};
    l.font = static_cast<unsigned char>(m_defaultFont);
    l.paragraph = paragraph;
}

INT4 CmSession::mGetLineText(INT4 line, INT4 startChar, INT4 endChar, char* buffer, INT4 sizeOfLine) const {
    if (line < 0 || line >= lineCount() || buffer == nullptr || sizeOfLine <= 0)
        return 0;
    const std::string& t = m_lines[static_cast<std::size_t>(line)].text;
    if (t.empty()) {
        buffer[0] = '\0';
        return 0;
    }
    if (startChar < 0) {
        mAssert("StartChar >= 0", __FILE__, __LINE__);
        startChar = 0;
    }
    if (endChar < 0) {
        mAssert("EndChar >= 0", __FILE__, __LINE__);
        endChar = 0;
    }
    const INT4 length = static_cast<INT4>(t.size());
    INT4 end = endChar == 0 ? length : std::min(endChar, length);
    std::memset(buffer, 0, static_cast<std::size_t>(sizeOfLine));
    if (sizeOfLine <= end - startChar || sizeOfLine <= startChar) {
        mAssert("iSizeOfLine > EndChar - StartChar", __FILE__, __LINE__);
        end = std::min(end, sizeOfLine - 1);
    }
    const INT4 lead = std::min(startChar, sizeOfLine - 1);
    std::memset(buffer, ' ', static_cast<std::size_t>(lead));
    INT4 copied = lead;
    for (INT4 i = startChar; i < end && copied < sizeOfLine - 1; ++i)
        buffer[copied++] = t[static_cast<std::size_t>(i)];
    return copied;
}

INT4 CmSession::mGetLastLine(std::string& out) const {
    const std::string& t = m_lines.back().text;
    if (!t.empty())
        out = t;
    return static_cast<INT4>(t.size());
}

void CmSession::mQueueTypeAhead(char ch) {
    if (m_typeAhead.size() < 80)
        m_typeAhead += ch;
    else
        host::messageBeep(host::MB_ICONEXCLAMATION);
}

void CmSession::mReplayTypeAhead() {
    const std::size_t enter = m_typeAhead.find('\r');
    const std::string typed = m_typeAhead.substr(0, enter);
    m_typeAhead.erase(0, enter == std::string::npos ? std::string::npos : enter + 1);
    mGoToEnd();
    if (!typed.empty())
        mPutText(typed);
    if (enter != std::string::npos)
        mEnterKey(true);
}

CmSession& mSessionView() {
    if (!g_sessionView)
        g_sessionView = std::make_unique<CmSession>();
    return *g_sessionView;
}

void mResetSessionView(INT4 lines) {
    g_sessionView = std::make_unique<CmSession>(lines);
}
