#include "command/command_files.h"

#include "host/sys/disk_names.h"

#include "base/resource_text.h"
#include "command/argument_scanner.h"
#include "host/profile/profile.h"
#include "host/sys/file_access.h"
#include "host/sys/file_claims.h"
#include "host/sys/paths.h"
#include "host/sys/safe_file.h"
#include "host/sys/user_text.h"
#include "host/text/cp1252.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/ini_values.h"
#include "services/io_error.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/output_units.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "worksheet/workbook.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

namespace {

constexpr INT4 kNameLimit = 260;
constexpr INT4 kInputLevels = 10;
constexpr INT4 kOutputSlots = 5;
constexpr INT4 kInputUnitBase = 31;  // input level n reads on unit 31 + n
constexpr INT4 kOutputUnitBase = 49; // output slot n writes on unit 49 + n
constexpr INT4 kFirstClosableUnit = 9;
// A name is looked up in the program's macros folder only while the folder and the name
// together stay below this length.
constexpr std::size_t kMacroPathLimit = 62;
// A start-up file in the user's settings folder is looked for while its path stays below this.
constexpr std::size_t kSettingsPathLimit = 260;

// Kinds that open on a unit of their own, outside the input stack and the output slots.
constexpr INT4 kHelpIndexUnit = 30;
constexpr INT4 kHelpTextUnit = 31;
constexpr INT4 kScratchUnit = 3;
constexpr INT4 kGraphMessagesUnit = 4;

// The extension of the graph file format: graph files are the program's own text metafiles.
constexpr const char* kGraphExtension = ".KGF";

constexpr INT4 P0 = REPLACE_POLICY_NONE, P1 = REPLACE_POLICY_APPEND, P2 = REPLACE_POLICY_REPLACE,
               P4 = REPLACE_POLICY_ASK;

// By kind: extension, default name, announcements reading / writing, replace policies (default
// name; named with the interactive switch on; named with it off). The graph commands announce
// the graph files (kinds 20 to 22) themselves.
const std::array<CommandFileKind, 27> kKinds = {{
    {"", "", "", "", P0, P0, P0}, // 0: no kind
    {".DAT", "", "Entering data from file: ", "Writing data to file: ", P0, P4, P2},
    {".KSW", "KESTRIX.KSW", "Retrieving worksheet from file: ", "Saving worksheet in file: ", P2, P4, P2},
    {".KSX", "KESTRIX.KSX", "Executing from file: ", "Storing in file: ", P2, P4, P2},
    {".LIS", "", "", "Collecting Kestrix session in file: ", P1, P1, P1},
    {"", "", "", "", P0, P0, P0},
    {"", "", "", "", P0, P0, P0},
    {".KSJ", "KESTRIX.KSJ", "", "Collecting keyboard input (commands and data) in file: ", P1, P1, P1},
    {".MAC", "", "Executing from file: ", "", P0, P0, P0},
    {"", "", "", "", P0, P0, P0}, // 9: the start-up file, found by its own search
    {".KSP", "KESTRIX.KSP", "Retrieving worksheet from file: ", "Saving worksheet in file: ", P2, P4, P2},
    {"", "", "", "", P0, P0, P0},
    {".LOT", "", "Retrieving worksheet from file: ", "Saving worksheet in file: ", P2, P4, P2},
    {".PLT", "", "", "Saving graphics file: ", P0, P4, P2},
    {".DEV", "", "", "", P0, P4, P2},
    {"", "", "", "", P0, P0, P0},
    {"", "", "", "", P0, P0, P0},
    {"", "", "", "", P0, P0, P0},
    {"", "KSX13FF.DES", "", "", P0, P0, P0},
    {"", "KSX13PB.DES", "", "", P0, P0, P0},
    {kGraphExtension, "KESTRIX.KGF", "", "", P2, P4, P2},
    {".KGP", "", "", "", P0, P4, P2},
    {kGraphExtension, "KESTRIX.KGF", "", "", P2, P4, P2},
    {"", "", "", "", P0, P0, P0},
    {"", "", "", "", P0, P0, P0}, // 24: always the empty name
    {"", "KSXGRAPH.MSG", "", "", P2, P2, P2},
    {".KPJ", "KESTRIX.KPJ", "", "", P0, P0, P0},
}};

bool fixedName(INT4 kind) {
    return kind == CMDFILE_SCRATCH || kind == CMDFILE_GRAPH_MESSAGES;
}

// Kinds whose unit is their own (not an input level or an output slot); 0 for the others.
INT4 fixedUnit(INT4 kind) {
    switch (kind) {
    case CMDFILE_HELP_INDEX:
        return kHelpIndexUnit;
    case CMDFILE_HELP_TEXT:
        return kHelpTextUnit;
    case CMDFILE_SCRATCH:
        return kScratchUnit;
    case CMDFILE_GRAPH_MESSAGES:
        return kGraphMessagesUnit;
    default:
        return 0;
    }
}

struct InputLevel {
    INT4 unit = 0;
    INT4 kind = 0;
    bool nameGiven = false;
    std::string name;
};
struct OutputSlot {
    INT4 unit = 0; // 0: free
    INT4 kind = 0;
    bool nameGiven = false;
    std::string name;
    // The new file written beside `name` ("<name>.ksxnew-" and 6 characters, as the file system
    // names it), held by a claim while it is written and renamed over `name` on closing.
    std::string newName;
};

std::map<INT4, std::FILE*> g_units;
// How the lines of each input unit are decoded (the encoding the file turned out to have).
std::map<INT4, host::UserTextDecoder> g_decoders;
std::vector<InputLevel> g_inputStack;
std::array<OutputSlot, kOutputSlots> g_outputSlots;
// Units of the kinds with a unit of their own: the new file to rename on closing, if any.
std::map<INT4, OutputSlot> g_fixedOutputs;
bool g_startupPending = false;
std::string g_startupPath;
INT4 g_replaceOverride = 0;

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string upperCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upper);
    return out;
}

