// What the user does with related documents: opening one (looking for a moved file beside the
// program's current folder and the project), adding one through its dialog and describing one.
#include "files/projman/related_docs.h"

#include "host/sys/disk_names.h"

#include "command/command_help.h"
#include "files/projman/projman_notify.h"
#include "files/projman/report_doc.h"
#include "files/workspace/workspace.h"
#include "host/resource/strings.h"
#include "host/sys/file_types.h"
#include "host/sys/paths.h"
#include "host/win/dialog.h"
#include "host/win/edit_control.h"
#include "host/win/file_dialog.h"
#include "host/win/msgbox.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Control ids of the two dialogs.
enum : UINT4 {
    kDescDocument = 5200,
    kDescText = 5201,
    kDialogHelp = 5202,
    kAddressText = 5207,
    kResetDefaults = 1000,
};

const char* const kKnownExtensions[] = {".doc", ".xls", ".xlb", ".xlw", ".pps", ".ppt", ".ksw",
                                        ".kpj", ".mac", ".kgf", ".bmp", ".txt", ".wri", ".rtf",
                                        ".bat", ".hlp", ".htm", ".wpd", ".wb1", ".wq1"};

std::string relatedDocsCaption() {
    std::string s;
    host::loadString(9998, s);
    return s.empty() ? std::string("KESTRIX") : s;
}

bool ask(const std::string& question) {
    return host::showMessageBox(host::mainWindow(), question, relatedDocsCaption(),
                                host::MB_YESNO | host::MB_ICONQUESTION) == host::IDYES;
}

bool relatedDocsActionsExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(host::diskPath(path), ec);
}

// All documents first, then one entry per description the desktop gives the known extensions,
// in collation order, its extensions' patterns joined by ";"; an extension the desktop does not
// describe is an entry of its own.
std::string filterList() {
    const std::vector<std::string> extensions(std::begin(kKnownExtensions), std::end(kKnownExtensions));
    const std::vector<std::string> described =
        host::fileTypeDescriptions(extensions, host::mimeDataFolders());
    std::vector<std::pair<std::string, std::string>> entries; // description, patterns
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        std::string description = described[i];
        if (description.empty()) {
            description = extensions[i].substr(1);
            for (char& c : description)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            description += " Files";
        }
        const std::string pattern = "*" + extensions[i];
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&description](const auto& entry) { return entry.first == description; });
        if (same == entries.end())
            entries.emplace_back(description, pattern);
        else
            same->second += ";" + pattern;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return std::strcoll(a.first.c_str(), b.first.c_str()) < 0;
    });
    std::string filter = "All Documents (*.*)|*.*|";
    for (const auto& [description, patterns] : entries)
        filter += description + " (" + patterns + ")|" + patterns + "|";
    return filter;
}

void showHelp(UINT4 context) {
    mOpenGeneralHelpTopic(context);
}

// A dialog of one edit field (and a static above it when `shown` is given); the edit's text when
// it ends with OK.
std::optional<std::string> runTextDialog(const std::string& templateName, const std::string& title,
                                         const std::string* shown, UINT4 editId, const std::string& initial,
                                         const std::string& defaults, UINT4 helpContext) {
    std::optional<std::string> result;
    const host::WindowId dialog =
        host::createDialog(host::mainWindow(), templateName, title,
                           [&result, editId, defaults, helpContext](const host::Message& m) -> host::LRESULT {
                               if (m.message != host::WM_COMMAND)
                                   return 0;
                               const UINT4 id = static_cast<UINT4>(m.wParam & 0xFFFF);
                               const host::WindowId edit = host::childById(m.window, editId);
                               if (id == host::IDOK) {
                                   result = host::windowTitle(edit);
                                   host::endDialog(m.window, host::IDOK);
                               } else if (id == host::IDCANCEL) {
                                   host::endDialog(m.window, host::IDCANCEL);
                               } else if (id == kDialogHelp) {
                                   showHelp(helpContext);
                               } else if (id == kResetDefaults && !defaults.empty()) {
                                   host::setWindowText(edit, defaults);
                               }
                               return 0;
                           });
    if (dialog == 0)
        return std::nullopt;
    if (shown != nullptr)
        host::addControl(dialog, host::ControlKind::Static, kDescDocument, *shown);
    host::addControl(dialog, host::ControlKind::Edit, editId, initial);
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, "&OK");
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(dialog, host::ControlKind::Button, kDialogHelp, "Help");
    if (host::runModalDialog(dialog) != host::IDOK)
        return std::nullopt;
    return result;
}

} // namespace

