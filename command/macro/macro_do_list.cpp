#include "command/macro/macro_do_list.h"

#include "base/missing_value.h"
#include "command/macro/macro_errors.h"
#include "command/macro/macro_names.h"
#include "command/macro/macro_program.h"
#include "command/macro/macro_tokenizer.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <cmath>

namespace {

struct DoListToken {
    INT4 type = MACRO_TOKEN_END;
    std::string text;
    double value = 0.0;
};

DoListToken nextDoListToken(const std::string& line, INT4& position) {
    DoListToken t;
    char buffer[kMacroLineWidth + 1];
    INT4 length = 0;
    const INT4 end = static_cast<INT4>(line.size());
    const INT4 capacity = kMacroLineWidth;
    mMacroNextToken(line.data(), position, end, t.type, buffer, length, capacity, t.value);
    t.text.assign(buffer, static_cast<std::size_t>(std::max<INT4>(length, 0)));
    return t;
}

char listSeparator() {
    char c = ',';
    mGetInputListSeparatorByRef(c);
    // A blank setting separates list elements by blanks and commas.
    return c == ' ' ? ',' : c;
}

bool severe() {
    return mGetErrorCount() > 0 || g_MacroErrors.currentSeverity > 2;
}

INT4 constantOf(const std::string& name) {
    INT4 kind = -1, local = -1, global = -1;
    mMacroParseVariableLiteral(name.data(), static_cast<INT4>(name.size()), kind, local, global);
    if (kind == 2 && global >= 1 && global <= 1000)
        return global;
    if (INT4 number = 0; kind < 0 && mMacroFindLocalName(name, number) == 2)
        return number;
    if (kind < 0) {
        INT4 foundKind = 0, number = 0;
        mFindVarByName(name.data(), static_cast<INT4>(name.size()), foundKind, number);
        if (foundKind == 2 && number > 0)
            return number;
    }
    return -1;
}

bool operandValue(const DoListToken& t, const std::string& line, INT4& position, double& value) {
    if (t.type == MACRO_TOKEN_NUMBER) {
        value = t.value;
    } else if (t.type == MACRO_TOKEN_NAME || (t.type == MACRO_TOKEN_CHAR && t.text == "'")) {
        std::string name = t.text;
        if (t.type == MACRO_TOKEN_CHAR) {
            const std::size_t close = line.find('\'', static_cast<std::size_t>(position - 1));
            if (close == std::string::npos) {
                mMacroReportError(14, 0, 4, line.substr(static_cast<std::size_t>(position - 2)));
                return false;
            }
            name = line.substr(static_cast<std::size_t>(position - 1),
                               close - static_cast<std::size_t>(position - 1));
            position = static_cast<INT4>(close) + 2;
        }
        const INT4 k = constantOf(name);
        double v = kEmptyMarker;
        if (k < 0 || mGetConstantByRef(k, v) == 0) {
            mMacroReportError(24, 0, 4, name);
            return false;
        }
        value = v;
    } else {
        return false;
    }
    if (value == kEmptyMarker) {
        mMacroReportError(24, 0, 4, t.text);
        return false;
    }
    return true;
}

// Reads one value: a number, a constant, '*', optionally combined with a second by +, - or *.
// False without a value (the token read is in `token`, the position left before it) or after
// an error.
bool doValue(const std::string& line, INT4& position, double& value, DoListToken& token) {
    const INT4 before = position;
    token = nextDoListToken(line, position);
    if (token.type != MACRO_TOKEN_NUMBER && token.type != MACRO_TOKEN_NAME &&
        !(token.type == MACRO_TOKEN_CHAR && token.text == "'")) {
        position = before;
        return false;
    }
    if (!operandValue(token, line, position, value))
        return false;
    const INT4 afterFirst = position;
    const DoListToken op = nextDoListToken(line, position);
    // A final "++" continues the list; it is no operator.
    const std::size_t last = line.find_last_not_of(' ');
    const bool continuation = op.text == "+" && last != std::string::npos &&
                              static_cast<std::size_t>(position) == last + 1 && last >= 1 &&
                              line[last] == '+' && line[last - 1] == '+';
    if (op.type == MACRO_TOKEN_CHAR && !continuation &&
        (op.text == "+" || op.text == "-" || op.text == "*")) {
        const DoListToken second = nextDoListToken(line, position);
        double b = 0.0;
        if (second.type != MACRO_TOKEN_NUMBER && second.type != MACRO_TOKEN_NAME &&
            !(second.type == MACRO_TOKEN_CHAR && second.text == "'")) {
            mMacroReportError(44, 0, 4, second.text);
            return false;
        }
        if (!operandValue(second, line, position, b))
            return false;
        if (value >= kMissingValue || b >= kMissingValue)
            value = kMissingValue;
        else
            value = op.text == "+" ? value + b : op.text == "-" ? value - b : value * b;
    } else {
        position = afterFirst;
    }
    token.type = MACRO_TOKEN_NUMBER;
    return true;
}

bool nextElement(const std::vector<std::string>& lines, MacroDoState& s) {
    const char separator = listSeparator();
    for (;;) {
        if (s.line >= lines.size())
            return false;
        const std::string& line = lines[s.line];
        double a = 0.0;
        DoListToken t;
        const bool isValue = doValue(line, s.position, a, t);
        if (severe())
            return false;
        if (!isValue) {
            const DoListToken c = nextDoListToken(line, s.position);
            if (c.type == MACRO_TOKEN_END)
                return false;
            // "&" as the last character, or the final "++", continue on the next line.
            const INT4 lastNonBlank = static_cast<INT4>(line.find_last_not_of(' ') + 1);
            const bool ampersand = c.text == "&" && s.position == lastNonBlank + 1;
            const bool plusPlus = c.text == "+" && s.position == lastNonBlank && lastNonBlank >= 2 &&
                                  line[static_cast<std::size_t>(lastNonBlank - 1)] == '+';
            if (ampersand || plusPlus) {
                ++s.line;
                s.position = 1;
                continue;
            }
            mMacroReportError(44, 0, 4, c.text);
            return false;
        }
        s.current = s.end = s.step = a;
        const INT4 before = s.position;
        const DoListToken n = nextDoListToken(line, s.position);
        const bool isSeparator = n.type == MACRO_TOKEN_CHAR && n.text.size() == 1 && n.text[0] == separator;
        if (isSeparator)
            return true;
        if (n.type == MACRO_TOKEN_END || n.type == MACRO_TOKEN_NUMBER || n.type == MACRO_TOKEN_NAME ||
            n.text == "'" || n.text == "+" || n.text == "&") {
            s.position = before;
            return true;
        }
        if (n.text != ":") {
            mMacroReportError(44, 0, 4, n.text);
            return false;
        }
        if (a >= kMissingValue) {
            mMacroReportError(24, 0, 4, line);
            return false;
        }
        double b = 0.0;
        DoListToken bt;
        if (!doValue(line, s.position, b, bt)) {
            if (!severe())
                mMacroReportError(44, 0, 4, bt.text);
            return false;
        }
        if (b >= kMissingValue) {
            mMacroReportError(24, 0, 4, line);
            return false;
        }
        s.end = b;
        s.step = b > a ? 1.0 : -1.0;
        const INT4 afterEnd = s.position;
        const DoListToken slash = nextDoListToken(line, s.position);
        if (slash.type == MACRO_TOKEN_CHAR && slash.text == "/") {
            double st = 0.0;
            DoListToken stt;
            if (!doValue(line, s.position, st, stt)) {
                if (!severe())
                    mMacroReportError(44, 0, 4, stt.text);
                return false;
            }
            if (st >= kMissingValue || (a <= b && st < 0) || (a > b && st > 0)) {
                mMacroReportError(24, 0, 4, line);
                return false;
            }
            s.step = st;
        } else {
            s.position = afterEnd;
        }
        // A list separator after a range is taken as after a single value.
        const INT4 afterRange = s.position;
        const DoListToken sep = nextDoListToken(line, s.position);
        if (!(sep.type == MACRO_TOKEN_CHAR && sep.text.size() == 1 && sep.text[0] == separator))
            s.position = afterRange;
        return true;
    }
}

} // namespace

