#include "host/sys/disk_names.h"

#include "host/sys/paths.h"
#include "host/text/cp1252.h"
#include "host/text/user_text.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace host {
namespace {

bool isPlainAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The one entry of `folder` whose name in the program's text is `name`; "" when none or several.
std::string onlyMatch(const std::string& folder, std::string_view name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return {};
    std::string found;
    int matches = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName(entry->d_name);
        if (entryName == "." || entryName == "..")
            continue;
        if (programPath(entryName) == name && ++matches == 1)
            found = entryName;
    }
    ::closedir(dir);
    return matches == 1 ? found : std::string();
}

// Each part of the path with a '?' that names nothing is replaced by the one entry of its folder
// that matches it.
std::string matchedPath(std::string_view path) {
    std::string out;
    std::size_t at = 0;
    if (!path.empty() && path[0] == '/') {
        out = "/";
        at = 1;
    }
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(at, end - at);
        std::string diskPart = cp1252ToUtf8(part);
        if (part.find('?') != std::string_view::npos && !exists(out + diskPart)) {
            if (std::string match = onlyMatch(out, part); !match.empty())
                diskPart = std::move(match);
        }
        out += diskPart;
        if (end == path.size())
            break;
        out += '/';
        at = end + 1;
    }
    return out;
}

} // namespace

std::string diskPath(std::string_view path) {
    const bool ascii = isPlainAscii(path);
    const bool asked = path.find('?') != std::string_view::npos;
    if (ascii && !asked)
        return std::string(path);
    std::string converted = ascii ? std::string(path) : cp1252ToUtf8(path);
    if (exists(converted))
        return converted;
    if (!ascii) {
        std::string raw(path);
        if (exists(raw) && !isValidUtf8(raw))
            return raw;
        // A new file in a folder named before names were converted goes into that folder.
        const std::size_t slash = path.rfind('/');
        if (slash != std::string_view::npos && slash > 0) {
            const std::string rawFolder(path.substr(0, slash));
            if (!isValidUtf8(rawFolder) && !exists(cp1252ToUtf8(rawFolder)) && exists(rawFolder))
                return rawFolder + cp1252ToUtf8(path.substr(slash));
        }
    }
    if (!asked)
        return converted;
    return matchedPath(path);
}

std::string programPath(std::string_view diskName, int* replaced) {
    if (isPlainAscii(diskName))
        return std::string(diskName);
    if (!isValidUtf8(diskName))
        return std::string(diskName);
    std::string text = utf8ToCp1252(diskName, '?', false).value_or(std::string());
    if (replaced != nullptr) {
        // Each character that became '?' is one that the name held and Windows-1252 has not.
        int questionMarks = 0;
        for (const char c : diskName)
            questionMarks += c == '?';
        for (const char c : text)
            *replaced += c == '?';
        *replaced -= questionMarks;
    }
    return text;
}

std::string absolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    std::string folder = currentFolder();
    if (folder.empty())
        return {};
    if (folder.back() != '/')
        folder += '/';
    return path.empty() || path == "." ? folder : folder + path;
}

std::string existingInOtherCase(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    const auto recased = [&](std::size_t from, int (*change)(int)) {
        std::string other = path;
        for (std::size_t i = from; i < other.size(); ++i)
            other[i] = static_cast<char>(change(static_cast<unsigned char>(other[i])));
        return other;
    };
    if (dot != std::string::npos && dot > start) {
        for (int (*change)(int) : {::tolower, ::toupper}) {
            const std::string other = recased(dot + 1, change);
            if (other != path && exists(diskPath(other)))
                return other;
        }
    }
    const std::string folder = path.substr(0, start);
    const std::string wanted = recased(start, ::tolower).substr(start);
    DIR* dir = ::opendir(folder.empty() ? "." : diskPath(folder).c_str());
    if (dir == nullptr)
        return {};
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = programPath(entry->d_name);
        std::string lowered = name;
        for (char& c : lowered)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lowered == wanted)
            found.push_back(std::move(name));
    }
    ::closedir(dir);
    if (found.empty())
        return {};
    return folder + *std::min_element(found.begin(), found.end());
}

bool isProgramName(std::string_view diskName) {
    return isPlainAscii(diskName) || !isValidUtf8(diskName) || utf8ToCp1252(diskName, 0, false).has_value();
}

} // namespace host
