// The points of a kit item (host/gfx/gfx.h): a list that holds its points itself, or that stands
// for a stretch of a point buffer shared with other items (a control chart's connect line and its
// symbols, the pieces of a long line), read in place and copied only when the item is edited.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace host::gfx {

struct Point {
    float x = 0, y = 0, z = 0;
    bool operator==(const Point&) const = default;
};

class PointList {
public:
    using value_type = Point;
    using size_type = std::size_t;
    using const_iterator = const Point*;
    using iterator = const Point*;
    using Buffer = std::shared_ptr<const std::vector<Point>>;

    PointList() noexcept { new (&own_) std::vector<Point>(); }
    PointList(std::vector<Point> points) noexcept { // NOLINT: the points are taken over
        new (&own_) std::vector<Point>(std::move(points));
    }
    PointList(std::initializer_list<Point> points) {
        if (points.size() == 1) {
            mode_ = Mode::One;
            one_ = *points.begin();
            size_ = 1;
        } else {
            new (&own_) std::vector<Point>(points);
        }
    }
    template <class It> PointList(It first, It last) { new (&own_) std::vector<Point>(first, last); }
    // The points [from, from + count) of a shared buffer, which must not change while the list
    // stands for them (it is only ever appended to past them).
    static PointList shared(Buffer buffer, std::size_t from, std::size_t count) {
        PointList list;
        list.own_.~vector();
        list.mode_ = Mode::Shared;
        new (&list.view_) View{std::move(buffer), nullptr};
        list.view_.data = list.view_.buffer->data() + from;
        list.size_ = static_cast<std::uint32_t>(count);
        return list;
    }
    PointList(const PointList& other) { copyFrom(other); }
    PointList(PointList&& other) noexcept { moveFrom(std::move(other)); }
    PointList& operator=(const PointList& other) {
        if (this != &other) {
            PointList copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    PointList& operator=(PointList&& other) noexcept {
        if (this != &other) {
            destroy();
            moveFrom(std::move(other));
        }
        return *this;
    }
    PointList& operator=(std::vector<Point> points) noexcept { return *this = PointList(std::move(points)); }
    PointList& operator=(std::initializer_list<Point> points) { return *this = PointList(points); }
    ~PointList() { destroy(); }

    std::size_t size() const { return mode_ == Mode::Own ? own_.size() : size_; }
    bool empty() const { return size() == 0; }
    const Point* data() const {
        switch (mode_) {
        case Mode::Own:
            return own_.data();
        case Mode::One:
            return &one_;
        default:
            return view_.data;
        }
    }
    const Point* begin() const { return data(); }
    const Point* end() const { return data() + size(); }
    const Point& operator[](std::size_t i) const { return data()[i]; }
    const Point& front() const { return data()[0]; }
    const Point& back() const { return data()[size() - 1]; }
    // The shared buffer the points lie in, null when the list holds its points itself.
    const std::vector<Point>* sharedBuffer() const {
        return mode_ == Mode::Shared ? view_.buffer.get() : nullptr;
    }
    const Point& at(std::size_t i) const {
        if (i >= size())
            throw std::out_of_range("PointList::at");
        return data()[i];
    }
    std::vector<Point> toVector() const { return std::vector<Point>(begin(), end()); }
    operator std::vector<Point>() const { return toVector(); } // NOLINT: a copy of the points

    // Edits: a list that stands for shared points (or holds one point in place) takes a copy
    // of its own first.
    std::vector<Point>& own() {
        if (mode_ != Mode::Own) {
            std::vector<Point> copy(begin(), end());
            destroy();
            new (&own_) std::vector<Point>(std::move(copy));
            mode_ = Mode::Own;
        }
        return own_;
    }
    void set(std::size_t i, const Point& p) {
        if (mode_ == Mode::One && i == 0)
            one_ = p;
        else
            own()[i] = p;
    }
    void push_back(const Point& p) { own().push_back(p); }
    void reserve(std::size_t n) { own().reserve(n); }
    void clear() { *this = PointList(); }
    template <class It> void assign(It first, It last) { *this = PointList(first, last); }

    friend bool operator==(const PointList& a, const PointList& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }

private:
    enum class Mode : std::uint8_t { Own, One, Shared };
    struct View {
        Buffer buffer;
        const Point* data;
    };
    void destroy() noexcept {
        if (mode_ == Mode::Own)
            own_.~vector();
        else if (mode_ == Mode::Shared)
            view_.~View();
        mode_ = Mode::One; // trivially destroyed
        size_ = 0;
    }
    void copyFrom(const PointList& other) {
        mode_ = other.mode_;
        size_ = other.size_;
        if (mode_ == Mode::Own)
            new (&own_) std::vector<Point>(other.own_);
        else if (mode_ == Mode::One)
            one_ = other.one_;
        else
            new (&view_) View(other.view_);
    }
    void moveFrom(PointList&& other) noexcept {
        mode_ = other.mode_;
        size_ = other.size_;
        if (mode_ == Mode::Own)
            new (&own_) std::vector<Point>(std::move(other.own_));
        else if (mode_ == Mode::One)
            one_ = other.one_;
        else
            new (&view_) View(std::move(other.view_));
        other.destroy();
        new (&other.own_) std::vector<Point>();
        other.mode_ = Mode::Own;
    }

    union {
        std::vector<Point> own_; // Own: the points themselves
        Point one_;              // One: a single point (a text's, a marker's), kept in place
        View view_;              // Shared: a stretch of a shared buffer
    };
    std::uint32_t size_ = 0; // One and Shared: the points
    Mode mode_ = Mode::Own;
};

} // namespace host::gfx
