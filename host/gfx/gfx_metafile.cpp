// Metafiles: a segment tree written as text and read back. The first line is a comment that
// begins ";; HMF" (what tells a graph file from other files); the form is a list of blocks,
//   (segment "name" (attr "family" "option" "value") (marker x y z) ... (segment ...))
// followed by (library "/path" (segment ...)) blocks for the segments it includes from elsewhere
// when cross-references are followed. Includes inside the written tree are kept relative to it.
#include "host/gfx/gfx_state.h"
#include "host/sys/disk_names.h"
#include "host/text/shortest_float.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <unordered_map>

namespace host::gfx {

using namespace detail;

namespace {
std::string metafileQuoted(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            r += '\\';
        if (c == '\n') {
            r += "\\n";
            continue;
        }
        r += c;
    }
    return r + "\"";
}

const char* tagOf(Kind k) {
    switch (k) {
    case Kind::Line:
        return "line";
    case Kind::Marker:
        return "marker";
    case Kind::Polyline:
        return "polyline";
    case Kind::Polygon:
        return "polygon";
    case Kind::Text:
        return "text";
    case Kind::Ellipse:
        return "ellipse";
    case Kind::Mesh:
        return "mesh";
    case Kind::Light:
        return "distant-light";
    case Kind::CuttingPlane:
        return "cutting-plane";
    case Kind::MarkerList:
        return "marker-list";
    }
    return "?";
}

bool metafileIsWithin(const Seg* s, const Seg* top) {
    for (; s; s = s->parent)
        if (s == top)
            return true;
    return false;
}

std::string relPath(const Seg* s, const Seg* top) {
    std::string p;
    for (const Seg* c = s; c != top; c = c->parent)
        p = "/" + (c->name.empty() ? "@" + std::to_string(c->key) : c->name) + p;
    return "%" + p;
}

struct Writer {
    const Seg* top;
    bool follow;
    std::vector<const Seg*> libraries;
    std::string out;
    // Where the text goes in pieces as it is made (none: it all stays in `out`); false from it
    // stops the writing.
    const std::function<bool(std::string_view)>* sink = nullptr;
    bool failed = false;

    // Hands what is made so far to the sink once it is large.
    static constexpr std::size_t kFlushSize = std::size_t{1} << 20;
    void flush(bool all = false) {
        if (sink == nullptr || failed || (!all && out.size() < kFlushSize))
            return;
        failed = !(*sink)(out);
        out.clear();
    }

    std::string refText(const std::string& path) {
        // Only a path from the root or an alias names a segment the same way wherever it is read.
        if (path.empty() || (path[0] != '/' && path[0] != '?'))
            return path;
        Seg* target = resolve(path, false);
        if (target && metafileIsWithin(target, top))
            return relPath(target, top);
        // A segment above the written one (the root among them) would hold the tree itself.
        if (target && follow && !metafileIsWithin(top, target) &&
            std::find(libraries.begin(), libraries.end(), target) == libraries.end())
            libraries.push_back(target);
        return path;
    }

    // A marker list: x, y, z and the value of each point, a few points a line.
    void markerList(const Item& it, const std::string& ind) {
        // room for the list at once: a text that doubles as it grows would hold twice its size
        // (written through a sink, room for the pieces between two hand-overs)
        const std::size_t perPoint = ind.size() / 4 + 48;
        const std::size_t points =
            sink == nullptr ? it.points.size() : std::min<std::size_t>(it.points.size(), 4096);
        out.reserve(std::max<std::size_t>(out.size(), sink == nullptr ? 0 : kFlushSize) + points * perPoint +
                    64);
        out += ind + "(" + tagOf(it.kind);
        // each point's text made in one buffer and added at once
        char point[2 + kPointRoom + 24];
        for (size_t i = 0; i < it.points.size(); ++i) {
            const Point& p = it.points[i];
            if (i % 4 == 0) {
                out += '\n';
                out += ind;
            }
            char* o = point;
            *o++ = ' ';
            o = writePoint(o, p);
            *o++ = ' ';
            o = std::to_chars(o, point + sizeof point, it.valueOf(i)).ptr;
            out.append(point, static_cast<std::size_t>(o - point));
            if (i % 4096 == 4095)
                flush();
        }
        out += ")\n";
    }

