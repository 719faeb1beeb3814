// A graph's clipboard data object: its renderings in order, the object descriptor's layout, the
// embeddable compound file that reads back as the same native block, which formats a graph is
// rendered in; and the checks before a new graph window (drawing resources and memory).
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/files/graph_clipboard.h"
#include "graph/files/graph_data_object.h"
#include "graph/files/graph_export.h"
#include "graph/files/graph_transfer.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graphdoc/graph_prefs.h"
#include "host/clipboard/clipboard.h"
#include "host/gfx/gfx.h"
#include "host/storage/storage.h"
#include "host/sys/temp_files.h"
#include "support/box_recorder.h"
#include "support/graph_command_session.h"

#include <fstream>
#include <string>
#include <vector>

namespace clip = host::clipboard;

namespace ksxtest {
namespace {

class GraphDataObjectTest : public GraphCommandSessionTest {
protected:
    void SetUp() override {
        GraphCommandSessionTest::SetUp();
        clip::reset();
        setColumn(1, {1, 2, 3, 4});
        setColumn(2, {4, 2, 3, 1});
        run({"PLOT C2*C1"});
        ASSERT_FALSE(mGraphWindows().empty());
        window = mGraphWindows().size() - 1;
    }
    void TearDown() override {
        ged::mResetGraphPrefs();
        CommandSessionTest::TearDown();
    }
    static uint32_t word(const std::string& b, std::size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<std::size_t>(i)]);
        return v;
    }
    std::size_t window = 0;
};

TEST_F(GraphDataObjectTest, TheDataObjectOffersEveryRenderingInOrder) {
    const auto object = mGraphWriteToIDataObject(window);
    ASSERT_NE(object, nullptr);
    std::vector<std::string> names;
    for (const clip::Format f : object->formats())
        names.push_back(clip::formatName(f));
    EXPECT_EQ(names, (std::vector<std::string>{"Kestrix Graph Object", "Object Descriptor", "Embedded Object",
                                               "Embed Source", "PNG", "image/svg+xml", "application/pdf"}));
    EXPECT_EQ(mGraphWriteToIDataObject(window + 1), nullptr);

    // The clipboard copy keeps every rendering after the object is gone; the graph pastes back.
    ASSERT_TRUE(mCopyGraphWindowToClipboard(window));
    EXPECT_TRUE(clip::hasData(clip::registerFormat("Embed Source")));
    const std::size_t before = mGraphWindows().size();
    EXPECT_TRUE(mPasteGraphFromClipboard(false));
    EXPECT_EQ(mGraphWindows().size(), before + 1);
}

