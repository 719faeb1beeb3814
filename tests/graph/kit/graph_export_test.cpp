// Graph files and pictures of an open graph: the graph-file test, the depth of each picture
// format, a graph file that reads back into a new window, pictures whose headers give the
// window's size and the format's depth, a file that cannot be read, and printing to PDF.
#include "graph/files/graph_export.h"
#include "graph/files/kit_graph_files.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "host/bytes/little_endian.h"
#include "host/exports/exports.h"
#include "host/gdi/pdf_printer.h"
#include "host/gfx/gfx.h"
#include "host/sys/safe_file.h"
#include "services/ksx_message.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gfx = host::gfx;

namespace {

uint32_t be32(const std::string& s, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8) | static_cast<uint8_t>(s[at + 3]);
}

TEST(GraphFormats, BitsPerPixelOfEachFormatAndDisplay) {
    struct Case {
        INT4 format;
        long colours;
        INT4 bits;
    };
    const Case cases[] = {
        {FORMAT_KGF, 16777216, 0},
        {FORMAT_JPEG, 16, 24},
        {FORMAT_PNG_BW, 16777216, 1},
        {FORMAT_PNG_COLOR, 16777216, 4},
        {FORMAT_PNG_HIGH, 16, 4},
        {FORMAT_PNG_HIGH, 256, 8},
        {FORMAT_PNG_HIGH, 65536, 24},
        {FORMAT_TIFF_BW, 256, 1},
        {FORMAT_TIFF_COLOR, 256, 24},
        {FORMAT_BMP_BW, 256, 1},
        {FORMAT_BMP_COLOR, 256, 4},
        {FORMAT_BMP_HIGH, 16, 4},
        {FORMAT_BMP_HIGH, 256, 8},
        {FORMAT_BMP_HIGH, 65536, 16},
        {FORMAT_BMP_HIGH, 16777216, 24},
        {FORMAT_BMP_HIGH, 16777217, 32},
        {11, 256, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mGraphFormatBits(c.format, c.colours), c.bits) << c.format << " " << c.colours;
    std::string extension;
    for (const auto& [format, expected] :
         {std::pair{1, ".KGF"}, {2, ".JPG"}, {5, ".PNG"}, {6, ".TIF"}, {10, ".BMP"}, {0, ""}}) {
        hmGetGraphFileExtension(format, extension);
        EXPECT_EQ(extension, expected) << format;
    }
}

class GraphExportTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        folder =
            std::filesystem::path(::testing::TempDir()) / ("ksx_graph_export_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        SessionFixture::TearDown();
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    static std::string contents(const std::string& file) {
        std::string out;
        host::readWholeFile(file, out);
        return out;
    }
    // A finished graph: two markers and a label in the data region.
    static void drawGraph() {
        std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
        mSetupGraphLayout();
        mOpenDrawingSegment("Object/Data");
        const double x[2] = {0.3, 0.7}, y[2] = {0.4, 0.6};
        mDrawMarker(2, x, y);
        mDrawTextAt(0.5, 0.5, "Label", 5);
        mCloseDrawingSegment();
        mCreateGraphSegments();
    }
    std::filesystem::path folder;
};

TEST_F(GraphExportTest, TheGraphFileTestLooksAtTheFirstSevenCharacters) {
    struct Case {
        const char* text;
        bool graph;
    };
    const Case cases[] = {
        {";; HMF\n(segment)", true}, {"x;; HMF", true}, {"xx;; HMF", false},
        {"abcdefg;; HMF", false},    {"", false},       {";; HM\n; HMF", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = path("t" + std::to_string(n++));
        std::ofstream(file) << c.text;
        EXPECT_EQ(IsKestrixGraph(file), c.graph) << c.text;
    }
    EXPECT_FALSE(IsKestrixGraph(""));
    EXPECT_FALSE(IsKestrixGraph(path("missing")));
}

TEST_F(GraphExportTest, AGraphFileReadsBackIntoANewWindow) {
    drawGraph();
    ASSERT_EQ(mGraphWindows().size(), 1u);
    const std::string file = path("g.kgf");
    ASSERT_TRUE(mSaveGraphFile(0, file));
    EXPECT_TRUE(IsKestrixGraph(file));
    EXPECT_EQ(contents(file).rfind(";; HMF", 0), 0u);
    EXPECT_EQ(gfx::showNetAt("/driver/msw/kestrix0", "user options", "SessionLine"), "-1");
    ASSERT_TRUE(mOpenGraphFile(file, false));
    ASSERT_EQ(mGraphWindows().size(), 2u);
    EXPECT_TRUE(mGraphWindows()[1].done);
    EXPECT_EQ(gfx::dumpTree("/driver/msw/kestrix1/Figure1"), gfx::dumpTree("/driver/msw/kestrix0/Figure1"));
    EXPECT_NEAR(mGraphWindows()[1].aspect, mGraphWindows()[0].aspect, 1e-5);
    EXPECT_EQ(gfx::openSegmentCount(), 0);
}

TEST_F(GraphExportTest, AFileThatCannotBeReadLeavesNoWindow) {
    ksxtest::BoxRecorder boxes;
    drawGraph();
    const std::string file = path("bad.kgf");
    std::ofstream(file) << ";; HMF\n(segment \"x\" (marker 1 2";
    EXPECT_FALSE(mOpenGraphFile(file, false));
    EXPECT_EQ(mGraphWindows().size(), 1u);
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "Unable to open graph. The file may be corrupted or may not be a Kestrix graphics file.");
    EXPECT_FALSE(mOpenGraphFile(path("none.kgf"), false));
    EXPECT_EQ(mGraphWindows().size(), 1u);
}

// The file is spoiled while the new window is being made (from inside the worksheet-handle
// query that making a graph's document asks the program): its second reading fails, and the
// window made for it goes again, with its picture segment, leaving the graph before it current.
struct SpoilOnCreate {
    static inline std::string file;
    static inline host::ExportedFunction original = nullptr;
    static inline int calls = 0;
    static void* handle() {
        if (calls++ == 0)
            std::ofstream(file, std::ios::trunc) << ";; HMF\n(segment \"x\" (marker 1 2";
        using Fn = void* (*)();
        return original != nullptr ? reinterpret_cast<Fn>(original)() : nullptr;
    }
};

TEST_F(GraphExportTest, AFileThatFailsAfterItsWindowIsMadeClosesThatWindow) {
    drawGraph();
    const std::string file = path("g.kgf");
    ASSERT_TRUE(mSaveGraphFile(0, file));
    const std::string firstPath = mGraphWindows()[0].path;
    SpoilOnCreate::file = file;
    SpoilOnCreate::calls = 0;
    SpoilOnCreate::original = host::findExport("mCGetCurrentWorksheetHandle");
    host::registerExport("mCGetCurrentWorksheetHandle",
                         reinterpret_cast<host::ExportedFunction>(&SpoilOnCreate::handle));
    ksxtest::BoxRecorder boxes;
    const bool opened = mOpenGraphFile(file, false);
    host::registerExport("mCGetCurrentWorksheetHandle", SpoilOnCreate::original);
    EXPECT_FALSE(opened);
    EXPECT_GE(SpoilOnCreate::calls, 1); // the window was made
    ASSERT_EQ(mGraphWindows().size(), 1u);
    EXPECT_EQ(gfx::segmentKey("/driver/msw/kestrix1"), 0);
    EXPECT_EQ(gfx::showAlias("?Picture"), firstPath);
    EXPECT_EQ(gfx::openSegmentCount(), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "Unable to open graph. The file may be corrupted or may not be a Kestrix graphics file.");
}

// A graph that cannot be saved says that the disk may be full only when it is. The full disk is
// a small memory file system mounted in a child process's own mount namespace (the test is
// skipped where the system allows none); the child reports what it was told by its exit code.
namespace fullDisk {
enum : int { kAsExpected = 0, kWrong = 1, kNoNamespace = 2 };

// Fills the folder until the file system is full; false when it never fills.
bool fill(const std::string& folder) {
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const std::string block(4096, 'x');
    bool full = false;
    for (int i = 0; i < 4096 && !full; ++i)
        full = ::write(fd, block.data(), block.size()) < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

bool writeText(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY);
    const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// A user namespace of its own in which this user is root (so that it may mount), with its ids
// mapped so that the files it makes have an owner.
bool ownUserNamespace() {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeText("/proc/self/setgroups", "deny") &&
           writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// In a child: `save` on a full file system under `folder`; the child exits with kAsExpected
// when `check` accepts what was told.
template <class Save, class Check> int inChild(const std::string& folder, Save save, Check check) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 && !ownUserNamespace())
            ::_exit(kNoNamespace);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0 || !fill(folder))
            ::_exit(kNoNamespace);
        save();
        ::_exit(check() ? kAsExpected : kWrong);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return kWrong;
    return WEXITSTATUS(status);
}
} // namespace fullDisk