    // An item's points, each number after a blank: the numbers of a point made in one buffer
    // and added at once (a line of many points is most of a graph file).
    void points(const Item& it) {
        char point[kPointRoom];
        for (const Point& p : it.points)
            out.append(point, static_cast<std::size_t>(writePoint(point, p) - point));
    }

    // A point's three reals, each after a blank, at `o` (kPointRoom characters of room); the end.
    static constexpr std::size_t kPointRoom = 3 * (kShortestFloatRoom + 1);
    static char* writePoint(char* o, const Point& p) {
        for (const float v : {p.x, p.y, p.z}) {
            *o++ = ' ';
            o = writeShortestFloat(o, v);
        }
        return o;
    }

    void seg(const Seg* s, int depth) {
        std::string ind(static_cast<size_t>(depth) * 2, ' ');
        out += ind + "(segment " + metafileQuoted(s->name) + "\n";
        for (auto& [fam, opts] : s->attrs)
            for (auto& [o, v] : opts)
                out += ind + "  (attr " + metafileQuoted(fam) + " " + metafileQuoted(o) + " " +
                       metafileQuoted(v) + ")\n";
        for (auto& [fam, opts] : s->locks)
            for (auto& o : opts)
                out += ind + "  (lock " + metafileQuoted(fam) + " " + metafileQuoted(o) + ")\n";
        if (s->userValue)
            out += ind + "  (user-value " + std::to_string(*s->userValue) + ")\n";
        for (auto& p : s->styles)
            out += ind + "  (style " + metafileQuoted(refText(p)) + ")\n";
        for (auto& p : s->includes)
            out += ind + "  (include " + metafileQuoted(refText(p)) + ")\n";
        for (auto& it : s->items) {
            if (it->kind == Kind::MarkerList) {
                markerList(*it, ind + "  ");
                continue;
            }
            out += ind + "  (" + tagOf(it->kind);
            if (it->kind == Kind::Mesh)
                out += " " + std::to_string(it->rows) + " " + std::to_string(it->columns);
            points(*it);
            if (it->kind == Kind::Text)
                out += " " + metafileQuoted(it->text);
            out += ")\n";
            flush();
        }
        flush();
        for (auto& c : s->children)
            seg(c.get(), depth + 1);
        out += ind + ")\n";
    }
};

// Reading ---------------------------------------------------------------------------------------

struct Node {
    bool list = false, string = false;
    std::string atom;
    std::vector<Node> items;
};

struct Parser {
    std::string_view t;
    size_t i = 0;
    std::string error;

    void skip() {
        while (i < t.size()) {
            if (std::isspace(static_cast<unsigned char>(t[i])))
                ++i;
            else if (t[i] == ';')
                while (i < t.size() && t[i] != '\n')
                    ++i;
            else
                break;
        }
    }

    bool node(Node& n, int depth) {
        skip();
        if (i >= t.size())
            return fail("unexpected end");
        if (depth > 256)
            return fail("nested too deeply");
        char c = t[i];
        if (c == '(') {
            ++i;
            n.list = true;
            for (;;) {
                skip();
                if (i >= t.size())
                    return fail("a block is not closed");
                if (t[i] == ')') {
                    ++i;
                    return true;
                }
                Node child;
                if (!node(child, depth + 1))
                    return false;
                n.items.push_back(std::move(child));
            }
        }
        if (c == ')')
            return fail("unexpected \")\"");
        if (c == '"') {
            ++i;
            n.string = true;
            while (i < t.size() && t[i] != '"') {
                if (t[i] == '\\' && i + 1 < t.size()) {
                    ++i;
                    n.atom += t[i] == 'n' ? '\n' : t[i];
                } else {
                    n.atom += t[i];
                }
                ++i;
            }
            if (i >= t.size())
                return fail("a text is not closed");
            ++i;
            return true;
        }
        while (i < t.size() && !std::isspace(static_cast<unsigned char>(t[i])) && t[i] != '(' && t[i] != ')')
            n.atom += t[i++];
        return true;
    }

