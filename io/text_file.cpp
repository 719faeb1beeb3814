// Text data files: one row a line, fields separated by one character or by white space, texts
// optionally enclosed in a delimiter. Every field is typed as a number, a date/time or a text.
#include "base/assert.h"

#include "base/engine_text.h"
#include "base/is_number.h"
#include "base/missing_value.h"
#include "base/printf_format.h"
#include "host/sys/disk_names.h"
#include "host/sys/user_text.h"
#include "host/text/cp1252.h"
#include "io/io_formats.h"
#include "io/value_conversion.h"
#include "io/writer_support.h"
#include "messages/message_ids.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Most characters of a field that are looked at; the value record keeps 117 of them.
constexpr size_t kFieldChars = 511;
// Fields beyond this column are not offered to the date/time reader.
constexpr INT4 kDateColumns = 4000;
// Largest row number the reader counts to.
constexpr INT4 kMaxRow = std::numeric_limits<INT4>::max() - 1;
// Dates outside this range stay texts.
constexpr double kLargestValue = 1.001E18;

// The powers of ten that a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Restores the input decimal character on every way out.
class InputDecimalScope {
public:
    explicit InputDecimalScope(char decimal) : m_saved(mGetInputDecimal()) { mSetInputDecimal(decimal); }
    ~InputDecimalScope() { mSetInputDecimal(m_saved); }

private:
    char m_saved;
};

class OutputDecimalScope {
public:
    explicit OutputDecimalScope(char decimal) : m_saved(mGetOutputDecimal()) { mSetOutputDecimal(decimal); }
    ~OutputDecimalScope() { mSetOutputDecimal(m_saved); }

private:
    char m_saved;
};

