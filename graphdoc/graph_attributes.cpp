#include "graphdoc/graph_attributes.h"

#include "base/assert.h"
#include "base/plain_text.h"
#include "graphdoc/graph_colors.h"
#include "graphdoc/truetype_faces.h"
#include "graphdoc/user_options.h"
#include "host/gfx/gfx.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace ged {

namespace gfx = host::gfx;

const std::array<const char*, MAX_MARKER_INDEX> kMarkerSymbols = {
    "o",    "+",   "x",   "*",   ".",  "@",   "(.)", "(+)", "(x)",  "(())",
    "[]",   "[*]", "[.]", "[x]", "<>", "<*>", "<.>", "<+>", "/\\",  "/*\\",
    "/.\\", "|>",  "|*>", "|.>", "<|", "<*|", "<.|", "\\/", "\\*/", "\\./"};
const std::array<const char*, MAX_FILL_INDEX> kFillPatterns = {"none", "solid", "/", "\\", "<>",
                                                               "=",    "|",     "#", ":",  "[]"};
const std::array<const char*, MAX_LINE_INDEX> kLineTypes = {"none", "---", "- -",  "...",
                                                            "-.-",  "-..", "-...", "-- --"};
const std::array<const char*, kBuiltInFontCount> kBuiltInFonts = {"times new roman", "arial", "courier new",
                                                                  "symbol", "wingdings"};

namespace {

constexpr const char* kFontEnding = "-GDI-VECTOR";
constexpr std::size_t kFontEndingLength = 11;

const char* onOff(bool on) {
    return on ? "on" : "off";
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The index of `value` in `table` (exact comparison). A value in no entry is reported with
// `failure` and gives `fallback`, a valid index, so that applying the record still works.
template <std::size_t N>
INT2 indexIn(const std::array<const char*, N>& table, const std::string& value, const char* failure,
             INT2 fallback) {
    for (std::size_t i = 0; i < N; ++i)
        if (value == table[i])
            return static_cast<INT2>(i);
    mAssert(failure, __FILE__, __LINE__);
    return fallback;
}

// The line type a kit line pattern draws. The kit reads a pattern written out over more
// repetitions as the same dashes ("----" is "---", "-.-." is "-.-"), and the graph drawers write
// those longer forms: they are the same types here.
INT2 lineTypeOf(const std::string& pattern) {
    const auto only = [&pattern](char c) {
        return !pattern.empty() && pattern.find_first_not_of(c) == std::string::npos;
    };
    if (only('-') || equalNoCase(pattern, "solid"))
        return 1;
    if (only('.'))
        return 3;
    if (pattern == "-.-.")
        return 4;
    if (pattern == "-..-..")
        return 5;
    return indexIn(kLineTypes, pattern, "iIndex < MAX_LINE_INDEX", 1);
}

// The segment's net value of a single-valued attribute, or `missing` when nothing sets it.
std::string netText(std::string_view family, const char* missing) {
    const auto v = gfx::showNet(family);
    return v ? mTrimmed(*v) : std::string(missing);
}

float netReal(std::string_view family, float missing) {
    const auto v = gfx::showNet(family);
    return v ? static_cast<float>(mReadKitReal(*v)) : missing;
}

bool localSingle(std::string_view family) {
    return gfx::showLocal(family).has_value();
}

// The colour index a kit colour text names: "index N", else the nearest table entry of an
// "r=.. g=.. b=.." colour or a colour name.
INT2 colourIndexOf(const std::string& value) {
    std::string v;
    for (char c : value)
        v += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v.rfind("index", 0) == 0) {
        const double n = mReadKitReal(std::string_view(v).substr(5));
        const INT4 i = static_cast<INT4>(n);
        return static_cast<INT2>(i >= 0 && i < MAX_COLOR_INDEX ? i : 1);
    }
    static const std::pair<const char*, INT2> named[] = {
        {"white", 0}, {"black", 1},   {"red", 2},    {"green", 3}, {"blue", 4},
        {"cyan", 5},  {"magenta", 6}, {"yellow", 7}, {"grey", 14}, {"gray", 14}};
    for (const auto& [name, index] : named)
        if (v == name)
            return index;
    float rgb[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const char key[3] = {"rgb"[k], '=', 0};
        const auto at = v.find(key);
        if (at != std::string::npos)
            rgb[k] = static_cast<float>(mReadKitReal(std::string_view(v).substr(at + 2)));
    }
    return static_cast<INT2>(mGEGetColorIndexFromRGB(rgb[0], rgb[1], rgb[2]));
}

void setAngle(float angle) {
    mSetUserReal("Angle", angle);
}

} // namespace

