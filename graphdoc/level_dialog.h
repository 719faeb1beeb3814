// The "Level for" dialog of a response-optimizer plot: the user types a new level of one factor,
// which must lie within the factor's limits (a hair of 1e-12 either side is allowed).
#pragma once
#include "host/win/window.h"

#include <string>

namespace ged {

enum : uint32_t {
    kLevelDialogTemplate = 23087,
    kLevelEdit = 23037,
    kLevelHelp = 23036,
    kLevelHelpTopic = 1779
};

struct CmLevelDialog {
    double value = 0;
    double lowerLimit = 0;
    double upperLimit = 0;
    std::string title; // the dialog's caption
    // Runs the dialog over `owner` with `value` in its field. IDOK with the new value, or
    // IDCANCEL with `value` as it was. A text that is no number, or a level outside the limits,
    // is refused with a message and the dialog stays.
    int DoModal(host::WindowId owner);
};

// Whether a level lies within the limits, 1e-12 either side allowed.
bool mLevelInDesignSpace(double value, double lowerLimit, double upperLimit);

} // namespace ged
