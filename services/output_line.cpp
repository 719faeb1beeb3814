#include "services/output_line.h"

#include "base/engine_text.h"
#include "base/missing_value.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/at_once_reports.h"
#include "services/engine_support.h"
#include "services/io_error.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/number_format.h"
#include "services/output_state.h"
#include "services/output_units.h"
#include "services/reported_errors.h"
#include "services/session_link.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "services/yield_loop.h"

#include <algorithm>
#include <cstring>
#include <string>

char g_szOutputLine[kOutputLineColumns + 1];
INT4 g_iLinePos = 1;
INT4 g_iLineHighWater = kOutputLineColumns;
INT4 g_iLeftMargin = 1;

namespace {

constexpr std::string_view kContinuePrompt = "Continue? ";
constexpr size_t kShortName = 8; // characters of a variable name on the line
constexpr size_t kLongName = 31; // the same with PUTVAR_LONG

VarNameFormatter g_varNameFormatter = nullptr;
MacroVarNameSource g_macroVarNameSource = nullptr;

// The variable name without a worksheet to name it: the number form, blank when unnamed
// variables are to stay blank.
std::string unnamedVarName(INT4 kind, INT4 number, INT4 request) {
    if ((request & PUTVAR_BLANK_UNNAMED) != 0 && (request & PUTVAR_NUMBER_FORM) == 0)
        return {};
    const char letter = kind == CONSTANT_VARIABLE ? mGetKonstantAbbr()
                        : kind == MATRIX_VARIABLE ? mGetMatrixAbbr()
                                                  : mGetColumnAbbr();
    std::string text = letter + std::to_string(number);
    text.resize(std::min(text.size(), (request & PUTVAR_LONG) != 0 ? kLongName : kShortName));
    return text;
}

// Past this index the buffer is blank: only putRaw writes other characters into it, so that a
// reset (at every command) blanks what was written instead of the whole buffer.
std::size_t g_lineWrittenTo = sizeof g_szOutputLine;

// The buffer starts blank, as after mLineReset.
const bool g_lineInitialised = (mLineReset(), true);

void raiseHighWater() {
    g_iLineHighWater = std::max(g_iLineHighWater, g_iLinePos);
}

bool outputToFile() {
    return g_OutputState.iOutputUnit != g_OutputState.iTerminalUnit;
}

// Puts up to `count` characters, stopping at the last column.
void putRaw(const char* text, INT4 count) {
    const INT4 room = kOutputLineColumns - g_iLinePos;
    const INT4 n = std::min(count, room);
    if (n <= 0)
        return;
    std::memcpy(g_szOutputLine + g_iLinePos + 1, text, static_cast<size_t>(n));
    g_iLinePos += n;
    g_lineWrittenTo = std::max(g_lineWrittenTo, static_cast<std::size_t>(g_iLinePos) + 1);
}

// The text of the line: from the column after the margin to the high-water column, never past
// column 514.
std::string_view lineText() {
    INT4 last = g_iLineHighWater;
    if (last > kOutputLineLastWritten)
        last = g_szOutputLine[kOutputLineLastWritten] == ' ' ? kOutputLineLastWritten - 1
                                                             : kOutputLineLastWritten;
    const INT4 length = std::max<INT4>(last - g_iLeftMargin, 0);
    return {g_szOutputLine + g_iLeftMargin + 1, static_cast<size_t>(length)};
}

// A line for the session unit: to the pending session output, or to the error text while the
// session hides commands and collects errors; dropped when the session hides the echo.
void writeToSession(std::string_view text) {
    // An error of a user's action outside any command is shown at once in a box instead.
    if (mKeepAtOnceErrorLine(text))
        return;
    SessionLink& link = mSessionLink();
    if (mAreSessionCommandsEnabled() != 0)
        link.appendPendingOutput(text, true);
    else if (g_OutputState.bCollectErrors == 1)
        link.collectErrorText(text, true);
    else if (g_OutputState.bEchoToSession == 1)
        link.appendPendingOutput(text, true);
}

// A write to an output file failed: the engine starts over with an empty line, the output goes
// back to the session (so the report cannot fail the same way again) and the error is reported.
void writeFailed(INT4 unit, INT4 status) {
    mLineReset();
    mDetachOutputUnit(unit);
    if (g_OutputState.iOutputUnit == unit) {
        g_OutputState.iOutputUnit = g_OutputState.iTerminalUnit;
        g_OutputState.bAlsoTerminal = 1;
    }
    const INT4 kind = 2;
    mReportIoError(status, kind);
    mQueueMessage(0, ERROR_MSG);
}

void newPage() {
    if (!outputToFile())
        return;
    const INT4 unit = g_OutputState.iOutputUnit;
    if (const INT4 status = mWriteUnitRecord(unit, "\f"); status != 0)
        writeFailed(unit, status);
}

// The continue prompt on a full screen: Y, YES or an empty reply go on, N stops the listing,
// anything else explains the choice and asks again. It is a question of the interactive session,
// not of the current input: the reply is typed at the terminal even while an exec file runs.
void askContinue(INT4 code) {
    OutputState& o = g_OutputState;
    if (code == -4)
        return;
    if (code != -3) {
        const bool sessionReceives = o.bAlsoTerminal != 0 || !outputToFile();
        if (o.iScreenHeight == 0 || !mSessionIsInteractive() || o.iPageLines == 0 || o.iScreenLines == 0 ||
            !sessionReceives)
            return;
    }
    // Nobody to answer: the listing goes on, as an empty reply would have it.
    if (!mAreTypedQuestionsAnswered()) {
        mNoteUnaskedQuestion("Continue?", "Yes");
        return;
    }
    for (;;) {
        mSessionLink().appendPendingOutput(kContinuePrompt, false);
        INT4 reply = -1;
        mAskYesNo(reply, 0);
        if (reply == 1 || reply == -1 || mGetErrorCount() > 0)
            return;
        if (reply == 0) {
            o.bOutputStopped = 1;
            return;
        }
        mLineWriteToUnit(o.iTerminalUnit);
        mLineClearBuffer();
        writeToSession("");
        writeToSession("To print more output, type Y or YES or push return.");
        writeToSession("To terminate printing, type N or NO.");
    }
}

void countLine(bool blank) {
    OutputState& o = g_OutputState;
    const bool topOfPage = blank && o.iPageLines <= 1 && mSessionIsInteractive() && o.bAlsoTerminal != 0;
    if (topOfPage && (o.iBatchHeight - o.iFileLines > o.iPageLength - 1 || o.iBatchHeight <= 0 ||
                      o.bAlsoTerminal <= 0 || !outputToFile())) {
        ++o.iFileLines;
        return;
    }
    ++o.iPageLines;
    ++o.iFileLines;
    ++o.iScreenLines;
}

void putFixedText(std::string_view text, size_t width) {
    std::string field(text.substr(0, width));
    field.resize(width, ' ');
    mLinePutText(field);
}

} // namespace