// An infinity or "not a number" as other programs write it: "Inf", "-Inf", "NaN" (R), "inf",
// "-inf", "nan" (Python), "Infinity", any letter case.
bool mSpecialNumber(const char* text, double& value) {
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    std::string word;
    for (; *p && word.size() < 9; ++p)
        word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
    if (*p)
        return false;
    if (word == "inf" || word == "infinity") {
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (word == "nan") {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return false;
}

// The field reader over the bytes of a file.
class FieldReader {
public:
    FieldReader(INT2 separator, INT2 delimiter, char decimal, bool freeFormat, bool scanOnly = false)
        : m_p(nullptr), m_end(nullptr), m_free(freeFormat), m_scanOnly(scanOnly), m_decimal(decimal) {
        m_separator = freeFormat || separator == kNoSeparator ? -1 : separator;
        m_delimiter = delimiter == kNoSeparator ? m_separator : delimiter;
        // Whole lines are skimmed where a field of the characters of plain numbers can hold no
        // separator, line end or delimited text: the separator is a comma or none of those
        // characters, and so is the delimiter (or there is none).
        const auto numberCharacter = [](int c) { return c >= kFirstNumberByte && c <= kLastNumberByte; };
        m_skim = m_separator >= 0 && m_separator != '\n' && m_separator != '\r' && m_separator != 26 &&
                 (m_separator == ',' || !numberCharacter(m_separator)) &&
                 (m_delimiter == m_separator || !numberCharacter(m_delimiter));
        // Lines of numbers are read whole where no number starts with the separator (which
        // field by field would be a separator there, however many follow one another) or with
        // the delimiter (which would start a delimited text).
        const auto startsNumber = [](int c) {
            return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        };
        m_numberLines = !m_free && m_separator >= 0 && !m_scanOnly && !startsNumber(m_separator) &&
                        !startsNumber(m_delimiter);
    }

    // The next bytes of the file, whole lines: the rows go on counting from the bytes before.
    // `last` says that no bytes follow them: a delimited text still open at their end ends
    // there; otherwise the reader stops before it (mPending) and takes it again with more bytes.
    void mSetBytes(const char* begin, const char* end, bool last = true) {
        m_p = begin;
        m_end = end;
        m_last = last;
        m_pending = false;
    }

    // Where the reading stopped: the end of the bytes, or the start of a delimited text that
    // runs on past them.
    const char* mPosition() const { return m_p; }
    bool mPending() const { return m_pending; }

    // True when the reading ended before the end of the bytes (the end-of-file character or
    // the row limit): the bytes after them are not read.
    bool mStopped() const { return m_stopped || m_rowOverflow; }

    // With line stops, mNext also returns false right after each line end (mLineStop), so that
    // the caller can take the next line whole (mSkimLine, mNumberLine).
    void mSetLineStops(bool on) { m_lineStops = on; }
    bool mLineStop() const { return m_lineStop; }
    bool mCanSkim() const { return m_skim; }
    // Nothing of the current line read yet: a whole-line reader may start here.
    bool mAtLineStart() const { return m_column == 0 && m_fieldsOnLine == 0 && !m_rowOverflow; }
    INT4 mRow() const { return m_row; }

    // The next field: false at the end of the data. `kind` is 4, 5 or 0, `text` the collected
    // characters (texts) and `value` the number.
    bool mNext(INT4& row, INT4& column, INT4& kind, double& value) {
        m_lineStop = false;
        for (;;) {
            if (m_p == m_end)
                return false;
            if (*m_p == 26) {
                m_stopped = true;
                return false;
            }
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '\n') {
                ++m_p;
                if (newLine())
                    return false;
            } else if (c == '\r') {
                ++m_p;
                if (m_p != m_end && *m_p == '\n')
                    ++m_p;
                else if (m_end - m_p >= 2 && m_p[0] == '\r' && m_p[1] == '\n')
                    m_p += 2;
                if (newLine())
                    return false;
            } else if (static_cast<int>(c) == m_separator) {
                ++m_p;
                ++m_column;
                m_lineContent = true;
            } else if (c == ' ' || c == '\t' || c == '\v' || c == '\f') {
                ++m_p;
            } else {
                break;
            }
        }
        row = m_row;
        column = m_free ? m_fieldsOnLine : m_column;
        // The header of a file whose rows start with a row name has no field for it: its
        // names belong to the columns after the row names.
        if (row == m_shiftedRow)
            ++column;
        m_lineContent = true;
        m_delimited = false;
        const char first = *m_p;
        if (m_delimiter >= 0 && static_cast<unsigned char>(first) == m_delimiter) {
            const char* const start = m_p;
            if (!readDelimited()) {
                m_p = start;
                m_pending = true;
                return false;
            }
            ++m_fieldsOnLine;
            m_delimited = true;
            kind = DT_TEXT;
            // A number between delimiters, as files with every field quoted hold them, is a
            // number where it would be written back the same (no leading zero, sign or blank
            // added); "007" stays a text.
            if (!mTextColumn(column) && quotedNumber(value))
                kind = DT_REAL;
            return true;
        }
        ++m_fieldsOnLine;
        if (mTextColumn(column)) {
            readPlain();
            kind = DT_TEXT;
        } else if ((first >= '0' && first <= '9') || first == m_decimal || first == '*' || first == '+' ||
                   first == '-') {
            kind = readNumber(value);
        } else {
            readPlain();
            kind = DT_TEXT;
        }
        // Infinities and "not a number" as R and Python write them are numbers (the column's
        // note tells that they became missing values).
        if (kind == DT_TEXT && !mTextColumn(column) && mSpecialNumber(m_text, value))
            kind = DT_REAL;
        return true;
    }

    // True when the last field read by mNext was a delimited text.
    bool mDelimited() const { return m_delimited; }

    // Blank lines after the first that holds something are no rows (the default), or rows.
    void mSetSkipBlankLines(bool on) { m_skipBlankLines = on; }

    // Fields of row `row` go one column to the right (-1: none).
    void mSetShiftedRow(INT4 row) { m_shiftedRow = row; }

    // The columns that are texts (from 0): their fields are sent as written, numbers and dates
    // included (null: none known).
    void mSetTextColumns(const std::vector<char>* columns) {
        m_textColumns = columns;
        m_firstTextColumn = std::numeric_limits<INT4>::max();
        if (columns)
            if (const auto found = std::find(columns->begin(), columns->end(), 1); found != columns->end())
                m_firstTextColumn = static_cast<INT4>(found - columns->begin());
    }
    bool mTextColumn(INT4 column) const {
        return m_textColumns && column >= 0 && static_cast<size_t>(column) < m_textColumns->size() &&
               (*m_textColumns)[static_cast<size_t>(column)] != 0;
    }

    const char* mText() const { return m_text; }
    size_t mTextLength() const { return m_length; }
    bool mRowOverflow() const { return m_rowOverflow; }
    // The row (from 0) of a delimited text that the end of the file ended, or -1.
    INT4 mUnclosedRow() const { return m_unclosedRow; }

    // A whole line at the reading position whose bytes are all separators and characters of
    // plain numbers (signs, points, commas, slashes, digits), its first and last fields not empty:
    // every one of its fields with a character reads as a number or a text, never as empty, so
    // the line's data run from column 0 to its last. True with the line read, its row and its
    // last column; false with nothing moved.
    bool mSkimLine(INT4& row, INT4& lastColumn) {
        if (!m_skim || m_p == m_end || m_rowOverflow || m_row == m_shiftedRow)
            return false;
        const auto* const begin = reinterpret_cast<const unsigned char*>(m_p);
        const auto* lineEnd =
            static_cast<const unsigned char*>(std::memchr(begin, '\n', static_cast<size_t>(m_end - m_p)));
        if (!lineEnd)
            return false;
        const auto* const next = lineEnd + 1;
        if (lineEnd != begin && lineEnd[-1] == '\r')
            --lineEnd;
        const size_t n = static_cast<size_t>(lineEnd - begin);
        if (n == 0)
            return false;
        const auto separator = static_cast<unsigned char>(m_separator);
        // One pass without branches (the compiler makes it wide): bytes of neither kind, and
        // separators. Empty fields between others change neither the first nor the last column.
        unsigned other = 0, separators = 0;
        for (size_t i = 0; i < n; ++i) {
            const unsigned char c = begin[i];
            const unsigned isSeparator = c == separator;
            other |=
                (isSeparator ^ 1u) & static_cast<unsigned>(static_cast<unsigned char>(c - kFirstNumberByte) >
                                                           kLastNumberByte - kFirstNumberByte);
            separators += isSeparator;
        }
        if (other != 0 || begin[0] == separator || lineEnd[-1] == separator)
            return false;
        row = m_row;
        lastColumn = static_cast<INT4>(separators);
        m_p = reinterpret_cast<const char*>(next);
        m_lineContent = true;
        newLine();
        return true;
    }

    // A whole line at the reading position of plain numbers, each read in place as mNext reads
    // it, between single separators: the count of its fields (`wanted` of them, or any count
    // when it is 0, and at most `capacity`, and none in a text column), their values at values[0],
    // values[stride], ..., with the line read; 0 with nothing moved.
    INT4 mNumberLine(double* values, size_t stride, INT4 capacity, INT4 wanted) {
        if (!m_numberLines || m_row == m_shiftedRow)
            return 0;
        if (m_textColumns)
            capacity = std::min(capacity, m_firstTextColumn);
        const char* const start = m_p;
        INT4 count = 0;
        for (;;) {
            INT4 kind = DT_EMPTY;
            if (count == capacity || m_p == m_end ||
                !readPlainNumber(values[static_cast<size_t>(count) * stride], kind) || kind != DT_REAL ||
                m_p == m_end)
                break;
            ++count;
            const char c = *m_p;
            if (c == '\n' || (c == '\r' && m_end - m_p >= 2 && m_p[1] == '\n')) {
                if (wanted != 0 && count != wanted)
                    break;
                m_p += c == '\n' ? 1 : 2;
                m_lineContent = true;
                newLine();
                return count;
            }
            if (c == 26 || c == '\r' || static_cast<int>(static_cast<unsigned char>(c)) != m_separator)
                break;
            ++m_p;
        }
        m_p = start;
        return 0;
    }

private:
    // The characters of plain numbers and the comma: + , - . / and the digits.
    static constexpr int kFirstNumberByte = '+';
    static constexpr int kLastNumberByte = '9';

    // True when the caller is to be told of the line end (line stops, or the row limit).
    bool newLine() {
        // A blank line after the first line that holds something is no row (as R and Python
        // read such files); blank lines before it keep their rows.
        const bool blank = !m_lineContent && m_contentSeen && m_skipBlankLines;
        m_contentSeen = m_contentSeen || m_lineContent;
        m_lineContent = false;
        if (blank) {
            m_column = 0;
            m_fieldsOnLine = 0;
            m_lineStop = m_lineStops;
            return m_lineStops;
        }
        if (m_row >= kMaxRow) {
            m_rowOverflow = true;
            return true;
        }
        ++m_row;
        m_column = 0;
        m_fieldsOnLine = 0;
        m_lineStop = m_lineStops;
        return m_lineStops;
    }

    bool endsField(char c) const {
        if (c == '\n' || c == '\r' || c == 26)
            return true;
        if (m_free)
            return c == ' ' || c == '\t' || c == '\v' || c == '\f';
        return static_cast<int>(static_cast<unsigned char>(c)) == m_separator;
    }

    // A tab that separates no fields (the separator is another character) is part of the text.
    void keep(char c) {
        if ((static_cast<unsigned char>(c) >= 32 || (c == '\t' && !m_free)) && m_length < kFieldChars)
            m_text[m_length++] = c;
    }

    // Inside a delimited text tabs and line ends are part of the text (a CR LF or a lone CR kept
    // as one line feed), as in the comma-separated files other programs write.
    void keepQuoted(char c) {
        if ((static_cast<unsigned char>(c) >= 32 || c == '\t' || c == '\n') && m_length < kFieldChars)
            m_text[m_length++] = c;
    }

    // False when the bytes end inside the text and more of them follow (nothing is kept then).
    bool readDelimited() {
        m_length = 0;
        ++m_p; // the opening delimiter
        bool closed = false;
        for (;;) {
            while (m_p != m_end && static_cast<unsigned char>(*m_p) != m_delimiter && *m_p != 26) {
                if (*m_p == '\\' && escapedDelimiter()) {
                    if (m_p == m_end)
                        break;
                    keepQuoted(m_p[1]);
                    m_p += 2;
                } else if (*m_p == '\r') {
                    ++m_p;
                    if (m_p != m_end && *m_p == '\n')
                        ++m_p;
                    keepQuoted('\n');
                } else {
                    keepQuoted(*m_p++);
                }
            }
            if (m_p == m_end || static_cast<unsigned char>(*m_p) != m_delimiter)
                break;
            ++m_p;
            // A doubled delimiter inside the text stands for the delimiter itself.
            if (m_p == m_end || static_cast<unsigned char>(*m_p) != m_delimiter) {
                closed = true;
                break;
            }
            keepQuoted(*m_p++);
        }
        // The bytes ended inside the text (or right after its closing delimiter, where a doubled
        // one may follow): the text is read again when more bytes are there.
        if (!m_last && m_p == m_end)
            return false;
        // A text never closed took the rest of the file: the first such row is told.
        if (!closed && m_p == m_end && m_unclosedRow < 0)
            m_unclosedRow = m_row;
        // Whatever follows the closing delimiter up to the end of the field is dropped.
        while (m_p != m_end && !endsField(*m_p))
            ++m_p;
        m_text[m_length] = '\0';
        return true;
    }

    // At a backslash inside a delimited text: true when it and the delimiter after it stand for
    // the delimiter (the form R writes by default, "say \"hi\""). A backslash whose delimiter
    // ends the field ("C:\dir\",) keeps its text closed there, and so does one before a doubled
    // delimiter that goes on with the text. With the bytes ending within the look, true with the
    // reading position at their end (the text is read again with more bytes).
    bool escapedDelimiter() {
        const auto at = [&](ptrdiff_t k) { return m_end - m_p > k; };
        if (!at(1) || static_cast<unsigned char>(m_p[1]) != m_delimiter)
            return false;
        if (!at(2)) {
            if (m_last)
                return false;
            m_p = m_end;
            return true;
        }
        if (endsField(m_p[2]))
            return false;
        if (static_cast<unsigned char>(m_p[2]) != m_delimiter)
            return true;
        if (!at(3)) {
            if (m_last)
                return true;
            m_p = m_end;
            return true;
        }
        return endsField(m_p[3]);
    }

    // The delimited text just read as a number written in its plain form: a minus sign or none,
    // digits without a leading zero (a lone 0 before the decimal character aside), an optional
    // decimal character with digits and an optional exponent, and nothing else; or an infinity
    // or "not a number".
    bool quotedNumber(double& value) const {
        const char* p = m_text;
        const char* const end = m_text + m_length;
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (p != end && *p == '-')
            ++p;
        const char* const intStart = p;
        while (p != end && digit(*p))
            ++p;
        if (p == intStart || (*intStart == '0' && p - intStart > 1))
            return mSpecialNumber(m_text, value);
        if (p != end && *p == m_decimal) {
            const char* const fracStart = ++p;
            while (p != end && digit(*p))
                ++p;
            if (p == fracStart)
                return false;
        }
        if (p != end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p != end && (*p == '+' || *p == '-'))
                ++p;
            const char* const expStart = p;
            while (p != end && digit(*p))
                ++p;
            if (p == expStart)
                return false;
        }
        if (p != end)
            return false;
        std::string text(m_text, m_length);
        if (m_decimal != '.')
            std::replace(text.begin(), text.end(), m_decimal, '.');
        const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return stop == text.data() + text.size() &&
               (error == std::errc() || outOfRange(error, text.data(), stop, value));
    }

    void readPlain() {
        m_length = 0;
        while (m_p != m_end && !endsField(*m_p))
            keep(*m_p++);
        m_text[m_length] = '\0';
    }

    // A field that starts like a number: kind 4 with its value, 0 when it is empty or does not
    // read, 5 when it breaks the number syntax.
    INT4 readNumber(double& value) {
        // Most fields are plain numbers: they are read where they lie, without a copy.
        if (INT4 kind = DT_EMPTY; readPlainNumber(value, kind))
            return kind;
        m_length = 0;
        while (m_p != m_end && !endsField(*m_p))
            keep(*m_p++);
        m_text[m_length] = '\0';
        if (m_length == 1 && m_text[0] == '*')
            return DT_EMPTY;
        bool exponent = false;
        if (!numberSyntax(exponent))
            return DT_TEXT;
        // A scan needs only the kind: a number without an exponent and of ordinary length always
        // reads, so its value is not worked out.
        if (m_scanOnly && !exponent && m_length < 300)
            return DT_REAL;
        return parseNumber(value) ? DT_REAL : DT_EMPTY;
    }

    // A field of a sign, digits with at most one decimal point and an exponent with digits, and
    // nothing else, read in place: true with its kind when it is such a field (the reader moved
    // past it), false with nothing moved otherwise. The characters handed to the number reader
    // are the ones the general path would hand it, so the values are the same.
    bool readPlainNumber(double& value, INT4& kind) {
        if (m_decimal != '.')
            return false;
        const char* p = m_p;
        const char* const start = p;
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (*p == '+' || *p == '-')
            ++p;
        bool exponent = false;
        // The digits as an integer and the count of them after the point, for the exact division
        // below; past 19 digits the integer may wrap around and is not used.
        std::uint64_t mantissa = 0;
        const auto readDigits = [&] {
            const char* const first = p;
            for (unsigned d; p != m_end && (d = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p)
                mantissa = mantissa * 10 + d;
            return static_cast<int>(p - first);
        };
        int digitCount = readDigits(), fraction = 0;
        if (p != m_end && *p == '.') {
            ++p;
            fraction = readDigits();
            digitCount += fraction;
        }
        const bool digits = digitCount > 0;
        if (!digits)
            return false;
        if (p != m_end && (*p == 'e' || *p == 'E')) {
            exponent = true;
            ++p;
            if (p != m_end && (*p == '+' || *p == '-'))
                ++p;
            if (p == m_end || !digit(*p))
                return false;
            while (p != m_end && digit(*p))
                ++p;
        }
        if ((p != m_end && !endsField(*p)) || p - start >= 300)
            return false;
        m_p = p;
        if (m_scanOnly && !exponent) {
            kind = DT_REAL;
            return true;
        }
        // An integer of at most 53 bits and a power of ten of at most 22 are both exact doubles,
        // so one division rounds the quotient correctly: the same double the number reader gives.
        if (!exponent && digitCount <= 19 && mantissa <= (std::uint64_t{1} << 53) && fraction <= 22) {
            const double quotient = static_cast<double>(mantissa) / kPowersOfTen[fraction];
            value = *start == '-' ? -quotient : quotient;
            kind = DT_REAL;
            return true;
        }
        const char* from = *start == '+' ? start + 1 : start;
        const auto [end, error] = std::from_chars(from, p, value);
        kind = end == p && (error == std::errc() || outOfRange(error, from, p, value)) ? DT_REAL : DT_EMPTY;
        return true;
    }

    // A number too large or too small for a double: too large becomes an infinity (beyond the
    // worksheet's limit, it is told when it is stored), too small zero, as other programs read them.
    static bool outOfRange(std::errc error, const char* from, const char* end, double& value) {
        if (error != std::errc::result_out_of_range)
            return false;
        const std::string text(from, end);
        value = std::strtod(text.c_str(), nullptr);
        return true;
    }

    // The syntax of numeric text, with the decimal character of the file.
    bool numberSyntax(bool& exponent) const { return mNumericTextSyntax(m_text, m_decimal, exponent); }

    bool parseNumber(double& value) const {
        char buffer[kFieldChars + 1];
        size_t n = 0;
        bool exponentDigits = true;
        for (size_t i = 0; i < m_length && m_text[i] != ' '; ++i) {
            char c = m_text[i];
            if (c == m_decimal)
                c = '.';
            else if (c == 'D' || c == 'd' || c == 'E')
                c = 'e';
            if (c == 'e')
                exponentDigits = false;
            else if (c >= '0' && c <= '9')
                exponentDigits = true;
            buffer[n++] = c;
        }
        // An exponent letter or sign with no digits after it: the mantissa alone.
        if (!exponentDigits) {
            while (n > 0 && (buffer[n - 1] == 'e' || buffer[n - 1] == '+' || buffer[n - 1] == '-'))
                --n;
        }
        const char* from = buffer;
        if (n > 0 && buffer[0] == '+')
            ++from;
        const auto [end, error] = std::from_chars(from, buffer + n, value);
        return end == buffer + n && (error == std::errc() || outOfRange(error, from, buffer + n, value));
    }

    const char* m_p;
    const char* m_end;
    bool m_free;
    bool m_scanOnly;
    char m_decimal;
    int m_separator = -1;
    int m_delimiter = -1;
    INT4 m_row = 0;
    INT4 m_column = 0;
    INT4 m_fieldsOnLine = 0;
    bool m_rowOverflow = false;
    bool m_stopped = false;
    bool m_last = true;
    bool m_pending = false;
    bool m_skim = false;
    bool m_numberLines = false;
    bool m_lineStops = false;
    bool m_lineStop = false;
    INT4 m_unclosedRow = -1;
    INT4 m_shiftedRow = -1;
    bool m_lineContent = false;
    bool m_contentSeen = false;
    bool m_skipBlankLines = true;
    bool m_delimited = false;
    const std::vector<char>* m_textColumns = nullptr;
    INT4 m_firstTextColumn = std::numeric_limits<INT4>::max();
    char m_text[kFieldChars + 1] = {};
    size_t m_length = 0;
};

// True when no byte has its high bit set, looked at eight bytes at a time.
bool isPlainAscii(const char* p, size_t size) {
    const char* const end = p + size;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    for (; end - p >= 64; p += 64) {
        std::uint64_t words[8];
        std::memcpy(words, p, sizeof words);
        if (((words[0] | words[1] | words[2] | words[3] | words[4] | words[5] | words[6] | words[7]) &
             kHighBits) != 0)
            return false;
    }
    for (; p != end; ++p)
        if ((*p & 0x80) != 0)
            return false;
    return true;
}

// A text field that is no number becomes a date/time when the date/time object reads it.
bool readsAsDate(IoDateTime* time, const char* text, INT4 column, double& value) {
    if (!time || column >= kDateColumns || !*text || IsNumericString(text))
        return false;
    return time->mParse(text, value) && value >= -kLargestValue && value <= kLargestValue &&
           value != kMissingValue;
}

enum class Sent { More, Done, Refused };

// Date/time texts whose seconds are finer than hundredths (the worksheet's unit), which read
// rounded: their count and the first.
struct FineSeconds {
    UINT4 count = 0;
    std::string first;

    // The text gives a digit other than 0 after the second decimal of its seconds (hh:mm:ss.fff).
    void mLookAt(const char* text) {
        for (const char* p = text; *p; ++p) {
            if (*p != ':' || !std::isdigit(static_cast<unsigned char>(p[1])) ||
                !std::isdigit(static_cast<unsigned char>(p[2])) || (p[3] != '.' && p[3] != ','))
                continue;
            const char* digits = p + 4;
            size_t n = 0;
            bool finer = false;
            for (; std::isdigit(static_cast<unsigned char>(digits[n])); ++n)
                finer = finer || (n >= 2 && digits[n] != '0');
            if (finer && count++ == 0)
                first = text;
            return;
        }
    }
};

// Consecutive lines of as many numbers gathered by column and sent together (a DT_NUMBER_RUN
// record), about kRunValues numbers at a time, to a callback that takes them.
class NumberRuns {
public:
    // Reads the lines of numbers at the reader's position (a line start) into the runs, up to the
    // first other line or row `rowLimit`; false when the callback refused a run.
    bool mTake(FieldReader& reader, EFILE_READ_FN read, INT4 rowLimit) {
        for (;;) {
            const INT4 row = reader.mRow();
            if (reader.mRowOverflow() || row >= rowLimit)
                return true;
            if (m_lines > 0 && (m_lines == m_rowsCap || row != m_firstRow + m_lines) && !mSend(read))
                return false;
            if (m_lines > 0) {
                if (reader.mNumberLine(m_values.data() + m_lines, static_cast<size_t>(m_rowsCap), m_columns,
                                       m_columns) != 0) {
                    ++m_lines;
                    continue;
                }
                // A line of another count of numbers starts runs of its own.
                if (!mSend(read))
                    return false;
            }
            m_line.resize(kLineFields);
            const INT4 count = reader.mNumberLine(m_line.data(), 1, kLineFields, 0);
            if (count == 0)
                return true;
            m_columns = count;
            m_rowsCap = std::max<INT4>(1, kRunValues / count);
            m_values.resize(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rowsCap));
            for (INT4 c = 0; c < count; ++c)
                m_values[static_cast<size_t>(c) * static_cast<size_t>(m_rowsCap)] =
                    m_line[static_cast<size_t>(c)];
            m_firstRow = row;
            m_lines = 1;
        }
    }

    // Sends the gathered lines as one record; false when the callback refused it.
    bool mSend(EFILE_READ_FN read) {
        if (m_lines == 0)
            return true;
        _DATATYPE run;
        std::memset(&run, 0, sizeof run);
        run.iType = DT_NUMBER_RUN;
        run.i4Row = m_firstRow;
        run.i4Col = 0;
        run.u.run.pValues = m_values.data();
        run.u.run.i4Rows = m_lines;
        run.u.run.i4Columns = m_columns;
        run.u.run.i4Stride = m_rowsCap;
        m_lines = 0;
        return read(&run, 0) != 0;
    }

private:
    static constexpr INT4 kRunValues = 1 << 15;
    // Lines of more fields are read field by field.
    static constexpr INT4 kLineFields = 4096;

    std::vector<double> m_values; // column c's values from c * m_rowsCap on
    std::vector<double> m_line;
    INT4 m_columns = 0;
    INT4 m_rowsCap = 0;
    INT4 m_lines = 0;
    INT4 m_firstRow = 0;
};

