#include "services/engine_support.h"

#include "host/sys/disk_names.h"

#include "base/engine_text.h"
#include "host/sys/user_text.h"
#include "host/text/cp1252.h"
#include "host/win/msgbox.h"
#include "services/ksx_message.h"
#include "services/session_link.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <thread>

volatile std::sig_atomic_t g_bUserBreak = 0;

namespace {

volatile std::sig_atomic_t g_floatingPointError = 0;
PauseHandler g_pauseHandler = nullptr;

constexpr const char* kCaption = "KESTRIX";

INT4 test(std::string_view text, bool (*predicate)(char)) {
    return !text.empty() && predicate(text[0]) ? 1 : 0;
}

int ask(const std::string& text, unsigned type) {
    return host::showMessageBox(host::activeWindow(), text, kCaption, type);
}

// A text in the user's locale (UTF-8) as the system's Windows-1252 text.
std::string fromLocale(const char* text) {
    return host::utf8ToCp1252(text != nullptr ? text : "").value_or(std::string());
}

} // namespace

// ---- Program-wide flags ----

INT4 mGetUserBreak() {
    return g_bUserBreak != 0 ? 1 : 0;
}

void mClearUserBreak() {
    g_bUserBreak = 0;
}

void mSetFloatingPointError(INT4 code) {
    g_floatingPointError = code;
}

INT4 mTakeFloatingPointError() {
    const INT4 code = g_floatingPointError;
    g_floatingPointError = 0;
    return code;
}

INT4 mGetFloatingPointError() {
    return g_floatingPointError;
}

void mResetIERROR() {
    mClearMessages();
}

// ---- Character and locale services ----

void mGetInputDecimalByRef(char& c) {
    c = mGetInputDecimal();
}
void mGetOutputDecimalByRef(char& c) {
    c = mGetOutputDecimal();
}
void mGetInputListSeparatorByRef(char& c) {
    c = mGetInputListSeparator();
}
void mGetOutputListSeparatorByRef(char& c) {
    c = mGetOutputListSeparator();
}

void mSetInputDecimalByRef(std::string_view text) {
    if (!text.empty())
        mSetInputDecimal(text[0]);
}
void mSetInputListSeparatorByRef(std::string_view text) {
    if (!text.empty())
        mSetInputListSeparator(text[0]);
}
void mSetOutputDecimalByRef(std::string_view text) {
    if (!text.empty())
        mSetOutputDecimal(text[0]);
}
void mSetOutputListSeparatorByRef(std::string_view text) {
    if (!text.empty())
        mSetOutputListSeparator(text[0]);
}

INT4 mIsCharAlphaByRef(std::string_view text) {
    return test(text, mIsCharAlpha);
}
INT4 mIsCharAlphaNumericByRef(std::string_view text) {
    return test(text, mIsCharAlphaNumeric);
}
INT4 mIsCharDigitByRef(std::string_view text) {
    return test(text, mIsCharDigit);
}
INT4 mIsCharColumnAbbrByRef(std::string_view text) {
    return test(text, mIsCharColumnAbbr);
}
INT4 mIsCharMatrixAbbrByRef(std::string_view text) {
    return test(text, mIsCharMatrixAbbr);
}
INT4 mIsCharKonstantAbbrByRef(std::string_view text) {
    return test(text, mIsCharKonstantAbbr);
}
void mGetColumnAbbrByRef(char& c) {
    c = mGetColumnAbbr();
}
void mGetMatrixAbbrByRef(char& c) {
    c = mGetMatrixAbbr();
}
void mGetKonstantAbbrByRef(char& c) {
    c = mGetKonstantAbbr();
}

char mUpperFirstCharByRef(std::string_view text) {
    return text.empty() ? ' ' : mToUpper(text[0]);
}

void mGetMonthNameByRef(const INT4& n, char* text, INT4 length) {
    if (n < 1 || n > 12 || text == nullptr || length <= 0)
        return;
    locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        user = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    std::string name;
    if (user != static_cast<locale_t>(0)) {
        name = fromLocale(nl_langinfo_l(static_cast<nl_item>(MON_1 + n - 1), user));
        freelocale(user);
    }
    const size_t count = std::min(name.size(), static_cast<size_t>(length));
    std::memset(text, ' ', static_cast<size_t>(length));
    std::memcpy(text, name.data(), count);
}

namespace {
INT4 g_separatorWarning = 1;
}

INT4 mSeparatorWarningSwitch(INT4 mode) {
    if (mode == 0 || mode == 1)
        g_separatorWarning = mode;
    else if (mode == 3)
        g_separatorWarning = g_separatorWarning != 0 ? 0 : 1;
    return g_separatorWarning;
}

