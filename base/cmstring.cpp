#include "base/cmstring.h"

#include "base/assert.h"
#include "base/c_number.h"
#include "base/engine_text.h"
#include "base/string_manip.h"
#include "host/resource/strings.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr const char* kBlankTab = " \t";

bool inSet(char c, const char* set) {
    return set && c != '\0' && std::strchr(set, c) != nullptr;
}

} // namespace

CmString CmString::Left(LONG32 count) const {
    return m_text.substr(0, static_cast<size_t>(std::max<LONG32>(count, 0)));
}

CmString CmString::Right(LONG32 count) const {
    size_t n = std::min(static_cast<size_t>(std::max<LONG32>(count, 0)), m_text.size());
    return m_text.substr(m_text.size() - n);
}

CmString CmString::Mid(LONG32 first, LONG32 count) const {
    size_t start = static_cast<size_t>(std::max<LONG32>(first, 0));
    if (start >= m_text.size() || count <= 0)
        return CmString();
    return m_text.substr(start, static_cast<size_t>(count));
}

LONG32 CmString::Find(char c, LONG32 start) const {
    size_t at = m_text.find(c, static_cast<size_t>(std::max<LONG32>(start, 0)));
    return at == std::string::npos ? -1 : static_cast<LONG32>(at);
}

LONG32 CmString::Find(const char* sub, LONG32 start) const {
    if (!sub)
        return -1;
    size_t at = m_text.find(sub, static_cast<size_t>(std::max<LONG32>(start, 0)));
    return at == std::string::npos ? -1 : static_cast<LONG32>(at);
}

LONG32 CmString::ReverseFind(char c) const {
    size_t at = m_text.rfind(c);
    return at == std::string::npos ? -1 : static_cast<LONG32>(at);
}

void CmString::MakeUpper() {
    for (char& c : m_text)
        c = mToUpper(c);
}

void CmString::MakeLower() {
    for (char& c : m_text)
        c = mToLower(c);
}

int CmString::Compare(const char* other) const {
    return mStrCompare(m_text.c_str(), other);
}
int CmString::CompareNoCase(const char* other) const {
    return mStrCompareIgnore(m_text.c_str(), other);
}

void CmString::mTruncate(LONG32 n) {
    if (n >= 0 && static_cast<size_t>(n) < m_text.size())
        m_text.resize(static_cast<size_t>(n));
}

void CmString::mConcatenate(char c, LONG32 count) {
    if (count < 1) {
        mAssert("i4RepeatCount > 0", __FILE__, __LINE__);
        return;
    }
    m_text.append(static_cast<size_t>(count), c);
}

void CmString::mFormat(LONG32 width, LONG32 flags, bool keep) {
    std::string buffer = m_text;
    buffer.resize(std::max<size_t>(buffer.size(), static_cast<size_t>(std::max<LONG32>(width, 0))) + 1, '\0');
    mFormatString(buffer.data(), width, flags, keep);
    m_text = buffer.c_str();
}

void CmString::mTrimLeadingBlanks() {
    size_t skip = m_text.find_first_not_of(kBlankTab);
    m_text.erase(0, skip == std::string::npos ? m_text.size() : skip);
}

void CmString::mTrimTrailingBlanks() {
    size_t n = m_text.size();
    while (n > 0 && mIsSpace(m_text[n - 1]))
        --n;
    m_text.resize(n);
}

void CmString::mTrimLeadingAndTrailingBlanks() {
    mTrimTrailingBlanks();
    mTrimLeadingBlanks();
}

void CmString::mRemoveChars(char c, bool remove) {
    if (remove)
        std::erase(m_text, c);
    else
        std::replace(m_text.begin(), m_text.end(), c, ' ');
}

void CmString::mReplaceNonPrintableChars() {
    for (char& c : m_text)
        if (!mIsPrint(c))
            c = ' ';
}

