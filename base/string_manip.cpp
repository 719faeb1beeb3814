#include "base/string_manip.h"

#include "base/c_number.h"
#include "base/cmstring.h"
#include "base/engine_text.h"
#include "base/is_number.h"
#include "base/memory.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

bool isBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

// Quote state of the quote-aware scans: a double quote toggles double quoting unless single
// quoting is on, and the other way round.
struct Quotes {
    bool inDouble = false;
    bool inSingle = false;
    bool seen = false;
    void visit(char c) {
        if (c == '"' && !inSingle)
            inDouble = !inDouble, seen = true;
        else if (c == '\'' && !inDouble)
            inSingle = !inSingle, seen = true;
    }
    bool outside() const { return !inDouble && !inSingle; }
};

// Splits the token off the line as the free mGetToken forms describe.
std::string splitToken(const char* delimiter, bool anywhere, bool removeQuotes, bool leftJustify,
                       char* line) {
    if (mStrLen(line) == 0 || !delimiter)
        return std::string();
    std::string token;
    size_t dl = std::strlen(delimiter);
    if (dl == 0) {
        token = line;
        *line = '\0';
        return token;
    }
    if (leftJustify)
        mStripLeadingBlanks(line);
    Quotes quotes;
    bool found = false;
    size_t i = 0;
    while (i + dl <= std::strlen(line)) {
        quotes.visit(line[i]);
        if ((quotes.outside() || anywhere) && std::strncmp(line + i, delimiter, dl) == 0) {
            if (i == 0) { // a leading delimiter is dropped and the scan starts again
                std::memmove(line, line + dl, std::strlen(line + dl) + 1);
                continue;
            }
            token.assign(line, i);
            std::memmove(line, line + i + dl, std::strlen(line + i + dl) + 1);
            found = true;
            break;
        }
        ++i;
    }
    if (!found && *line != '\0') {
        token = line;
        *line = '\0';
    }
    if (quotes.seen && removeQuotes)
        std::erase(token, '"');
    return token;
}

} // namespace

LONG32 mLastNonblank(const char* text) {
    LONG32 n = mStrLen(text);
    while (n > 0 && mIsSpace(text[n - 1]))
        --n;
    return n;
}

LONG32 mGetLastNonblank(const char* text) {
    LONG32 i = mStrLen(text) - 1;
    while (i >= 0 && (text[i] == ' ' || text[i] == 20))
        --i;
    return i;
}

LONG32 mStripLeadingBlanks(char* text) {
    LONG32 n = mStrLen(text);
    LONG32 skip = 0;
    while (skip < n && isBlankOrTab(text[skip]))
        ++skip;
    if (skip > 0)
        std::memmove(text, text + skip, static_cast<size_t>(n - skip) + 1);
    return n - skip;
}

LONG32 mLeftJustify(char* text) {
    return mStripLeadingBlanks(text);
}

LONG32 mStripTrailingWhiteSpace(char* text) {
    LONG32 n = mLastNonblank(text);
    if (text)
        text[n] = '\0';
    return n;
}

LONG32 mTrim(char* text) {
    return mStripTrailingWhiteSpace(text);
}

void mRightJustify(char* text) {
    LONG32 length = mStrLen(text);
    LONG32 used = mLastNonblank(text);
    if (used == length)
        return;
    std::memmove(text + (length - used), text, static_cast<size_t>(used));
    std::memset(text, ' ', static_cast<size_t>(length - used));
}

void mReplaceNonPrintableChars(char* text) {
    LONG32 n = mStrLen(text);
    for (LONG32 i = 0; i < n; ++i)
        if (!mIsPrint(text[i]))
            text[i] = ' ';
}

