#include "command/dialog/dialog_save_prompt.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "host/exports/exports.h"
#include "host/win/msgbox.h"
#include "services/at_once_reports.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr const char* kSavePromptCaption = "Kestrix";
constexpr int kRemovalQuestion = 10006, kUntitled = 10000, kSaveChanges = 1076;
// A failed save asks again; a save service that never succeeds must not keep the prompt up for
// ever when its answers are scripted.
constexpr int kMaxAsks = 100;

CmSavePromptHooks& hooks() {
    static CmSavePromptHooks h;
    return h;
}

bool holdsVariables() {
    for (INT4 kind : {COLUMN_VARIABLE, CONSTANT_VARIABLE, MATRIX_VARIABLE})
        for (INT4 n = std::max(1, mGetFirstVarNumber(kind)); n <= mGetLastVarNumber(kind); ++n)
            if (mIsRCVarInUse(kind, n) != 0)
                return true;
    return false;
}

std::string removalText(const std::string& title) {
    std::string project = hooks().projectFileName ? hooks().projectFileName() : std::string();
    if (project.empty())
        project = CmString(kUntitled).str();
    const std::string format = CmString(kRemovalQuestion).str();
    std::vector<char> text(format.size() + title.size() + project.size() + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), title.c_str(), project.c_str());
    return text.data();
}

} // namespace

void mSetSavePromptHooks(CmSavePromptHooks h) {
    hooks() = std::move(h);
}

bool mSaveWorksheetWithPromptService(int saveArg) {
    return hooks().saveWorksheetAs && hooks().saveWorksheetAs(saveArg) == CmSaveOutcome::saved;
}

int mPromptSaveWorksheet(int saveArg, bool askRemoval, bool useListBox, bool askWhenModified,
                         bool askWhenNotEmpty, bool quietWhenUntouched) {
    (void)useListBox; // the several-worksheets form is asked as a message box
    for (int ask = 0; ask < kMaxAsks; ++ask) {
        CmWorksheet* ws = g_pCurrentWorksheet;
        if (ws == nullptr)
            return 1;
        const bool modified = ws->mIsChanged();
        const bool hasData = holdsVariables();
        const bool removal = askRemoval || (askWhenModified && modified) || (askWhenNotEmpty && hasData) ||
                             (hasData && !ws->mIsUntouched());
        if (!removal && !modified)
            return 1;
        const std::string title = ws->mGetTitle().str();
        int answer = host::IDCANCEL;
        if (!removal)
            answer = mMessageBox((CmString(kSaveChanges).str() + title + "'?").c_str(), kSavePromptCaption,
                                 host::MB_YESNOCANCEL | host::MB_ICONEXCLAMATION);
        else if (quietWhenUntouched && ws->mIsUntouched())
            answer = host::IDNO;
        else
            answer = mMessageBox(removalText(title).c_str(), kSavePromptCaption,
                                 host::MB_YESNOCANCEL | host::MB_ICONEXCLAMATION);
        if (answer == host::IDYES) {
            // Without a save service nothing can be saved: as Cancel.
            if (!hooks().saveWorksheetAs)
                return host::IDCANCEL;
            CmSaveOutcome saved = CmSaveOutcome::failed;
            {
                // Outside a command, a save that fails is told in a box before the question
                // comes again.
                const CmAtOnceReports reports;
                saved = hooks().saveWorksheetAs(saveArg);
            }
            if (saved == CmSaveOutcome::saved)
                return 1;
            // The user who cancels the Save dialog takes back the Yes: nothing is asked again.
            if (saved == CmSaveOutcome::cancelled)
                return host::IDCANCEL;
            continue;
        }
        if (answer == host::IDNO) {
            mClearWorksheetModified();
            ws->mClearChanged();
            return host::IDNO;
        }
        if (answer == kNoToAllAnswer)
            return kNoToAllAnswer;
        return host::IDCANCEL;
    }
    return host::IDCANCEL;
}

bool mAskFileNameByExport(std::string& name, bool open, const std::string& help, bool noReplaceQuestion) {
    using Prompt = INT4 (*)(char*, INT4, const char*, INT4);
    const auto prompt = host::findExportAs<Prompt>("GetFileName");
    if (prompt == nullptr)
        return false;
    std::array<char, kFileNameExportBuffer> buffer{};
    if (name.size() >= buffer.size())
        return false;
    std::memcpy(buffer.data(), name.c_str(), name.size() + 1);
    if (prompt(buffer.data(), open ? 1 : 0, help.c_str(), noReplaceQuestion ? 1 : 0) == 0)
        return false;
    name.assign(buffer.data(), ::strnlen(buffer.data(), buffer.size()));
    return true;
}