bool CmString::mLoadString(int stringId) {
    // One string table serves every library and language, so there is no other table to retry.
    std::string text;
    if (stringId < 0 || !host::loadString(static_cast<uint32_t>(stringId), text))
        return false;
    m_text = std::move(text);
    return true;
}

LONG32 CmString::mGetFirstNonMatch(const char* set) const {
    for (size_t i = 0; i < m_text.size(); ++i)
        if (!inSet(m_text[i], set))
            return static_cast<LONG32>(i);
    return -1;
}

LONG32 CmString::mGetFirstNonBlank() const {
    return mGetFirstNonMatch(kBlankTab);
}

LONG32 CmString::mGetLastNonMatch(const char* set) const {
    for (size_t i = m_text.size(); i-- > 0;)
        if (!inSet(m_text[i], set))
            return static_cast<LONG32>(i);
    return -1;
}

LONG32 CmString::mGetLastNonBlank() const {
    return mGetLastNonMatch(kBlankTab);
}

LONG32 CmString::mReverseFind(const char* sub) const {
    if (!sub || !*sub)
        return -1;
    size_t at = m_text.rfind(sub);
    return at == std::string::npos ? -1 : static_cast<LONG32>(at);
}

LONG32 CmString::mNumberOfOccurrences(const char* sub, bool overlapping) const {
    if (!sub || !*sub)
        return 0;
    size_t step = overlapping ? 1 : std::strlen(sub);
    LONG32 count = 0;
    for (size_t at = m_text.find(sub); at != std::string::npos; at = m_text.find(sub, at + step))
        ++count;
    return count;
}

LONG32 CmString::mNumToString(LONG32 value, LONG32 radix) {
    m_text.clear();
    if (radix < 2 || radix > 36)
        return 0;
    bool negative = radix == 10 && value < 0;
    uint32_t u = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        uint32_t digit = u % static_cast<uint32_t>(radix);
        m_text.insert(m_text.begin(), static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10));
        u /= static_cast<uint32_t>(radix);
    } while (u != 0);
    if (negative)
        m_text.insert(m_text.begin(), '-');
    return GetLength();
}

LONG32 CmString::mNumToString(double value, LONG32 digits) {
    m_text = zul::formatGeneral(value, digits);
    if (!m_text.empty() && m_text.back() == '.')
        m_text.pop_back();
    return GetLength();
}

LONG32 CmString::mNumToString(double value) {
    return mNumToString(value, 6);
}

