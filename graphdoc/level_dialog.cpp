#include "graphdoc/level_dialog.h"

#include "graphdoc/host_calls.h"
#include "graphdoc/library_helpers.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace ged {

namespace {

constexpr double kTolerance = 1e-12;

// The field's text as a number (blanks around it allowed), written with a point.
std::optional<double> readNumber(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const size_t last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+')
        ++begin;
    double v = 0;
    const auto result = std::from_chars(begin, end, v);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string shown(double v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

} // namespace

bool mLevelInDesignSpace(double value, double lowerLimit, double upperLimit) {
    return !(value < lowerLimit - kTolerance) && !(value > upperLimit + kTolerance);
}

int CmLevelDialog::DoModal(host::WindowId owner) {
    using namespace host;
    double chosen = value;
    const WindowId dialog = createDialog(owner, "23087", "Level for", [&](const Message& m) -> LRESULT {
        if (m.message == WM_INITDIALOG) {
            setWindowText(m.window, title);
            setWindowText(childById(m.window, kLevelEdit), shown(value));
            return 0;
        }
        if (m.message != WM_COMMAND)
            return 0;
        switch (m.wParam & 0xFFFF) {
        case IDOK: {
            const WindowId edit = childById(m.window, kLevelEdit);
            const std::optional<double> typed = readNumber(windowTitle(edit));
            if (!typed) {
                showMessageBox(m.window, "Please enter a number.", "KESTRIX", MB_OK | MB_ICONEXCLAMATION);
                setFocus(edit);
                break;
            }
            if (!mLevelInDesignSpace(*typed, lowerLimit, upperLimit)) {
                showMessageBox(m.window, "Level value is not in the design space.", "KESTRIX", MB_OK);
                setFocus(edit);
                break;
            }
            chosen = *typed;
            endDialog(m.window, IDOK);
            break;
        }
        case IDCANCEL:
            endDialog(m.window, IDCANCEL);
            break;
        case kLevelHelp:
            mWinHelp(kLevelHelpTopic, 1);
            break;
        default:
            break;
        }
        return 0;
    });
    addControl(dialog, ControlKind::Static, 0xFFFF, "Input New Level Value:");
    addControl(dialog, ControlKind::Edit, kLevelEdit, "");
    addControl(dialog, ControlKind::Button, IDOK, "OK");
    addControl(dialog, ControlKind::Button, IDCANCEL, "Cancel");
    addControl(dialog, ControlKind::Button, kLevelHelp, "Help");
    const int result = mRunGraphDialog(dialog);
    if (result != IDOK)
        return IDCANCEL;
    value = chosen;
    return IDOK;
}

} // namespace ged
