// Attributes of segments: local values, net values through owners, styles and locks, and the
// kit's named attribute setters built on them.
#include "host/gfx/gfx_state.h"

namespace host::gfx {
namespace detail {

namespace {
// Options that a group option of the same family covers when it is looked up.
bool coveredBy(std::string_view option, std::string_view group) {
    if (group == "everything")
        return true;
    if (group == "geometry")
        return option != "windows" && option != "window contrast" && !option.starts_with("cut");
    return false;
}

const std::string* lookupHere(const Seg* s, const std::string& family, const std::string& option) {
    auto f = s->attrs.find(family);
    if (f == s->attrs.end())
        return nullptr;
    if (auto o = f->second.find(option); o != f->second.end())
        return &o->second;
    if (!option.empty())
        for (const char* g : {"geometry", "everything"})
            if (coveredBy(option, g))
                if (auto o = f->second.find(g); o != f->second.end())
                    return &o->second;
    return nullptr;
}

const std::string* lookupWithStyles(const Seg* s, const std::string& family, const std::string& option,
                                    int depth) {
    if (const std::string* v = lookupHere(s, family, option))
        return v;
    if (depth > 8)
        return nullptr;
    for (const std::string& st : s->styles)
        if (Seg* styleSeg = resolve(st, false))
            if (const std::string* v = lookupWithStyles(styleSeg, family, option, depth + 1))
                return v;
    return nullptr;
}

bool lockedHere(const Seg* s, const std::string& family, const std::string& option) {
    auto f = s->locks.find(family);
    return f != s->locks.end() && (f->second.count("") || f->second.count(option));
}
} // namespace

std::optional<std::string> localValue(const Seg* s, std::string_view family, std::string_view option) {
    const std::string* v = lookupHere(s, normName(family), normName(option));
    return v ? std::optional<std::string>(*v) : std::nullopt;
}

std::optional<std::string> netValue(const Seg* s, std::string_view familyIn, std::string_view optionIn) {
    std::string family = normName(familyIn), option = normName(optionIn);
    std::vector<const Seg*> chain;
    for (const Seg* c = s; c; c = c->parent)
        chain.push_back(c);
    // A lock high up wins over everything below it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (*it != s && lockedHere(*it, family, option))
            if (const std::string* v = lookupWithStyles(*it, family, option, 0))
                return *v;
    // A style segment that locks the option makes its value win over the segment's own (a
    // highlight shared by many segments through one style).
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const std::string& st : (*it)->styles)
            if (const Seg* styleSeg = resolve(st, false); styleSeg && lockedHere(styleSeg, family, option))
                if (const std::string* v = lookupHere(styleSeg, family, option))
                    return *v;
    for (const Seg* c : chain)
        if (const std::string* v = lookupWithStyles(c, family, option, 0))
            return *v;
    return std::nullopt;
}

} // namespace detail

using namespace detail;

namespace {
Seg* needOpen(std::string_view what) {
    Seg* s = openSeg();
    if (!s)
        report(201, 2, "No segment is open to set " + std::string(what));
    return s;
}

// Families whose value is one text rather than a list of options.
bool singleValued(const std::string& family) {
    static const std::set<std::string> single = {
        "text alignment", "text path",      "line pattern",  "edge pattern", "face pattern",
        "line weight",    "edge weight",    "marker symbol", "marker size",  "window",
        "window frame",   "window pattern", "color map"};
    return single.count(family) != 0;
}

void setOn(Seg* s, const std::string& family, std::string_view options) {
    auto& fam = s->attrs[family];
    if (singleValued(family)) {
        fam[""] = trim(options);
        return;
    }
    auto parsed = parseOptions(options);
    if (parsed.empty()) {
        report(202, 1, "An empty option list for " + family);
        return;
    }
    for (auto& [name, value] : parsed) {
        if (name == "everything" || (name == "geometry" && family != "user options")) {
            const std::string group = name;
            std::erase_if(fam, [&](auto& kv) { return kv.first != group && coveredBy(kv.first, group); });
        }
        // A bare "on" or "off" (no option named) speaks for everything.
        if ((name == "on" || name == "off") && value == "on" && family == "visibility") {
            fam.clear();
            fam["everything"] = name;
            continue;
        }
        fam[name] = value;
    }
}
} // namespace

void setAttribute(std::string_view family, std::string_view options) {
    if (Seg* s = needOpen(family))
        setOn(s, normName(family), options);
}

void setAttributeAt(std::string_view path, std::string_view family, std::string_view options) {
    Seg* s = resolve(path, false);
    if (!s) {
        report(203, 2, "No segment \"" + std::string(path) + "\" to set " + std::string(family));
        return;
    }
    setOn(s, normName(family), options);
}

