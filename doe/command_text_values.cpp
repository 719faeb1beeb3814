#include "doe/command_text_values.h"

#include "command/common_format.h"

#include <cstdio>

std::string mTextWithoutBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

void mDropTrailingBlanks(std::string& text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
}

std::string mValueInGroupFormat(double value, const std::vector<double>& group) {
    std::string format;
    mGetCommonFormatString(group.data(), static_cast<INT4>(group.size()), format);
    char field[64];
    std::snprintf(field, sizeof field, format.c_str(), value);
    return mTextWithoutBlanks(field);
}

std::string mColumnText(INT4 column) {
    return "C" + std::to_string(column);
}
