#include "files/dialogs/data_find_dialogs.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "base/printf_format.h"
#include "files/dialogs/find_dialogs.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "worksheet/window/find_replace_access.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_find.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"

#include <string>

using namespace host;

namespace {

// Notification code of an edit whose text changed.
constexpr UINT4 kEditChanged = 0x0300;
// The texts of the string table.
enum : int { kNotFound = 65402, kReplacedAll = 65403, kReplacedSome = 65404, kNoWorksheet = 65405 };
// The restart flags of the Find settings (which Find Next also uses) and of the Replace settings:
// the next search starts at the current cell itself (a new search), not after it.
bool g_restartFind = true;
bool g_restartReplace = true;

bool& restartOf(const CmFindReplaceSettings& settings) {
    return &settings == &mGetWorkBook().mGetReplaceSettings() ? g_restartReplace : g_restartFind;
}
void tell(const std::string& text) {
    mMessageBox(text.c_str(), "KESTRIX", MB_OK | MB_ICONINFORMATION);
}

std::string controlText(WindowId dialog, UINT4 id) {
    return windowTitle(childById(dialog, id));
}

// One search of the current worksheet with `settings`, from its current cell; the cell found
// becomes current. A new search (the restart flag) looks at the current cell itself first.
bool searchOnce(CmFindReplaceSettings& settings) {
    CmWorksheetView* view = mGetCurrentWorksheetWnd();
    const CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (view == nullptr || worksheet == nullptr) {
        tell(CmString(kNoWorksheet).str());
        return false;
    }
    // A value being typed is stored first; a refused one keeps the window where it is.
    if (!view->mEndCellEdit())
        return false;
    const CmFindHit hit = mFindCell(*worksheet, *view, settings, view->mGetCurrentRow(),
                                    view->mGetCurrentColumn(), restartOf(settings));
    if (!hit.found) {
        restartOf(settings) = true;
        tell(zul::formatPrintf(CmString(kNotFound).str(), {settings.sFindText}));
        return false;
    }
    view->mSetCurrentCell(hit.row, hit.column);
    restartOf(settings) = false;
    return true;
}

// The find object of one dialog: it reads the dialog's controls into its settings and acts on
// the current worksheet's data window.
class DataFindObject : public CmFindReplaceObject {
public:
    explicit DataFindObject(bool replace) : replace_(replace) {}

    WindowId dialog = 0;

    CmFindReplaceSettings& settings() const {
        return replace_ ? mGetWorkBook().mGetReplaceSettings() : mGetWorkBook().mGetFindSettings();
    }

    void mOnCommand(WindowId window, uint32_t id, uint32_t code) override {
        if (window != dialog)
            return;
        if ((id == IDC_DATA_FIND_TEXT || id == IDC_DATA_REPLACE_TEXT) && code == kEditChanged) {
            restartOf(settings()) = true;
            return;
        }
        if (id == IDC_DATA_MATCH_CASE || id == IDC_DATA_WHOLE_CELL) {
            restartOf(settings()) = true;
            return;
        }
        readControls();
        switch (id) {
        case IDOK:
            find();
            break;
        case IDC_DATA_REPLACE:
            if (replace_)
                replaceOne();
            else
                switchToReplace();
            break;
        case IDC_DATA_REPLACE_ALL:
            if (replace_)
                replaceAll();
            break;
        case IDCANCEL:
            close();
            break;
        default:
            break;
        }
    }

    void close() {
        const WindowId w = dialog;
        if (!isWindow(w))
            return;
        dialog = 0;
        destroyWindow(w);
    }

private:
    // The dialog's texts and options; a change starts a new search.
    void readControls() {
        CmFindReplaceSettings& s = settings();
        const std::string text = controlText(dialog, IDC_DATA_FIND_TEXT);
        const bool matchCase = isChecked(dialog, IDC_DATA_MATCH_CASE);
        const bool wholeCell = isChecked(dialog, IDC_DATA_WHOLE_CELL);
        if (text != s.sFindText || matchCase != s.bMatchCase || wholeCell != s.bWholeCell)
            restartOf(s) = true;
        s.sFindText = text;
        s.bMatchCase = matchCase;
        s.bWholeCell = wholeCell;
        if (replace_)
            s.sReplaceText = controlText(dialog, IDC_DATA_REPLACE_TEXT);
    }

    // Find Next continues the search a dialog made last.
    void remember() const {
        if (!replace_)
            return;
        CmFindReplaceSettings& last = mGetWorkBook().mGetFindSettings();
        const CmFindReplaceSettings& s = settings();
        last.sFindText = s.sFindText;
        last.bMatchCase = s.bMatchCase;
        last.bWholeCell = s.bWholeCell;
        g_restartFind = false;
    }

    bool find() {
        if (settings().sFindText.empty())
            return false;
        const bool found = searchOnce(settings());
        remember();
        return found;
    }