TEST_F(GraphExportTest, OnlyAFullDiskIsReportedAsOne) {
    drawGraph();
    // Another failure is told by its reason: a missing folder as the worksheet saves tell it.
    {
        ksxtest::BoxRecorder boxes;
        EXPECT_FALSE(mSaveGraphFile(0, path("no/such/folder.kgf")));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Unable to finish saving graph. The folder '" + path("no/such/") +
                                           "' does not exist: nothing was saved.");
    }
    const std::string full = path("full");
    std::filesystem::create_directories(full);
    ksxtest::BoxRecorder boxes;
    bool saved = true;
    const int result = fullDisk::inChild(
        full, [&] { saved = mSaveGraphFile(0, full + "/g.kgf"); },
        [&] {
            return !saved && boxes.boxes.size() == 1 &&
                   boxes.boxes[0].text == "Unable to finish saving graph. The disk may be full." &&
                   !std::filesystem::exists(full + "/g.kgf");
        });
    if (result == fullDisk::kNoNamespace)
        GTEST_SKIP() << "no private mount namespace for a full file system here";
    EXPECT_EQ(result, fullDisk::kAsExpected);
    // The graph-file commands' archive writes its error line the same way.
    const auto archived = [](const std::string& file) {
        mSetErrorCount(0); // an archive runs only while no error is pending
        mArchiveGraph(file, 1);
        return sessionText();
    };
    const std::string missing = archived(path("no/such/folder.kgf"));
    EXPECT_NE(missing.find("Error in archiving graphics file"), std::string::npos) << missing;
    EXPECT_EQ(missing.find("The disk may be full."), std::string::npos) << missing;
    std::string told;
    EXPECT_EQ(fullDisk::inChild(
                  full, [&] { told = archived(full + "/a.kgf"); },
                  [&] { return told.find("* ERROR * The disk may be full.") != std::string::npos; }),
              fullDisk::kAsExpected);
}

