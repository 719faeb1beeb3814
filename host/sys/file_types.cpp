#include "host/sys/file_types.h"

#include "host/sys/safe_file.h"
#include "host/text/xml_text.h"

#include <cstdlib>
#include <sstream>
#include <strings.h>
#include <utility>

namespace host {
namespace {

constexpr const char* kEntryFile = "/applications/kestrix.desktop";
constexpr const char* kPackageFile = "/mime/packages/kestrix.xml";
constexpr const char* kReleaseKey = "X-Kestrix-Release=";

std::string mimeType(const FileTypeEntry& type) {
    return "application/x-kestrix-" + type.extension;
}

// A desktop entry's Exec value quotes the program path (its own quoting rules: inside double
// quotes, `"`, "`", "$" and "\" are escaped with a backslash, and a literal "%" is doubled).
std::string execQuoted(const std::string& program) {
    std::string out = "\"";
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
        if (c == '%')
            out += '%';
    }
    return out + "\"";
}

std::string folderOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The type whose pattern names "*" + `extension` first in a globs2 file ("weight:type:pattern",
// then ":flags", "cs" for a case-sensitive pattern; the file lists the heaviest first).
std::string typeOfExtension(const std::string& globs, const std::string& extension) {
    std::istringstream in(globs);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::size_t third = line.find(':', second + 1);
        const std::string pattern =
            line.substr(second + 1, third == std::string::npos ? third : third - second - 1);
        const bool caseSensitive =
            third != std::string::npos && line.find("cs", third + 1) != std::string::npos;
        const std::string wanted = "*" + extension;
        if (caseSensitive ? pattern == wanted : lowered(pattern) == lowered(wanted))
            return line.substr(first + 1, second - first - 1);
    }
    return {};
}

// The comment without a language of a type's XML file, its entities read.
std::string commentOfType(const std::string& xml) {
    const std::string open = "<comment>", close = "</comment>";
    const std::size_t start = xml.find(open);
    const std::size_t end = start == std::string::npos ? start : xml.find(close, start);
    if (end == std::string::npos)
        return {};
    const std::string raw = xml.substr(start + open.size(), end - start - open.size());
    static const std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string text;
    for (std::size_t i = 0; i < raw.size();) {
        bool entity = false;
        for (const auto& [name, c] : kEntities)
            if (raw.compare(i, std::string(name).size(), name) == 0) {
                text += c;
                i += std::string(name).size();
                entity = true;
                break;
            }
        if (!entity)
            text += raw[i++];
    }
    return text;
}

} // namespace

std::vector<std::string> mimeDataFolders() {
    std::vector<std::string> folders{userDataFolder()};
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs != nullptr && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share";
    std::istringstream in(list);
    std::string folder;
    while (std::getline(in, folder, ':'))
        if (!folder.empty() && folder[0] == '/')
            folders.push_back(folder);
    return folders;
}

std::vector<std::string> fileTypeDescriptions(const std::vector<std::string>& extensions,
                                              const std::vector<std::string>& dataFolders) {
    std::vector<std::string> globs(dataFolders.size());
    for (std::size_t f = 0; f < dataFolders.size(); ++f)
        if (readWholeFile(dataFolders[f] + "/mime/globs2", globs[f]) != 0)
            globs[f].clear();
    std::vector<std::string> descriptions;
    for (const std::string& extension : extensions) {
        std::string description;
        for (std::size_t f = 0; f < dataFolders.size() && description.empty(); ++f) {
            const std::string type = typeOfExtension(globs[f], extension);
            if (type.empty())
                continue;
            // The type's file may stand in any of the folders (a user's type over the system's).
            for (const std::string& folder : dataFolders) {
                std::string xml;
                if (readWholeFile(folder + "/mime/" + type + ".xml", xml) == 0)
                    description = commentOfType(xml);
                if (!description.empty())
                    break;
            }
            break;
        }
        descriptions.push_back(description);
    }
    return descriptions;
}

std::string userDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/')
        return data;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share";
}

std::string registeredFileTypeRelease(const std::string& dataFolder) {
    std::string text;
    if (readWholeFile(dataFolder + kEntryFile, text) != 0)
        return {};
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(kReleaseKey, 0) == 0)
            return line.substr(std::string(kReleaseKey).size());
    return {};
}

bool registerFileTypes(const std::string& dataFolder, const std::string& program, const std::string& release,
                       const std::vector<std::string>& replaceable, const std::vector<FileTypeEntry>& types) {
    const std::string owner = registeredFileTypeRelease(dataFolder);
    if (!owner.empty()) {
        bool mayReplace = false;
        // "Release 13" also stands for its point releases ("Release 13.00").
        for (const std::string& r : replaceable)
            mayReplace = mayReplace || ::strcasecmp(owner.c_str(), r.c_str()) == 0 ||
                         (owner.size() > r.size() && owner[r.size()] == '.' &&
                          ::strncasecmp(owner.c_str(), r.c_str(), r.size()) == 0);
        if (!mayReplace)
            return false;
    }
    std::string package = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    std::string mimeList;
    for (const FileTypeEntry& type : types) {
        package += "  <mime-type type=\"" + mimeType(type) + "\">\n    <comment>" +
                   xmlEscaped(type.description) + "</comment>\n    <glob pattern=\"*." + type.extension +
                   "\" case-sensitive=\"false\"/>\n" + "  </mime-type>\n";
        mimeList += mimeType(type) + ";";
    }
    package += "</mime-info>\n";
    const std::string entry = "[Desktop Entry]\nType=Application\nName=Kestrix\nExec=" + execQuoted(program) +
                              " %f\nMimeType=" + mimeList + "\nTerminal=false\n" + kReleaseKey + release +
                              "\n";
    for (const char* file : {kPackageFile, kEntryFile}) {
        const std::string path = dataFolder + file;
        if (makeFolders(folderOf(path)) != 0)
            return false;
        if (replaceFile(path, file == kPackageFile ? package : entry) != 0)
            return false;
    }
    return true;
}

} // namespace host