// The position after the last folder separator ("\" as the system writes it, "/" as this
// platform does).
std::size_t lastPartStart(const std::string& name) {
    const std::size_t separator = name.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

bool hasExtension(const std::string& name) {
    return name.find('.', lastPartStart(name)) != std::string::npos;
}

void commandFilesErrorLine(const std::string& text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
}

void plainLine(const std::string& text) {
    mLinePutText(text);
    mLineEnd();
}

// The command's file name (at most 260 characters) and whether the command gave one.
std::string commandFileName(bool& given) {
    const FreeReadState& r = g_FreeReadState;
    if (r.fileNameLength == 0)
        mGetFileNameArgument();
    const INT4 length = std::clamp<INT4>(r.fileNameLength, 0, kNameLimit);
    given = length > 0;
    return std::string(r.fileNameText, static_cast<std::size_t>(length));
}

enum class Presence { Exists, NotFound, Unknown };

// The name as the file system knows it: names are held in the system's text and stored on disk
// in UTF-8.
std::string onDisk(const std::string& name) {
    return host::diskPath(name);
}

// Whether the name is on disk; Unknown when the system cannot even tell.
Presence presence(const std::string& name) {
    if (name.empty())
        return Presence::NotFound;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(onDisk(name), error);
    if (!error)
        return status.type() == std::filesystem::file_type::not_found ? Presence::NotFound : Presence::Exists;
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        return Presence::NotFound;
    return Presence::Unknown;
}

// The name in the program's macros folder, or "" when the folder is unknown or the path would
// be too long.
std::string macroPath(const std::string& name) {
    // In the system's text, as the name is (the file system's UTF-8 comes back at the open).
    std::string folder = host::programDir();
    if (folder.empty())
        return {};
    if (folder.back() != '/')
        folder += '/';
    if (folder.size() + name.size() >= kMacroPathLimit)
        return {};
    return folder + "MACROS/" + name;
}

// The entry of `path`'s folder whose name equals `path`'s last part but for the case of its
// letters; "" when there is none.
std::string sameNameInAnyCase(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    // Compared by the names on disk: two names of one '?' form are not the same name.
    const std::string diskName = onDisk(path);
    const std::string wanted = lower(diskName.substr(diskName.rfind('/') + 1));
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(onDisk(path.substr(0, slash)), error)) {
        const std::string entryName = entry.path().filename().string();
        if (!entryName.empty() && lower(entryName) == wanted)
            return path.substr(0, slash + 1) + host::programPath(entryName);
    }
    return {};
}

std::FILE* unitFile(INT4 unit) {
    auto it = g_units.find(unit);
    return it == g_units.end() ? nullptr : it->second;
}

void closeUnit(INT4 unit) {
    auto it = g_units.find(unit);
    if (it == g_units.end())
        return;
    std::fclose(it->second);
    g_units.erase(it);
    g_decoders.erase(unit);
}

INT4 slotsInUse() {
    return static_cast<INT4>(std::count_if(g_outputSlots.begin(), g_outputSlots.end(),
                                           [](const OutputSlot& s) { return s.unit != 0; }));
}

OutputSlot* slotOf(INT4 unit) {
    for (OutputSlot& slot : g_outputSlots)
        if (slot.unit == unit && unit != 0)
            return &slot;
    auto it = g_fixedOutputs.find(unit);
    return it == g_fixedOutputs.end() ? nullptr : &it->second;
}

