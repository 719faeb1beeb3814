#include "command/command_files.h"

#include "command/argument_scanner.h"
#include "services/command_args.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/output_units.h"
#include "services/session_control.h"
#include "services/statement_state.h"

#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace {

constexpr INT4 kJournalUnit = 9;
constexpr INT4 kFirstExecUnit = 20;
constexpr INT4 kFirstListingUnit = 50;
constexpr INT4 kListingUnits = 5;

constexpr INT4 kFirstDataInputUnit = 32;
constexpr INT4 kFirstOutputUnit = 50;
constexpr INT4 kOutputSlots = 5;
constexpr INT4 kInputLevels = 10;

std::map<INT4, std::FILE*> g_units;
bool g_startupPending = false;
std::string g_startupPath;
std::set<INT4> g_dataInputs;
// Output units of data files: the final name and the name of the new file written beside it.
struct PendingOutput {
    std::string finalName;
    std::string newName;
};
std::map<INT4, PendingOutput> g_dataOutputs;
INT4 g_replaceOverride = 0;

std::string fileName() {
    const FreeReadState& r = g_FreeReadState;
    if (r.fileNameLength == 0)
        mGetFileNameArgument();
    return std::string(r.fileNameText,
                       static_cast<std::size_t>(std::max<INT4>(0, std::min<INT4>(r.fileNameLength, 260))));
}

void errorLine(const std::string& text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
}

void closeUnit(INT4 unit) {
    auto it = g_units.find(unit);
    if (it == g_units.end())
        return;
    std::fclose(it->second);
    g_units.erase(it);
}

void popInputLevel() {
    SessionControl& c = g_SessionControl;
    OutputState& o = g_OutputState;
    closeUnit(o.iInputUnit);
    if (c.iExecDepth > 0) {
        c.aiExecUnit[c.iExecDepth] = 0;
        --c.iExecDepth;
    }
    o.iInputUnit = c.iExecDepth > 0 ? c.aiExecUnit[c.iExecDepth] : o.iTerminalInputUnit;
    g_StatementState.bEndOfInput = 0;
}

// The first eight characters, upper-cased, name the terminal.
bool namesTerminal(const std::string& name) {
    std::string head = name.substr(0, 8);
    for (char& ch : head)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return head == "TERMINAL";
}

// A data file name without an extension in its last part gets ".DAT".
std::string dataFileName(const std::string& name) {
    const std::size_t slash = name.find_last_of("/\\");
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    if (last.find('.') != std::string::npos || name.size() + 4 > 260)
        return name;
    return name + ".DAT";
}

bool fileExists(const std::string& name) {
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

void announce(const char* text, const std::string& name) {
    mLinePutText(text);
    mLinePutText(name);
    mLineEnd();
}

void openDataInput(INT4& unit) {
    const std::string given = fileName();
    if (given.empty()) {
        errorLine("Missing file name.");
        return;
    }
    if (namesTerminal(given)) {
        unit = g_OutputState.iTerminalInputUnit;
        return;
    }
    if (g_SessionControl.iExecDepth + static_cast<INT4>(g_dataInputs.size()) >= kInputLevels) {
        mQueueMessage(MSG_TOO_MANY_INPUT_FILES, ERROR_MSG);
        return;
    }
    const std::string name = dataFileName(given);
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
        errorLine("File not found: " + name);
        return;
    }
    unit = kFirstDataInputUnit;
    while (g_units.count(unit) != 0)
        ++unit;
    g_units[unit] = file;
    g_dataInputs.insert(unit);
    announce("Entering data from file: ", name);
}

void openDataOutput(INT4& unit) {
    const INT4 replace = g_replaceOverride;
    g_replaceOverride = 0;
    const std::string given = fileName();
    if (given.empty()) {
        errorLine("Missing file name.");
        return;
    }
    if (namesTerminal(given)) {
        unit = g_OutputState.iTerminalUnit;
        return;
    }
    if (static_cast<INT4>(g_dataOutputs.size()) >= kOutputSlots) {
        mQueueMessage(MSG_TOO_MANY_OUTPUT_FILES, ERROR_MSG);
        return;
    }
    const std::string name = dataFileName(given);
    const bool existed = fileExists(name);
    if (existed && replace == 3) {
        mQueueMessage(MSG_FILE_EXISTS, ERROR_MSG);
        return;
    }
    // The lines go to a new file beside the old one, which is replaced only when all is written.
    const std::string newName = name + ".new";
    std::FILE* file = std::fopen(newName.c_str(), "wb");
    if (file == nullptr) {
        errorLine("Invalid file name or out of disk space.");
        return;
    }
    unit = kFirstOutputUnit;
    while (g_units.count(unit) != 0)
        ++unit;
    g_units[unit] = file;
    g_dataOutputs[unit] = {name, newName};
    announce("Writing data to file: ", name);
    if (existed) {
        mLinePutText("* NOTE  * Existing file replaced.");
        mLineEnd();
    }
}

void closeDataOutput(INT4 unit) {
    auto it = g_dataOutputs.find(unit);
    auto file = g_units.find(unit);
    if (it == g_dataOutputs.end() || file == g_units.end())
        return;
    const bool written = std::fflush(file->second) == 0 && std::ferror(file->second) == 0;
    const bool closed = std::fclose(file->second) == 0;
    g_units.erase(file);
    const PendingOutput pending = it->second;
    g_dataOutputs.erase(it);
    if (!written || !closed || std::rename(pending.newName.c_str(), pending.finalName.c_str()) != 0) {
        std::remove(pending.newName.c_str());
        errorLine("Invalid file name or out of disk space.");
    }
}

} // namespace

void mSetReplaceOverride(INT4 mode) {
    g_replaceOverride = mode;
}

