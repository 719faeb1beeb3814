#include "services/separator_check.h"

#include "base/engine_text.h"
#include "host/resource/strings.h"
#include "host/win/msgbox.h"
#include "services/engine_support.h"

#include <string>

namespace {

struct SeparatorState {
    // The separators of the program's own setting: "." and "," unless the user chose others.
    char settingList = ',', settingDecimal = '.';
    INT4 code = 0;
    char badList = 0, badDecimal = 0;
    bool haveStartup = false;
    char startupList = 0, startupDecimal = 0;
};
SeparatorState s_state;

// Bits of the warning code with their messages, in the order the warning lists them.
constexpr struct {
    INT4 bit;
    UINT4 message;
} kWarningBits[] = {{1, 836},  {2, 835},  {4, 834},   {8, 833},   {16, 832},
                    {32, 831}, {64, 830}, {128, 829}, {256, 828}, {512, 827}};

std::string loadText(UINT4 id) {
    std::string text;
    host::loadString(id, text);
    return text;
}

// "%c" in the message stands for the offending character.
std::string withCharacter(std::string text, char c) {
    for (std::size_t at = text.find("%c"); at != std::string::npos; at = text.find("%c", at + 1))
        text.replace(at, 2, 1, c);
    return text;
}

} // namespace

SeparatorChoice mChooseSeparators(char list, char decimal) {
    const int d = decimal == ',' ? 0 : decimal == '.' ? 1 : 2;
    SeparatorChoice c;
    switch (list) {
    case ',': {
        static constexpr SeparatorChoice rows[3] = {{'.', ',', 289}, {',', '.', 0}, {',', '.', 276}};
        c = rows[d];
        break;
    }
    case '.': {
        static constexpr SeparatorChoice rows[3] = {{'.', ',', 0}, {',', '.', 273}, {'.', ',', 292}};
        c = rows[d];
        break;
    }
    case ';': {
        static constexpr SeparatorChoice rows[3] = {{';', ',', 0}, {';', '.', 0}, {';', '.', 324}};
        c = rows[d];
        break;
    }
    default: {
        static constexpr SeparatorChoice rows[3] = {{'.', ',', 290}, {',', '.', 274}, {',', '.', 278}};
        c = rows[d];
        c.badList = list;
        break;
    }
    }
    if (d == 2)
        c.badDecimal = decimal;
    return c;
}

INT4 mCheckSeparatorsWith(char list, char decimal, bool atStartup) {
    s_state.code = 0;
    if (!s_state.haveStartup) {
        s_state.haveStartup = true;
        s_state.startupList = list;
        s_state.startupDecimal = decimal;
    }
    char inUse = '.';
    mGetInputDecimalByRef(inUse);
    if (!atStartup && decimal != inUse) {
        // Separators are not changed during a session.
        s_state.code = 512;
        return s_state.code;
    }
    const SeparatorChoice c = mChooseSeparators(list, decimal);
    s_state.code = c.code;
    s_state.badList = c.badList;
    s_state.badDecimal = c.badDecimal;
    const std::string p(1, c.decimal), b(1, c.list);
    mSetInputDecimalByRef(p);
    mSetOutputDecimalByRef(p);
    // The reader's own list separator stays the blank it starts with: the command and data
    // readers already take blanks and commas between values, and a comma made the separator
    // would change what they accept.
    mSetOutputListSeparatorByRef(b);
    return s_state.code;
}

void mSetSeparatorSetting(char list, char decimal) {
    s_state.settingList = list;
    s_state.settingDecimal = decimal;
}

INT4 mCheckSeparators(bool atStartup) {
    return mCheckSeparatorsWith(s_state.settingList, s_state.settingDecimal, atStartup);
}

INT4 mGetSeparatorWarningCode() {
    return s_state.code;
}

std::string mSeparatorWarningText(INT4 code, char badList, char badDecimal) {
    std::string text;
    for (const auto& [bit, message] : kWarningBits) {
        if ((code & bit) == 0)
            continue;
        std::string part = loadText(message);
        if (bit == 2)
            part = withCharacter(part, badList);
        else if (bit == 4)
            part = withCharacter(part, badDecimal);
        text += part;
    }
    return text;
}

void mShowSeparatorWarning() {
    if (mSeparatorWarningSwitch(2) == 0 || s_state.code == 0)
        return;
    host::showMessageBox(0, mSeparatorWarningText(s_state.code, s_state.badList, s_state.badDecimal),
                         loadText(9998), host::MB_OK);
    s_state.code = 0;
}

void mResetSeparatorCheck() {
    s_state = SeparatorState{};
}
