// The segment tree: paths, aliases, keys, opening and closing, deleting, moving, including,
// searches and the kit's life cycle.
#include "host/gfx/gfx_state.h"
#include "host/text/shortest_float.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace host::gfx {
namespace detail {

namespace {
// The tables of named subsegments and the pattern counts follow a segment's subsegments: a new
// one (always at the end) and one about to leave its owner.
void noteChildAdded(Seg* parent, Seg* child);
void noteChildLeaving(Seg* parent, Seg* child);

KitState& freshKit(KitState& k) {
    k = KitState{};
    k.root = std::make_unique<Seg>();
    k.root->key = k.nextKey--;
    k.segByKey[k.root->key] = k.root.get();
    createChild(k.root.get(), "driver");
    createChild(k.root.get(), "include library");
    createChild(k.root.get(), "style library");
    k.aliases["?include library"] = "/include library";
    k.aliases["?style library"] = "/style library";
    k.aliases["?picture"] = "/driver/null/picture";
    k.aliases["?current"] = "?Picture";
    return k;
}
} // namespace

KitState& kit() {
    // Never destroyed: at the program's exit the system takes the memory back at once, whereas
    // tearing a large picture down item by item (a chart's many labels) took a good part of the
    // session's time. shutdownKit and resetKit still free it when asked.
    static KitState& k = *new KitState;
    if (!k.root)
        freshKit(k);
    return k;
}

void report(int code, int severity, std::string line) {
    KitState& k = kit();
    ++k.errors;
    if (k.handler)
        k.handler(1, code, severity, {std::move(line)});
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string normName(std::string_view s) {
    std::string t = lower(trim(s)), r;
    for (char c : t) {
        bool blank = std::isspace(static_cast<unsigned char>(c));
        if (blank && !r.empty() && r.back() == ' ')
            continue;
        r += blank ? ' ' : c;
    }
    return r;
}

std::string fmtReal(double v) {
    if (v == 0)
        return "0"; // no "-0"
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, res.ptr);
}

std::string exactReal(float v) {
    char buf[kShortestFloatRoom];
    return std::string(buf, writeShortestFloat(buf, v));
}

std::optional<double> readReal(std::string_view s) {
    std::string t = trim(s);
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    double v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec != std::errc() || t.empty())
        return std::nullopt;
    return v;
}

namespace {
// Splits at commas that lie outside quotes and parentheses.
std::vector<std::string> splitTopLevel(std::string_view text) {
    std::vector<std::string> parts;
    std::string cur;
    int depth = 0;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (c == ',' && depth == 0) {
            parts.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    parts.push_back(cur);
    return parts;
}
} // namespace

std::vector<std::pair<std::string, std::string>> parseOptions(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& part : splitTopLevel(text)) {
        std::string item = trim(part);
        if (item.empty())
            continue;
        size_t eq = std::string::npos;
        char quote = 0;
        for (size_t i = 0; i < item.size(); ++i) {
            char c = item[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                eq = i;
                break;
            }
        }
        if (eq != std::string::npos) {
            out.emplace_back(normName(item.substr(0, eq)), trim(item.substr(eq + 1)));
        } else {
            std::string n = normName(item);
            if (n.rfind("no ", 0) == 0)
                out.emplace_back(n.substr(3), "off");
            else
                out.emplace_back(n, "on");
        }
    }
    return out;
}

std::vector<std::string> splitList(std::string_view text) {
    std::vector<std::string> out;
    for (const std::string& part : splitTopLevel(text)) {
        std::string n = normName(part);
        if (!n.empty())
            out.push_back(n);
    }
    return out;
}

Key newKey() {
    return kit().nextKey--;
}

Seg* openSeg() {
    KitState& k = kit();
    return k.open.empty() ? nullptr : k.open.back();
}

Seg* createChild(Seg* parent, std::string_view name) {
    auto s = std::make_unique<Seg>();
    s->name = trim(name);
    s->lname = normName(name);
    s->key = newKey();
    s->parent = parent;
    Seg* raw = s.get();
    kit().segByKey[raw->key] = raw;
    parent->children.push_back(std::move(s));
    noteChildAdded(parent, raw);
    return raw;
}