bool mMacroStartDo(const std::vector<std::string>& lines, MacroDoState& s) {
    const std::string& line = lines.front();
    INT4 position = 1;
    nextDoListToken(line, position);
    const DoListToken v = nextDoListToken(line, position);
    std::string name;
    if (v.type == MACRO_TOKEN_NAME) {
        name = v.text;
    } else if (v.type == MACRO_TOKEN_CHAR && v.text == "'") {
        const std::size_t close = line.find('\'', static_cast<std::size_t>(position - 1));
        if (close == std::string::npos) {
            mMacroReportError(14, 0, 4, line);
            return false;
        }
        name = line.substr(static_cast<std::size_t>(position - 1),
                           close - static_cast<std::size_t>(position - 1));
        position = static_cast<INT4>(close) + 2;
    } else {
        mMacroReportError(42, 0, 4, v.text);
        return false;
    }
    const INT4 k = constantOf(name);
    if (k < 0) {
        mMacroReportError(43, 0, 4, name);
        return false;
    }
    const DoListToken eq = nextDoListToken(line, position);
    if (eq.text != "=") {
        mMacroReportError(42, 0, 4, eq.text);
        return false;
    }
    s = MacroDoState{};
    s.variable = k;
    s.position = position;
    return nextElement(lines, s) && !severe();
}

bool mMacroAdvanceDo(const std::vector<std::string>& lines, MacroDoState& s) {
    if (double next = 0.0; mMacroDoStepsOn(s, s.current, next)) {
        // At magnitudes where adding the step no longer changes the value the loop would never
        // end: the range is refused as one whose increment cannot be used.
        if (next == s.current) {
            mMacroReportError(24, 0, 4, lines.front());
            return false;
        }
        s.current = next;
        return true;
    }
    return nextElement(lines, s);
}