// Closes an output file; a replaced file takes the new contents now. False when the contents
// could not be written.
bool finishOutput(INT4 unit, const OutputSlot& slot) {
    std::FILE* file = unitFile(unit);
    if (file == nullptr)
        return true;
    if (slot.kind == CMDFILE_LISTING)
        mDetachOutputUnit(unit);
    bool ok = std::fflush(file) == 0 && std::ferror(file) == 0;
    ok = std::fclose(file) == 0 && ok;
    g_units.erase(unit);
    g_decoders.erase(unit);
    if (slot.newName.empty())
        return ok;
    // The new file keeps the replaced one's permissions and group; a link under the name stays.
    const int placed = ok ? host::putSavedFileInPlace(slot.newName, slot.name) : errno;
    if (ok && placed == 0) {
        host::releaseClaim(slot.newName);
        return true;
    }
    const int status = placed;
    host::releaseClaim(slot.newName, true);
    errno = status;
    return false;
}

void closeOutput(INT4 unit) {
    OutputSlot* slot = slotOf(unit);
    if (slot == nullptr) {
        if (unit >= kFirstClosableUnit)
            closeUnit(unit);
        return;
    }
    const OutputSlot closed = *slot;
    if (g_fixedOutputs.count(unit) != 0)
        g_fixedOutputs.erase(unit);
    else
        *slot = OutputSlot{};
    if (!finishOutput(unit, closed)) {
        const INT4 status = errno, direction = CMDFILE_CLOSE_OUTPUT;
        mReportIoError(status, direction);
    }
    OutputState& o = g_OutputState;
    if (o.iOutputUnit == unit)
        o.iOutputUnit = o.iTerminalUnit;
}

// The exec list: the exec files that run as command input, innermost last.
void leaveExecList(INT4 unit) {
    SessionControl& c = g_SessionControl;
    if (c.iExecDepth > 0 && c.aiExecUnit[c.iExecDepth] == unit) {
        c.aiExecUnit[c.iExecDepth] = 0;
        --c.iExecDepth;
    }
}

void enterExecList(INT4 unit) {
    SessionControl& c = g_SessionControl;
    if (c.iExecDepth >= SessionControl::iExecDepthMax)
        return;
    ++c.iExecDepth;
    c.aiExecUnit[c.iExecDepth] = unit;
}

void closeInput(INT4 unit) {
    OutputState& o = g_OutputState;
    // The help files and the scratch unit have units of their own, outside the stack.
    if (unit == kHelpIndexUnit || unit == kHelpTextUnit || unit == kScratchUnit) {
        closeUnit(unit);
        return;
    }
    if (unit < kFirstClosableUnit)
        return;
    if (g_inputStack.empty() || g_inputStack.back().unit != unit) {
        mPutInternalError("FILES   ", "298000");
        return;
    }
    closeUnit(unit);
    g_inputStack.pop_back();
    leaveExecList(unit);
    o.iInputUnit = g_inputStack.empty() ? o.iTerminalInputUnit : g_inputStack.back().unit;
    g_StatementState.bEndOfInput = 0;
}

void announce(const char* text, const std::string& name) {
    mLinePutText(text);
    mLinePutText(name);
    mLineEnd();
}

// Whether start-up files in the working folder run (section "General", key
// "StartupFromWorkingFolder" of the INI file: "Yes"). Off by default: the working folder may
// hold files made by someone else (a project's folder, a download), and a start-up file runs
// commands without being asked for.
bool startupFromWorkingFolder() {
    return host::readProfileString("General", "StartupFromWorkingFolder", "No", mIniFileName(), 16) == "Yes";
}

// The name in the user's settings folder, in the system's text; "" when the folder's name is
// not one or the path is longer than a file name may be.
std::string settingsPath(const std::string& name) {
    std::string folder = host::configFolder();
    if (folder.empty())
        return {};
    if (folder.back() != '/')
        folder += '/';
    if (folder.size() + name.size() >= kSettingsPathLimit)
        return {};
    return folder + name;
}

// The start-up search: "STARTUP.MAC" or "STARTUP.KSX" in the user's settings folder, then in
// the program's macros folder; the working folder comes first only when the setting above
// allows it. A start-up macro is left to the session loop; an exec file is opened as the
// command input.
bool findStartupFile(std::string& found) {
    std::vector<std::string (*)(const std::string&)> folders;
    if (startupFromWorkingFolder())
        folders.push_back([](const std::string& name) { return name; });
    folders.push_back(settingsPath);
    folders.push_back(macroPath);
    for (const auto folder : folders) {
        for (const char* name : {"STARTUP.MAC", "STARTUP.KSX"}) {
            const std::string path = folder(name);
            if (!path.empty() && presence(path) == Presence::Exists) {
                found = path;
                return true;
            }
        }
    }
    return false;
}

