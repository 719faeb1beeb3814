// Display: drivers attached to driver segments, updates and redraw marks, and the stable text
// dump of a segment tree that the recording driver keeps.
#include "host/gfx/gfx_state.h"

namespace host::gfx {

using namespace detail;

void attachDriver(std::string_view driverPath, Driver* driver) {
    Seg* s = resolve(driverPath, true);
    if (!s) {
        report(501, 2, "No driver segment \"" + std::string(driverPath) + "\"");
        return;
    }
    std::string key = lower(pathOf(s));
    if (driver)
        kit().drivers[key] = driver;
    else
        kit().drivers.erase(key);
}

void updateDisplay() {
    KitState& k = kit();
    ++k.updates;
    auto drivers = k.drivers; // a driver may attach or detach others while it updates
    for (auto& [path, driver] : drivers)
        driver->update(path);
    auto clear = [](auto&& self, Seg* s) -> void {
        s->updateMark.clear();
        for (auto& c : s->children)
            self(self, c.get());
    };
    clear(clear, k.root.get());
}

int updateCount() {
    return kit().updates;
}

void controlUpdate(std::string_view path, std::string_view what) {
    std::string w = normName(what);
    if (w != "redraw geometry" && w != "redraw everything" && w != "unset redraw") {
        report(502, 2, "Unknown update control \"" + std::string(what) + "\"");
        return;
    }
    for (Seg* s : resolveAll(path))
        s->updateMark = w == "unset redraw" ? std::string() : w;
}

std::string showUpdateMark(std::string_view path) {
    Seg* s = resolve(path, false);
    return s ? s->updateMark : std::string();
}

void setBandOutput(int bandHeight) {
    kit().band = bandHeight > 0 ? bandHeight : 0;
}
int bandOutput() {
    return kit().band;
}

void RecordingDriver::update(std::string_view driverPath) {
    vFrames.push_back(dumpTree(driverPath));
}

namespace {
std::string displayPointText(const Point& p) {
    return "(" + fmtReal(p.x) + " " + fmtReal(p.y) + " " + fmtReal(p.z) + ")";
}

std::string displayQuoted(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            r += '\\';
        r += c;
    }
    return r + "\"";
}

void dumpSeg(const Seg* s, int depth, std::string& out) {
    std::string ind(static_cast<size_t>(depth) * 2, ' ');
    std::string in2 = ind + "  ";
    out += ind + (s->name.empty() ? std::string("(unnamed)") : s->name) + "\n";
    for (auto& [fam, opts] : s->attrs) {
        out += in2 + fam + ":";
        bool first = true;
        for (auto& [o, v] : opts) {
            out += first ? " " : ", ";
            first = false;
            out += o.empty() ? v : o + "=" + v;
        }
        out += "\n";
    }
    for (auto& [fam, opts] : s->locks) {
        out += in2 + "lock " + fam + ":";
        for (auto& o : opts)
            out += " " + (o.empty() ? std::string("all") : o);
        out += "\n";
    }
    if (s->userValue)
        out += in2 + "user value: " + std::to_string(*s->userValue) + "\n";
    for (auto& p : s->styles)
        out += in2 + "style " + p + "\n";
    for (auto& p : s->includes)
        out += in2 + "include " + p + "\n";
    for (auto& it : s->items) {
        out += in2 + kindName(it->kind);
        if (it->kind == Kind::Mesh)
            out += " " + std::to_string(it->rows) + "x" + std::to_string(it->columns);
        else if (it->points.size() > 2 || it->kind == Kind::Polyline || it->kind == Kind::Polygon)
            out += " " + std::to_string(it->points.size());
        out += ":";
        for (const Point& p : it->points)
            out += " " + displayPointText(p);
        if (it->kind == Kind::Text)
            out += " " + displayQuoted(it->text);
        if (it->kind == Kind::MarkerList) {
            out += " values:";
            for (std::size_t i = 0; i < it->points.size(); ++i)
                out += " " + std::to_string(it->valueOf(i));
        }
        out += "\n";
    }
    for (auto& c : s->children)
        dumpSeg(c.get(), depth + 1, out);
}
} // namespace

std::string dumpTree(std::string_view path) {
    Seg* s = resolve(path, false);
    if (!s)
        return {};
    std::string out;
    dumpSeg(s, 0, out);
    return out;
}

} // namespace host::gfx
