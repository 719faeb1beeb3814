// Progress bar controls, kept as state until real windows show them.
#pragma once
#include "host/win/msgbox.h"

#include <cstdint>
#include <optional>

namespace host {

struct ProgressControl {
    WindowId parent = 0;
    int32_t left = 0, top = 0, width = 0, height = 0;
    uint16_t lower = 0, upper = 100; // the control keeps its range in 16 bits
    int32_t step = 10;
    int32_t position = 0;
};

// A visible progress control in `parent` (0 when there is no parent).
WindowId createProgressControl(WindowId parent, int32_t left, int32_t top, int32_t width, int32_t height);
void destroyProgressControl(WindowId control);
void moveProgressControl(WindowId control, int32_t left, int32_t top);
void setProgressRange(WindowId control, uint16_t lower, uint16_t upper);
void setProgressStep(WindowId control, int32_t step);
// Advances by the step; past the upper bound the position wraps to the lower bound.
void stepProgress(WindowId control);
void setProgressPosition(WindowId control, int32_t position);
// The control's state, or nothing when it does not exist.
std::optional<ProgressControl> progressControl(WindowId control);

} // namespace host
