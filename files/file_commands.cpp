#include "files/file_commands.h"

#include "files/conversion/worksheet_file_options.h"

#include "base/resource_text.h"
#include "command/command_files.h"
#include "command/dispatcher.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "files/dialogs/file_menu.h"
#include "files/dialogs/file_prompt.h"
#include "files/dialogs/project_graphs.h"
#include "files/file_descriptions.h"
#include "files/file_manager.h"
#include "files/odbc/odbc_import.h"
#include "files/worksheet_command.h"
#include "files/workspace/workspace.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum : INT4 { MODE_RETRIEVE = 1, MODE_SAVE = 2 };
enum : INT4 {
    FORM_CURRENT = 1,
    FORM_PORTABLE = 2,
    FORM_FLAT_SINGLE = 5,
    FORM_FLAT_DOUBLE = 6,
    FORM_PROJECT = 7,
    FORM_RELEASE_12 = 8,
};
enum : INT4 { KIND_WORKSHEET = 2, KIND_PORTABLE = 10, KIND_PROJECT = 26 };

constexpr INT4 kFileCommandsMaxSubcommandLines = 10000;

struct FileCommandState {
    INT4 mode = 0;
    INT4 form = FORM_CURRENT;
    INT4 kind = KIND_WORKSHEET;
    bool skip = false;
    INT4 replaceOverride = 0;
    INT4 worksheetsOnly = 0;
    bool newProject = false;
    std::string name; // the command's file name ("" when none was typed)
};
FileCommandState St;

bool commandIs(const char* word) {
    return std::strncmp(g_StatementState.szCommandWord, word, 4) == 0;
}

std::string commandFileName() {
    const FreeReadState& r = g_FreeReadState;
    const INT4 n = std::clamp<INT4>(r.fileNameLength, 0, static_cast<INT4>(sizeof r.fileNameText));
    std::string name(r.fileNameText, static_cast<std::size_t>(n));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

void cancel() {
    mQueueMessage(MSG_COMMAND_CANCELED, NOTE_MSG);
}

void errorLine(const std::string& text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
}

void forcedLine(const std::string& text) {
    mLinePutText(text);
    mLineEndAsError();
}

// Reads subcommand lines with the keyword table; `act` gets each keyword (from 1) and returns
// false to refuse the line.
template <class Act>
void readSubcommands(const char* words, const INT4* codes, INT4 count, INT4 maxLines, Act act) {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = words,
        .codes = codes,
        .count = count,
        .maxLines = maxLines,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .onKeyword =
            [&act](const SubcommandLine& line) {
                return act(line.entry()) ? SubcommandStep::Next : SubcommandStep::Stop;
            },
    });
    if (end == SubcommandEnd::Aborted)
        St.skip = true;
}

constexpr char kRetrieveWords[] = "PORTLOTUNOREREPLSINGDOUBPROJRELEWSON";
constexpr INT4 kRetrieveCodes[] = {18, 18, 18, 18, 18, 18, 18, 1114, 18};

bool retrieveSaveKeyword(INT4 k) {
    switch (k) {
    case 1:
        St.form = FORM_PORTABLE;
        St.kind = KIND_PORTABLE;
        return true;
    case 2:
        forcedLine("The LOTUS subcommand is obsolete.");
        mQueueMessage(0, ERROR_MSG);
        St.skip = true;
        return false;
    case 3:
        St.replaceOverride = REPLACE_NEVER;
        return true;
    case 4:
        St.replaceOverride = REPLACE_ALWAYS;
        return true;
    case 5:
        St.form = FORM_FLAT_SINGLE;
        return true;
    case 6:
        St.form = FORM_FLAT_DOUBLE;
        return true;
    case 7:
        St.form = FORM_PROJECT;
        St.kind = KIND_PROJECT;
        return true;
    case 8: {
        const double release = mGetArgNumber(1);
        if (release == 12)
            St.form = FORM_RELEASE_12;
        else if (release == 11)
            St.form = FORM_FLAT_DOUBLE;
        else if (release == 10)
            St.form = FORM_FLAT_SINGLE;
        return true;
    }
    case 9:
        St.worksheetsOnly = 1;
        return true;
    default:
        return true;
    }
}

const char* nameText() {
    return St.name.c_str();
}
INT4 nameLength() {
    return static_cast<INT4>(St.name.size());
}

void clearWorksheetChanged() {
    if (CmWorksheet* w = mGetCurrentWorksheet())
        w->mClearChanged();
}

} // namespace

