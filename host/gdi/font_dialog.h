// The font dialog: the user picks a face, a size and a style, or cancels. It is answered by the
// installed responder (the window front end or a test); with none installed it is cancelled.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace host::gdi {

struct FontDialogRequest {
    std::string face;
    int32_t pointTenths = 0;
    bool bold = false, italic = false, underline = false;
    bool fixedPitchOnly = false;
};

struct FontDialogChoice {
    std::string face;
    int32_t pointTenths = 0;
    int32_t weight = 400; // 700 and more is bold
    bool italic = false, underline = false;
};

using FontDialogResponder = std::function<std::optional<FontDialogChoice>(const FontDialogRequest&)>;
void setFontDialogResponder(FontDialogResponder responder);
std::optional<FontDialogChoice> showFontDialog(const FontDialogRequest& request);

} // namespace host::gdi
