#include "command/cdl/cdl_registry.h"

#include "host/sys/disk_names.h"

#include "command/cdl/cdl_callbacks.h"
#include "host/sys/paths.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {
// Definition files are small; anything larger is refused before it is read into memory.
constexpr std::streamoff kMaxFileSize = 64 * 1024 * 1024;
} // namespace

CDLCmndDef::CommandMap& CDLCmndDef::commands() {
    static CommandMap map;
    return map;
}
CDLReadResult& CDLCmndDef::loadResult() {
    static CDLReadResult result;
    return result;
}
std::string& CDLCmndDef::filePath() {
    static std::string path;
    return path;
}
bool& CDLCmndDef::loaded() {
    static bool flag = false;
    return flag;
}

void CDLCmndDef::mReset(const std::string& path) {
    commands().clear();
    loadResult() = {};
    filePath() = path;
    loaded() = false;
}

bool CDLCmndDef::mReadFile(const std::string& path) {
    loaded() = true;
    commands().clear();
    KsxMessage collector;
    std::ifstream in(host::diskPath(path), std::ios::binary);
    std::vector<uint8_t> image;
    if (in) {
        in.seekg(0, std::ios::end);
        std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size >= 0 && size <= kMaxFileSize) {
            image.resize(static_cast<size_t>(size));
            in.read(reinterpret_cast<char*>(image.data()), size);
        }
        if (!in || size < 0 || size > kMaxFileSize)
            in.setstate(std::ios::failbit);
    }
    if (!in) {
        loadResult() = {CDLReadStatus::damaged, "cannot be read", 0};
        mWriteMessageArgs(collector, MSG_COMMAND_FILE_UNREADABLE, MSG_TO_SESSION, ERROR_MSG, {path});
        return false;
    }
    loadResult() = mCDLReadFileImage(image.data(), image.size(), commands());
    switch (loadResult().status) {
    case CDLReadStatus::ok:
        return true;
    case CDLReadStatus::badHeader:
        mWriteMessageArgs(collector, MSG_COMMAND_FILE_VERSION, MSG_TO_SESSION, ERROR_MSG, {});
        return false;
    case CDLReadStatus::damaged:
        mWriteMessageArgs(collector, MSG_COMMAND_FILE_DAMAGED, MSG_TO_SESSION, ERROR_MSG,
                          {path, loadResult().detail, static_cast<int64_t>(loadResult().offset)});
        return false;
    }
    return false;
}

CDLCmndDef::CommandMap::const_iterator CDLCmndDef::mEnsureLoaded(const char* key) {
    if (!loaded()) {
        mRegisterCDLCallbacks(); // the definitions' callbacks must be found by name from now on
        std::string path = filePath().empty() ? host::runtimeFilesDir() + "/" + kCDLFileName : filePath();
        mReadFile(path);
    }
    return key ? commands().find(key) : commands().end();
}

bool CDLCmndDef::mFindCommand(const char* key, const CDLCommandDef*& definition) {
    auto it = mEnsureLoaded(key);
    definition = it == commands().end() ? nullptr : &it->second;
    return definition != nullptr;
}

INT4 CDLCmndDef::mGetClassKind(const char* key) {
    auto it = mEnsureLoaded(key);
    return it == commands().end() ? 0 : it->second.mGetClassKind();
}
