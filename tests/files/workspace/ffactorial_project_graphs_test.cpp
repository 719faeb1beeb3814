// The effects plots of FFactorial kept in a project across processes: the program draws the
// normal plot and the Pareto chart of an unreplicated 2^4 and saves a project, a second run opens
// it and saves it again, and the test process opens that project and finds both graphs with
// their titles and pictures.
#include "files/file_manager.h"
#include "files/workspace/stream_words.h"
#include "graph/files/graph_data_object.h"
#include "graph/files/graph_export.h"
#include "graph/files/graph_transfer.h"
#include "graph/kit/graph_windows.h"
#include "graphdoc/graph_doc.h"
#include "host/storage/storage.h"
#include "support/file_session_fixture.h"
#include "support/program_run.h"
#include "support/stored_graphs.h"
#include "support/test_paths.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FFactorialProjectGraphsTest : public FileSessionFixture {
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

TEST_F(FFactorialProjectGraphsTest, EffectsPlotsGoThroughAProjectSavedAndOpenedByTheProgram) {
    ASSERT_TRUE(runProgram(folder, "SET C1\n8(-1 1)\nEND\nSET C2\n4(-1 -1 1 1)\nEND\n"
                                   "SET C3\n2(-1 -1 -1 -1 1 1 1 1)\nEND\nSET C4\n8(-1) 8(1)\nEND\n"
                                   "SET C5\n45 71 48 65 68 60 80 65 43 100 45 104 75 86 70 96\nEND\n"
                                   "FFACTORIAL C5 = C1|C2|C3|C4;\n  GEFFECTS;\n  GPARETO.\n"
                                   "SAVE 'first';\nPROJECT.\nSTOP\n"));
    ASSERT_TRUE(runProgram(folder, "RETRIEVE 'first';\nPROJECT.\nSAVE 'second';\nPROJECT.\nSTOP\n"));
    const std::vector<StoredGraph> first = storedGraphs(path("first.KPJ"));
    const std::vector<StoredGraph> second = storedGraphs(path("second.KPJ"));
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        NativeGraphBlock before, after;
        ASSERT_TRUE(mParseNativeGraphBlock(first[i].block, before));
        ASSERT_TRUE(mParseNativeGraphBlock(second[i].block, after));
        EXPECT_EQ(after.title, before.title);
        EXPECT_EQ(after.file.size(), before.file.size());
        EXPECT_EQ(second[i].linkedWorksheet, "Worksheet 1");
    }
    ASSERT_EQ(mOpenProject(path("second.KPJ"), false), 0);
    const std::vector<GraphWindowRecord>& graphs = mGraphWindows();
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_NE(graphs[0].title.find("Effects Plot for C5"), std::string::npos) << graphs[0].title;
    EXPECT_NE(graphs[1].title.find("Effects Pareto for C5"), std::string::npos) << graphs[1].title;
    EXPECT_NE(mGraphFileText(0).find("Normal Probability Plot of the Effects"), std::string::npos);
}

} // namespace
