#include "command/macro/macro_tokenizer.h"

#include "command/macro/macro_errors.h"
#include "services/engine_support.h"
#include "services/macro_state.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

MacroConstantReader g_ConstantReader = nullptr;

constexpr INT4 kColumnCount = 4000, kConstantCount = 1000, kMatrixCount = 100;

char at(const char* text, INT4 p) {
    return text[p - 1];
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return mIsCharAlphaByRef(std::string_view(&c, 1)) == 1;
}
bool isNameChar(char c) {
    return isLetter(c) || isDigit(c) || c == '_' || c == '.';
}

// The value of a digit run of any length without overflow to infinity for runs of a few hundred
// digits: digits past the first 300 of a fraction add nothing a double can hold.
double fractionValue(const char* text, INT4 first, INT4 last) {
    const INT4 n = std::min<INT4>(last - first + 1, 300);
    double f = 0.0;
    for (INT4 p = first; p < first + n; ++p)
        f = f * 10.0 + (at(text, p) - '0');
    return f / std::pow(10.0, n);
}

} // namespace

void mSetMacroConstantReader(MacroConstantReader reader) {
    g_ConstantReader = reader;
}

void mMacroReadDigits(INT4& position, const char* text, const INT4& end, double& value) {
    if (position > end || !isDigit(at(text, position))) {
        value = kEmptyMarker;
        return;
    }
    value = 0.0;
    while (position <= end && isDigit(at(text, position))) {
        value = value * 10.0 + (at(text, position) - '0');
        ++position;
    }
}

void mMacroNextToken(const char* text, INT4& position, const INT4& end, INT4& type, char* token,
                     INT4& tokenLength, const INT4& capacity, double& value) {
    if (capacity > 0)
        std::memset(token, ' ', static_cast<std::size_t>(capacity));
    value = 0.0;
    tokenLength = 0;
    type = MACRO_TOKEN_END;
    char decimal = '.', separator = ',';
    mGetInputDecimalByRef(decimal);
    mGetInputListSeparatorByRef(separator);
    if (position > end)
        return;
    const bool skipSeparator = separator != ';' && separator != '.';
    while (position <= end &&
           (at(text, position) == ' ' || (skipSeparator && at(text, position) == separator)))
        ++position;
    if (position > end) {
        position = end + 1;
        return;
    }
    const INT4 start = position;
    const char c = at(text, start);
    type = MACRO_TOKEN_CHAR;
    auto digitAt = [&](INT4 p) { return p <= end && isDigit(at(text, p)); };

    if (isLetter(c)) {
        const bool macroRuns = g_iMacroLevel != -99;
        INT4 dots = 0;
        INT4 p = start;
        while (p <= end && isNameChar(at(text, p)) && (macroRuns || at(text, p) != separator)) {
            dots += at(text, p) == '.';
            ++p;
        }
        if (p > end && at(text, p - 1) == '.') {
            --p;
            --dots;
        }
        position = p;
        if (dots >= 2) {
            const INT4 n = std::min(p - start, capacity);
            std::memcpy(token, text + start - 1, static_cast<std::size_t>(std::max<INT4>(n, 0)));
            tokenLength = std::max<INT4>(n, 0);
            mMacroReportError(19, 0, 4, std::string_view(text, static_cast<std::size_t>(end)));
            type = MACRO_TOKEN_CHAR;
            return;
        }
        type = MACRO_TOKEN_NAME;
    } else if (isDigit(c) || (c == decimal && digitAt(start + 1)) ||
               (c == '-' && (digitAt(start + 1) ||
                             (start + 1 <= end && at(text, start + 1) == decimal && digitAt(start + 2))))) {
        double sign = 1.0;
        INT4 p = start;
        if (c == '-') {
            sign = -1.0;
            ++p;
        }
        double mantissa = 0.0;
        if (digitAt(p))
            mMacroReadDigits(p, text, end, mantissa);
        if (p <= end && at(text, p) == decimal) {
            ++p;
            if (digitAt(p)) {
                const INT4 first = p;
                while (digitAt(p))
                    ++p;
                mantissa += fractionValue(text, first, p - 1);
            }
        }
        mantissa *= sign;
        value = mantissa;
        if (p <= end && (at(text, p) == 'E' || at(text, p) == 'e')) {
            ++p;
            double expSign = 1.0;
            if (p <= end && (at(text, p) == '-' || at(text, p) == '+')) {
                expSign = at(text, p) == '-' ? -1.0 : 1.0;
                ++p;
            }
            if (digitAt(p)) {
                double e = 0.0;
                mMacroReadDigits(p, text, end, e);
                e = std::trunc(std::min(e, 2147000000.0)) * expSign;
                if (mantissa != 0.0) {
                    const double t = std::log10(std::fabs(mantissa)) + e;
                    if (t > 86.0)
                        value = kMissingValue;
                    else if (e >= -300.0)
                        value = e >= 0 ? mantissa * std::pow(10.0, e) : mantissa / std::pow(10.0, -e);
                    else // a small number is kept as small as a double holds it, never made 0
                        value = mantissa / std::pow(10.0, 300.0) / std::pow(10.0, -e - 300.0);
                }
            }
        }
        position = p;
        type = MACRO_TOKEN_NUMBER;
    } else if (c == '\'' && start + 2 <= end && at(text, start + 1) == '*' && at(text, start + 2) == '\'' &&
               (start + 2 == end || at(text, start + 3) != '\'')) {
        value = kMissingValue;
        position = start + 3;
        type = MACRO_TOKEN_NUMBER;
    } else {
        position = start + 1;
    }
    const INT4 n = std::min(position - start, capacity);
    if (n > 0)
        std::memcpy(token, text + start - 1, static_cast<std::size_t>(n));
    tokenLength = std::max<INT4>(n, 0);
}