std::string pathOf(const Seg* s) {
    if (!s)
        return {};
    if (!s->parent)
        return "/";
    std::string p;
    for (const Seg* c = s; c->parent; c = c->parent)
        p = "/" + (c->name.empty() ? "@" + std::to_string(c->key) : c->name) + p;
    return p;
}

bool hasWildcard(std::string_view path) {
    return path.find('*') != std::string_view::npos || path.find("...") != std::string_view::npos;
}

namespace {
// Replaces a leading alias by its expansion (aliases may name aliases).
std::optional<std::string> expandAliases(std::string_view path) {
    std::string p = trim(path);
    for (int depth = 0; !p.empty() && p[0] == '?'; ++depth) {
        if (depth > 16) {
            report(101, 2, "Alias \"" + p + "\" refers to itself");
            return std::nullopt;
        }
        size_t slash = p.find('/');
        std::string name = normName(p.substr(0, slash));
        auto it = kit().aliases.find(name);
        if (it == kit().aliases.end()) {
            report(102, 2, "Alias \"" + p.substr(0, slash) + "\" is not defined");
            return std::nullopt;
        }
        p = it->second + (slash == std::string::npos ? "" : p.substr(slash));
    }
    return p;
}

std::vector<std::string> components(std::string_view p) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string_view::npos)
            j = p.size();
        std::string c = trim(p.substr(i, j - i));
        if (!c.empty())
            out.push_back(c);
        i = j + 1;
    }
    return out;
}

Seg* childByName(Seg* s, const std::string& comp) {
    if (comp[0] == '@') {
        int key = 0;
        auto res = std::from_chars(comp.data() + 1, comp.data() + comp.size(), key);
        if (res.ec == std::errc()) {
            auto it = kit().segByKey.find(key);
            return it != kit().segByKey.end() && it->second->parent == s ? it->second : nullptr;
        }
    }
    return childByComparedName(s, normName(comp));
}

bool globMatch(std::string_view pat, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pat.size() && pat[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*')
        ++p;
    return p == pat.size();
}

// A segment with this many subsegments finds them by name through a table.
constexpr size_t kChildTableFrom = 32;

// Whether a segment search's one-level pattern (as compared) takes this subsegment: unnamed ones
// only for "*".
bool countedBy(const std::string& pattern, const Seg* child) {
    return (pattern == "*" || !child->name.empty()) && globMatch(pattern, child->lname);
}

// The first subsegment of parent other than `except` with the name lname (as compared).
Seg* firstNamed(const Seg* parent, const std::string& lname, const Seg* except) {
    for (auto& c : parent->children)
        if (c.get() != except && c->lname == lname)
            return c.get();
    return nullptr;
}

void noteChildAdded(Seg* parent, Seg* child) {
    KitState& k = kit();
    if (!k.childTables.empty() && !child->lname.empty())
        if (auto t = k.childTables.find(parent); t != k.childTables.end())
            t->second.emplace(child->lname, child); // an earlier one of the name stays the first
    if (!k.patternCounts.empty())
        if (auto c = k.patternCounts.find(parent);
            c != k.patternCounts.end() && countedBy(c->second.pattern, child))
            ++c->second.count;
}

void noteChildLeaving(Seg* parent, Seg* child) {
    KitState& k = kit();
    if (!k.childTables.empty() && !child->lname.empty())
        if (auto t = k.childTables.find(parent); t != k.childTables.end())
            if (auto e = t->second.find(child->lname); e != t->second.end() && e->second == child) {
                if (Seg* next = firstNamed(parent, child->lname, child))
                    e->second = next;
                else
                    t->second.erase(e);
            }
    if (!k.patternCounts.empty())
        if (auto c = k.patternCounts.find(parent);
            c != k.patternCounts.end() && countedBy(c->second.pattern, child))
            --c->second.count;
}

Seg* baseOf(const std::string& p) {
    if (!p.empty() && p[0] == '/')
        return kit().root.get();
    Seg* o = openSeg();
    return o ? o : kit().root.get();
}

void matchFrom(Seg* s, const std::vector<std::string>& comps, size_t i, std::vector<Seg*>& out) {
    if (i == comps.size()) {
        if (std::find(out.begin(), out.end(), s) == out.end())
            out.push_back(s);
        return;
    }
    const std::string& c = comps[i];
    if (c == "...") {
        matchFrom(s, comps, i + 1, out);
        for (auto& ch : s->children)
            matchFrom(ch.get(), comps, i, out);
    } else if (c == ".") {
        matchFrom(s, comps, i + 1, out);
    } else if (c == "..") {
        matchFrom(s->parent ? s->parent : s, comps, i + 1, out);
    } else if (c.find('*') != std::string::npos) {
        std::string pat = normName(c);
        for (auto& ch : s->children)
            if ((pat == "*" || !ch->name.empty()) && globMatch(pat, ch->lname))
                matchFrom(ch.get(), comps, i + 1, out);
    } else if (Seg* ch = childByName(s, c)) {
        matchFrom(ch, comps, i + 1, out);
    }
}
} // namespace