void mLineReset() {
    g_iLeftMargin = 1;
    std::memset(g_szOutputLine, ' ', std::min(g_lineWrittenTo, sizeof g_szOutputLine));
    g_lineWrittenTo = 0;
    g_iLinePos = g_iLeftMargin;
    g_iLineHighWater = g_iLeftMargin;
}

void mLineClearBuffer() {
    const INT4 last = std::min(
        {std::max(g_iLineHighWater, g_iLinePos), kOutputLineColumns, static_cast<INT4>(g_lineWrittenTo) - 1});
    if (last > g_iLeftMargin)
        std::memset(g_szOutputLine + g_iLeftMargin + 1, ' ', static_cast<size_t>(last - g_iLeftMargin));
    g_iLinePos = g_iLeftMargin;
    g_iLineHighWater = g_iLeftMargin;
}

void mLinePutString(const INT4& count, std::string_view text) {
    putRaw(text.data(), std::min<INT4>(count, static_cast<INT4>(std::min<size_t>(text.size(), 0x7FFFFFFF))));
}

void mLinePutChars(std::string_view text, const INT4& count) {
    mLinePutString(count, text);
}

void mLinePutTrimmed(std::string_view text, const INT4& count) {
    const size_t n = count > 0 ? std::min(static_cast<size_t>(count), text.size()) : 0;
    const size_t last = text.substr(0, n).find_last_not_of(' ');
    if (last == std::string_view::npos) {
        mLinePutChar(text.empty() ? ' ' : text[0]);
        return;
    }
    putRaw(text.data(), static_cast<INT4>(last + 1));
}