TEST_F(GraphExportTest, PicturesHaveTheWindowsSizeAndTheFormatsDepth) {
    drawGraph();
    const GraphWindowRecord& w = mGraphWindows()[0];
    const gfx::PixelSize size = gfx::driverWindowSize(w.path);
    ASSERT_GT(size.width, 0);
    struct Case {
        INT4 format;
        const char* name;
        int bits;
    };
    const Case cases[] = {
        {FORMAT_JPEG, "p.jpg", 24},       {FORMAT_PNG_BW, "p1.png", 1},    {FORMAT_PNG_COLOR, "p4.png", 4},
        {FORMAT_PNG_HIGH, "p24.png", 24}, {FORMAT_TIFF_BW, "p1.tif", 1},   {FORMAT_TIFF_COLOR, "p24.tif", 24},
        {FORMAT_BMP_BW, "p1.bmp", 1},     {FORMAT_BMP_COLOR, "p4.bmp", 4}, {FORMAT_BMP_HIGH, "p24.bmp", 24},
    };
    for (const Case& c : cases) {
        const std::string file = path(c.name);
        ASSERT_TRUE(mSaveGraphWindow(0, c.format, file)) << c.name;
        const std::string bytes = contents(file);
        ASSERT_GT(bytes.size(), 30u) << c.name;
        if (c.format == FORMAT_JPEG) {
            EXPECT_EQ(bytes.substr(0, 2), "\xff\xd8");
            const size_t frame = bytes.find("\xff\xc0");
            ASSERT_NE(frame, std::string::npos);
            EXPECT_EQ((static_cast<uint8_t>(bytes[frame + 5]) << 8) | static_cast<uint8_t>(bytes[frame + 6]),
                      size.height);
            EXPECT_EQ((static_cast<uint8_t>(bytes[frame + 7]) << 8) | static_cast<uint8_t>(bytes[frame + 8]),
                      size.width);
        } else if (c.format <= FORMAT_PNG_HIGH) {
            EXPECT_EQ(bytes.substr(1, 3), "PNG");
            EXPECT_EQ(be32(bytes, 16), static_cast<uint32_t>(size.width));
            EXPECT_EQ(be32(bytes, 20), static_cast<uint32_t>(size.height));
            EXPECT_EQ(static_cast<uint8_t>(bytes[24]) * (static_cast<uint8_t>(bytes[25]) == 2 ? 3 : 1),
                      c.bits);
        } else if (c.format <= FORMAT_TIFF_COLOR) {
            EXPECT_EQ(bytes.substr(0, 4), std::string("II*\0", 4));
        } else {
            EXPECT_EQ(bytes.substr(0, 2), "BM");
            EXPECT_EQ(host::le::getU32(bytes.data() + 18), static_cast<uint32_t>(size.width));
            EXPECT_EQ(host::le::getU32(bytes.data() + 22), static_cast<uint32_t>(size.height));
            EXPECT_EQ(static_cast<uint8_t>(bytes[28]), c.bits);
        }
    }
    // The high-colour kinds follow the display's colours.
    gfx::setAttributeAt(w.path, "driver options", "colors = 256");
    ASSERT_TRUE(mSaveGraphWindow(0, FORMAT_PNG_HIGH, path("p8.png")));
    EXPECT_EQ(static_cast<uint8_t>(contents(path("p8.png"))[24]), 8);
    gfx::setAttributeAt(w.path, "driver options", "colors = 65536");
    ASSERT_TRUE(mSaveGraphWindow(0, FORMAT_BMP_HIGH, path("p16.bmp")));
    EXPECT_EQ(static_cast<uint8_t>(contents(path("p16.bmp"))[28]), 16);
    // A picture that cannot be written is reported, and no file is left.
    ksxtest::BoxRecorder boxes;
    EXPECT_FALSE(mSaveGraphWindow(0, FORMAT_PNG_COLOR, path("no/such/folder.png")));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Unable to Create New File Format.");
}

