#include "command/argument_scanner.h"

#include "command/command_args.h"
#include "command/ksx_message.h"
#include "command/statement_reader.h"
#include "command/statement_state.h"
#include "session/output_line.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr INT4 kArgumentLimit = 65535;
constexpr INT4 kMsgTooManyArgs = 72; // "This version of Kestrix only accepts %3!d! arguments."
constexpr INT4 kMsgStrayQuote = 45;  // "Missing or stray quote.  Name or file may be ignored."

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool addArgument(INT4 kind, INT4 id, double value) {
    StatementState &s = g_StatementState;
    if (s.iArgCount >= kArgumentLimit) {
        mQueueMessage(kMsgTooManyArgs, ERROR_MSG);
        return false;
    }
    ++s.iArgCount;
    mSetArgKind(s.iArgCount, kind);
    mSetArgId(s.iArgCount, id);
    mSetArgNumber(s.iArgCount, value);
    mSetArgAux(s.iArgCount, 0);
    return true;
}

INT4 literalId(double value) {
    return static_cast<INT4>(std::clamp(value, 1.0, 1000.0) + 0.5);
}

// A number token at `text`: its length, or 0 when the text does not start a number.
std::size_t numberLength(const std::string &text, std::size_t at, double &value) {
    std::size_t i = at;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t digitsStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
    }
    const std::size_t mantissa = i - digitsStart;
    if (mantissa == 0 || (mantissa == 1 && text[digitsStart] == '.'))
        return 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    std::string token = text.substr(at, i - at);
    std::replace(token.begin(), token.end(), 'd', 'e');
    std::replace(token.begin(), token.end(), 'D', 'e');
    value = std::strtod(token.c_str(), nullptr);
    if (!std::isfinite(value))
        value = kMissingValue;
    return i - at;
}

bool endsToken(const std::string &text, std::size_t at) {
    return at >= text.size() || text[at] == ' ' || text[at] == ',';
}

} // namespace

void mScanArgumentList() {
    FreeReadState &r = g_FreeReadState;
    INT4 last = r.lastNonBlank;
    if (last >= 1 && r.lineBuffer[last - 1] == '&')
        --last;
    else if (last >= 2 && r.lineBuffer[last - 1] == '+' && r.lineBuffer[last - 2] == '+')
        last -= 2;
    // The first line of a command starts after its word; continuation lines at their start.
    if (g_StatementState.iReaderMode == READ_COMMAND && r.continuationCount <= 1)
        mGetStatementTextSpan();
    const INT4 from = std::max<INT4>(r.scanPosition, 1);
    const std::string text = from <= last ? std::string(r.lineBuffer + from - 1, static_cast<std::size_t>(last - from + 1))
                                          : std::string();
    const INT4 savedErrors = mGetErrorCount();
    mSetErrorCount(0);
    std::size_t i = 0;
    while (i < text.size() && mGetErrorCount() == 0) {
        const char ch = text[i];
        if (ch == ' ' || ch == ',') {
            ++i;
            continue;
        }
        double value = 0.0;
        if (const std::size_t n = numberLength(text, i, value); n > 0 && endsToken(text, i + n)) {
            addArgument(ARG_NUMBER, literalId(value), value);
            i += n;
            continue;
        }
        if (ch == '*' && endsToken(text, i + 1)) {
            addArgument(ARG_NUMBER, 1000, kMissingValue);
            ++i;
            continue;
        }
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if ((upper == 'K' || upper == 'C' || upper == 'M') && i + 1 < text.size() && isDigit(text[i + 1])) {
            std::size_t j = i + 1;
            while (j < text.size() && isDigit(text[j]))
                ++j;
            if (endsToken(text, j)) {
                const INT4 number = static_cast<INT4>(std::min<long>(std::strtol(text.c_str() + i + 1, nullptr, 10), 100000));
                const INT4 kind = upper == 'K' ? ARG_CONSTANT : upper == 'C' ? ARG_COLUMN : ARG_MATRIX;
                addArgument(kind, number, number);
                i = j;
                continue;
            }
        }
        // A file name: quoted, or a plain word.
        std::string name;
        if (ch == '\'' || ch == '"') {
            const std::size_t close = text.find(ch, i + 1);
            if (close == std::string::npos) {
                mQueueMessage(kMsgStrayQuote, ERROR_MSG);
                break;
            }
            name = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            std::size_t j = i;
            while (j < text.size() && text[j] != ' ')
                ++j;
            name = text.substr(i, j - i);
            i = j;
        }
        if (r.fileNameGiven || name.empty() || g_StatementState.iArgCount > 0) {
            mPutErrorLine(26, "Extra text is not allowed.");
            r.tokenKind = -1;
            break;
        }
        mSetFileNameText(name.data(), static_cast<INT4>(std::min<std::size_t>(name.size(), 260)));
        g_StatementState.iTextArgLength = r.fileNameLength;
    }
    mSetErrorCount(savedErrors + mGetErrorCount());
}
