#include "app/windows/window_file_dialogs.h"

#include "host/gdi/pdf_printer.h"
#include "host/gdi/print_dialog.h"
#include "host/sys/disk_names.h"
#include "host/sys/spawn.h"
#include "host/sys/temp_files.h"
#include "host/text/cp1252.h"
#include "host/win/file_dialog.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

namespace front = host::front;

front::WindowFrontEnd* g_fileDialogFrontEnd = nullptr;
// The printer chosen in the last print dialog (Print Setup among them), used by the printing
// that does not ask; none until the user chose one.
std::optional<front::PrintDialogChoice> g_printer;

std::string dialogUtf8(const std::string& text) {
    return host::cp1252ToUtf8(text);
}

std::vector<front::FileDialogControlSpec> controlsOf(const host::FileDialog& dialog) {
    std::vector<front::FileDialogControlSpec> controls;
    for (const host::FileDialogControl& c : dialog.request().controls)
        controls.push_back({c.id, static_cast<int>(c.kind), dialogUtf8(c.text), dialog.isEnabled(c.id),
                            dialog.isVisible(c.id), dialog.isChecked(c.id)});
    return controls;
}

// The user's actions in the real dialog done on the model's dialog, so that its hook sees them
// as it would see them in its own dialog.
class DialogEvents : public front::FileDialogEvents {
public:
    explicit DialogEvents(host::FileDialog& dialog) : dialog_(dialog) {}
    std::vector<front::FileDialogControlSpec> typeChanged(int filterIndex) override {
        if (filterIndex != dialog_.filterIndex())
            dialog_.chooseType(filterIndex);
        return controlsOf(dialog_);
    }
    std::vector<front::FileDialogControlSpec> clicked(uint32_t id) override {
        dialog_.click(id);
        return controlsOf(dialog_);
    }
    bool accepted(const std::string& chosen, int filterIndex) override {
        typeChanged(filterIndex);
        const std::string path = host::programPath(chosen);
        // The name the user accepted is typed only when it is not the one the dialog holds:
        // typing tells the dialog of a new name, which drops the columns a preview prepared
        // (with the names, types and target columns the user gave them there). Prepared columns
        // of a file of that name in another folder are dropped when the dialog's OK compares paths.
        const std::size_t slash = path.find_last_of('/');
        const std::string name = slash != std::string::npos ? path.substr(slash + 1) : path;
        if (slash != std::string::npos)
            dialog_.setFolder(slash == 0 ? "/" : path.substr(0, slash));
        if (name != dialog_.nameText())
            dialog_.typeName(name);
        return dialog_.pressOk();
    }
    std::vector<front::FileDialogControlSpec> fileSelected(const std::string& chosen) override {
        const std::string path = host::programPath(chosen);
        if (path != dialog_.selectedPath())
            dialog_.selectFile(path);
        return controlsOf(dialog_);
    }
    std::vector<front::FileDialogControlSpec> nameTyped(const std::string& diskFolder,
                                                        const std::string& typed) override {
        const std::string folder = host::programPath(diskFolder), name = host::programPath(typed);
        if (!folder.empty())
            dialog_.setFolder(folder);
        if (name != dialog_.nameText())
            dialog_.typeName(name);
        return controlsOf(dialog_);
    }

private:
    host::FileDialog& dialog_;
};

// The dialog's name as the system spells it: a name with characters outside Windows-1252 ('?'
// in the program's text) is given them back as its folder's file of that name was named, so
// that the name the dialog offers is not taken with its '?'.
std::string nameOnDisk(const host::FileDialog& dialog) {
    const std::string& name = dialog.nameText();
    if (name.find('?') == std::string::npos)
        return dialogUtf8(name);
    if (name.front() == '/')
        return host::diskPath(name);
    std::string folder = dialog.folder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::string diskFolder = host::diskPath(folder);
    const std::string diskName = host::diskPath(folder + name);
    if (diskName.size() > diskFolder.size() && diskName.compare(0, diskFolder.size(), diskFolder) == 0)
        return diskName.substr(diskFolder.size());
    return dialogUtf8(name);
}

