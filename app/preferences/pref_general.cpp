#include "app/preferences/pref_general.h"

#include "app/preferences/pref_values.h"
#include "dde/dde_events.h"
#include "files/conversion/io_binding.h"
#include "graphdoc/print_preload.h"

#include "app/windows/printer_defaults.h"
#include "base/preferences.h"
#include "host/profile/profile.h"
#include "host/win/dialog.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ini_values.h"
#include "services/separator_check.h"
#include "tablewidget/table_control_binding.h"
#include "worksheet/cell_commit.h"
#include "worksheet/cell_store_sizing.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <strings.h>

using namespace host;

namespace {

constexpr std::size_t kMaxIndicatorSwitch = 65;
constexpr INT4 kDefaultPercentOfFreeMemory = 50;
constexpr UINT4 kTrapKeys[10] = {
    STR_PREF_TRAP_INVALID_KEY,         STR_PREF_TRAP_DENORMAL_KEY,  STR_PREF_TRAP_ZERO_DIVIDE_KEY,
    STR_PREF_TRAP_OVERFLOW_KEY,        STR_PREF_TRAP_UNDERFLOW_KEY, STR_PREF_TRAP_INEXACT_KEY,
    STR_PREF_TRAP_UNEMULATED_KEY,      STR_PREF_TRAP_SQRT_NEG_KEY,  STR_PREF_TRAP_STACK_OVERFLOW_KEY,
    STR_PREF_TRAP_STACK_UNDERFLOW_KEY,
};
constexpr INT4 kTrapCodes[10] = {129, 130, 131, 132, 133, 134, 135, 136, 138, 139};

struct GeneralPage {
    GeneralPrefs inEffect, edit;
    INT4 maxPercentOfFreeMemory = kDefaultPercentOfFreeMemory;
    bool accepted = false;
    bool loaded = false;
    bool preloaded = false;
    std::optional<INT4> nonWorksheetSpace;
    INT4 cellCount = 0;
};
GeneralPage s_generalPage;

void setMaxPercent(INT4 percent) {
    s_generalPage.maxPercentOfFreeMemory = percent;
    mSetFreeMemoryPercent(percent);
}

void loadGeneralPage(ZHANDLE store) {
    const PrefSection section(store, STR_PREF_GENERAL_SECTION);
    GeneralPrefs& p = s_generalPage.inEffect;
    p.separatorWarnings = section.readBool(STR_PREF_SEPARATOR_WARNINGS_KEY, mSeparatorWarningSwitch(2) != 0);
    mSeparatorWarningSwitch(p.separatorWarnings ? 1 : 0);
    // The separators numbers are read and written with: the program's own choice, which the
    // start-up check takes (the desktop's numeric locale is never asked).
    const std::string decimal = section.readText(STR_PREF_DECIMAL_SEPARATOR_KEY, ".");
    const std::string list = section.readText(STR_PREF_LIST_SEPARATOR_KEY, ",");
    mSetSeparatorSetting(list.empty() ? ',' : list[0], decimal.empty() ? '.' : decimal[0]);
    p.moreNumericalErrorInfo = section.readBool(STR_PREF_MORE_NUMERICAL_ERROR_INFO_KEY, false);
    p.memoryMgmt = section.readLong(STR_PREF_MEMORY_MGMT_KEY, 0);
    const GeneralPrefs defaults;
    for (int i = 0; i < 10; ++i)
        p.traps[i] = section.readBool(kTrapKeys[i], defaults.traps[i]);
    p.criticalErrorOption = section.readLong(STR_PREF_CRITICAL_ERROR_OPTION_KEY, 1);
    p.showRecentFiles = section.readBool(STR_PREF_SHOW_RECENT_FILES_KEY, true);
    p.indicatorSwitch = section.readText(STR_PREF_INDICATOR_SWITCH_KEY, "");
    p.activeWindow = section.readText(STR_PREF_ACTIVE_WINDOW_KEY, "Data");
    p.poolPageSize = section.readLong(STR_PREF_POOL_PAGE_SIZE_KEY, 65535);
    p.fileMemoryMax = section.readLong(STR_PREF_FILE_MEMORY_MAX_KEY, 65535);
    // Undo of session commands is off whatever the file says.
    section.readBool(STR_PREF_UNDO_ENABLED_KEY, false);
    p.undoEnabled = false;
    setMaxPercent(
        section.readLong(STR_PREF_MAX_PERCENT_FREE_MEMORY_KEY, s_generalPage.maxPercentOfFreeMemory));
    s_generalPage.edit = p;
    s_generalPage.loaded = true;
}

bool saveGeneralPage(ZHANDLE store) {
    const PrefSection section(store, STR_PREF_GENERAL_SECTION);
    const GeneralPrefs& p = s_generalPage.inEffect;
    bool ok = section.writeBool(STR_PREF_SEPARATOR_WARNINGS_KEY, p.separatorWarnings);
    mSeparatorWarningSwitch(p.separatorWarnings ? 1 : 0);
    if (p.savePrintSetup)
        ok = mSavePrinterDefaults() && ok;
    ok = section.writeBool(STR_PREF_UNDO_ENABLED_KEY, p.undoEnabled) && ok;
    ok = section.writeLong(STR_PREF_MAX_PERCENT_FREE_MEMORY_KEY, s_generalPage.maxPercentOfFreeMemory) && ok;
    return ok;
}

constexpr uint32_t kSliderId = 12158, kSeparatorBoxId = 12024, kPrintSetupBoxId = 12023, kUndoBoxId = 12019;

LRESULT generalDialogProc(const Message& m) {
    const WindowId dlg = m.window;
    if (m.message == WM_INITDIALOG) {
        setTrackBarRange(dlg, kSliderId, 1, 10);
        setTrackBarPosition(dlg, kSliderId, s_generalPage.maxPercentOfFreeMemory / 10);
        setCheck(dlg, kSeparatorBoxId, mSeparatorWarningSwitch(2) != 0);
        setCheck(dlg, kPrintSetupBoxId, s_generalPage.accepted && s_generalPage.edit.savePrintSetup);
        showWindow(childById(dlg, kUndoBoxId), false);
        enableWindow(childById(dlg, kUndoBoxId), false);
        return 1;
    }
    if (m.message != WM_COMMAND)
        return 0;
    const uint32_t id = m.wParam & 0xFFFF;
    if (id == IDOK) {
        setMaxPercent(trackBarPosition(dlg, kSliderId) * 10);
        s_generalPage.edit.savePrintSetup = isChecked(dlg, kPrintSetupBoxId);
        s_generalPage.edit.separatorWarnings = isChecked(dlg, kSeparatorBoxId);
        s_generalPage.accepted = true;
        endDialog(dlg, IDOK);
    } else if (id == IDCANCEL) {
        endDialog(dlg, IDCANCEL);
    }
    return 0;
}

bool showGeneralDialog(void* request) {
    const auto* r = static_cast<PrefShowRequest*>(request);
    const WindowId dlg =
        createDialog(r != nullptr ? r->owner : 0, "GENERALPREFDLG", "General Preferences", generalDialogProc);
    addControl(dlg, ControlKind::TrackBar, kSliderId, "");
    addControl(dlg, ControlKind::CheckBox, kSeparatorBoxId, "&Display warnings about separators on startup");
    addControl(dlg, ControlKind::CheckBox, kPrintSetupBoxId, "&Save current print setup");
    addControl(dlg, ControlKind::CheckBox, kUndoBoxId, "");
    addControl(dlg, ControlKind::Button, IDOK, "OK");
    addControl(dlg, ControlKind::Button, IDCANCEL, "Cancel");
    addControl(dlg, ControlKind::Button, 12000, "Help");
    return runModalDialog(dlg) == IDOK;
}

} // namespace