TEST(GraphFormats, AFileNamesExtensionNamesItsPicture) {
    const std::pair<const char*, INT4> cases[] = {
        {"fits.png", FORMAT_PNG_HIGH},
        {"FITS.PNG", FORMAT_PNG_HIGH},
        {"a.jpg", FORMAT_JPEG},
        {"a.JPEG", FORMAT_JPEG},
        {"a.tif", FORMAT_TIFF_COLOR},
        {"a.tiff", FORMAT_TIFF_COLOR},
        {"a.bmp", FORMAT_BMP_HIGH},
        {"a.svg", FORMAT_SVG},
        {"a.pdf", FORMAT_PDF},
        {"a.kgf", FORMAT_KGF},
        {"a", FORMAT_KGF},
        {"a.gif", FORMAT_KGF},
        {"dir.png/graph", FORMAT_KGF},
        {"dir.x\\graph.bmp", FORMAT_BMP_HIGH},
        {"a.png.kgf", FORMAT_KGF},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(mGraphFormatOfName(name), format) << name;
}

TEST_F(GraphExportTest, VectorPicturesAreWrittenAsSvgAndPdf) {
    drawGraph();
    ASSERT_TRUE(mSaveGraphWindow(0, FORMAT_SVG, path("p.svg")));
    EXPECT_NE(contents(path("p.svg")).find("<svg"), std::string::npos);
    ASSERT_TRUE(mSaveGraphWindow(0, FORMAT_PDF, path("p.pdf")));
    EXPECT_EQ(contents(path("p.pdf")).substr(0, 5), "%PDF-");
}

TEST_F(GraphExportTest, PrintingPlacesThePictureOnThePage) {
    drawGraph();
    const std::string file = path("g.pdf");
    host::gdi::PdfPrinter printer(file);
    ASSERT_TRUE(mPrintGraphOn(0, printer, 2));
    EXPECT_EQ(printer.pageCount(), 2);
    const std::string pdf = contents(file);
    EXPECT_EQ(pdf, printer.document());
    // Letter at 300 units an inch with 0.25 inch offsets: the printable width 2400 units and
    // 0.684 of it (1641) high, its top at (3300 - 1641 - 150) / 2 = 754 below the offset; on each
    // page a vector drawing, no image.
    const std::vector<std::vector<host::gdi::Rect>> placed = printer.pagePictures();
    ASSERT_EQ(placed.size(), 2u);
    for (const auto& page : placed) {
        ASSERT_EQ(page.size(), 1u);
        EXPECT_EQ(page[0].left, 75);
        EXPECT_EQ(page[0].top, 754 + 75);
        EXPECT_EQ(page[0].width(), 2400);
        EXPECT_EQ(page[0].height(), 1641);
    }
    EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);
}

} // namespace
