#include "app/startup/app_startup.h"

#include "app/startup/program_text.h"
#include "host/help/help_book.h"

#include "host/sys/disk_names.h"

#include "app/layer_hooks.h"
#include "app/preferences/pref_general.h"
#include "app/preferences/pref_window_layout.h"
#include "app/preferences/preference_pages.h"
#include "app/session/session_exports.h"
#include "app/startup/addins.h"
#include "app/startup/app_object.h"
#include "app/startup/app_object_fp.h"
#include "app/startup/clipboard_freezer.h"
#include "app/startup/file_registration.h"
#include "app/startup/graph_library_startup.h"
#include "app/startup/low_memory.h"
#include "app/startup/memory_error_handler.h"
#include "app/windows/bars.h"
#include "app/windows/main_frame.h"
#include "app/windows/printer_defaults.h"
#include "app/windows/shell_links.h"
#include "base/assert.h"
#include "base/preferences.h"
#include "base/system_fonts.h"
#include "command/cdl/cdl_callbacks.h"
#include "command/cdl/cdl_file.h"
#include "command/cdl/cdl_registry.h"
#include "command/dialog/dialog_memory.h"
#include "command/dialog/table_saved.h"
#include "command/dialog/table_widget.h"
#include "command/session_loop.h"
#include "commands/command_ids.h"
#include "dde/dde_events.h"
#include "dde/dde_menu.h"
#include "files/file_manager.h"
#include "files/open_by_name.h"
#include "files/projman/report_doc.h"
#include "files/workspace/workspace.h"
#include "host/cursor/cursor.h"
#include "host/resource/strings.h"
#include "host/sys/paths.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/run_state.h"
#include "services/separator_check.h"
#include "session/output_functions.h"
#include "worksheet/cell_store_sizing.h"
#include "worksheet/time_locale.h"
#include "worksheet/truetype_fonts.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

AddInFunction s_addInTable[kAddInCallbackCount] = {};
bool s_startupComplete = false;
std::string s_commandLine;
// The file named on the command line, for the message that opens or prints it.
std::string s_commandLineFile;

std::string startupText(UINT4 id) {
    std::string s;
    host::loadString(id, s);
    return s;
}

// Hands the queued messages to their windows until the queue is empty.
void drainMessages() {
    host::Message message;
    while (host::peekMessage(message, true)) {
        if (message.message == host::WM_QUIT)
            break;
        host::dispatchMessage(message);
    }
}

} // namespace

std::string mSupportFilePath(const std::string& name) {
    return (std::filesystem::path(host::runtimeFilesDir()) / name).string();
}

namespace {

// Whether the command-definition file reads whole and defines every command the table sends to
// it: a damaged file would leave those commands without their definitions in the middle of a
// session.
bool commandFileIsWhole(const std::string& path) {
    std::ifstream in(host::diskPath(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
        return false;
    std::map<std::string, CDLCommandDef> commands;
    const CDLReadResult read =
        mCDLReadFileImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), commands);
    if (read.status != CDLReadStatus::ok)
        return false;
    return std::all_of(
        std::begin(command_table::kDefinedCommands), std::end(command_table::kDefinedCommands),
        [&commands](const command_table::DefinedCommand& c) { return commands.count(c.key) != 0; });
}

// Says that a run-time file the program cannot do without is damaged, on standard error as well:
// a console session that cannot start has no session to say it in.
void refuseDamagedFile(const std::string& what, const std::string& path) {
    const std::string text = "The program's " + what + " " + path +
                             " is missing or damaged; the program cannot start. Install the program again.";
    std::fprintf(stderr, "%s\n", text.c_str());
    mMessageBox(text.c_str(), "KESTRIX", host::MB_OK | host::MB_ICONSTOP);
}

} // namespace

