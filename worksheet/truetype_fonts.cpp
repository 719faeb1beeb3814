#include "worksheet/truetype_fonts.h"

#include "base/assert.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// An entry holds a face name of at most 63 characters and its terminator.
constexpr std::size_t kEntrySize = 64;

std::vector<std::string> builtInFaces() {
    return {"Arial", "Courier New", "Symbol", "Times New Roman", "Wingdings"};
}

std::vector<std::string>& table() {
    static std::vector<std::string> t = builtInFaces();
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
    t.clear();
    for (const std::string& face : faces.empty() ? builtInFaces() : faces) {
        if (face.size() >= kEntrySize) {
            mAssert("mStrLen( (char*)lplf->elfFullName ) < sizeof ( TTNAME )", __FILE__, __LINE__);
            break;
        }
        if (!face.empty())
            t.push_back(face);
    }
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
    if (face.empty())
        return -1;
    for (size_t i = 0; i < t.size(); ++i)
        if (sameFace(t[i], face))
            return static_cast<INT4>(i);
    return -1;
}

void mGetTrueTypeNameE(const INT4& position, char* field, INT4& length) {
    const INT4 size = std::max<INT4>(length, 0);
    const char* name = mGetTrueTypeName(position);
    const INT4 nameLength = name != nullptr ? static_cast<INT4>(std::strlen(name)) : 0;
    if (field != nullptr && size > 0) {
        std::memset(field, ' ', static_cast<size_t>(size));
        std::memcpy(field, name != nullptr ? name : "", static_cast<size_t>(std::min(nameLength, size)));
    }
    length = std::min(nameLength, size);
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
