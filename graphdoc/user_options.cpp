#include "graphdoc/user_options.h"

#include "base/engine_text.h"
#include "host/gfx/gfx.h"

#include <charconv>
#include <cstdio>

namespace ged {

namespace gfx = host::gfx;

void mSetUserInteger(std::string_view name, INT4 value) {
    gfx::setUserOptions(std::string(name) + " = " + std::to_string(value));
}

INT4 mShowUserInteger(std::string_view name) {
    const auto text = gfx::showOneUserOption(name);
    if (!text || text->empty())
        return 0;
    std::size_t i = 0;
    while (i < text->size() && (*text)[i] == ' ')
        ++i;
    INT4 value = 0;
    const char* first = text->data() + i;
    if (i < text->size() && *first == '+')
        ++first;
    std::from_chars(first, text->data() + text->size(), value);
    return value;
}

void mSetUserReal(std::string_view name, double value) {
    gfx::setUserOptions(std::string(name) + " = " + mKitReal(value));
}

double mShowUserReal(std::string_view name) {
    const auto text = gfx::showOneUserOption(name);
    return text ? mReadKitReal(*text) : 0.0;
}

bool mToKitDecimal(std::string& text) {
    const std::size_t at = text.find(mGetOutputDecimal());
    if (at == std::string::npos)
        return false;
    text[at] = '.';
    return true;
}

bool mToLocaleDecimal(std::string& text) {
    const std::size_t at = text.find('.');
    if (at == std::string::npos)
        return false;
    text[at] = mGetOutputDecimal();
    return true;
}

std::string mKitReal(double value) {
    // The process keeps the "C" locale, so printf's decimal point is already '.'.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

double mReadKitReal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    std::from_chars(text.data() + i, text.data() + text.size(), value);
    return value;
}

bool mOpenKitDriver() {
    if (gfx::showAlias("?driver").empty())
        gfx::defineAlias("?driver", "/driver");
    return gfx::openSegment("?driver") != 0;
}

} // namespace ged