void mMacroParseVariable(const char* text, const INT4& length, INT4& nameLength, INT4& suffixLength,
                         INT4& suffix) {
    const char* dot =
        static_cast<const char*>(std::memchr(text, '.', static_cast<std::size_t>(std::max(length, 0))));
    suffix = 0;
    if (dot == nullptr) {
        nameLength = length;
        suffixLength = 0;
        return;
    }
    nameLength = static_cast<INT4>(dot - text);
    suffixLength = length - nameLength - 1;
    bool bad = false;
    if (suffixLength > 0 && isDigit(dot[1])) {
        if (suffixLength > 6) {
            bad = true;
        } else {
            INT4 v = 0;
            for (INT4 i = 1; i <= suffixLength && !bad; ++i) {
                if (!isDigit(dot[i]))
                    bad = true;
                else
                    v = v * 10 + (dot[i] - '0');
            }
            if (!bad && v < 1)
                bad = true;
            if (!bad)
                suffix = v;
        }
    } else if (suffixLength > 0 && isLetter(dot[1])) {
        suffix = -1;
    } else {
        bad = true;
    }
    if (bad) {
        suffix = 0;
        mMacroReportError(3, 0, 4, std::string_view(text, static_cast<std::size_t>(std::max(length, 0))));
    }
}