void mLinePutChar(char c) {
    putRaw(&c, 1);
}

void mLinePutText(std::string_view text) {
    mLinePutString(static_cast<INT4>(std::min<size_t>(text.size(), kOutputLineColumns)), text);
}

void mLineSkip(const INT4& n) {
    const INT4 step = std::clamp(n, -kOutputLineColumns, kOutputLineColumns);
    g_iLinePos = std::clamp(g_iLinePos + step, g_iLeftMargin, kOutputLineColumns);
}

void mLineSetPosition(const INT4& n) {
    const INT4 t = std::clamp(n, -kOutputLineColumns, kOutputLineColumns) + g_iLeftMargin;
    g_iLineHighWater = std::min(std::max({g_iLineHighWater, g_iLinePos, t}), kOutputLineColumns);
    g_iLinePos = std::clamp(t <= 1 ? t : t - 1, g_iLeftMargin, kOutputLineColumns);
}

bool mLineHasRoom(const INT4& n) {
    return g_OutputState.iOutputWidth - g_iLinePos + 1 >= n;
}

void mLinePutFileName(std::string_view text) {
    mLinePutString(std::max<INT4>(g_FreeReadState.fileNameLength, 0), text);
}

void mLinePutListSeparator() {
    mLinePutChar(mGetOutputListSeparator());
}

std::string mFormatVarNameText(INT4 kind, INT4 number, INT4 request) {
    if (kind != CONSTANT_VARIABLE && kind != COLUMN_VARIABLE && kind != MATRIX_VARIABLE)
        return {};
    if (g_macroVarNameSource != nullptr && mIsLocalMacroRunning() && (request & PUTVAR_NUMBER_FORM) == 0) {
        std::string name;
        if (g_macroVarNameSource(kind, number, name) && !name.empty()) {
            name.resize(std::min<std::size_t>(name.size(), 8));
            name.erase(name.find_last_not_of(' ') + 1);
            return name;
        }
    }
    const VarNameFormatter formatter = g_varNameFormatter != nullptr ? g_varNameFormatter : &unnamedVarName;
    return formatter(kind, number, request);
}

void mSetVarNameFormatter(VarNameFormatter formatter) {
    g_varNameFormatter = formatter;
}

void mSetMacroVarNameSource(MacroVarNameSource source) {
    g_macroVarNameSource = source;
}

void mLinePutVarName(const INT4& kind, const INT4& number, const INT4& /*reserved*/, const INT4& width,
                     const INT4& flags) {
    INT4 request = (flags & PUTVAR_NUMBER_FORM) != 0     ? PUTVAR_NUMBER_FORM
                   : (flags & PUTVAR_BLANK_UNNAMED) != 0 ? PUTVAR_BLANK_UNNAMED
                                                         : 0;
    if ((flags & PUTVAR_LONG) != 0 || width <= 0)
        request |= PUTVAR_LONG;
    std::string name = mFormatVarNameText(kind, number, request);
    const INT4 field = width > 0 ? width : static_cast<INT4>(name.size());
    if (static_cast<INT4>(name.size()) > field)
        name.resize(static_cast<size_t>(field));
    const INT4 spare = field - static_cast<INT4>(name.size());
    const INT4 before = (flags & PUTVAR_CENTRE) != 0 ? spare / 2 : (flags & PUTVAR_RIGHT) != 0 ? spare : 0;
    for (INT4 i = 0; i < before; ++i)
        mLinePutChar(' ');
    for (char c : name)
        mLinePutChar(c);
    for (INT4 i = before; i < spare; ++i)
        mLinePutChar(' ');
}