Seg* resolve(std::string_view path, bool create) {
    auto expanded = expandAliases(path);
    if (!expanded)
        return nullptr;
    if (hasWildcard(*expanded)) {
        auto all = resolveAll(*expanded);
        return all.empty() ? nullptr : all.front();
    }
    Seg* s = baseOf(*expanded);
    for (const std::string& c : components(*expanded)) {
        if (c == ".")
            continue;
        if (c == "..") {
            if (s->parent)
                s = s->parent;
            continue;
        }
        Seg* next = childByName(s, c);
        if (!next) {
            if (!create || c[0] == '@')
                return nullptr;
            next = createChild(s, c);
        }
        s = next;
    }
    return s;
}

Seg* childByComparedName(Seg* s, const std::string& lname) {
    if (s->children.size() < kChildTableFrom) {
        for (auto& c : s->children)
            if (c->lname == lname)
                return c.get();
        return nullptr;
    }
    auto& tables = kit().childTables;
    auto t = tables.find(s);
    if (t == tables.end()) {
        t = tables.try_emplace(s).first;
        t->second.reserve(s->children.size());
        for (auto& c : s->children)
            if (!c->lname.empty())
                t->second.emplace(c->lname, c.get()); // the first of a name
    }
    auto e = t->second.find(lname);
    return e == t->second.end() ? nullptr : e->second;
}

std::vector<Seg*> resolveAll(std::string_view pattern) {
    std::vector<Seg*> out;
    auto expanded = expandAliases(pattern);
    if (!expanded)
        return out;
    matchFrom(baseOf(*expanded), components(*expanded), 0, out);
    return out;
}

namespace {
// The items by key, made from the segment tree when first asked for.
std::unordered_map<Key, std::pair<Seg*, Item*>>& itemIndex() {
    KitState& k = kit();
    if (!k.itemsIndexed) {
        k.itemByKey.clear();
        auto walk = [&](auto&& self, Seg* s) -> void {
            for (auto& it : s->items)
                k.itemByKey[it->key] = {s, it.get()};
            for (auto& c : s->children)
                self(self, c.get());
        };
        walk(walk, k.root.get());
        k.itemsIndexed = true;
    }
    return k.itemByKey;
}
} // namespace

void noteItem(Seg* s, Item* item) {
    KitState& k = kit();
    if (k.itemsIndexed)
        k.itemByKey[item->key] = {s, item};
}

void forgetItem(Key key) {
    KitState& k = kit();
    if (k.itemsIndexed)
        k.itemByKey.erase(key);
}

Seg* ownerOfKey(Key key, Item** item) {
    KitState& k = kit();
    if (item)
        *item = nullptr;
    if (auto it = k.segByKey.find(key); it != k.segByKey.end())
        return it->second;
    // an item just inserted into an open segment (a polyline whose points are being edited) is
    // found among the last items of those segments, without the table of every item
    if (!k.itemsIndexed) {
        constexpr std::size_t kRecent = 16;
        for (auto seg = k.open.rbegin(); seg != k.open.rend(); ++seg) {
            const auto& items = (*seg)->items;
            for (std::size_t n = 0; n < items.size() && n < kRecent; ++n)
                if (Item* it = items[items.size() - 1 - n].get(); it->key == key) {
                    if (item)
                        *item = it;
                    return *seg;
                }
        }
    }
    if (auto it = itemIndex().find(key); it != k.itemByKey.end()) {
        if (item)
            *item = it->second.second;
        return it->second.first;
    }
    return nullptr;
}

