// Entry point of the graph editor ksx13ge: the program's graph windows on their own, for editing
// graph files outside a session's work. It runs on the same graph library, engine and window
// front end as ksx13: the graph file named on its command line opens in a graph window, where the
// graph's edit mode, drawing tools, Save Graph As, Print Graph and Copy Graph work as they do in
// the program; Edit > Paste Graph opens a graph copied in another program. The editor needs a
// display (it has no console session); "--help" prints the usage, an unknown option or a file that
// is not a graph file is refused with status 2.
#include "app/session/window_session.h"
#include "app/startup/app_startup.h"
#include "app/startup/program_text.h"
#include "app/startup/release.h"
#include "commands/command_registration.h"
#include "graph/files/graph_export.h"
#include "graph/requests/graph_request.h"
#include "host/front/front_end_loader.h"
#include "host/sys/disk_names.h"
#include "host/sys/process.h"
#include "messages/message_ids.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

int main(int argc, char** argv) {
    mKeepDrawnGraphs(false); // graphs drawn are not kept for reading back (what tests do)
    // A save larger than the file-size limit fails with its message; the session goes on.
    host::ignoreFileSizeLimitSignal();
    std::string file;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (options && arg[0] == '-' && arg[1] != '\0') {
            if (std::strcmp(arg, "--") == 0) {
                options = false;
                continue;
            }
            if (std::strcmp(arg, "--version") == 0) {
                std::printf("%s Graph Editor Release %s\n", ksx::kProgramName, ksx::kRelease);
                return 0;
            }
            if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
                std::fputs(mProgramText(STR_GRAPH_EDITOR_USAGE).c_str(), stdout);
                return 0;
            }
            std::fprintf(stderr, "%s\n\n%s", mProgramText(STR_GRAPH_EDITOR_UNKNOWN_OPTION, arg).c_str(),
                         mProgramText(STR_GRAPH_EDITOR_USAGE).c_str());
            return 2;
        }
        if (!file.empty()) {
            std::fprintf(stderr, "%s\n", mProgramText(STR_GRAPH_EDITOR_ONE_FILE).c_str());
            return 2;
        }
        file = host::programPath(arg);
    }
    // Only a graph file is handed to the start-up, which opens it in a graph window.
    if (!file.empty() && !IsKestrixGraph(file)) {
        std::fprintf(stderr, "%s\n", mProgramText(STR_GRAPH_EDITOR_NOT_GRAPH, file).c_str());
        return 2;
    }
    try {
        mRegisterAllCommands();
#ifdef KSX_WITH_WINDOWS
        if (host::front::displayNamed()) {
            std::string why;
            if (host::front::WindowFrontEnd* frontEnd = host::front::loadWindowFrontEnd(argc, argv, why)) {
                mSetGraphEditorWindows(true);
                const int code =
                    mRunWindowSession(file.empty() ? file : "\"" + file + "\"", *frontEnd, mProgramRun());
                delete frontEnd;
                return code;
            }
        }
#endif
        std::fprintf(stderr, "%s\n", mProgramText(STR_GRAPH_EDITOR_NO_DISPLAY).c_str());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s\n", mProgramText(MSG_OUT_OF_MEMORY).c_str());
        return 1;
    }
}
