#include "host/win/file_dialog.h"
#include "host/sys/disk_names.h"

#include "host/sys/paths.h"

#include <filesystem>

namespace host {

namespace {

FileDialogResponder g_responder;
FileDialogScript g_script;

// The filter's texts split at "|": description, pattern, description, pattern, ...
std::vector<std::string> filterParts(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < filter.size()) {
        const std::size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return parts;
}

bool fileHasPeriod(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

} // namespace

FileDialog::FileDialog(FileDialogRequest request) : m_request(std::move(request)) {
    m_filterIndex = m_request.filterIndex;
    if (m_filterIndex < 1 || m_filterIndex > filterCount())
        m_filterIndex = 1;
    m_folder = m_request.initialFolder.empty() ? currentFolder() : m_request.initialFolder;
    m_name = m_request.fileName;
}

int FileDialog::filterCount() const {
    return static_cast<int>(filterParts(m_request.filter).size() / 2);
}

std::vector<std::pair<std::string, std::string>> FileDialog::filters() const {
    const std::vector<std::string> parts = filterParts(m_request.filter);
    std::vector<std::pair<std::string, std::string>> list;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        list.emplace_back(parts[i], parts[i + 1]);
    return list;
}

std::string FileDialog::filterDescription() const {
    const std::vector<std::string> parts = filterParts(m_request.filter);
    const std::size_t at = static_cast<std::size_t>(m_filterIndex - 1) * 2;
    return at < parts.size() ? parts[at] : std::string();
}

std::string FileDialog::filterPattern() const {
    const std::vector<std::string> parts = filterParts(m_request.filter);
    const std::size_t at = static_cast<std::size_t>(m_filterIndex - 1) * 2 + 1;
    return at < parts.size() ? parts[at] : std::string();
}

std::string FileDialog::fullPath() const {
    if (m_name.empty() || m_name.front() == '/')
        return m_name;
    if (m_folder.empty())
        return m_name;
    return m_folder.back() == '/' ? m_folder + m_name : m_folder + "/" + m_name;
}

FileDialogControl* FileDialog::control(uint32_t id) {
    for (FileDialogControl& c : m_request.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

const FileDialogControl* FileDialog::control(uint32_t id) const {
    for (const FileDialogControl& c : m_request.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

bool FileDialog::hasControl(uint32_t id) const {
    return control(id) != nullptr;
}
bool FileDialog::isEnabled(uint32_t id) const {
    const FileDialogControl* c = control(id);
    return c && c->enabled;
}
bool FileDialog::isVisible(uint32_t id) const {
    const FileDialogControl* c = control(id);
    return c && c->visible;
}
bool FileDialog::isChecked(uint32_t id) const {
    const FileDialogControl* c = control(id);
    return c && c->checked;
}
void FileDialog::enable(uint32_t id, bool on) {
    if (FileDialogControl* c = control(id))
        c->enabled = on;
}
void FileDialog::show(uint32_t id, bool on) {
    if (FileDialogControl* c = control(id))
        c->visible = on;
}
void FileDialog::setChecked(uint32_t id, bool on) {
    FileDialogControl* c = control(id);
    if (!c)
        return;
    if (on && c->kind == ControlKind::RadioButton)
        for (FileDialogControl& other : m_request.controls)
            if (other.kind == ControlKind::RadioButton)
                other.checked = false;
    c->checked = on;
}

bool FileDialog::notify(FileDialogNote note, uint32_t id) {
    return !m_request.hook || m_request.hook(*this, note, id);
}

void FileDialog::chooseType(int index) {
    if (m_ended || index < 1 || index > filterCount())
        return;
    m_filterIndex = index;
    notify(FileDialogNote::TypeChange);
}

void FileDialog::selectFile(const std::string& path) {
    if (m_ended)
        return;
    m_selected = path;
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) {
        m_folder = slash == 0 ? "/" : path.substr(0, slash);
        m_name = path.substr(slash + 1);
    } else {
        m_name = path;
    }
    notify(FileDialogNote::SelectionChange);
}

void FileDialog::typeName(const std::string& text) {
    if (m_ended)
        return;
    m_name = text;
    m_selected.clear();
    notify(FileDialogNote::NameKeyUp);
}

bool FileDialog::click(uint32_t id) {
    if (m_ended || !isEnabled(id) || !isVisible(id))
        return false;
    FileDialogControl* c = control(id);
    if (c->kind == ControlKind::RadioButton)
        setChecked(id, true);
    else if (c->kind == ControlKind::CheckBox)
        c->checked = !c->checked;
    notify(FileDialogNote::Command, id);
    return true;
}

void FileDialog::help() {
    if (!m_ended)
        notify(FileDialogNote::Help);
}

bool FileDialog::pressOk() {
    if (m_ended || m_name.empty())
        return false;
    m_nameFocused = false;
    if (!notify(FileDialogNote::FileOk))
        return false;
    std::string path = fullPath();
    // A name typed without an extension gets the default one, as the system dialog does.
    // When the file must exist and only the name as typed does, the name stays as it is.
    if (!m_request.defaultExtension.empty() && !fileHasPeriod(path)) {
        const std::string extended = path + "." + m_request.defaultExtension;
        const bool keep = m_request.fileMustExist && !std::filesystem::exists(diskPath(extended)) &&
                          std::filesystem::exists(diskPath(path));
        if (!keep)
            path = extended;
    }
    m_result = path;
    m_ended = true;
    return true;
}

void FileDialog::cancel() {
    if (m_ended)
        return;
    notify(FileDialogNote::Cancel);
    m_result.reset();
    m_ended = true;
}

void setFileDialogResponder(FileDialogResponder responder) {
    g_responder = std::move(responder);
}

void setFileDialogScript(FileDialogScript script) {
    g_script = std::move(script);
}

std::optional<std::string> runFileDialog(FileDialog& dialog) {
    dialog.notify(FileDialogNote::Init);
    if (g_script) {
        g_script(dialog);
    } else if (g_responder) {
        const std::optional<std::string> chosen = g_responder(dialog.request());
        if (chosen) {
            // The responder's path stands as it was given.
            dialog.setFolder("");
            dialog.setNameText(*chosen);
            dialog.pressOk();
        }
    }
    if (!dialog.ended())
        dialog.cancel();
    return dialog.result();
}

std::optional<std::string> showFileDialog(const FileDialogRequest& request) {
    FileDialog dialog(request);
    return runFileDialog(dialog);
}

} // namespace host