std::string mKitFontName(INT4 font) {
    const char* face = nullptr;
    if (font >= 0 && font < kBuiltInFontCount)
        face = kBuiltInFonts[static_cast<std::size_t>(font)];
    else if (font >= kBuiltInFontCount)
        face = mGEGetTrueTypeName(font - kBuiltInFontCount);
    if (!face)
        face = kBuiltInFonts[1];
    return std::string(face) + kFontEnding;
}

COLORATTRIBUTE mMakeColorAttribute(INT4 index) {
    if (index < 0 || index >= MAX_COLOR_INDEX) {
        mAssert("(0 <= iIndex) && (iIndex < MAX_COLOR_INDEX )", __FILE__, __LINE__);
        index = 0;
    }
    return {1, static_cast<INT2>(index)};
}

bool mIsSetLocally(std::string_view attribute, std::string_view key) {
    if (attribute != "color" && attribute != "text font" && attribute != "visibility" &&
        attribute != "user options") {
        mAssert("known attribute", __FILE__, __LINE__);
        return false;
    }
    return gfx::showLocal(attribute, key).has_value();
}

COLORATTRIBUTE mReadColorAttribute(std::string_view kind) {
    COLORATTRIBUTE c;
    const auto v = gfx::showNet("color", kind);
    c.iIndex = v ? colourIndexOf(mTrimmed(*v)) : 1;
    c.bSet = mIsSetLocally("color", kind) ? 1 : 0;
    return c;
}

Visibility mReadVisibility(std::string_view kind) {
    Visibility v;
    const auto shown = gfx::showNet("visibility", kind);
    v.visible = shown && equalNoCase(mTrimmed(*shown), "off") ? 0 : 1;
    v.set = mIsSetLocally("visibility", kind);
    if (!v.set && (kind == "faces" || kind == "edges"))
        v.set = mIsSetLocally("visibility", "polygons");
    return v;
}

void mApplyMarkerAttribute(const MARKERATTRIBUTE& m) {
    const INT4 symbol = std::clamp<INT4>(m.iSymbol, 0, MAX_MARKER_INDEX - 1);
    gfx::setMarkerSymbol(kMarkerSymbols[static_cast<std::size_t>(symbol)]);
    gfx::setColorByIndex("markers", m.color.iIndex);
    gfx::setMarkerSize(m.fSize);
    gfx::setVisibility(std::string("markers=") + onOff(m.bVisible != 0));
    setAngle(m.fAngle);
}

void mApplyLineAttribute(const LINEATTRIBUTE& l, bool edge) {
    const std::string kinds = edge ? "edges" : "lines";
    const INT4 type = std::clamp<INT4>(l.iType, 0, MAX_LINE_INDEX - 1);
    if (type != 0) {
        if (edge)
            gfx::setEdgePattern(kLineTypes[static_cast<std::size_t>(type)]);
        else
            gfx::setLinePattern(kLineTypes[static_cast<std::size_t>(type)]);
    }
    gfx::setColorByIndex(kinds, l.color.iIndex);
    if (edge) {
        gfx::setColorByIndex("face contrast", l.color.iIndex);
        gfx::setEdgeWeight(l.fWeight);
    } else {
        gfx::setLineWeight(l.fWeight);
    }
    if (l.bMesh && l.bVisible)
        gfx::setVisibility("edges=mesh quads only");
    else
        gfx::setVisibility(kinds + "=" + onOff(l.bVisible != 0));
    if (!edge) {
        // Arrow heads are polygons inside the line's segment: filled in the line's colour and
        // not pickable on their own.
        gfx::setFacePattern("solid");
        gfx::setEdgePattern("---");
        gfx::setColorByIndex("faces, edges", l.color.iIndex);
        gfx::setEdgeWeight(1.0f);
        gfx::setVisibility("faces=on,edges=on");
        gfx::setSelectability("polygons=off");
        mSetUserInteger("ArrowDir", l.iArrowDir);
        mSetUserInteger("ArrowStyle", l.iArrowStyle);
    }
    setAngle(l.fAngle);
}

void hmSolidFillKludge() {
    if (mShowUserInteger("SolidFill") == 0)
        return;
    const bool same = mReadColorAttribute("edges").iIndex == mReadColorAttribute("faces").iIndex;
    gfx::setFacePattern(same ? "/" : "solid");
}

