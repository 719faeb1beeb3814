#include "host/text/line_editor.h"

#include "host/sys/disk_names.h"
#include "host/sys/shared_library.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace host {
namespace {

// The few functions and variables of the readline interface the session uses (libedit offers the
// same names).
struct LineEditorLibrary {
    char* (*readLine)(const char*) = nullptr;
    void (*addHistory)(const char*) = nullptr;
    int (*readHistory)(const char*) = nullptr;
    int (*writeHistory)(const char*) = nullptr;
    void (*stifleHistory)(int) = nullptr;
    int* alreadyPrompted = nullptr;
    int* catchSignals = nullptr;
    const char** readlineName = nullptr;
    std::string lastAdded;
    bool loaded = false;
};

// How many lines the history keeps.
constexpr int kHistoryLines = 1000;

LineEditorLibrary& library() {
    static LineEditorLibrary lib = [] {
        LineEditorLibrary found;
        for (const char* name : {"libreadline.so.8", "libedit.so.2"}) {
            LibraryFailure failure = LibraryFailure::none;
            void* module = openSharedLibrary(name, failure);
            if (module == nullptr)
                continue;
            found.readLine =
                reinterpret_cast<char* (*)(const char*)>(findSharedLibrarySymbol(module, "readline"));
            found.addHistory =
                reinterpret_cast<void (*)(const char*)>(findSharedLibrarySymbol(module, "add_history"));
            found.readHistory =
                reinterpret_cast<int (*)(const char*)>(findSharedLibrarySymbol(module, "read_history"));
            found.writeHistory =
                reinterpret_cast<int (*)(const char*)>(findSharedLibrarySymbol(module, "write_history"));
            found.stifleHistory =
                reinterpret_cast<void (*)(int)>(findSharedLibrarySymbol(module, "stifle_history"));
            found.alreadyPrompted = static_cast<int*>(findSharedLibrarySymbol(module, "rl_already_prompted"));
            found.catchSignals = static_cast<int*>(findSharedLibrarySymbol(module, "rl_catch_signals"));
            found.readlineName =
                static_cast<const char**>(findSharedLibrarySymbol(module, "rl_readline_name"));
            // The prompt is on the terminal before the wait for input, so the editor must be able
            // to take it as shown.
            if (found.readLine != nullptr && found.addHistory != nullptr &&
                found.alreadyPrompted != nullptr) {
                found.loaded = true;
                break;
            }
            closeSharedLibrary(module);
            found = LineEditorLibrary{};
        }
        if (found.loaded) {
            // Ctrl+C stays the session's: it asks the running command to stop.
            if (found.catchSignals != nullptr)
                *found.catchSignals = 0;
            if (found.readlineName != nullptr)
                *found.readlineName = "Kestrix";
            if (found.stifleHistory != nullptr)
                found.stifleHistory(kHistoryLines);
        }
        return found;
    }();
    return lib;
}

} // namespace

bool lineEditorAvailable() {
    return library().loaded;
}

std::optional<std::string> readEditedLine(const std::string& prompt) {
    LineEditorLibrary& lib = library();
    if (!lib.loaded)
        return std::nullopt;
    *lib.alreadyPrompted = 1;
    char* line = lib.readLine(prompt.c_str());
    if (line == nullptr)
        return std::nullopt;
    std::string text(line);
    std::free(line);
    return text;
}

void addLineToHistory(const std::string& line) {
    LineEditorLibrary& lib = library();
    if (!lib.loaded || line.find_first_not_of(" \t") == std::string::npos || line == lib.lastAdded)
        return;
    lib.addHistory(line.c_str());
    lib.lastAdded = line;
}

void loadLineHistory(const std::string& path) {
    LineEditorLibrary& lib = library();
    if (lib.loaded && lib.readHistory != nullptr)
        lib.readHistory(diskPath(path).c_str());
}

void saveLineHistory(const std::string& path) {
    LineEditorLibrary& lib = library();
    if (!lib.loaded || lib.writeHistory == nullptr)
        return;
    // The path is the program's text of the settings folder: handed to the system by its name there.
    const std::string onDisk = diskPath(path);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(onDisk).parent_path(), error);
    lib.writeHistory(onDisk.c_str());
}

std::string withoutKeySequences(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char ch = typed[i];
        if (ch != '\x1b') {
            out += ch;
            continue;
        }
        if (i + 1 >= typed.size())
            break;
        const char kind = typed[i + 1];
        if (kind == '[') {
            // A control sequence: parameters and intermediates up to its final byte (@ to ~).
            std::size_t j = i + 2;
            while (j < typed.size() && !(typed[j] >= '@' && typed[j] <= '~'))
                ++j;
            i = j;
        } else if (kind == 'O') {
            // A key of the application keypad: one character follows.
            i += 2;
        } else {
            // Alt with a key.
            i += 1;
        }
    }
    return out;
}

} // namespace host
