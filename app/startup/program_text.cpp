#include "app/startup/program_text.h"

#include "host/resource/strings.h"
#include "host/text/cp1252.h"

std::string mProgramText(uint32_t id, const std::string& arg) {
    std::string text;
    host::loadString(id, text);
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, arg);
    return host::cp1252ToUtf8(text);
}
