// Objects drawn into a graph with the mouse are kept by the project: a child process plots, draws
// a rectangle, a marker and a line where the pointer goes and saves the project; the test
// process, which never held that graph, retrieves the project and finds the three objects at the
// same places.
#include "commands/command_registration.h"
#include "files/file_commands.h"
#include "graph/commands/graph_commands.h"
#include "graph/files/graph_data_object.h"
#include "graph/files/graph_transfer.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_mouse.h"
#include "host/gfx/gfx.h"
#include "support/command_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace gfx = host::gfx;

namespace {

// The annotation objects of the current graph, one line each: kind and points.
std::string annotationObjects() {
    std::vector<std::string> paths;
    gfx::beginSegmentSearch("?Current/annotation/*");
    for (std::string path; gfx::findSegment(path);)
        paths.push_back(path);
    gfx::endSegmentSearch();
    std::ostringstream out;
    for (const std::string& path : paths) {
        gfx::beginContentsSearch(path, "geometry");
        gfx::ContentsItem item;
        while (gfx::findContents(item))
            if (const auto geometry = gfx::showGeometry(item.key)) {
                out << gfx::kindName(geometry->kind);
                for (const gfx::Point& p : geometry->points) {
                    char text[64];
                    std::snprintf(text, sizeof text, " (%.4f %.4f)", p.x, p.y);
                    out << text;
                }
                out << "\n";
            }
        gfx::endContentsSearch();
    }
    return out.str();
}

class DrawnObjectsProjectTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterDataCommands();
        mRegisterFileCommands();
        mRegisterGraphCommands();
    }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-drawn-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        oldFolder = fs::current_path();
        fs::current_path(folder);
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mRegisterGraphTransferExports();
    }
    void TearDown() override {
        mResetGraphWindows();
        CommandSessionTest::TearDown();
        fs::current_path(oldFolder);
        fs::remove_all(folder);
    }

    // The child's part.
    bool drawAndSave() {
        run({"SET C1", "1 2 3 4 5 6", "END", "SET C2", "2 6 3 5 1 4", "END", "PLOT C2*C1"});
        CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph();
        if (doc == nullptr)
            return false;
        doc->mSwitchModes(GRAPH_MODE_EDIT);
        const auto drag = [doc](INT4 tool, INT4 x0, INT4 y0, INT4 x1, INT4 y1) {
            doc->mSetTool(tool);
            ged::mGELButtonDown(doc, 0, x0, y0);
            if (x1 != x0 || y1 != y0)
                ged::mGEMouseMove(doc, 0, x1, y1);
            ged::mGELButtonUp(doc, 0, x1, y1);
        };
        drag(ged::GE_TOOL_RECTANGLE, 120, 100, 260, 180);
        drag(ged::GE_TOOL_MARKER, 300, 200, 300, 200);
        drag(ged::GE_TOOL_LINE, 50, 60, 200, 220);
        const std::string objects = annotationObjects();
        std::ofstream("expected.txt") << objects;
        run({"SAVE 'proj';", "PROJECT."});
        return fs::exists("proj.KPJ") && std::count(objects.begin(), objects.end(), '\n') == 3;
    }

    bool drawInAnotherProcess() {
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0)
            ::_exit(drawAndSave() ? 0 : 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    fs::path folder, oldFolder;
};

TEST_F(DrawnObjectsProjectTest, DrawnObjectsComeBackWithTheProjectInAnotherProcess) {
    ASSERT_TRUE(drawInAnotherProcess());
    std::ifstream in("expected.txt");
    std::stringstream want;
    want << in.rdbuf();
    ASSERT_NE(want.str().find("polygon"), std::string::npos) << want.str();
    ASSERT_TRUE(mGraphWindows().empty());
    run({"RETRIEVE 'proj';", "PROJECT."});
    ASSERT_EQ(mGraphWindows().size(), 1u);
    CmGraphDoc::mSetCurrentGraph(mGraphWindows()[0].doc);
    EXPECT_EQ(annotationObjects(), want.str());
    // The graph comes back editable: the mouse draws into it again.
    EXPECT_TRUE(mGraphWindows()[0].doc->mIsEditable());
}

} // namespace
