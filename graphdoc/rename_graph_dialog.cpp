#include "graphdoc/rename_graph_dialog.h"

#include "graphdoc/host_calls.h"
#include "graphdoc/library_helpers.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"

namespace ged {

bool mRunRenameGraphDialog(host::WindowId owner, std::string& title) {
    using namespace host;
    std::string chosen;
    const WindowId dialog =
        createDialog(owner, "RenameGraph", "Rename Graph", [&](const Message& m) -> LRESULT {
            if (m.message == WM_INITDIALOG) {
                const WindowId edit = childById(m.window, kRenameGraphEdit);
                setWindowText(edit, title);
                editSetSelection(m.window, kRenameGraphEdit, 0, static_cast<int>(title.size()));
                setFocus(edit);
                return 0;
            }
            if (m.message != WM_COMMAND)
                return 0;
            switch (m.wParam & 0xFFFF) {
            case IDOK:
                chosen = windowTitle(childById(m.window, kRenameGraphEdit)).substr(0, kRenameGraphMaxTitle);
                endDialog(m.window, IDOK);
                break;
            case IDCANCEL:
                endDialog(m.window, 0);
                break;
            case kRenameGraphHelp:
                mWinHelp(kRenameGraphHelpContext, 1);
                break;
            default:
                break;
            }
            return 0;
        });
    addControl(dialog, ControlKind::Edit, kRenameGraphEdit, "");
    addControl(dialog, ControlKind::Button, IDOK, "OK");
    addControl(dialog, ControlKind::Button, IDCANCEL, "Cancel");
    addControl(dialog, ControlKind::Button, kRenameGraphHelp, "Help");
    if (mRunGraphDialog(dialog) != IDOK || chosen.empty())
        return false;
    title = chosen;
    return true;
}

} // namespace ged
