// The title of a new graph window: the text of the command's WTITLE when it has one, else the
// command that made the graph (or the comment after its "#"); a graph that a macro draws is
// titled with the command that ran the macro.
#include "graph/kit/graph_windows.h"
#include "support/data_session_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class GraphWindowTitle : public DataSessionTest {
protected:
    void SetUp() override {
        DataSessionTest::SetUp();
        mRegisterGraphCommands();
        mResetGraphWindows();
        folder_ = std::filesystem::temp_directory_path() / ("ksx_graph_title_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        setNumbers(1, {1, 2, 3, 4, 5});
        setNumbers(2, {2, 4, 5, 4, 6});
    }
    void TearDown() override {
        mResetGraphWindows();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        DataSessionTest::TearDown();
    }
    // Runs macro file `name` (its text given) by the command `call`, with `name` standing for
    // the file's quoted path in it.
    void invoke(const std::string& name, const std::string& text, const std::string& call) {
        const std::filesystem::path path = folder_ / (name + ".MAC");
        std::ofstream(path) << text;
        std::string line = call;
        line.replace(line.find(name), name.size(), "'" + path.string() + "'");
        if (run(line) == COMMAND_MACRO)
            mInvokeMacro();
    }
    static std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (const GraphWindowRecord& r : mGraphWindows())
            out.push_back(r.title);
        return out;
    }
    std::filesystem::path folder_;
};

TEST_F(GraphWindowTitle, CommandOrItsWindowTitle) {
    run("PLOT C2*C1");
    run("PLOT C2*C1;\n  WTITLE 'Growth of C2'.");
    run("PLOT C2*C1  # Growth by the comment");
    ASSERT_EQ(titles().size(), 3u) << sessionText();
    EXPECT_EQ(titles(), (std::vector<std::string>{"PLOT C2*C1", "Growth of C2", "Growth by the comment"}));
}

TEST_F(GraphWindowTitle, AMacrosGraphsAreTitledWithTheCommandThatRanIt) {
    invoke("pair",
           "GMACRO\nPAIR\nPLOT C2*C1\nPLOT C1*C2\nPLOT C2*C1;\n  WTITLE 'Own title'.\n"
           "ENDMACRO\n",
           "%pair");
    const std::string call = "%'" + (folder_ / "pair.MAC").string() + "'";
    ASSERT_EQ(titles().size(), 3u) << sessionText();
    EXPECT_EQ(titles(), (std::vector<std::string>{call, call, "Own title"}));
    // A command typed after the macro is its own title again.
    run("PLOT C2*C1");
    EXPECT_EQ(titles().back(), "PLOT C2*C1");
}

} // namespace
