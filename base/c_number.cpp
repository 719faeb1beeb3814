#include "base/c_number.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace zul {
namespace {

locale_t cLocale() {
    static locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

std::string charsOf(double value, std::chars_format form, int precision) {
    char buffer[400]; // a fixed form of the largest double with a few decimals fits
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, form, precision);
    if (ec != std::errc())
        return std::string();
    return std::string(buffer, end);
}

} // namespace

std::string formatFixed(double value, int decimals) {
    return charsOf(value, std::chars_format::fixed, decimals < 0 ? 6 : decimals);
}

std::string formatGeneral(double value, int precision) {
    return charsOf(value, std::chars_format::general, precision < 0 ? 6 : precision == 0 ? 1 : precision);
}

double parseLeadingDouble(const char* text, const char** end) {
    if (!text) {
        if (end)
            *end = text;
        return 0;
    }
    char* stop = nullptr;
    double value = ::strtod_l(text, &stop, cLocale());
    if (end)
        *end = stop;
    return value;
}

long long parseLeadingInteger(const char* text, const char** end) {
    if (!text) {
        if (end)
            *end = text;
        return 0;
    }
    char* stop = nullptr;
    long long value = ::strtoll_l(text, &stop, 10, cLocale());
    if (end)
        *end = stop;
    return value;
}

} // namespace zul
