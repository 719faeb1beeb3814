// Graphs kept in a project across processes: the program (`ksx13 --console`, where graphs are
// documents without frames) saves a project with two graphs, a second run opens it and saves it
// again, and the test process opens that project and finds the graphs with their titles, their
// order, their pictures and the worksheet they go with.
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

class ProjectGraphsTest : public FileSessionFixture {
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

TEST_F(ProjectGraphsTest, ConsoleGraphsGoThroughAProjectSavedAndOpenedByTheProgram) {
    ASSERT_TRUE(runProgram(folder, "GPRO.\nSET C1\n1 2 2 3 3 3 4\nEND\nSET C2\n5 6 6 7\nEND\n"
                                   "NAME C1 'Heights'\nHISTOGRAM C1\nHISTOGRAM C2\n"
                                   "SAVE 'first';\nPROJECT.\nSTOP\n"));
    ASSERT_TRUE(runProgram(folder, "RETRIEVE 'first';\nPROJECT.\nSAVE 'second';\nPROJECT.\nSTOP\n"));

    const std::vector<StoredGraph> first = storedGraphs(path("first.KPJ"));
    const std::vector<StoredGraph> second = storedGraphs(path("second.KPJ"));
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        // The picture comes back as it was saved, with the worksheet it was drawn from.
        NativeGraphBlock parts;
        ASSERT_TRUE(mParseNativeGraphBlock(second[i].block, parts)) << second[i].storage;
        EXPECT_EQ(parts.file.substr(0, 6), ";; HMF");
        EXPECT_EQ(second[i].storage, first[i].storage);
        // The same picture: an opened graph file may list a segment's children in another
        // order, so the sizes and the title are compared.
        NativeGraphBlock before;
        ASSERT_TRUE(mParseNativeGraphBlock(first[i].block, before));
        EXPECT_EQ(parts.title, before.title);
        EXPECT_EQ(parts.file.size(), before.file.size()) << second[i].storage;
        EXPECT_EQ(second[i].linkedWorksheet, "Worksheet 1");
    }
    EXPECT_EQ(first[0].storage, "HISTOGRAM_C1_1");
    EXPECT_EQ(first[1].storage, "HISTOGRAM_C2_2");

    // This process opens the project: the graphs are open again in their order, with their
    // titles, and go with the worksheet of the project.
    ASSERT_EQ(mOpenProject(path("second.KPJ"), false), 0);
    const std::vector<GraphWindowRecord>& graphs = mGraphWindows();
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_EQ(graphs[0].title, "HISTOGRAM C1");
    EXPECT_EQ(graphs[1].title, "HISTOGRAM C2");
    ASSERT_EQ(CmGraphDoc::nGraphs(), 2);
    EXPECT_EQ(CmGraphDoc::vcmGraphs[0], graphs[0].doc);
    const OwnerId sheet = mFindWorksheetByTitle("Worksheet 1");
    ASSERT_NE(sheet, 0u);
    for (const GraphWindowRecord& r : graphs)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ged::mGetAssociate(r.doc->mGetViewHandle())), sheet) << r.title;
    NativeGraphBlock stored;
    ASSERT_TRUE(mParseNativeGraphBlock(second[0].block, stored));
    EXPECT_EQ(mGraphFileText(0).size(), stored.file.size());
}

} // namespace
