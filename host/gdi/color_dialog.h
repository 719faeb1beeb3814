// The colour dialog: the user picks a colour, and may edit the sixteen custom colours the dialog
// shows. It is answered by the installed responder (the window front end or a test); with none
// installed it is cancelled and the custom colours stay as they were.
#pragma once
#include "host/gdi/surface.h"
#include "host/win/window.h"

#include <array>
#include <functional>
#include <optional>

namespace host::gdi {

struct ColorDialogRequest {
    WindowId owner = 0;
    Colour initial = 0;    // 0x00BBGGRR
    bool fullOpen = false; // the custom-colour part is open from the start
    // The dialog's custom colours; the responder may change them in place (also when it cancels:
    // the caller decides what to keep).
    std::array<Colour, 16>* custom = nullptr;
};

// The chosen colour, or nothing when the user cancelled.
using ColorDialogResponder = std::function<std::optional<Colour>(ColorDialogRequest&)>;
void setColorDialogResponder(ColorDialogResponder responder);
std::optional<Colour> showColorDialog(ColorDialogRequest& request);

} // namespace host::gdi
