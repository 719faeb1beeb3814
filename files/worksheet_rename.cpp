#include "files/worksheet_rename.h"

#include "files/dialogs/file_names.h"
#include "files/workspace/workspace.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

bool mRenameWorksheetTitle(const std::string& oldTitle, const std::string& newTitle, bool box) {
    const OwnerId owner = mFindWorksheetByTitle(oldTitle.c_str());
    CmWorksheet* worksheet = owner != 0 ? mFindWorksheet(owner) : nullptr;
    if (worksheet == nullptr)
        return false;
    if (worksheet->mGetTitle().str() == newTitle)
        return true;
    // The worksheet's own title in another letter case is no clash with an open worksheet.
    const bool sameName = mFindWorksheetByTitle(newTitle.c_str()) == owner;
    if (!(sameName ? mCheckFileName(newTitle, box ? NAME_REPORT_BOX : NAME_REPORT_SESSION, true)
                   : mCheckWorksheetName(newTitle, box)))
        return false;
    worksheet->mSetTitle(newTitle.c_str(), true);
    if (g_pWorkSpace != nullptr)
        g_pWorkSpace->mSetSavedState(false);
    return true;
}

namespace {
// The controls of the rename dialog.
constexpr uint32_t kNameLabel = 101;
constexpr uint32_t kNameEdit = 102;
// The longest title the dialog takes.
constexpr std::size_t kLongestTitle = 31;
} // namespace

bool mRenameWorksheetDialog(const std::string& title) {
    if (mFindWorksheetByTitle(title.c_str()) == 0)
        return false;
    host::WindowId dialog = 0;
    dialog = host::createDialog(host::mainWindow(), "RENAMEWORKSHEETS", "Rename Worksheet",
                                [&](const host::Message& m) -> host::LRESULT {
                                    if (m.message == host::WM_INITDIALOG) {
                                        host::setWindowText(host::childById(dialog, kNameEdit), title);
                                        host::setFocus(host::childById(dialog, kNameEdit));
                                        return 1;
                                    }
                                    if (m.message != host::WM_COMMAND)
                                        return 0;
                                    const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
                                    if (id == host::IDOK) {
                                        std::string name =
                                            host::windowTitle(host::childById(dialog, kNameEdit));
                                        if (name.size() > kLongestTitle)
                                            name.resize(kLongestTitle);
                                        if (mRenameWorksheetTitle(title, name, true))
                                            host::endDialog(dialog, host::IDOK);
                                        else
                                            host::setFocus(host::childById(dialog, kNameEdit));
                                    } else if (id == host::IDCANCEL) {
                                        host::endDialog(dialog, host::IDCANCEL);
                                    }
                                    return 1;
                                });
    if (dialog == 0)
        return false;
    host::addControl(dialog, host::ControlKind::Static, kNameLabel, "&New name:");
    host::addControl(dialog, host::ControlKind::Edit, kNameEdit, "");
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    return host::runModalDialog(dialog) == host::IDOK;
}
