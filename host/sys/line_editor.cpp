#include "host/sys/line_editor.h"

#include "host/sys/disk_names.h"
#include "host/sys/shared_library.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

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
    // The editor's streams: the keyboard and where it draws the line.
    std::FILE** inStream = nullptr;
    std::FILE** outStream = nullptr;
    // The interface that hands the editor one key at a time, so that a wait for a key can be
    // interrupted (Ctrl+C drops the line); libedit may lack it.
    void (*installHandler)(const char*, void (*)(char*)) = nullptr;
    void (*readChar)() = nullptr;
    void (*removeHandler)() = nullptr;
    void (*signalCleanup)() = nullptr;
    void (*freeLineState)() = nullptr;
    void (*replaceLine)(const char*, int) = nullptr;
    int (*crlf)() = nullptr;
    int (*onNewLine)() = nullptr;
    void (*redisplay)() = nullptr;
    int (*initialize)() = nullptr;
    int (*bindIfUnbound)(const char*, int (*)(int, int)) = nullptr;
    int (*addFunction)(const char*, int (*)(int, int), int) = nullptr;
    int (*variableBind)(const char*, const char*) = nullptr;
    std::string lastAdded;
    bool loaded = false;
    bool prepared = false;
};

template <typename T> T symbol(void* module, const char* name) {
    return reinterpret_cast<T>(findSharedLibrarySymbol(module, name));
}

// A key the program does not bind (F5, F12, Shift+F3, PgUp in a line) does nothing: its escape
// sequence would otherwise reach the line as text ("~").
int ignoreKey(int, int) {
    return 0;
}

