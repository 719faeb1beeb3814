#include "host/gdi/font_dialog.h"

namespace host::gdi {

namespace {

FontDialogResponder g_responder;

} // namespace

void setFontDialogResponder(FontDialogResponder responder) {
    g_responder = std::move(responder);
}

std::optional<FontDialogChoice> showFontDialog(const FontDialogRequest& request) {
    if (!g_responder)
        return std::nullopt;
    return g_responder(request);
}

} // namespace host::gdi
