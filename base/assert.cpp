#include "base/assert.h"

#include "base/printf_format.h"
#include "host/exports/exports.h"
#include "host/resource/strings.h"
#include "host/sys/process.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

namespace {

bool s_boxPending = false;
char s_libAssertBuffer[1025];

std::string activeTitle() {
    std::string title = host::windowTitle(host::activeWindow());
    if (title.size() > 127)
        title.resize(127);
    return title;
}

std::string assertMessageText(int id) {
    std::string text;
    host::loadString(static_cast<uint32_t>(id), text);
    return text;
}

} // namespace

bool mAssert(const char* expression, const char* file, unsigned line, bool fatal, bool) {
    if (expression && *expression && file && *file) {
        std::string text = zul::formatPrintf(assertMessageText(MSG_ASSERT_FAILURE),
                                             {expression, file, static_cast<uint64_t>(line)});
        std::string caption = activeTitle();
        mMessageBeep(0x10);
        mMessageBox(text.c_str(), caption.c_str(), 0x10);
    }
    if (fatal)
        host::fatalExit(-1);
    return false;
}

bool mLIBAssert(const char* expression, const char* callerFile, LONG32 callerLine, const char* libFile,
                LONG32 libLine) {
    std::string text = zul::formatPrintf(assertMessageText(MSG_LIB_ASSERT_FAILURE),
                                         {expression ? expression : "", callerFile ? callerFile : "",
                                          static_cast<int64_t>(callerLine), libFile ? libFile : "",
                                          static_cast<int64_t>(libLine)});
    size_t n = std::min<size_t>(text.size(), sizeof s_libAssertBuffer - 1);
    text.copy(s_libAssertBuffer, n);
    s_libAssertBuffer[n] = '\0';
    std::string caption = activeTitle();
    mMessageBeep(1);
    mMessageBox(s_libAssertBuffer, caption.c_str(), 0x10);
    return false;
}

const char* mLIBAssertText() {
    return s_libAssertBuffer;
}

int mMessageBox(const char* text, const char* caption, unsigned type) {
    host::WindowId owner = host::activeWindow();
    using AboutBoxQuery = bool (*)();
    auto aboutBoxExists = host::findExportAs<AboutBoxQuery>("mDoesAboutBoxExist");
    bool duringAbout = aboutBoxExists && aboutBoxExists();
    if (duringAbout) {
        owner = host::mainWindow();
        s_boxPending = true;
    }
    int answer = host::showMessageBox(owner, text ? text : "", caption ? caption : "", type);
    s_boxPending = false;
    return answer;
}

int mMessageBox(int stringId, const char* caption, unsigned type) {
    std::string text;
    if (stringId < 0 || !host::loadString(static_cast<uint32_t>(stringId), text))
        return 0;
    return mMessageBox(text.c_str(), caption, type);
}

bool mIsMessageBoxPending() {
    return s_boxPending;
}

void mMessageBeep(UINT4 type) {
    host::messageBeep(type);
}