void mReadRetrieveSave() {
    if (mGetErrorCount() > 0)
        return;
    const INT4 used = mGetFileNameArgument();
    St = FileCommandState{};
    St.name = used > 0 ? commandFileName() : std::string();
    const INT4 args = g_StatementState.iArgCount;
    if (args == 1 && used == 0) {
        mQueueMessage(MSG_FILE_NAME_IS_VARIABLE, ERROR_MSG);
        mQueueMessage(MSG_COMMAND_CANCELED, NOTE_MSG);
        mSetErrorCount(1);
        return;
    }
    if (commandIs("SAVE")) {
        St.mode = MODE_SAVE;
        mSetSeverityLevel(3);
    } else if (commandIs("RETR")) {
        St.mode = MODE_RETRIEVE;
    } else {
        mPutInternalError("FILESCOM", "059200");
        return;
    }
    if (args > used) {
        mQueueMessage(MSG_UNNECESSARY_ARGUMENTS, NOTE_MSG);
        mSetErrorCount(1);
        return;
    }
    if (mLastNonBlankCharacter() == ';')
        readSubcommands(kRetrieveWords, kRetrieveCodes, 9, kFileCommandsMaxSubcommandLines,
                        retrieveSaveKeyword);
}

void mExecRetrieveSave() {
    if (St.skip || mGetErrorCount() > 0)
        return;
    const bool save = St.mode == MODE_SAVE;
    const INT4 mode = St.replaceOverride;
    if (!save && mRefuseNonRegularFile(nameText(), nameLength(),
                                       St.form == FORM_PROJECT    ? "KPJ"
                                       : St.form == FORM_PORTABLE ? "KSP"
                                                                  : "KSW")) {
        cancel();
        return;
    }
    switch (St.form) {
    case FORM_CURRENT:
    case FORM_RELEASE_12:
        if (!save) {
            if (mEngineIsCompoundWorksheet(nameText(), nameLength()) == 1) {
                mOpenWorksheetFile(nameText(), nameLength(), mode);
                return;
            }
            St.form = FORM_FLAT_DOUBLE;
            break;
        }
        if (mEngineSaveWorksheet(nameText(), nameLength(), mode, St.form == FORM_CURRENT ? 13 : 12) != 0)
            cancel();
        return;
    case FORM_PROJECT:
        if (!save) {
            const INT4 kind = mEngineIsProject(nameText(), nameLength());
            // A missing file is not a file of another kind: say that it is not there.
            if (kind == 2) {
                mQueueMessage(MSG_NO_SUCH_FILE_OR_DEVICE, ERROR_MSG);
                cancel();
                return;
            }
            if (kind == 0) {
                errorLine(mStringText(MSG_NOT_A_KESTRIX_PROJECT_FILE));
                cancel();
                return;
            }
            if (mEngineRetrieveProject(nameText(), nameLength()) != 0)
                cancel();
            return;
        }
        if (mEngineSaveProject(nameText(), nameLength(), mode, St.worksheetsOnly) != 0)
            cancel();
        return;
    case FORM_PORTABLE:
        if (save ? mEngineSavePortableWorksheet(nameText(), nameLength(), mode) != 0
                 : mOpenPortableWorksheet(nameText(), nameLength(), mode) != 0) {
            if (save)
                cancel();
            return;
        }
        clearWorksheetChanged();
        return;
    case FORM_FLAT_SINGLE:
    case FORM_FLAT_DOUBLE:
        break;
    default:
        cancel();
        return;
    }
    // The old flat forms.
    if (save) {
        const INT4 r = St.form == FORM_FLAT_SINGLE
                           ? mEngineSaveFlatWorksheetSingle(nameText(), nameLength(), mode)
                           : mEngineSaveFlatWorksheet(nameText(), nameLength(), mode);
        if (r != 0) {
            cancel();
            return;
        }
    } else if (mReadFlatWorksheet(nameText(), nameLength(), mode) != 0) {
        return;
    }
    clearWorksheetChanged();
}

void mEngineRetrieveFile(INT4 form, INT4 kind, const char* name, INT4 length) {
    St = FileCommandState{};
    St.mode = MODE_RETRIEVE;
    St.form = form;
    St.kind = kind;
    St.name.assign(name, static_cast<std::size_t>(std::clamp<INT4>(length, 0, 260)));
    mExecRetrieveSave();
}

INT4 mEngineSaveFile(const char* name, INT4 length, INT4 format) {
    if (mGetErrorCount() > 0)
        return 1;
    St = FileCommandState{};
    mSetSeverityLevel(3);
    St.mode = MODE_SAVE;
    St.kind = KIND_WORKSHEET;
    St.form = format == 7 ? FORM_PORTABLE : format == 8 ? FORM_FLAT_SINGLE : FORM_FLAT_DOUBLE;
    if (format == 7)
        St.kind = KIND_PORTABLE;
    St.name.assign(name, static_cast<std::size_t>(std::clamp<INT4>(length, 0, 260)));
    mExecRetrieveSave();
    return 1;
}

// ---- NEW ----

void mReadNewCommand() {
    St = FileCommandState{};
    if (mLastNonBlankCharacter() != ';' || g_StatementState.iArgCount > 1)
        return;
    constexpr char kWords[] = "WORKPROJ";
    constexpr INT4 kCodes[] = {18, 18};
    readSubcommands(kWords, kCodes, 2, 5000, [](INT4 k) {
        St.newProject = k == 2;
        return true;
    });
}