// Sends every field of the reader's bytes of kind 4, 5 or 9 before row `rowLimit`: Done when the
// rows reached the limit or the reading stopped, Refused when the callback refused one. With
// `runs` (the reader stopping at line starts), lines of plain numbers go as runs of numbers.
Sent sendFields(IoDateTime* time, FieldReader& reader, EFILE_READ_FN read, _DATATYPE& cell, INT4 rowLimit,
                NumberRuns* runs, FineSeconds* fine) {
    INT4 row = 0, column = 0, kind = 0;
    double value = 0;
    for (;;) {
        if (runs && reader.mAtLineStart()) {
            if (!runs->mTake(reader, read, rowLimit))
                return Sent::Refused;
            if (reader.mRowOverflow())
                break;
        }
        if (!reader.mNext(row, column, kind, value)) {
            if (reader.mLineStop())
                continue;
            break;
        }
        // The numbers gathered so far are of the rows before this field.
        if (runs && !runs->mSend(read))
            return Sent::Refused;
        if (row >= rowLimit)
            return Sent::Done;
        if (kind == DT_EMPTY)
            continue;
        cell.i4Row = row;
        cell.i4Col = column;
        if (kind == DT_REAL) {
            cell.iType = DT_REAL;
            cell.u.dValue = value;
        } else if (!reader.mTextColumn(column) && readsAsDate(time, reader.mText(), column, value)) {
            cell.iType = DT_DATETIME;
            cell.u.dValue = value;
            if (fine)
                fine->mLookAt(reader.mText());
        } else {
            mSetCellText(cell, reader.mText(), reader.mTextLength(), DT_TEXT);
        }
        if (read(&cell, 0) == 0)
            return Sent::Refused;
    }
    if (runs && !runs->mSend(read))
        return Sent::Refused;
    return reader.mStopped() ? Sent::Done : Sent::More;
}

