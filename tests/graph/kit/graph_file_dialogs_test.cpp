// The save and open dialogs of graph files as a user works them: the type decides the extension
// of a bare name and whether a graph file or a picture is written; an existing file is replaced
// only on Yes; the open dialog refuses a name that is no file and adds ".kgf" to a bare one.
#include "graph/files/graph_export.h"
#include "graph/files/graph_file_dialogs.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "host/sys/safe_file.h"
#include "host/win/file_dialog.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

class GraphFileDialogsTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        folder =
            std::filesystem::path(::testing::TempDir()) / ("ksx_graph_dialogs_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
        mSetupGraphLayout();
        mOpenDrawingSegment("Object/Data");
        const double x[2] = {0.3, 0.7}, y[2] = {0.4, 0.6};
        mDrawMarker(2, x, y);
        mCloseDrawingSegment();
        mCreateGraphSegments();
        saved = std::filesystem::current_path();
    }
    void TearDown() override {
        host::setFileDialogScript({});
        std::filesystem::current_path(saved);
        std::filesystem::remove_all(folder);
        SessionFixture::TearDown();
    }
    // The user: in the dialog's folder set to ours, does `act`.
    void user(std::function<void(host::FileDialog&)> act) {
        host::setFileDialogScript([this, act](host::FileDialog& d) {
            d.setFolder(folder.string());
            act(d);
        });
    }
    static std::string head(const std::string& file, size_t n) {
        std::string bytes;
        host::readWholeFile(file, bytes);
        return bytes.substr(0, n);
    }
    std::filesystem::path folder, saved;
};

TEST_F(GraphFileDialogsTest, TheChosenTypeGivesTheExtensionAndWhatIsWritten) {
    struct Case {
        int type;
        const char* typed;
        const char* file;
        INT4 result;
        std::string magic;
    };
    const Case cases[] = {
        {1, "g", "g.kgf", 1, ""}, // the caller writes the graph file
        {2, "j", "j.jpg", 0, "\xFF\xD8\xFF"},
        {4, "p", "p.png", 0, "\x89PNG"},
        {7, "t", "t.tif", 0, "II*"},
        {10, "b", "b.bmp", 0, "BM"},
        {4, "named.PNG", "named.PNG", 0, "\x89PNG"}, // a name with its own extension keeps it
    };
    for (const Case& c : cases) {
        user([&](host::FileDialog& d) {
            d.chooseType(c.type);
            d.typeName(c.typed);
            d.pressOk();
        });
        std::string path;
        EXPECT_EQ(mGetSaveGraphFileName(0, path), c.result) << c.typed;
        EXPECT_EQ(path, (folder / c.file).string()) << c.typed;
        EXPECT_EQ(mLastSaveGraphFormat(), c.type) << c.typed;
        if (!c.magic.empty())
            EXPECT_EQ(head(path, c.magic.size()), c.magic) << c.typed;
        else
            EXPECT_FALSE(std::filesystem::exists(path)) << c.typed;
    }
    user([](host::FileDialog& d) { d.cancel(); });
    std::string path = "old";
    EXPECT_EQ(mGetSaveGraphFileName(0, path), 0);
    EXPECT_TRUE(path.empty());
}

TEST_F(GraphFileDialogsTest, AnExistingFileIsReplacedOnlyOnYes) {
    ksxtest::BoxRecorder boxes;
    std::ofstream(folder / "g.kgf") << "old";
    bool firstOk = true;
    user([&](host::FileDialog& d) {
        d.typeName("g");
        firstOk = d.pressOk(); // No: the dialog stays open with the name focused
        EXPECT_TRUE(d.nameFocused());
        d.typeName("g");
        d.pressOk(); // Yes
    });
    boxes.answers = {host::IDNO, host::IDYES};
    ASSERT_TRUE(mSaveGraphWindowAs(0));
    EXPECT_FALSE(firstOk);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text,
              (folder / "g.kgf").string() + "\nThis file already exists.\n\nReplace existing file?");
    EXPECT_EQ(boxes.boxes[0].caption, "Save Graph As");
    EXPECT_TRUE(IsKestrixGraph((folder / "g.kgf").string()));
}

// GSAVE names its files with ".KGF": the open dialog finds such a file by its name alone, as it
// finds one that Save Graph As wrote (".kgf").
TEST_F(GraphFileDialogsTest, TheOpenDialogFindsAGraphFileWhoseExtensionIsUpperCase) {
    ksxtest::BoxRecorder boxes;
    ASSERT_TRUE(mSaveGraphFile(0, (folder / "h.KGF").string()));
    bool ok = false;
    user([&](host::FileDialog& d) {
        d.typeName("h");
        ok = d.pressOk();
        if (!ok)
            d.cancel();
    });
    std::string path;
    ASSERT_EQ(mGetOpenGraphFileName(path), 1);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(path, (folder / "h.KGF").string());
    EXPECT_TRUE(mOpenGraphFile(path, false));
}

TEST_F(GraphFileDialogsTest, TheOpenDialogRefusesMissingFilesAndAddsTheGraphExtension) {
    ksxtest::BoxRecorder boxes;
    ASSERT_TRUE(mSaveGraphFile(0, (folder / "g.kgf").string()));
    bool missingOk = true;
    user([&](host::FileDialog& d) {
        d.typeName("missing");
        missingOk = d.pressOk();
        d.typeName("g");
        d.pressOk();
    });
    std::string path;
    ASSERT_EQ(mGetOpenGraphFileName(path), 1);
    EXPECT_FALSE(missingOk);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "File not found: " + (folder / "missing.kgf").string());
    EXPECT_EQ(path, (folder / "g.kgf").string());
    EXPECT_EQ(std::filesystem::current_path(), folder);
    ASSERT_TRUE(mOpenGraphFile(path, false));
    EXPECT_EQ(mGraphWindows().size(), 2u);

    user([](host::FileDialog& d) { d.cancel(); });
    EXPECT_EQ(mGetOpenGraphFileName(path), 0);
    EXPECT_TRUE(path.empty());
}

} // namespace