// Opens the file on a new input level (or its own unit) and returns the unit; 0 on failure.
INT4 openForReading(INT4 kind, const std::string& name, bool nameGiven) {
    std::FILE* file = std::fopen(onDisk(name).c_str(), "rb");
    if (file == nullptr) {
        const INT4 status = errno, direction = CMDFILE_READ;
        if (kind == CMDFILE_HELP_INDEX || kind == CMDFILE_HELP_TEXT) {
            mLinePutText(kind == CMDFILE_HELP_INDEX ? "HELP index not available"
                                                    : "HELP text file cannot be opened/used");
            mLineEndAsError();
            mQueueMessage(0, ERROR_GRADE_MSG);
        } else {
            mReportIoError(status, direction);
        }
        return 0;
    }
    if (const INT4 own = fixedUnit(kind); own != 0) {
        closeUnit(own);
        g_units[own] = file;
        return own;
    }
    g_inputStack.push_back({0, kind, nameGiven, name});
    const INT4 unit = kInputUnitBase + static_cast<INT4>(g_inputStack.size());
    g_inputStack.back().unit = unit;
    closeUnit(unit);
    g_units[unit] = file;
    return unit;
}

// The name a command file of `kind` opens under: a reserved device name is refused (false); a
// name too long to take the kind's extension is kept as given, with a note.
bool fileNameOfKind(INT4 kind, const std::string& given, bool nameGiven, std::string& name) {
    if (nameGiven && mIsReservedDeviceName(given)) {
        commandFilesErrorLine(mStringText(MSG_RESERVED_DEVICE_NAME));
        return false;
    }
    const CommandFileName built = mBuildCommandFileName(kind, given, nameGiven);
    if (built.extensionLeftOff) {
        plainLine("* NOTE  * Length of filename plus file extension is greater than 260.");
        plainLine("          Cannot add file extension.");
    }
    name = built.name;
    return true;
}

