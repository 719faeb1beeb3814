#include "files/directory_commands.h"

#include "host/sys/disk_names.h"

#include "command/command_files.h"
#include "command/dispatcher.h"
#include "command/statement_reader.h"
#include "host/resource/strings.h"
#include "host/sys/paths.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxTypedLine = 512;
constexpr std::size_t kMaxFileName = 260;

// The command line as typed, up to its last character before a comment.
std::string commandLine() {
    const FreeReadState& r = g_FreeReadState;
    const INT4 end = std::clamp<INT4>(r.lastNonBlank, 0, static_cast<INT4>(sizeof r.lineBuffer));
    return std::string(r.lineBuffer, static_cast<std::size_t>(end));
}

// What follows the command word: blanks, the word (letters and digits), blanks skipped.
std::string textAfterCommandWord() {
    const std::string line = commandLine();
    std::size_t p = line.find_first_not_of(' ');
    if (p == std::string::npos)
        return {};
    while (p < line.size() && std::isalnum(static_cast<unsigned char>(line[p])) != 0)
        ++p;
    p = line.find_first_not_of(' ', p);
    if (p == std::string::npos)
        return {};
    std::string rest = line.substr(p);
    rest.erase(rest.find_last_not_of(' ') + 1);
    return rest;
}

std::string messageText(INT4 id) {
    std::string text;
    host::loadString(static_cast<uint32_t>(id), text);
    return text;
}

std::string withoutQuotes(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

// The full path of `text` against the current folder; false when the system cannot make one.
bool fullPath(const std::string& text, std::string& path) {
    const std::string full = host::absolutePath(text);
    if (full.empty())
        return false;
    path = fs::path(full).lexically_normal().string();
    return true;
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(host::diskPath(path), ec);
}

bool matchFrom(const std::string& name, std::size_t n, const std::string& pattern, std::size_t p) {
    while (p < pattern.size()) {
        if (pattern[p] == '*') {
            for (std::size_t k = n; k <= name.size(); ++k)
                if (matchFrom(name, k, pattern, p + 1))
                    return true;
            return false;
        }
        if (n >= name.size() || (pattern[p] != '?' && pattern[p] != name[n]))
            return false;
        ++p;
        ++n;
    }
    return n == name.size();
}

void writeLine(const std::string& text) {
    mLinePutString(static_cast<INT4>(text.size()), text);
    mLineEnd();
}

} // namespace

bool mMatchesListPattern(const std::string& name, const std::string& pattern) {
    if (matchFrom(name, 0, pattern, 0))
        return true;
    // A final ".*" also takes a name without an extension, so "*.*" lists every name.
    return pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
           name.find('.') == std::string::npos &&
           matchFrom(name, 0, pattern.substr(0, pattern.size() - 2), 0);
}

DirectoryListing mBuildDirectoryListing(const std::string& argument) {
    DirectoryListing out;
    std::string text = argument;
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.find('*') != std::string::npos && text.find('.') == std::string::npos)
        text += ".*";
    if (text.empty())
        text = "*.*";
    else if (text.back() == '/')
        text += "*.*";

    std::string path;
    if (!fullPath(text, path)) {
        out.error = messageText(MSG_INVALID_FILE_NAME);
        return out;
    }
    path = withoutQuotes(path);
    if (isFolder(path))
        path += path.back() == '/' ? "*.*" : "/*.*";

    const std::size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash + 1);
    const std::string pattern = path.substr(slash + 1);
    if (host::diskPathHasAnyOf(folder, "*?") || !isFolder(folder)) {
        out.error = messageText(MSG_INVALID_DIRECTORY);
        return out;
    }
    out.lines.push_back(folder);
    out.lines.emplace_back();

    std::vector<std::pair<std::string, std::string>> entries; // name, shown text
    std::error_code ec;
    for (fs::directory_iterator it(host::diskPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = host::listedName(it->path().filename().string());
        if (name.empty() || name[0] == '.' || !mMatchesListPattern(name, pattern))
            continue;
        std::error_code typeError;
        std::string shown = it->is_directory(typeError) ? "<" + name + ">" : name;
        if (shown.size() < 13)
            shown.resize(13, ' ');
        entries.emplace_back(name, " " + shown);
    }
    std::sort(entries.begin(), entries.end());
    if (entries.empty()) {
        out.lines.push_back(messageText(MSG_NO_FILES));
    } else {
        for (const auto& entry : entries)
            out.lines.push_back(entry.second);
        out.lines.emplace_back();
    }
    return out;
}

void mListDirectory(INT4&) {
    const DirectoryListing listing = mBuildDirectoryListing(textAfterCommandWord());
    if (!listing.error.empty()) {
        mPutErrorLine(listing.error);
        return;
    }
    for (const std::string& line : listing.lines)
        writeLine(line);
}

INT4 mGetCurrentFolderText(char* text, INT4 size) {
    const std::string folder = host::currentFolder();
    const INT4 length = std::min<INT4>(size, static_cast<INT4>(folder.size()));
    if (size > 0) {
        std::memset(text, ' ', static_cast<std::size_t>(size));
        std::memcpy(text, folder.data(), static_cast<std::size_t>(length));
    }
    return length;
}

void mChangeDirectory(INT4&) {
    const std::string argument = textAfterCommandWord();
    if (argument.empty()) {
        writeLine(host::currentFolder());
        writeLine("");
        return;
    }
    std::string path;
    if (!fullPath(argument, path)) {
        mPutErrorLine(messageText(MSG_INVALID_FOLDER_NAME));
        return;
    }
    path = withoutQuotes(path);
    std::error_code ec;
    if (!isFolder(path) || (fs::current_path(host::diskPath(path), ec), ec))
        mPutErrorLine(messageText(MSG_INVALID_DIRECTORY));
}

void mTypeFile(INT4&) {
    std::string rest = textAfterCommandWord();
    if (!rest.empty() && rest[0] == '\'')
        rest.erase(0, 1);
    std::string name = rest.substr(0, rest.find_first_of("' "));
    if (name.size() > kMaxFileName)
        name.resize(kMaxFileName);
    if (name.empty()) {
        mQueueMessage(MSG_COMMAND_NEEDS_FILE_NAME, ERROR_MSG);
        return;
    }
    mSetFileNameText(name.data(), static_cast<INT4>(name.size()));
    INT4 unit = 0;
    mOpenCommandFile(CMDFILE_DISPLAY, CMDFILE_READ, unit);
    if (mGetErrorCount() > 0 || unit <= 0)
        return;
    mLineEnd();
    std::string line;
    while (mGetErrorCount() == 0 && mReadCommandFileLine(unit, line) == 0) {
        if (line.size() > kMaxTypedLine)
            line.resize(kMaxTypedLine);
        const INT4 one = 1;
        mLinePageControl(one);
        if (mGetUserBreak() != 0)
            break;
        line.erase(line.find_last_not_of(' ') + 1);
        mLinePutChars(line, static_cast<INT4>(line.size()));
        mLineEnd();
    }
    mClearUserBreak();
    mLineEnd();
    mOpenCommandFile(CMDFILE_DISPLAY, CMDFILE_CLOSE_INPUT, unit);
}