void mLinePutByCaption(const INT4& group, const INT4& first, const INT4& last, const ByGroupTable& table) {
    const INT4 byCount = g_StatementState.iByCount;
    if (first <= 0 || last > byCount)
        mPutInternalError("STREAM  ", "208400");
    // Only by-variables that exist are written, whatever range was asked for.
    const INT4 known = std::min(byCount, static_cast<INT4>(table.columns.size()));
    const INT4 from = std::max<INT4>(first, 1);
    const INT4 to = std::min(last, known);
    for (INT4 j = from; j <= to; ++j) {
        std::string name = mFormatVarNameText(COLUMN_VARIABLE, table.columns[static_cast<size_t>(j - 1)], 0);
        mLinePutText(name);
        mLinePutText(" = ");
        const size_t index =
            static_cast<size_t>(group - 1) * table.columns.size() + static_cast<size_t>(j - 1);
        const double value = group >= 1 && index < table.values.size() ? table.values[index] : kMissingValue;
        if (value == kMissingValue)
            mLinePutChar('*');
        else
            mLinePutFixed(value, 0, 0);
        if (j == to)
            break;
        mLineSkip(2);
        if (g_iLinePos - g_iLeftMargin + 20 > g_OutputState.iOutputWidth)
            mLineEnd();
    }
}

void mLineEnd() {
    OutputState& o = g_OutputState;
    mYieldLoop();
    raiseHighWater();
    const bool broken = mSessionLink().yieldAndCheckBreak();
    if (o.iDetailLevel == 0 || (broken && o.bForceLine == 0)) {
        mLineClearBuffer();
        return;
    }
    const bool blank = g_iLineHighWater <= g_iLeftMargin + 1;
    if (o.bOutputStopped == 0 && o.iPageLength > 0 && o.iPageLines >= o.iPageLength) {
        if (blank) {
            mLineClearBuffer();
            return;
        }
        mLinePageControl(1);
    }
    if (o.bOutputStopped == 0) {
        mLineWriteToUnit(o.iOutputUnit);
        if (o.bAlsoTerminal == 1 && o.iTerminalUnit != o.iOutputUnit)
            mLineWriteToUnit(o.iTerminalUnit);
        countLine(blank);
    }
    mLineClearBuffer();
}

namespace {
// Ends the line as an error line; with `count`, a line that says "* ERROR *" counts as an error
// the session reported, whoever wrote it.
void endErrorLine(bool count) {
    static constexpr std::string_view kErrorMark = "* ERROR *";
    const INT4 from = g_iLeftMargin + 1;
    if (count &&
        std::max(g_iLineHighWater, g_iLinePos) - g_iLeftMargin >= static_cast<INT4>(kErrorMark.size()) &&
        std::string_view(g_szOutputLine + from, kErrorMark.size()) == kErrorMark)
        mCountReportedError();
    OutputState& o = g_OutputState;
    const INT4 alsoTerminal = o.bAlsoTerminal;
    const INT4 detail = o.iDetailLevel;
    o.bAlsoTerminal = 1;
    o.iDetailLevel = 2;
    o.bForceLine = 1;
    mLineEnd();
    o.bForceLine = 0;
    o.bAlsoTerminal = alsoTerminal;
    o.iDetailLevel = detail;
}
} // namespace

void mLineEndAsError() {
    endErrorLine(true);
}