void unsetAttribute(std::string_view family, std::string_view option) {
    Seg* s = needOpen(family);
    if (!s)
        return;
    std::string f = normName(family);
    if (option.empty())
        s->attrs.erase(f);
    else if (auto it = s->attrs.find(f); it != s->attrs.end()) {
        it->second.erase(normName(option));
        if (it->second.empty())
            s->attrs.erase(it);
    }
}

std::optional<std::string> showLocal(std::string_view family, std::string_view option) {
    Seg* s = openSeg();
    return s ? localValue(s, family, option) : std::nullopt;
}

std::optional<std::string> showNet(std::string_view family, std::string_view option) {
    Seg* s = openSeg();
    return s ? netValue(s, family, option) : std::nullopt;
}

std::optional<std::string> showNetAt(std::string_view path, std::string_view family,
                                     std::string_view option) {
    Seg* s = resolve(path, false);
    return s ? netValue(s, family, option) : std::nullopt;
}

void setAttributeLock(std::string_view family, std::string_view option) {
    if (Seg* s = needOpen("a lock"))
        s->locks[normName(family)].insert(normName(option));
}

void unsetAttributeLock(std::string_view family, std::string_view option) {
    if (Seg* s = needOpen("a lock")) {
        auto it = s->locks.find(normName(family));
        if (it == s->locks.end())
            return;
        it->second.erase(normName(option));
        if (it->second.empty())
            s->locks.erase(it);
    }
}

void setColor(std::string_view options) {
    setAttribute("color", options);
}

void setColorByIndex(std::string_view kinds, int index) {
    std::string opts;
    for (const std::string& k : splitList(kinds))
        opts += (opts.empty() ? "" : ", ") + k + " = index " + std::to_string(index);
    if (opts.empty()) {
        report(204, 1, "No geometry kinds for a colour");
        return;
    }
    setAttribute("color", opts);
}

void setColorMap(std::string_view colors) {
    setAttribute("color map", colors);
}
void setVisibility(std::string_view options) {
    setAttribute("visibility", options);
}
void setSelectability(std::string_view options) {
    setAttribute("selectability", options);
}
void setHeuristics(std::string_view options) {
    setAttribute("heuristics", options);
}
void setRenderingOptions(std::string_view options) {
    setAttribute("rendering options", options);
}
void setDriverOptions(std::string_view options) {
    setAttribute("driver options", options);
}
void setTextFont(std::string_view options) {
    setAttribute("text font", options);
}
void setTextAlignment(std::string_view alignment) {
    setAttribute("text alignment", alignment);
}

void setTextPath(float x, float y, float z) {
    setAttribute("text path", fmtReal(x) + " " + fmtReal(y) + " " + fmtReal(z));
}

void setLinePattern(std::string_view pattern) {
    setAttribute("line pattern", pattern);
}
void setEdgePattern(std::string_view pattern) {
    setAttribute("edge pattern", pattern);
}
void setFacePattern(std::string_view pattern) {
    setAttribute("face pattern", pattern);
}
void setLineWeight(float weight) {
    setAttribute("line weight", fmtReal(weight));
}
void setEdgeWeight(float weight) {
    setAttribute("edge weight", fmtReal(weight));
}
void setMarkerSymbol(std::string_view symbol) {
    setAttribute("marker symbol", symbol);
}
void setMarkerSize(float size) {
    setAttribute("marker size", fmtReal(size));
}

void setWindow(float left, float right, float bottom, float top) {
    if (!(left < right) || !(bottom < top)) {
        report(205, 2, "A window needs left < right and bottom < top");
        return;
    }
    setAttribute("window",
                 exactReal(left) + " " + exactReal(right) + " " + exactReal(bottom) + " " + exactReal(top));
}

void setWindowFrame(std::string_view onOff) {
    setAttribute("window frame", onOff);
}
void setWindowPattern(std::string_view pattern) {
    setAttribute("window pattern", pattern);
}
void setUserOptions(std::string_view options) {
    setAttribute("user options", options);
}
void unsetUserOption(std::string_view name) {
    unsetAttribute("user options", name);
}

void setUserValue(long value) {
    if (Seg* s = needOpen("a user value"))
        s->userValue = value;
}

long showUserValue() {
    Seg* s = openSeg();
    return s && s->userValue ? *s->userValue : 0;
}

std::optional<std::string> showOneUserOption(std::string_view name) {
    return showLocal("user options", name);
}

std::optional<std::string> showOneNetUserOption(std::string_view name) {
    return showNet("user options", name);
}