// Files whose bytes were all seen to be plain ASCII by a scan: its load pass reads the file in
// blocks with no second look. A file changed since (size or time) is looked at again.
struct PlainFile {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
};

PlainFile& plainFile() {
    static PlainFile file;
    return file;
}

bool fileIdentity(const char* path, PlainFile& out) {
    std::error_code error;
    out.path = path;
    const std::filesystem::path name(host::diskPath(path));
    out.size = std::filesystem::file_size(name, error);
    if (!error)
        out.written = std::filesystem::last_write_time(name, error);
    return !error;
}

bool knownPlain(const char* path) {
    PlainFile now;
    const PlainFile& known = plainFile();
    return fileIdentity(path, now) && now.path == known.path && now.size == known.size &&
           now.written == known.written;
}

enum class Blocks { Done, NotPlain, Stopped, Unreadable };

// Hands the file to `fn` in blocks of whole lines (about a megabyte, one buffer used again), so
// the file is never all in memory. With `checkPlain`, a byte with its high bit set ends the
// reading before the block that holds it is handed over (NotPlain). `fn(begin, end, last)`
// returns where it stopped (the bytes from there come again at the start of the next block, so
// that a delimited text holding line ends is read whole), or null to stop.
template <class Fn> Blocks forEachBlock(const char* path, bool checkPlain, Fn&& fn) {
    std::FILE* file =
        std::fopen(host::diskPath(path).c_str(), "rbe"); // not inherited by programs started meanwhile
    if (!file)
        return Blocks::Unreadable;
    // The buffer is as large as the file needs, up to a block (a small file is read three times
    // for one conversion, and a cleared megabyte each time cost more than the reading), and is
    // not cleared: only bytes read into it are handed on.
    constexpr size_t kBlock = size_t{1} << 20;
    std::error_code sizeError;
    const std::uintmax_t fileSize = std::filesystem::file_size(host::diskPath(path), sizeError);
    size_t capacity =
        sizeError ? kBlock : static_cast<size_t>(std::min<std::uintmax_t>(fileSize + 1, kBlock));
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    size_t have = 0;
    Blocks result = Blocks::Done;
    for (;;) {
        if (have == capacity) {
            auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(larger.get(), buffer.get(), have);
            buffer = std::move(larger);
            capacity *= 2;
        }
        const size_t got = std::fread(buffer.get() + have, 1, capacity - have, file);
        if (got == 0 && std::ferror(file)) {
            result = Blocks::Unreadable;
            break;
        }
        if (checkPlain && !isPlainAscii(buffer.get() + have, got)) {
            result = Blocks::NotPlain;
            break;
        }
        have += got;
        const bool atEnd = got == 0;
        size_t cut = have;
        if (!atEnd) {
            while (cut > 0 && buffer[cut - 1] != '\n')
                --cut;
            if (cut == 0)
                continue; // a line longer than the buffer: read more of it
        }
        const char* const stopped = fn(buffer.get(), buffer.get() + cut, atEnd);
        if (!stopped) {
            result = Blocks::Stopped;
            break;
        }
        const size_t used = static_cast<size_t>(stopped - buffer.get());
        std::memmove(buffer.get(), buffer.get() + used, have - used);
        have -= used;
        if (atEnd)
            break;
    }
    std::fclose(file);
    return result;
}

