#include "worksheet/truetype_fonts.h"

#include <algorithm>
#include <cctype>

namespace {
std::vector<std::string>& table() {
    static std::vector<std::string> t;
    static bool built = false;
    if (!built) {
        built = true;
        t = {"Arial", "Courier New", "Symbol", "Times New Roman", "Wingdings"};
    }
    return t;
}

bool sameFace(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

void mBuildTrueTypeTable(const std::vector<std::string>& faces) {
    auto& t = table();
    t = faces.empty()
            ? std::vector<std::string>{"Arial", "Courier New", "Symbol", "Times New Roman", "Wingdings"}
            : faces;
    for (auto& f : t)
        f = f.substr(0, 63);
    std::sort(t.begin(), t.end());
    t.erase(std::unique(t.begin(), t.end()), t.end());
}

const char* mGetTrueTypeName(INT4 position) {
    auto& t = table();
    return position >= 0 && position < static_cast<INT4>(t.size()) ? t[static_cast<size_t>(position)].c_str()
                                                                   : nullptr;
}

INT4 mGetTrueTypePosition(std::string_view face) {
    auto& t = table();
    for (size_t i = 0; i < t.size(); ++i)
        if (sameFace(t[i], face))
            return static_cast<INT4>(i);
    return -1;
}

void mGetTrueTypePositionE(const char* name, const INT4& length, INT4& position) {
    if (table().empty() || !name) {
        position = -1;
        return;
    }
    std::string_view n(name, static_cast<size_t>(std::max<INT4>(length, 0)));
    while (!n.empty() && n.back() == ' ')
        n.remove_suffix(1);
    position = mGetTrueTypePosition(n);
}

void mFreeTrueTypeTable() {
    table().clear();
}