void forgetKeys(Seg* s) {
    KitState& k = kit();
    for (auto& c : s->children)
        forgetKeys(c.get());
    if (k.itemsIndexed)
        for (auto& it : s->items)
            k.itemByKey.erase(it->key);
    k.segByKey.erase(s->key);
    k.pixelSizes.erase(s->key);
    if (!k.childTables.empty())
        k.childTables.erase(s);
    if (!k.patternCounts.empty())
        k.patternCounts.erase(s);
    std::erase(k.open, s);
    if (k.drivers.empty())
        return;
    const std::string path = lower(pathOf(s));
    for (auto d = k.drivers.begin(); d != k.drivers.end();)
        d = d->first == path ? k.drivers.erase(d) : std::next(d);
}

} // namespace detail

using namespace detail;

// ---------------------------------------------------------------------------------------------

void setErrorHandler(ErrorHandler handler) {
    kit().handler = std::move(handler);
}
int errorCount() {
    return kit().errors;
}

void resetKit() {
    KitState& k = kit();
    k = KitState{};
    kit(); // rebuilds the root
}

void takeSettingsFromRegistry() {}

long memoryHeld() {
    long bytes = 0;
    // (a buffer of points that items share is counted once, whole)
    std::set<const std::vector<Point>*> shared;
    auto walk = [&](auto&& self, const Seg* s) -> void {
        bytes += static_cast<long>(sizeof(Seg) + s->name.size());
        for (auto& it : s->items) {
            const std::vector<Point>* buffer = it->points.sharedBuffer();
            const std::size_t points = buffer == nullptr              ? it->points.size()
                                       : shared.insert(buffer).second ? buffer->size()
                                                                      : 0;
            bytes += static_cast<long>(sizeof(Item) + points * sizeof(Point) + it->text.size());
        }
        for (auto& [f, opts] : s->attrs)
            for (auto& [o, v] : opts)
                bytes += static_cast<long>(f.size() + o.size() + v.size() + 64);
        for (auto& c : s->children)
            self(self, c.get());
    };
    walk(walk, kit().root.get());
    return bytes;
}

void shutdownKit() {
    resetKit();
}

Key openSegment(std::string_view path) {
    KitState& k = kit();
    Seg* s = nullptr;
    if (trim(path).empty()) {
        Seg* base = openSeg() ? openSeg() : k.root.get();
        s = createChild(base, "");
    } else if (hasWildcard(path)) {
        report(103, 2, "A segment to open cannot be named by wildcards: " + std::string(path));
        return 0;
    } else {
        s = resolve(path, true);
    }
    if (!s)
        return 0;
    k.open.push_back(s);
    return s->key;
}

bool openSegmentByKey(Key key) {
    Item* item = nullptr;
    Seg* s = ownerOfKey(key, &item);
    if (!s || item) {
        report(104, 2, "No segment has the key " + std::to_string(key));
        return false;
    }
    kit().open.push_back(s);
    return true;
}

void closeSegment() {
    KitState& k = kit();
    if (k.open.empty()) {
        report(105, 2, "No segment is open to close");
        return;
    }
    k.open.back()->ink = 0;
    k.open.pop_back();
}

Key createSegment(std::string_view path) {
    Seg* s = resolve(path, true);
    return s ? s->key : 0;
}

Key segmentKey(std::string_view path) {
    Seg* s = resolve(path, false);
    return s ? s->key : 0;
}

std::string segmentPath(Key key) {
    Item* item = nullptr;
    Seg* s = ownerOfKey(key, &item);
    return s && !item ? pathOf(s) : std::string();
}

Key openSegmentCount() {
    return static_cast<Key>(kit().open.size());
}

