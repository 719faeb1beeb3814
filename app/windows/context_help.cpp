#include "app/windows/context_help.h"

#include "app/windows/platform_helpers.h"
#include "host/help/help_service.h"
#include "host/resource/strings.h"
#include "host/sys/file_access.h"
#include "host/sys/paths.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

#include <strings.h>

namespace {

UINT4 g_dialogHelpContext = 0;

// The help files the program names are all served from its help book.
bool servedByHelpService(const std::string& file) {
    const std::string name =
        file.substr(file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/') + 1);
    for (const char* ours :
         {kDefaultHelpFile, kCommandHelpFile, "KSX13LU.HLP", "KSX13US.HLP", "KSX13TUT.HLP", "KSX12SS.HLP"})
        if (::strcasecmp(name.c_str(), ours) == 0)
            return true;
    return false;
}

} // namespace

INT4 mWinHelp(UINT4 context, unsigned command, const std::string& file) {
    if (context == 0 && command == host::HELP_CONTEXT)
        command = host::HELP_CONTENTS;
    const std::string name = file.empty() ? kDefaultHelpFile : file;
    if (command != host::HELP_QUIT && !servedByHelpService(name)) {
        const std::string path =
            name.find('/') != std::string::npos ? name : host::runtimeFilesDir() + "/" + name;
        if (!host::fileExists(path)) {
            // The box names the file as it was asked for, never the program's folder.
            std::string text;
            host::loadString(STR_HELP_FILE_NOT_AVAILABLE, text);
            host::showMessageBox(mGetMainWindowHandle(), text, name, host::MB_OK | host::MB_ICONINFORMATION);
            return 0;
        }
    }
    if (command == host::HELP_QUIT)
        return 0;
    host::HelpRequest request;
    request.file = name;
    request.command = command;
    request.context = context;
    host::openHelp(request);
    return 0;
}

INT4 SetDialogHelp(const std::string& title) {
    static const std::pair<const char*, UINT4> kTitles[] = {
        {"Open File", 13900},
        {"Import Text", 9102},
        {"Export Data", 9201},
        {"Run an Exec", 9401},
        {"Print Setup", 13955},
        {"Print Window", 13950},
        {"Save Session Window As", 13940},
        {"Worksheet Font Selection", 2330},
        {"Open Graph", 14000},
        {"Font Selection", 55399},
    };
    for (const auto& [text, context] : kTitles) {
        const std::size_t at = title.find(text);
        if (at != std::string::npos) {
            g_dialogHelpContext = context;
            return static_cast<INT4>(at);
        }
    }
    return -1;
}

void ClearDialogHelp() {
    g_dialogHelpContext = 0;
}

UINT4 mGetDialogHelpContext() {
    return g_dialogHelpContext;
}
