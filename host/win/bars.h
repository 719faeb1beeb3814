// Control bars: toolbars (a row of command buttons and separators with enabled and checked
// states) and status bars (panes with an id, a width and a text, or a single simple part).
// Widths of text are measured with the bar font's fixed metrics.
#pragma once
#include "host/win/window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct ToolbarButton {
    uint32_t command = 0; // 0: a separator
    bool enabled = true;
    bool checked = false;
    bool isSeparator() const { return command == 0; }
};

struct StatusPane {
    uint32_t id = 0;
    int32_t width = 0; // 0 in pane 0: it stretches
    std::string text;
    bool noBorders = false;
};

WindowId createToolbar(WindowId parent, uint32_t style, uint32_t id, const std::string& title);
void setToolbarButtons(WindowId bar, const std::vector<uint32_t>& commands);
std::vector<ToolbarButton> toolbarButtons(WindowId bar);
int toolbarButtonIndex(WindowId bar, uint32_t command); // -1 when absent
bool deleteToolbarButton(WindowId bar, int index);
void setToolbarButtonState(WindowId bar, uint32_t command, bool enabled, bool checked);

WindowId createStatusBar(WindowId parent, uint32_t style, uint32_t id);
void setStatusPanes(WindowId bar, const std::vector<StatusPane>& panes);
std::vector<StatusPane> statusPanes(WindowId bar);
void setStatusPaneText(WindowId bar, int index, const std::string& text);
std::string statusPaneText(WindowId bar, int index);

// Width in pixels of a text in a bar's font: 6 pixels a character.
int32_t barTextWidth(const std::string& text);

void resetBars(); // tests
} // namespace host
