#include "graph/files/graph_file_commands.h"
#include "graph/files/kit_graph_files.h"

#include "host/sys/disk_names.h"
#include "host/sys/file_access.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/command_dictionary.h"
#include "command/command_files.h"
#include "command/dispatcher.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "graph/files/graph_export.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/region_state.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_state.h"
#include "host/gfx/gfx.h"
#include "host/text/cp1252.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "worksheet/engine_words.h"
#include "worksheet/text_cells.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

GraphSaveSettings g_GraphSaveSettings;
INT4 g_GraphicsPause = 0;

namespace {
constexpr size_t kNameLimit = 260;

// The format words of GSAVE: NOREPLACE, REPLACE, then the formats 2 to 10 in order; after them
// the words a user may try for a picture type, which are refused with the words to use.
constexpr char kSaveWords[] = "NOREREPLJPEGPNGBPNGCPNGHTIFBTIFCBMPBBMPCBMPHPNG TIF TIFFBMP JPG ";
constexpr INT4 kSaveWordCount = 16;
constexpr INT4 kSaveCodes[kSaveWordCount] = {};

// The file argument of GVIEW and GPRINT.
struct ViewFile {
    INT4 given = 0;
    std::string name;
};
ViewFile g_viewFile;

bool fileCommandErrorsPending() {
    return mGetErrorCount() != 0;
}

bool layoutOn() {
    return g_EngineWords.layoutMode == 1;
}

// Argument n as text (at most 260 characters); false when it is not text.
bool textArgument(INT4 n, std::string& text) {
    if (mIsTextArgument(n) != 1)
        return false;
    const INT4 ref = mGetTextArgumentRef(n);
    const INT4 length = std::clamp<INT4>(mGetTextRefLength(ref), 0, static_cast<INT4>(kNameLimit));
    std::vector<char> buffer(static_cast<size_t>(length) + 1, ' ');
    INT4 used = 0;
    mCopyTextRef(ref, length, buffer.data(), used);
    text.assign(buffer.data(), static_cast<size_t>(std::clamp<INT4>(used, 0, length)));
    return true;
}

// The checks of a file name that a command gives: false after the error line.
bool nameUsable(const std::string& name) {
    if (name.empty()) {
        mPutErrorLine(mStringText(MSG_NO_CHARACTERS_IN_FILENAME));
        return false;
    }
    if (name.front() == ' ' || name.back() == ' ') {
        mPutErrorLine(mStringText(MSG_LEADING_OR_TRAILING_BLANKS_IN_FILENAME));
        return false;
    }
    if (mIsReservedDeviceName(name)) {
        mPutErrorLine(mStringText(MSG_RESERVED_DEVICE_NAME));
        return false;
    }
    return true;
}

bool existsOnDisk(const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(host::diskPath(name), error);
}

void twoPartErrorLine(std::string_view a, std::string_view b) {
    mLinePutString(static_cast<INT4>(a.size()), a);
    mLinePutString(static_cast<INT4>(b.size()), b);
    mLineEndAsError();
}

// The format a graph is saved in: the one a format word asked for, else the picture type the
// given name's extension names (a graph file for any other name).
INT4 savedFormat(const GraphSaveSettings& s) {
    return s.format == FORMAT_KGF && s.nameGiven != 0 ? mGraphFormatOfName(s.name) : s.format;
}

// The name a graph file or picture is written under: the given name or the default, numbered
// when `number` is not 0 (one of several graphs saved at once); a name without an extension
// takes the format's.
std::string saveName(const GraphSaveSettings& s, INT4 number) {
    std::string name = mBuildCommandFileName(CMDFILE_GRAPH_SAVE, s.name, s.nameGiven != 0, number).name;
    const INT4 format = savedFormat(s);
    if (format != FORMAT_KGF) {
        std::string extension;
        hmGetGraphFileExtension(format, extension);
        const size_t start = name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1;
        const bool givenExtension =
            s.nameGiven != 0 && s.name.find('.', s.name.find_last_of("/\\") == std::string::npos
                                                     ? 0
                                                     : s.name.find_last_of("/\\") + 1) != std::string::npos;
        if (!givenExtension) {
            const size_t dot = name.find('.', start);
            name = name.substr(0, dot) + extension;
        }
    }
    return name;
}

// Opens the graph file slot for writing: checks the name and whether an existing file may be
// replaced (`replacing` then). False (with the error given) when the file is not to be written.
bool openGraphFileSlot(const GraphSaveSettings& s, INT4 number, std::string& name, bool& replacing) {
    replacing = false;
    if (s.nameGiven != 0 && !nameUsable(s.name))
        return false;
    name = saveName(s, number);
    if (!existsOnDisk(name))
        return true;
    std::error_code typeError;
    if (!std::filesystem::is_regular_file(host::diskPath(name), typeError)) {
        // A device, a pipe or a folder is never written over.
        mPutErrorLine(mStringText(MSG_FILE_OR_DEVICE_CANNOT_BE_WRITTEN_TO));
        return false;
    }
    // A read-only file is refused whatever the replace word says, as SAVE refuses one.
    if (host::isReadOnlyFile(name)) {
        mPutErrorLine(mReadOnlyGraphFileText(name));
        return false;
    }
    const INT4 policy =
        mReplacePolicy(CMDFILE_GRAPH_SAVE, s.nameGiven != 0, mInputAtInteractiveTerminal(), s.replace);
    if (policy == REPLACE_POLICY_REFUSE || (policy == REPLACE_POLICY_ASK && !mInputAtInteractiveTerminal())) {
        mQueueMessage(MSG_FILE_EXISTS, ERROR_MSG);
        return false;
    }
    if (policy == REPLACE_POLICY_ASK && mConfirmReplaceFile(name) == 0)
        return false;
    replacing = true;
    return true;
}

// Takes the format or replace word at `position` of kSaveWords into `s`; false, after the error
// line, for a word that is no format of its own.
bool takeSaveWord(INT4 position, GraphSaveSettings& s) {
    if (position == 1)
        s.replace = 3;
    else if (position == 2)
        s.replace = 2;
    else if (position >= 3 && position <= 11)
        s.format = position - 1;
    else if (position >= 12 && position <= kSaveWordCount) {
        static constexpr const char* kInstead[] = {
            "PNGB, PNGC or PNGH (black and white, colour, high colour), or a name ending in .png",
            "TIFB or TIFC (black and white, colour), or a name ending in .tif",
            "TIFB or TIFC (black and white, colour), or a name ending in .tif",
            "BMPB, BMPC or BMPH (black and white, colour, high colour), or a name ending in .bmp",
            "JPEG, or a name ending in .jpg"};
        const std::string word(kSaveWords + 4 * (position - 1), 4);
        mPutErrorLine("Unknown GSAVE format:  " + word.substr(0, word.find_last_not_of(' ') + 1));
        const std::string instead = std::string("       * Use ") + kInstead[position - 12] + ".";
        mLinePutString(static_cast<INT4>(instead.size()), instead);
        mLineEndAsError();
        return false;
    } else {
        mPutInternalError("GIO     ", "273000");
        s.replace = 3;
    }
    return true;
}

// Reads GSAV's sub-subcommands: each line is offered to GSAV's own table, then to the dummy
// table of the level, which hands a keyword of the enclosing list back to it.
// Returns true when ABORT ended the level: the whole command is abandoned.
bool readGsaveLevel() {
    GraphSaveSettings& s = g_GraphSaveSettings;
    const bool ownOuter = mKeywordListDepth() == 0;
    if (ownOuter) {
        // The graph-level keywords are the enclosing list.
        std::vector<std::string> words;
        std::vector<INT4> codes;
        mGraphKeywordTable(words, codes);
        mBeginKeywordList(static_cast<INT4>(words.size()), words[0].c_str(), 1);
        for (size_t i = 1; i < words.size(); ++i)
            mAddKeywordGroup(words[i].c_str(), 1);
    }
    mBeginKeywordList(2, "@@@@", 1);
    mAddKeywordGroup(kSaveWords, kSaveWordCount);
    s.subcommandsOver = 0;
    bool lastKeywordLine = false;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kSaveWords,
        .codes = kSaveCodes,
        .count = kSaveWordCount,
        .maxLines = 30000,
        .bypassToOuterList = true,
        .beforeLine = [] { mResetKeywordList(); },
        .onKeyword =
            [&](SubcommandLine& line) {
                if (!takeSaveWord(line.entry(), s))
                    return SubcommandStep::Stop;
                lastKeywordLine = line.last != 0;
                return SubcommandStep::Next;
            },
    });
    switch (end) {
    case SubcommandEnd::Finished:
        // A keyword of the enclosing list is read again there; END or a lone period ends the
        // command's subcommands.
        s.subcommandsOver = lastKeywordLine || mPendingKeyword() == 0 ? 1 : 0;
        break;
    case SubcommandEnd::Aborted:
    case SubcommandEnd::Refused:
    case SubcommandEnd::Stopped:
        s.subcommandsOver = 1;
        break;
    default:
        break;
    }
    mEndKeywordList();
    if (ownOuter)
        mEndKeywordList();
    return end == SubcommandEnd::Aborted || end == SubcommandEnd::Stopped;
}
} // namespace

