#include "io/excel/excel_dates.h"

#include <cmath>
#include <string>

namespace kio {

namespace {

struct PatternStyle {
    const char* pattern;
    int style;
};

constexpr PatternStyle kStyles[] = {
    {"m/d/yy", 1},         {"mm/d/yy", 1},       {"mm/dd/yy", 1},       {"m/dd/yy", 1},
    {"d-mmm-yy", 2},       {"dd-mmm-yy", 2},     {"d-mmm", 3},          {"dd-mmm", 3},
    {"mmm-yy", 4},         {"h:mm AM/PM", 5},    {"h:mm am/pm", 5},     {"h:mm:ss AM/PM", 6},
    {"hh:mm:ss AM/PM", 6}, {"h:mm:ss am/pm", 6}, {"hh:mm:ss am/pm", 6}, {"h:mm", 7},
    {"hh:mm", 7},          {"h:mm:ss", 8},       {"hh:mm:ss", 8},       {"m/d/yy h:mm", 9},
    {"m/d/yy hh:mm", 9},   {"mm/dd/yy h:mm", 9}, {"mm/dd/yy hh:mm", 9},
};

int styleOfPattern(const std::string& pattern) {
    for (const PatternStyle& entry : kStyles)
        if (pattern == entry.pattern)
            return entry.style;
    return 0;
}

} // namespace

int dateStyleFor(IoDateTime* time, double value) {
    const double whole = std::trunc(value);
    if (time) {
        if (int style = styleOfPattern(time->mPatternText()))
            return style;
        if (whole == 0)
            time->mUseTimePart();
        else if (whole == value)
            time->mUseDatePart();
        else
            time->mRebuildPattern();
        if (int style = styleOfPattern(time->mPatternText()))
            return style;
    }
    if (whole == value)
        return 1;
    if (whole == 0)
        return 8;
    return 9;
}

} // namespace kio
