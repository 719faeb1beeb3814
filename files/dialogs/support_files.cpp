#include "files/dialogs/support_files.h"

#include "host/sys/disk_names.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "command/command_files.h"
#include "host/storage/storage.h"
#include "host/sys/paths.h"
#include "host/sys/temp_files.h"
#include "host/win/msgbox.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr std::size_t kMacroPathLimit = 62;

std::string engineText(const char* text, INT4 length) {
    if (text == nullptr || length <= 0)
        return {};
    std::string s(text, static_cast<std::size_t>(length));
    const std::size_t nul = s.find('\0');
    if (nul != std::string::npos)
        s.resize(nul);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Copies `text` into an engine buffer of `capacity`, blank-padded; its length, or 0 when it
// does not fit (the buffer then holds blanks).
INT4 putEngineText(const std::string& text, char* out, INT4 capacity) {
    if (out == nullptr || capacity <= 0)
        return 0;
    std::memset(out, ' ', static_cast<std::size_t>(capacity));
    if (text.size() > static_cast<std::size_t>(capacity))
        return 0;
    std::memcpy(out, text.data(), text.size());
    return static_cast<INT4>(text.size());
}

std::string nameAndExtension(const std::string& path) {
    const std::size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

} // namespace

INT4 mLoadFilterString(UINT4 id, std::vector<std::string>& parts) {
    parts.clear();
    const std::string text = CmString(id).str();
    if (text.empty())
        return 0;
    const char separator = text.back();
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return static_cast<INT4>(text.size());
}

bool mCanCreateCompoundFile(const std::string& name) {
    const std::string part = nameAndExtension(name);
    if (part.empty() || part == "." || part == "..")
        return false;
    const std::string folder = host::temporaryFolder();
    if (folder.empty())
        return false;
    const std::string path = folder + "/" + part;
    host::Storage* storage = nullptr;
    const host::HRESULT hr =
        host::createStorageFile(path, host::STGM_READWRITE | host::STGM_SHARE_EXCLUSIVE, &storage);
    if (hr == host::STG_E_FILEALREADYEXISTS)
        return true;
    if (hr != host::S_OK)
        return false;
    storage->release();
    std::error_code ec;
    std::filesystem::remove(host::diskPath(path), ec);
    return true;
}

std::string mGetProgramFolder() {
    std::string folder = host::programDir();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

void mMakeSupportFilePath(std::string& path) {
    path = mGetProgramFolder() + nameAndExtension(path);
}

void mMakeTempFolderPath(std::string& path) {
    const std::string folder = host::temporaryFolder();
    path = (folder.empty() ? std::string() : folder + "/") + nameAndExtension(path);
}

bool mCanOpenForReading(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(host::diskPath(path), ec))
        return false;
    std::ifstream in(host::diskPath(path), std::ios::binary);
    return static_cast<bool>(in);
}

void mReportFileNotFound(const std::string& name, bool longForm) {
    mMessageBox(CmString(longForm ? 1050 : 1049).c_str(), name.c_str(),
                host::MB_OK | host::MB_ICONEXCLAMATION);
}

INT4 mIsReservedDeviceNameText(const char* name, const INT4& length) {
    return mIsReservedDeviceName(engineText(name, length)) ? 1 : 0;
}

void mGetEngineTempFileName(char* out, const INT4& capacity, INT4& length) {
    const std::string path = host::createTemporaryFile("ksx");
    length = path.empty() ? 0 : putEngineText(path, out, capacity);
    if (!path.empty() && length == 0)
        host::removeTemporaryFile(path);
}

void mDeleteNamedFile(const char* name, const INT4& length) {
    const std::string path = engineText(name, length);
    if (!path.empty())
        std::remove(host::diskPath(path).c_str());
}

bool mIsFileReadableOrAbsent(const char* name, const INT4& length) {
    const std::string path = engineText(name, length);
    if (path.empty())
        return false;
    std::FILE* file = std::fopen(host::diskPath(path).c_str(), "rb");
    if (file != nullptr) {
        std::fclose(file);
        return true;
    }
    return errno == ENOENT;
}

void mGetMacroPath(char* name, const INT4& capacity, INT4& length) {
    const std::string given = engineText(name, length);
    const std::string folder = mGetProgramFolder();
    if (folder.empty() || given.size() + folder.size() >= kMacroPathLimit) {
        length = 0;
        return;
    }
    length = putEngineText(folder + "MACROS/" + given, name, capacity);
}

void mGetFFCatalogueName(char* out, const INT4& capacity, INT4& length) {
    length = putEngineText("KSX13FF.DES", out, capacity);
}

void mGetPBCatalogueName(char* out, const INT4& capacity, INT4& length) {
    length = putEngineText("KSX13PB.DES", out, capacity);
}