void mApplyFillAttribute(const FILLATTRIBUTE& f) {
    mApplyLineAttribute(f.edge, true);
    const INT4 pattern = std::clamp<INT4>(f.iPattern, 0, MAX_FILL_INDEX - 1);
    if (pattern != 0) {
        gfx::setFacePattern(kFillPatterns[static_cast<std::size_t>(pattern)]);
        mSetUserInteger("SolidFill", pattern == 1 ? 1 : 0);
    }
    gfx::setColorByIndex("faces", f.faceColor.iIndex);
    gfx::setVisibility(std::string("faces=") + onOff(f.bFacesVisible != 0));
    setAngle(f.fAngle);
    mSetUserInteger("Polygon", f.iPolygon);
    mSetUserInteger("SolidFill", f.iSolidFill);
    hmSolidFillKludge();
}

void mApplyTextAttribute(const TEXTATTRIBUTE& t) {
    gfx::setTextFont("name=" + mKitFontName(t.iFont));
    gfx::setTextFont("size=" + mKitReal(t.fSize) + " sru");
    gfx::setColorByIndex("text", t.color.iIndex);
    setAngle(t.fAngle);
}

MARKERATTRIBUTE mReadMarkerAttribute() {
    MARKERATTRIBUTE m;
    m.iSymbol = indexIn(kMarkerSymbols, netText("marker symbol", "o"), "iIndex < MAX_MARKER_INDEX", 0);
    m.bSymbolSet = localSingle("marker symbol") ? 1 : 0;
    m.color = mReadColorAttribute("markers");
    m.fSize = netReal("marker size", 1.0f);
    m.bSizeSet = localSingle("marker size") ? 1 : 0;
    const Visibility v = mReadVisibility("markers");
    m.bVisible = v.visible;
    m.bVisibilitySet = v.set;
    m.fAngle = static_cast<float>(mShowUserReal("Angle"));
    return m;
}

LINEATTRIBUTE mReadLineAttribute(bool edge) {
    const std::string name = edge ? "edge" : "line";
    const std::string kinds = name + "s";
    LINEATTRIBUTE l;
    l.iType = lineTypeOf(netText(name + " pattern", "---"));
    l.bTypeSet = localSingle(name + " pattern") ? 1 : 0;
    l.color = mReadColorAttribute(kinds);
    l.fWeight = netReal(name + " weight", 1.0f);
    l.bWeightSet = localSingle(name + " weight") ? 1 : 0;
    const Visibility v = mReadVisibility(kinds);
    l.bVisible = v.visible;
    l.bVisibilitySet = v.set;
    if (!v.visible)
        l.iType = 0;
    l.bMesh = 0;
    l.iArrowDir = static_cast<INT2>(mShowUserInteger("ArrowDir"));
    l.iArrowStyle = static_cast<INT2>(mShowUserInteger("ArrowStyle"));
    l.fAngle = static_cast<float>(mShowUserReal("Angle"));
    return l;
}

FILLATTRIBUTE mReadFillAttribute() {
    FILLATTRIBUTE f;
    f.edge = mReadLineAttribute(true);
    f.iPattern = indexIn(kFillPatterns, netText("face pattern", "solid"), "iIndex < MAX_FILL_INDEX", 1);
    f.bPatternSet = localSingle("face pattern") ? 1 : 0;
    f.faceColor = mReadColorAttribute("faces");
    const Visibility v = mReadVisibility("faces");
    f.bFacesVisible = v.visible;
    f.bVisibilitySet = v.set;
    if (!v.visible)
        f.iPattern = 0;
    f.fAngle = static_cast<float>(mShowUserReal("Angle"));
    f.iPolygon = static_cast<INT2>(mShowUserInteger("Polygon"));
    f.iSolidFill = static_cast<INT2>(mShowUserInteger("SolidFill"));
    return f;
}

TEXTATTRIBUTE mReadTextAttribute() {
    TEXTATTRIBUTE t;
    std::string face = mTrimmed(gfx::showNet("text font", "name").value_or(""));
    face = face.size() >= kFontEndingLength ? face.substr(0, face.size() - kFontEndingLength) : std::string();
    t.iFont = -1;
    for (INT4 i = 0; i < kBuiltInFontCount; ++i)
        if (face == kBuiltInFonts[static_cast<std::size_t>(i)])
            t.iFont = static_cast<INT2>(i);
    if (t.iFont < 0)
        t.iFont = static_cast<INT2>(mGEGetTrueTypePosition(face) + kBuiltInFontCount);
    t.bFontSet = mIsSetLocally("text font", "name") ? 1 : 0;
    t.color = mReadColorAttribute("text");
    t.fSize = static_cast<float>(mReadKitReal(gfx::showNet("text font", "size").value_or("")));
    t.bSizeSet = mIsSetLocally("text font", "size") ? 1 : 0;
    t.fAngle = static_cast<float>(mShowUserReal("Angle"));
    return t;
}

} // namespace ged