    bool fail(const std::string& what) {
        error = what + " at character " + std::to_string(i);
        return false;
    }
};

bool checkSeg(const Node& n, std::string& error, int depth);

// The kit's 4-byte real that a number read rounds to; none for one beyond the largest (which
// rounds up to infinity: from halfway to the next power of two on) or not a number. The shortest
// text of the largest real reads back a little above it.
std::optional<float> kitReal(std::optional<double> v) {
    if (!v)
        return std::nullopt;
    constexpr double kLargest = std::numeric_limits<float>::max();
    constexpr double kBeyond = kLargest + 0x1p103; // half of the largest real's step
    const double size = std::fabs(*v);
    if (size <= kLargest)
        return static_cast<float>(*v);
    if (size < kBeyond)
        return static_cast<float>(std::copysign(kLargest, *v));
    return std::nullopt;
}

bool reals(const Node& n, size_t from, std::vector<float>& out) {
    for (size_t k = from; k < n.items.size(); ++k) {
        if (n.items[k].list || n.items[k].string)
            return false;
        const std::optional<float> v = kitReal(readReal(n.items[k].atom));
        if (!v)
            return false; // the kit keeps 4-byte reals
        out.push_back(*v);
    }
    return true;
}

std::optional<Item> itemOf(const Node& n) {
    if (n.items.empty() || n.items[0].list)
        return std::nullopt;
    const std::string& tag = n.items[0].atom;
    static const std::pair<const char*, Kind> tags[] = {
        {"line", Kind::Line},       {"marker", Kind::Marker},       {"polyline", Kind::Polyline},
        {"polygon", Kind::Polygon}, {"text", Kind::Text},           {"ellipse", Kind::Ellipse},
        {"mesh", Kind::Mesh},       {"distant-light", Kind::Light}, {"cutting-plane", Kind::CuttingPlane}};
    Item it;
    bool known = false;
    for (auto& [name, kind] : tags)
        if (tag == name) {
            it.kind = kind;
            known = true;
        }
    if (tag == "marker-list") {
        // x y z value, for each point
        if ((n.items.size() - 1) % 4 != 0 || n.items.size() < 5)
            return std::nullopt;
        it.kind = Kind::MarkerList;
        it.points.reserve((n.items.size() - 1) / 4);
        it.values.reserve((n.items.size() - 1) / 4);
        for (size_t k = 1; k < n.items.size(); k += 4) {
            Point p;
            float* xyz[3] = {&p.x, &p.y, &p.z};
            for (size_t j = 0; j < 3; ++j) {
                const Node& a = n.items[k + j];
                if (a.list || a.string)
                    return std::nullopt;
                const std::optional<float> v = kitReal(readReal(a.atom));
                if (!v)
                    return std::nullopt;
                *xyz[j] = *v;
            }
            const Node& a = n.items[k + 3];
            auto v = a.list || a.string ? std::nullopt : readReal(a.atom);
            if (!v || *v != std::floor(*v) || !(std::fabs(*v) <= 2147483647.0))
                return std::nullopt;
            it.points.push_back(p);
            it.values.push_back(static_cast<long>(*v));
        }
        it.compactValues();
        return it;
    }
    if (!known)
        return std::nullopt;
    std::vector<float> r;
    size_t from = 1, to = n.items.size();
    if (it.kind == Kind::Text) {
        if (n.items.size() != 5 || !n.items[4].string)
            return std::nullopt;
        it.text = n.items[4].atom;
        to = 4;
    }
    Node copy = n;
    copy.items.resize(to);
    if (it.kind == Kind::Mesh) {
        if (n.items.size() < 3)
            return std::nullopt;
        std::vector<float> rc;
        Node head = n;
        head.items.resize(3);
        if (!reals(head, 1, rc))
            return std::nullopt;
        for (float v : rc)
            if (!(v >= 2 && v <= 1e6f) || v != std::floor(v))
                return std::nullopt;
        it.rows = static_cast<int>(rc[0]);
        it.columns = static_cast<int>(rc[1]);
        from = 3;
    }
    if (!reals(copy, from, r) || r.size() % 3 != 0)
        return std::nullopt;
    for (size_t k = 0; k < r.size(); k += 3)
        it.points.push_back({r[k], r[k + 1], r[k + 2]});
    size_t np = it.points.size();
    bool ok = true;
    switch (it.kind) {
    case Kind::Line:
        ok = np == 2;
        break;
    case Kind::Marker:
    case Kind::Text:
    case Kind::Light:
        ok = np == 1;
        break;
    case Kind::Polyline:
    case Kind::Polygon:
        ok = np >= 1;
        break;
    case Kind::Ellipse:
        ok = np == 3;
        break;
    case Kind::Mesh:
        ok = it.rows >= 2 && it.columns >= 2 && np == static_cast<size_t>(it.rows) * it.columns;
        break;
    case Kind::CuttingPlane:
        ok = np == 2;
        break;
    case Kind::MarkerList:
        break;
    }
    return ok ? std::optional<Item>(it) : std::nullopt;
}

// Checks a whole block before anything is changed, so that a bad file changes nothing.
// A name that a path can reach: no "/" or "*", not "." or "..", not led by "?" or "@".
bool pathName(const std::string& raw) {
    const std::string name = trim(raw);
    if (name.empty())
        return raw.empty(); // unnamed
    return name.find('/') == std::string::npos && name.find('*') == std::string::npos &&
           name.find("...") == std::string::npos && name != "." && name != ".." && name[0] != '?' &&
           name[0] != '@' && name.find('\0') == std::string::npos;
}

bool checkSeg(const Node& n, std::string& error, int depth) {
    if (!n.list || n.items.size() < 2 || n.items[0].atom != "segment" || !n.items[1].string) {
        error = "a segment block is malformed";
        return false;
    }
    if (depth > 0 && !pathName(n.items[1].atom)) {
        error = "a segment name holds \"/\", \"*\" or \"...\"";
        return false;
    }
    for (size_t k = 2; k < n.items.size(); ++k) {
        const Node& c = n.items[k];
        if (!c.list || c.items.empty() || c.items[0].list) {
            error = "an entry is malformed";
            return false;
        }
        const std::string& tag = c.items[0].atom;
        auto allStrings = [&](size_t count) {
            if (c.items.size() != count + 1)
                return false;
            for (size_t j = 1; j <= count; ++j)
                if (!c.items[j].string)
                    return false;
            return true;
        };
        bool ok = true;
        if (tag == "segment")
            ok = checkSeg(c, error, depth + 1);
        else if (tag == "attr")
            ok = allStrings(3);
        else if (tag == "lock")
            ok = allStrings(2);
        else if (tag == "style" || tag == "include")
            ok = allStrings(1);
        else if (tag == "user-value")
            ok = c.items.size() == 2 && readReal(c.items[1].atom).has_value();
        else
            ok = itemOf(c).has_value();
        if (!ok) {
            if (error.empty())
                error = "the entry \"" + tag + "\" is malformed";
            return false;
        }
    }
    return true;
}

std::string resolveRef(const std::string& p, const Seg* top) {
    if (!p.empty() && p[0] == '%')
        return pathOf(top) + (pathOf(top) == "/" ? p.substr(2) : p.substr(1));
    return p;
}

void applySeg(const Node& n, Seg* s, const Seg* top) {
    // The segment's subsegments by the name as compared: a named block of the file goes into the
    // subsegment of its name when there is one. The table is made when the first named block
    // comes, so that a segment of many named subsegments is read in linear time.
    std::unordered_map<std::string, Seg*> byName;
    bool tableMade = false;
    for (size_t k = 2; k < n.items.size(); ++k) {
        const Node& c = n.items[k];
        const std::string& tag = c.items[0].atom;
        if (tag == "segment") {
            const std::string& name = c.items[1].atom;
            Seg* child = nullptr;
            std::string lname;
            if (!name.empty()) {
                if (!tableMade) {
                    byName.reserve(s->children.size() + n.items.size());
                    for (auto& ch : s->children)
                        if (!ch->lname.empty())
                            byName.emplace(ch->lname, ch.get()); // the first of a name, as a path finds it
                    tableMade = true;
                }
                lname = normName(name);
                if (auto it = byName.find(lname); it != byName.end())
                    child = it->second;
            }
            if (!child) {
                child = createChild(s, name);
                if (!lname.empty())
                    byName.emplace(lname, child);
            }
            applySeg(c, child, top);
        } else if (tag == "attr") {
            s->attrs[c.items[1].atom][c.items[2].atom] = c.items[3].atom;
        } else if (tag == "lock") {
            s->locks[c.items[1].atom].insert(c.items[2].atom);
        } else if (tag == "user-value") {
            s->userValue = static_cast<long>(*readReal(c.items[1].atom));
        } else if (tag == "style") {
            s->styles.push_back(resolveRef(c.items[1].atom, top));
        } else if (tag == "include") {
            s->includes.push_back(resolveRef(c.items[1].atom, top));
        } else {
            auto item = std::make_unique<Item>(*itemOf(c));
            item->key = newKey();
            noteItem(s, item.get());
            s->items.push_back(std::move(item));
        }
    }
}
} // namespace

