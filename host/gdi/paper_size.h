// The system's default paper size, as the printing tools of the desktop find it: the PAPERSIZE
// variable, the user's and then the system's papersize file ($XDG_CONFIG_HOME/papersize,
// /etc/papersize), then the paper of the locale (LC_PAPER); A4 when none says.
#pragma once
#include <string_view>

namespace host::gdi {

struct PaperSize {
    double widthMm = 210, heightMm = 297;
    bool operator==(const PaperSize&) const = default;
};

// The size of a paper by its name ("a4", "Letter", "legal" ...); false for a name not known.
bool paperSizeNamed(std::string_view name, PaperSize& out);

// The system's default paper size.
PaperSize systemPaperSize();

} // namespace host::gdi
