// The main frame's help commands: the Help menu's files and searches, F1, the web page and the
// id that only reports a failed precondition.
#include "app/windows/application_object.h"
#include "app/windows/context_help.h"
#include "app/windows/main_frame.h"
#include "app/windows/platform_helpers.h"
#include "base/assert.h"
#include "host/help/help_service.h"
#include "host/resource/strings.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

#include <string>

using namespace host;

namespace {

struct HelpItem {
    UINT4 id;
    unsigned command;
    UINT4 context;
    const char* file; // null: the default help file
};

constexpr HelpItem kHelpItems[] = {
    {43005, HELP_CONTENTS, 0, nullptr},          {43020, HELP_CONTEXT, 49168, nullptr},
    {43025, HELP_PARTIALKEY, 0, nullptr},        {43030, HELP_HELPONHELP, 0, nullptr},
    {43026, HELP_CONTENTS, 0, kCommandHelpFile}, {40766, HELP_PARTIALKEY, 0, kCommandHelpFile},
    {43027, HELP_CONTENTS, 0, "KSX13LU.HLP"},    {40763, HELP_PARTIALKEY, 0, "KSX13LU.HLP"},
    {40764, HELP_CONTENTS, 0, "KSX13US.HLP"},    {40706, HELP_CONTENTS, 0, "KSX13TUT.HLP"},
    {40765, HELP_PARTIALKEY, 0, "KSX13TUT.HLP"},
};

} // namespace

void CMainFrame::mSetupHelpCommands() {
    for (const HelpItem& item : kHelpItems)
        onCommand(item.id, [item](uint32_t) {
            mWinHelp(item.context, item.command, item.file != nullptr ? item.file : std::string());
        });
    // "KESTRIX on the Web": the program's web page in the desktop's browser; while no address is
    // set, a box says where the help is instead of doing nothing.
    onCommand(43040, [](uint32_t) {
        std::string address;
        CmApplication* app = mGetApplication();
        if (!loadString(STR_WEB_ADDRESS, address) || address.empty() || app == nullptr ||
            !app->mLaunchBrowser(address))
            mMessageBox(MSG_NO_WEB_PAGE, "KESTRIX", MB_OK | MB_ICONINFORMATION);
    });
    // F1: the topic of the common dialog that is up, else the contents while one of the
    // program's windows is active.
    onCommand(57670, [](uint32_t) {
        if (const UINT4 context = mGetDialogHelpContext(); context != 0)
            mWinHelp(context, HELP_CONTEXT);
        else if (mIsGraphActive() || mIsSessionActive() || mIsProjManActive() || mIsWorksheetActive())
            mWinHelp(0, HELP_CONTENTS);
    });
    onCommand(44109, [](uint32_t) { mAssert("false", "MainFrm", __LINE__); });
}
