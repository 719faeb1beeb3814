#include "host/progress/progress_control.h"

#include <algorithm>
#include <map>

namespace host {
namespace {

struct Controls {
    std::map<WindowId, ProgressControl> byId;
    WindowId next = 0x70000000; // apart from the ids other windows get
};

Controls& controls() {
    static Controls c;
    return c;
}

ProgressControl* find(WindowId id) {
    auto it = controls().byId.find(id);
    return it == controls().byId.end() ? nullptr : &it->second;
}

} // namespace

WindowId createProgressControl(WindowId parent, int32_t left, int32_t top, int32_t width, int32_t height) {
    if (parent == 0)
        return 0;
    WindowId id = ++controls().next;
    ProgressControl c;
    c.parent = parent;
    c.left = left, c.top = top, c.width = width, c.height = height;
    controls().byId[id] = c;
    return id;
}

void destroyProgressControl(WindowId control) {
    controls().byId.erase(control);
}

void moveProgressControl(WindowId control, int32_t left, int32_t top) {
    if (auto* c = find(control))
        c->left = left, c->top = top;
}

void setProgressRange(WindowId control, uint16_t lower, uint16_t upper) {
    if (auto* c = find(control)) {
        c->lower = lower, c->upper = upper;
        c->position = std::clamp<int32_t>(c->position, lower, std::max(lower, upper));
    }
}

void setProgressStep(WindowId control, int32_t step) {
    if (auto* c = find(control))
        c->step = step;
}

void stepProgress(WindowId control) {
    if (auto* c = find(control)) {
        c->position += c->step;
        if (c->position > c->upper)
            c->position = c->lower + (c->position - c->upper);
    }
}

void setProgressPosition(WindowId control, int32_t position) {
    if (auto* c = find(control))
        c->position = std::clamp<int32_t>(position, c->lower, std::max(c->lower, c->upper));
}

std::optional<ProgressControl> progressControl(WindowId control) {
    if (auto* c = find(control))
        return *c;
    return std::nullopt;
}

} // namespace host
