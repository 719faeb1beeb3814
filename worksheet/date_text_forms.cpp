#include "worksheet/date_text_forms.h"

#include "worksheet/time_value.h"

#include <array>
#include <cctype>
#include <cstring>

namespace {

struct Cursor {
    const std::string& s;
    size_t i = 0;
    bool atEnd() const { return i >= s.size(); }
    char peek() const { return atEnd() ? '\0' : s[i]; }
    bool take(char c) {
        if (peek() != c)
            return false;
        ++i;
        return true;
    }
    // Between `least` and `most` digits; false when there are fewer.
    bool digits(size_t least, size_t most, INT4& value) {
        size_t n = 0;
        value = 0;
        while (n < most && std::isdigit(static_cast<unsigned char>(peek()))) {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        return n >= least;
    }
    void blanks() {
        while (peek() == ' ')
            ++i;
    }
};

constexpr std::array<const char*, 12> kMonths = {"january",   "february", "march",    "april",
                                                 "may",       "june",     "july",     "august",
                                                 "september", "october",  "november", "december"};

// A month's name, whole or its first three letters, any letter case; 0 when there is none.
INT4 monthName(Cursor& c) {
    size_t start = c.i;
    std::string word;
    while (std::isalpha(static_cast<unsigned char>(c.peek())))
        word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c.s[c.i++]))));
    if (word.size() == 4 && word == "sept")
        return 9;
    for (size_t m = 0; m < kMonths.size(); ++m) {
        const std::string name = kMonths[m];
        if (word == name || (word.size() == 3 && name.compare(0, 3, word) == 0))
            return static_cast<INT4>(m) + 1;
    }
    c.i = start;
    return 0;
}

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.fff", an optional AM or PM, then the end of the text (a "Z"
// allowed after an ISO time).
bool timePart(Cursor& c, mDateTextForm& f, bool iso) {
    if (!c.digits(1, 2, f.hour) || !c.take(':') || !c.digits(2, 2, f.minute))
        return false;
    if (c.take(':')) {
        if (!c.digits(2, 2, f.second))
            return false;
        f.hasSeconds = true;
        if (c.take('.') || c.take(',')) {
            INT4 fraction = 0;
            const size_t start = c.i;
            if (!c.digits(1, 9, fraction))
                return false;
            const size_t n = c.i - start;
            // Hundredths of a second, the rest of the fraction rounded away (.999 to the next
            // second: the hundredths are added to the time of day as they are).
            double scaled = fraction;
            for (size_t k = 0; k < n; ++k)
                scaled /= 10;
            f.hundredths = static_cast<INT4>(scaled * 100 + 0.5);
        }
    }
    c.blanks();
    if (!iso) {
        std::string word;
        while (std::isalpha(static_cast<unsigned char>(c.peek())))
            word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c.s[c.i++]))));
        if (word == "AM" || word == "PM") {
            if (f.hour < 1 || f.hour > 12)
                return false;
            f.hour = f.hour % 12 + (word == "PM" ? 12 : 0);
        } else if (!word.empty()) {
            return false;
        }
    } else {
        c.take('Z');
    }
    f.hasTime = true;
    return f.hour <= 23 && f.minute <= 59 && f.second <= 59;
}

// The time part of the pattern: seconds and their hundredths when the text gave them.
std::string timePattern(const mDateTextForm& f) {
    if (f.hundredths != 0)
        return " hh:mm:ss.ss";
    return f.hasSeconds ? " hh:mm:ss" : " hh:mm";
}

bool validDay(const mDateTextForm& f) {
    return f.year >= 1000 && f.year <= 4000 && f.month >= 1 && f.month <= 12 && f.day >= 1 &&
           f.day <= mTimeCls::mDaysInMonth(f.month, f.year);
}

// 1973-05-01 or 1973/05/01, then an optional time after a blank or a "T".
bool isoForm(Cursor& c, mDateTextForm& f) {
    if (!c.digits(4, 4, f.year))
        return false;
    const char separator = c.peek();
    if (separator != '-' && separator != '/')
        return false;
    ++c.i;
    if (!c.digits(1, 2, f.month) || !c.take(separator) || !c.digits(1, 2, f.day))
        return false;
    const std::string date = separator == '-' ? "yyyy-mm-dd" : "yyyy/mm/dd";
    f.pattern = date;
    if (c.take('T') || c.take(' ')) {
        c.blanks();
        if (!timePart(c, f, true))
            return false;
        f.pattern = date + timePattern(f);
    }
    return true;
}

// 01.05.1973 (day first, as every program that writes dates with points writes them), then an
// optional time after a blank.
bool dottedForm(Cursor& c, mDateTextForm& f) {
    if (!c.digits(1, 2, f.day) || !c.take('.') || !c.digits(1, 2, f.month) || !c.take('.') ||
        !c.digits(4, 4, f.year))
        return false;
    f.pattern = "dd.mm.yyyy";
    if (c.take(' ')) {
        c.blanks();
        if (!timePart(c, f, false))
            return false;
        f.pattern += timePattern(f);
    }
    return true;
}

// "May 1, 1973", "May 1 1973" or "1 May 1973", then an optional time after a blank.
bool writtenForm(Cursor& c, mDateTextForm& f) {
    if ((f.month = monthName(c)) != 0) {
        c.take('.');
        c.blanks();
        if (!c.digits(1, 2, f.day))
            return false;
        c.take(',');
    } else {
        if (!c.digits(1, 2, f.day))
            return false;
        c.blanks();
        if ((f.month = monthName(c)) == 0)
            return false;
        c.take('.');
        c.take(',');
    }
    c.blanks();
    if (!c.digits(4, 4, f.year))
        return false;
    f.pattern = "d-mmm-yyyy";
    c.blanks();
    if (!c.atEnd()) {
        if (!timePart(c, f, false))
            return false;
        f.pattern += timePattern(f);
    }
    return true;
}

} // namespace

bool mReadDateTextForm(const std::string& text, mDateTextForm& out) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    size_t last = text.find_last_not_of(' ');
    const std::string s = text.substr(first, last - first + 1);
    for (auto* form : {isoForm, dottedForm, writtenForm}) {
        mDateTextForm f;
        Cursor c{s};
        if (form(c, f) && c.atEnd() && validDay(f)) {
            out = f;
            return true;
        }
    }
    return false;
}
