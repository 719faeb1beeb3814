#include "worksheet/time_pattern.h"

#include "base/engine_text.h"
#include "base/plain_text.h"
#include "base/system.h"
#include "host/resource/strings.h"
#include "messages/message_ids.h"

#include <algorithm>

namespace {

std::string upperText(std::string text) {
    for (char& c : text)
        c = mToUpper(c);
    return text;
}

bool isDateSeparatorChar(char c) {
    return c == '-' || c == '.' || c == '/' || c == ':' || (c == ',' && mGetInputDecimal() != '.');
}

// The state of one scan of pattern text.
class PatternScanner {
public:
    PatternScanner(const std::string& typed, const mTimePatternLocale& locale)
        : m_typed(typed), m_upper(upperText(typed)), m_locale(locale) {}

    bool scan(mTimePattern& p);
    bool timeSeparatorGiven() const { return m_timeSeparatorGiven; }

private:
    char upperAt(size_t i) const { return i < m_upper.size() ? m_upper[i] : '\0'; }
    INT4 previousType(const mTimePattern& p) const { return p.count ? p.elements[p.count - 1].type : 0; }
    bool add(mTimePattern& p, INT4 type, INT2 width) {
        if (p.count >= kMaxTimeElements)
            return false;
        p.elements[p.count++] = {type, width};
        return true;
    }
    bool separator(mTimePattern& p, size_t pos, size_t n);
    bool designator(mTimePattern& p, size_t pos, size_t n, size_t& next);
    bool localeDesignator(mTimePattern& p, size_t pos, size_t& next);
    bool week(mTimePattern& p, size_t pos, size_t n, size_t& next);
    bool month(mTimePattern& p, size_t pos, size_t n);

