// The open and save file dialogs. A dialog is answered by the installed responder (the window
// front end, or a test's script); with none installed it is cancelled.
//
// Two ways to answer: a plain responder gets the request and gives the chosen path; a script
// gets the open dialog itself (`FileDialog`) and acts on it as a user does: choosing a type,
// selecting or typing a name, clicking the extra controls, pressing OK or Cancel. The program's
// hook sees each of these as a notification and may enable, disable, check or refuse.
#pragma once
#include "host/win/dialog.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

class FileDialog;

// What a dialog's hook is told.
enum class FileDialogNote : uint8_t {
    Init,            // the dialog is up, before the user acts
    TypeChange,      // another filter was chosen in the type list
    SelectionChange, // a file was selected in the file list
    NameKeyUp,       // a key was released in the file-name field
    FileOk,          // OK was pressed: the hook may refuse (the dialog stays open)
    Command,         // an extra control was clicked (its id comes with it)
    Help,
    Cancel,
};
// Answers true, except a refused FileOk.
using FileDialogHook = std::function<bool(FileDialog& dialog, FileDialogNote note, uint32_t id)>;

// An extra control of the dialog's template.
struct FileDialogControl {
    uint32_t id = 0;
    ControlKind kind = ControlKind::Button;
    std::string text;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
};

struct FileDialogRequest {
    bool save = true;
    std::string filter;           // "Description|*.ext|..." pairs
    std::string defaultExtension; // added to a name typed without one
    std::string initialFolder;
    std::string fileName;
    bool overwritePrompt = false;
    uint32_t helpContext = 0;
    std::string title;
    int filterIndex = 1;      // 1-based, as the type list shows it
    std::string templateName; // the template of the extra controls ("" for none)
    std::vector<FileDialogControl> controls;
    FileDialogHook hook;
    bool fileMustExist = false;
    bool folderMustExist = false;
};

// The standard controls that a hook may name.
enum : uint32_t { kFileNameField = 1152, kFileTypeList = 1136 };

class FileDialog {
public:
    explicit FileDialog(FileDialogRequest request);

    const FileDialogRequest& request() const { return m_request; }
    // The type list: the current filter (1-based), its description and its patterns.
    int filterIndex() const { return m_filterIndex; }
    std::string filterDescription() const;
    std::string filterPattern() const;
    int filterCount() const;
    // Every type of the list: its description and its patterns.
    std::vector<std::pair<std::string, std::string>> filters() const;
    // The dialog's folder (without a trailing slash, unless it is the root).
    const std::string& folder() const { return m_folder; }
    void setFolder(const std::string& folder) { m_folder = folder; }
    // The file-name field.
    const std::string& nameText() const { return m_name; }
    void setNameText(const std::string& text) { m_name = text; }
    // The selected file's full path ("" when nothing is selected).
    const std::string& selectedPath() const { return m_selected; }
    // The full path of the typed name: an absolute name as it is, else in the dialog's folder.
    std::string fullPath() const;

    // Extra controls; an unknown id is disabled, hidden and unchecked.
    bool hasControl(uint32_t id) const;
    bool isEnabled(uint32_t id) const;
    bool isVisible(uint32_t id) const;
    bool isChecked(uint32_t id) const;
    void enable(uint32_t id, bool on);
    void show(uint32_t id, bool on);
    // Checking a radio button clears the other radio buttons.
    void setChecked(uint32_t id, bool on);
    // Focus and selection of the name field after a refusal.
    bool nameFocused() const { return m_nameFocused; }
    void focusName() { m_nameFocused = true; }

    // What the user does. Each gives the hook its notification.
    void chooseType(int index);
    void selectFile(const std::string& path);
    void typeName(const std::string& text);
    // A click on a disabled or hidden control does nothing; false then.
    bool click(uint32_t id);
    void help();
    // OK: false when the hook refused and the dialog stays open.
    bool pressOk();
    void cancel();

    bool ended() const { return m_ended; }
    // The path chosen with OK; nothing when the dialog was cancelled.
    const std::optional<std::string>& result() const { return m_result; }

private:
    friend std::optional<std::string> runFileDialog(FileDialog& dialog);
    FileDialogControl* control(uint32_t id);
    const FileDialogControl* control(uint32_t id) const;
    bool notify(FileDialogNote note, uint32_t id = 0);

    FileDialogRequest m_request;
    int m_filterIndex = 1;
    std::string m_folder, m_name, m_selected;
    bool m_nameFocused = false;
    bool m_ended = false;
    std::optional<std::string> m_result;
};

// The chosen file's path, or nothing when the dialog is cancelled.
using FileDialogResponder = std::function<std::optional<std::string>(const FileDialogRequest&)>;
// Acts on the open dialog; a dialog the script leaves open is cancelled.
using FileDialogScript = std::function<void(FileDialog&)>;

void setFileDialogResponder(FileDialogResponder responder);
void setFileDialogScript(FileDialogScript script);
// Runs the dialog: the hook's Init, then the script, or else the responder's path taken as the
// typed name and OK pressed (a refusal cancels), or else Cancel. The chosen path, or nothing.
std::optional<std::string> runFileDialog(FileDialog& dialog);
std::optional<std::string> showFileDialog(const FileDialogRequest& request);

} // namespace host
