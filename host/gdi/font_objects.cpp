#include "host/gdi/font_objects.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <strings.h>
#include <system_error>
#include <vector>

namespace host::gdi {
namespace {

// Design metrics of the faces that draw the program's fonts, in font units (from the faces'
// OS/2 tables: units per em, Windows ascent and descent, average width of the regular and the
// bold face), and the file that shows a face is installed.
struct Family {
    const char* name;
    const char* file;
    int32_t unitsPerEm, ascent, descent, averageRegular, averageBold;
};

constexpr std::array<Family, 6> kFamilies{{
    {"Liberation Sans", "LiberationSans-Regular.ttf", 2048, 1854, 434, 1187, 1248},
    {"Liberation Serif", "LiberationSerif-Regular.ttf", 2048, 1825, 443, 1124, 1180},
    {"Liberation Mono", "LiberationMono-Regular.ttf", 2048, 1705, 615, 1229, 1229},
    {"DejaVu Sans", "DejaVuSans.ttf", 2048, 1901, 483, 1038, 1173},
    {"DejaVu Serif", "DejaVuSerif.ttf", 2048, 1901, 483, 1050, 1159},
    {"DejaVu Sans Mono", "DejaVuSansMono.ttf", 2048, 1901, 483, 1233, 1233},
}};

// The faces the program names and the installed faces that draw them, preferred first.
struct Substitution {
    const char* face;
    const char* first;
    const char* second;
};

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSansFallback = "DejaVu Sans";

constexpr std::array<Substitution, 7> kSubstitutions{{
    {"Courier New", "Liberation Mono", "DejaVu Sans Mono"},
    {"Courier", "Liberation Mono", "DejaVu Sans Mono"},
    {"Arial", kSans, kSansFallback},
    {"MS Sans Serif", kSans, kSansFallback},
    {"System", kSans, kSansFallback},
    {"Times New Roman", "Liberation Serif", "DejaVu Serif"},
    {"Times", "Liberation Serif", "DejaVu Serif"},
}};

bool sameName(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

const Family* familyNamed(const std::string& name) {
    for (const Family& f : kFamilies)
        if (sameName(name, f.name))
            return &f;
    return nullptr;
}

constexpr FontObject kStockSystemFont = 1;
constexpr FontObject kFirstObject = 0x100;

struct Objects {
    std::map<FontObject, LogicalFont> fonts;
    FontObject next = kFirstObject;
};

Objects& objects() {
    static Objects o;
    return o;
}

const LogicalFont& stockSystemSpec() {
    static const LogicalFont spec = [] {
        LogicalFont f;
        f.height = 16;
        f.weight = FW_BOLD;
        f.pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        f.face = "System";
        return f;
    }();
    return spec;
}

// The families whose files lie in the font folders, looked for once.
std::optional<std::set<std::string>>& installedOverride() {
    static std::optional<std::set<std::string>> o;
    return o;
}

std::set<std::string> scanFontFolders() {
    std::vector<std::filesystem::path> folders{"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        folders.emplace_back(std::filesystem::path(data) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
        folders.emplace_back(std::filesystem::path(home) / ".fonts");
    }
    std::set<std::string> found;
    for (const auto& folder : folders) {
        std::error_code ec;
        auto it = std::filesystem::recursive_directory_iterator(
            folder, std::filesystem::directory_options::skip_permission_denied, ec);
        for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const std::string file = it->path().filename().string();
            for (const Family& f : kFamilies)
                if (file == f.file)
                    found.insert(f.name);
        }
    }
    return found;
}

bool isInstalled(const char* family) {
    auto& override = installedOverride();
    if (!override)
        override = scanFontFolders();
    return override->count(family) != 0;
}

int32_t scaled(int32_t units, double pixels, int32_t per) {
    return static_cast<int32_t>(std::lround(units * pixels / per));
}

} // namespace

FontObject createFontObject(const LogicalFont& font) {
    Objects& o = objects();
    while (o.fonts.count(o.next) != 0 || o.next < kFirstObject)
        ++o.next;
    const FontObject handle = o.next++;
    o.fonts.emplace(handle, font);
    return handle;
}

FontObject stockSystemFont() {
    return kStockSystemFont;
}

bool deleteFontObject(FontObject font) {
    return font != kStockSystemFont && objects().fonts.erase(font) != 0;
}

bool isFontObject(FontObject font) {
    return font == kStockSystemFont || objects().fonts.count(font) != 0;
}

bool fontObjectSpec(FontObject font, LogicalFont& out) {
    if (font == kStockSystemFont) {
        out = stockSystemSpec();
        return true;
    }
    const auto it = objects().fonts.find(font);
    if (it == objects().fonts.end())
        return false;
    out = it->second;
    return true;
}

std::string installedFace(const std::string& face) {
    for (const Substitution& s : kSubstitutions)
        if (sameName(face, s.face)) {
            if (isInstalled(s.first) || !isInstalled(s.second))
                return s.first;
            return s.second;
        }
    if (const Family* f = familyNamed(face); f && isInstalled(f->name))
        return f->name;
    return isInstalled(kSans) || !isInstalled(kSansFallback) ? kSans : kSansFallback;
}

bool fontObjectMetrics(FontObject font, TextMetrics& out) {
    LogicalFont spec;
    if (!fontObjectSpec(font, spec))
        return false;
    const Family* family = familyNamed(installedFace(spec.face));
    if (family == nullptr) // a face of another maker: the sans face's proportions
        family = familyNamed(kSans);
    const int32_t cell = family->ascent + family->descent;
    int32_t em = 0;
    out = TextMetrics{};
    if (spec.height > 0) {
        out.height = spec.height;
        out.ascent = scaled(family->ascent, spec.height, cell);
        em = scaled(family->unitsPerEm, spec.height, cell);
    } else {
        em = spec.height < 0 ? -spec.height : 12;
        out.ascent = scaled(family->ascent, em, family->unitsPerEm);
        out.height = out.ascent + scaled(family->descent, em, family->unitsPerEm);
    }
    out.internalLeading = out.height - em;
    const int32_t average = spec.weight >= FW_SEMIBOLD ? family->averageBold : family->averageRegular;
    out.averageWidth = spec.width != 0 ? std::abs(spec.width) : scaled(average, em, family->unitsPerEm);
    return true;
}

int32_t heightForPoints(int32_t pointTenths) {
    return -static_cast<int32_t>(std::lround(std::abs(pointTenths) * 96.0 / 720.0));
}

int32_t pointsForHeight(int32_t height) {
    return static_cast<int32_t>(std::lround(std::abs(height) * 720.0 / 96.0));
}

void setInstalledFamiliesForTests(const std::string* families) {
    auto& override = installedOverride();
    if (families == nullptr) {
        override.reset();
        return;
    }
    override.emplace();
    std::size_t start = 0;
    while (start <= families->size()) {
        const std::size_t end = std::min(families->find(';', start), families->size());
        if (end > start)
            override->insert(families->substr(start, end - start));
        start = end + 1;
    }
}

std::size_t fontObjectCount() {
    return objects().fonts.size();
}

void resetFontObjects() {
    // Handles are not given again, so a handle kept from before stays no font object.
    objects().fonts.clear();
}

} // namespace host::gdi
