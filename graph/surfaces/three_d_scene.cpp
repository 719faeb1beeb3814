// The text form of a kept 3-D scene. The scene is written as little-endian binary (a header with
// the form and the sizes of the drawing-state blocks, then the scene's parts, then a checksum),
// compressed, and carried as lower-case hexadecimal, which a user option holds as it is. The drawing-state
// blocks (the element state, the kit's attribute state, the clip regions and the view) are kept as their
// bytes: a text written by a program whose blocks differ in size, or whose checksum does not
// match, is refused, and the graph then opens as a picture that does not turn.
#include "graph/surfaces/three_d_scene.h"

#include "base/compress.h"
#include "graph/files/brushing.h"
#include "graph/kit/graph_windows.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

using namespace three_d;

static_assert(std::is_trivially_copyable_v<GraphDrawState> && std::is_standard_layout_v<GraphDrawState>);
static_assert(std::is_trivially_copyable_v<KitState> && std::is_trivially_copyable_v<ClipRegions>);
static_assert(std::is_trivially_copyable_v<ThreeDView>);

constexpr uint32_t kMagic = 0x5344334B;  // "K3DS"
constexpr uint32_t kPacked = 0x5A44334B; // "K3DZ": the packed form's length and its bytes follow
constexpr uint32_t kForm = 1;
constexpr INT2 kPackLevel = 4;
constexpr uint32_t kLongestScene = 1u << 30;
// Counts above these are taken as damage (a graph of more points cannot be drawn anyway).
constexpr uint64_t kMostItems = 200'000'000;