void mLineWrite(const INT4& unit, const INT4& clearFlag, const INT4& lineCount) {
    OutputState& o = g_OutputState;
    raiseHighWater();
    if (o.iPageLength > 0 && o.iPageLines >= o.iPageLength && lineCount == 1 &&
        (unit == o.iOutputUnit || unit == o.iTerminalUnit)) {
        if (g_iLineHighWater <= g_iLeftMargin + 1) {
            if (clearFlag == 1)
                mLineClearBuffer();
            return;
        }
        mLinePageControl(1);
    }
    if (o.bOutputStopped == 0) {
        mLineWriteToUnit(unit);
        o.iPageLines += lineCount;
        o.iScreenLines += lineCount;
        o.iFileLines += lineCount;
    }
    if (clearFlag == 1)
        mLineClearBuffer();
}

void mLineWriteToUnit(const INT4& unit) {
    raiseHighWater();
    const std::string_view text = lineText();
    if (unit == g_OutputState.iTerminalUnit) {
        writeToSession(text);
        return;
    }
    if (const INT4 status = mWriteUnitRecord(unit, text); status != 0)
        writeFailed(unit, status);
}

void mLinePageControl(const INT4& n) {
    OutputState& o = g_OutputState;
    const bool toFile = outputToFile();
    if (o.iScreenHeight == 0 || (o.bAlsoTerminal == 0 && toFile))
        o.iScreenLines = 1;
    if (!toFile)
        o.iFileLines = 1;
    if (o.iPageLength == 0)
        o.iPageLines = 1;

    if (n == -1) {
        if (!mInputAtTerminal())
            askContinue(-1);
        if (!mSessionIsInteractive() || toFile)
            newPage();
        o.iFileLines = o.iScreenLines = o.iPageLines = 1;
        return;
    }
    if (n == -2) {
        if (o.bAlsoTerminal == 0)
            return;
        o.iScreenLines = 1;
        if (o.iFileHeight == 0 || !toFile) {
            o.iPageLines = 1;
            return;
        }
        if (o.iScreenHeight == 0)
            return;
        if (o.iFileHeight - o.iFileLines < o.iPageLength - 1) {
            newPage();
            o.iFileLines = 1;
        }
        o.iPageLines = 1;
        return;
    }

    const bool forced = n == -3 || n == -4;
    if (!forced && (o.iPageLength == 0 || o.iPageLines <= 1 || n + o.iPageLines <= o.iPageLength))
        return;
    if (mGetErrorCount() > 0)
        return;
    ++o.iPageNumber;
    o.iPageLines = 1;
    if (!mSessionIsInteractive()) {
        newPage();
        o.iScreenLines = 1;
    } else if (toFile && o.iFileHeight > 0 && o.iFileHeight - o.iFileLines < o.iPageLength - 1) {
        newPage();
        o.iFileLines = 1;
    }
    if (!mSessionIsInteractive() || !(!toFile || o.bAlsoTerminal == 1 || forced))
        return;
    if (!forced && (o.iScreenHeight == 0 || o.iScreenHeight - o.iScreenLines > o.iPageLength - 1))
        return;
    o.iScreenLines = 1;
    if (o.bOutputStopped == 0)
        askContinue(n);
}

void mPutErrorLine(const INT4& count, std::string_view text) {
    mLineEnd();
    mLinePutText("* ERROR * ");
    mLinePutString(count, text);
    endErrorLine(false); // the error state queued next counts it
    mQueueMessage(0, ERROR_MSG);
}

void mPutErrorLine(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
}

void mPutInternalError(std::string_view module, std::string_view label) {
    mLinePutText("* ASSERTION FAILED IN MODULE ");
    putFixedText(module, 8);
    mLinePutText(" AT LINE ");
    putFixedText(label, 6);
    mLineEndAsError();
    mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
}

void mSetOutputTitleText(std::string_view text) {
    std::string title(text.substr(0, 80));
    title.resize(80, ' ');
    mSessionLink().setOutputTitleText(title);
}

void mImportantOutput() {
    if (g_OutputState.bAlsoTerminal == 1 && g_OutputState.iDetailLevel > 0)
        mActivateSessionWindow();
}