void mReadGsaveSubcmd(INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    GraphSaveSettings& s = g_GraphSaveSettings;
    s.subcommandsOver = -1;
    if (fileCommandErrorsPending())
        return;
    s.format = FORMAT_KGF;
    s.replace = 0;
    if (layoutOn()) {
        twoPartErrorLine("* ERROR * ", mStringText(MSG_CANNOT_SAVE_INDIVIDUAL_GRAPHS_IN_LAYOUT_MODE));
        ignored = 1;
        return;
    }
    g_GraphSaveMode = 1;
    s.nameGiven = textArgument(1, s.name) ? 1 : 0;
    if (s.nameGiven == 0)
        s.name.clear();
    g_GsaveFileName = s.name;
    if (mIsSubcommandListEnded() == 0 && readGsaveLevel())
        abort = 1;
}

INT4 mGsaveEndedSubcommands() {
    return g_GraphSaveSettings.subcommandsOver;
}

void mArchiveGraphFile() {
    GraphSaveSettings& s = g_GraphSaveSettings;
    if (fileCommandErrorsPending())
        return;
    s.archiving = 1;
    std::string name;
    bool replacing = false;
    const bool opened = openGraphFileSlot(s, g_GraphSaveMode == 2 ? g_GraphNumber : 0, name, replacing);
    s.replace = 0;
    if (!opened) {
        s.archiving = 0;
        if (!fileCommandErrorsPending())
            return;
        mPutErrorLine(mStringText(MSG_ERROR_IN_ARCHIVING_GRAPHICS_FILE));
        return;
    }
    mArchiveGraph(name, savedFormat(s));
    s.archiving = 0;
    if (!fileCommandErrorsPending()) {
        g_GsaveFileName = name;
        g_GraphFileWritten = replacing ? 2 : 1;
    }
}

