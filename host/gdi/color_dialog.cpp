#include "host/gdi/color_dialog.h"

namespace host::gdi {

namespace {
ColorDialogResponder& responder() {
    static ColorDialogResponder r;
    return r;
}
} // namespace

void setColorDialogResponder(ColorDialogResponder r) {
    responder() = std::move(r);
}

std::optional<Colour> showColorDialog(ColorDialogRequest& request) {
    if (!responder())
        return std::nullopt;
    return responder()(request);
}

} // namespace host::gdi
