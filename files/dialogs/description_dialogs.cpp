#include "files/dialogs/description_dialogs.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "command/command_help.h"
#include "files/workspace/workspace.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {

enum : uint32_t {
    kLocationLabel = 10105,
    kCreatorLabel = 10036,
    kDatesLabel = 10037,
    kCommentsLabel = 10038,
    kHelp = 9999
};
using host::WM_KEYDOWN;
using host::WM_SYSCOMMAND;
using host::WM_SYSKEYDOWN;

std::string withoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string fieldText(host::WindowId dialog, uint32_t id, std::size_t limit) {
    std::string text = host::windowTitle(host::childById(dialog, id));
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

void setField(host::WindowId dialog, uint32_t id, const std::string& text) {
    host::setWindowText(host::childById(dialog, id), text);
}

void addControls(host::WindowId dialog, const std::string& nameLabel) {
    host::addControl(dialog, host::ControlKind::Static, IDC_DESC_NAME_LABEL, nameLabel);
    host::addControl(dialog, host::ControlKind::Static, IDC_DESC_NAME, "");
    host::addControl(dialog, host::ControlKind::Static, kLocationLabel, "Location:");
    host::addControl(dialog, host::ControlKind::Static, IDC_DESC_LOCATION, "");
    // Each field after its label, whose access key moves the focus to it.
    host::addControl(dialog, host::ControlKind::Static, kCreatorLabel, "C&reator:");
    host::addControl(dialog, host::ControlKind::Edit, IDC_DESC_CREATOR, "");
    host::addControl(dialog, host::ControlKind::Static, kDatesLabel, "&Date(s):");
    host::addControl(dialog, host::ControlKind::Edit, IDC_DESC_DATES, "");
    host::addControl(dialog, host::ControlKind::Static, kCommentsLabel, "C&omments:");
    host::addControl(dialog, host::ControlKind::Edit, IDC_DESC_COMMENTS, "");
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(dialog, host::ControlKind::Button, kHelp, "Help");
}

void openDescriptionHelp(uint32_t context) {
    mOpenGeneralHelpTopic(context);
}

// F3 and "Reset Defaults": empty the three texts after asking, when any holds text.
void resetFields(host::WindowId dialog) {
    const bool any = !fieldText(dialog, IDC_DESC_CREATOR, 256).empty() ||
                     !fieldText(dialog, IDC_DESC_DATES, 256).empty() ||
                     !fieldText(dialog, IDC_DESC_COMMENTS, 1024).empty();
    if (!any)
        return;
    if (mMessageBox(CmString(1069).c_str(), "KESTRIX", host::MB_YESNO | host::MB_DEFBUTTON2) != host::IDYES)
        return;
    for (uint32_t id : {IDC_DESC_CREATOR, IDC_DESC_DATES, IDC_DESC_COMMENTS})
        setField(dialog, id, "");
    host::setFocus(host::childById(dialog, IDC_DESC_CREATOR));
}

} // namespace

std::string mShortenDescriptionName(const std::string& name) {
    return name.size() > 40 ? name.substr(0, 37) + "..." : name;
}