void mPauseAfterGraph() {
    if (fileCommandErrorsPending() || !mSessionIsInteractive())
        return;
    if (g_GraphicsPause == -1)
        mPauseForInput();
    else
        mPauseGraph(g_GraphicsPause);
}

namespace {
void readViewCommand(const char* word) {
    if (layoutOn()) {
        mPutErrorLine(std::string(word) + " not allowed while in LAYOUT mode.");
        return;
    }
    if (fileCommandErrorsPending())
        return;
    g_GraphNumber = 0;
    g_GraphDimension = 0;
    mInitGraphState();
    g_viewFile = ViewFile{};
    const INT4 count = g_StatementState.iArgCount;
    if (count >= 1) {
        if (!textArgument(1, g_viewFile.name)) {
            mQueueMessage(MSG_TEXT_EXPECTED, ERROR_MSG);
            return;
        }
        g_viewFile.given = 1;
    }
    if (count > 1)
        mQueueMessage(MSG_UNNECESSARY_ARGUMENTS, NOTE_MSG);
}

// The graph file GVIEW or GPRINT reads: the name given (or the default), which must exist.
bool openViewFile(std::string& name) {
    if (g_viewFile.given != 0 && !nameUsable(g_viewFile.name))
        return false;
    name = mBuildCommandFileName(CMDFILE_GRAPH_VIEW, g_viewFile.name, g_viewFile.given != 0).name;
    if (!existsOnDisk(name)) {
        mPutErrorLine(mFormatMessagePlaceholders(mStringText(MSG_FILE_NOT_FOUND_NAMED), {name}));
        return false;
    }
    return true;
}

// Reads the graph file into a new window; false when it cannot be read (the window is gone).
bool viewFile(const std::string& name) {
    const std::string& disk = name;
    OptiPlotCounts counts;
    const INT4 opti = mReadOptiPlotInfo(disk, counts);
    if (fileCommandErrorsPending()) {
        twoPartErrorLine("* ERROR * ", mStringText(MSG_FILE_MAY_BE_CORRUPTED_OR_NOT_A_GRAPHICS_FILE));
        return false;
    }
    if (opti == 1)
        mCreateOptiPlotWindow(counts, -1);
    else
        mCreateGraphWindow();
    if (fileCommandErrorsPending())
        return false;
    mFinishGraphFromFile(disk, opti);
    return !fileCommandErrorsPending();
}

void echoGraphFileName(const std::string& name) {
    mLinePutText("Entering data from file: " + name);
    mLineEnd();
}
} // namespace