void openRead(INT4 kind, INT4& unit) {
    OutputState& o = g_OutputState;
    const INT4 own = fixedUnit(kind);
    if (own == 0 && static_cast<INT4>(g_inputStack.size()) >= kInputLevels) {
        mQueueMessage(MSG_TOO_MANY_INPUT_FILES, ERROR_MSG);
        return;
    }
    if (kind == CMDFILE_STARTUP) {
        std::string found;
        if (!findStartupFile(found))
            return;
        if (found.ends_with("STARTUP.MAC")) {
            g_startupPending = true;
            g_startupPath = found;
            return;
        }
        if (const INT4 opened = openForReading(kind, found, false); opened != 0) {
            unit = opened;
            enterExecList(opened);
        }
        return;
    }
    bool nameGiven = false;
    const std::string given = fixedName(kind) ? std::string() : commandFileName(nameGiven);
    switch (nameGiven ? mCommandFileDevice(given) : CommandDevice::File) {
    case CommandDevice::Terminal:
        if (kind != CMDFILE_DATA) {
            commandFilesErrorLine(mStringText(MSG_TERMINAL_IS_AN_ILLEGAL_DEVICE_FOR_THIS));
            return;
        }
        if (mCheckKeyboardInput() == 0) {
            mQueueMessage(0, ERROR_MSG);
            return;
        }
        unit = o.iTerminalInputUnit;
        return;
    case CommandDevice::Tape:
        if (kind != CMDFILE_DATA && kind != CMDFILE_WORKSHEET) {
            commandFilesErrorLine(mStringText(MSG_TAPE_IS_AN_ILLEGAL_DEVICE_FOR_THIS));
            return;
        }
        // This system has no tape drive.
        mQueueMessage(MSG_NO_SUCH_FILE_OR_DEVICE, ERROR_MSG);
        return;
    case CommandDevice::Printer:
        commandFilesErrorLine(mStringText(MSG_PRINTER_IS_AN_ILLEGAL_DEVICE_FOR_THIS));
        return;
    case CommandDevice::File:
        break;
    }
    std::string name;
    if (!fileNameOfKind(kind, given, nameGiven, name))
        return;
    // A name holding a control character (a NUL, which would cut the name short for the system,
    // or a line break) names no file the user meant.
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        mQueueMessage(MSG_INVALID_FILE_NAME, ERROR_MSG);
        return;
    }
    Presence found = presence(name);
    if (found == Presence::NotFound && (kind == CMDFILE_EXEC || kind == CMDFILE_MACRO) &&
        name.find_first_of("/\\") == std::string::npos) {
        std::string path = macroPath(name);
        // The program's macros are found whatever the case their name is typed in ("%ffmain" runs
        // "FFMain.MAC"), as on the systems where macro names began.
        if (!path.empty() && presence(path) != Presence::Exists)
            path = sameNameInAnyCase(path);
        if (!path.empty() && presence(path) == Presence::Exists) {
            name = path;
            found = Presence::Exists;
        }
    }
    // The extension the program added is upper case ("%job" looks for "job.MAC"); a file saved
    // with it in lower case ("job.mac", as Linux editors name files) is the one meant.
    if (found == Presence::NotFound && (kind == CMDFILE_EXEC || kind == CMDFILE_MACRO) &&
        name.size() > given.size() && name.starts_with(given)) {
        std::string lowered = name;
        for (std::size_t i = given.size(); i < lowered.size(); ++i)
            lowered[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[i])));
        if (lowered != name && presence(lowered) == Presence::Exists) {
            name = lowered;
            found = Presence::Exists;
        }
    }
    // Else a file whose name differs only in the case of its letters ("SQ.mac" for "%sq").
    if (found == Presence::NotFound && (kind == CMDFILE_EXEC || kind == CMDFILE_MACRO)) {
        if (std::string other = host::existingInOtherCase(name); !other.empty()) {
            name = std::move(other);
            found = Presence::Exists;
        }
    }
    if (found == Presence::Unknown) {
        mQueueMessage(MSG_INVALID_FILE_NAME, ERROR_MSG);
        return;
    }
    if (mCheckExecExtension(kind, name) != 0) {
        mQueueMessage(0, ERROR_MSG);
        return;
    }
    if (mFindWorksheetByTitle(name.c_str()) != 0) {
        commandFilesErrorLine(mStringText(MSG_A_WORKSHEET_OF_THE_SAME_NAME_IS_ALREADY));
        return;
    }
    // The help files stay open once opened.
    if (own != 0 && (kind == CMDFILE_HELP_INDEX || kind == CMDFILE_HELP_TEXT) && unitFile(own) != nullptr) {
        unit = own;
        return;
    }
    if (found == Presence::NotFound) {
        if (kind == 5 || kind == 6 || kind == 15 || kind == CMDFILE_HELP_INDEX || kind == CMDFILE_HELP_TEXT) {
            mQueueMessage(0, ERROR_MSG);
            return;
        }
        commandFilesErrorLine(mFormatMessagePlaceholders(mStringText(MSG_FILE_NOT_FOUND_NAMED), {name}));
        return;
    }
    // A listing or an exec file is read to its end: a named pipe would hold the session until a
    // writer came (the open itself waits), a device may never end (/dev/urandom), a folder holds
    // no lines. Only a regular file is read for them.
    if (kind == CMDFILE_DISPLAY || kind == CMDFILE_EXEC || kind == CMDFILE_MACRO) {
        std::error_code typeError;
        if (!std::filesystem::is_regular_file(onDisk(name), typeError)) {
            commandFilesErrorLine(mFormatMessagePlaceholders(
                mStringText(MSG_FILE_OR_DEVICE_CANNOT_BE_READ_FROM_NAMED), {name}));
            return;
        }
    }
    const INT4 opened = openForReading(kind, name, nameGiven);
    if (opened == 0)
        return;
    unit = opened;
    if (const char* text = mCommandFileKind(kind).readAnnouncement; *text != '\0')
        announce(text, name);
    if (kind == CMDFILE_EXEC)
        enterExecList(opened);
}