bool mCheckSupportFiles() {
    // The string table first: every other message's text comes from it, so its own is built in.
    // It is said on standard error as well, since a console session that cannot start has no
    // session to say it in.
    const std::string table = mSupportFilePath(std::string(host::kStringTableFile));
    if (!host::openStringTable(table)) {
        refuseDamagedFile("string file", table);
        return false;
    }
    for (const char* name : kRequiredSupportFiles) {
        const std::string path = mSupportFilePath(name);
        std::error_code error;
        const bool isFile = std::filesystem::is_regular_file(host::diskPath(path), error);
        if (!isFile || !std::ifstream(host::diskPath(path), std::ios::binary)) {
            const std::string text = startupText(MSG_FILE_NOT_FOUND);
            std::fprintf(stderr, "%s: %s\n", path.c_str(), text.c_str());
            mMessageBox(text.c_str(), path.c_str(), host::MB_OK | host::MB_ICONSTOP);
            return false;
        }
    }
    const std::string commandFile = mSupportFilePath(kCDLFileName);
    if (!commandFileIsWhole(commandFile)) {
        refuseDamagedFile("command file", commandFile);
        return false;
    }
    // Without its help book the program still runs (the help falls back to each command's syntax
    // line), but a changed book would print changed pages: one that fails its sum stops the start.
    const std::string helpBook = mSupportFilePath(std::string(host::kHelpBookFile));
    if (host::checkHelpBook(helpBook) == host::HelpBookState::damaged) {
        refuseDamagedFile("help book", helpBook);
        return false;
    }
    return true;
}

bool mInitEngine(const std::string& /*commandLine*/) {
    mRegisterLinkFormat();
    mTakeFloatingPointError();
    // The locale check: numbers are read and written with the user's separators where the engine
    // can use them (the warning shows once the main window is up), dates with the month and day
    // names.
    mCheckSeparators(true);
    mLoadLocaleTimeNames();
    // The fonts every window shares (made, not yet measured: nothing is looked up here), and the
    // faces graph texts may choose from.
    mCreateDialogFont();
    mCreateSystemFont();
    mBuildTrueTypeTable();
    // The program's cursor resources: the cell cursor of the dialog tables.
    host::registerCursorResource(kTableCellCursor);
    if (!mCheckSupportFiles())
        return true;
    if (CMainFrame* frame = mGetMainFrame())
        frame->OnUpdateFrameTitle();
    mBusyFlag(0);
    mLastDialogCommand() = -1;
    mLoadWorksheetStoreSettings();
    mPreloadModules(mPhysicalMemoryBytes());
    if (!mSizeCellStore())
        return true;
    const std::string current = host::currentFolder();
    const std::string folder = current.empty() ? std::string(".") : current;
    mSetStartupDirectory(folder);
    // Saves killed part-way in the start-up folder may have left their temporary files behind.
    mRemoveStaleSaveFiles(folder);
    mLoadPrinterDefaults();
    return false;
}

CmProgramRun mProgramRun() {
    return {&mInitInstance, &mExitInstance, &mProgramText};
}

bool mInitInstance(const std::string& commandLine) {
    // Print mode is known before the windows are made: they are placed hidden then.
    s_commandLine = commandLine;
    CmApplication& app = mCreateApplication();
    app.m_bSessionRunning = false;
    mSetPrefStore(mPREF_Initialize(nullptr, startupText(STR_INI_FILE_NAME).c_str()));
    mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
    if (!app.mCreateWindows())
        return false;
    return mProgramStartup(commandLine);
}

bool mPrepareSession(const std::string& commandLine) {
    // The command line is kept as given: file names on this system are case-sensitive.
    s_commandLine = commandLine;
    mInstallLayerHooks();
    // Functions that other modules and the definition files find by name.
    mRegisterOutputExports();
    mRegisterSessionExports();
    mRegisterReportExports();
    mRegisterCDLCallbacks();
    // The graph document library gets the host context once, with the preference store open.
    mHandGraphLibraryContext();
    if (mInitEngine(s_commandLine))
        return false;
    mInstallShellLinks();
    // The bars show as the window layout preferences last saved them.
    if (mGetMainFrame() != nullptr) {
        mShowMainToolbar(mReadBarVisibility("Toolbar"));
        mShowProjManToolbar(mReadBarVisibility("ProjManToolbar"));
        mShowStatusBar(mReadBarVisibility("Statusbar"));
    }
    // The one project object of the session exists from the start: the file commands ask it
    // whether a file is a project before this session has saved one.
    mGetWorkSpace();
    // The first worksheet window joins the set of open worksheets as worksheet 1, current.
    if (mCreateDeditWindow() == 0)
        return false;
    // When memory runs out the session is saved into the emergency project before the end.
    mMemInit(mMemAllocErrorHandler, 0);
    // A failed ordinary allocation first gets the emergency reserve, then the user's choice.
    mInitLowMemory();
    // Copies a killed session left in the temporary folder (a retrieve's copy of the project,
    // the dialog settings of a project).
    mRemoveStaleTemporaryCopies();
    // DDE conversations are served from here on (their transactions run in the input wait).
    mDDEStart();
    // Print mode: the main frame opens the file, the input wait then has it printed, and the
    // program closes.
    if (mIsPrintMode()) {
        s_commandLineFile = s_commandLine;
        if (mParsePrintCommandLine(s_commandLineFile) == WM_KSX_PRINT_OPEN)
            if (CMainFrame* frame = mGetMainFrame())
                host::postMessage(frame->window(), WM_KSX_PRINT_OPEN, 0,
                                  reinterpret_cast<host::LPARAM>(&s_commandLineFile));
    }
    // Without a web browser the Help menu has no web page item.
    if (std::string browser; !mFindBrowser(browser)) {
        host::MenuHandle owner = 0;
        int position = -1;
        if (host::findMenuItem(mGetMainMenu(), 43040, owner, position))
            host::deleteMenuItem(owner, static_cast<uint32_t>(position), host::MF_BYPOSITION);
    }
    mFillAddInCallbackTable(s_addInTable);
    // The add-in libraries of the settings add their menus before any file is opened.
    mLoadAddIns();
    s_startupComplete = true;
    if (CMainFrame* frame = mGetMainFrame()) {
        // A file named on the command line (other than a print request) is opened by the main
        // window once the session waits for input: the command that opens it then runs first.
        if (!s_commandLine.empty() && !mIsPrintMode()) {
            s_commandLineFile = s_commandLine;
            host::postMessage(frame->window(), WM_KSX_OPEN_STARTUP_FILE, 0,
                              reinterpret_cast<host::LPARAM>(&s_commandLineFile));
        }
        // The start-of-session check: a start-up command file runs before anything typed.
        host::postMessage(frame->window(), WM_KSX_START_SESSION_CHECK, 0, 0);
    }
    return true;
}

