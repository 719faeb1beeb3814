#include "base/resource_text.h"

#include "base/cmstring.h"
#include "host/resource/strings.h"

#include <cstring>
#include <string>

namespace {

constexpr int kBufferCount = 32;
constexpr size_t kBufferSize = 256;
char s_buffers[kBufferCount][kBufferSize];
int s_next = 0;

bool load(int id, std::string& text) {
    return id >= 0 && host::loadString(static_cast<uint32_t>(id), text);
}

} // namespace

char* mGetStringPointer(int stringId) {
    char* buffer = s_buffers[s_next];
    s_next = (s_next + 1) % kBufferCount;
    std::memset(buffer, 0, kBufferSize);
    std::string text;
    if (load(stringId, text))
        text.copy(buffer, kBufferSize - 1);
    return buffer;
}

bool mGetString(int stringId, char* buffer, LONG32 size) {
    std::string text;
    if (!load(stringId, text))
        return false;
    if (!buffer || size < 1)
        return true;
    size_t n = text.copy(buffer, static_cast<size_t>(size) - 1);
    buffer[n] = '\0';
    return true;
}

std::string mStringText(int stringId) {
    return CmString(stringId).str();
}