bool mWriteCommandFileLine(INT4 unit, const std::string& text) {
    if (unit == g_OutputState.iTerminalUnit) {
        mLinePutText(text);
        mLineEnd();
        return true;
    }
    auto it = g_units.find(unit);
    if (it == g_units.end())
        return false;
    return std::fwrite(text.data(), 1, text.size(), it->second) == text.size() &&
           std::fputc('\n', it->second) != EOF;
}

void mOpenCommandFile(const INT4& kind, const INT4& mode, INT4& unit) {
    SessionControl& c = g_SessionControl;
    if (kind == CMDFILE_DATA) {
        if (mode == CMDFILE_CLOSE_INPUT && g_dataInputs.count(unit) != 0) {
            closeUnit(unit);
            g_dataInputs.erase(unit);
        } else if (mode == CMDFILE_CLOSE_OUTPUT) {
            closeDataOutput(unit);
        } else if (mode == CMDFILE_READ && mGetErrorCount() == 0) {
            openDataInput(unit);
        } else if (mode == CMDFILE_WRITE && mGetErrorCount() == 0) {
            openDataOutput(unit);
        }
        return;
    }
    if (mode == CMDFILE_CLOSE_INPUT) {
        popInputLevel();
        unit = g_OutputState.iInputUnit;
        return;
    }
    if ((kind == CMDFILE_JOURNAL || kind == CMDFILE_LISTING) && mode == CMDFILE_CLOSE_OUTPUT) {
        if (kind == CMDFILE_LISTING)
            mDetachOutputUnit(unit);
        closeUnit(unit);
        return;
    }
    if (kind == CMDFILE_STARTUP) {
        // No start-up file is configured: the input stays where it is.
        return;
    }
    const std::string name = fileName();
    if (name.empty()) {
        errorLine("Missing file name.");
        return;
    }
    if (kind == CMDFILE_EXEC && mode == CMDFILE_READ) {
        if (c.iExecDepth >= SessionControl::iExecDepthMax) {
            errorLine("Too many nested EXEC files.");
            return;
        }
        std::FILE* file = std::fopen(name.c_str(), "rb");
        if (file == nullptr) {
            errorLine("File not found: " + name);
            return;
        }
        ++c.iExecDepth;
        unit = kFirstExecUnit + c.iExecDepth;
        closeUnit(unit);
        g_units[unit] = file;
        c.aiExecUnit[c.iExecDepth] = unit;
        return;
    }
    if (kind == CMDFILE_LISTING && mode == CMDFILE_WRITE) {
        // Listings get ".LIS" when the name has no extension and are appended to.
        std::string path = name;
        const std::size_t slash = path.find_last_of('/');
        if (path.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos)
            path += ".LIS";
        INT4 free = 0;
        for (INT4 u = kFirstListingUnit; u < kFirstListingUnit + kListingUnits && free == 0; ++u)
            if (g_units.count(u) == 0)
                free = u;
        if (free == 0) {
            errorLine("Too many output files are open.");
            return;
        }
        std::FILE* file = std::fopen(path.c_str(), "ab");
        if (file == nullptr) {
            errorLine("Cannot open file: " + path);
            return;
        }
        g_units[free] = file;
        mAttachOutputUnit(free, file);
        unit = free;
        return;
    }
    if (kind == CMDFILE_JOURNAL && mode == CMDFILE_WRITE) {
        std::FILE* file = std::fopen(name.c_str(), "wb");
        if (file == nullptr) {
            errorLine("Cannot open file: " + name);
            return;
        }
        closeUnit(kJournalUnit);
        g_units[kJournalUnit] = file;
        unit = kJournalUnit;
    }
}

void mCloseCommandFiles(const INT4& kind, const INT4& journal) {
    SessionControl& c = g_SessionControl;
    if (kind == 1 || kind == 3) {
        while (c.iExecDepth > 0)
            popInputLevel();
        g_OutputState.iInputUnit = g_OutputState.iTerminalInputUnit;
    }
    if (kind == 2 || kind == 3) {
        for (INT4 u = kFirstListingUnit; u < kFirstListingUnit + kListingUnits; ++u) {
            if (g_units.count(u) != 0 && g_dataOutputs.count(u) == 0) {
                mDetachOutputUnit(u);
                closeUnit(u);
            }
        }
        if (g_OutputState.iOutputUnit >= kFirstListingUnit &&
            g_OutputState.iOutputUnit < kFirstListingUnit + kListingUnits)
            g_OutputState.iOutputUnit = g_OutputState.iTerminalUnit;
    }
    if (journal == 1 && c.iJournalUnit > 0) {
        closeUnit(c.iJournalUnit);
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
    auto it = g_units.find(unit);
    if (it == g_units.end())
        return 1;
    std::FILE* file = it->second;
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
    return 0;
}

void mRewindCommandFile(INT4 unit) {
    auto it = g_units.find(unit);
    if (it != g_units.end())
        std::rewind(it->second);
}

void mReportCommandFileError(INT4 unit) {
    errorLine("Read error on unit " + std::to_string(unit) + ": " + std::strerror(errno));
}

bool mWriteJournalLine(INT4 unit, const std::string& text) {
    auto it = g_units.find(unit);
    if (it == g_units.end())
        return false;
    return std::fwrite(text.data(), 1, text.size(), it->second) == text.size() &&
           std::fputc('\n', it->second) != EOF && std::fflush(it->second) == 0;
}

void mCloseJournal(INT4 unit) {
    closeUnit(unit);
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
    for (const auto& [unit, pending] : g_dataOutputs)
        std::remove(pending.newName.c_str());
    g_dataOutputs.clear();
    g_dataInputs.clear();
    g_replaceOverride = 0;
    g_startupPending = false;
    g_startupPath.clear();
}