std::vector<Key> openSegments() {
    std::vector<Key> keys;
    for (Seg* s : kit().open)
        keys.push_back(s->key);
    return keys;
}

namespace {
void destroy(Seg* s) {
    if (!s->parent) {
        report(106, 2, "The root segment cannot be deleted");
        return;
    }
    noteChildLeaving(s->parent, s);
    forgetKeys(s);
    auto& sib = s->parent->children;
    sib.erase(std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == s; }));
}

bool isWithin(const Seg* s, const Seg* ancestor) {
    for (; s; s = s->parent)
        if (s == ancestor)
            return true;
    return false;
}
} // namespace

void deleteSegment(std::string_view path) {
    std::vector<Seg*> found = resolveAll(path);
    if (found.empty() && !hasWildcard(path)) {
        report(107, 1, "No segment \"" + std::string(path) + "\" to delete");
        return;
    }
    // Delete deepest first so that a segment and its ancestor can both be matched.
    std::vector<Seg*> todo;
    for (Seg* s : found) {
        bool insideOther = false;
        for (Seg* o : found)
            if (o != s && isWithin(s, o))
                insideOther = true;
        if (!insideOther)
            todo.push_back(s);
    }
    for (Seg* s : todo)
        destroy(s);
}

void deleteByKey(Key key) {
    Item* item = nullptr;
    Seg* s = ownerOfKey(key, &item);
    if (!s) {
        report(108, 1, "Nothing has the key " + std::to_string(key));
        return;
    }
    if (!item) {
        destroy(s);
        return;
    }
    forgetItem(key);
    if (s->ink == key)
        s->ink = 0;
    std::erase_if(s->items, [&](auto& it) { return it.get() == item; });
}

void renameSegment(std::string_view oldPath, std::string_view newPath) {
    Seg* s = resolve(oldPath, false);
    if (!s || !s->parent) {
        report(109, 2, "No segment \"" + std::string(oldPath) + "\" to rename");
        return;
    }
    auto expanded = resolve(newPath, false);
    if (expanded == s)
        return;
    if (expanded) {
        report(110, 2, "Segment \"" + std::string(newPath) + "\" exists already");
        return;
    }
    // Create the new place, then move s into it (its keys, contents and subsegments kept).
    std::string np = trim(newPath);
    size_t slash = np.rfind('/');
    std::string parentPath = slash == std::string::npos ? "." : np.substr(0, slash);
    if (slash == 0)
        parentPath = "/";
    std::string leaf = slash == std::string::npos ? np : np.substr(slash + 1);
    Seg* newParent = resolve(parentPath, true);
    if (!newParent || isWithin(newParent, s) || trim(leaf).empty()) {
        report(111, 2, "A segment cannot be moved to \"" + std::string(newPath) + "\"");
        return;
    }
    noteChildLeaving(s->parent, s);
    auto& sib = s->parent->children;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == s; });
    std::unique_ptr<Seg> owned = std::move(*it);
    sib.erase(it);
    owned->name = trim(leaf);
    owned->lname = normName(leaf);
    owned->parent = newParent;
    newParent->children.push_back(std::move(owned));
    noteChildAdded(newParent, s);
}

namespace {
bool isWithin(const Seg* s, const Seg* ancestor);
} // namespace

void includeSegment(std::string_view path) {
    Seg* o = openSeg();
    Seg* s = resolve(path, false);
    if (!o || !s || isWithin(o, s)) { // a segment cannot show itself or one above it
        report(112, 2, "Cannot include \"" + std::string(path) + "\"");
        return;
    }
    o->includes.push_back(pathOf(s));
}

void styleSegment(std::string_view path) {
    Seg* o = openSeg();
    Seg* s = resolve(path, false);
    if (!o || !s) {
        report(113, 2, "Cannot style with \"" + std::string(path) + "\"");
        return;
    }
    o->styles.push_back(pathOf(s));
}

