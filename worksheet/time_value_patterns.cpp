// mTimeCls: the current pattern, its packed form and display width, the regional defaults and the
// two process-wide pattern lists that the date/time preference page edits.
#include "base/engine_text.h"
#include "base/plain_text.h"
#include "base/system.h"
#include "worksheet/time_locale.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kPatternListLimit = 150;

struct PatternLists {
    std::vector<std::string> lists[2];
    size_t cursors[3] = {0, 0, 0};
};

PatternLists& patternLists() {
    static PatternLists lists;
    return lists;
}

bool validList(INT4 list) {
    return list == 0 || list == 1;
}

std::string lowerText(std::string s) {
    for (char& c : s)
        c = mToLower(c);
    return s;
}

std::string upperTrimmed(const std::string& s) {
    std::string t = mTrimmed(s, " \t");
    for (char& c : t)
        c = mToUpper(c);
    return t;
}

void dropTrailingNonLetter(std::string& s) {
    if (!s.empty() && !mIsCharAlpha(s.back()))
        s.pop_back();
}

} // namespace

mTimeCls g_TimeCls;

mTimeCls::mTimeCls() {
    mInitFromLocale();
}

mTimePatternLocale mTimeCls::patternLocale() const {
    return {m_localeAM.str(), m_localePM.str(), m_localeAMLower.str(), m_localePMLower.str(),
            mTimeLocaleIsUSEnglish()};
}

bool mTimeCls::mParsePattern(const char* text, mTimePattern& out) const {
    return mParsePatternText(text, patternLocale(), out);
}

std::string mTimeCls::mBuildPatternText(const mTimePattern& pattern) const {
    return ::mBuildPatternText(pattern, patternLocale());
}

void mTimeCls::applyPattern(const mTimePattern& pattern, const std::string& text) {
    m_pattern = pattern;
    m_patternText = text;
}

bool mTimeCls::mSetPattern(const char* text) {
    if (!text || mTrimmed(text, " \t").empty())
        return false;
    mTimePattern p;
    if (!mParsePattern(text, p))
        return false;
    applyPattern(p, mTrimmed(text, " \t"));
    return true;
}

void mTimeCls::mRebuildPattern() {
    mSetPattern((m_localeDatePattern + " " + m_localeTimePattern).c_str());
}
void mTimeCls::mUseDatePattern() {
    mSetPattern(m_localeDatePattern.c_str());
}
void mTimeCls::mUseTimePattern() {
    mSetPattern(m_localeTimePattern.c_str());
}

void mTimeCls::mGetPatternWidth(std::string& text, LONG32& width, bool& hasDate, bool& hasTime) const {
    text = mBuildPatternText(m_pattern);
    hasDate = hasTime = false;
    width = -1;
    for (int i = 0; i < m_pattern.count; ++i) {
        const mTimeElement& e = m_pattern.elements[i];
        hasDate = hasDate || mIsDateElement(e.type);
        hasTime = hasTime || mIsTimeElement(e.type);
        if (e.type == TIME_WEEK_LABEL_FIRST || e.type == TIME_WEEK_NUMBER_FIRST)
            width += m_pattern.count == 1 ? 5 : 4;
        else
            width += 1;
        if (e.type == TIME_MONTH_ABBREVIATED || e.type == TIME_MONTH_FULL) {
            size_t longest = 0;
            for (int m = 1; m <= 12; ++m) {
                const mMonthNameSet& names = mGetMonthNameSet(m);
                longest =
                    std::max(longest, (e.type == TIME_MONTH_FULL ? names.full : names.abbreviated).size());
            }
            width += static_cast<LONG32>(longest);
        } else {
            width += e.width == 1 ? 2 : e.width;
        }
    }
    if (hasTime && !m_pattern.is24Hour)
        width += static_cast<LONG32>(designatorText(true).size());
}

void mTimeCls::mPackFormat(UINT4 packed[3]) const {
    mTimePackedFormat p = mPackPattern(m_pattern);
    std::copy(p.words, p.words + 3, packed);
}

bool mTimeCls::mUnpackFormat(const UINT4 packed[3]) {
    mTimePackedFormat p;
    std::copy(packed, packed + 3, p.words);
    std::string text = mBuildPatternText(mUnpackPattern(p));
    return mSetPattern(text.c_str());
}