bool CmString::mStringToNum(LONG32* value) const {
    LONG32 first = mGetFirstNonBlank();
    if (first < 0 || !value)
        return false;
    std::string text =
        m_text.substr(static_cast<size_t>(first), static_cast<size_t>(mGetLastNonBlank() - first + 1));
    size_t digitsFrom = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (digitsFrom == text.size())
        return false;
    for (size_t i = digitsFrom; i < text.size(); ++i)
        if (!mIsCharDigit(text[i]))
            return false;
    long long v = 0;
    for (size_t i = digitsFrom; i < text.size(); ++i) {
        v = 10 * v + (text[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (text[0] == '-')
        v = -v;
    if (v > INT_MAX || v < INT_MIN)
        return false;
    *value = static_cast<LONG32>(v);
    return true;
}

bool CmString::mStringToNum(double* value) const {
    LONG32 first = mGetFirstNonBlank();
    if (first < 0 || !value)
        return false;
    std::string text =
        m_text.substr(static_cast<size_t>(first), static_cast<size_t>(mGetLastNonBlank() - first + 1));
    *value = zul::parseLeadingDouble(text.c_str());
    return true;
}

UINT4 CmString::mGetStorageSize() const {
    return static_cast<UINT4>(m_text.size()) + 4;
}

bool CmString::mGetToken(const char* delimiters, CmString& token, bool restart) const {
    token.Empty();
    if (restart)
        m_tokenPosition = 0;
    size_t pos = static_cast<size_t>(std::max<INT4>(m_tokenPosition, 0));
    while (pos < m_text.size() && inSet(m_text[pos], delimiters))
        ++pos;
    if (pos >= m_text.size()) {
        m_tokenPosition = 0;
        return false;
    }
    size_t end = pos;
    while (end < m_text.size() && !inSet(m_text[end], delimiters))
        ++end;
    token = m_text.substr(pos, end - pos);
    m_tokenPosition = static_cast<INT4>(end);
    return true;
}

bool CmString::mGetToken(const char* delimiters, CmString& token, const char* quotes, bool simple,
                         bool removeQuotes, bool trimLeading, bool restart) const {
    token.Empty();
    if (restart)
        m_tokenPosition = 0;
    if (m_tokenPosition < 0 || static_cast<size_t>(m_tokenPosition) >= m_text.size()) {
        m_tokenPosition = 0;
        return false;
    }
    CmString rest = m_text.substr(static_cast<size_t>(m_tokenPosition));
    INT4 skipped = 0;
    if (trimLeading) {
        size_t n = 0;
        while (n < rest.m_text.size() && mIsSpace(rest.m_text[n]))
            ++n;
        rest.m_text.erase(0, n);
        skipped += static_cast<INT4>(n);
    }

    if (simple) {
        if (!rest.mGetToken(delimiters, token, true))
            return false;
        m_tokenPosition += rest.m_tokenPosition + skipped + 1;
        if (removeQuotes)
            std::erase_if(token.m_text, [quotes](char c) { return inSet(c, quotes); });
        return true;
    }

    std::string open; // quote characters whose quoting is on
    for (char c : rest.m_text) {
        if (inSet(c, quotes)) {
            if (removeQuotes)
                ++skipped;
            else
                token.m_text += c;
            if (open.find(c) == std::string::npos)
                open += c;
            else
                std::erase(open, c);
        } else if (inSet(c, delimiters) && open.empty()) {
            if (!token.IsEmpty())
                break;
            ++skipped;
        } else {
            token.m_text += c;
        }
    }
    m_tokenPosition += token.GetLength() + skipped + 1;
    return !rest.IsEmpty();
}

LONG32 CmString::mReplaceChars(const char* find, const char* replacement, LONG32 count, bool shrink) {
    if (count < 1 && count != -1) {
        mAssert("i4ToDo > 0 || i4ToDo == -1", __FILE__, __LINE__);
        return 0;
    }
    if (!find || !*find || m_text.find(find) == std::string::npos)
        return 0;
    std::string what = find;
    std::string with = replacement ? replacement : "";
    if (with.size() < what.size() && !shrink)
        with.resize(what.size(), ' ');
    auto more = [count](LONG32 done) { return count == -1 || done < count; };

    LONG32 done = 0;
    if (with.size() <= what.size()) {
        for (size_t at = m_text.find(what); at != std::string::npos && more(done); ++done) {
            m_text.replace(at, what.size(), with);
            at = m_text.find(what, at + with.size());
        }
        return done;
    }

    // A longer replacement: the text first grows by the room all replacements need; each one then
    // moves the rest (without its trailing blanks) right, and the text keeps the grown length.
    LONG32 occurrences = 0;
    for (size_t at = m_text.find(what); at != std::string::npos && more(occurrences); ++occurrences)
        at = m_text.find(what, at + what.size());
    size_t length = m_text.size() + (with.size() - what.size()) * static_cast<size_t>(occurrences);
    m_text.resize(length, ' ');
    for (size_t at = m_text.find(what); at != std::string::npos && done < occurrences; ++done) {
        std::string rest = m_text.substr(at + what.size());
        rest.erase(rest.find_last_not_of(' ') + 1);
        m_text = m_text.substr(0, at) + with + rest;
        m_text.resize(length, ' ');
        at = m_text.find(what, at + with.size());
    }
    return done;
}