    const std::string& m_typed;
    std::string m_upper;
    const mTimePatternLocale& m_locale;
    char m_lastSeparator = '\0';
    bool m_dateSeparatorTaken = false;
    bool m_timeSeparatorGiven = false;
};

bool PatternScanner::separator(mTimePattern& p, size_t pos, size_t n) {
    char c = m_upper[pos];
    char next = upperAt(pos + n);
    if (n > 1 || p.count == 0 || isDateSeparatorChar(next))
        return false;
    m_lastSeparator = c;
    INT4 prev = previousType(p);
    if (prev == TIME_YEAR || prev == TIME_MONTH || prev == TIME_MONTH_ABBREVIATED ||
        prev == TIME_MONTH_FULL || prev == TIME_DAY) {
        if (c == ':' || (next != 'D' && next != 'M' && next != 'Y'))
            return false;
        if (!m_dateSeparatorTaken) {
            p.dateSeparator.assign(1, c);
            m_dateSeparatorTaken = true;
            return true;
        }
        return p.dateSeparator == std::string(1, c);
    }
    if (prev == TIME_HOUR || prev == TIME_MINUTE) {
        if (c != ':')
            return false;
        p.timeSeparator = ':';
        m_timeSeparatorGiven = true;
    }
    return true;
}

// "A" run: " AM/PM", "am/pm", " A/P", "a" and the like.
bool PatternScanner::designator(mTimePattern& p, size_t pos, size_t n, size_t& next) {
    if (n != 1 || m_upper[pos] != 'A')
        return false;
    bool lower = m_typed[pos] == 'a';
    bool blank = pos > 0 && m_upper[pos - 1] == ' ';
    std::string rest = m_upper.substr(pos + 1);
    int base;
    if (rest.empty()) {
        base = 4;
        next = pos + 1;
    } else if (rest.compare(0, 2, "/P") == 0 && rest.size() == 2) {
        base = 4;
        next = pos + 3;
    } else if (rest == "M/PM") {
        base = 0;
        next = pos + 5;
    } else {
        return false;
    }
    p.amPmStyle = base + (blank ? 0 : 2) + (lower ? 1 : 0);
    p.is24Hour = false;
    return true;
}

bool PatternScanner::localeDesignator(mTimePattern& p, size_t pos, size_t& next) {
    const std::string& am = m_locale.am;
    if (am.empty() || m_locale.pm.empty() || m_upper[pos] != am[0])
        return false;
    std::string expected = am + "/" + m_locale.pm;
    if (m_upper.substr(pos) != expected)
        return false;
    bool blank = pos > 0 && m_upper[pos - 1] == ' ';
    bool lower = m_typed.substr(pos) == m_locale.amLower + "/" + m_locale.pmLower;
    p.amPmStyle = (blank ? 8 : 10) + (lower ? 1 : 0);
    p.is24Hour = false;
    next = m_upper.size();
    return true;
}

bool PatternScanner::week(mTimePattern& p, size_t pos, size_t n, size_t& next) {
    if (upperAt(pos + n) != 'K' || p.mHas(TIME_WEEK_LABEL_FIRST) || p.mHas(TIME_WEEK_NUMBER_FIRST) ||
        p.mHas(TIME_MONTH) || p.mHas(TIME_MONTH_ABBREVIATED) || p.mHas(TIME_MONTH_FULL) || p.mHas(TIME_DAY))
        return false;
    if (n == 2 || n == 3) {
        if (p.count != 0 || !add(p, TIME_WEEK_NUMBER_FIRST, static_cast<INT2>(n - 1)))
            return false;
        next = pos + n + 1;
    } else if (n == 1) {
        size_t w = pos + 2;
        size_t count = 0;
        while (upperAt(w + count) == 'W')
            ++count;
        if (count < 1 || count > 2 || !add(p, TIME_WEEK_LABEL_FIRST, static_cast<INT2>(count)))
            return false;
        next = w + count;
    } else {
        return false;
    }
    p.dateSeparator = mWeekPatternLabel(m_locale);
    return true;
}

bool PatternScanner::month(mTimePattern& p, size_t pos, size_t n) {
    INT4 prev = previousType(p);
    if (prev == TIME_HOUR || upperAt(pos + n) == ':') {
        if (n != 2 || p.mHas(TIME_MINUTE))
            return false;
        return add(p, TIME_MINUTE, 2);
    }
    if (p.mHas(TIME_MONTH) || p.mHas(TIME_MONTH_ABBREVIATED) || p.mHas(TIME_MONTH_FULL) ||
        p.mHas(TIME_QUARTER_LABEL_LAST) || p.mHas(TIME_QUARTER_LABEL_FIRST_NUMBER) ||
        p.mHas(TIME_WEEK_LABEL_FIRST) || p.mHas(TIME_WEEK_NUMBER_FIRST))
        return false;
    if (n <= 2)
        return add(p, TIME_MONTH, static_cast<INT2>(n));
    if (n == 3)
        return add(p, TIME_MONTH_ABBREVIATED, 3);
    if (n == 4)
        return add(p, TIME_MONTH_FULL, 4);
    return false;
}

bool PatternScanner::scan(mTimePattern& p) {
    size_t pos = 0;
    while (pos < m_upper.size()) {
        char c = m_upper[pos];
        size_t n = 1;
        while (pos + n < m_upper.size() && m_upper[pos + n] == c)
            ++n;
        size_t next = pos + n;
        bool ok = true;
        if (c == ' ' || (c == ',' && mGetInputDecimal() == '.')) {
            // blanks, and commas while the decimal character is ".", stand for themselves
        } else if (isDateSeparatorChar(c)) {
            ok = separator(p, pos, n);
        } else if (c == 'A' || c == 'P') {
            ok = c == 'A' && designator(p, pos, n, next);
        } else if (c == 'D') {
            ok = n <= 2 && !p.mHas(TIME_DAY) && !p.mHas(TIME_QUARTER_LABEL_LAST) &&
                 !p.mHas(TIME_QUARTER_LABEL_FIRST_NUMBER) && !p.mHas(TIME_WEEK_LABEL_FIRST) &&
                 !p.mHas(TIME_WEEK_NUMBER_FIRST) && add(p, TIME_DAY, static_cast<INT2>(n));
        } else if (c == 'H') {
            ok = n <= 2 && !p.mHas(TIME_HOUR) && add(p, TIME_HOUR, static_cast<INT2>(n));
        } else if (c == 'M') {
            ok = month(p, pos, n);
        } else if (c == 'Q') {
            ok = n == 2 && !p.mHas(TIME_QUARTER_LABEL_LAST) && !p.mHas(TIME_QUARTER_LABEL_FIRST_NUMBER) &&
                 !p.mHas(TIME_MONTH) && !p.mHas(TIME_MONTH_ABBREVIATED) && !p.mHas(TIME_MONTH_FULL) &&
                 !p.mHas(TIME_DAY);
            if (ok) {
                p.dateSeparator = mQuarterPatternLabel(m_locale);
                if (m_typed[pos] == 'Q')
                    ok = add(p, TIME_QUARTER_LABEL_LAST, 1);
                else
                    ok = p.count == 0 && add(p, TIME_QUARTER_LABEL_FIRST_NUMBER, 1);
            }
        } else if (c == 'S') {
            if (n != 2)
                ok = false;
            else if (!p.mHas(TIME_SECOND))
                ok = add(p, TIME_SECOND, 2);
            else
                ok = previousType(p) == TIME_SECOND && m_lastSeparator == mGetInputDecimal() &&
                     add(p, TIME_HUNDREDTHS, 2);
        } else if (c == 'W') {
            ok = week(p, pos, n, next);
        } else if (c == 'Y') {
            INT4 prev = previousType(p);
            ok = (n == 2 || n == 4) && !p.mHas(TIME_YEAR) && prev != TIME_QUARTER_LABEL_LAST &&
                 prev != TIME_WEEK_LABEL_FIRST && add(p, TIME_YEAR, static_cast<INT2>(n));
        } else if (mIsCharAlpha(c)) {
            ok = localeDesignator(p, pos, next);
        } else {
            ok = false;
        }
        if (!ok)
            return false;
        pos = next;
    }
    return true;
}

// The rules that look at the whole list of elements.
bool checkOrder(const mTimePattern& p, bool timeSeparatorGiven, const mTimePatternLocale& locale) {
    bool quarterOrWeek = p.mHas(TIME_QUARTER_LABEL_LAST) || p.mHas(TIME_QUARTER_LABEL_FIRST_NUMBER) ||
                         p.mHas(TIME_WEEK_LABEL_FIRST) || p.mHas(TIME_WEEK_NUMBER_FIRST);
    if (quarterOrWeek &&
        (!p.is24Hour || p.mKind() != TIME_KIND_DATE || !mIsPatternLabel(p.dateSeparator, locale)))
        return false;
    bool timeSeen = false, hourSeen = false, minuteSeen = false, secondSeen = false, hundredthsSeen = false;
    int dateParts = 0, clockParts = 0;
    for (int i = 0; i < p.count; ++i) {
        INT4 t = p.elements[i].type;
        switch (t) {
        case TIME_YEAR:
        case TIME_MONTH:
        case TIME_MONTH_ABBREVIATED:
        case TIME_MONTH_FULL:
        case TIME_DAY:
            if (timeSeen)
                return false;
            ++dateParts;
            break;
        case TIME_HOUR:
            if (minuteSeen || secondSeen || hundredthsSeen)
                return false;
            hourSeen = timeSeen = true;
            ++clockParts;
            break;
        case TIME_MINUTE:
            if (secondSeen || hundredthsSeen)
                return false;
            minuteSeen = timeSeen = true;
            ++clockParts;
            break;
        case TIME_SECOND:
            if ((hourSeen && !minuteSeen) || hundredthsSeen)
                return false;
            secondSeen = timeSeen = true;
            ++clockParts;
            break;
        case TIME_HUNDREDTHS:
            if ((hourSeen && !minuteSeen) || (minuteSeen && !secondSeen))
                return false;
            hundredthsSeen = timeSeen = true;
            break;
        default:
            break;
        }
    }
    if (dateParts >= 2 && p.dateSeparator.empty())
        return false;
    if (clockParts >= 2 && !timeSeparatorGiven)
        return false;
    if (p.count == 2 &&
        (p.elements[0].type == TIME_MONTH_ABBREVIATED || p.elements[0].type == TIME_MONTH_FULL) &&
        p.elements[1].type == TIME_HOUR)
        return false;
    if (!p.is24Hour && !p.mHas(TIME_HOUR))
        return false;
    return true;
}

const char* canonicalElement(const mTimeElement& e) {
    switch (e.type) {
    case TIME_YEAR:
        return e.width == 2 ? "yy" : "yyyy";
    case TIME_QUARTER_LABEL_LAST:
        return "Qq";
    case TIME_QUARTER_LABEL_FIRST_NUMBER:
        return "qQ";
    case TIME_MONTH:
        return e.width == 2 ? "mm" : "m";
    case TIME_MONTH_ABBREVIATED:
        return "mmm";
    case TIME_MONTH_FULL:
        return "mmmm";
    case TIME_WEEK_LABEL_FIRST:
        return e.width == 2 ? "Wkww" : "Wkw";
    case TIME_WEEK_NUMBER_FIRST:
        return e.width == 2 ? "wwWk" : "wWk";
    case TIME_DAY:
        return e.width == 2 ? "dd" : "d";
    case TIME_HOUR:
        return e.width == 2 ? "hh" : "h";
    case TIME_MINUTE:
    case TIME_SECOND:
    case TIME_HUNDREDTHS:
        return e.type == TIME_MINUTE ? "mm" : "ss";
    default:
        return "";
    }
}

void setField(UINT4& word, int lowBit, int width, UINT4 value) {
    mSetBits(&word, lowBit, width, value);
}

UINT4 getField(UINT4 word, int lowBit, int width) {
    return mGetBits(word, lowBit + width - 1, width);
}

// Bit position of the type field of element i (0-based); its width field follows 4 bits higher.
struct ElementBits {
    int word, low;
};
ElementBits typeBits(int i) {
    static const ElementBits bits[kMaxTimeElements] = {{0, 4}, {0, 12}, {0, 20}, {0, 28},
                                                       {1, 4}, {1, 12}, {1, 20}};
    return bits[i];
}
ElementBits widthBits(int i) {
    static const ElementBits bits[kMaxTimeElements] = {{0, 8}, {0, 16}, {0, 24}, {1, 0},
                                                       {1, 8}, {1, 16}, {1, 24}};
    return bits[i];
}

} // namespace

