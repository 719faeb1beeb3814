// The worksheet open and save commands make their file name the engine's current file name.
#include "command/statement_reader.h"
#include "commands/command_registration.h"
#include "files/conversion/worksheet_file_options.h"
#include "services/statement_state.h"
#include "support/cdl_fixture.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using ksxtest::CdlCommandTest;

std::string currentFileName() {
    return std::string(g_FreeReadState.fileNameText, static_cast<size_t>(g_FreeReadState.fileNameLength));
}

TEST_F(CdlCommandTest, WorksheetCommandsSetTheCurrentFileName) {
    mRegisterFileCommands();
    const std::string missing = "no-such-folder-" + std::to_string(::getpid()) + "/in.csv";
    const std::string present = "names-" + std::to_string(::getpid()) + ".csv";
    std::ofstream(present) << "x,y\n1,2\n";
    const std::string saved = "no-such-folder-" + std::to_string(::getpid()) + "/out.KSW";
    struct Case {
        std::string command, expected;
    };
    const Case cases[] = {
        // A file that does not open is refused before it becomes the current file name.
        {"WOPEN \"" + missing + "\".", ""},
        {"WOPEN \"" + present + "\";\nMERGE.", present},
        // The save takes the name as given, before FTYPE changes its extension.
        {"WSAVE \"" + saved + "\";\nFTYPE;\nTEXT.", saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        mSetFileNameText("before", 6);
        const std::string out = run(c.command);
        SCOPED_TRACE(out);
        EXPECT_EQ(currentFileName(), c.expected);
    }
    std::remove(present.c_str());
}

} // namespace