void openWrite(INT4 kind, INT4& unit) {
    OutputState& o = g_OutputState;
    const INT4 override = g_replaceOverride;
    g_replaceOverride = 0;
    const INT4 own = fixedUnit(kind);
    if (own == 0 && slotsInUse() >= kOutputSlots) {
        mQueueMessage(MSG_TOO_MANY_OUTPUT_FILES, ERROR_MSG);
        return;
    }
    bool nameGiven = false;
    const std::string given = fixedName(kind) ? std::string() : commandFileName(nameGiven);
    switch (nameGiven ? mCommandFileDevice(given) : CommandDevice::File) {
    case CommandDevice::Terminal:
        if (kind != CMDFILE_DATA) {
            commandFilesErrorLine(mStringText(MSG_TERMINAL_IS_AN_ILLEGAL_DEVICE_FOR_THIS));
            return;
        }
        unit = o.iTerminalUnit;
        return;
    case CommandDevice::Tape:
        if (kind != CMDFILE_DATA && kind != CMDFILE_WORKSHEET) {
            commandFilesErrorLine(mStringText(MSG_TAPE_IS_AN_ILLEGAL_DEVICE_FOR_THIS));
            return;
        }
        // This system has no tape drive.
        commandFilesErrorLine(mStringText(MSG_FILE_OR_DEVICE_CANNOT_BE_WRITTEN_TO));
        return;
    case CommandDevice::Printer:
        if (kind != CMDFILE_LISTING) {
            commandFilesErrorLine(mStringText(MSG_PRINTER_IS_AN_ILLEGAL_DEVICE_FOR_THIS));
            return;
        }
        // The printer is reached through the print commands; the output stays in the session.
        unit = o.iTerminalUnit;
        return;
    case CommandDevice::File:
        break;
    }
    std::string name;
    if (!fileNameOfKind(kind, given, nameGiven, name))
        return;
    const Presence found = presence(name);
    if (found == Presence::Unknown) {
        mQueueMessage(MSG_INVALID_FILE_NAME, ERROR_MSG);
        return;
    }
    if (const OwnerId same = mFindWorksheetByTitle(name.c_str()); same != 0 && !mIsCurrentWorksheet(same)) {
        commandFilesErrorLine(mStringText(MSG_A_WORKSHEET_OF_THE_SAME_NAME_IS_ALREADY_2));
        return;
    }
    const bool existed = found == Presence::Exists;
    // A person typing the commands is asked; a script, an exec file or a macro replaces the file.
    const bool interactive = mInputAtInteractiveTerminal();
    const INT4 policy = mReplacePolicy(kind, nameGiven, interactive, override);
    // A device, a pipe or a folder under the name is never written over (the new file would
    // take its place).
    std::error_code typeError;
    const bool regular = std::filesystem::is_regular_file(onDisk(name), typeError);
    if (existed && (!regular || host::writeAccessError(name) != 0)) {
        commandFilesErrorLine(mStringText(MSG_FILE_OR_DEVICE_CANNOT_BE_WRITTEN_TO));
        return;
    }
    if (existed && (policy == REPLACE_POLICY_REFUSE || (policy == REPLACE_POLICY_ASK && !interactive))) {
        mQueueMessage(MSG_FILE_EXISTS, ERROR_MSG);
        return;
    }
    if (existed && policy == REPLACE_POLICY_ASK && mConfirmReplaceFile(name) == 0) {
        unit = -1;
        return;
    }
    // Appending writes at the end of the file itself; anything else writes a new file beside it
    // that replaces the old one when it is closed.
    const bool append = policy == REPLACE_POLICY_APPEND;
    // The scratch unit's file has no name: a temporary file that goes when it is closed.
    const bool scratch = name.empty();
    std::string fresh;
    if (!append && !scratch) {
        const std::string& target = name;
        // A write of this file that was killed part-way left its new file beside it.
        const std::size_t slash = target.rfind('/');
        host::removeSaveLeftovers(slash == std::string::npos ? std::string() : target.substr(0, slash + 1),
                                  {}, {slash == std::string::npos ? target : target.substr(slash + 1)});
        fresh = host::claimNewFileWithSuffix(target + std::string(host::kReplaceFileMark));
        if (fresh.empty()) {
            const INT4 status = errno, direction = CMDFILE_WRITE;
            mReportIoError(status, direction);
            return;
        }
    }
    OutputSlot opened{0, kind, nameGiven, name, fresh};
    std::FILE* file = scratch  ? std::tmpfile()
                      : append ? std::fopen(onDisk(name).c_str(), "ab")
                               : std::fopen(onDisk(fresh).c_str(), "wb");
    if (file == nullptr) {
        const INT4 status = errno, direction = CMDFILE_WRITE;
        if (!fresh.empty())
            host::releaseClaim(fresh, true);
        mReportIoError(status, direction);
        return;
    }
    if (own != 0) {
        closeOutput(own);
        opened.unit = own;
        g_fixedOutputs[own] = opened;
    } else {
        auto free = std::find_if(g_outputSlots.begin(), g_outputSlots.end(),
                                 [](const OutputSlot& s) { return s.unit == 0; });
        opened.unit = kOutputUnitBase + 1 + static_cast<INT4>(free - g_outputSlots.begin());
        *free = opened;
    }
    closeUnit(opened.unit);
    g_units[opened.unit] = file;
    if (kind == CMDFILE_LISTING)
        mAttachOutputUnit(opened.unit, file);
    unit = opened.unit;
    const char* text = mCommandFileKind(kind).writeAnnouncement;
    if (*text == '\0' || (kind == CMDFILE_LISTING && (name == "printer.LIS" || name == "PRINTER.LIS")))
        return;
    announce(text, name);
    if (existed && policy == REPLACE_POLICY_APPEND)
        plainLine("* NOTE  * Appending to existing file.");
    else if (existed && (policy == REPLACE_POLICY_REPLACE || policy == REPLACE_POLICY_ASK))
        plainLine("* NOTE  * Existing file replaced.");
}

} // namespace

const CommandFileKind& mCommandFileKind(INT4 kind) {
    return kind >= 1 && kind < static_cast<INT4>(kKinds.size()) ? kKinds[static_cast<std::size_t>(kind)]
                                                                : kKinds[0];
}

