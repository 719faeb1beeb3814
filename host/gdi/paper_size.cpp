#include "host/gdi/paper_size.h"

#include "host/sys/safe_file.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <string>

namespace host::gdi {
namespace {

constexpr double kMmPerInch = 25.4;

struct NamedPaper {
    std::string_view name;
    double widthMm, heightMm;
};
constexpr NamedPaper kPapers[] = {
    {"a3", 297, 420},
    {"a4", 210, 297},
    {"a5", 148, 210},
    {"b5", 176, 250},
    {"letter", 8.5 * kMmPerInch, 11 * kMmPerInch},
    {"legal", 8.5 * kMmPerInch, 14 * kMmPerInch},
    {"executive", 7.25 * kMmPerInch, 10.5 * kMmPerInch},
    {"tabloid", 11 * kMmPerInch, 17 * kMmPerInch},
    {"ledger", 17 * kMmPerInch, 11 * kMmPerInch},
    {"11x17", 11 * kMmPerInch, 17 * kMmPerInch},
};

// The first word of a papersize file that is not a comment, "" when it has none.
std::string firstWordOf(const std::string& path) {
    std::string text;
    if (readWholeFile(path, text) != 0)
        return {};
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        line.remove_prefix(first);
        return std::string(line.substr(0, line.find_first_of(" \t\r")));
    }
    return {};
}

bool fromNamed(const std::string& name, PaperSize& out) {
    return !name.empty() && paperSizeNamed(name, out);
}

// The paper of the locale's LC_PAPER category, in whole millimetres.
bool fromLocale(PaperSize& out) {
    locale_t user = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        return false;
    const auto width = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, user)));
    const auto height = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, user)));
    freelocale(user);
    if (width <= 0 || height <= 0)
        return false;
    // The locale gives Letter as 216 x 279: the named size is the exact one.
    out = {static_cast<double>(width), static_cast<double>(height)};
    for (const NamedPaper& paper : kPapers)
        if (std::abs(paper.widthMm - width) < 1 && std::abs(paper.heightMm - height) < 1)
            out = {paper.widthMm, paper.heightMm};
    return true;
}

} // namespace

bool paperSizeNamed(std::string_view name, PaperSize& out) {
    std::string lowered(name);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const NamedPaper& paper : kPapers) {
        if (paper.name == lowered) {
            out = {paper.widthMm, paper.heightMm};
            return true;
        }
    }
    return false;
}

PaperSize systemPaperSize() {
    PaperSize size;
    if (const char* named = std::getenv("PAPERSIZE"); named != nullptr && fromNamed(named, size))
        return size;
    std::string userFile;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
        userFile = std::string(config) + "/papersize";
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        userFile = std::string(home) + "/.config/papersize";
    if (!userFile.empty() && fromNamed(firstWordOf(userFile), size))
        return size;
    if (const char* conf = std::getenv("PAPERCONF"); conf != nullptr && fromNamed(firstWordOf(conf), size))
        return size;
    if (fromNamed(firstWordOf("/etc/papersize"), size))
        return size;
    if (fromLocale(size))
        return size;
    return PaperSize{};
}

} // namespace host::gdi
