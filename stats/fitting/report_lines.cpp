#include "stats/fitting/report_lines.h"

#include "services/number_format.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>

namespace regline {

void errorLine(std::string_view text) {
    mPutErrorLine(text);
}

void forcedLine(std::string_view text) {
    mLinePutText(text);
    mLineEndAsError();
}

void line(std::string_view text) {
    mLinePutText(text);
    mLineEnd();
}

std::string padded(const std::string& text, std::size_t width, bool right) {
    if (text.size() >= width)
        return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

void putPadded(const std::string& text, std::size_t width) {
    mLinePutText(text);
    if (text.size() < width)
        mLineSkip(static_cast<INT4>(width - text.size()));
}

INT4 decimalsFor(double x, INT4 digits) {
    if (isMissing(x) || !std::isfinite(x))
        return 0;
    INT4 integerDigits = 0, decimals = 0;
    mFormatNumberEngine(x, digits, integerDigits, decimals);
    return std::max<INT4>(decimals, 0);
}

std::string fittedText(double v) {
    char field[16] = {};
    INT4 width = 0;
    mFittedField(v, 12, 7, field, width);
    std::string text(field, static_cast<std::size_t>(std::max<INT4>(width, 0)));
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? text : text.substr(first);
}

void crossLabels(std::vector<std::string>& labels, const std::vector<std::string>& next) {
    std::vector<std::string> crossed;
    for (const std::string& a : labels)
        for (const std::string& b : next)
            crossed.push_back(a.empty() ? b : (b.empty() ? a : a + "*" + b));
    labels = std::move(crossed);
}

} // namespace regline