INT4 mReplacePolicy(INT4 kind, bool nameGiven, bool interactive, INT4 override) {
    const CommandFileKind& k = mCommandFileKind(kind);
    INT4 policy = !nameGiven ? k.defaultNamePolicy : interactive ? k.interactivePolicy : k.batchPolicy;
    if (fixedName(kind))
        return policy;
    if (override == REPLACE_POLICY_REFUSE &&
        (policy == REPLACE_POLICY_REPLACE || policy == REPLACE_POLICY_ASK))
        policy = REPLACE_POLICY_REFUSE;
    else if (override == REPLACE_POLICY_REPLACE && policy == REPLACE_POLICY_ASK)
        policy = REPLACE_POLICY_REPLACE;
    return policy;
}

CommandDevice mCommandFileDevice(std::string_view name) {
    std::string head = upperCase(name.substr(0, std::min<std::size_t>(name.size(), 8)));
    head.resize(8, ' ');
    if (head == "TERMINAL")
        return CommandDevice::Terminal;
    if (head == "TAPE    ")
        return CommandDevice::Tape;
    if (head.compare(0, 8, "PRINTER ") == 0)
        return CommandDevice::Printer;
    return CommandDevice::File;
}

bool mIsReservedDeviceName(std::string_view name) {
    const std::string key = upperCase(name);
    for (const char* device : {"CON", "USER", "PRN", "COM1", "LPT1", "NUL", "AUX", "ERR", "LINE"})
        if (key == device)
            return true;
    return false;
}

namespace {

// The name and extension decided, a final period that asked for no extension leaves the name.
CommandFileName unmarked(CommandFileName out) {
    out.name = host::withoutExtensionMark(out.name);
    return out;
}

} // namespace

CommandFileName mBuildCommandFileName(INT4 kind, const std::string& given, bool nameGiven, INT4 graphNumber) {
    const CommandFileKind& k = mCommandFileKind(kind);
    CommandFileName out;
    const bool useDefault = !nameGiven || fixedName(kind);
    out.name = useDefault && (*k.defaultName != '\0' || fixedName(kind)) ? std::string(k.defaultName) : given;
    const bool numbered = kind == CMDFILE_GRAPH_SAVE && graphNumber >= 1 && graphNumber <= 999;
    if (useDefault && !numbered)
        return out;
    if (numbered) {
        // The graph's number follows the first five letters of the base name, before any extension.
        const std::size_t start = lastPartStart(out.name);
        std::size_t end = out.name.find('.', start);
        if (end == std::string::npos)
            end = out.name.size();
        char digits[4];
        std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(graphNumber));
        const std::string base = out.name.substr(start, std::min<std::size_t>(end - start, 5));
        out.name = out.name.substr(0, start) + base + digits + out.name.substr(end);
    }
    if (hasExtension(out.name) || *k.extension == '\0')
        return unmarked(out);
    if (out.name.size() + 4 > static_cast<std::size_t>(kNameLimit)) {
        out.extensionLeftOff = true;
        return out;
    }
    out.name += k.extension;
    return out;
}

void mSetReplaceOverride(INT4 mode) {
    g_replaceOverride = mode;
}

bool mWriteCommandFileLine(INT4 unit, const std::string& text) {
    if (unit == g_OutputState.iTerminalUnit) {
        mLinePutText(text);
        mLineEnd();
        return true;
    }
    std::FILE* file = unitFile(unit);
    if (file == nullptr)
        return false;
    const std::string utf8 = host::cp1252ToUtf8(text);
    return std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size() && std::fputc('\n', file) != EOF;
}

void mOpenCommandFile(const INT4& kind, const INT4& mode, INT4& unit) {
    switch (mode) {
    case CMDFILE_CLOSE_INPUT:
        closeInput(unit);
        if (kind == CMDFILE_INPUT)
            unit = g_OutputState.iInputUnit;
        return;
    case CMDFILE_CLOSE_OUTPUT:
        closeOutput(unit);
        return;
    case CMDFILE_READ:
        if (mGetErrorCount() == 0)
            openRead(kind, unit);
        return;
    case CMDFILE_WRITE:
        if (mGetErrorCount() == 0)
            openWrite(kind, unit);
        else
            g_replaceOverride = 0;
        return;
    default:
        return;
    }
}

void mCloseCommandFiles(const INT4& kind, const INT4& journal) {
    SessionControl& c = g_SessionControl;
    OutputState& o = g_OutputState;
    if (kind == 1 || kind == 3) {
        while (!g_inputStack.empty())
            closeInput(g_inputStack.back().unit);
        closeUnit(kScratchUnit);
        c.iExecDepth = 0;
        std::fill(std::begin(c.aiExecUnit), std::end(c.aiExecUnit), 0);
        o.iInputUnit = o.iTerminalInputUnit;
    }
    if (kind == 2 || kind == 3) {
        for (const OutputSlot& slot : g_outputSlots)
            if (slot.unit != 0 && slot.unit != c.iJournalUnit)
                closeOutput(slot.unit);
        if (g_fixedOutputs.count(kGraphMessagesUnit) != 0)
            closeOutput(kGraphMessagesUnit);
        o.iOutputUnit = o.iTerminalUnit;
    }
    if (journal == 1 && c.iJournalUnit > 0) {
        closeOutput(c.iJournalUnit);
        c.iJournalUnit = 0;
    }
}

