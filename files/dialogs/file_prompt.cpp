#include "files/dialogs/file_prompt.h"

#include "host/sys/disk_names.h"

#include "base/cmstring.h"
#include "files/dialogs/file_dialogs.h"
#include "files/dialogs/project_graphs.h"
#include "files/dialogs/project_items.h"
#include "files/dialogs/support_files.h"
#include "files/file_manager.h"
#include "host/exports/exports.h"
#include "host/profile/profile.h"
#include "host/sys/paths.h"
#include "host/win/file_dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/run_state.h"
#include "worksheet/engine_words.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLongGraphPath = 80;

std::size_t filePartStart(const std::string& path) {
    const std::size_t at = path.find_last_of('/');
    return at == std::string::npos ? 0 : at + 1;
}

// The extension of the file part ("" when it has no period).
std::string extensionOf(const std::string& path) {
    const std::size_t start = filePartStart(path);
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos || dot < start ? std::string() : path.substr(dot + 1);
}

bool sameWord(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

std::string filterText(UINT4 id) {
    std::vector<std::string> parts;
    if (mLoadFilterString(id, parts) == 0)
        return {};
    std::string out;
    for (const std::string& part : parts)
        out += part + "|";
    return out;
}

std::string lotusExtension() {
    const std::string value = host::readProfileString("General", "Lotus Extension", "1", "KSX13.INI", 16);
    const int code = std::atoi(value.c_str());
    return code == 0 ? "WKS" : code == 2 ? "WRK" : code == 3 ? "WR1" : "WK1";
}

bool isGraphFile(const std::string& path) {
    return sameWord(extensionOf(path), "KGF");
}

} // namespace

bool mPromptFileName(std::string& name, bool open, const std::string& title, bool noReplaceQuestion) {
    std::string extension = extensionOf(name);
    std::string initial = name;
    std::string filter;
    if (extension.find('*') != std::string::npos) {
        // A wildcard extension stands for the 1-2-3 family.
        extension = lotusExtension();
        initial = "*." + extension;
        filter = initial + "|" + initial + "|";
    } else if (sameWord(extension, "DAT")) {
        filter = filterText(5079);
    } else if (sameWord(extension, "KGF")) {
        filter = filterText(5081);
    } else if (!open && sameWord(extension, "TXT")) {
        filter = filterText(STR_SESSION_SAVE_FILTER);
    }
    if (sameWord(name.substr(filePartStart(name)), "Session.txt"))
        filter = filterText(5419);

    host::FileDialogRequest request;
    request.save = !open;
    request.filter = filter;
    request.fileName = initial;
    request.title = title;
    bool projectChosen = false;
    if (!open) {
        request.initialFolder = mStartupDirectory();
        request.defaultExtension = extension.find('*') == std::string::npos ? extension : std::string();
        request.folderMustExist = true;
        request.overwritePrompt = !noReplaceQuestion;
    } else {
        request.initialFolder = host::currentFolder();
        request.fileMustExist = true;
        request.hook = [&projectChosen](host::FileDialog& dialog, host::FileDialogNote note, uint32_t) {
            if (note != host::FileDialogNote::FileOk)
                return true;
            const std::string path = dialog.fullPath();
            if (!fs::is_regular_file(host::diskPath(path)))
                return false;
            if (mCheckProjectFile(path) != 6)
                return true;
            // A project offers its graphs; closing that list keeps the open dialog up.
            if (mRunProjectItemDialog(path, false, true) == 0)
                return false;
            projectChosen = true;
            return true;
        };
    }
    const std::optional<std::string> chosen = host::showFileDialog(request);
    if (!chosen)
        return false;
    std::string path = *chosen;
    if (open) {
        if (projectChosen) {
            mOpenEmbeddedGraph(path.c_str());
            return false;
        }
        if (isGraphFile(path)) {
            if (path.size() > kLongGraphPath)
                path = path.substr(filePartStart(path));
            if (mNoticeWanted("ADDGRAPHTOFILE") && mShowNoticeDialog("ADDGRAPHTOFILE") != host::IDOK)
                return false;
        }
    }
    const bool typedPeriod = !path.empty() && path.back() == '.';
    if (extensionOf(path).empty() && !typedPeriod && path.size() <= kFileNamePromptBuffer - 2)
        path += '.';
    else if (!open && typedPeriod && path.size() <= kFileNamePromptBuffer - 2)
        path += '.';
    name = path;
    return true;
}

INT4 GetFileName(char* name, INT4 open, const char* title, INT4 noReplaceQuestion) {
    if (name == nullptr)
        return 0;
    std::string text(name, ::strnlen(name, kFileNamePromptBuffer - 1));
    if (!mPromptFileName(text, open != 0, title != nullptr ? title : "", noReplaceQuestion != 0))
        return 0;
    // The buffer holds at most 259 characters and the terminator; a longer path is refused
    // rather than cut.
    if (text.size() >= kFileNamePromptBuffer)
        return 0;
    std::memcpy(name, text.c_str(), text.size() + 1);
    return 1;
}

void mRegisterFilePromptExport() {
    host::registerExport("GetFileName", reinterpret_cast<host::ExportedFunction>(&GetFileName));
}

bool mPromptSessionFileName(std::string& path) {
    if (mIsInteractive() == 0)
        return false;
    std::string name = path.substr(filePartStart(path));
    if (!mPromptFileName(name, false, CmString(853).str(), true))
        return false;
    path = name;
    return true;
}

bool mFindFileOnPath(std::string& name) {
    if (name.empty())
        return false;
    std::error_code ec;
    auto found = [&](const fs::path& candidate) {
        if (!fs::is_regular_file(host::diskPath(candidate.string()), ec))
            return false;
        name = fs::path(host::absolutePath(candidate.string())).lexically_normal().string();
        return true;
    };
    if (name.find('/') != std::string::npos)
        return found(name);
    if (found(fs::path(host::currentFolder()) / name))
        return true;
    const std::string program = mGetProgramFolder();
    if (!program.empty() && found(fs::path(program) / name))
        return true;
    const char* pathVariable = std::getenv("PATH");
    std::string folders = pathVariable != nullptr ? pathVariable : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && found(fs::path(folder) / name))
            return true;
        start = end + 1;
    }
    return false;
}

bool mHasCurrentWorksheetFileName() {
    return g_pCurrentWorksheet != nullptr && !g_pCurrentWorksheet->mGetFileName().str().empty();
}

void mClearCurrentWorksheetFileName() {
    if (g_pCurrentWorksheet != nullptr)
        mSetCurrentWorksheetFileName("");
}