// What a copied graph is offered to other programs as: the graph's own type first (its native
// block), then the PNG, SVG and PDF pictures; a graph from another program comes back only when
// it is a whole native block of a graph file.
TEST_F(GraphDataObjectTest, TheSystemClipboardGetsTheGraphInDesktopTypes) {
    EXPECT_TRUE(mGraphClipboardMimeData().empty());
    ASSERT_TRUE(mCopyGraphWindowToClipboard(window));
    const auto typed = mGraphClipboardMimeData();
    std::vector<std::string> types;
    for (const auto& [type, bytes] : typed)
        types.push_back(type);
    ASSERT_EQ(types, (std::vector<std::string>{"application/x-kestrix-graph", "image/png", "image/svg+xml",
                                               "application/pdf"}));
    EXPECT_EQ(typed[0].second, mGraphWriteNativeClipFormat(window));
    EXPECT_EQ(typed[1].second.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_NE(typed[2].second.find("<svg"), std::string::npos);
    EXPECT_EQ(typed[3].second.substr(0, 5), "%PDF-");

    // Taken back (as from another program), the block pastes as a new graph window of the same
    // graph; the clipboard's change count moves with each change.
    const std::string block = typed[0].second;
    const uint32_t before = clip::changes();
    clip::empty();
    EXPECT_GT(clip::changes(), before);
    ASSERT_TRUE(mTakeGraphMimeData(block, typed[1].second));
    EXPECT_TRUE(clip::hasData(clip::registerFormat("PNG")));
    const std::size_t windows = mGraphWindows().size();
    ASSERT_TRUE(mPasteGraphFromClipboard(false));
    ASSERT_EQ(mGraphWindows().size(), windows + 1);
    // The same picture (the root segment is named after the new window).
    const auto markers = [](const std::string& file) {
        std::vector<std::string> lines;
        for (std::size_t at = file.find("(marker "); at != std::string::npos;
             at = file.find("(marker ", at + 1))
            lines.push_back(file.substr(at, file.find('\n', at) - at));
        return lines;
    };
    EXPECT_EQ(markers(mGraphFileText(windows)).size(), 4u);
    EXPECT_EQ(markers(mGraphFileText(windows)), markers(mGraphFileText(window)));
    // The annotation layer stays on top of the figure read back (drawn last, so not hidden).
    const std::string pasted = mGraphFileText(windows);
    EXPECT_GT(pasted.find("(segment \"annotation\""), pasted.find("(segment \"Figure1\""));

    // Not a graph: a short block, a length beyond the bytes, a file that is no graph file.
    std::string notGraph = block;
    notGraph.replace(kNativeGraphHeaderSize, 6, "XXXXXX");
    for (const std::string& bad :
         {std::string(), std::string("junk"), block.substr(0, block.size() - 1), notGraph}) {
        clip::empty();
        clip::setData(clip::CF_TEXT, "kept");
        EXPECT_FALSE(mTakeGraphMimeData(bad, ""));
        EXPECT_TRUE(clip::hasData(clip::CF_TEXT)) << bad.size();
    }
}

TEST_F(GraphDataObjectTest, TheObjectDescriptorNamesTheGraphObjectAndItsTitle) {
    const std::string d = mGraphObjectDescriptor("PLOT C2*C1");
    ASSERT_EQ(d.size(), kObjectDescriptorSize);
    struct Field {
        std::size_t at;
        uint32_t value;
    };
    for (const Field& f : {Field{0, 52}, Field{20, 1}, Field{24, 0}, Field{32, 0}, Field{40, 1},
                           Field{44, 52}, Field{48, 564}})
        EXPECT_EQ(word(d, f.at), f.value) << f.at;
    const host::ClassId id = host::ClassId::fromText(kGraphObjectClassId);
    EXPECT_EQ(d.substr(4, 16), std::string(reinterpret_cast<const char*>(id.bytes), 16));
    EXPECT_EQ(d.substr(52, 6), std::string("K\0e\0s\0", 6));
    EXPECT_EQ(d.substr(564, 4), std::string("P\0L\0", 4));
    // a title longer than the area is cut, and the area keeps its terminator
    const std::string cut = mGraphObjectDescriptor(std::string(400, 'x'));
    EXPECT_EQ(cut.size(), kObjectDescriptorSize);
    EXPECT_EQ(cut.substr(564 + 510, 2), std::string(2, '\0'));
}

TEST_F(GraphDataObjectTest, TheEmbeddedCompoundFileHoldsTheGraphAtLevelZero) {
    const std::string bytes = mGraphEmbedStorage(window);
    ASSERT_FALSE(bytes.empty());
    const std::string path = host::createTemporaryFile("ksx");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    host::Storage* storage = nullptr;
    ASSERT_EQ(host::openStorageFile(path, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &storage),
              host::S_OK);
    EXPECT_EQ(storage->classId(), host::ClassId::fromText(kGraphObjectClassId));
    std::string block;
    EXPECT_TRUE(mGraphReadFromStorage(storage, block));
    storage->release();
    host::removeTemporaryFile(path);
    NativeGraphBlock parts;
    ASSERT_TRUE(mParseNativeGraphBlock(block, parts));
    EXPECT_EQ(block, mGraphWriteNativeClipFormat(window));
}

TEST_F(GraphDataObjectTest, RenderingFormatsFollowTheGraphsUseBitmapOption) {
    struct Case {
        clip::Format format;
        int useBitmap;
        bool rendered;
    };
    for (const Case& c : {Case{clip::CF_ENHMETAFILE, 0, true}, Case{clip::CF_METAFILEPICT, 0, true},
                          Case{clip::CF_ENHMETAFILE, 1, false}, Case{clip::CF_METAFILEPICT, 1, false},
                          Case{clip::CF_BITMAP, 1, true}, Case{clip::CF_TEXT, 0, false}}) {
        host::gfx::openSegment("?Current");
        host::gfx::setUserOptions("UseBitmap = " + std::to_string(c.useBitmap));
        host::gfx::closeSegment();
        EXPECT_EQ(mGraphQueryRenderAs(c.format), c.rendered) << c.format << " " << c.useBitmap;
    }
    EXPECT_EQ(mGraphUpdateRegistry(), 0);
}

TEST_F(GraphDataObjectTest, ANewGraphWindowChecksResourcesAndMemoryFirst) {
    BoxRecorder boxes;
    EXPECT_TRUE(mCheckGraphWindowResources());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(mGraphDisplayHasPalette());
    // More drawing resources than there ever are: Retry asks again, Cancel opens no window.
    // (the preference in effect, as a value read from the preference file sets it)
    ged::GraphPrefs& prefs = const_cast<ged::GraphPrefs&>(ged::mGraphPrefs());
    prefs.gdiRequired = 101;
    boxes.answers = {host::IDRETRY, host::IDCANCEL};
    const std::size_t before = mGraphWindows().size();
    INT4 ok = 1;
    hmCreateGraphWindow(1.0, 0.7, ok, false, false);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(mGraphWindows().size(), before);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "Not enough GDI resources available. Try closing some graphs and/or "
                                   "closing some other applications.");
    EXPECT_EQ(boxes.boxes[0].caption, "KESTRIX");
    // Nobody answering means Cancel: the check does not ask forever.
    boxes.boxes.clear();
    EXPECT_FALSE(mCheckGraphWindowResources());
    EXPECT_EQ(boxes.boxes.size(), 1u);
    prefs.gdiRequired = 10;
}

} // namespace
} // namespace ksxtest