void showDialogInWindows(host::FileDialog& dialog) {
    if (g_fileDialogFrontEnd == nullptr)
        return;
    const host::FileDialogRequest& request = dialog.request();
    front::FileDialogSpec spec;
    spec.save = request.save;
    spec.title = dialogUtf8(request.title);
    for (const auto& [description, patterns] : dialog.filters())
        spec.filters.emplace_back(dialogUtf8(description), patterns);
    spec.filterIndex = dialog.filterIndex();
    // The folder and name as the system and the window toolkit spell them (UTF-8).
    spec.folder = host::diskPath(dialog.folder());
    spec.fileName = nameOnDisk(dialog);
    spec.defaultExtension = request.defaultExtension;
    spec.overwritePrompt = request.overwritePrompt;
    spec.fileMustExist = request.fileMustExist;
    spec.controls = controlsOf(dialog);
    DialogEvents events(dialog);
    // A dialog the user cancelled is left open here; the model's run cancels it.
    g_fileDialogFrontEnd->fileDialog(spec, events);
}

// A printer of the system: the job is made as a PDF file and handed to the print spooler
// ("lp", started without a shell, so no name can change what runs) when it ends.
class SpooledPrinter : public host::gdi::PdfPrinter {
public:
    SpooledPrinter(std::string file, std::string printer)
        : PdfPrinter(file), file_(std::move(file)), printer_(std::move(printer)) {}
    ~SpooledPrinter() override { host::removeTemporaryFile(file_); }
    // The job's file is the spooler's input, not the user's.
    std::string outputFile() const override { return {}; }
    bool startDoc(const std::string& name) override {
        title_ = name;
        return PdfPrinter::startDoc(name);
    }
    bool endDoc() override {
        if (!PdfPrinter::endDoc())
            return false;
        if (host::findProgramOnPath("lp").empty())
            return false;
        return host::runProgramAndWait(
                   {"lp", "-d", printer_, "-t", dialogUtf8(title_), "--", host::diskPath(file_)}) == 0;
    }

private:
    std::string file_, printer_, title_;
};

std::unique_ptr<host::gdi::PrintDevice> printerFor(const front::PrintDialogChoice& choice,
                                                   const std::string& documentName) {
    if (!choice.outputFile.empty())
        return std::make_unique<host::gdi::PdfPrinter>(host::programPath(choice.outputFile));
    if (!choice.printer.empty()) {
        const std::string file = host::createTemporaryFile("print");
        if (!file.empty())
            return std::make_unique<SpooledPrinter>(file, choice.printer);
    }
    return std::make_unique<host::gdi::PdfPrinter>(documentName + ".pdf");
}

host::gdi::PrintChoice showPrintDialog(bool selectionAllowed) {
    front::PrintDialogChoice choice;
    if (g_fileDialogFrontEnd == nullptr || !g_fileDialogFrontEnd->printDialog(selectionAllowed, choice))
        return {};
    g_printer = choice;
    host::gdi::PrintChoice chosen;
    chosen.device = printerFor(choice, "KESTRIX");
    chosen.selectionOnly = choice.selectionOnly;
    chosen.copies = std::max(1, choice.copies);
    return chosen;
}

std::unique_ptr<host::gdi::PrintDevice> defaultPrinter(const std::string& documentName) {
    return printerFor(g_printer.value_or(front::PrintDialogChoice{}), documentName);
}

} // namespace

void mSetWindowFileDialogs(front::WindowFrontEnd* frontEnd) {
    g_fileDialogFrontEnd = frontEnd;
    g_printer.reset();
    if (frontEnd == nullptr) {
        host::setFileDialogScript(nullptr);
        host::gdi::setPrintDialogProvider(nullptr);
        host::gdi::setDefaultPrinterProvider(nullptr);
        return;
    }
    host::setFileDialogScript(showDialogInWindows);
    host::gdi::setPrintDialogProvider(showPrintDialog);
    host::gdi::setDefaultPrinterProvider(defaultPrinter);
}