// ---- Text tests ----

INT4 mMatchWordIgnoreBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos || text.size() - first < 4)
        return 0;
    const std::string_view word = text.substr(first, 4);
    const bool end = mToUpper(word[0]) == 'E' && mToUpper(word[1]) == 'N' && mToUpper(word[2]) == 'D';
    return end && word[3] == ' ' ? 1 : 0;
}

// ---- Session window ----

INT4 mAreSessionCommandsEnabled() {
    return mSessionLink().commandsEnabled() ? 1 : 0;
}

void mActivateSessionWindow() {
    mSessionLink().activateSessionWindow();
}

// ---- User interaction ----

INT4 mConfirmLongCalculation() {
    const int answer = ask("Due to the large number of free predictor variables, the calculation may take a "
                           "long time.  Do you want to proceed with the calculation?",
                           host::MB_YESNO);
    return answer == host::IDYES ? 1 : 0;
}

INT4 mConfirmReplaceFile(std::string_view name) {
    const std::string text = "Replace " + std::string(name) + " ?";
    // No is the default: where nobody can answer, the file is kept.
    return ask(text, host::MB_YESNO | host::MB_ICONQUESTION | host::MB_DEFBUTTON2) == host::IDYES ? 1 : 0;
}

INT4 mCheckKeyboardInput() {
    if (mAreSessionCommandsEnabled() != 0)
        return 1;
    ask("This would require keyboard input while keyboard input is disabled.  You should select Enable "
        "Command Language from the Editor menu and try again.",
        host::MB_OK);
    return 0;
}

INT4 mCheckExecExtension(const INT4& kind, std::string_view name) {
    constexpr INT4 kExecFile = 3;
    constexpr unsigned kDefaultSecond = 0x100; // the second button (No) is the default
    if (kind != kExecFile)
        return 0;
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return 0;
    std::string extension(name.substr(dot));
    for (char& c : extension)
        c = mToLower(c);
    if (extension != ".mac")
        return 0;
    const std::string text = "The EXECUTE command is expecting a file name with the extension: .KSX and you "
                             "have specified " +
                             std::string(name) + ".  Do you wish to continue anyway?  ";
    return ask(text, host::MB_YESNO | kDefaultSecond) == host::IDYES ? 0 : 1;
}

void mPauseByRef(const INT4& seconds) {
    if (seconds > 0) {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        return;
    }
    if (g_pauseHandler != nullptr)
        g_pauseHandler();
}

void mSetPauseHandler(PauseHandler handler) {
    g_pauseHandler = handler;
}

// ---- Text files for the reader ----

struct TextReader {
    std::FILE* file = nullptr;
    host::UserTextDecoder decoder; // the file may be UTF-8 or Windows-1252
};

void mOpenTextReaderByRef(std::string_view name, TextReader*& handle, INT4& failed) {
    constexpr size_t kMaxName = 200;
    const std::string path(name.substr(0, std::min(name.size(), kMaxName)));
    std::string trimmed = path.substr(0, path.find_last_not_of(' ') + 1);
    handle = nullptr;
    failed = 1;
    std::FILE* file = trimmed.empty() ? nullptr : std::fopen(host::diskPath(trimmed).c_str(), "rb");
    if (file == nullptr)
        return;
    handle = new TextReader{file, host::UserTextDecoder{}};
    failed = 0;
}

void mReadTextLineByRef(TextReader* handle, char* text, INT4 length, INT4& atEnd) {
    constexpr INT4 kMaxLine = 1000;
    atEnd = 1;
    if (handle == nullptr || handle->file == nullptr || text == nullptr || length <= 0)
        return;
    std::string line;
    int c = std::fgetc(handle->file);
    if (c == EOF)
        return;
    while (c != EOF && c != '\n') {
        if (c != '\r' && line.size() < static_cast<size_t>(kMaxLine))
            line += static_cast<char>(c);
        c = std::fgetc(handle->file);
    }
    atEnd = 0;
    handle->decoder.decodeInPlace(line);
    std::memset(text, ' ', static_cast<size_t>(length));
    std::memcpy(text, line.data(), std::min(line.size(), static_cast<size_t>(length)));
}

void mCloseTextReaderByRef(TextReader*& handle) {
    if (handle == nullptr)
        return;
    if (handle->file != nullptr)
        std::fclose(handle->file);
    delete handle;
    handle = nullptr;
}

void mRewindTextReaderByRef(TextReader* handle) {
    if (handle != nullptr && handle->file != nullptr) {
        std::rewind(handle->file);
        handle->decoder.restart();
    }
}

void mResetEngineSupport() {
    g_bUserBreak = 0;
    g_floatingPointError = 0;
}