int mShowDescriptionDialog(bool project) {
    CmWorkSpace& space = mGetWorkSpace();
    CmWorksheet* worksheet = project ? nullptr : mGetCurrentWorksheet();
    if (!project && !worksheet)
        return host::IDCANCEL;
    host::WindowId dialog = 0;
    const std::string caption = CmString(project ? 10001 : 10003).str();
    dialog = host::createDialog(
        host::mainWindow(), "DESCRIPTION", caption, [&](const host::Message& m) -> host::LRESULT {
            if (m.message == host::WM_INITDIALOG) {
                if (project) {
                    setField(dialog, IDC_DESC_NAME,
                             space.mGetFileName().empty() ? CmString(10000).str() : space.mGetFileName());
                    setField(dialog, IDC_DESC_LOCATION, withoutTrailingSlash(space.mGetDirectory()));
                    setField(dialog, IDC_DESC_CREATOR, space.mGetCreator());
                    setField(dialog, IDC_DESC_DATES, space.mGetDates());
                    setField(dialog, IDC_DESC_COMMENTS, space.mGetComments());
                } else {
                    CmString folder;
                    worksheet->mGetFolder(folder);
                    setField(dialog, IDC_DESC_NAME, mShortenDescriptionName(worksheet->mGetTitle().str()));
                    setField(dialog, IDC_DESC_LOCATION, withoutTrailingSlash(folder.str()));
                    setField(dialog, IDC_DESC_CREATOR, worksheet->mGetCreator().str());
                    setField(dialog, IDC_DESC_DATES, worksheet->mGetDates().str());
                    setField(dialog, IDC_DESC_COMMENTS, worksheet->mGetComments().str());
                }
                return 1;
            }
            if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == kKeyF3) {
                resetFields(dialog);
                return 1;
            }
            if (m.message == WM_SYSCOMMAND && (m.wParam & 0xFFFF) == IDC_DESC_RESET) {
                resetFields(dialog);
                return 1;
            }
            if (m.message != host::WM_COMMAND)
                return 0;
            const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
            if (id == host::IDOK) {
                const std::string creator = fieldText(dialog, IDC_DESC_CREATOR, 255);
                const std::string dates = fieldText(dialog, IDC_DESC_DATES, 255);
                const std::string comments = fieldText(dialog, IDC_DESC_COMMENTS, 1023);
                if (project) {
                    space.mSetCreator(creator.c_str());
                    space.mSetDates(dates.c_str());
                    space.mSetComments(comments.c_str());
                } else {
                    worksheet->mSetCreator(creator.c_str());
                    worksheet->mSetDates(dates.c_str());
                    worksheet->mSetComments(comments.c_str());
                }
                host::endDialog(dialog, host::IDOK);
            } else if (id == host::IDCANCEL) {
                host::endDialog(dialog, host::IDCANCEL);
            } else if (id == kHelp) {
                openDescriptionHelp(project ? 13911 : 13910);
            }
            return 1;
        });
    if (dialog == 0)
        return host::IDCANCEL;
    addControls(dialog, CmString(project ? 10002 : 10004).str());
    return host::runModalDialog(dialog);
}

int mShowFileDescription(const CmDescriptionInfo* info, int kind) {
    if (!info)
        return -1;
    const bool project = kind == 6;
    host::WindowId dialog = 0;
    dialog =
        host::createDialog(host::mainWindow(), "DESCRIPTION", CmString(project ? 881 : 880).str(),
                           [&](const host::Message& m) -> host::LRESULT {
                               if (m.message == host::WM_INITDIALOG) {
                                   setField(dialog, IDC_DESC_NAME, mShortenDescriptionName(info->name.str()));
                                   setField(dialog, IDC_DESC_LOCATION, info->location.str());
                                   setField(dialog, IDC_DESC_CREATOR, info->creator.str());
                                   setField(dialog, IDC_DESC_DATES, info->dates.str());
                                   setField(dialog, IDC_DESC_COMMENTS, info->comments.str());
                                   for (uint32_t id : {IDC_DESC_CREATOR, IDC_DESC_DATES, IDC_DESC_COMMENTS})
                                       host::enableWindow(host::childById(dialog, id), false);
                                   host::setFocus(host::childById(dialog, host::IDOK));
                                   return 1;
                               }
                               if (m.message != host::WM_COMMAND)
                                   return 0;
                               const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
                               if (id == host::IDOK || id == host::IDCANCEL)
                                   host::endDialog(dialog, 0);
                               else if (id == kHelp)
                                   openDescriptionHelp(project ? 13913 : 13912);
                               return 1;
                           });
    if (dialog == 0)
        return -1;
    addControls(dialog, CmString(project ? 882 : 879).str());
    host::runModalDialog(dialog);
    return 0;
}