uint64_t checksum(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

struct Writer {
    std::string bytes;
    void word(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void wide(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void integer(INT4 v) { word(static_cast<uint32_t>(v)); }
    void real(double v) {
        uint64_t b = 0;
        std::memcpy(&b, &v, sizeof b);
        wide(b);
    }
    void flag(bool v) { word(v ? 1 : 0); }
    template <class T> void block(const T& v) {
        word(static_cast<uint32_t>(sizeof(T)));
        bytes.append(reinterpret_cast<const char*>(&v), sizeof(T));
    }
    void text(const std::string& s) {
        word(static_cast<uint32_t>(s.size()));
        bytes += s;
    }
    void reals(const double* v, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            real(v[k]);
    }
    void reals(const std::vector<double>& v) {
        word(static_cast<uint32_t>(v.size()));
        reals(v.data(), v.size());
    }
    void integers(const std::vector<INT4>& v) {
        word(static_cast<uint32_t>(v.size()));
        for (const INT4 x : v)
            integer(x);
    }
};

// Reads what Writer wrote; every read past the end or count beyond the bytes left makes it fail
// (and read zeros) from then on.
struct Reader {
    std::string_view bytes;
    std::size_t at = 0;
    bool ok = true;
    bool take(std::size_t n) {
        if (!ok || n > bytes.size() - at) {
            ok = false;
            return false;
        }
        return true;
    }
    uint32_t word() {
        if (!take(4))
            return 0;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        at += 4;
        return v;
    }
    uint64_t wide() {
        if (!take(8))
            return 0;
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        at += 8;
        return v;
    }
    INT4 integer() { return static_cast<INT4>(word()); }
    double real() {
        const uint64_t b = wide();
        double v = 0;
        std::memcpy(&v, &b, sizeof v);
        return v;
    }
    bool flag() {
        const uint32_t v = word();
        ok = ok && v <= 1;
        return v == 1;
    }
    // A count of items of `size` bytes each that the bytes left can hold.
    std::size_t count(std::size_t size) {
        const uint64_t n = word();
        if (!ok || n > kMostItems || n * size > bytes.size() - at) {
            ok = false;
            return 0;
        }
        return static_cast<std::size_t>(n);
    }
    template <class T> void block(T& v) {
        if (word() != sizeof(T) || !take(sizeof(T))) {
            ok = false;
            return;
        }
        std::memcpy(static_cast<void*>(&v), bytes.data() + at, sizeof(T));
        at += sizeof(T);
    }
    std::string text() {
        const std::size_t n = count(1);
        std::string s(ok ? bytes.substr(at, n) : std::string_view());
        at += ok ? n : 0;
        return s;
    }
    void reals(double* v, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            v[k] = real();
    }
    std::vector<double> reals() {
        std::vector<double> v(count(8));
        reals(v.data(), v.size());
        return v;
    }
    std::vector<INT4> integers() {
        std::vector<INT4> v(count(4));
        for (INT4& x : v)
            x = integer();
        return v;
    }
};

// The element state: its bytes, with its one flag read back as 0 or 1 whatever byte it holds.
void writeState(Writer& w, const GraphDrawState& d) {
    w.block(d);
}
void readState(Reader& r, GraphDrawState& d) {
    if (r.word() != sizeof(GraphDrawState) || !r.take(sizeof(GraphDrawState))) {
        r.ok = false;
        return;
    }
    std::byte image[sizeof(GraphDrawState)];
    std::memcpy(image, r.bytes.data() + r.at, sizeof image);
    constexpr std::size_t flagAt = offsetof(GraphDrawState, legendGiven);
    image[flagAt] = std::byte{image[flagAt] != std::byte{0} ? uint8_t{1} : uint8_t{0}};
    std::memcpy(static_cast<void*>(&d), image, sizeof image);
    r.at += sizeof(GraphDrawState);
}

// The lists of a state that do not lie within the scene's store are dropped.
void keepListsInside(GraphDrawState& d, std::size_t cells) {
    for (GraphAttrList* l : keptLists(d))
        if (l->count < 0 || l->index < 0 ||
            static_cast<uint64_t>(l->index) + static_cast<uint64_t>(l->count) > cells || l->count == 0)
            *l = GraphAttrList{};
}

constexpr char kDigits[] = "0123456789abcdef";

int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string mEncode3DScene(const ThreeDScene& sc) {
    if (sc.segments.empty())
        return {};
    const std::string& picture = sc.segments.front();
    Writer w;
    w.word(kMagic);
    w.word(kForm);
    w.word(sizeof(GraphDrawState));
    w.word(sizeof(KitState));
    w.word(sizeof(ClipRegions));
    w.word(sizeof(ThreeDView));
    w.flag(sc.surface);
    w.flag(sc.simplex);
    w.flag(sc.frame);
    w.flag(sc.brushable);
    w.block(sc.view);
    w.block(sc.first);
    const Scene& s = sc.placement;
    w.reals(s.low, 3);
    w.reals(s.high, 3);
    w.reals(s.aspect, 3);
    const double field[4] = {s.left, s.right, s.bottom, s.top};
    w.reals(field, 4);
    w.reals(sc.points.x);
    w.reals(sc.points.y);
    w.reals(sc.points.z);
    w.integers(sc.points.rows);
    w.reals(sc.mx);
    w.reals(sc.my);
    w.reals(sc.mz);
    for (const std::string& label : sc.labels)
        w.text(label);
    w.word(static_cast<uint32_t>(sc.lights.size()));
    for (const LightSource& l : sc.lights) {
        w.reals(l.direction.data(), 3);
        w.reals(l.colour.data(), 3);
    }
    w.word(static_cast<uint32_t>(sc.frameSteps.size()));
    for (const FrameStep& f : sc.frameSteps) {
        w.integer(static_cast<INT4>(f.kind));
        w.integer(f.axis);
        writeState(w, f.draw);
        w.flag(f.ownPositions);
        w.reals(f.values);
        w.word(static_cast<uint32_t>(f.labels.size()));
        for (const std::string& label : f.labels)
            w.text(label);
    }
    w.word(static_cast<uint32_t>(sc.dataSteps.size()));
    for (const DataStep& d : sc.dataSteps) {
        w.integer(d.code);
        w.flag(d.defaultLook);
        writeState(w, d.draw);
        w.integers(d.group);
        w.integer(d.groups);
    }
    w.word(static_cast<uint32_t>(sc.facets.size()));
    for (const std::vector<Corner>& facet : sc.facets) {
        w.word(static_cast<uint32_t>(facet.size()));
        for (const Corner& c : facet)
            w.reals(c.data(), 3);
    }
    w.word(static_cast<uint32_t>(sc.floorLabels.size()));
    for (const SimplexSurfaceScene::Label& l : sc.floorLabels) {
        w.real(l.x);
        w.real(l.y);
        w.text(l.text);
        w.integer(l.horizontal);
        w.integer(l.vertical);
    }
    w.reals(sc.outlineX);
    w.reals(sc.outlineY);
    w.real(sc.zLow);
    w.real(sc.zHigh);
    w.reals(sc.cells);
    w.word(static_cast<uint32_t>(sc.segments.size()));
    for (const std::string& path : sc.segments) {
        if (path.compare(0, picture.size(), picture) != 0)
            return {};
        w.text(path.substr(picture.size()));
    }
    w.block(sc.kit);
    w.block(sc.clip);
    w.reals(sc.clipFractions, 4);
    w.reals(sc.clipAspect, 2);
    w.reals(sc.pageAspect, 2);
    w.real(sc.textScale);
    w.integer(sc.pixels[0]);
    w.integer(sc.pixels[1]);
    w.wide(checksum(w.bytes));
    void* packed = nullptr;
    LONG32 packedLength = 0;
    if (w.bytes.size() >= kLongestScene || mCompress(w.bytes.data(), static_cast<LONG32>(w.bytes.size()),
                                                     &packed, &packedLength, kPackLevel) != 1)
        return {};
    Writer out;
    out.word(kPacked);
    out.word(static_cast<uint32_t>(w.bytes.size()));
    out.bytes.append(static_cast<const char*>(packed), static_cast<std::size_t>(packedLength));
    zulDeAlloc(packed);
    std::string text;
    text.reserve(out.bytes.size() * 2);
    for (const char c : out.bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

std::shared_ptr<ThreeDScene> mDecode3DScene(std::string_view text, const std::string& picture) {
    if (text.size() % 2 != 0 || text.size() < 2 * 8)
        return nullptr;
    std::string packed(text.size() / 2, '\0');
    for (std::size_t k = 0; k < packed.size(); ++k) {
        const int hi = digitValue(text[2 * k]), lo = digitValue(text[2 * k + 1]);
        if (hi < 0 || lo < 0)
            return nullptr;
        packed[k] = static_cast<char>(hi * 16 + lo);
    }
    Reader head{packed};
    const uint32_t form = head.word(), length = head.word();
    if (!head.ok || form != kPacked || length < 8 || length >= kLongestScene)
        return nullptr;
    void* expanded = nullptr;
    LONG32 expandedLength = 0;
    if (mUncompress(packed.data() + 8, static_cast<LONG32>(packed.size() - 8), &expanded, &expandedLength,
                    kPackLevel, static_cast<LONG32>(length)) != 1 ||
        expanded == nullptr || expandedLength != static_cast<LONG32>(length)) {
        zulDeAlloc(expanded);
        return nullptr;
    }
    const std::string bytes(static_cast<const char*>(expanded), length);
    zulDeAlloc(expanded);
    const std::string_view body = std::string_view(bytes).substr(0, bytes.size() - 8);
    Reader tail{std::string_view(bytes).substr(bytes.size() - 8)};
    if (tail.wide() != checksum(body))
        return nullptr;
    Reader r{body};
    if (r.word() != kMagic || r.word() != kForm || r.word() != sizeof(GraphDrawState) ||
        r.word() != sizeof(KitState) || r.word() != sizeof(ClipRegions) || r.word() != sizeof(ThreeDView))
        return nullptr;
    auto sc = std::make_shared<ThreeDScene>();
    sc->surface = r.flag();
    sc->simplex = r.flag();
    sc->frame = r.flag();
    sc->brushable = r.flag();
    r.block(sc->view);
    r.block(sc->first);
    Scene& s = sc->placement;
    r.reals(s.low, 3);
    r.reals(s.high, 3);
    r.reals(s.aspect, 3);
    double field[4] = {0, 1, 0, 1};
    r.reals(field, 4);
    s.left = field[0];
    s.right = field[1];
    s.bottom = field[2];
    s.top = field[3];
    sc->points.x = r.reals();
    sc->points.y = r.reals();
    sc->points.z = r.reals();
    sc->points.rows = r.integers();
    sc->mx = r.reals();
    sc->my = r.reals();
    sc->mz = r.reals();
    for (std::string& label : sc->labels)
        label = r.text();
    sc->lights.resize(r.count(48));
    for (LightSource& l : sc->lights) {
        r.reals(l.direction.data(), 3);
        r.reals(l.colour.data(), 3);
    }
    sc->frameSteps.resize(r.count(12 + sizeof(GraphDrawState)));
    for (FrameStep& f : sc->frameSteps) {
        const INT4 kind = r.integer();
        r.ok = r.ok && kind >= FrameStep::Ticks && kind <= FrameStep::Reference;
        f.kind = static_cast<FrameStep::Kind>(r.ok ? kind : 0);
        f.axis = r.integer();
        r.ok = r.ok && f.axis >= 0 && f.axis < 3;
        readState(r, f.draw);
        f.ownPositions = r.flag();
        f.values = r.reals();
        f.labels.resize(r.count(4));
        for (std::string& label : f.labels)
            label = r.text();
    }
    sc->dataSteps.resize(r.count(12 + sizeof(GraphDrawState)));
    for (DataStep& d : sc->dataSteps) {
        d.code = r.integer();
        d.defaultLook = r.flag();
        readState(r, d.draw);
        d.group = r.integers();
        d.groups = r.integer();
    }
    sc->facets.resize(r.count(4));
    for (std::vector<Corner>& facet : sc->facets) {
        facet.resize(r.count(24));
        for (Corner& c : facet)
            r.reals(c.data(), 3);
    }
    sc->floorLabels.resize(r.count(28));
    for (SimplexSurfaceScene::Label& l : sc->floorLabels) {
        l.x = r.real();
        l.y = r.real();
        l.text = r.text();
        l.horizontal = r.integer();
        l.vertical = r.integer();
    }
    sc->outlineX = r.reals();
    sc->outlineY = r.reals();
    sc->zLow = r.real();
    sc->zHigh = r.real();
    sc->cells = r.reals();
    sc->segments.resize(r.count(4));
    for (std::string& path : sc->segments)
        path = picture + r.text();
    r.block(sc->kit);
    r.block(sc->clip);
    r.reals(sc->clipFractions, 4);
    r.reals(sc->clipAspect, 2);
    r.reals(sc->pageAspect, 2);
    sc->textScale = r.real();
    sc->pixels[0] = r.integer();
    sc->pixels[1] = r.integer();
    // the parts agree with one another
    const Points& p = sc->points;
    const bool consistent =
        r.ok && r.at == body.size() && !sc->segments.empty() && p.y.size() == p.x.size() &&
        p.z.size() == p.x.size() && (p.rows.empty() || p.rows.size() == p.x.size()) &&
        sc->mz.size() == sc->mx.size() * sc->my.size() && sc->outlineX.size() == sc->outlineY.size() &&
        sc->clip.count >= 0 && sc->clip.count <= 200;
    if (!consistent)
        return nullptr;
    for (const std::vector<Corner>& facet : sc->facets)
        if (facet.size() < 3)
            return nullptr;
    for (FrameStep& f : sc->frameSteps)
        keepListsInside(f.draw, sc->cells.size());
    for (DataStep& d : sc->dataSteps)
        keepListsInside(d.draw, sc->cells.size());
    return sc;
}

void mInstallGraphWindowSceneSteps() {
    g_GraphWindowSceneSteps.savedScenes = &mSaved3DScenes;
    g_GraphWindowSceneSteps.sceneUnder = &m3DSceneUnder;
    g_GraphWindowSceneSteps.turnScene = &mTurn3DScene;
    g_GraphWindowSceneSteps.takeUpRedrawnPoints = &mTakeUpRedrawnPoints;
}
