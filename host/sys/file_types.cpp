#include "host/sys/file_types.h"

#include "host/sys/safe_file.h"
#include "host/text/xml_text.h"

#include <cstdlib>
#include <sstream>
#include <strings.h>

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

} // namespace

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
