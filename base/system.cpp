#include "base/system.h"

#include "base/assert.h"
#include "base/c_number.h"
#include "base/engine_text.h"
#include "base/printf_format.h"
#include "host/resource/strings.h"
#include "host/sys/shared_library.h"
#include "host/sys/system_version.h"
#include "host/sys/temp_files.h"
#include "messages/message_ids.h"

#include <cerrno>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string systemMessageText(int id) {
    std::string text;
    host::loadString(static_cast<uint32_t>(id), text);
    return text;
}

enum class Attempt { Made, InUse, Failed };

// Creates "<folder>/TMxxxxxx.TMP" exclusively.
Attempt tryTempName(const std::string& folder, unsigned number, char* buffer, size_t size) {
    char name[32];
    std::snprintf(name, sizeof name, "/TM%06X.TMP", number & 0xFFFFFFu);
    std::string path = folder + name;
    if (path.size() + 1 > size)
        return Attempt::Failed;
    if (const int error = host::createNewFile(path); error != 0)
        return error == EEXIST ? Attempt::InUse : Attempt::Failed;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return Attempt::Made;
}

bool tryFolder(std::string folder, unsigned limit, char* buffer, size_t size) {
    std::vector<char> text(folder.begin(), folder.end());
    text.push_back('\0');
    StripTrailingBackslash(text.data());
    folder = text.data();
    for (unsigned n = 0; n < limit; ++n) {
        Attempt a = tryTempName(folder, n, buffer, size);
        if (a == Attempt::Made)
            return true;
        if (a == Attempt::Failed)
            return false;
    }
    return false;
}

} // namespace

char* mMakeTempName(char* buffer, size_t size) {
    if (!buffer || size == 0)
        return buffer;
    *buffer = '\0';
    const char* folder = std::getenv("TEMP");
    if (!folder || !*folder)
        folder = std::getenv("TMP");
    if (folder && *folder && tryFolder(folder, 500, buffer, size))
        return buffer;
    if (tryFolder("/tmp", 0x1000000, buffer, size))
        return buffer;
    *buffer = '\0';
    return buffer;
}

void StripTrailingBackslash(char* text) {
    if (!text)
        return;
    size_t n = std::strlen(text);
    while (n > 1 && (text[n - 1] == '\\' || text[n - 1] == '/'))
        text[--n] = '\0';
}

double mGetKsxVersionNumber() {
    std::string text;
    if (!host::loadString(STR_RELEASE, text))
        return 0;
    return zul::parseLeadingDouble(text.c_str());
}

bool mGetKsxVersionText(char* buffer, LONG32 size) {
    std::string text;
    if (!host::loadString(STR_RELEASE, text))
        return false;
    if (!buffer || size < 1)
        return true;
    size_t n = text.copy(buffer, static_cast<size_t>(size) - 1);
    buffer[n] = '\0';
    return true;
}

bool mGetKsxVersionTextPadded(char* buffer, LONG32 size) {
    if (!mGetKsxVersionText(buffer, size))
        return false;
    if (!buffer || size < 1)
        return true;
    for (size_t i = std::strlen(buffer); i < static_cast<size_t>(size) - 1; ++i)
        buffer[i] = ' ';
    buffer[size - 1] = '\0';
    return true;
}

bool mIsUSEnglish() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value)
            continue;
        std::string v = value;
        return v.rfind("en_US", 0) == 0 || v == "C" || v.rfind("C.", 0) == 0 || v == "POSIX";
    }
    return true;
}

void mTranslateToLocalDateTime(char* text) {
    mStrLen(text);
}

void mTranslateFromLocalDateTime(char*) {}

WVER mGetWindowsVersion(ULONG32* packedVersion, char* name) {
    static const ULONG32 packed = [] {
        unsigned major = 0, minor = 0;
        std::sscanf(host::systemRelease().c_str(), "%u.%u", &major, &minor);
        return static_cast<ULONG32>((major & 0xFFFF) << 16 | (minor & 0xFFFF));
    }();
    if (packedVersion)
        *packedVersion = packed;
    if (name)
        std::strcpy(name, "WinNT");
    return WVER_WINNT;
}

void* mLoadLibrary(const char* name, const char* extra) {
    if (!name)
        return nullptr;
    host::LibraryFailure failure = host::LibraryFailure::none;
    if (void* module = host::openSharedLibrary(name, failure))
        return module;
    // The platform's error numbers: 126 module not found, 8 not enough memory, 193 bad format.
    INT4 code = 193;
    int id = MSG_LOAD_LIBRARY_FAILED;
    if (failure == host::LibraryFailure::notFound) {
        code = 126;
        id = MSG_LOAD_LIBRARY_NOT_FOUND;
    } else if (failure == host::LibraryFailure::noMemory) {
        code = 8;
        id = MSG_LOAD_LIBRARY_NO_MEMORY;
    }
    std::string text =
        zul::formatPrintf(systemMessageText(id), {static_cast<int64_t>(code), name, extra ? extra : ""});
    mMessageBox(text.c_str(), "KESTRIX", 0);
    return nullptr;
}

bool mFreeLibrary(void* module) {
    return host::closeSharedLibrary(module);
}

void* mGetProcAddress(void* module, const char* name) {
    return host::findSharedLibrarySymbol(module, name);
}

int mIsWNetImplemented(char* message, int size) {
    if (!message)
        return mAssert("pszError", __FILE__, __LINE__), 0;
    if (size < 1)
        return mAssert("iErrorSize>0", __FILE__, __LINE__), 0;
    std::string text = systemMessageText(MSG_NETWORK_NOT_IMPLEMENTED);
    size_t n = text.copy(message, static_cast<size_t>(size) - 1);
    message[n] = '\0';
    return 0;
}

int mUniversalPathToLocal(char*, char* buffer, int size) {
    if (buffer && size > 0)
        std::memset(buffer, 0, static_cast<size_t>(size));
    return 0;
}

ULONG32 mGetBits(ULONG32 value, LONG32 highestBit, LONG32 width) {
    LONG32 low = highestBit + 1 - width;
    if (width <= 0 || highestBit > 31 || low < 0)
        return 0;
    uint64_t mask = (uint64_t{1} << width) - 1;
    return static_cast<ULONG32>((value >> low) & mask);
}

void mSetBits(ULONG32* word, LONG32 lowestBit, LONG32 width, ULONG32 value) {
    if (!word || width <= 0 || lowestBit < 0 || lowestBit + width > 32)
        return;
    uint64_t mask = ((uint64_t{1} << width) - 1) << lowestBit;
    uint64_t field = (static_cast<uint64_t>(value) << lowestBit) & mask;
    *word = static_cast<ULONG32>((*word & ~mask) | field);
}

INT2 mInSetOfIntegers(INT2 item, const INT2* list) {
    if (!list)
        return mAssert("pi2ItemList", __FILE__, __LINE__), 0;
    if (item == 0)
        return mAssert("i2Item != 0", __FILE__, __LINE__), 0;
    for (; *list != 0; ++list)
        if (*list == item)
            return 1;
    return 0;
}

void mResetFPU() {
    std::feclearexcept(FE_ALL_EXCEPT);
}
