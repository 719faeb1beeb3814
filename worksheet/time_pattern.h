// Date/time patterns: the pattern language (for example "m/d/yy h:mm:ss AM/PM"), its parser, the
// canonical text of a parsed pattern and the three-word packed form in which display formats,
// value-format descriptors and worksheet files keep a pattern.
#pragma once
#include "base/types.h"

#include <string>

// Element types of a pattern. 1 to 9 are date elements, 10 to 13 time elements; the numbers are
// also the unit types of date/time arithmetic.
enum mTimeElementType : INT4 {
    TIME_ELEMENT_NONE = 0,
    TIME_YEAR = 1,                       // yy, yyyy
    TIME_QUARTER_LABEL_LAST = 2,         // Qq: label, then number ("Q3")
    TIME_QUARTER_LABEL_FIRST_NUMBER = 3, // qQ: number, then label ("3Q")
    TIME_MONTH = 4,                      // m, mm
    TIME_MONTH_ABBREVIATED = 5,          // mmm
    TIME_MONTH_FULL = 6,                 // mmmm
    TIME_WEEK_LABEL_FIRST = 7,           // Wkw, Wkww
    TIME_WEEK_NUMBER_FIRST = 8,          // wWk, wwWk
    TIME_DAY = 9,                        // d, dd
    TIME_HOUR = 10,                      // h, hh
    TIME_MINUTE = 11,                    // mm
    TIME_SECOND = 12,                    // ss
    TIME_HUNDREDTHS = 13,                // decimal character + ss
};

inline constexpr int kMaxTimeElements = 7;
inline constexpr int kMaxPatternTextLength = 79;

// Pattern kinds.
enum mTimePatternKind : INT4 { TIME_KIND_DATE = 0, TIME_KIND_TIME = 1, TIME_KIND_DATE_TIME = 2 };

struct mTimeElement {
    INT4 type = TIME_ELEMENT_NONE;
    INT2 width = 0;
    friend bool operator==(const mTimeElement&, const mTimeElement&) = default;
};

inline bool mIsDateElement(INT4 type) {
    return type >= TIME_YEAR && type <= TIME_DAY;
}
inline bool mIsTimeElement(INT4 type) {
    return type >= TIME_HOUR && type <= TIME_HUNDREDTHS;
}

// A parsed pattern: its elements in order and what goes between and after them.
struct mTimePattern {
    INT2 count = 0;
    mTimeElement elements[kMaxTimeElements];
    // One or two characters; for quarter and week patterns the quarter or week label instead.
    std::string dateSeparator;
    char timeSeparator = ':';
    bool is24Hour = true;
    INT4 amPmStyle = 0; // 0 to 11

    bool mHas(INT4 type) const;
    // 0 date only, 1 time only, 2 both (a pattern without elements counts as date only).
    INT4 mKind() const;
    friend bool operator==(const mTimePattern&, const mTimePattern&) = default;
};

// What the pattern language takes from the user's regional settings.
struct mTimePatternLocale {
    std::string am = "AM", pm = "PM";           // locale designators, upper case, trimmed
    std::string amLower = "am", pmLower = "pm"; // the same in lower case
    bool usEnglish = true;                      // language English (United States)
};

// The quarter label ("Q", or "T" outside English (United States)) and the week label (string
// resource 755, or 756) that the pattern parser puts in the date separator slot.
std::string mQuarterPatternLabel(const mTimePatternLocale& locale);
std::string mWeekPatternLabel(const mTimePatternLocale& locale);
// True when the separator slot holds a quarter or week label rather than a separator.
bool mIsPatternLabel(const std::string& separator, const mTimePatternLocale& locale);

// Parses pattern text (at most 79 characters; letters are case-blind apart from Q and the
// designators). True when the text is a valid pattern; `out` is then the parsed pattern.
bool mParsePatternText(const char* text, const mTimePatternLocale& locale, mTimePattern& out);

// The canonical text of a pattern.
std::string mBuildPatternText(const mTimePattern& pattern, const mTimePatternLocale& locale);

// The packed form: three 32-bit words of bit fields.
//   word 0: bits 0-2 element count, 3 the 24-hour flag, then type and width (4 bits each) of
//           elements 1 to 3 from bit 4, and the type of element 4 in bits 28-31;
//   word 1: bits 0-3 the width of element 4, then type and width of elements 5 to 7 from bit 4;
//   word 2: bits 0-7 and 8-15 the first and second date separator character (0 when absent),
//           16-23 the time separator, 24-31 the AM/PM style.
struct mTimePackedFormat {
    UINT4 words[3] = {0, 0, 0};
    friend bool operator==(const mTimePackedFormat&, const mTimePackedFormat&) = default;
};

mTimePackedFormat mPackPattern(const mTimePattern& pattern);
// The fields of a packed form; counts above 7 are cut to 7.
mTimePattern mUnpackPattern(const mTimePackedFormat& packed);