bool mTimePattern::mHas(INT4 type) const {
    for (int i = 0; i < count; ++i)
        if (elements[i].type == type)
            return true;
    return false;
}

INT4 mTimePattern::mKind() const {
    bool date = false, time = false;
    for (int i = 0; i < count; ++i) {
        date = date || mIsDateElement(elements[i].type);
        time = time || mIsTimeElement(elements[i].type);
    }
    if (date && time)
        return TIME_KIND_DATE_TIME;
    return time ? TIME_KIND_TIME : TIME_KIND_DATE;
}

std::string mQuarterPatternLabel(const mTimePatternLocale& locale) {
    return locale.usEnglish ? "Q" : "T";
}

std::string mWeekPatternLabel(const mTimePatternLocale& locale) {
    // The string table does not change while the program runs: each label is read once.
    auto load = [](int id) {
        std::string label;
        bool loaded = host::loadString(static_cast<uint32_t>(id), label) && !label.empty();
        return loaded ? label : std::string("Wk");
    };
    static const std::string us = load(STR_WEEK_LABEL_US), other = load(STR_WEEK_LABEL_OTHER);
    return locale.usEnglish ? us : other;
}

bool mIsPatternLabel(const std::string& separator, const mTimePatternLocale& locale) {
    if (separator.empty())
        return false;
    std::string s = upperText(separator);
    return s == upperText(mQuarterPatternLabel(locale)) || s == upperText(mWeekPatternLabel(locale));
}