void showRowLimit() {
    const std::string text =
        zul::formatPrintf(CmString(MSG_IO_TOO_MANY_ROWS).str(), {static_cast<uint64_t>(kMaxRow) + 1});
    mMessageBox(text.c_str(), "KESTRIX", 0x40);
}

// The shortest text that reads back to the same double (every digit the value has, no more),
// with the output decimal character.
void appendNumber(std::string& out, double value, char decimal) {
    char buffer[64];
    // Zero is written without a sign: not every reader keeps the sign of a negative zero.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value == 0 ? 0.0 : value);
    std::string text(buffer, result.ptr);
    const size_t point = text.find('.');
    if (point != std::string::npos)
        text[point] = decimal;
    out += text;
}

// A text field between delimiters, a delimiter inside it doubled; the file's text is UTF-8.
void appendText(std::string& out, const char* text, bool hasDelimiter, char delimiter) {
    const std::string utf8 = host::cp1252ToUtf8(text);
    if (!hasDelimiter) {
        out += utf8;
        return;
    }
    out += delimiter;
    for (const char c : utf8) {
        if (c == delimiter)
            out += delimiter;
        out += c;
    }
    out += delimiter;
}

// The header row of row names (mRowNamesHeaderRow) among the first lines of the file, or -1.
INT4 headerOfRowNames(const char* path, INT2 separator, INT2 delimiter, char decimal, bool freeFormat,
                      bool skipBlankLines);

} // namespace

