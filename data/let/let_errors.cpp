// Recording the problems of a LET statement and writing its report: the statement echoed, marker
// lines with a letter under each offending column, and one message per problem.
#include "data/let/let_language.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "session/session_output.h"

#include <algorithm>

#include <string>
#include <vector>

namespace {

// The message lines of each code; "%n" stands for the repeat count.
std::vector<const char*> messageLines(INT4 code) {
    switch (code) {
    case 1:
        return {"Unmatched left quote at I"};
    case 4:
        return {"Unequal column lengths during operation", "    Result has shorter length"};
    case 5:
        return {"Subscript of column at A is illegal."};
    case 6:
        return {"Expecting column, constant, etc. at A"};
    case 7:
        return {"Expecting operators like +,-,*,/, etc. at A"};
    case 8:
        return {"Negative values for sqrt, log or ** at A", "    Missing returned %n times"};
    case 9:
        return {"Empty column, undefined or illegal stored constant at S"};
    case 10:
        return {"Left side of = not a stored constant or column at S"};
    case 13:
        return {"Undefined label at S", "(Use double quotes to enclose a text string.)"};
    case 14:
        return {"Illegal column or stored constant at J"};
    case 15:
        return {"Values out of bounds during operation at J", "    Missing returned %n times"};
    case 16:
        return {"Undefined variable, illegal column or stored constant at X"};
    case 17:
        return {"Illegal symbol at X"};
    case 18:
        return {"Expecting ) at X"};
    case 19:
        return {"Expecting ( at X"};
    case 20:
        return {"Expecting = at X"};
    case 21:
        return {"Extra ) at end of expression deleted"};
    case 22:
        return {"Unexpected symbol at X"};
    case 23:
        return {"Attempt to store a column in a single entry at X"};
    case 24:
        return {"Illegal let command at X"};
    case 25:
        return {"Subscript not a positive integer at X"};
    case 26:
        return {"Expression too complicated"};
    case 27:
        return {"Arguments of function mod are not both integer"};
    case 29:
        return {"Value too large or string exceeds 80 letters limit"};
    case 30:
        return {"Cannot use quoted string to refer to macro variables"};
    case 31:
        return {"Illegal boolean operator for text data"};
    case 32:
        return {"Function requires a numerical argument."};
    case 33:
        return {"Could not convert one or more text strings to numbers.", "    Missing value(s) returned"};
    case 34:
        return {"Function requires a text argument."};
    case 35:
        return {"No argument allowed."};
    case 36:
        return {"Function requires a date/time argument ", "(enclosed in \"quotes\") in a default format in",
                "the range January 1, 1000 to December 31, 4000."};
    case 37:
        return {"Function does not accept a TEXT argument."};
    case 38:
        return {"Right-hand side of equal sign needs to be TEXT"};
    case 39:
        return {"Right-hand side of equal sign needs to be NUMERIC"};
    case 40:
        return {"Illegal Argument at X"};
    case 41:
        return {"Expecting operators like +,-,*,/, etc. at X", "    but found a variable name or id."};
    default:
        return {};
    }
}

void putErrorText(const std::string& text) {
    mLinePutText(text);
    mLineEndAsError();
}

} // namespace

char mLetErrorLetter(INT4 code) {
    if (code <= 4)
        return 'I';
    if (code <= 8)
        return 'A';
    if (code <= 13)
        return 'S';
    if (code <= 15)
        return 'J';
    return 'X';
}

void mRecordLetError(LetErrors& errors, INT4 code, INT4 severity) {
    ++errors.total;
    if (severity == 4)
        ++errors.fatal;
    for (LetErrorEntry& e : errors.entries) {
        if (e.line == errors.line && e.column == errors.column && e.code == code) {
            ++e.repeat;
            return;
        }
    }
    if (errors.entries.size() >= kLetMaxErrorEntries)
        return;
    if (code < 1) {
        mPutInternalError("LETCMND ", "332300");
        return;
    }
    errors.entries.push_back({code, errors.column, errors.line, 1, mLetErrorLetter(code)});
}

void mPrintLetReport(const LetErrors& errors, const LetReportContext& context) {
    if (errors.total > 0) {
        if (context.echo)
            context.echo();

        // Marker lines: each entry goes on the first line where its column is free or already
        // holds its letter.
        std::vector<bool> placed(errors.entries.size(), false);
        for (std::size_t done = 0; done < errors.entries.size();) {
            std::string line;
            for (std::size_t i = 0; i < errors.entries.size(); ++i) {
                if (placed[i])
                    continue;
                const LetErrorEntry& e = errors.entries[i];
                const std::size_t at =
                    static_cast<std::size_t>(std::max<INT4>(e.column + context.promptWidth, 1)) - 1;
                if (at >= static_cast<std::size_t>(kOutputLineLastWritten)) {
                    placed[i] = true; // beyond the line: nothing can be shown under it
                    ++done;
                    continue;
                }
                if (line.size() <= at)
                    line.resize(at + 1, ' ');
                if (line[at] == ' ' || line[at] == e.letter) {
                    line[at] = e.letter;
                    placed[i] = true;
                    ++done;
                }
            }
            putErrorText(line);
        }

        for (const LetErrorEntry& e : errors.entries) {
            const std::vector<const char*> lines = messageLines(e.code);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                std::string text = i == 0 ? "*** " : "";
                text += lines[i];
                if (const std::size_t n = text.find("%n"); n != std::string::npos)
                    text.replace(n, 2, std::to_string(e.repeat));
                if (i + 1 == lines.size() && errors.continued)
                    text += " on line " + std::to_string(e.line);
                putErrorText(text);
            }
            mLineEndAsError();
        }

        if (errors.fatal > 0) {
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            mFlushMessages();
            if (context.generatedCommand)
                mShowErrorBox();
        }
    }
    if (!errors.workAreaFailed)
        for (INT4 i = 0; i < errors.leftoverTemporaries; ++i)
            mPutInternalError("LETCMND ", "023300");
}