bool mParsePatternText(const char* text, const mTimePatternLocale& locale, mTimePattern& out) {
    if (!text)
        return false;
    std::string raw(text);
    if (raw.size() > static_cast<size_t>(kMaxPatternTextLength))
        return false;
    std::string typed = mTrimmed(raw);
    if (typed.empty())
        return false;
    mTimePattern p;
    p.timeSeparator = ':';
    PatternScanner scanner(typed, locale);
    if (!scanner.scan(p) || p.count == 0)
        return false;
    if (!checkOrder(p, scanner.timeSeparatorGiven(), locale))
        return false;
    if (p.is24Hour)
        p.amPmStyle = 0;
    out = p;
    return true;
}

std::string mBuildPatternText(const mTimePattern& p, const mTimePatternLocale& locale) {
    std::string text;
    bool label = mIsPatternLabel(p.dateSeparator, locale);
    int count = std::min<int>(p.count, kMaxTimeElements);
    for (int i = 0; i < count; ++i) {
        const mTimeElement& e = p.elements[i];
        if (i > 0) {
            INT4 prev = p.elements[i - 1].type;
            if (mIsDateElement(e.type)) {
                if (!label)
                    text += p.dateSeparator;
            } else if (mIsDateElement(prev)) {
                text += ' ';
            } else if (e.type != TIME_HUNDREDTHS && p.timeSeparator) {
                text += p.timeSeparator;
            }
        }
        if (e.type == TIME_HUNDREDTHS)
            text += mGetOutputDecimal();
        text += canonicalElement(e);
    }
    if (!p.is24Hour && p.mKind() != TIME_KIND_DATE) {
        switch (p.amPmStyle) {
        case 0:
            text += " AM/PM";
            break;
        case 1:
            text += " am/pm";
            break;
        case 2:
            text += "AM/PM";
            break;
        case 3:
            text += "am/pm";
            break;
        case 4:
            text += " A/P";
            break;
        case 5:
            text += " a/p";
            break;
        case 6:
            text += "A/P";
            break;
        case 7:
            text += "a/p";
            break;
        case 8:
            text += " " + locale.am + "/" + locale.pm;
            break;
        case 9:
            text += " " + locale.amLower + "/" + locale.pmLower;
            break;
        case 10:
            text += locale.am + "/" + locale.pm;
            break;
        case 11:
            text += locale.amLower + "/" + locale.pmLower;
            break;
        default:
            break;
        }
    }
    return text;
}