namespace {
// The metafile text of a segment, in `w.out` or through its sink; false when there is no segment.
bool writeText(std::string_view segment, std::string_view options, Writer& w) {
    Seg* s = resolve(segment, false);
    if (!s) {
        report(601, 2, "No segment \"" + std::string(segment) + "\" to write");
        return false;
    }
    for (auto& [name, value] : parseOptions(options))
        if (name == "follow cross-references" || name == "follow cross references")
            w.follow = normName(value) != "off";
    w.top = s;
    w.out = ";; HMF Kestrix graphics metafile 1\n";
    w.seg(s, 0);
    for (size_t k = 0; k < w.libraries.size(); ++k) {
        const Seg* lib = w.libraries[k];
        w.out += "(library " + metafileQuoted(pathOf(lib)) + "\n";
        const Seg* saveTop = w.top;
        w.top = lib;
        w.seg(lib, 1);
        w.top = saveTop;
        w.out += ")\n";
        w.flush();
    }
    w.flush(true);
    return !w.failed;
}
} // namespace

std::string metafileText(std::string_view segment, std::string_view options) {
    Writer w{nullptr, false, {}, {}};
    if (!writeText(segment, options, w))
        return {};
    return std::move(w.out);
}

bool streamMetafile(std::string_view segment, std::string_view options,
                    const std::function<bool(std::string_view)>& sink) {
    Writer w{nullptr, false, {}, {}};
    w.sink = &sink;
    return writeText(segment, options, w);
}

