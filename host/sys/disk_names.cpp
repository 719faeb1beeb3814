#include "host/sys/disk_names.h"

#include "host/sys/paths.h"
#include "host/sys/user_text.h"
#include "host/text/cp1252.h"

#include <algorithm>
#include <cctype>
#include <deque>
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

// The program's text of a name the system gives (programPath), nothing remembered.
std::string programText(std::string_view diskName, int* replaced) {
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

// A name remembered with the bytes it came in with.
struct Remembered {
    std::string program;
    std::string original;
    bool whole = true; // the name itself, not a folder or the name without extension taken from it
};

// Most lately remembered first; a session names few such files, the oldest go past the limit.
constexpr std::size_t kRememberedLimit = 512;

std::deque<Remembered>& rememberedNames() {
    static std::deque<Remembered> names;
    return names;
}

void rememberOne(std::string_view program, std::string_view original, bool whole) {
    if (program.empty() || program.find('?') == std::string_view::npos)
        return;
    std::deque<Remembered>& names = rememberedNames();
    const auto same = [&](const Remembered& r) {
        return r.program == program && r.original == original && r.whole == whole;
    };
    if (!names.empty() && same(names.front()))
        return;
    names.erase(std::remove_if(names.begin(), names.end(), same), names.end());
    names.push_front({std::string(program), std::string(original), whole});
    if (names.size() > kRememberedLimit)
        names.pop_back();
}

// The bytes of the character of `text` at `at`, as the conversion into the program's text
// counts them (one program byte each; a byte that starts no character is one).
std::size_t characterLength(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    const std::size_t len = c < 0x80             ? 1
                            : (c & 0xE0) == 0xC0 ? 2
                            : (c & 0xF0) == 0xE0 ? 3
                            : (c & 0xF8) == 0xF0 ? 4
                                                 : 0;
    if (len == 0 || at + len > text.size())
        return 1;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80)
            return 1;
    return len;
}

// Where each program byte's character starts in `original`, with the end last; empty when the
// two do not hold one character for each byte.
std::vector<std::size_t> characterStarts(std::string_view program, std::string_view original) {
    std::vector<std::size_t> starts;
    starts.reserve(program.size() + 1);
    std::size_t at = 0;
    while (at < original.size()) {
        starts.push_back(at);
        at += characterLength(original, at);
    }
    starts.push_back(original.size());
    if (starts.size() != program.size() + 1)
        starts.clear();
    return starts;
}

// Whether the remembered name is where `rest` begins, up to where a part of the path or the
// name before an extension ends.
bool matchesAt(const Remembered& r, std::string_view rest) {
    const std::size_t n = r.program.size();
    return rest.substr(0, n) == r.program && (n == rest.size() || rest[n] == '/' || rest[n] == '.');
}

// Whether a remembered name begins `rest`.
bool anyRememberedAt(std::string_view rest) {
    const std::deque<Remembered>& names = rememberedNames();
    return std::any_of(names.begin(), names.end(), [&](const Remembered& r) { return matchesAt(r, rest); });
}

// The path in UTF-8, each '?' of it that a remembered name holds given that name's character.
// A name is taken where a part of the path begins with it. Each '?' is given by the most lately
// remembered name itself that holds it (a folder of a name, or the name without its extension,
// only where no name itself does); a name that says otherwise for a '?' a later one gave is an
// old one (the current folder before a change, a name typed before) and gives nothing there.
std::string withOriginals(std::string_view path) {
    std::vector<std::size_t> partStarts{0};
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
         slash = path.find('/', slash + 1))
        partStarts.push_back(slash + 1);
    std::vector<std::string_view> given(path.size());
    std::vector<bool> isGiven(path.size(), false);
    // Gives the '?' of the path at `at` from the name, unless a later name gave one otherwise.
    const auto give = [&](const Remembered& r, std::size_t at) {
        const std::vector<std::size_t> starts = characterStarts(r.program, r.original);
        if (starts.empty())
            return;
        const auto character = [&](std::size_t k) {
            return std::string_view(r.original).substr(starts[k], starts[k + 1] - starts[k]);
        };
        for (std::size_t k = 0; k < r.program.size(); ++k)
            if (isGiven[at + k] && given[at + k] != character(k))
                return;
        for (std::size_t k = 0; k < r.program.size(); ++k) {
            if (r.program[k] == '?' && !isGiven[at + k]) {
                given[at + k] = character(k);
                isGiven[at + k] = true;
            }
        }
    };
    for (const bool whole : {true, false})
        for (const Remembered& r : rememberedNames())
            if (r.whole == whole)
                for (const std::size_t at : partStarts)
                    if (at < path.size() && matchesAt(r, path.substr(at)))
                        give(r, at);
    std::string out;
    out.reserve(path.size() + 8);
    std::size_t plain = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isGiven[i])
            continue;
        out += cp1252ToUtf8(path.substr(plain, i - plain));
        if (i < path.size())
            out += given[i];
        plain = i + 1;
    }
    return out;
}

} // namespace