void mReadGviewCommand() {
    readViewCommand("GVIEW");
}

void mReadGprintCommand() {
    readViewCommand("GPRINT");
}

void mExecGviewCommand() {
    if (fileCommandErrorsPending() || layoutOn())
        return;
    mInitGraphicsKit();
    std::string name;
    if (!fileCommandErrorsPending() && openViewFile(name) && viewFile(name))
        mPauseAfterGraph();
    mCloseAllSegments();
    g_GraphWindowOpen = 0;
    if (!fileCommandErrorsPending())
        echoGraphFileName(name);
    else
        mPutErrorLine(mStringText(MSG_ERROR_IN_VIEWING_GRAPHICS_ARCHIVE_FILE));
}

void mExecGprintCommand() {
    if (fileCommandErrorsPending() || layoutOn())
        return;
    std::string name;
    bool ok = true;
    if (g_viewFile.given != 0) {
        ok = openViewFile(name);
        if (ok) {
            mInitGraphicsKit();
            ok = !fileCommandErrorsPending() && viewFile(name);
            if (ok)
                mNoteGraphicsPause(1);
        }
    }
    std::string printedFile;
    if (ok && !hmPrintGraphWindow(&printedFile))
        ok = false;
    if (g_viewFile.given != 0) {
        mCloseAllSegments();
        g_GraphWindowOpen = 0;
        if (ok && !fileCommandErrorsPending())
            echoGraphFileName(name);
    }
    // A graph printed to a file (the console's printer) says where it went.
    if (ok && !printedFile.empty() && !fileCommandErrorsPending()) {
        const std::string shown = host::absolutePath(printedFile);
        mLinePutText("* NOTE * " + mFormatMessagePlaceholders(mStringText(MSG_NOTE_GRAPH_PRINTED_TO_FILE),
                                                              {shown.empty() ? printedFile : shown}));
        mLineEnd();
    }
    if (!ok || fileCommandErrorsPending())
        mPutErrorLine(mStringText(MSG_ERROR_IN_PRINTING_GRAPHICS_ARCHIVE_FILE));
}

void mExecGpauseCommand() {
    if (fileCommandErrorsPending())
        return;
    const INT4 count = g_StatementState.iArgCount;
    if (count == 0) {
        g_GraphicsPause = -1;
        return;
    }
    if (count > 1) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    const double value = mGetArgReal(1);
    if (fileCommandErrorsPending())
        return;
    const double rounded = std::floor(value + 0.5);
    if (!(rounded >= 0 && rounded <= 1800)) {
        mPutErrorLine(mStringText(MSG_THE_RANGE_FOR_GPAUSE_IS_0_TO_1800));
        return;
    }
    g_GraphicsPause = static_cast<INT4>(rounded);
}

namespace {
// What the GSAVE command asked for: the name and format of its files, and how many of the
// newest graphs it saves.
struct SaveCommand {
    GraphSaveSettings settings;
    INT4 count = 1;
    bool failed = false;
};
SaveCommand g_saveCommand;

bool readSaveCommandWords() {
    GraphSaveSettings& s = g_saveCommand.settings;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kSaveWords,
        .codes = kSaveCodes,
        .count = kSaveWordCount,
        .maxLines = 30000,
        .stopRequested = [] { return fileCommandErrorsPending(); },
        .onKeyword =
            [&](SubcommandLine& line) {
                return takeSaveWord(line.entry(), s) ? SubcommandStep::Next : SubcommandStep::Stop;
            },
    });
    return end == SubcommandEnd::Finished;
}
} // namespace