// The escape sequences of the function and editing keys that terminals send (xterm and its
// kind, the Linux console, rxvt), with and without Shift, Alt and Ctrl.
std::vector<std::string> functionKeySequences() {
    std::vector<std::string> out;
    const std::vector<int> tilde = {2,  3,  5,  6,  11, 12, 13, 14, 15, 17, 18, 19,
                                    20, 21, 23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
    for (const int n : tilde) {
        out.push_back("\x1b[" + std::to_string(n) + "~");
        for (int m = 2; m <= 8; ++m)
            out.push_back("\x1b[" + std::to_string(n) + ";" + std::to_string(m) + "~");
    }
    for (const char f : std::string("PQRS")) {
        out.push_back(std::string("\x1bO") + f);
        for (int m = 2; m <= 8; ++m)
            out.push_back("\x1b[1;" + std::to_string(m) + f);
    }
    for (const char f : std::string("ABCDE"))
        out.push_back(std::string("\x1b[[") + f);
    // Arrows, Home and End with a modifier the editor may leave unbound.
    for (const char f : std::string("ABCDHF"))
        for (int m = 2; m <= 8; ++m)
            out.push_back("\x1b[1;" + std::to_string(m) + f);
    out.push_back("\x1b[E");
    out.push_back("\x1bOE");
    return out;
}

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
            found.inStream = static_cast<std::FILE**>(findSharedLibrarySymbol(module, "rl_instream"));
            found.outStream = static_cast<std::FILE**>(findSharedLibrarySymbol(module, "rl_outstream"));
            found.installHandler =
                symbol<void (*)(const char*, void (*)(char*))>(module, "rl_callback_handler_install");
            found.readChar = symbol<void (*)()>(module, "rl_callback_read_char");
            found.removeHandler = symbol<void (*)()>(module, "rl_callback_handler_remove");
            found.signalCleanup = symbol<void (*)()>(module, "rl_callback_sigcleanup");
            found.freeLineState = symbol<void (*)()>(module, "rl_free_line_state");
            found.replaceLine = symbol<void (*)(const char*, int)>(module, "rl_replace_line");
            found.crlf = symbol<int (*)()>(module, "rl_crlf");
            found.onNewLine = symbol<int (*)()>(module, "rl_on_new_line");
            found.redisplay = symbol<void (*)()>(module, "rl_redisplay");
            found.initialize = symbol<int (*)()>(module, "rl_initialize");
            found.bindIfUnbound =
                symbol<int (*)(const char*, int (*)(int, int))>(module, "rl_bind_keyseq_if_unbound");
            found.addFunction = symbol<int (*)(const char*, int (*)(int, int), int)>(module, "rl_add_defun");
            found.variableBind = symbol<int (*)(const char*, const char*)>(module, "rl_variable_bind");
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

// Where the editor draws (null: standard output), and whether the character set of the
// terminal is one byte a character that is not UTF-8.
std::FILE* g_drawStream = nullptr;
bool g_eightBitTerminal = false;

// The first line is read: the editor has read its settings (inputrc), so that the program's
// bindings go only where the user's do not.
void prepare(LineEditorLibrary& lib) {
    if (lib.prepared)
        return;
    lib.prepared = true;
    if (lib.outStream != nullptr && g_drawStream != nullptr)
        *lib.outStream = g_drawStream;
    if (lib.initialize != nullptr)
        lib.initialize();
    if (lib.bindIfUnbound != nullptr) {
        if (lib.addFunction != nullptr)
            lib.addFunction("kestrix-ignore-key", ignoreKey, -1);
        for (const std::string& keys : functionKeySequences())
            lib.bindIfUnbound(keys.c_str(), ignoreKey);
    }
    // A terminal of one byte a character (Latin-1, or the C locale's): a byte above 127 is a
    // character of the line, shown as it is and taken back whole by Backspace, not a Meta key.
    if (g_eightBitTerminal && lib.variableBind != nullptr) {
        lib.variableBind("input-meta", "on");
        lib.variableBind("output-meta", "on");
        lib.variableBind("convert-meta", "off");
    }
}

// Takes the line just read (its prompt and text, on `rows` of the terminal, the cursor below
// them) off the terminal: what reads the program's output shows it there instead.
void eraseLine(const std::string& prompt, const std::string& line) {
    std::FILE* out = g_drawStream != nullptr ? g_drawStream : stdout;
    std::size_t shown = 0;
    for (const char c : prompt + line)
        if (g_eightBitTerminal || (static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++shown;
    winsize size{};
    const std::size_t columns =
        ::ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
    const std::size_t rows = std::max<std::size_t>(1, (shown + columns - 1) / columns);
    std::fprintf(out, "\x1b[%zuA\r\x1b[J", rows);
    std::fflush(out);
}

// The line the editor handed over (the callback interface), and whether it did.
std::optional<std::string> g_acceptedLine;
bool g_lineAccepted = false;

void acceptLine(char* line) {
    g_lineAccepted = true;
    g_acceptedLine.reset();
    if (line != nullptr) {
        g_acceptedLine = std::string(line);
        std::free(line);
    }
    library().removeHandler();
}

std::optional<std::string> readLineOnce(const std::string& prompt, bool promptShown,
                                        volatile std::sig_atomic_t* interrupted);

} // namespace

bool lineEditorAvailable() {
    return library().loaded;
}

void setLineEditorTerminal(std::FILE* drawOn, bool eightBitCharacters) {
    g_drawStream = drawOn;
    g_eightBitTerminal = eightBitCharacters;
    LineEditorLibrary& lib = library();
    if (lib.loaded && lib.outStream != nullptr && drawOn != nullptr)
        *lib.outStream = drawOn;
}

std::optional<std::string> readEditedLine(const std::string& prompt, bool promptShown,
                                          volatile std::sig_atomic_t* interrupted, bool erase) {
    std::optional<std::string> line = readLineOnce(prompt, promptShown, interrupted);
    if (line && erase)
        eraseLine(prompt, *line);
    return line;
}

namespace {

std::optional<std::string> readLineOnce(const std::string& prompt, bool promptShown,
                                        volatile std::sig_atomic_t* interrupted) {
    LineEditorLibrary& lib = library();
    if (!lib.loaded)
        return std::nullopt;
    prepare(lib);
    *lib.alreadyPrompted = promptShown ? 1 : 0;
    const bool keyByKey = interrupted != nullptr && lib.installHandler != nullptr &&
                          lib.readChar != nullptr && lib.removeHandler != nullptr &&
                          lib.replaceLine != nullptr && lib.onNewLine != nullptr &&
                          lib.redisplay != nullptr && lib.crlf != nullptr;
    if (!keyByKey) {
        char* line = lib.readLine(prompt.c_str());
        if (line == nullptr)
            return std::nullopt;
        std::string text(line);
        std::free(line);
        return text;
    }
    g_lineAccepted = false;
    g_acceptedLine.reset();
    lib.installHandler(prompt.c_str(), acceptLine);
    const int fd = lib.inStream != nullptr && *lib.inStream != nullptr ? fileno(*lib.inStream) : 0;
    while (!g_lineAccepted) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, -1);
        if (ready < 0 && errno == EINTR) {
            if (*interrupted == 0)
                continue;
            // Ctrl+C: the line typed so far is dropped and the prompt shown again on a new line,
            // as the shell does.
            *interrupted = 0;
            if (lib.freeLineState != nullptr)
                lib.freeLineState();
            if (lib.signalCleanup != nullptr)
                lib.signalCleanup();
            lib.replaceLine("", 0);
            lib.crlf();
            lib.onNewLine();
            lib.redisplay();
            continue;
        }
        if (ready < 0) {
            lib.removeHandler();
            return std::nullopt;
        }
        lib.readChar();
    }
    return g_acceptedLine;
}

} // namespace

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
