// A contour plot kept in a project across processes: one run of the program (`ksx13 --console`)
// draws a filled contour plot of a small grid and saves the project, a second run opens it and
// saves it again, and this process opens that project and finds the graph with its title and
// the same picture, its filled bands and contour lines included.
#include "files/file_manager.h"
#include "graph/files/graph_data_object.h"
#include "graph/files/graph_export.h"
#include "graph/files/graph_transfer.h"
#include "graph/kit/graph_windows.h"
#include "host/storage/storage.h"
#include "support/file_session_fixture.h"
#include "support/program_run.h"
#include "support/stored_graphs.h"
#include "support/test_paths.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The native blocks of the graphs stored in a project file, in the order of their storages.
std::vector<std::string> storedBlocks(const std::string& path) {
    std::vector<std::string> out;
    for (const StoredGraph& g : storedGraphs(path))
        out.push_back(g.block);
    return out;
}

std::size_t occurrences(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class ProjectContourTest : public FileSessionFixture {
protected:
    void SetUp() override {
        FileSessionFixture::SetUp();
        mRegisterGraphTransferExports();
    }
    void TearDown() override {
        mResetGraphWindows();
        FileSessionFixture::TearDown();
    }
};

TEST_F(ProjectContourTest, FilledContourPlotGoesThroughAProjectSavedAndOpenedByTheProgram) {
    // a 4 x 4 grid of z = x * y
    ASSERT_TRUE(runProgram(folder, "GPRO.\nSET C1\n1 2 3 4 1 2 3 4 1 2 3 4 1 2 3 4\nEND\n"
                                   "SET C2\n1 1 1 1 2 2 2 2 3 3 3 3 4 4 4 4\nEND\nLET C3 = C1 * C2\n"
                                   "CONTOUR C3*C2*C1;\n  AREA;\n  CONNECT.\n"
                                   "SAVE 'first';\nPROJECT.\nSTOP\n"));
    ASSERT_TRUE(runProgram(folder, "RETRIEVE 'first';\nPROJECT.\nSAVE 'second';\nPROJECT.\nSTOP\n"));
    const std::vector<std::string> first = storedBlocks(path("first.KPJ"));
    const std::vector<std::string> second = storedBlocks(path("second.KPJ"));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    NativeGraphBlock before, after;
    ASSERT_TRUE(mParseNativeGraphBlock(first[0], before));
    ASSERT_TRUE(mParseNativeGraphBlock(second[0], after));
    EXPECT_EQ(after.title, before.title);
    EXPECT_EQ(after.file.size(), before.file.size());
    // the bands and the lines are in the stored picture
    EXPECT_GT(occurrences(before.file, "Area"), 1u);
    EXPECT_GT(occurrences(before.file, "Connect"), 1u);

    ASSERT_EQ(mOpenProject(path("second.KPJ"), false), 0);
    ASSERT_EQ(mGraphWindows().size(), 1u);
    EXPECT_EQ(mGraphWindows()[0].title, before.title);
    EXPECT_EQ(mGraphFileText(0).size(), after.file.size());
}

} // namespace
