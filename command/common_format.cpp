#include "command/common_format.h"

#include <algorithm>
#include <cstdio>

void mGetCommonFormatString(const double* values, INT4 count, std::string& format) {
    INT4 decimals = 0;
    for (INT4 i = 0; values && i < count; ++i) {
        char text[400];
        std::snprintf(text, sizeof text, "% 15.15f", values[i]);
        std::string trial(text);
        const size_t point = trial.find('.');
        if (point == std::string::npos)
            continue;
        const size_t last = trial.find_last_not_of('0');
        decimals = std::max<INT4>(decimals, last > point ? static_cast<INT4>(last - point) : 0);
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