std::string showUserOptions() {
    Seg* s = openSeg();
    std::string out;
    if (!s)
        return out;
    auto it = s->attrs.find("user options");
    if (it == s->attrs.end())
        return out;
    for (auto& [k, v] : it->second)
        out += (out.empty() ? "" : ",") + k + "=" + v;
    return out;
}

void defineSystemOptions(std::string_view options) {
    for (auto& [k, v] : parseOptions(options))
        kit().systemOptions[k] = v;
}

std::optional<std::string> showSystemOption(std::string_view name) {
    auto& m = kit().systemOptions;
    auto it = m.find(normName(name));
    return it == m.end() ? std::nullopt : std::optional<std::string>(it->second);
}

namespace {
std::vector<float> readReals(std::string_view text) {
    std::vector<float> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        size_t j = text.find(' ', i);
        if (j == std::string_view::npos)
            j = text.size();
        if (j > i)
            if (auto v = readReal(text.substr(i, j - i)))
                out.push_back(static_cast<float>(*v));
        i = j;
    }
    return out;
}
} // namespace

std::optional<Window> showWindow() {
    auto v = showLocal("window");
    if (!v)
        return std::nullopt;
    auto r = readReals(*v);
    if (r.size() != 4)
        return std::nullopt;
    return Window{r[0], r[1], r[2], r[3]};
}

// Cameras ---------------------------------------------------------------------------------------

namespace {
std::string pointText(float x, float y, float z) {
    return fmtReal(x) + " " + fmtReal(y) + " " + fmtReal(z);
}

void setCameraPart(const std::string& option, const std::string& value) {
    if (Seg* s = needOpen("a camera"))
        s->attrs["camera"][option] = value;
}
} // namespace

void setCameraByVolume(std::string_view projection, float left, float right, float bottom, float top) {
    if (!(left < right) || !(bottom < top)) {
        report(206, 2, "A camera volume needs left < right and bottom < top");
        return;
    }
    float cx = (left + right) / 2, cy = (bottom + top) / 2;
    setCameraPart("position", pointText(cx, cy, -5));
    setCameraPart("target", pointText(cx, cy, 0));
    setCameraPart("up vector", pointText(0, 1, 0));
    setCameraPart("field", fmtReal(right - left) + " " + fmtReal(top - bottom));
    setCameraPart("projection", normName(projection));
}

void setCameraPosition(float x, float y, float z) {
    setCameraPart("position", pointText(x, y, z));
}
void setCameraTarget(float x, float y, float z) {
    setCameraPart("target", pointText(x, y, z));
}
void setCameraUpVector(float x, float y, float z) {
    setCameraPart("up vector", pointText(x, y, z));
}

void setCameraField(float width, float height) {
    if (!(width > 0) || !(height > 0)) {
        report(207, 2, "A camera field needs a positive width and height");
        return;
    }
    setCameraPart("field", fmtReal(width) + " " + fmtReal(height));
}

void setCameraProjection(std::string_view projection) {
    setCameraPart("projection", normName(projection));
}

std::optional<Camera> showNetCamera() {
    Seg* s = openSeg();
    for (; s; s = s->parent) {
        auto it = s->attrs.find("camera");
        if (it == s->attrs.end())
            continue;
        Camera c;
        auto get3 = [&](const char* name, Point& p) {
            if (auto o = it->second.find(name); o != it->second.end()) {
                auto r = readReals(o->second);
                if (r.size() == 3)
                    p = {r[0], r[1], r[2]};
            }
        };
        get3("position", c.position);
        get3("target", c.target);
        get3("up vector", c.up);
        if (auto o = it->second.find("field"); o != it->second.end()) {
            auto r = readReals(o->second);
            if (r.size() == 2) {
                c.width = r[0];
                c.height = r[1];
            }
        }
        if (auto o = it->second.find("projection"); o != it->second.end())
            c.projection = o->second;
        return c;
    }
    return std::nullopt;
}

void dollyCamera(float right, float up, float in) {
    auto c = showNetCamera();
    Camera cam = c ? *c : Camera{};
    Point d{cam.target.x - cam.position.x, cam.target.y - cam.position.y, cam.target.z - cam.position.z};
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len > 0)
        d = {d.x / len, d.y / len, d.z / len};
    Point move{right + d.x * in, up + d.y * in, d.z * in};
    setCameraPosition(cam.position.x + move.x, cam.position.y + move.y, cam.position.z + move.z);
    setCameraTarget(cam.target.x + move.x, cam.target.y + move.y, cam.target.z + move.z);
}

} // namespace host::gfx