void mMacroParseVariableLiteral(const char* text, const INT4& length, INT4& kind, INT4& localNumber,
                                INT4& globalNumber) {
    kind = localNumber = globalNumber = -1;
    if (length < 2)
        return;
    const char first = mUpperFirstCharByRef(std::string_view(text, 1));
    INT4 k = 0, count = 0;
    if (mIsCharColumnAbbrByRef(std::string_view(&first, 1))) {
        k = 3;
        count = kColumnCount;
    } else if (mIsCharKonstantAbbrByRef(std::string_view(&first, 1))) {
        k = 2;
        count = kConstantCount;
    } else if (mIsCharMatrixAbbrByRef(std::string_view(&first, 1))) {
        k = 4;
        count = kMatrixCount;
    } else {
        return;
    }
    auto digitsFrom = [&](INT4 i, double& v) { // 0-based index i to the end: all digits
        if (i >= length)
            return false;
        v = 0.0;
        for (INT4 j = i; j < length; ++j) {
            if (!isDigit(text[j]))
                return false;
            v = v * 10.0 + (text[j] - '0');
        }
        return true;
    };
    double number = 0.0;
    const char second = mUpperFirstCharByRef(std::string_view(text + 1, 1));
    if (mIsCharKonstantAbbrByRef(std::string_view(&second, 1)) && length >= 3 && isDigit(text[2])) {
        double j = 0.0;
        if (!digitsFrom(2, j) || j > kConstantCount || j < 1)
            return;
        double v = kEmptyMarker;
        if (g_ConstantReader == nullptr || g_ConstantReader(static_cast<INT4>(j), v) != 1 ||
            v == kEmptyMarker)
            return;
        if (std::fabs(v - std::round(v)) > 0.01 || v <= 0.01 || v > count)
            return;
        number = std::round(v);
    } else if (isDigit(text[1])) {
        if (!digitsFrom(1, number) || number <= 0 || number > count)
            return;
    } else {
        return;
    }
    kind = k;
    globalNumber = static_cast<INT4>(number);
    localNumber = globalNumber + count;
}

void mMacroTrimStatement(const char* text, const INT4& length, INT4& first, INT4& last, INT4& lastNonBlank) {
    first = last = lastNonBlank = 0;
    INT4 p = length;
    while (p >= 1 && at(text, p) == ' ')
        --p;
    if (p == 0)
        return;
    lastNonBlank = p;
    first = 1;
    while (at(text, first) == ' ')
        ++first;
    INT4 end = lastNonBlank;
    bool quoted = false;
    for (INT4 q = first; q <= lastNonBlank; ++q) {
        const char c = at(text, q);
        if (c == '\'' || c == '"')
            quoted = !quoted;
        else if (c == '#' && !quoted) {
            end = q - 1;
            break;
        }
    }
    while (end >= first && at(text, end) == ' ')
        --end;
    last = end >= first ? end : 0;
}

void mMacroUpperCaseText(char* text, const INT4& length, const INT4& first, const INT4& last) {
    for (INT4 p = std::max<INT4>(first, 1); p <= std::min(last, length); ++p)
        text[p - 1] = mUpperFirstCharByRef(std::string_view(text + p - 1, 1));
}

void mMacroCopyText(const char* source, const INT4& length, char* target, const INT4& targetLength,
                    const INT4& count) {
    const INT4 n = std::clamp<INT4>(std::min(count, length), 0, std::max<INT4>(targetLength, 0));
    if (n > 0)
        std::memmove(target, source, static_cast<std::size_t>(n));
    for (INT4 i = n; i < targetLength; ++i)
        target[i] = ' ';
}

void mFindClosingQuote(const char* text, const INT4& length, const INT4& end, const INT4& start,
                       INT4& closing) {
    closing = -1;
    if (start < 1 || start > length)
        return;
    const char quote = at(text, start);
    const INT4 last = std::min(end, length);
    for (INT4 p = start + 1; p <= last; ++p) {
        if (at(text, p) != quote)
            continue;
        if (p + 1 <= last && at(text, p + 1) == quote) {
            ++p;
            continue;
        }
        closing = p;
        return;
    }
}

void mMacroCollapseQuotes(const char* source, const INT4& length, const INT4& count, char* target,
                          const INT4& targetLength, INT4& resultLength, const INT4& capacity) {
    resultLength = 0;
    const INT4 n = std::min(count, length);
    const INT4 room = std::min(capacity, targetLength);
    for (INT4 p = 1; p <= n; ++p) {
        const char c = at(source, p);
        if ((c == '\'' || c == '"') && p + 1 <= n && at(source, p + 1) == c)
            ++p;
        if (resultLength >= room) {
            mMacroReportError(55, 0, 4,
                              std::string_view(source, static_cast<std::size_t>(std::min<INT4>(length, 10))));
            return;
        }
        target[resultLength++] = c;
    }
}
