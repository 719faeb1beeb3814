#include "files/open_by_name.h"

#include "host/sys/disk_names.h"

#include "base/printf_format.h"
#include "command/dialog/dialog_commands.h"
#include "command/runtime_error_stack.h"
#include "files/file_manager.h"
#include "files/worksheet_file/portable_form.h"
#include "graph/files/graph_export.h"
#include "host/resource/strings.h"
#include "host/sys/paths.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "services/output_line.h"
#include "services/run_state.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

std::string openByNameUpperExtension(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return {};
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return ext;
}

// A path can stand between single quotes in a command when it holds no quote of either kind and
// no control character: nothing in it can end the quoted name or start another line.
bool quotable(const std::string& path) {
    return !path.empty() && path.size() <= 260 && std::none_of(path.begin(), path.end(), [](unsigned char c) {
        return c == '\'' || c == '"' || c < 0x20 || c == 0x7F;
    });
}

} // namespace

std::string mCommandTextForFile(const std::string& path) {
    if (!quotable(path))
        return {};
    const std::string ext = openByNameUpperExtension(path);
    // The system's own files are retrieved by commands that add their extension to a name
    // without one; a final period keeps the name as it is on disk.
    const std::string retrieved = ext.empty() && !host::hasNoExtensionMark(path) ? path + "." : path;
    const std::string quoted = "'" + path + "'";
    if (ext == "KPJ" || mCheckProjectFile(path) == 6)
        return "RETRIEVE '" + retrieved + "';\nPROJECT.\n";
    if (ext == "KSX" || ext == "KSJ")
        return "EXEC " + quoted + "\n";
    if (ext == "KGF" || IsKestrixGraph(path))
        return "GVIEW '" + retrieved + "'\n";
    if (ext == "MAC")
        return "%" + quoted + "\n";
    if (ext == "KSW" || mDetectWorksheetForm(path) != 0)
        return "RETRIEVE '" + retrieved + "'\n";
    if (ext == "KSP" || CmPortableHeader::mCheckFile(path))
        return "RETRIEVE '" + retrieved + "';\nPORTABLE.\n";
    return "WOPEN " + quoted + ".\n";
}

bool mOpenFileByName(const std::string& name) {
    mClearRunTimeErrors();
    std::string file = name;
    if (!file.empty() && file.front() == '"') {
        file.erase(0, 1);
        const std::size_t close = file.find('"');
        if (close != std::string::npos)
            file.resize(close);
    }
    if (file.empty())
        return false;
    const std::string full = host::absolutePath(file);
    const std::string path = full.empty() ? file : std::filesystem::path(full).lexically_normal().string();
    const std::string command = mCommandTextForFile(path);
    if (!command.empty() && command.front() == '%')
        return mSubmitMacroFile(path);
    if (command.empty()) {
        std::string format;
        host::loadString(15166, format);
        const std::string t = zul::formatPrintf(format, {path});
        mPutErrorLine(static_cast<int>(t.size()), t);
        return false;
    }
    mQueueCommandText(2, command);
    mBusyFlag(1);
    return true;
}

bool mSubmitMacroFile(const std::string& path) {
    enum : uint32_t { kField = 1152, kHelp = 9999 };
    const std::string call = mCommandTextForFile(path);
    if (call.empty() || call.front() != '%')
        return false;
    std::string text;
    host::WindowId dialog = 0;
    dialog = host::createDialog(
        host::mainWindow(), "MSUBMITMACRODLG", "Submit a Macro",
        [&](const host::Message& m) -> host::LRESULT {
            if (m.message == host::WM_INITDIALOG) {
                // The call without its line end; arguments may follow.
                host::setWindowText(host::childById(dialog, kField), call.substr(0, call.size() - 1));
                return 1;
            }
            if (m.message != host::WM_COMMAND)
                return 0;
            const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
            if (id == host::IDOK) {
                // Read before the dialog goes; the field holds 512 characters.
                text = host::windowTitle(host::childById(dialog, kField)).substr(0, 512);
                host::endDialog(dialog, host::IDOK);
            } else if (id == host::IDCANCEL) {
                host::endDialog(dialog, host::IDCANCEL);
            }
            return 1;
        });
    if (dialog == 0)
        return false;
    host::addControl(dialog, host::ControlKind::Static, 1000, "&Command");
    host::addControl(dialog, host::ControlKind::Edit, kField, "");
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, "Execute");
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(dialog, host::ControlKind::Button, kHelp, "Help");
    if (host::runModalDialog(dialog) != host::IDOK)
        return false;
    mQueueCommandText(2, text + "\n");
    mBusyFlag(1);
    return true;
}