mTimePackedFormat mPackPattern(const mTimePattern& p) {
    mTimePackedFormat packed;
    UINT4* w = packed.words;
    int count = std::clamp<int>(p.count, 0, kMaxTimeElements);
    setField(w[0], 0, 3, static_cast<UINT4>(count));
    setField(w[0], 3, 1, p.is24Hour ? 1u : 0u);
    for (int i = 0; i < count; ++i) {
        ElementBits t = typeBits(i), wd = widthBits(i);
        setField(w[t.word], t.low, 4, static_cast<UINT4>(p.elements[i].type));
        setField(w[wd.word], wd.low, 4, static_cast<UINT4>(p.elements[i].width));
    }
    auto byteOf = [](char c) { return static_cast<UINT4>(static_cast<unsigned char>(c)); };
    setField(w[2], 0, 8, p.dateSeparator.size() > 0 ? byteOf(p.dateSeparator[0]) : 0u);
    setField(w[2], 8, 8, p.dateSeparator.size() > 1 ? byteOf(p.dateSeparator[1]) : 0u);
    setField(w[2], 16, 8, byteOf(p.timeSeparator));
    setField(w[2], 24, 8, static_cast<UINT4>(p.amPmStyle));
    return packed;
}

mTimePattern mUnpackPattern(const mTimePackedFormat& packed) {
    const UINT4* w = packed.words;
    mTimePattern p;
    p.count = static_cast<INT2>(std::min<UINT4>(getField(w[0], 0, 3), kMaxTimeElements));
    p.is24Hour = getField(w[0], 3, 1) != 0;
    for (int i = 0; i < p.count; ++i) {
        ElementBits t = typeBits(i), wd = widthBits(i);
        p.elements[i].type = static_cast<INT4>(getField(w[t.word], t.low, 4));
        p.elements[i].width = static_cast<INT2>(getField(w[wd.word], wd.low, 4));
    }
    p.dateSeparator.clear();
    for (int shift : {0, 8}) {
        char c = static_cast<char>(getField(w[2], shift, 8));
        if (c == '\0')
            break;
        p.dateSeparator += c;
    }
    p.timeSeparator = static_cast<char>(getField(w[2], 16, 8));
    p.amPmStyle = static_cast<INT4>(getField(w[2], 24, 8));
    return p;
}