void mTimeCls::mInitFromLocale() {
    const mTimeLocaleInfo& locale = mGetTimeLocale();
    INT4 day = 0, hundredths = 0;
    mSplitTimeValue(mNow(), day, hundredths);
    m_referenceDay = day;
    m_referenceTime = hundredths;
    m_firstDayOfWeek = static_cast<INT2>(std::clamp(locale.firstDayOfWeek, 0, 6));
    for (INT4 kind = 0; kind < 3; ++kind)
        mResetPatternCursor(kind);

    std::string date;
    for (char c : lowerText(locale.shortDatePattern))
        if (c != ' ')
            date += c;
    dropTrailingNonLetter(date);
    m_localeDatePattern = date;

    m_fixedAM = "AM";
    m_fixedPM = "PM";
    m_fixedAMLower = "am";
    m_fixedPMLower = "pm";
    m_localeAM = upperTrimmed(locale.am);
    m_localePM = upperTrimmed(locale.pm);
    m_localeAMLower = lowerText(m_localeAM.str());
    m_localePMLower = lowerText(m_localePM.str());

    std::string time = lowerText(mTrimmed(locale.timePattern, " \t"));
    std::string trimmedAM = mTrimmed(locale.am, " \t"), trimmedPM = mTrimmed(locale.pm, " \t");
    bool either = trimmedAM.empty() || trimmedPM.empty();
    bool upperForm = !trimmedAM.empty() && mIsCharUpper(trimmedAM[0]);
    if (time.size() >= 2 && time.compare(time.size() - 2, 2, "tt") == 0) {
        time.resize(time.size() - 2);
        if (either)
            time += "AM/PM";
        else
            time += upperForm ? m_localeAM.str() + "/" + m_localePM.str()
                              : m_localeAMLower.str() + "/" + m_localePMLower.str();
    } else if (!time.empty() && time.back() == 't') {
        time.pop_back();
        if (either)
            time += "A/P";
        else
            time += upperForm ? std::string(1, m_localeAM[0]) + "/" + m_localePM[0]
                              : std::string(1, m_localeAMLower[0]) + "/" + m_localePMLower[0];
    }
    dropTrailingNonLetter(time);
    m_localeTimePattern = time;

    mRebuildPattern();

    // The fallback patterns tried when text does not fit the current pattern.
    std::vector<std::string> builtIn{m_localeDatePattern + " h:mm:ss", "m/d/yy  h:mm:ss"};
    mTimePattern localeDate;
    bool dateParsed = mParsePattern(m_localeDatePattern.c_str(), localeDate);
    if (!(dateParsed && localeDate.count == 3 && localeDate.elements[1].type == TIME_MONTH_ABBREVIATED))
        builtIn.push_back("d-mmm-yy  h:mm:ss");
    if (!(dateParsed && localeDate.count == 2 && localeDate.elements[0].type == TIME_MONTH_ABBREVIATED &&
          localeDate.elements[0].width == 3 && localeDate.elements[1].width <= 2))
        builtIn.push_back("mmm-yy  h:mm:ss");
    builtIn.push_back(m_localeTimePattern);
    m_builtInCount = static_cast<INT4>(builtIn.size());
    for (size_t i = 0; i < 12; ++i)
        m_builtIn[i] = i < builtIn.size() ? builtIn[i] : std::string();
    m_builtIn[10] = m_localeDatePattern;
    m_builtIn[11] = m_localeTimePattern;

    for (const std::string& text : builtIn)
        mAddToPatternList(text.c_str(), 0);
    mCopyPatternList(0);
}

// ---- pattern lists ----

bool mTimeCls::mAddToPatternList(const char* text, INT4 list) {
    if (!text || !validList(list))
        return false;
    mTimePattern p;
    if (!mParsePattern(text, p))
        return false;
    std::string canonical = mBuildPatternText(p);
    std::vector<std::string>& entries = patternLists().lists[list];
    for (const std::string& entry : entries)
        if (mStrCompareIgnore(entry.c_str(), text) == 0 ||
            mStrCompareIgnore(entry.c_str(), canonical.c_str()) == 0)
            return true;
    if (entries.size() >= kPatternListLimit)
        return false;
    entries.push_back(canonical);
    return true;
}

bool mTimeCls::mRemoveFromPatternList(const char* text, INT4 list) {
    if (!text || !validList(list))
        return false;
    std::vector<std::string>& entries = patternLists().lists[list];
    auto it = std::find(entries.begin(), entries.end(), std::string(text));
    if (it == entries.end())
        return false;
    entries.erase(it);
    return true;
}

void mTimeCls::mCopyPatternList(INT4 direction) {
    INT4 from = direction == 1 ? 1 : 0, to = 1 - from;
    std::vector<std::string> source = patternLists().lists[from];
    patternLists().lists[to].clear();
    for (const std::string& text : source)
        mAddToPatternList(text.c_str(), to);
}

bool mTimeCls::mNextPatternOfKind(INT4 kind, std::string& out, INT4 list) {
    if (kind < 0 || kind > 2 || !validList(list))
        return false;
    PatternLists& lists = patternLists();
    const std::vector<std::string>& entries = lists.lists[list];
    for (size_t i = lists.cursors[kind]; i < entries.size(); ++i) {
        mTimePattern p;
        if (mParsePattern(entries[i].c_str(), p) && p.mKind() == kind) {
            out = entries[i];
            lists.cursors[kind] = i + 1;
            return true;
        }
    }
    lists.cursors[kind] = entries.size();
    return false;
}

void mClearPatternLists() {
    patternLists().lists[0].clear();
    patternLists().lists[1].clear();
}

void mResetPatternCursor(INT4 kind) {
    if (kind >= 0 && kind < 3)
        patternLists().cursors[kind] = 0;
}

LONG32 mPatternListCount(INT4 list) {
    return validList(list) ? static_cast<LONG32>(patternLists().lists[list].size()) : 0;
}

std::string mPatternListEntry(INT4 list, LONG32 i) {
    if (!validList(list) || i < 0 || i >= mPatternListCount(list))
        return {};
    return patternLists().lists[list][static_cast<size_t>(i)];
}

void mResetTimeState() {
    mSetTimeLocale(mBuiltInTimeLocale());
    mResetTimeNames();
    patternLists() = PatternLists{};
    g_TimeCls = mTimeCls();
}
