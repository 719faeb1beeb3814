#include "app/text_compare.h"

#include "base/engine_text.h"

#include <algorithm>
#include <string_view>

namespace {

std::string_view trimmed(const char* text, INT4 length) {
    if (text == nullptr || length <= 0)
        return {};
    std::string_view view(text, static_cast<size_t>(length));
    const size_t end = view.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : view.substr(0, end + 1);
}

// -1, 0 or 1 as `a` sorts before, with or after `b` (bytes unsigned; a prefix sorts first).
template <typename Map> INT4 order(std::string_view a, std::string_view b, Map map) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = map(a[i]);
        const unsigned char y = map(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace

INT4 mCompareTexts(const char* a, const INT4& lengthA, const char* b, const INT4& lengthB) {
    const std::string_view x = trimmed(a, lengthA);
    const std::string_view y = trimmed(b, lengthB);
    const INT4 exact = order(x, y, [](char c) { return static_cast<unsigned char>(c); });
    if (exact == 0)
        return 0;
    const INT4 folded = order(x, y, [](char c) { return static_cast<unsigned char>(mToUpper(c)); });
    return folded == 0 ? exact : 2 * folded;
}
