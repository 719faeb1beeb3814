// Edits of a graph's objects are kept by the project: a child process plots, draws objects with
// the mouse, edits them (move, rotate, resize, colour, line type, arrow heads, font, text,
// delete, duplicate, paste) and saves the project; the test process, which never held that graph,
// retrieves the project and finds the annotation segments exactly as the child left them. A point
// clicked and coloured in a plot of 10^4 points (held as a marker list) comes back the same way.
#include "commands/command_registration.h"
#include "files/file_commands.h"
#include "graph/commands/graph_commands.h"
#include "graph/files/graph_data_object.h"
#include "graph/files/graph_transfer.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_edit_ops.h"
#include "graphdoc/graph_mouse.h"
#include "host/gfx/gfx.h"
#include "support/command_session.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace gfx = host::gfx;

namespace {

class EditedGraphProjectTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterDataCommands();
        mRegisterFileCommands();
        mRegisterGraphCommands();
    }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-edited-" + std::to_string(::getpid()));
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
    bool editAndSave() {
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
        ged::mSetNewTextAsker([](std::string& text) {
            text = "Note";
            return true;
        });
        drag(ged::GE_TOOL_RECTANGLE, 120, 100, 260, 180);
        ged::mGERotate(doc, 30);
        drag(ged::GE_TOOL_ELLIPSE, 300, 100, 380, 150);
        ged::mResizeObject(doc, 0, {0.1f, 0.5f, 0}, {0.4f, 0.3f, 0});
        ged::mChangeColor(doc, 3, 4);
        drag(ged::GE_TOOL_LINE, 50, 60, 200, 220);
        ged::mChangeType(doc, 2, 3);
        ged::mChangeArrowDirection(doc, 1);
        ged::mGEMoveSelection(doc, 0.05f, -0.1f);
        drag(ged::GE_TOOL_MARKER, 300, 200, 300, 200);
        ged::mGEDelete(doc);
        drag(ged::GE_TOOL_TEXT, 100, 250, 300, 290);
        ged::mChangeType(doc, 0, 0);
        ged::mSetNewTextAsker([](std::string& text) {
            text = "Edited note that runs on";
            return true;
        });
        ged::mEditGeometry(doc);
        ged::mGEDuplicate(doc);
        ged::mGECopyToClipboard(doc);
        ged::mGEPasteFromClipboard(doc);
        doc->mClearSelection();
        std::ofstream("expected.txt") << gfx::dumpTree("?Current/annotation");
        run({"SAVE 'proj';", "PROJECT."});
        return fs::exists("proj.KPJ");
    }

    bool editInAnotherProcess() {
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0)
            ::_exit(editAndSave() ? 0 : 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The child's part with a plot of 10^4 points, whose markers are one marker list: the point
    // of row 777 clicked and coloured; the plot's points as they were left, in expected.txt.
    bool editOnePointAndSave() {
        std::vector<double> x, y;
        for (int i = 0; i < 10000; ++i) {
            x.push_back(i % 100);
            y.push_back(i / 100);
        }
        setColumn(1, x);
        setColumn(2, y);
        run({"PLOT C2*C1"});
        CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph();
        const std::string points = pointsPath();
        if (doc == nullptr || points.empty())
            return false;
        doc->mSwitchModes(GRAPH_MODE_EDIT);
        gfx::beginContentsSearch(points, "geometry");
        gfx::ContentsItem item;
        const bool found = gfx::findContents(item);
        gfx::endContentsSearch();
        const auto list = found ? gfx::showGeometry(item.key) : std::nullopt;
        if (!list || list->kind != gfx::Kind::MarkerList || list->points.size() != 10000)
            return false;
        gfx::openSegment(points);
        const auto pixel = gfx::convertPosition("object", {list->points[776]}, "outer pixels");
        gfx::closeSegment();
        const INT4 px = static_cast<INT4>(std::lround(pixel[0].x)),
                   py = static_cast<INT4>(std::lround(pixel[0].y));
        ged::mGELButtonDown(doc, 0, px, py);
        ged::mGELButtonUp(doc, 0, px, py);
        if (doc->mGetSelection().size() != 1)
            return false;
        ged::mChangeColor(doc, 1, 3);
        doc->mClearSelection();
        std::ofstream("expected.txt") << gfx::dumpTree(points);
        run({"SAVE 'points';", "PROJECT."});
        return fs::exists("points.KPJ");
    }

    static std::string pointsPath() {
        std::string path;
        gfx::beginSegmentSearch("?Current/Figure*/Object/*/Symbol*/Points");
        gfx::findSegment(path);
        gfx::endSegmentSearch();
        return path;
    }

    bool editOnePointInAnotherProcess() {
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0)
            ::_exit(editOnePointAndSave() ? 0 : 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    fs::path folder, oldFolder;
};

TEST_F(EditedGraphProjectTest, APointEditedInAPlotOfManyPointsComesBackWithTheProject) {
    ASSERT_TRUE(editOnePointInAnotherProcess());
    std::ifstream in("expected.txt");
    std::stringstream want;
    want << in.rdbuf();
    // the point in a segment of its own with its row and colour, the others in two lists
    ASSERT_NE(want.str().find("user value: 777"), std::string::npos);
    ASSERT_NE(want.str().find("marker list 776:"), std::string::npos);
    ASSERT_NE(want.str().find("marker list 9223:"), std::string::npos);
    run({"RETRIEVE 'points';", "PROJECT."});
    ASSERT_EQ(mGraphWindows().size(), 1u);
    CmGraphDoc::mSetCurrentGraph(mGraphWindows()[0].doc);
    EXPECT_EQ(gfx::dumpTree(pointsPath()), want.str());
}

TEST_F(EditedGraphProjectTest, EditedObjectsComeBackWithTheProjectInAnotherProcess) {
    ASSERT_TRUE(editInAnotherProcess());
    std::ifstream in("expected.txt");
    std::stringstream want;
    want << in.rdbuf();
    ASSERT_NE(want.str().find("Edited note"), std::string::npos) << want.str();
    ASSERT_TRUE(mGraphWindows().empty());
    run({"RETRIEVE 'proj';", "PROJECT."});
    ASSERT_EQ(mGraphWindows().size(), 1u);
    CmGraphDoc::mSetCurrentGraph(mGraphWindows()[0].doc);
    EXPECT_EQ(gfx::dumpTree("?Current/annotation"), want.str());
    // The objects come back editable: Select All takes them, and an edit is undone exactly.
    CmGraphDoc* doc = mGraphWindows()[0].doc;
    doc->mSwitchModes(GRAPH_MODE_EDIT);
    doc->mClearSelection();
    gfx::beginSegmentSearch("?Current/annotation/*");
    std::string first;
    gfx::findSegment(first);
    gfx::endSegmentSearch();
    gfx::beginContentsSearch(first, "geometry");
    gfx::ContentsItem item;
    ASSERT_TRUE(gfx::findContents(item));
    gfx::endContentsSearch();
    ged::mSelectObject(doc, static_cast<INT4>(item.key));
    EXPECT_TRUE(ged::mGEMoveSelection(doc, 0.2f, 0.2f));
    EXPECT_NE(gfx::dumpTree("?Current/annotation"), want.str());
    EXPECT_TRUE(ged::mGEUndo(doc));
    EXPECT_EQ(gfx::dumpTree("?Current/annotation"), want.str());
}

} // namespace
