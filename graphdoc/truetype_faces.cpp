#include "graphdoc/truetype_faces.h"

#include <algorithm>
#include <cctype>

namespace ged {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::string> builtIn() {
    return {"Arial", "Courier New", "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "Times New Roman"};
}

std::vector<std::string>& faces() {
    static std::vector<std::string> table = builtIn();
    return table;
}

} // namespace

void mGEBuildTrueTypeTable(const std::vector<std::string>& given) {
    std::vector<std::string> table;
    for (const std::string& face : given.empty() ? builtIn() : given)
        if (!face.empty())
            table.push_back(face);
    std::sort(table.begin(), table.end(),
              [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    table.erase(std::unique(table.begin(), table.end(),
                            [](const std::string& a, const std::string& b) { return lower(a) == lower(b); }),
                table.end());
    faces() = std::move(table);
}

const char* mGEGetTrueTypeName(INT4 position) {
    if (position < 0 || static_cast<std::size_t>(position) >= faces().size())
        return nullptr;
    return faces()[static_cast<std::size_t>(position)].c_str();
}

INT4 mGEGetTrueTypePosition(std::string_view face) {
    if (face.empty())
        return -1;
    const std::string wanted = lower(face);
    for (std::size_t i = 0; i < faces().size(); ++i)
        if (lower(faces()[i]) == wanted)
            return static_cast<INT4>(i);
    return -1;
}

} // namespace ged
