#include "host/win/bars.h"

#include <map>

namespace host {
namespace {

struct Bars {
    std::map<WindowId, std::vector<ToolbarButton>> toolbars;
    std::map<WindowId, std::vector<StatusPane>> statusBars;
};

Bars& bars() {
    static Bars b;
    return b;
}

WindowId createBar(WindowId parent, uint32_t style, uint32_t id, const char* className,
                   const std::string& text) {
    WindowSpec spec;
    spec.kind = WindowKind::Bar;
    spec.parent = parent;
    spec.className = className;
    spec.text = text;
    spec.style = style;
    spec.controlId = id;
    spec.visible = (style & 0x10000000) != 0; // WS_VISIBLE
    return createWindow(spec);
}

std::vector<ToolbarButton>* buttonsOf(WindowId bar) {
    if (!isWindow(bar))
        return nullptr;
    auto it = bars().toolbars.find(bar);
    return it == bars().toolbars.end() ? nullptr : &it->second;
}

std::vector<StatusPane>* panesOf(WindowId bar) {
    if (!isWindow(bar))
        return nullptr;
    auto it = bars().statusBars.find(bar);
    return it == bars().statusBars.end() ? nullptr : &it->second;
}

} // namespace

WindowId createToolbar(WindowId parent, uint32_t style, uint32_t id, const std::string& title) {
    WindowId bar = createBar(parent, style, id, "ToolbarWindow32", title);
    if (bar != 0)
        bars().toolbars[bar];
    return bar;
}

void setToolbarButtons(WindowId bar, const std::vector<uint32_t>& commands) {
    if (auto* buttons = buttonsOf(bar)) {
        buttons->clear();
        for (uint32_t c : commands)
            buttons->push_back({c, true, false});
    }
}

std::vector<ToolbarButton> toolbarButtons(WindowId bar) {
    auto* buttons = buttonsOf(bar);
    return buttons ? *buttons : std::vector<ToolbarButton>{};
}

int toolbarButtonIndex(WindowId bar, uint32_t command) {
    if (auto* buttons = buttonsOf(bar))
        for (size_t i = 0; i < buttons->size(); ++i)
            if ((*buttons)[i].command == command)
                return static_cast<int>(i);
    return -1;
}

bool deleteToolbarButton(WindowId bar, int index) {
    auto* buttons = buttonsOf(bar);
    if (!buttons || index < 0 || static_cast<size_t>(index) >= buttons->size())
        return false;
    buttons->erase(buttons->begin() + index);
    return true;
}

void setToolbarButtonState(WindowId bar, uint32_t command, bool enabled, bool checked) {
    if (auto* buttons = buttonsOf(bar))
        for (ToolbarButton& b : *buttons)
            if (b.command == command && command != 0) {
                b.enabled = enabled;
                b.checked = checked;
            }
}

WindowId createStatusBar(WindowId parent, uint32_t style, uint32_t id) {
    WindowId bar = createBar(parent, style, id, "msctls_statusbar32", "");
    if (bar != 0)
        bars().statusBars[bar];
    return bar;
}

void setStatusPanes(WindowId bar, const std::vector<StatusPane>& panes) {
    if (auto* p = panesOf(bar))
        *p = panes;
}

std::vector<StatusPane> statusPanes(WindowId bar) {
    auto* p = panesOf(bar);
    return p ? *p : std::vector<StatusPane>{};
}

void setStatusPaneText(WindowId bar, int index, const std::string& text) {
    auto* p = panesOf(bar);
    if (p && index >= 0 && static_cast<size_t>(index) < p->size())
        (*p)[static_cast<size_t>(index)].text = text;
}

std::string statusPaneText(WindowId bar, int index) {
    auto* p = panesOf(bar);
    if (p && index >= 0 && static_cast<size_t>(index) < p->size())
        return (*p)[static_cast<size_t>(index)].text;
    return std::string();
}

int32_t barTextWidth(const std::string& text) {
    return static_cast<int32_t>(text.size()) * 6;
}

void resetBars() {
    bars() = Bars{};
}

} // namespace host
