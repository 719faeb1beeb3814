#include "files/worksheet_command.h"

#include "base/assert.h"
#include "command/cdl/cdl_command.h"
#include "command/dialog/dialog_save_prompt.h"
#include "files/worksheet_rename.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/at_once_reports.h"
#include "services/ksx_message.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <string>

namespace {

// Saving before a close writes the file at once: a SAVE command queued instead would run after
// the worksheet had gone, and save another one (or an empty new one) under the name chosen.
constexpr int kSaveAtOnce = 1;

// The answer of the save question about `worksheet`, asked with it made current meanwhile.
int askToSave(CmWorksheet& worksheet) {
    const bool other = &worksheet != mGetCurrentWorksheet();
    if (other)
        mSetTempCurrentWorksheet(worksheet.mGetOwner(), true);
    const int answer = mPromptSaveWorksheet(kSaveAtOnce, false, false, true, false, false);
    if (other)
        mSetTempCurrentWorksheet(0, false);
    return answer;
}

// Whether closing the worksheet needs the save question.
bool needsQuestion(const CmWorksheet& worksheet) {
    return worksheet.mIsChanged() && !worksheet.mIsUntouched();
}

void reportNotClosed(const CmWorksheet& worksheet) {
    mQueueMessageArgsUnique(g_MessageCollector, MSG_WORKSHEET_NOT_CLOSED_UNSAVED, MSG_TO_SESSION, ERROR_MSG,
                            {worksheet.mGetTitle().str()});
}

// At most this many titles are named in the question about several worksheets.
constexpr std::size_t kNamedTitles = 10;

// "Save changes to 'A', 'B' and 'C'?" for several changed worksheets.
std::string severalQuestion(const std::vector<OwnerId>& changed) {
    std::string text = "Save changes to ";
    const std::size_t named = std::min(changed.size(), kNamedTitles);
    for (std::size_t i = 0; i < named; ++i) {
        const CmWorksheet* worksheet = mFindWorksheet(changed[i]);
        if (i > 0)
            text += i + 1 == changed.size() ? " and " : ", ";
        text += "'" + (worksheet != nullptr ? worksheet->mGetTitle().str() : std::string()) + "'";
    }
    if (named < changed.size())
        text += " and " + std::to_string(changed.size() - named) + " more";
    return text + "?";
}

// Saves the worksheet with it made current meanwhile; false when it was not saved.
bool saveWorksheet(CmWorksheet& worksheet) {
    const bool other = &worksheet != mGetCurrentWorksheet();
    if (other)
        mSetTempCurrentWorksheet(worksheet.mGetOwner(), true);
    const bool saved = mSaveWorksheetWithPromptService(kSaveAtOnce);
    if (other)
        mSetTempCurrentWorksheet(0, false);
    return saved;
}

std::string textOf(const CDLCommandBase& sub) {
    CmString text;
    // CLOSE may come without a title (the current worksheet).
    if (const auto* k = dynamic_cast<const CDLKSXCommand*>(&sub); k != nullptr && !k->m_vInputArgs.empty())
        k->mGetInputArgWholeText(0, text);
    return text.str();
}

} // namespace

bool mCloseWorksheetWindow(CmWorksheet& worksheet, bool ask) {
    // A close the user starts outside a command (the data window's close box, File > Close
    // Worksheet, the project manager) tells a failed save or a refusal at once.
    const CmAtOnceReports reports;
    if (ask && needsQuestion(worksheet)) {
        if (!mAreWorkQuestionsAnswered()) {
            reportNotClosed(worksheet);
            return false;
        }
        const OwnerId owner = worksheet.mGetOwner();
        if (askToSave(worksheet) == host::IDCANCEL)
            return false;
        // The windows ran while the Save dialog was up: the worksheet may have gone meanwhile.
        CmWorksheet* still = mFindWorksheet(owner);
        if (still == nullptr)
            return true;
        mCloseWorksheetWindowNoPrompt(*still);
        return true;
    }
    mCloseWorksheetWindowNoPrompt(worksheet);
    return true;
}

bool mAskCloseWorksheetWindow() {
    CmWorksheet* current = mGetCurrentWorksheet();
    return current != nullptr && mCloseWorksheetWindow(*current, true);
}

bool mCloseWorksheet(CmWorksheet& worksheet) {
    return mCloseWorksheetWindow(worksheet, true);
}

bool mCloseWorksheets(const std::vector<OwnerId>& owners) {
    const CmAtOnceReports reports;
    std::vector<OwnerId> open, changed;
    for (OwnerId owner : owners) {
        const CmWorksheet* worksheet = mFindWorksheet(owner);
        if (worksheet == nullptr || std::find(open.begin(), open.end(), owner) != open.end())
            continue;
        open.push_back(owner);
        if (needsQuestion(*worksheet))
            changed.push_back(owner);
    }
    int answer = host::IDNO;
    if (changed.size() == 1 && mAreWorkQuestionsAnswered()) {
        answer = askToSave(*mFindWorksheet(changed.front()));
        if (answer == host::IDCANCEL)
            return false;
        // The question saved it or cleared its changes: it closes like the unchanged ones.
        changed.clear();
    } else if (changed.size() > 1 && mAreWorkQuestionsAnswered()) {
        answer = mMessageBox(severalQuestion(changed).c_str(), "Kestrix",
                             host::MB_YESNOCANCEL | host::MB_ICONEXCLAMATION);
        if (answer != host::IDYES && answer != host::IDNO)
            return false;
    }
    bool all = true;
    for (OwnerId owner : open) {
        CmWorksheet* worksheet = mFindWorksheet(owner);
        if (worksheet == nullptr)
            continue;
        const bool isChanged = std::find(changed.begin(), changed.end(), owner) != changed.end();
        if (isChanged && !mAreWorkQuestionsAnswered()) {
            reportNotClosed(*worksheet);
            all = false;
            continue;
        }
        if (isChanged && answer == host::IDYES && !saveWorksheet(*worksheet))
            return false;
        mCloseWorksheetWindowNoPrompt(*worksheet);
    }
    return all;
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