void mExecNewCommand() {
    if (St.skip || mGetErrorCount() > 0)
        return;
    if (!St.newProject) {
        const OwnerId owner = mCreateDeditWindow();
        if (owner == 0) {
            mQueueMessage(0, ERROR_MSG);
            return;
        }
        mSetCurrentWorksheet(owner);
        // The new worksheet's window comes to the top as the active window.
        mBringNewWorksheetWindowToTop(owner);
        return;
    }
    if (g_iMacroLevel > 0) {
        forcedLine(std::string("** NOTE ** ") + mStringText(MSG_NOTE_NEW_PROJECT_COMMAND_NOT_SUPPORTED_IN));
        return;
    }
    // A person at the windows or a terminal is asked whether to save the project first (a console
    // whose input holds the replies reads its reply line); Cancel keeps it. Where nobody answers,
    // nothing is saved unasked.
    if ((mAreWorkQuestionsAnswered() || mInputHoldsReplies()) && !mAskSaveProjectBeforeClosing()) {
        mQueueMessage(MSG_COMMAND_CANCELED, NOTE_MSG);
        return;
    }
    mCloseCurrentProject();
    mRestartSession();
}

// ---- output file ----

void mExecOutputFileCommand() {
    OutputState& o = g_OutputState;
    const bool noOutfile = commandIs("NOOU");
    const bool paper = commandIs("PAPE");
    const bool noPaper = commandIs("NOPA");
    const bool fileOpen = o.iOutputUnit != o.iTerminalUnit;
    if (!noOutfile && !paper && !noPaper && fileOpen) {
        errorLine("An output file is already open.");
        forcedLine("* Use the NOOUTFILE command first.");
        return;
    }
    const INT4 used = mGetFileNameArgument();
    const std::string name = used > 0 ? commandFileName() : std::string();
    if (g_StatementState.iArgCount > used || (noOutfile && !name.empty()))
        mQueueMessage(MSG_UNNECESSARY_ARGUMENTS, NOTE_MSG);
    if (paper || noPaper) {
        mLinePutText("* NOTE  * " + mFormatMessagePlaceholders(
                                        mStringText(MSG_NOTE_NAMED_COMMAND_NOT_SUPPORTED_IN_THIS_VERSION),
                                        {paper ? "PAPER" : "NOPAPER"}));
        mLineEnd();
        return;
    }
    if (!noOutfile && name.empty()) {
        errorLine(mStringText(MSG_NO_OUTPUT_FILE_WAS_NAMED));
        return;
    }
    o.bEchoToSession = 1;
    bool terminalCopy = true;
    INT4 width = -1, height = -1;
    if (!noOutfile && mLastNonBlankCharacter() == ';') {
        constexpr char kWords[] = "NOTEOW  OH  NOEC";
        constexpr INT4 kCodes[] = {18, 1114, 1115, 18};
        bool failed = false;
        readSubcommands(kWords, kCodes, 4, kFileCommandsMaxSubcommandLines, [&](INT4 k) {
            const INT4 value = mTruncToInt4(mGetArgNumber(1));
            if ((k == 2 && (value < 30 || value > 132)) || (k == 3 && value >= 1 && value <= 9)) {
                if (mInputAtInteractiveTerminal()) {
                    errorLine(mStringText(MSG_IN_SUBCOMMAND_IGNORED));
                    mClearMessages();
                    return true;
                }
                errorLine(mStringText(MSG_IN_SUBCOMMAND));
                mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
                failed = true;
                return false;
            }
            if (k == 1)
                terminalCopy = false;
            else if (k == 2)
                width = value;
            else if (k == 3)
                height = value;
            else
                o.bEchoToSession = 0;
            return true;
        });
        if (failed || St.skip)
            return;
    }
    if (fileOpen) {
        INT4 unit = o.iOutputUnit;
        mLinePageControl(-1);
        o.iOutputUnit = o.iTerminalUnit;
        mOpenCommandFile(CMDFILE_LISTING, CMDFILE_CLOSE_OUTPUT, unit);
    }
    o.bAlsoTerminal = 1;
    o.iOutputWidth = o.iRestoredOutputWidth;
    if (noOutfile)
        return;
    INT4 unit = 0;
    mOpenCommandFile(CMDFILE_LISTING, CMDFILE_WRITE, unit);
    if (unit == 0)
        return;
    o.iOutputUnit = unit;
    o.bAlsoTerminal = terminalCopy ? 1 : 0;
    if (width > 0)
        o.iOutputWidth = width;
    if (height >= 0)
        o.iFileHeight = height;
    o.iPageLines = o.iFileLines = 1;
}

void mResetFileCommands() {
    St = FileCommandState{};
}