INT4 mRowNamesHeaderRow(const char* begin, const char* end, INT2 separator, INT2 delimiter, char decimal,
                        bool freeFormat, bool skipBlankLines) {
    FieldReader reader(separator, delimiter, decimal, freeFormat);
    reader.mSetSkipBlankLines(skipBlankLines);
    reader.mSetBytes(begin, end, true);
    INT4 header = -1, headerFields = 0, currentRow = -1, currentFields = 0, rows = 0;
    bool headerTexts = true;
    // The fields of each row (the highest column and one); false when a row of data does not
    // have one field more than the header.
    const auto endRow = [&]() {
        if (currentRow < 0)
            return true;
        if (header < 0) {
            header = currentRow;
            headerFields = currentFields;
            return true;
        }
        ++rows;
        return currentFields == headerFields + 1;
    };
    INT4 row = 0, column = 0, kind = 0;
    double value = 0;
    while (rows < 100 && reader.mNext(row, column, kind, value)) {
        if (row != currentRow) {
            if (!endRow())
                return -1;
            currentRow = row;
            currentFields = 0;
        }
        currentFields = std::max(currentFields, column + 1);
        if (header < 0 && kind != DT_TEXT && !reader.mDelimited())
            headerTexts = false;
    }
    if (rows < 100 && !endRow())
        return -1;
    return header >= 0 && headerTexts && headerFields >= 1 && rows >= 1 ? header : -1;
}

namespace {

INT4 headerOfRowNames(const char* path, INT2 separator, INT2 delimiter, char decimal, bool freeFormat,
                      bool skipBlankLines) {
    std::FILE* file = std::fopen(host::diskPath(path).c_str(), "rbe");
    if (!file)
        return -1;
    std::string head(64 * 1024, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file));
    const bool whole = std::fgetc(file) == EOF;
    std::fclose(file);
    // Whole lines only (a line cut by the end of the bytes would count too few fields).
    if (!whole)
        head.resize(head.rfind('\n') == std::string::npos ? 0 : head.rfind('\n') + 1);
    return mRowNamesHeaderRow(head.data(), head.data() + head.size(), separator, delimiter, decimal,
                              freeFormat, skipBlankLines);
}

} // namespace

