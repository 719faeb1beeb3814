#include "worksheet/var_name_syntax.h"

#include "base/assert.h"
#include "host/resource/strings.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

#include <cstring>
#include <string>

namespace {

// Text 4097 with ^0 and ^1 filled.
void showInvalid(const std::string& what, int kindText) {
    std::string text;
    std::string kind;
    host::loadString(MSG_NOT_A_VALID, text);
    host::loadString(static_cast<uint32_t>(kindText), kind);
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size() && (text[i + 1] == '0' || text[i + 1] == '1')) {
            shown += text[i + 1] == '0' ? what : kind;
            ++i;
        } else {
            shown += text[i];
        }
    }
    mMessageBox(shown.c_str(), nullptr, host::MB_OK | host::MB_ICONEXCLAMATION);
}

int checkNameSyntax(const char* name, bool signal) {
    if (name == nullptr || std::strlen(name) >= 32)
        return 0;
    for (const char* p = name; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c == '#' || c == '\'') {
            if (signal)
                showInvalid(std::string(1, *p), STR_WORD_NAME_CHARACTER);
            return 0;
        }
    }
    if (name[0] == '*') {
        if (signal)
            showInvalid(name, STR_WORD_COLUMN_NAME);
        return 0;
    }
    return 1;
}

} // namespace

int mCheckVarNameSyntax(const char* name) {
    return checkNameSyntax(name, true);
}

int mCheckVarNameSyntaxNoSignal(const char* name) {
    return checkNameSyntax(name, false);
}
