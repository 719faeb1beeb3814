// The report handed to a word processor: written as an RTF file under a free name beside the
// project (or where the user chooses) and opened with the desktop's program for it.
#include "files/projman/report_doc.h"

#include "host/sys/disk_names.h"

#include "files/workspace/workspace.h"
#include "host/resource/strings.h"
#include "host/sys/paths.h"
#include "host/sys/process.h"
#include "host/sys/spawn.h"
#include "host/win/file_dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool openWithDesktop(const std::string& path) {
    if (host::findProgramOnPath("xdg-open").empty())
        return false;
    return host::startProgram({"xdg-open", path});
}

ReportShellOpen s_shellOpen = &openWithDesktop;

std::string wordProcessorText(UINT4 id) {
    std::string s;
    host::loadString(id, s);
    return s;
}

// A folder counts as writable when a file can be made in it (and removed again).
bool isWritableFolder(const std::string& folder) {
    if (folder.empty())
        return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path probe = fs::path(folder) / ("a" + std::to_string(host::currentThreadId()) + "_" +
                                                   std::to_string(attempt) + ".tmp");
        // "x": made new, never an existing file.
        std::FILE* f = std::fopen(host::diskPath(probe.string()).c_str(), "wx");
        if (f == nullptr) {
            std::error_code ec;
            if (fs::exists(host::diskPath(probe.string()), ec))
                continue;
            return false;
        }
        std::fclose(f);
        std::error_code ec;
        fs::remove(host::diskPath(probe.string()), ec);
        return true;
    }
    return false;
}

} // namespace

void mSetReportShellOpen(ReportShellOpen open) {
    s_shellOpen = open != nullptr ? open : &openWithDesktop;
}

bool mShellOpen(const std::string& path) {
    return s_shellOpen(path);
}

bool CmReportDoc::mCopyToWordProcessor() {
    const CmWorkSpace& project = mGetWorkSpace();
    std::string folder = m_cmWordProcessorDir;
    bool ask = folder.empty() || !isWritableFolder(folder);
    if (folder.empty()) {
        const std::string here = host::currentFolder();
        if (isWritableFolder(project.mGetDirectory()))
            folder = project.mGetDirectory();
        else if (isWritableFolder(here))
            folder = here;
        else
            folder = project.mGetDirectory();
    }
    std::string base = fs::path(project.mGetFileName()).stem().string();
    if (base.empty())
        base = "Untitled";
    std::string name;
    std::error_code ec;
    for (unsigned long n = 1;; ++n) {
        name = base + std::to_string(n) + ".rtf";
        if (!fs::exists(host::diskPath((fs::path(folder) / name).string()), ec))
            break;
    }
    std::string target = (fs::path(folder) / name).string();
    if (ask) {
        host::FileDialogRequest request;
        request.save = true;
        request.fileName = name;
        request.initialFolder = folder;
        request.filter = wordProcessorText(5266);
        request.defaultExtension = "RTF";
        request.overwritePrompt = true;
        request.helpContext = 1010;
        const std::optional<std::string> chosen = host::showFileDialog(request);
        if (!chosen)
            return false;
        target = *chosen;
        folder = fs::path(target).parent_path().string();
        if (!folder.empty())
            fs::current_path(host::diskPath(folder), ec);
    }
    if (!mOnSaveDocument(target)) {
        std::string message = wordProcessorText(STR_REPORT_NOT_SAVED);
        const std::size_t at = message.find("%1");
        if (at != std::string::npos)
            message.replace(at, 2, target);
        host::showMessageBox(host::mainWindow(), message, wordProcessorText(9998),
                             host::MB_OK | host::MB_ICONEXCLAMATION);
        return false;
    }
    m_cmWordProcessorDir = folder;
    return s_shellOpen(target);
}