INT4 mGetFileNameArgument() {
    // The statement's first argument, when it is a quoted text, names the file.
    if (g_StatementState.iArgCount < 1 || mGetArgKind(1) != ARG_NUMBER ||
        mGetArgNumber(1) != kTextArgumentMarker)
        return 0;
    mOpenFileFromText(mGetArgId(1));
    return 1;
}

INT4 mReadCommandFileLine(INT4 unit, std::string& text) {
    text.clear();
    std::FILE* file = unitFile(unit);
    if (file == nullptr)
        return 1;
    int ch = 0;
    bool any = false;
    while ((ch = std::fgetc(file)) != EOF) {
        any = true;
        if (ch == '\n')
            break;
        if (text.size() >= kMaxCommandFileLine)
            return -2;
        text += static_cast<char>(ch);
    }
    if (std::ferror(file))
        return -1;
    if (!any)
        return 1;
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    // The unit's lines are commands (an exec or macro file): their file names keep their bytes.
    g_decoders.try_emplace(unit, true).first->second.decodeInPlace(text);
    return 0;
}

std::int64_t mCommandFileTell(INT4 unit) {
    std::FILE* file = unitFile(unit);
    if (file == nullptr)
        return -1;
    // A pipe or a terminal cannot be set back: the position is only usable when seeking works.
    const long at = std::ftell(file);
    if (at < 0 || std::fseek(file, at, SEEK_SET) != 0)
        return -1;
    return at;
}

std::size_t mReadCommandFileBytes(INT4 unit, char* buffer, std::size_t size) {
    std::FILE* file = unitFile(unit);
    return file == nullptr ? 0 : std::fread(buffer, 1, size, file);
}

bool mCommandFileSeek(INT4 unit, std::int64_t position) {
    std::FILE* file = unitFile(unit);
    return file != nullptr && std::fseek(file, static_cast<long>(position), SEEK_SET) == 0;
}

void mRewindCommandFile(INT4 unit) {
    if (std::FILE* file = unitFile(unit)) {
        std::rewind(file);
        g_decoders[unit].restart();
    }
}

void mReportCommandFileError(INT4 unit) {
    commandFilesErrorLine(mFormatMessagePlaceholders(mStringText(MSG_READ_ERROR_ON_UNIT),
                                                     {int64_t{unit}, std::strerror(errno)}));
}

bool mWriteJournalLine(INT4 unit, const std::string& text) {
    std::FILE* file = unitFile(unit);
    if (file == nullptr)
        return false;
    const std::string utf8 = host::cp1252ToUtf8(text);
    return std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size() && std::fputc('\n', file) != EOF &&
           std::fflush(file) == 0;
}

void mCloseJournal(INT4 unit) {
    closeOutput(unit);
}

bool mReadingStartupFile() {
    return !g_inputStack.empty() && g_inputStack.back().kind == CMDFILE_STARTUP &&
           g_OutputState.iInputUnit == g_inputStack.back().unit;
}

bool mIsStartupFilePending() {
    return g_startupPending;
}

void mClearStartupFilePending() {
    g_startupPending = false;
}

const std::string& mStartupFilePath() {
    return g_startupPath;
}

void mResetCommandFiles() {
    mDetachAllOutputUnits();
    for (auto& [unit, file] : g_units)
        std::fclose(file);
    g_units.clear();
    g_decoders.clear();
    for (const OutputSlot& slot : g_outputSlots)
        if (!slot.newName.empty())
            host::releaseClaim(slot.newName, true);
    for (const auto& [unit, slot] : g_fixedOutputs)
        if (!slot.newName.empty())
            host::releaseClaim(slot.newName, true);
    g_outputSlots = {};
    g_fixedOutputs.clear();
    g_inputStack.clear();
    g_replaceOverride = 0;
    g_startupPending = false;
    g_startupPath.clear();
}

bool mMacroFileFound(const std::string& given) {
    if (given.empty())
        return false;
    const std::string name = mBuildCommandFileName(CMDFILE_MACRO, given, true).name;
    if (presence(name) != Presence::NotFound)
        return true;
    if (name.find_first_of("/\\") != std::string::npos)
        return false;
    std::string path = macroPath(name);
    if (!path.empty() && presence(path) != Presence::Exists)
        path = sameNameInAnyCase(path);
    return !path.empty() && presence(path) == Presence::Exists;
}