bool mProgramStartup(const std::string& commandLine) {
    if (!mPrepareSession(commandLine))
        return false;
    if (CmApplication* app = mGetApplication())
        app->m_bSessionRunning = true;
    // A system separator the engine cannot use is told once the session starts.
    mShowSeparatorWarning();
    mSessionMainLoop();
    // The session has ended: the main window closes with the messages still queued.
    mPostCloseMain();
    drainMessages();
    return true;
}

bool mProgramShutdown() {
    mUnloadModules();
    mUnloadAddIns();
    mDDEStop();
    mRemoveFloatingPointHandler();
    mMemClose();
    mFreeLowMemory();
    mReleaseGraphLibraryContext();
    if (ZHANDLE store = mGetPrefStore()) {
        mPrefRootCallback(PREF_END, store, nullptr);
        mPREF_Terminate(store);
        mSetPrefStore(nullptr);
    }
    mFreeTrueTypeTable();
    mKeepClipboardAtExit();
    mDeleteSavedTableFiles();
    // The dialogs' settings of the session go with it (its temporary file).
    mResetDialogMemory();
    mDeleteWorkBook();
    mResetWorksheetFrames();
    std::fill(std::begin(s_addInTable), std::end(s_addInTable), nullptr);
    s_startupComplete = false;
    mReleaseCellStore();
    mDeleteDialogFont();
    mDeleteWorkSpace();
    return true;
}

int mExitInstance() {
    if (CmApplication* app = mGetApplication()) {
        app->m_bSessionRunning = false;
        mSetExiting();
        for (host::app::DocTemplate* tmpl :
             {app->m_pWorksheetTemplate, app->m_pSessionTemplate, app->m_pGraphTemplate,
              app->m_pReportTemplate, app->m_pProjManTemplate})
            if (tmpl != nullptr)
                tmpl->closeAllDocuments(true);
    }
    mProgramShutdown();
    mResetAppWindows();
    return 0;
}

const AddInFunction* mGetAddInCallbackTable() {
    return s_addInTable;
}

bool mIsStartupComplete() {
    return s_startupComplete;
}

void mResetStartupState() {
    s_commandLine.clear();
    s_commandLineFile.clear();
    s_startupComplete = false;
}

const std::string& mGetCommandLineText() {
    return s_commandLine;
}

bool mIsPrintMode() {
    return s_commandLine.size() >= 2 && s_commandLine[0] == '/' &&
           (s_commandLine[1] == 'P' || s_commandLine[1] == 'p');
}

INT4 mParsePrintCommandLine(std::string& text) {
    if (text.size() < 2 || text[0] != '/' || (text[1] != 'P' && text[1] != 'p'))
        return 0;
    std::size_t start = 2;
    if (start < text.size() && text[start] == ' ')
        ++start;
    std::string name = text.substr(start);
    name.erase(name.find_last_not_of(' ') + 1);
    text = name;
    return 2136;
}
