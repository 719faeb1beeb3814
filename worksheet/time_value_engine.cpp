// The numeric engine's entry points on the shared date/time instance: arguments by reference,
// texts as fixed-length blank-padded fields (address and length).
#include "base/system.h"
#include "worksheet/engine_constants.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr LONG32 kEngineTextLimit = 80;

// The first `length` characters of a field (at most 80), as zero-terminated text.
std::string fieldText(const char* text, LONG32 length) {
    if (!text || length <= 0)
        return {};
    return std::string(text, static_cast<size_t>(std::min(length, kEngineTextLimit)));
}

// Writes the text into a field of `fieldLength` characters, blank-padded; the text's length
// (cut to the field) is returned.
LONG32 putField(const std::string& text, char* field, LONG32 fieldLength) {
    if (!field || fieldLength <= 0)
        return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(fieldLength));
    std::memset(field, ' ', static_cast<size_t>(fieldLength));
    std::memcpy(field, text.data(), n);
    return static_cast<LONG32>(n);
}

enum class Projection { Value, Date, Clock };

void checkOrParse(Projection projection, LONG32 mode, const char* text, LONG32 length, double value,
                  double& out, LONG32& flag) {
    out = mGetConstsXMiss();
    flag = 0;
    double v = value;
    if (mode == 1) {
        g_TimeCls.mRebuildPattern();
        if (!g_TimeCls.mParseValue(fieldText(text, length).c_str(), v) || v == mGetConstsXMiss())
            return;
    } else {
        std::string shown;
        g_TimeCls.mFormatValue(value, false, shown);
        if (shown == "*")
            return;
    }
    flag = 1;
    switch (projection) {
    case Projection::Value:
        out = v;
        break;
    case Projection::Date:
        out = std::trunc(v);
        break;
    case Projection::Clock:
        out = v - std::trunc(v);
        break;
    }
}

} // namespace

void mRebuildTimePattern() {
    g_TimeCls.mRebuildPattern();
}
void mUseDatePatternOnly() {
    g_TimeCls.mUseDatePattern();
}
void mUseTimePatternOnly() {
    g_TimeCls.mUseTimePattern();
}
void mInitTimeFromLocale() {
    g_TimeCls.mInitFromLocale();
}

LONG32 mSetTimePatternF(const char* text, const LONG32& length) {
    std::string pattern = fieldText(text, length);
    mTranslateFromLocalDateTime(pattern.data());
    return g_TimeCls.mSetPattern(pattern.c_str()) ? 1 : 0;
}

void mGetTimePatternF(char* text, const LONG32& fieldLength, LONG32& textLength, LONG32& width) {
    std::string canonical;
    bool hasDate = false, hasTime = false;
    g_TimeCls.mGetPatternWidth(canonical, width, hasDate, hasTime);
    textLength = putField(canonical, text, fieldLength);
}

void mGetTimeFormatBits(UINT4& word0, UINT4& word1, UINT4& word2) {
    UINT4 packed[3];
    g_TimeCls.mPackFormat(packed);
    word0 = packed[0];
    word1 = packed[1];
    word2 = packed[2];
}

void mSetTimeFormatBits(const UINT4& word0, const UINT4& word1, const UINT4& word2) {
    const UINT4 packed[3] = {word0, word1, word2};
    g_TimeCls.mUnpackFormat(packed);
}

INT4 mDetectTimeSeries(const double* values, const LONG32& count, const UINT4* packed, double& start,
                       double& span) {
    const UINT4 none[3] = {0, 0, 0};
    return g_TimeCls.mDetectSeries(values, count, packed ? packed : none, start, span);
}

void mAddTimeInterval(const double& steps, const INT4& unit, const double& start, double& out) {
    g_TimeCls.mAddInterval(steps, unit, start, out);
}

double mCountTimeSteps(const double& start, const double& end, const double& step, const INT4& unit) {
    return g_TimeCls.mCountSteps(start, end, step, unit);
}

void mFormatTimeValueF(const double& value, const LONG32& dayNumber, char* text, const LONG32& fieldLength,
                       LONG32& outLength) {
    std::string shown;
    g_TimeCls.mFormatValue(value, dayNumber == 1, shown);
    outLength = putField(shown, text, std::min(fieldLength, kEngineTextLimit));
}

LONG32 mParseTimeValueF(const char* text, const LONG32& length, double& value) {
    return g_TimeCls.mParseValue(fieldText(text, length).c_str(), value) ? 1 : 0;
}

void mNowF(double& value) {
    value = g_TimeCls.mNow();
}
void mTodayF(double& value) {
    value = g_TimeCls.mToday();
}
void mTimeOfDayF(double& value) {
    value = g_TimeCls.mTimeOfDay();
}

void mTimeValueF(const LONG32& mode, const char* text, const LONG32& length, const double& value, double& out,
                 LONG32& flag) {
    checkOrParse(Projection::Value, mode, text, length, value, out, flag);
}

void mTimeDateF(const LONG32& mode, const char* text, const LONG32& length, const double& value, double& out,
                LONG32& flag) {
    checkOrParse(Projection::Date, mode, text, length, value, out, flag);
}

void mTimeClockF(const LONG32& mode, const char* text, const LONG32& length, const double& value, double& out,
                 LONG32& flag) {
    checkOrParse(Projection::Clock, mode, text, length, value, out, flag);
}

INT4 mFormatTimePartF(const double& value, const INT4& code, const LONG32& fieldLength, char* text) {
    std::string part;
    INT4 number = g_TimeCls.mFormatPart(value, code, part);
    putField(part, text, fieldLength);
    return number;
}