    // Replaces the match in the current cell (found by the last search, or there by chance),
    // then finds the next one; without a match there it finds one first.
    void replaceOne() {
        CmFindReplaceSettings& s = settings();
        CmWorksheetView* view = mGetCurrentWorksheetWnd();
        if (s.sFindText.empty() || view == nullptr) {
            find();
            return;
        }
        if (!view->mEndCellEdit())
            return;
        std::string message;
        switch (mReplaceInCell(*view, s, view->mGetCurrentRow(), view->mGetCurrentColumn(), message)) {
        case CmReplaceResult::NoMatch:
            find();
            return;
        case CmReplaceResult::Refused:
            mShowGridRefusal(message);
            return;
        case CmReplaceResult::Replaced:
            restartOf(s) = false; // the next match lies after the replaced cell
            find();
            return;
        }
    }

    void replaceAll() {
        CmFindReplaceSettings& s = settings();
        CmWorksheetView* view = mGetCurrentWorksheetWnd();
        if (s.sFindText.empty())
            return;
        if (view == nullptr || mGetCurrentWorksheet() == nullptr) {
            tell(CmString(kNoWorksheet).str());
            return;
        }
        if (!view->mEndCellEdit())
            return;
        INT4 refused = 0;
        std::string reason;
        const INT4 replaced = mReplaceAllCells(*view, s, refused, reason);
        restartOf(s) = true;
        remember();
        if (replaced == 0 && refused == 0)
            tell(zul::formatPrintf(CmString(kNotFound).str(), {s.sFindText}));
        else if (refused == 0)
            tell(zul::formatPrintf(CmString(kReplacedAll).str(), {std::to_string(replaced)}));
        else
            tell(zul::formatPrintf(CmString(kReplacedSome).str(),
                                   {std::to_string(replaced), std::to_string(refused), reason}));
    }

    void switchToReplace();

    bool replace_;
};

DataFindObject g_find(false);
DataFindObject g_replace(true);
void closeOpen() {
    g_find.close();
    g_replace.close();
}

WindowId openDialog(DataFindObject& object, bool replace) {
    if (mGetCurrentWorksheet() == nullptr || mGetCurrentWorksheetWnd() == nullptr) {
        tell(CmString(kNoWorksheet).str());
        return 0;
    }
    closeOpen();
    CmFindReplaceSettings& s = object.settings();
    const WindowId dialog =
        createDialog(mainWindow(), replace ? "WORKSHEETREPLACE" : "WORKSHEETFIND",
                     replace ? "Replace" : "Find", replace ? mReplaceDialogProc : mFindDialogProc);
    if (dialog == 0)
        return 0;
    addControl(dialog, ControlKind::Static, 0, "Fi&nd what:");
    addControl(dialog, ControlKind::Edit, IDC_DATA_FIND_TEXT, s.sFindText);
    if (replace) {
        addControl(dialog, ControlKind::Static, 0, "Re&place with:");
        addControl(dialog, ControlKind::Edit, IDC_DATA_REPLACE_TEXT, s.sReplaceText);
    }
    addControl(dialog, ControlKind::CheckBox, IDC_DATA_MATCH_CASE, "Match &case");
    addControl(dialog, ControlKind::CheckBox, IDC_DATA_WHOLE_CELL, "Find &entire cells only");
    setCheck(dialog, IDC_DATA_MATCH_CASE, s.bMatchCase);
    setCheck(dialog, IDC_DATA_WHOLE_CELL, s.bWholeCell);
    addControl(dialog, ControlKind::Button, IDOK, "&Find Next");
    addControl(dialog, ControlKind::Button, IDC_DATA_REPLACE, replace ? "&Replace" : "&Replace...");
    if (replace)
        addControl(dialog, ControlKind::Button, IDC_DATA_REPLACE_ALL, "Replace &All");
    addControl(dialog, ControlKind::Button, IDCANCEL, "Close");
    object.dialog = dialog;
    // A new search starts at the current cell.
    restartOf(s) = true;
    // Modeless: it stays open beside the data window until it is closed.
    sendMessage(dialog, WM_INITDIALOG, 0,
                reinterpret_cast<LPARAM>(static_cast<CmFindReplaceObject*>(&object)));
    return dialog;
}

void DataFindObject::switchToReplace() {
    CmFindReplaceSettings& r = mGetWorkBook().mGetReplaceSettings();
    r.sFindText = settings().sFindText;
    r.bMatchCase = settings().bMatchCase;
    r.bWholeCell = settings().bWholeCell;
    close();
    openDialog(g_replace, true);
}

} // namespace

WindowId mOpenDataFindDialog() {
    return openDialog(g_find, false);
}

WindowId mOpenDataReplaceDialog() {
    return openDialog(g_replace, true);
}

WindowId mDataFindDialog() {
    if (isWindow(g_find.dialog))
        return g_find.dialog;
    return isWindow(g_replace.dialog) ? g_replace.dialog : 0;
}

void mForgetDataFindDialogs() {
    g_find.dialog = 0;
    g_replace.dialog = 0;
    g_restartFind = g_restartReplace = true;
}

bool mDataFindNextAvailable() {
    return !mGetWorkBook().mGetFindSettings().sFindText.empty();
}

bool mDataFindNext() {
    CmFindReplaceSettings& s = mGetWorkBook().mGetFindSettings();
    if (s.sFindText.empty()) {
        mOpenDataFindDialog();
        return false;
    }
    return searchOnce(s);
}
