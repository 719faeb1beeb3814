// A control chart with graph subcommands kept in a project across processes: the program
// (`ksx13 --console`) draws an X-bar chart with its own title, a footnote, a reference line and
// two stamp rows and saves a project, a second run opens it and saves it again, and this process
// opens that project and finds the chart (titled by its command) with the texts of its elements.
#include "files/file_manager.h"
#include "graph/files/graph_data_object.h"
#include "graph/files/graph_export.h"
#include "graph/files/graph_transfer.h"
#include "graph/kit/graph_windows.h"
#include "support/file_session_fixture.h"
#include "support/program_run.h"
#include "support/test_paths.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string output(const fs::path& folder) {
    std::ifstream in(folder / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ChartGraphProjectTest : public FileSessionFixture {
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

TEST_F(ChartGraphProjectTest, AChartWithStampsAndAnnotationGoesThroughAProject) {
    const std::string chart =
        "SET C1\n26 30 54 25 70 52 51 26 67 18 21 29 17 12 18 35 30 36 36 21 24 18 10 43 28 15 26 27\n"
        "14 29 19 29 31 41 20 44 42 26 19 16 39 28 21 39 29 20 21 24 17 13 15 15 16 28\nEND\n"
        "NAME C1 'breaks'\nSET C2\n6(1) 6(2) 6(3) 6(4) 6(5) 6(6) 6(7) 6(8) 6(9)\nEND\n"
        "SET C3\n27(1) 27(2)\nEND\nNAME C3 'Wool'\n"
        "XBAR 'breaks' 6;\n  TITLE 'Breaks per loom';\n  FOOTNOTE 'warpbreaks';\n  REFERENCE 2 50;\n"
        "  STAMP 'Wool';\n  STAMP C2;\n    LABEL 'Loom no.';\n  TEST 1:8.\n";
    ASSERT_TRUE(runProgram(folder, chart + "SAVE 'charts';\nPROJECT.\nSTOP\n")) << output(folder);
    ASSERT_TRUE(runProgram(folder, "RETRIEVE 'charts';\nPROJECT.\nSAVE 'again';\nPROJECT.\nSTOP\n"))
        << output(folder);

    ASSERT_EQ(mOpenProject(path("again.KPJ"), false), 0);
    const std::vector<GraphWindowRecord>& graphs = mGraphWindows();
    ASSERT_EQ(graphs.size(), 1u);
    EXPECT_EQ(graphs[0].title, "XBAR 'breaks' 6");
    // the picture holds the chart's own texts and those of its subcommands
    const std::string file = mGraphFileText(0);
    for (const char* text :
         {"Breaks per loom", "warpbreaks", "Wool", "Loom no.", "UCL=43.044", "Mean=28.148"})
        EXPECT_NE(file.find(text), std::string::npos) << text;
    // the default title gave way to the chart's own
    EXPECT_EQ(file.find("X-bar Chart for"), std::string::npos);
}

} // namespace