bool mGeneralPrefCallback(PREFMSG message, ZHANDLE store, void* request) {
    switch (message) {
    case PREF_LOAD:
        loadGeneralPage(store);
        return true;
    case PREF_SAVE:
        return saveGeneralPage(store);
    case PREF_APPLY:
        s_generalPage.inEffect = s_generalPage.edit;
        s_generalPage.accepted = false;
        return true;
    case PREF_CANCEL:
    case PREF_RESET:
    case PREF_END:
        s_generalPage.edit = s_generalPage.inEffect;
        s_generalPage.accepted = false;
        return true;
    case PREF_SHOW:
        return showGeneralDialog(request);
    }
    return false;
}

const GeneralPrefs& mGeneralPrefsInEffect() {
    return s_generalPage.inEffect;
}
GeneralPrefs& mGeneralPrefsEdit() {
    return s_generalPage.edit;
}
INT4 mGetMaxPercentOfFreeMemory() {
    return s_generalPage.maxPercentOfFreeMemory;
}

bool mGetIndicatorSwitch(INT4 position) {
    const std::string& text = s_generalPage.inEffect.indicatorSwitch;
    if (text.size() > kMaxIndicatorSwitch || position < 0 ||
        static_cast<std::size_t>(position) >= text.size())
        return false;
    return text[static_cast<std::size_t>(position)] != '0';
}

bool mGetMoreNumericalErrorInfo() {
    return s_generalPage.inEffect.moreNumericalErrorInfo;
}