void bringToFront(std::string_view path) {
    Seg* s = resolve(path, false);
    if (!s || !s->parent) {
        report(114, 1, "No segment \"" + std::string(path) + "\" to bring to the front");
        return;
    }
    auto& sib = s->parent->children;
    if (sib.back().get() == s)
        return; // in front already (a new subsegment)
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == s; });
    std::rotate(it, it + 1, sib.end());
    // Another subsegment of the same name may now be the first of it.
    KitState& k = kit();
    if (!k.childTables.empty() && !s->lname.empty())
        if (auto t = k.childTables.find(s->parent); t != k.childTables.end())
            if (auto e = t->second.find(s->lname); e != t->second.end() && e->second == s)
                e->second = firstNamed(s->parent, s->lname, nullptr);
}

void flushContents(std::string_view path, std::string_view kinds) {
    std::vector<Seg*> segs = resolveAll(path);
    for (Seg* s : segs)
        for (const std::string& what : splitList(kinds)) {
            bool all = what == "everything";
            if (all || what == "segments" || what == "subsegments")
                while (!s->children.empty())
                    destroy(s->children.back().get());
            if (all || what == "attributes") {
                s->attrs.clear();
                s->locks.clear();
            }
            if (what == "user options")
                s->attrs.erase("user options");
            if (all || what == "includes")
                s->includes.clear();
            if (all || what == "styles")
                s->styles.clear();
            std::vector<Key> gone;
            for (auto& it : s->items) {
                std::string k = kindName(it->kind);
                if (all || what == "geometry" || what == k || what == k + "s" || what == k + "es")
                    gone.push_back(it->key);
            }
            for (Key key : gone)
                deleteByKey(key);
        }
}

void defineAlias(std::string_view alias, std::string_view expansion) {
    std::string a = normName(alias);
    if (a.empty() || a[0] != '?') {
        report(115, 2, "An alias begins with \"?\": " + std::string(alias));
        return;
    }
    kit().aliases[a] = trim(expansion);
}

void undefineAlias(std::string_view alias) {
    kit().aliases.erase(normName(alias));
}

std::string showAlias(std::string_view alias) {
    auto it = kit().aliases.find(normName(alias));
    return it == kit().aliases.end() ? std::string() : it->second;
}

Key showOwnerByKey(Key key) {
    Item* item = nullptr;
    Seg* s = ownerOfKey(key, &item);
    if (!s) {
        report(116, 2, "Nothing has the key " + std::to_string(key));
        return 0;
    }
    if (item)
        return s->key;
    return s->parent ? s->parent->key : 0;
}

bool renumberKey(Key oldKey, Key newKey) {
    KitState& k = kit();
    if (newKey <= 0 || ownerOfKey(newKey, nullptr)) {
        report(117, 2, "Key " + std::to_string(newKey) + " cannot be given");
        return false;
    }
    if (auto it = k.segByKey.find(oldKey); it != k.segByKey.end()) {
        Seg* s = it->second;
        k.segByKey.erase(it);
        if (auto ps = k.pixelSizes.find(oldKey); ps != k.pixelSizes.end()) {
            k.pixelSizes[newKey] = ps->second;
            k.pixelSizes.erase(ps);
        }
        s->key = newKey;
        k.segByKey[newKey] = s;
        return true;
    }
    if (auto it = itemIndex().find(oldKey); it != k.itemByKey.end()) {
        auto entry = it->second;
        k.itemByKey.erase(it);
        entry.second->key = newKey;
        if (entry.first->ink == oldKey)
            entry.first->ink = newKey;
        k.itemByKey[newKey] = entry;
        return true;
    }
    report(118, 2, "Nothing has the key " + std::to_string(oldKey));
    return false;
}