TextFileForm mGuessTextFileForm(const char* path) {
    TextFileForm form;
    std::FILE* file = path ? std::fopen(host::diskPath(path).c_str(), "rbe") : nullptr;
    if (!file)
        return form;
    std::string head(64 * 1024, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    // Per line (at most 100 whole ones), outside double quotes: the semicolons, tabs and commas,
    // and the fields written as numbers with a decimal comma or a decimal point.
    INT4 lines = 0, semicolonsPerLine = -1, commaDecimals = 0, pointDecimals = 0;
    bool sameSemicolons = true, tabs = false, inQuotes = false, sameCommas = true;
    INT4 semicolons = 0, commas = 0, commasPerLine = -1;
    // Blanks outside quotes per line, and whether a tab, comma or semicolon is outside them.
    INT4 blanks = 0, headerBlanks = -1, dataBlanks = -1;
    bool otherSeparators = false, sameBlanks = true, quotedHeader = !head.empty() && head[0] == '"';
    size_t fieldStart = 0;
    const auto endField = [&](size_t end) {
        // digits, one comma or point, digits (a sign first), and nothing else
        size_t i = fieldStart;
        while (i < end && head[i] == ' ')
            ++i;
        if (i < end && (head[i] == '-' || head[i] == '+'))
            ++i;
        const size_t intStart = i;
        while (i < end && std::isdigit(static_cast<unsigned char>(head[i])))
            ++i;
        if (i == intStart || i >= end || (head[i] != ',' && head[i] != '.'))
            return;
        const char mark = head[i++];
        const size_t fracStart = i;
        while (i < end && std::isdigit(static_cast<unsigned char>(head[i])))
            ++i;
        while (i < end && (head[i] == ' ' || head[i] == '\r'))
            ++i;
        if (i != end || i == fracStart)
            return;
        ++(mark == ',' ? commaDecimals : pointDecimals);
    };
    for (size_t i = 0; i < head.size() && lines < 100; ++i) {
        const char c = head[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (inQuotes) {
            continue;
        } else if (c == ';') {
            endField(i);
            fieldStart = i + 1;
            ++semicolons;
            otherSeparators = true;
        } else if (c == '\t') {
            tabs = true;
            otherSeparators = true;
        } else if (c == ',') {
            ++commas;
            otherSeparators = true;
        } else if (c == ' ') {
            ++blanks;
            if (lines == 0 && i > 0 && (head[i - 1] != '"' || i + 1 >= head.size() || head[i + 1] != '"'))
                quotedHeader = false;
        } else if (c == '\n') {
            const bool empty = i == 0 || head[i - 1] == '\n';
            if (lines == 0)
                headerBlanks = blanks;
            else if (dataBlanks < 0 && !empty)
                dataBlanks = blanks;
            else if (!empty && blanks != dataBlanks)
                sameBlanks = false;
            blanks = 0;
            endField(i);
            fieldStart = i + 1;
            if (semicolonsPerLine < 0)
                semicolonsPerLine = semicolons;
            else if (semicolons != 0 && semicolons != semicolonsPerLine)
                sameSemicolons = false;
            if (commasPerLine < 0)
                commasPerLine = commas;
            else if (commas != commasPerLine)
                sameCommas = false;
            semicolons = 0;
            commas = 0;
            ++lines;
        }
    }
    // Commas in the same number on every line may separate the fields themselves, unless the
    // fields between the semicolons are numbers with a decimal comma.
    const bool commaFields = commasPerLine > 0 && sameCommas && commaDecimals == 0;
    form.semicolons = lines >= 1 && semicolonsPerLine > 0 && sameSemicolons && !tabs && !commaFields;
    form.decimalComma = form.semicolons && commaDecimals > 0 && pointDecimals == 0;
    form.spaces = !form.semicolons && !otherSeparators && quotedHeader && sameBlanks && dataBlanks > 0 &&
                  (dataBlanks == headerBlanks || dataBlanks == headerBlanks + 1);
    return form;
}

extern "C" {

INT2 ReadAscFile(IoDateTime* time, const char* path, EFILE_READ_FN read, INT2 separator, INT2 delimiter,
                 INT2 decimal, FIELD_DEFINITION fieldDefinition, bool firstPass, _EFILEOPTIONS* options,
                 _PREVIEWINFO* state) {
    if (!read)
        return mAssert("UserFn", __FILE__, __LINE__), EFERR_INVALID_PARAMETERS;
    if (!path)
        return EFERR_INVALID_PARAMETERS;
    const char decimalChar = decimal == ',' ? ',' : '.';
    InputDecimalScope decimalScope(decimalChar);
    const bool freeFormat = fieldDefinition == FIELD_FREE_FORMAT;
    // Blank lines are left out, as R and Python read text files, unless the names row or the
    // first data row are given: those count the file's lines.
    const bool skipBlankLines =
        !options || (options->i4NamesRowGiven <= 0 && options->i4FirstDataRowGiven <= 0);
    // A header without a field for the row names of the rows below it: its names go one column on.
    const INT4 shiftedRow =
        headerOfRowNames(path, separator, delimiter, decimalChar, freeFormat, skipBlankLines);
    // A plain ASCII file is read in blocks; any other is read whole and decoded: its text is
    // UTF-8 when it is valid UTF-8, else Windows-1252 (a byte-order mark skipped), and the
    // fields are kept in the internal single-byte text.
    std::shared_ptr<const std::string> file;
    std::string decoded;
    const std::string* whole = nullptr;
    const auto readWhole = [&]() -> INT2 {
        if (const INT2 code = mReadInputFile(path, file); code != EFERR_NONE)
            return code;
        const bool plain = isPlainAscii(file->data(), file->size());
        if (!plain) {
            // The file is read in several passes; what it loses is told once.
            const host::ReplacedCharacterSource source(path);
            decoded = host::decodeUserText(*file);
        }
        whole = plain ? file.get() : &decoded;
        return EFERR_NONE;
    };
    const auto eachBlock = [&](auto&& fn) -> Blocks {
        if (whole)
            return fn(whole->data(), whole->data() + whole->size(), true) ? Blocks::Done : Blocks::Stopped;
        return forEachBlock(path, false, fn);
    };
    // The loading pass of prepared columns sends the fields of the text columns as written.
    std::vector<char> textColumns;
    if (!firstPass && state && state->pCInfo)
        for (UINT4 c = 0; c < state->u4Cols; ++c)
            textColumns.push_back(state->pCInfo[c].iType == DT_TEXT ? 1 : 0);
    // Sends the fields before row `rowLimit`; false when the callback refused one.
    // The loading pass sends lines of plain numbers as runs to a callback that takes them.
    const bool numberRuns = !firstPass && state && state->bNumberRuns && !freeFormat && decimalChar == '.' &&
                            separator != kNoSeparator;
    FineSeconds fine;
    const auto sendAll = [&](_DATATYPE& cell, INT4 rowLimit, INT2& code) {
        FieldReader reader(separator, delimiter, decimalChar, freeFormat);
        reader.mSetShiftedRow(shiftedRow);
        reader.mSetSkipBlankLines(skipBlankLines);
        reader.mSetTextColumns(&textColumns);
        reader.mSetLineStops(numberRuns);
        NumberRuns runs;
        Sent sent = Sent::More;
        const Blocks blocks = eachBlock([&](const char* begin, const char* end, bool last) -> const char* {
            reader.mSetBytes(begin, end, last);
            sent = sendFields(time, reader, read, cell, rowLimit, numberRuns ? &runs : nullptr,
                              firstPass ? nullptr : &fine);
            return sent == Sent::More ? reader.mPosition() : nullptr;
        });
        code = sent == Sent::Refused ? EFERR_OUT_OF_MEMORY
                                     : (blocks == Blocks::Unreadable ? EFERR_FILE_NOT_FOUND : EFERR_NONE);
    };
    _DATATYPE cell;
    std::memset(&cell, 0, sizeof cell);
    if (firstPass) {
        INT4 lowRow = -1, highRow = -1, lowColumn = -1, highColumn = -1;
        bool overflow = false;
        INT4 unclosedRow = -1;
        const auto scan = [&](auto&& each) -> Blocks {
            FieldReader reader(separator, delimiter, decimalChar, freeFormat, true);
            reader.mSetShiftedRow(shiftedRow);
            reader.mSetSkipBlankLines(skipBlankLines);
            // Lines that hold only plain numbers are skimmed whole.
            const bool skim = reader.mCanSkim();
            reader.mSetLineStops(skim);
            lowRow = highRow = lowColumn = highColumn = -1;
            const auto note = [&](INT4 row, INT4 column) {
                if (lowRow < 0 || row < lowRow)
                    lowRow = row;
                if (row > highRow)
                    highRow = row;
                if (lowColumn < 0 || column < lowColumn)
                    lowColumn = column;
                if (column > highColumn)
                    highColumn = column;
            };
            const Blocks blocks = each([&](const char* begin, const char* end, bool last) -> const char* {
                reader.mSetBytes(begin, end, last);
                INT4 row = 0, column = 0, kind = 0;
                double value = 0;
                for (;;) {
                    if (skim && reader.mAtLineStart()) {
                        for (INT4 lastColumn = 0; reader.mSkimLine(row, lastColumn);) {
                            note(row, 0);
                            note(row, lastColumn);
                        }
                        if (reader.mRowOverflow())
                            break;
                    }
                    if (reader.mNext(row, column, kind, value)) {
                        if (kind != DT_EMPTY)
                            note(row, column);
                    } else if (!reader.mLineStop()) {
                        break;
                    }
                }
                return reader.mStopped() ? nullptr : reader.mPosition();
            });
            overflow = reader.mRowOverflow();
            unclosedRow = reader.mUnclosedRow();
            return blocks;
        };
        PlainFile identity;
        const bool identified = fileIdentity(path, identity);
        Blocks blocks = scan([&](auto&& fn) { return forEachBlock(path, true, fn); });
        if (blocks == Blocks::Unreadable)
            return EFERR_FILE_NOT_FOUND;
        if (blocks == Blocks::NotPlain) {
            if (const INT2 code = readWhole(); code != EFERR_NONE)
                return code;
            blocks = scan(eachBlock);
        } else if (identified) {
            plainFile() = identity;
        }
        if (overflow)
            showRowLimit();
        if (unclosedRow >= 0) {
            const std::string text = zul::formatPrintf(CmString(MSG_IO_TEXT_NOT_CLOSED).str(),
                                                       {static_cast<int64_t>(unclosedRow) + 1});
            mMessageBox(text.c_str(), "KESTRIX", 0x40);
        }
        cell.iType = DT_SIZE;
        cell.i4Row = highRow + 1;
        cell.i4Col = highColumn + 1;
        if (read(&cell, 0) == 0)
            return EFERR_OUT_OF_MEMORY;
        const INT4 announced = cell.i4Row;
        std::memset(&cell, 0, sizeof cell);
        if (state && state->bPreviewOnly) {
            // The preview keeps the rows the size record made room for (the state's rows, which
            // the callback sets); cells past them would be ignored, so they are not read.
            const INT4 limit = state->u4Rows > 0 && state->u4Rows < static_cast<UINT4>(announced)
                                   ? static_cast<INT4>(state->u4Rows)
                                   : std::numeric_limits<INT4>::max();
            INT2 code = EFERR_NONE;
            sendAll(cell, limit, code);
            return code;
        }
        cell.iType = DT_FIRST_DATA;
        cell.i4Row = lowRow < 0 ? 0 : lowRow;
        cell.i4Col = lowColumn < 0 ? 0 : lowColumn;
        if (read(&cell, 0) != kFirstDataNoted)
            return EFERR_OUT_OF_MEMORY;
        return EFERR_NONE;
    }
    // The loading pass reads in blocks a file its scan saw plain; another is looked at first.
    if (!knownPlain(path)) {
        const Blocks blocks =
            forEachBlock(path, true, [](const char*, const char* end, bool) { return end; });
        if (blocks == Blocks::Unreadable)
            return EFERR_FILE_NOT_FOUND;
        if (blocks == Blocks::NotPlain)
            if (const INT2 code = readWhole(); code != EFERR_NONE)
                return code;
    }
    if (!state)
        return EFERR_INVALID_PARAMETERS;
    cell.iType = DT_SIZE;
    cell.i4Row = static_cast<INT4>(state->u4Rows);
    cell.i4Col = static_cast<INT4>(state->u4Cols);
    if (read(&cell, 0) == 0)
        return EFERR_OUT_OF_MEMORY;
    std::memset(&cell, 0, sizeof cell);
    INT2 code = EFERR_NONE;
    sendAll(cell, std::numeric_limits<INT4>::max(), code);
    if (code == EFERR_NONE && fine.count > 0) {
        const std::string text = zul::formatPrintf(CmString(MSG_IO_SECONDS_ROUNDED).str(),
                                                   {static_cast<uint64_t>(fine.count), fine.first});
        mMessageBox(text.c_str(), "KESTRIX", 0x40);
    }
    return code;
}

INT2 CreateAscFile(IoDateTime* time, const char* path, EFILE_WRITE_FN write, INT2 separator, INT2 delimiter,
                   INT2 decimal) {
    const char decimalChar = decimal == ',' ? ',' : '.';
    OutputDecimalScope decimalScope(decimalChar);
    if (!write || !path)
        return EFERR_INVALID_PARAMETERS;
    const bool hasSeparator = separator != kNoSeparator;
    const bool hasDelimiter = delimiter != kNoSeparator;
    const char sep = static_cast<char>(separator);
    const char delim = static_cast<char>(delimiter);
    IoOutputFile out;
    std::string& s = out.bytes;
    const auto putText = [&](const char* text) { appendText(s, text, hasDelimiter, delim); };
    const INT4 user = static_cast<INT4>(static_cast<UINT4>(static_cast<UINT2>(separator)) +
                                        65536u * static_cast<UINT4>(static_cast<UINT2>(delimiter)));
    INT2 code = EFERR_NONE;
    mRunWriterLoop(
        write, user, 0,
        [&](_DATATYPE& cell) -> INT2 {
            switch (cell.iType) {
            case DT_EMPTY:
            case DT_BLANK:
                break;
            case DT_INTEGER:
                s += std::to_string(cell.u.i4Value);
                break;
            case DT_REAL:
                appendNumber(s, cell.u.dValue, decimalChar);
                break;
            case DT_DATETIME: {
                std::string text;
                if (time)
                    time->mFormat(cell.u.dValue, text);
                putText(text.c_str());
                break;
            }
            case DT_TEXT:
            case DT_DATETIME_TEXT:
                cell.u.szValue[kMaxCellText] = '\0';
                putText(cell.u.szValue);
                break;
            default:
                return EFERR_NONE; // nothing written, not even the separator
            }
            if (hasSeparator)
                s += sep;
            return EFERR_NONE;
        },
        [&]() -> INT2 {
            if (hasSeparator && !s.empty() && s.back() == sep)
                s.pop_back();
            s += '\n'; // the line end of this system's text files
            return EFERR_NONE;
        },
        code);
    if (code != EFERR_NONE)
        return code;
    return out.mCommit(path);
}
}
