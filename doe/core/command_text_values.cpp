#include "doe/core/command_text_values.h"

#include "command/common_format.h"
#include "doe/core/design_block.h"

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

void mAppendFactorLevels(std::string& text, const CmDesignBlock& d, const std::vector<bool>& selected,
                         const std::string& head) {
    std::string levels = head;
    std::size_t count = levels.size();
    auto put = [&levels, &count](const std::string& value, std::size_t width) {
        if (count + width > 80) {
            mDropTrailingBlanks(levels);
            levels += " &\n";
            count = 0;
        }
        levels += value + " ";
        count += width + 1;
    };
    for (std::size_t i = 0; i < d.factors.size(); ++i) {
        if (i >= selected.size() || !selected[i])
            continue;
        const CmDesignFactor& f = d.factors[i];
        if (f.text) {
            put("\"" + f.lowText + "\"", f.lowText.size() + 3);
            put("\"" + f.highText + "\"", f.highText.size() + 3);
        } else {
            const std::vector<double> pair = {f.low, f.high};
            const std::string low = mValueInGroupFormat(f.low, pair),
                              high = mValueInGroupFormat(f.high, pair);
            put(low, low.size());
            put(high, high.size());
        }
    }
    mDropTrailingBlanks(levels);
    text += levels + ";\n";
}
