#include "files/worksheet_command.h"

#include "command/cdl/cdl_command.h"
#include "command/dialog_save_prompt.h"
#include "files/worksheet_rename.h"
#include "host/exports/exports.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/ksx_message.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <string>

namespace {

// The answer of the save question about `worksheet`, asked with it made current meanwhile.
int askToSave(CmWorksheet& worksheet) {
    const bool other = &worksheet != mGetCurrentWorksheet();
    if (other)
        mSetTempCurrentWorksheet(worksheet.mGetOwner(), true);
    const int answer = mPromptSaveWorksheet(0, false, false, true, false, false);
    if (other)
        mSetTempCurrentWorksheet(0, false);
    return answer;
}

std::string textOf(const CDLCommandBase& sub) {
    CmString text;
    if (const auto* k = dynamic_cast<const CDLKSXCommand*>(&sub); k != nullptr)
        k->mGetInputArgText(0, text);
    return text.str();
}

} // namespace

bool mCloseWorksheetWindow(CmWorksheet& worksheet, bool ask) {
    if (ask && worksheet.mIsChanged() && !worksheet.mIsUntouched()) {
        if (!mAreWorkQuestionsAnswered()) {
            mQueueMessageArgsUnique(g_MessageCollector, MSG_WORKSHEET_NOT_CLOSED_UNSAVED, MSG_TO_SESSION,
                                    ERROR_MSG, {worksheet.mGetTitle().str()});
            return false;
        }
        if (askToSave(worksheet) == host::IDCANCEL)
            return false;
    }
    mCloseWorksheetWindowNoPrompt(worksheet);
    return true;
}

bool mAskCloseWorksheetWindow() {
    CmWorksheet* current = mGetCurrentWorksheet();
    return current != nullptr && mCloseWorksheetWindow(*current, true);
}

bool mExecWorksheetCommand(CDLCommandBase* command) {
    if (command == nullptr)
        return false;
    for (const auto& sub : command->mGetSubcommands()) {
        const std::string name = sub->mGetName().str();
        const std::string text = textOf(*sub);
        if (name == "CURRENT") {
            const OwnerId owner = mFindWorksheetByTitle(text.c_str());
            if (owner == 0 || !mSetCurrentWorksheet(owner))
                return false;
        } else if (name == "CLOSE") {
            CmWorksheet* worksheet =
                text.empty() ? mGetCurrentWorksheet() : mFindWorksheet(mFindWorksheetByTitle(text.c_str()));
            if (worksheet == nullptr || !mCloseWorksheetWindow(*worksheet, true))
                return false;
        } else if (name == "RENAME") {
            const CmWorksheet* current = mGetCurrentWorksheet();
            if (current == nullptr || !mRenameWorksheetTitle(current->mGetTitle().str(), text, false))
                return false;
        }
    }
    return true;
}

void mRegisterWorksheetCommand() {
    host::registerExport("mExecWorksheetCommand",
                         reinterpret_cast<host::ExportedFunction>(&mExecWorksheetCommand));
}