void mReadGsaveCommand() {
    g_saveCommand = SaveCommand{};
    SaveCommand& c = g_saveCommand;
    c.failed = true;
    if (layoutOn()) {
        mPutErrorLine(mStringText(MSG_GSAVE_NOT_ALLOWED_WHILE_IN_LAYOUT_MODE));
        return;
    }
    if (fileCommandErrorsPending())
        return;
    const INT4 count = g_StatementState.iArgCount;
    if (count > 2) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    if (count >= 1) {
        if (!textArgument(1, c.settings.name)) {
            mQueueMessage(MSG_TEXT_EXPECTED, ERROR_MSG);
            return;
        }
        c.settings.nameGiven = 1;
    }
    if (count == 2) {
        const double graphs = mGetArgReal(2);
        if (fileCommandErrorsPending())
            return;
        if (!(graphs >= 1 && graphs <= 999 && graphs == std::floor(graphs))) {
            mPutErrorLine(mStringText(MSG_THE_NUMBER_OF_GRAPHS_TO_SAVE_MUST_BE_A));
            return;
        }
        c.count = static_cast<INT4>(graphs);
    }
    if (mLastNonBlankCharacter() == ';' && !readSaveCommandWords())
        return;
    c.failed = fileCommandErrorsPending();
}

void mExecGsaveCommand() {
    SaveCommand& c = g_saveCommand;
    if (c.failed || fileCommandErrorsPending() || layoutOn())
        return;
    const std::vector<GraphWindowRecord>& windows = mGraphWindows();
    if (windows.empty()) {
        mPutErrorLine(mStringText(MSG_NO_GRAPH_TO_SAVE_DRAW_ONE_FIRST));
        return;
    }
    if (static_cast<size_t>(c.count) > windows.size()) {
        mPutErrorLine(mFormatMessagePlaceholders(mStringText(MSG_ONLY_SO_MANY_GRAPHS_ARE_OPEN),
                                                 {static_cast<int64_t>(windows.size())}));
        return;
    }
    const GraphSaveSettings& s = c.settings;
    const INT4 format = savedFormat(s);
    const size_t first = windows.size() - static_cast<size_t>(c.count);
    for (size_t window = first; window < windows.size(); ++window) {
        const INT4 number = c.count > 1 ? static_cast<INT4>(window - first + 1) : 0;
        std::string name;
        bool replacing = false;
        if (!openGraphFileSlot(s, number, name, replacing))
            return;
        const bool saved =
            format == FORMAT_KGF ? mSaveGraphFile(window, name) : mSaveGraphWindow(window, format, name);
        if (!saved) {
            mPutErrorLine(mStringText(MSG_ERROR_IN_ARCHIVING_GRAPHICS_FILE) + name);
            return;
        }
        mLinePutText("Saving graphics file: " + name);
        mLineEnd();
        if (replacing) {
            mLinePutText("* NOTE  * Existing file replaced.");
            mLineEnd();
        }
    }
}

namespace {
void notSupported(std::initializer_list<std::string_view> instead) {
    twoPartErrorLine("* NOTE * ", mStringText(MSG_NOTE_COMMAND_NOT_SUPPORTED_IN_THIS_VERSION));
    for (std::string_view line : instead) {
        mLinePutString(static_cast<INT4>(line.size()), line);
        mLineEndAsError();
    }
    mQueueMessage(0, ERROR_GRADE_MSG);
}
} // namespace

void mExecGexportCommand() {
    notSupported(
        {"       * Use File > Other Files > Open Graph ", "       * and File > Print Window instead."});
}

void mExecHardcopyCommand() {
    notSupported({"       * Use File > Print Setup instead."});
}

void mInstallGraphFileSteps() {
    g_GraphLayoutSteps.readGsave = mReadGsaveSubcmd;
    g_GraphLayoutSteps.writeGraphFile = mArchiveGraphFile;
    g_GraphLayoutSteps.graphPause = mPauseAfterGraph;
}

void mResetGraphFileCommands() {
    g_GraphSaveSettings = GraphSaveSettings{};
    g_GraphicsPause = 0;
    g_viewFile = ViewFile{};
    g_saveCommand = SaveCommand{};
}