bool CmRelatedDocList::mBrowseForDocument(CmRelatedDoc& entry) {
    host::FileDialogRequest request;
    request.save = false;
    request.filter = filterList();
    request.fileName = entry.path;
    request.initialFolder = host::currentFolder();
    request.helpContext = 1003;
    const std::optional<std::string> chosen = host::showFileDialog(request);
    if (!chosen)
        return false;
    entry.path = *chosen;
    if (g_pWorkSpace != nullptr)
        g_pWorkSpace->mSetSavedState(false);
    return true;
}

void CmRelatedDocList::mOpen(INT4 index) {
    if (index < 0 || index >= mGetCount())
        return;
    CmRelatedDoc& entry = m_entries[static_cast<std::size_t>(index)];
    if (entry.kind == RELATED_DOC_ADDRESS) {
        if (!mShellOpen(entry.path))
            host::showMessageBox(host::mainWindow(), "The specified file could not be opened.",
                                 relatedDocsCaption(), host::MB_OK | host::MB_ICONEXCLAMATION);
        return;
    }
    std::string chosen;
    if (relatedDocsActionsExists(entry.path)) {
        chosen = entry.path;
    } else {
        const std::string leaf = fs::path(entry.path).filename().string();
        const std::string here =
            leaf.empty() ? std::string() : (fs::path(host::currentFolder()) / leaf).string();
        const std::string project =
            leaf.empty() || g_pWorkSpace == nullptr || g_pWorkSpace->mGetDirectory().empty()
                ? std::string()
                : (fs::path(g_pWorkSpace->mGetDirectory()) / leaf).string();
        const auto instead = [&entry](const std::string& candidate) {
            return ask("The file " + entry.path + " was not found. Would you like to open " + candidate +
                       " instead?");
        };
        // Declining the first candidate leads to the browse question, not to the second one.
        if (relatedDocsActionsExists(here)) {
            if (instead(here))
                chosen = here;
        } else if (relatedDocsActionsExists(project) && instead(project)) {
            chosen = project;
        }
        if (chosen.empty() &&
            ask("The specified file was not found. Would you like to browse for the file?")) {
            CmRelatedDoc browsed = entry;
            if (mBrowseForDocument(browsed))
                chosen = browsed.path;
        }
    }
    if (chosen.empty())
        return;
    mSetPath(index, chosen);
    if (!mShellOpen(chosen))
        host::showMessageBox(host::mainWindow(), "The specified file could not be opened.",
                             relatedDocsCaption(), host::MB_OK | host::MB_ICONEXCLAMATION);
}

void CmRelatedDocList::mAdd(INT4 kind) {
    CmRelatedDoc entry;
    entry.kind = kind;
    if (kind == RELATED_DOC_FILE) {
        if (!mBrowseForDocument(entry))
            return;
    } else if (kind == RELATED_DOC_ADDRESS) {
        const std::optional<std::string> address = runTextDialog(
            "INTERNET_ADDRESS", "Internet Address", nullptr, kAddressText, "http://", "http://", 1004);
        if (!address)
            return;
        entry.path = *address;
    } else {
        return;
    }
    mAppend(entry.kind, entry.path, entry.description);
}

bool CmRelatedDocList::mEditDescription(INT4 index) {
    if (index < 0 || index >= mGetCount())
        return false;
    const CmRelatedDoc& entry = m_entries[static_cast<std::size_t>(index)];
    const std::optional<std::string> text =
        runTextDialog("RELATED_DOC_DESCRIPTION", "Description for Related Document", &entry.path, kDescText,
                      entry.description, std::string(), 1005);
    if (!text)
        return false;
    mSetDescription(index, *text);
    return true;
}
