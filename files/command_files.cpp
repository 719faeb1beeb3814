#include "files/command_files.h"

#include "command/argument_scanner.h"
#include "command/command_args.h"
#include "command/session_control.h"
#include "command/statement_state.h"
#include "session/output_line.h"
#include "session/output_state.h"
#include "session/output_units.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

constexpr INT4 kJournalUnit = 9;
constexpr INT4 kFirstExecUnit = 20;
constexpr INT4 kFirstListingUnit = 50;
constexpr INT4 kListingUnits = 5;

std::map<INT4, std::FILE *> g_units;
bool g_startupPending = false;
std::string g_startupPath;

std::string fileName() {
    const FreeReadState &r = g_FreeReadState;
    if (r.fileNameLength == 0)
        mGetFileNameArgument();
    return std::string(r.fileNameText, static_cast<std::size_t>(std::max<INT4>(0, std::min<INT4>(r.fileNameLength, 260))));
}

void errorLine(const std::string &text) {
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
    SessionControl &c = g_SessionControl;
    OutputState &o = g_OutputState;
    closeUnit(o.iInputUnit);
    if (c.iExecDepth > 0) {
        c.aiExecUnit[c.iExecDepth] = 0;
        --c.iExecDepth;
    }
    o.iInputUnit = c.iExecDepth > 0 ? c.aiExecUnit[c.iExecDepth] : o.iTerminalInputUnit;
    g_StatementState.bEndOfInput = 0;
}

} // namespace

void mOpenCommandFile(const INT4 &kind, const INT4 &mode, INT4 &unit) {
    SessionControl &c = g_SessionControl;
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
        std::FILE *file = std::fopen(name.c_str(), "rb");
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
        std::FILE *file = std::fopen(path.c_str(), "ab");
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
        std::FILE *file = std::fopen(name.c_str(), "wb");
        if (file == nullptr) {
            errorLine("Cannot open file: " + name);
            return;
        }
        closeUnit(kJournalUnit);
        g_units[kJournalUnit] = file;
        unit = kJournalUnit;
    }
}

void mCloseCommandFiles(const INT4 &kind, const INT4 &journal) {
    SessionControl &c = g_SessionControl;
    if (kind == 1 || kind == 3) {
        while (c.iExecDepth > 0)
            popInputLevel();
        g_OutputState.iInputUnit = g_OutputState.iTerminalInputUnit;
    }
    if (kind == 2 || kind == 3) {
        for (INT4 u = kFirstListingUnit; u < kFirstListingUnit + kListingUnits; ++u) {
            if (g_units.count(u) != 0) {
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
    if (g_StatementState.iArgCount < 1 || mGetArgKind(1) != ARG_NUMBER || mGetArgNumber(1) != kTextArgumentMarker)
        return 0;
    mOpenFileFromText(mGetArgId(1));
    return 1;
}

INT4 mReadCommandFileLine(INT4 unit, std::string &text) {
    text.clear();
    auto it = g_units.find(unit);
    if (it == g_units.end())
        return 1;
    std::FILE *file = it->second;
    int ch = 0;
    bool any = false;
    while ((ch = std::fgetc(file)) != EOF) {
        any = true;
        if (ch == '\n')
            break;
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

bool mWriteJournalLine(INT4 unit, const std::string &text) {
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

const std::string &mStartupFilePath() {
    return g_startupPath;
}

void mResetCommandFiles() {
    mDetachAllOutputUnits();
    for (auto &[unit, file] : g_units)
        std::fclose(file);
    g_units.clear();
    g_startupPending = false;
    g_startupPath.clear();
}
