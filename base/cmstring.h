// CmString: the string class of every library of the system. A text of Windows-1252 bytes plus a
// token position, so that a line can be cut into tokens by repeated calls of mGetToken. Besides
// the system's own members it offers the usual string operations (length, parts, search,
// concatenation, comparison) so that it can be the one string type passed between libraries.
#pragma once
#include "base/types.h"

#include <compare>
#include <string>
#include <string_view>

class CmIStream;
namespace host {
class Stream;
}

class CmString {
public:
    CmString() = default;
    CmString(const std::string& text) : m_text(text) {}
    CmString(std::string&& text) : m_text(std::move(text)) {}
    CmString(const char* text) : m_text(text ? text : "") {}
    CmString(std::string_view text) : m_text(text) {}
    // The character repeated `count` times (none when count < 1).
    CmString(char c, LONG32 count) : m_text(count > 0 ? static_cast<size_t>(count) : 0, c) {}
    // The text of string resource `stringId` (empty when it is missing).
    explicit CmString(int stringId) { mLoadString(stringId); }

    // Copies take the token position along.
    CmString(const CmString&) = default;
    CmString(CmString&&) = default;
    CmString& operator=(const CmString&) = default;
    CmString& operator=(CmString&&) = default;
    CmString& operator=(const char* text) { return m_text = text ? text : "", *this; }
    CmString& operator=(const std::string& text) { return m_text = text, *this; }
    CmString& operator=(char c) { return m_text.assign(1, c), *this; }

    // ---- the usual string operations ----
    const char* mGet() const { return m_text.c_str(); }
    const char* c_str() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    LONG32 GetLength() const { return static_cast<LONG32>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char GetAt(LONG32 i) const { return m_text.at(static_cast<size_t>(i)); }
    void SetAt(LONG32 i, char c) { m_text.at(static_cast<size_t>(i)) = c; }
    char operator[](LONG32 i) const { return GetAt(i); }
    // Parts; counts beyond the text are cut to it, negative counts give nothing.
    CmString Left(LONG32 count) const;
    CmString Right(LONG32 count) const;
    CmString Mid(LONG32 first, LONG32 count = 0x7FFFFFFF) const;
    // Index of the first occurrence at or after `start`, or -1.
    LONG32 Find(char c, LONG32 start = 0) const;
    LONG32 Find(const char* sub, LONG32 start = 0) const;
    // Index of the last occurrence of the character, or -1.
    LONG32 ReverseFind(char c) const;
    void MakeUpper();
    void MakeLower();
    // Comparison as mStrCompare / mStrCompareIgnore.
    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;

    CmString& operator+=(const CmString& s) { return m_text += s.m_text, *this; }
    CmString& operator+=(const char* s) { return m_text += s ? s : "", *this; }
    CmString& operator+=(const std::string& s) { return m_text += s, *this; }
    CmString& operator+=(char c) { return m_text += c, *this; }
    friend CmString operator+(CmString a, const CmString& b) { return a += b; }
    friend CmString operator+(CmString a, const char* b) { return a += b; }
    friend CmString operator+(CmString a, char b) { return a += b; }
    friend CmString operator+(const char* a, const CmString& b) { return CmString(a) += b; }
    // Equality and order look at the text only, byte by byte.
    friend bool operator==(const CmString& a, const CmString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CmString& a, const char* b) { return a.m_text == (b ? b : ""); }
    friend std::strong_ordering operator<=>(const CmString& a, const CmString& b) {
        return a.m_text <=> b.m_text;
    }

    // ---- the system's members ----
    // Keeps the first n characters when the text is longer.
    void mTruncate(LONG32 n);
    // Appends the character `count` times; a count below 1 is reported and appends nothing.
    void mConcatenate(char c, LONG32 count);
    // mFormatString on the text with room for `width` characters.
    void mFormat(LONG32 width, LONG32 flags, bool keep);
    void mTrimLeadingBlanks();  // blanks and tabs
    void mTrimTrailingBlanks(); // white space (mIsSpace)
    void mTrimLeadingAndTrailingBlanks();
    // Deletes every occurrence of `c` (remove true) or replaces each by a blank.
    void mRemoveChars(char c, bool remove);
    void mReplaceNonPrintableChars();
    // Loads string resource `stringId`; false (text unchanged) when there is none.
    bool mLoadString(int stringId);

    // Index of the first (last) character not in `set`, or -1; the Blank forms use blank and tab.
    LONG32 mGetFirstNonMatch(const char* set) const;
    LONG32 mGetFirstNonBlank() const;
    LONG32 mGetLastNonMatch(const char* set) const;
    LONG32 mGetLastNonBlank() const;
    // Index of the last occurrence of `sub`, or -1.
    LONG32 mReverseFind(const char* sub) const;
    // Occurrences of `sub`; overlapping ones count when `overlapping` is true.
    LONG32 mNumberOfOccurrences(const char* sub, bool overlapping) const;

    // The text becomes the integer written in `radix` (2 to 36; letters in lower case). Radix 10
    // writes a sign; other radices write the 32-bit pattern unsigned. Returns the length.
    LONG32 mNumToString(LONG32 value, LONG32 radix);
    // The value with `digits` significant digits ("%.*g" form); returns the length.
    LONG32 mNumToString(double value, LONG32 digits);
    // The value in "%g" form; returns the length.
    LONG32 mNumToString(double value);
    // The text between the first and last non-blank as a signed decimal 32-bit integer: digits
    // only, a sign allowed first. False (value untouched) otherwise.
    bool mStringToNum(LONG32* value) const;
    // The leading decimal number of the text between the first and last non-blank (0 when it
    // starts with no number); false only for a blank text.
    bool mStringToNum(double* value) const;

    // Stream form: 4-byte little-endian length, then the bytes. Its size is length + 4.
    UINT4 mGetStorageSize() const;
    // On a raw stream: the stream's result code of the last transfer (a short read counts as a
    // failure). On a CmIStream: 0; failures arrive as stream exceptions.
    INT4 mRead(host::Stream* stream);
    INT4 mWrite(host::Stream* stream) const;
    INT4 mRead(CmIStream* stream);
    INT4 mWrite(CmIStream* stream) const;

    // The next token between `delimiters`, starting at the token position (at 0 with `restart`).
    // False, with the position back at 0, when there is none.
    bool mGetToken(const char* delimiters, CmString& token, bool restart) const;
    // As above, with quoting: inside `quotes` delimiters belong to the token. `simple` uses the
    // plain search; `removeQuotes` drops the quote characters; `trimLeading` skips white space.
    bool mGetToken(const char* delimiters, CmString& token, const char* quotes, bool simple,
                   bool removeQuotes, bool trimLeading, bool restart) const;
    LONG32 mGetTokenPosition() const { return m_tokenPosition; }

    // Replaces `find` by `replacement`, `count` times from the start (-1: all). A shorter
    // replacement closes the gap when `shrink` is true, else it is padded with blanks. Returns
    // the number of replacements.
    LONG32 mReplaceChars(const char* find, const char* replacement, LONG32 count, bool shrink);

private:
    std::string m_text;
    mutable INT4 m_tokenPosition = 0;
};