void mFormatString(char* buffer, LONG32 width, LONG32 flags, bool keep) {
    if (!buffer) {
        mStrLen(buffer); // reports the null text
        return;
    }
    if ((flags & FMT_LEFT) && !keep)
        mStripLeadingBlanks(buffer);
    LONG32 length = mStrLen(buffer);
    if (length > width)
        return;
    if (length > 0) {
        if (flags & FMT_CENTER) {
            if (!keep) {
                mStripLeadingBlanks(buffer);
                mStripTrailingWhiteSpace(buffer);
            }
            length = mStrLen(buffer);
            LONG32 offset = (width - length - 1) / 2;
            if (offset > 0) {
                std::memmove(buffer + offset, buffer, static_cast<size_t>(length) + 1);
                std::memset(buffer, ' ', static_cast<size_t>(offset));
            }
        } else if (flags & FMT_RIGHT) {
            if (!keep)
                mRightJustify(buffer);
            LONG32 pad = width - length;
            std::memmove(buffer + pad, buffer, static_cast<size_t>(length) + 1);
            std::memset(buffer, ' ', static_cast<size_t>(pad));
        }
        if (flags & FMT_UPPER)
            mStringToUpper(buffer);
        else if (flags & FMT_LOWER)
            mStringToLower(buffer);
    }
    if (flags & FMT_PAD) {
        for (LONG32 i = mStrLen(buffer); i < width; ++i)
            buffer[i] = ' ';
        buffer[width] = '\0';
    }
}

bool mStringToNum(char* text, LONG32* value) {
    mStripLeadingBlanks(text);
    LONG32 n = mStripTrailingWhiteSpace(text);
    if (n == 0 || !value)
        return false;
    for (LONG32 i = 0; i < n; ++i)
        if (!mIsCharDigit(text[i]) && text[i] != '+' && text[i] != '-')
            return false;
    long long v = zul::parseLeadingInteger(text);
    v = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v;
    *value = static_cast<LONG32>(v);
    return *value != 0;
}

bool mIsNumeric(const char* text) {
    double value;
    return mIsNumber(text, &value, nullptr, false, false);
}

LONG32 mUncomment(const char* marker, bool anywhere, char* line) {
    LONG32 length = mStrLen(line);
    LONG32 ml = marker ? static_cast<LONG32>(std::strlen(marker)) : 0;
    if (length == 0 || ml == 0)
        return length;
    if (std::strncmp(line, marker, static_cast<size_t>(ml)) == 0) {
        *line = '\0';
        return 0;
    }
    Quotes quotes;
    for (LONG32 i = length - ml; i >= 0; --i) {
        quotes.visit(line[i]);
        if ((quotes.outside() || anywhere) && std::strncmp(line + i, marker, static_cast<size_t>(ml)) == 0)
            line[i] = '\0';
    }
    return static_cast<LONG32>(std::strlen(line));
}

LONG32 mUncomment(const char* marker, CmString& line, bool anywhere) {
    std::string buffer = line.str();
    LONG32 n = mUncomment(marker, anywhere, buffer.data());
    line = buffer.substr(0, static_cast<size_t>(n));
    return n;
}

LONG32 mGetToken(const char* delimiter, bool anywhere, bool removeQuotes, bool leftJustify, char* line,
                 ZHANDLE* token) {
    std::string text = splitToken(delimiter, anywhere, removeQuotes, leftJustify, line);
    if (token)
        *token = nullptr;
    if (text.empty() || !token)
        return static_cast<LONG32>(text.size());
    ZHANDLE block = mAlloc(MPOOL_TOKENS, static_cast<UINT4>(text.size() + 1), 0);
    if (block) {
        std::memcpy(mLock(block), text.c_str(), text.size() + 1);
        mUnlock(block);
    }
    *token = block;
    return static_cast<LONG32>(text.size());
}

LONG32 mGetToken(const char* delimiter, bool anywhere, bool removeQuotes, bool leftJustify, char* line,
                 CmString& token) {
    token = splitToken(delimiter, anywhere, removeQuotes, leftJustify, line);
    return token.GetLength();
}

bool mValidateNumberRange(const char* text, double minimum, double maximum, const char* openEnd, double* low,
                          double* high) {
    if (!text || !*text || !low || !high)
        return false;
    std::string line = text;
    CmString token;
    int count = 0;
    while (mGetToken("..", false, true, true, line.data(), token) > 0) {
        if (++count > 2)
            return false;
        double value = maximum;
        if (!(openEnd && token == openEnd)) {
            // The system's number reader, so that the session's decimal point is honoured.
            if (!mIsNumber(token.mGet(), &value, nullptr, false, false) || value < minimum || value > maximum)
                return false;
        }
        (count == 1 ? *low : *high) = value;
    }
    return count > 0 && *low <= *high;
}
