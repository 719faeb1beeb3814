#include "command/common_format.h"

#include <algorithm>
#include <cstdio>

void mGetCommonFormatString(const double* values, INT4 count, std::string& format) {
    INT4 decimals = 0;
    for (INT4 i = 0; values && i < count; ++i) {
        char text[400];
        std::snprintf(text, sizeof text, "% 15.15f", values[i]);
        const std::string full(text);
        const size_t point = full.find('.');
        if (point == std::string::npos)
            continue;
        // Only the first 17 characters (sign or blank, then the digits a double holds) are the
        // value's own: it is read rounded to the decimals that stand among them, so that its
        // binary error (15.86 prints as 15.859999999999999) gives no decimals of its own.
        const int kept = std::clamp<int>(16 - static_cast<int>(point), 0, 15);
        std::snprintf(text, sizeof text, "% .*f", kept, values[i]);
        const std::string trial(text);
        const size_t shownPoint = trial.find('.');
        const size_t last = trial.find_last_not_of('0');
        if (shownPoint != std::string::npos && last != std::string::npos && last > shownPoint)
            decimals = std::max<INT4>(decimals, static_cast<INT4>(last - shownPoint));
    }
    format = "%." + std::to_string(decimals) + "f";
}

std::string mFormatWithCommonFormat(double value) {
    std::string format;
    mGetCommonFormatString(&value, 1, format);
    char text[400];
    std::snprintf(text, sizeof text, format.c_str(), value);
    return text;
}