int showExistence(std::string_view path, std::string_view what) {
    Seg* s = hasWildcard(path) ? nullptr : resolve(path, false);
    if (!s)
        return 0;
    int n = 0;
    for (const std::string& w : splitList(what)) {
        if (w == "self")
            n += 1;
        else if (w == "segments" || w == "subsegments")
            n += static_cast<int>(s->children.size());
        else if (w == "geometry")
            n += static_cast<int>(s->items.size());
        else if (w == "includes")
            n += static_cast<int>(s->includes.size());
        else if (w == "styles")
            n += static_cast<int>(s->styles.size());
        else if (w == "user value")
            n += s->userValue ? 1 : 0;
        else if (auto it = s->attrs.find(w); it != s->attrs.end() && !it->second.empty())
            n += w == "user options" ? static_cast<int>(it->second.size()) : 1;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------

void beginSegmentSearch(std::string_view pattern) {
    Search s;
    for (Seg* seg : resolveAll(pattern))
        s.paths.push_back(pathOf(seg));
    kit().segmentSearches.push_back(std::move(s));
}

int countSubsegments(std::string_view path, std::string_view pattern) {
    const std::string pat = trim(pattern);
    const bool oneLevel = !pat.empty() && pat[0] != '?' && pat.find('/') == std::string::npos &&
                          pat.find('*') != std::string::npos && pat.find("...") == std::string::npos;
    Seg* s = oneLevel ? resolve(path, false) : nullptr;
    if (s == nullptr) {
        const std::string where = trim(path);
        return static_cast<int>(resolveAll(where.empty() ? pat : where + "/" + pat).size());
    }
    const std::string norm = normName(pat);
    auto [it, made] = kit().patternCounts.try_emplace(s);
    KitState::PatternCount& c = it->second;
    if (made || c.pattern != norm) {
        c.pattern = norm;
        c.count = 0;
        for (auto& ch : s->children)
            c.count += countedBy(norm, ch.get()) ? 1 : 0;
    }
    return c.count;
}

int showSegmentCount() {
    auto& v = kit().segmentSearches;
    return v.empty() ? 0 : static_cast<int>(v.back().paths.size());
}

bool findSegment(std::string& path) {
    auto& v = kit().segmentSearches;
    if (v.empty() || v.back().next >= v.back().paths.size())
        return false;
    path = v.back().paths[v.back().next++];
    return true;
}

void endSegmentSearch() {
    auto& v = kit().segmentSearches;
    if (v.empty())
        report(119, 1, "No segment search to end");
    else
        v.pop_back();
}

void beginContentsSearch(std::string_view pattern, std::string_view kinds) {
    Search search;
    std::vector<std::string> want = splitList(kinds);
    if (want.empty())
        want.push_back("everything");
    auto wanted = [&](const std::string& k) {
        for (const std::string& w : want)
            if (w == "everything" || w == k || w == k + "s" || w == k + "es" ||
                (w == "geometry" && k != "segment") || (w == "subsegments" && k == "segment"))
                return true;
        return false;
    };
    for (Seg* s : resolveAll(pattern)) {
        for (auto& it : s->items)
            if (wanted(kindName(it->kind)))
                search.contents.push_back({kindName(it->kind), it->key});
        for (auto& c : s->children)
            if (wanted("segment"))
                search.contents.push_back({"segment", c->key});
    }
    kit().contentsSearches.push_back(std::move(search));
}

int showContentsCount() {
    auto& v = kit().contentsSearches;
    return v.empty() ? 0 : static_cast<int>(v.back().contents.size());
}

bool findContents(ContentsItem& item) {
    auto& v = kit().contentsSearches;
    if (v.empty() || v.back().next >= v.back().contents.size())
        return false;
    item = v.back().contents[v.back().next++];
    return true;
}

void endContentsSearch() {
    auto& v = kit().contentsSearches;
    if (v.empty())
        report(120, 1, "No contents search to end");
    else
        v.pop_back();
}

void beginOpenSegmentSearch() {
    Search s;
    auto& open = kit().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        s.paths.push_back(pathOf(*it));
    kit().openSearches.push_back(std::move(s));
}

int showOpenSegmentCount() {
    auto& v = kit().openSearches;
    return v.empty() ? 0 : static_cast<int>(v.back().paths.size());
}

bool findOpenSegment(std::string& path) {
    auto& v = kit().openSearches;
    if (v.empty() || v.back().next >= v.back().paths.size())
        return false;
    path = v.back().paths[v.back().next++];
    return true;
}

void endOpenSegmentSearch() {
    auto& v = kit().openSearches;
    if (v.empty())
        report(121, 1, "No open-segment search to end");
    else
        v.pop_back();
}

} // namespace host::gfx