void rememberOriginalName(std::string_view program, std::string_view original) {
    if (program.find('?') == std::string_view::npos)
        return;
    const std::vector<std::size_t> starts = characterStarts(program, original);
    if (!starts.empty()) {
        const std::size_t lastSlash = program.rfind('/');
        const std::size_t dot = program.rfind('.');
        for (std::size_t k = 1; k < program.size(); ++k) {
            const bool extension = k == dot && (lastSlash == std::string_view::npos || dot > lastSlash + 1);
            if (program[k] == '/' || extension)
                rememberOne(program.substr(0, k), original.substr(0, starts[k]), false);
        }
    }
    rememberOne(program, original, true);
}

void rememberTypedNames(std::string_view original, std::string_view program) {
    if (program.find('?') == std::string_view::npos)
        return;
    const std::vector<std::size_t> starts = characterStarts(program, original);
    if (starts.empty())
        return;
    const auto remember = [&](std::size_t from, std::size_t to) {
        const std::string_view name = program.substr(from, to - from);
        const std::string_view bytes = original.substr(starts[from], starts[to] - starts[from]);
        if (name.find('?') == std::string_view::npos)
            return;
        // A '?' typed as itself matters only where it would else be taken for a name remembered.
        if (bytes == name && !anyRememberedAt(name))
            return;
        rememberOriginalName(name, bytes);
    };
    const auto isQuote = [](char c) { return c == '"' || c == '\''; };
    const auto endsWord = [&](char c) {
        return std::isspace(static_cast<unsigned char>(c)) || c == ';' || isQuote(c);
    };
    std::size_t at = 0;
    while (at < program.size()) {
        const char c = program[at];
        if (isQuote(c)) {
            std::size_t close = program.find(c, at + 1);
            if (close == std::string_view::npos)
                close = program.size();
            remember(at + 1, close);
            at = close == program.size() ? close : close + 1;
        } else if (endsWord(c)) {
            ++at;
        } else {
            std::size_t end = at;
            while (end < program.size() && !endsWord(program[end]))
                ++end;
            remember(at, end);
            at = end;
        }
    }
}

namespace {
// The characters typed a key at a time that became '?', since the last line was taken.
std::vector<std::string>& typedQuestionMarks() {
    static std::vector<std::string> marks;
    return marks;
}
} // namespace

void noteTypedQuestionMarks(std::string_view original, std::string_view program) {
    const std::vector<std::size_t> starts = characterStarts(program, original);
    if (starts.empty())
        return;
    for (std::size_t k = 0; k < program.size(); ++k)
        if (program[k] == '?')
            typedQuestionMarks().emplace_back(original.substr(starts[k], starts[k + 1] - starts[k]));
}

void rememberTypedLine(std::string_view program) {
    std::vector<std::string> marks;
    marks.swap(typedQuestionMarks());
    if (marks.empty() ||
        static_cast<std::size_t>(std::count(program.begin(), program.end(), '?')) != marks.size())
        return;
    std::string original;
    std::size_t mark = 0;
    for (const char c : program)
        original += c == '?' ? marks[mark++] : cp1252ToUtf8(std::string_view(&c, 1));
    rememberTypedNames(original, program);
}

void forgetOriginalNames() {
    rememberedNames().clear();
    typedQuestionMarks().clear();
}

bool diskPathHasAnyOf(std::string_view path, std::string_view characters) {
    return diskPath(path).find_first_of(characters) != std::string::npos;
}

std::string diskPath(std::string_view path) {
    const bool ascii = isPlainAscii(path);
    const bool asked = path.find('?') != std::string_view::npos;
    if (ascii && !asked)
        return std::string(path);
    std::string converted = asked ? withOriginals(path) : cp1252ToUtf8(path);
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
    return converted;
}

std::string programPath(std::string_view diskName, int* replaced) {
    std::string text = programText(diskName, replaced);
    rememberOriginalName(text, diskName);
    return text;
}

std::string listedName(std::string_view diskName) {
    return programText(diskName, nullptr);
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
    // Compared by the names on disk: two names of one '?' form are not the same name.
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string diskName = diskPath(path);
    const std::string wanted = lower(diskName.substr(diskName.rfind('/') + 1));
    DIR* dir = ::opendir(folder.empty() ? "." : diskPath(folder).c_str());
    if (dir == nullptr)
        return {};
    std::vector<std::pair<std::string, std::string>> found; // program text, name on disk
    while (const dirent* entry = ::readdir(dir)) {
        if (lower(entry->d_name) == wanted)
            found.emplace_back(listedName(entry->d_name), entry->d_name);
    }
    ::closedir(dir);
    if (found.empty())
        return {};
    // The name found is the one meant from here on, with its own bytes.
    const auto& chosen = *std::min_element(found.begin(), found.end());
    return folder + programPath(chosen.second);
}

bool isProgramName(std::string_view diskName) {
    return isPlainAscii(diskName) || !isValidUtf8(diskName) || utf8ToCp1252(diskName, 0, false).has_value();
}

} // namespace host
