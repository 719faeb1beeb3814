// The project manager's state in "ProjmanSettings" and in the INI section "ProjectManager":
// the part's exact layout, the state coming back, longer records of later writers passed over,
// counts and lengths that do not fit refused, and worksheet records without their worksheet
// skipped whole.
#include "app/startup/engine_reset.h"
#include "base/istream.h"
#include "files/projman/projman_browser.h"
#include "files/projman/projman_design.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_notify.h"
#include "files/projman/projman_root.h"
#include "files/projman/projman_tree.h"
#include "files/worksheet_file/memory_stream.h"
#include "host/bytes/little_endian.h"
#include "host/profile/profile.h"
#include "host/sys/safe_file.h"
#include "support/box_recorder.h"
#include "support/owned_memory_stream.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include "host/resource/strings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

uint64_t length8(const std::string& b, std::size_t at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

void putLength(std::string& b, std::size_t at, uint64_t value) {
    for (int i = 0; i < 8; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// Where the records of a part with one worksheet titled "Worksheet 1" start.
enum : std::size_t {
    kSession = 19,
    kHistory = 54,
    kGraphs = 73,
    kReport = 108,
    kRelated = 127,
    kWorksheets = 158,
    kColumnsKind = 177,
    kTitle = 289,
    kSheetItem = 304,
    kBrowse = 380,
    kTreeWidth = 480,
    kFocus = 484,
    kEnd = 488,
};

class ProjManSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        config = fs::temp_directory_path() / ("ksx-projman-" + std::to_string(::getpid()));
        fs::remove_all(config);
        fs::create_directories(config);
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            savedConfig = old;
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        if (const char* folder = std::getenv("KSX13_RESOURCES"))
            host::openStringTable(std::string(folder) + "/KSX13.STR");
        mResetEngineState();
        ASSERT_NE(mCreateDeditWindow(), 0u);
        mGetCurrentWorksheet()->mSetTitle("Worksheet 1", false);
    }
    void TearDown() override {
        mResetEngineState();
        if (savedConfig.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        fs::remove_all(config);
    }

    static CmProjManRoot& root() { return *mProjManTree().mGetRoot(); }

    static std::string written() {
        MemoryStream s;
        mProjManWriteState(s.stream);
        return s.raw->bytes();
    }

    // A new tree pane (as in a new process), then the bytes read into it.
    static void readFresh(const std::string& bytes) {
        mResetProjManTree();
        MemoryStream s(bytes);
        mProjManReadState(s.stream);
    }

    // A state that differs from the defaults in every field the part carries.
    static void setState() {
        CmProjManTreeView& tree = mProjManTree();
        CmProjManKinds& k = mProjManKinds();
        k.session.widths = {100, 200};
        k.graphs.widths = {300, 400};
        k.relatedDocs.widths = {500, 600};
        k.columns.widths = {1, 2, 3, 4, 5, 6};
        k.constants.widths = {7, 8, 9, 10};
        k.matrices.widths = {11, 12, 13, 14, 15};
        k.columnsSortByName = true;
        k.columnsShowHidden = false;
        k.matricesSortByName = true;
        root().mGetSession()->m_i4SortKey = 0;
        root().mGetGraphs()->m_i4SortKey = 2;
        tree.mExpand(root().mGetHistory()->mGetNode(), true);
        CmProjManWorksheet* sheet = root().mGetWorksheets()->mItems().at(0);
        tree.mExpand(sheet->mGetNode(), true);
        sheet->mGetColumns()->mSelect();
        g_cmProjManBrowser.mSetBrowsedItem(root().mGetRelatedDocs());
        g_cmProjManBrowser.m_i4TreeWidth = 123;
        g_cmProjManBrowser.m_wpProjMan.normalPos = {1, 2, 3, 4};
        g_cmProjManBrowser.m_wpBrowsed.showCmd = 3;
        g_cmProjManBrowser.m_i4BrowsedWindowZOrder = 2;
        tree.mSetTreeWidth(230);
        tree.mSetFocusPane(1);
    }

    static void expectState() {
        CmProjManTreeView& tree = mProjManTree();
        CmProjManKinds& k = mProjManKinds();
        EXPECT_EQ(k.session.widths, (std::vector<INT4>{100, 200}));
        EXPECT_EQ(k.graphs.widths, (std::vector<INT4>{300, 400}));
        EXPECT_EQ(k.relatedDocs.widths, (std::vector<INT4>{500, 600}));
        EXPECT_EQ(k.columns.widths, (std::vector<INT4>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(k.constants.widths, (std::vector<INT4>{7, 8, 9, 10}));
        EXPECT_EQ(k.matrices.widths, (std::vector<INT4>{11, 12, 13, 14, 15}));
        EXPECT_TRUE(k.columnsSortByName);
        EXPECT_FALSE(k.columnsShowHidden);
        EXPECT_FALSE(k.constantsSortByName);
        EXPECT_TRUE(k.matricesSortByName);
        EXPECT_EQ(root().mGetSession()->m_i4SortKey, 0);
        EXPECT_EQ(root().mGetGraphs()->m_i4SortKey, 2);
        EXPECT_TRUE(tree.mIsExpanded(root().mGetHistory()->mGetNode()));
        EXPECT_FALSE(tree.mIsExpanded(root().mGetGraphs()->mGetNode()));
        CmProjManWorksheet* sheet = root().mGetWorksheets()->mItems().at(0);
        EXPECT_TRUE(tree.mIsExpanded(sheet->mGetNode()));
        EXPECT_EQ(tree.mGetSelectedItem(), sheet->mGetColumns());
        EXPECT_EQ(g_cmProjManBrowser.mGetBrowsedItem(), root().mGetRelatedDocs());
        EXPECT_TRUE(root().mGetRelatedDocs()->mIsBrowsed());
        EXPECT_EQ(g_cmProjManBrowser.m_i4TreeWidth, 123);
        EXPECT_EQ(g_cmProjManBrowser.m_wpProjMan.normalPos, (IniRect{1, 2, 3, 4}));
        EXPECT_EQ(g_cmProjManBrowser.m_wpBrowsed.showCmd, 3);
        EXPECT_EQ(g_cmProjManBrowser.m_i4BrowsedZOrder, 2);
        EXPECT_EQ(tree.mGetTreeWidth(), 230);
        EXPECT_EQ(tree.mGetFocusPane(), 1);
    }

    fs::path config;
    std::string savedConfig;
};

TEST_F(ProjManSettingsTest, PartHasItsExactLayout) {
    const std::string b = written();
    ASSERT_EQ(b.size(), 488u);
    EXPECT_EQ(length8(b, 0), 488u);
    EXPECT_EQ(host::le::getU32(b.data() + 8), 1u);
    EXPECT_EQ(host::le::getU32(b.data() + 12), 7u) << "root item header";
    // Record lengths and versions, in order.
    const struct {
        std::size_t at;
        uint64_t length;
        uint32_t version;
    } records[] = {{kSession, 35, 1},     {kHistory, 19, 1},          {kGraphs, 35, 1},
                   {kReport, 19, 1},      {kRelated, 31, 1},          {kWorksheets, 222, 1},
                   {kColumnsKind, 42, 1}, {kColumnsKind + 42, 33, 1}, {kColumnsKind + 75, 37, 1},
                   {kSheetItem, 76, 1},   {kSheetItem + 19, 19, 1},   {kBrowse, 100, 2}};
    for (const auto& r : records) {
        SCOPED_TRACE(r.at);
        EXPECT_EQ(length8(b, r.at), r.length);
        EXPECT_EQ(host::le::getU32(b.data() + r.at + 8), r.version);
    }
    // Defaults: Session widths and sort key, the title, the Columns widths, no browsed window.
    EXPECT_EQ(host::le::getU32(b.data() + kSession + 19), 2u);
    EXPECT_EQ(host::le::getU32(b.data() + kSession + 23), 360u);
    EXPECT_EQ(host::le::getU32(b.data() + kSession + 27), 430u);
    EXPECT_EQ(host::le::getU32(b.data() + kSession + 31), 1u);
    EXPECT_EQ(host::le::getU32(b.data() + kGraphs + 31), 0u);
    EXPECT_EQ(host::le::getU32(b.data() + kColumnsKind + 12), 6u);
    EXPECT_EQ(host::le::getU32(b.data() + kColumnsKind + 16 + 20), 570u);
    EXPECT_EQ(b[kColumnsKind + 40], 0) << "sort by name";
    EXPECT_EQ(b[kColumnsKind + 41], 1) << "show hidden";
    EXPECT_EQ(host::le::getU32(b.data() + kTitle), 11u);
    EXPECT_EQ(b.substr(kTitle + 4, 11), "Worksheet 1");
    EXPECT_EQ(static_cast<int32_t>(host::le::getU32(b.data() + kBrowse + 96)), -1);
    EXPECT_EQ(host::le::getU32(b.data() + kTreeWidth), 155u);
    EXPECT_EQ(host::le::getU32(b.data() + kFocus), 0u);
    // The root is expanded; Session is the selected node only once something selects it.
    EXPECT_EQ(b[16], 1);
}

TEST_F(ProjManSettingsTest, StateComesBackIntoANewTree) {
    setState();
    const std::string b = written();
    ASSERT_EQ(b.size(), 488u);
    readFresh(b);
    expectState();
    // After the other parts the browsed window is found again by its place.
    mProjManFindBrowsedWindow();
    EXPECT_EQ(g_cmProjManBrowser.m_i4BrowsedWindowZOrder, 2);
    EXPECT_EQ(written(), b) << "a second write gives the same bytes";
}

TEST_F(ProjManSettingsTest, LongerRecordsOfLaterWritersArePassedOver) {
    setState();
    const std::string good = written();
    struct Case {
        const char* what;
        std::size_t insertAt;
        std::size_t extra;
        std::vector<std::size_t> enclosing; // records whose length grows
        std::size_t wordAt;                 // a field set to wordValue (0: none)
        uint32_t wordValue;
    };
    const Case cases[] = {
        {"session record with a field more", kHistory, 4, {0, kSession}, 0, 0},
        {"history header of 9 bytes", kHistory + 19, 2, {0, kHistory}, kHistory + 12, 9},
        {"Columns record with 8 widths",
         kColumnsKind + 40,
         8,
         {0, kWorksheets, kColumnsKind},
         kColumnsKind + 12,
         8},
        {"worksheet item with a design record", kSheetItem + 76, 19, {0, kWorksheets, kSheetItem}, 0, 0},
        {"browse record of a later version", kTreeWidth, 8, {0, kBrowse}, kBrowse + 8, 3},
        {"root record with fields at its end", kEnd, 6, {0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = good;
        b.insert(c.insertAt, std::string(c.extra, '\x5A'));
        if (c.insertAt == kSheetItem + 76) {
            // a whole record: length and version
            putLength(b, c.insertAt, 19);
            host::le::setU32(b, c.insertAt + 8, 1);
            host::le::setU32(b, c.insertAt + 12, 7);
        }
        for (const std::size_t at : c.enclosing)
            putLength(b, at, length8(b, at) + c.extra);
        if (c.wordAt != 0)
            host::le::setU32(b, c.wordAt, c.wordValue);
        mResetProjManTree();
        readFresh(b);
        expectState();
    }
}

TEST_F(ProjManSettingsTest, CountsAndLengthsThatDoNotFitAreRefused) {
    const std::string good = written();
    struct Case {
        const char* what;
        std::size_t at;
        uint32_t value;
        bool eightBytes;
    };
    const Case cases[] = {
        {"negative widths count", kSession + 19, 0xFFFFFFFFu, false},
        {"widths count past the record", kSession + 19, 1000, false},
        {"widths count far past the part", kSession + 19, 0x40000000u, false},
        {"kind record widths past it", kColumnsKind + 12, 7, false},
        {"title longer than the folder record", kTitle, 300, false},
        {"title length far past the part", kTitle, 0x7FFFFFFFu, false},
        {"negative title length", kTitle, 0xFFFFFFF0u, false},
        {"item header larger than its record", kHistory + 12, 100, false},
        {"item header smaller than its flags", kHistory + 12, 3, false},
        {"record shorter than its header", kGraphs, 5, true},
        {"record longer than the part", kWorksheets, 5000, true},
        {"worksheet record longer than its folder", kSheetItem, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = good;
        if (c.eightBytes)
            putLength(b, c.at, c.value);
        else
            host::le::setU32(b, c.at, c.value);
        mResetProjManTree();
        MemoryStream s(b);
        EXPECT_THROW(mProjManReadState(s.stream), CmIStreamReadException);
    }
    // A part cut short inside the browse record.
    mResetProjManTree();
    MemoryStream cut(good.substr(0, kBrowse + 50));
    EXPECT_THROW(mProjManReadState(cut.stream), CmIStreamReadException);
}

TEST_F(ProjManSettingsTest, WorksheetRecordWithoutItsWorksheetIsSkippedWhole) {
    const OwnerId second = mCreateDeditWindow();
    ASSERT_NE(second, 0u);
    mFindWorksheet(second)->mSetTitle("Second", false);
    mProjManTree();
    CmProjManWorksheets& folder = *root().mGetWorksheets();
    folder.mSynchronize();
    ASSERT_EQ(folder.mItems().size(), 2u);
    CmProjManWorksheet* first = folder.mItems()[0];
    CmProjManWorksheet* other = folder.mItems()[1];
    mProjManTree().mExpand(first->mGetNode(), true);
    other->mGetColumns()->mSelect();
    mProjManTree().mSetTreeWidth(240);
    const std::string b = written();
    // The first worksheet has another title now: its record is passed over, the second's read.
    mGetWorkBook().mFind(first->mGetOwner())->mSetTitle("Renamed", false);
    readFresh(b);
    CmProjManWorksheets& again = *root().mGetWorksheets();
    ASSERT_EQ(again.mItems().size(), 2u);
    EXPECT_FALSE(mProjManTree().mIsExpanded(again.mItems()[0]->mGetNode()));
    EXPECT_EQ(mProjManTree().mGetSelectedItem(), again.mItems()[1]->mGetColumns());
    EXPECT_EQ(mProjManTree().mGetTreeWidth(), 240);
    EXPECT_EQ(mProjManTree().mGetNodeText(again.mItems()[0]->mGetNode()), "Renamed");
}

TEST_F(ProjManSettingsTest, BrowseRecordOfVersionOneKeepsThePosition) {
    std::string v1(88, '\0');
    putLength(v1, 0, 88);
    host::le::setU32(v1, 8, 1);
    host::le::setU32(v1, 12, 77);
    host::le::setU32(v1, 16 + 4, 9); // the project manager's show command
    g_cmProjManBrowser.m_i4BrowsedZOrder = 5;
    MemoryStream s(v1 + "tail");
    g_cmProjManBrowser.mRead(&s.stream);
    EXPECT_EQ(g_cmProjManBrowser.m_i4TreeWidth, 77);
    EXPECT_EQ(g_cmProjManBrowser.m_i4BrowsedZOrder, 5);
    EXPECT_EQ(g_cmProjManBrowser.m_wpProjMan.showCmd, 9);
    EXPECT_EQ(s.raw->bytes().size() - 4, 88u);
    // Version 2 with no browsed window: none is found after the project is read.
    g_cmProjManBrowser.m_i4BrowsedWindowZOrder = -1;
    MemoryStream w;
    g_cmProjManBrowser.mWrite(&w.stream);
    ASSERT_EQ(w.raw->bytes().size(), 100u);
    MemoryStream r(w.raw->bytes());
    g_cmProjManBrowser.mRead(&r.stream);
    EXPECT_EQ(g_cmProjManBrowser.mFindWindow(), -1);
}

TEST_F(ProjManSettingsTest, SettingsGoToTheProjectManagerSection) {
    CmProjManTreeView& tree = mProjManTree();
    root().mGetGraphs()->mSelect();
    root().mGetGraphs()->m_i4SortKey = 2;
    mProjManKinds().columns.widths = {10, 20, 30, 40, 50, 60};
    tree.mSetTreeWidth(200);
    tree.mSetFocusPane(1);
    mProjManSaveSettings();
    std::string ini;
    ASSERT_EQ(host::readWholeFile((config / "kestrix" / "KSX13.INI").string(), ini), 0);
    for (const char* line : {"[ProjectManager]",
                             "ProjectSelected=No",
                             "ProjectBrowsed=No",
                             "SessionWidths=2 360 430",
                             "SessionSortKey=1",
                             "GraphsSelected=Yes",
                             "GraphsSortKey=2",
                             "HistorySelected=No",
                             "ReportSelected=No",
                             "RelatedDocsWidths=2 360 430",
                             "ColumnsWidths=6 10 20 30 40 50 60",
                             "ConstantsWidths=4 150 65 200 570",
                             "MatricesWidths=5 150 55 70 75 570",
                             "ColumnsSortByName=No",
                             "ColumnsShowHidden=Yes",
                             "ColumnsBrowsed=No",
                             "DesignBrowsed=No",
                             "LeftPaneWidth=",
                             "SplitterPos=200",
                             "FocusPane=1"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
    // Loading into a new tree restores them; a width list of another count, or with a width that
    // does not read, is ignored whole.
    ASSERT_TRUE(host::writeProfileString("ProjectManager", "ConstantsWidths", "3 1 2 3", "KSX13.INI"));
    ASSERT_TRUE(host::writeProfileString("ProjectManager", "MatricesWidths", "5 1 2 x 4 5", "KSX13.INI"));
    mResetProjManTree();
    mProjManLoadSettings();
    EXPECT_EQ(mProjManTree().mGetSelectedItem(), root().mGetGraphs());
    EXPECT_EQ(root().mGetGraphs()->m_i4SortKey, 2);
    EXPECT_EQ(mProjManKinds().columns.widths, (std::vector<INT4>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(mProjManKinds().constants.widths, (std::vector<INT4>{150, 65, 200, 570}));
    EXPECT_EQ(mProjManKinds().matrices.widths, (std::vector<INT4>{150, 55, 70, 75, 570}));
    // The Columns folder has six columns: five widths are ignored and the built-in widths stay.
    ASSERT_TRUE(host::writeProfileString("ProjectManager", "ColumnsWidths", "5 1 2 3 4 5", "KSX13.INI"));
    mResetProjManTree();
    mProjManLoadSettings();
    EXPECT_EQ(mProjManKinds().columns.widths, (std::vector<INT4>{150, 65, 70, 70, 55, 570}));
    EXPECT_EQ(mProjManTree().mGetTreeWidth(), 200);
    EXPECT_EQ(mProjManTree().mGetFocusPane(), 1);
}

} // namespace

namespace {

void setDesignType(CmWorksheet& sheet, int type) {
    CmDOEBlock& block = sheet.mGetDesign().designBlock;
    block.assign(static_cast<std::size_t>(CmDOEObj::kDesignBlockSize), 0);
    block[CmDOEObj::kDesignTypeOffset] = static_cast<uint8_t>(type);
}

} // namespace

TEST_F(ProjManSettingsTest, DesignItemFollowsTheWorksheetsDesign) {
    CmWorksheet& sheet = *mGetCurrentWorksheet();
    setDesignType(sheet, 4);
    mProjManSetExists(true);
    CmProjManWorksheets& folder = *root().mGetWorksheets();
    folder.mSynchronize();
    ASSERT_EQ(folder.mItems().size(), 1u);
    CmProjManWorksheet& item = *folder.mItems()[0];
    ASSERT_NE(item.mGetDesignItem(), nullptr);
    EXPECT_EQ(mProjManTree().mGetNodeText(item.mGetDesignItem()->mGetNode()), "Response Surface Design");
    // The record carries the Design item's record: 19 bytes more than the 488 of the part.
    item.mGetDesignItem()->mSelect();
    const std::string b = written();
    EXPECT_EQ(b.size(), 507u);
    readFresh(b);
    CmProjManWorksheet& again = *root().mGetWorksheets()->mItems()[0];
    ASSERT_NE(again.mGetDesignItem(), nullptr);
    EXPECT_EQ(mProjManTree().mGetSelectedItem(), again.mGetDesignItem());
    // A design change (hint 17) replaces the item of another family, keeps one of the same
    // family and removes it with the design.
    struct Case {
        const char* what;
        int type; // -1: no design; 100: a Taguchi design only
        bool present;
        CmProjManDesign::Family family;
        const char* label;
    };
    const Case cases[] = {
        {"general factorial", 7, true, CmProjManDesign::F, "General Factorial Design"},
        {"Plackett-Burman", 2, true, CmProjManDesign::PB, "2-Level Factorial Design"},
        {"fractional factorial", 1, true, CmProjManDesign::FF, "2-Level Factorial Design"},
        {"extreme vertices", 8, true, CmProjManDesign::MIX, "Mixture Design"},
        {"no design", -1, false, CmProjManDesign::MIX, ""},
        {"Taguchi", 100, true, CmProjManDesign::OA, "Taguchi Design"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet.mGetDesign() = CmDOEObj{};
        if (c.type == 100)
            sheet.mGetDesign().taguchiDesign = {1, 2, 3};
        else if (c.type >= 0)
            setDesignType(sheet, c.type);
        mProjManNotifyWorksheetChanged(sheet);
        CmProjManDesign* design = again.mGetDesignItem();
        ASSERT_EQ(design != nullptr, c.present);
        if (design == nullptr)
            continue;
        EXPECT_EQ(design->mGetFamily(), c.family);
        EXPECT_EQ(mProjManTree().mGetNodeText(design->mGetNode()), c.label);
        EXPECT_FALSE(design->mIsStale());
    }
}

TEST_F(ProjManSettingsTest, DesignOfAnUnknownTypeGetsNoItemAndIsReportedWhenTheItemIsMade) {
    CmWorksheet& sheet = *mGetCurrentWorksheet();
    setDesignType(sheet, 9);
    ksxtest::BoxRecorder boxes;
    mProjManSetExists(true);
    CmProjManWorksheets& folder = *root().mGetWorksheets();
    folder.mSynchronize();
    ASSERT_EQ(folder.mItems().size(), 1u);
    CmProjManWorksheet& item = *folder.mItems()[0];
    EXPECT_EQ(item.mGetDesignItem(), nullptr);
    EXPECT_EQ(boxes.assertions(), (std::vector<std::string>{"false"}));
    EXPECT_EQ(mProjManTree().mGetChildren(item.mGetNode()).size(), 3u);
    // The check made at every prompt finds nothing new and reports nothing; a change of the
    // worksheet's design (hint 17) tries the item again and reports it again.
    struct Case {
        const char* what;
        void (*send)(CmWorksheet&);
        std::size_t reports;
    };
    const Case cases[] = {
        {"prompt", [](CmWorksheet&) { mProjManRecheckDesigns(); }, 1},
        {"design changed", [](CmWorksheet& w) { mProjManNotifyWorksheetChanged(w); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.send(sheet);
        EXPECT_EQ(item.mGetDesignItem(), nullptr);
        EXPECT_EQ(boxes.assertions().size(), c.reports);
    }
    // A known type put in its place gets its item at the next prompt.
    setDesignType(sheet, 3);
    mProjManRecheckDesigns();
    ASSERT_NE(item.mGetDesignItem(), nullptr);
    EXPECT_EQ(item.mGetDesignItem()->mGetFamily(), CmProjManDesign::BB);
    EXPECT_EQ(boxes.assertions().size(), 2u);
}