bool mIsFloatTrapOn(INT4 subCode) {
    for (int i = 0; i < 10; ++i)
        if (kTrapCodes[i] == subCode)
            return s_generalPage.inEffect.traps[i];
    return true;
}

INT4 mGetCriticalErrorOption() {
    return s_generalPage.inEffect.criticalErrorOption;
}
INT4 mGetPoolPageSize() {
    return s_generalPage.inEffect.poolPageSize;
}
bool mGetShowRecentFiles() {
    return s_generalPage.inEffect.showRecentFiles;
}
std::string mGetActiveWindowName() {
    return s_generalPage.inEffect.activeWindow;
}
bool mGetUndoEnabled() {
    return s_generalPage.inEffect.undoEnabled;
}

double mGetFileMemoryFraction() {
    const INT4 percent = s_generalPage.inEffect.fileMemoryMax;
    return (percent >= 1 && percent <= 100 ? percent : 80) / 100.0;
}

bool mIsPreloadAlways() {
    return s_generalPage.inEffect.memoryMgmt == 1;
}
bool mIsPreloadNever() {
    return s_generalPage.inEffect.memoryMgmt == 2;
}
bool mIsVirtualWorksheetStore() {
    return true;
}

bool mShouldPreloadModules(double physicalBytes) {
    return mIsPreloadAlways() || (!mIsPreloadNever() && physicalBytes >= 11000000.0);
}

bool mPreloadModules(double physicalBytes) {
    const bool preload = mShouldPreloadModules(physicalBytes);
    if (preload) {
        s_generalPage.preloaded = true;
        // The conversion library stays bound (a missing library is reported when a file command
        // needs it), the graph library's print module loaded and the table widget bound.
        mHoldConversionLibrary();
        ged::mPreloader_Load_KSXPrint();
        mPreloadTableControl();
    }
    // The DDE link manager is bound in every case.
    mDDEStart();
    return preload;
}

void mUnloadModules() {
    if (!s_generalPage.preloaded)
        return;
    mUnloadTableControl();
    ged::mPreloader_Unload_KSXPrint();
    mReleaseConversionLibrary();
    s_generalPage.preloaded = false;
}

bool mModulesPreloaded() {
    return s_generalPage.preloaded;
}

double mPhysicalMemoryBytes() {
    // The system's memory summary gives the total in kilobytes on its "MemTotal:" line.
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemTotal:", 0) != 0)
            continue;
        std::istringstream fields(line.substr(9));
        double kilobytes = 0;
        fields >> kilobytes;
        return kilobytes * 1024.0;
    }
    return 0.0;
}

INT4 mGetNonWorksheetSpace() {
    if (!s_generalPage.nonWorksheetSpace) {
        INT4 value = 4000000;
        mReadLong(STR_PREF_GENERAL_SECTION, "NonWorksheetSpaceRequired", value);
        s_generalPage.nonWorksheetSpace = value;
    }
    return *s_generalPage.nonWorksheetSpace;
}

void mLoadWorksheetStoreSettings() {
    INT4 cells = 100000;
    mReadLong(STR_PREF_GENERAL_SECTION, "GetMinWorksheetCells", cells);
    mSetMinWorksheetCells(std::max<INT4>(cells, 0));
}

void mSetWorksheetCellCount(INT4 count) {
    s_generalPage.cellCount = count;
    mSetCellStoreSize(count);
}
INT4 mGetWorksheetCellCount() {
    return s_generalPage.cellCount;
}
INT4 mGetWorksheetSizeLimit(INT4 value) {
    return value;
}

WorkingSetLimits mAdjustWorkingSet(double currentMinimum, double currentMaximum) {
    WorkingSetLimits limits;
    const std::string enabled =
        host::readProfileString(mIniSectionName(STR_PREF_GENERAL_SECTION), "AdjustWorkingSetSizeEnabled",
                                "True", mIniFileName(), 256);
    if (::strcasecmp(enabled.c_str(), "False") == 0) {
        limits.enabled = false;
        return limits;
    }
    auto read = [](const char* key, double current) {
        const std::string text =
            host::readProfileString(mIniSectionName(STR_PREF_GENERAL_SECTION), key, "", mIniFileName(), 256);
        double value = current;
        if (!text.empty())
            std::from_chars(text.data(), text.data() + text.size(), value);
        return std::max(value, 500000.0);
    };
    limits.minimum = read("MinWorkingSetSize", currentMinimum);
    limits.maximum = read("MaxWorkingSetSize", currentMaximum);
    return limits;
}

void mResetGeneralPrefs() {
    s_generalPage = GeneralPage{};
    mSetFreeMemoryPercent(kDefaultPercentOfFreeMemory);
    mSeparatorWarningSwitch(1);
}
