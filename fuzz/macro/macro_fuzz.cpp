// Fuzz target: the input is the text of a macro file. It is compiled routine by routine (the
// statement reader, the line scanner, the block structure compiler, the label pass and the call
// targets), and every line is also read as the list of a DO statement. Nothing may crash, leak
// or read outside its buffers.
#include "app/startup/engine_reset.h"
#include "command/macro/macro_compiler.h"
#include "command/macro/macro_do_list.h"
#include "command/macro/macro_errors.h"
#include "command/macro/macro_invocation_check.h"
#include "host/win/msgbox.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/session_link.h"
#include "worksheet/workbook.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Session output is checked for what it reads, not kept.
class DiscardingLink final : public SessionLink {
public:
    void appendPendingOutput(std::string_view, bool) override {}
    void collectErrorText(std::string_view, bool) override {}
    bool commandsEnabled() override { return true; }
    bool yieldAndCheckBreak() override { return false; }
    bool readReplyLine(std::string&) override { return false; }
    void activateSessionWindow() override {}
    void interruptQueuedCommands() override {}
    void echoPendingCommand() override {}
    void goToEnd() override {}
    void setOutputTitleText(std::string_view) override {}
    void setOutputSectionKind(INT4) override {}
};

DiscardingLink g_link;

void setUp() {
    host::setMessageBoxResponder(
        [](const host::MessageBoxRequest& box) { return host::defaultAnswer(box.type); });
    mResetEngineState();
    mSetSessionLink(&g_link);
    mAddWorksheet(1);
}

void clearState() {
    mResetMacroErrors();
    mClearMessages();
    mSetErrorCount(0);
    g_iMacroLevel = -99;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        setUp();
        ready = true;
    }
    std::vector<std::string> lines;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty() && lines.size() < 400) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    clearState();
    std::size_t next = 0;
    const MacroLineSource source = [&](std::string& line) {
        if (next >= lines.size())
            return false;
        line = lines[next++];
        return true;
    };
    MacroProgram program;
    program.files.push_back({"FUZZ", {}});
    mMacroCompileFile(source, program.files[0]);
    clearState();
    mMacroResolveCalls(program, 0);
    for (const std::string& line : lines) {
        clearState();
        MacroDoState state;
        bool more = mMacroStartDo({"DO K1 = " + line, "1 2", "3"}, state);
        for (int n = 0; more && n < 50; ++n)
            more = mMacroAdvanceDo({"DO K1 = " + line, "1 2", "3"}, state);
    }
    // The same lines as an invoking statement.
    clearState();
    if (!lines.empty()) {
        std::vector<std::string> statement = lines;
        statement.front() = "%FUZZ " + statement.front();
        mMacroCheckInvocation(statement);
    }
    clearState();
    return 0;
}
