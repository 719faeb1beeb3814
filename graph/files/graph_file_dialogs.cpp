#include "graph/files/graph_file_dialogs.h"

#include "host/sys/disk_names.h"
#include "host/sys/file_access.h"
#include "host/sys/paths.h"

#include "graph/files/graph_export.h"
#include "host/win/file_dialog.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"

#include <cctype>
#include <filesystem>

namespace {

constexpr const char* kFileDialogCaption = "KESTRIX";
constexpr uint32_t kSaveHelp = 13944, kOpenHelp = 14000;
INT4 s_lastFormat = FORMAT_KGF;

bool hasPeriod(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    return name.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

std::string lowerExtension(INT4 format) {
    std::string extension;
    hmGetGraphFileExtension(format, extension);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

std::string currentFolder() {
    const std::string folder = host::currentFolder();
    return folder.empty() ? std::string(".") : folder;
}

} // namespace

const char* mSaveGraphFilter() {
    return "Kestrix Graph (*.KGF)|*.kgf|JPEG 24 bit color (*.JPG)|*.jpg|PNG Black & White (*.PNG)|*.png|"
           "PNG Color (*.PNG)|*.png|PNG High Color (*.PNG)|*.png|TIF Black & White (*.TIF)|*.tif|"
           "TIF Color (*.TIF)|*.tif|Windows BMP Black & White (*.BMP)|*.bmp|"
           "Windows BMP Color (*.BMP)|*.bmp|Windows BMP High Color (*.BMP)|*.bmp";
}

INT4 mLastSaveGraphFormat() {
    return s_lastFormat;
}

INT4 mGetSaveGraphFileName(std::size_t window, std::string& path, const std::string& title) {
    path.clear();
    host::FileDialogRequest request;
    request.save = true;
    request.filter = mSaveGraphFilter();
    request.initialFolder = currentFolder();
    request.fileName = "*.kgf";
    request.helpContext = kSaveHelp;
    request.title = title;
    request.filterIndex = FORMAT_KGF;
    request.folderMustExist = true;
    INT4 chosen = FORMAT_KGF;
    request.hook = [&chosen](host::FileDialog& dialog, host::FileDialogNote note, uint32_t) {
        if (note != host::FileDialogNote::FileOk)
            return true;
        chosen = dialog.filterIndex();
        if (!hasPeriod(dialog.nameText()))
            dialog.setNameText(dialog.nameText() + lowerExtension(chosen));
        const std::string full = dialog.fullPath();
        // A read-only file is never replaced: the box says so and the dialog stays for another name.
        if (host::isReadOnlyFile(full)) {
            host::showMessageBox(host::mainWindow(), mReadOnlyGraphFileText(full), kFileDialogCaption,
                                 host::MB_OK | host::MB_ICONEXCLAMATION);
            dialog.focusName();
            return false;
        }
        std::error_code error;
        if (std::filesystem::exists(host::diskPath(full), error) &&
            host::showMessageBox(host::mainWindow(),
                                 full + "\nThis file already exists.\n\nReplace existing file?",
                                 "Save Graph As", host::MB_YESNO | host::MB_DEFBUTTON2) != host::IDYES) {
            dialog.focusName();
            return false;
        }
        return true;
    };
    const std::optional<std::string> result = host::showFileDialog(request);
    if (!result)
        return 0;
    s_lastFormat = chosen;
    path = *result;
    if (chosen == FORMAT_KGF)
        return 1;
    mSaveGraphWindow(window, chosen, path);
    return 0;
}

namespace {

// A name typed without an extension names the graph file with ".kgf" (Save Graph As writes that)
// or, when only that exists, with ".KGF" (GSAVE writes that); ".kgf" when neither exists.
std::string withGraphExtension(const std::string& name) {
    if (hasPeriod(name))
        return name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(host::diskPath(name + ".kgf"), error) &&
        std::filesystem::is_regular_file(host::diskPath(name + ".KGF"), error))
        return name + ".KGF";
    return name + ".kgf";
}

} // namespace

INT4 mGetOpenGraphFileName(std::string& path, const std::string& title) {
    path.clear();
    host::FileDialogRequest request;
    request.save = false;
    request.filter = "Kestrix Graph (*.KGF)|*.kgf|All Files (*.*)|*.*";
    request.initialFolder = currentFolder();
    request.helpContext = kOpenHelp;
    request.title = title;
    // The hook below checks that the file exists, after giving a name typed without an extension
    // the graph extension its file has: a dialog that checked the name as typed would refuse it.
    request.fileMustExist = false;
    request.hook = [](host::FileDialog& dialog, host::FileDialogNote note, uint32_t) {
        if (note != host::FileDialogNote::FileOk)
            return true;
        const std::string full = withGraphExtension(dialog.fullPath());
        std::error_code error;
        if (!std::filesystem::is_regular_file(host::diskPath(full), error)) {
            host::showMessageBox(host::mainWindow(), "File not found: " + full, kFileDialogCaption,
                                 host::MB_OK);
            return false;
        }
        return true;
    };
    std::optional<std::string> result = host::showFileDialog(request);
    if (!result)
        return 0;
    path = withGraphExtension(*result);
    std::error_code error;
    std::filesystem::current_path(std::filesystem::path(host::diskPath(path)).parent_path(), error);
    return 1;
}

bool mSaveGraphWindowAs(std::size_t window) {
    std::string path;
    if (mGetSaveGraphFileName(window, path) != 1)
        return false;
    return mSaveGraphFile(window, path);
}