bool readMetafileText(std::string_view text, std::string_view segment) {
    Parser p{text, 0, {}};
    std::vector<Node> blocks;
    for (;;) {
        p.skip();
        if (p.i >= text.size())
            break;
        Node n;
        if (!p.node(n, 0)) {
            report(602, 2, "The metafile cannot be read: " + p.error);
            return false;
        }
        blocks.push_back(std::move(n));
    }
    std::string error;
    if (blocks.empty() || !checkSeg(blocks[0], error, 0)) {
        report(603, 2, "The metafile cannot be read: " + (error.empty() ? "it is empty" : error));
        return false;
    }
    for (size_t k = 1; k < blocks.size(); ++k) {
        const Node& b = blocks[k];
        if (!b.list || b.items.size() != 3 || b.items[0].atom != "library" || !b.items[1].string ||
            b.items[1].atom.empty() || b.items[1].atom[0] != '/' || hasWildcard(b.items[1].atom) ||
            !checkSeg(b.items[2], error, 0)) {
            report(604, 2, "The metafile cannot be read: a library block is malformed");
            return false;
        }
    }
    Seg* target = resolve(segment, true);
    if (!target) {
        report(605, 2, "No segment \"" + std::string(segment) + "\" to read into");
        return false;
    }
    applySeg(blocks[0], target, target);
    // A library segment is what the file says it is: what it held before is replaced.
    for (size_t k = 1; k < blocks.size(); ++k)
        if (Seg* lib = resolve(blocks[k].items[1].atom, true)) {
            if (metafileIsWithin(target, lib))
                continue; // never replaces what it reads into

            flushContents(pathOf(lib), "everything");
            applySeg(blocks[k].items[2], lib, lib);
        }
    return true;
}

bool writeMetafile(std::string_view segment, const std::string& file, std::string_view options) {
    bool overwrite = false;
    for (auto& [name, value] : parseOptions(options))
        if (name == "overwrite")
            overwrite = normName(value) != "off";
    if (!resolve(segment, false)) {
        report(606, 2, "No segment \"" + std::string(segment) + "\" to write");
        return false;
    }
    if (!overwrite && std::ifstream(host::diskPath(file)).good()) {
        report(607, 2, "The file \"" + file + "\" exists");
        return false;
    }
    std::string text = metafileText(segment, options);
    std::ofstream out(host::diskPath(file), std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
        report(608, 2, "The file \"" + file + "\" cannot be written");
        return false;
    }
    return true;
}

bool readMetafile(const std::string& file, std::string_view segment, std::string_view) {
    std::ifstream in(host::diskPath(file), std::ios::binary);
    if (!in) {
        report(609, 2, "The file \"" + file + "\" cannot be opened");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return readMetafileText(ss.str(), segment);
}

} // namespace host::gfx
