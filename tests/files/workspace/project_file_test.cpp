// Project files: index entries and part names, saving and opening a project with its parts,
// the safe replacement of existing files, damaged files, and a save killed half-way.
#include "command/dialog/dialog_memory.h"
#include "files/dialogs/file_menu.h"
#include "files/file_commands.h"
#include "files/file_manager.h"
#include "files/workspace/workspace.h"
#include "files/workspace/workspace_entry.h"
#include "host/storage/storage.h"
#include "host/sys/file_claims.h"
#include "host/sys/temp_files.h"
#include "host/sys/user_text.h"
#include "host/text/cp1252.h"
#include "session/history.h"
#include "support/box_recorder.h"
#include "support/file_session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A stream over bytes in memory, for the index entry tests.
class BytesStream : public host::Stream {
public:
    explicit BytesStream(std::string bytes = {}) : data(std::move(bytes)) {}
    host::HRESULT read(void* buffer, uint32_t count, uint32_t* done) override {
        const uint64_t n = pos < data.size() ? std::min<uint64_t>(count, data.size() - pos) : 0;
        std::memcpy(buffer, data.data() + pos, n);
        pos += n;
        if (done)
            *done = static_cast<uint32_t>(n);
        return n == count ? host::S_OK : host::S_FALSE;
    }
    host::HRESULT write(const void* buffer, uint32_t count, uint32_t* done) override {
        if (pos + count > data.size())
            data.resize(pos + count);
        std::memcpy(data.data() + pos, buffer, count);
        pos += count;
        if (done)
            *done = count;
        return host::S_OK;
    }
    host::HRESULT seek(int64_t move, uint32_t origin, uint64_t* newPosition) override {
        const int64_t base = origin == host::STREAM_SEEK_SET   ? 0
                             : origin == host::STREAM_SEEK_CUR ? pos
                                                               : data.size();
        pos = static_cast<uint64_t>(std::max<int64_t>(0, base + move));
        if (newPosition)
            *newPosition = pos;
        return host::S_OK;
    }
    host::HRESULT setSize(uint64_t size) override {
        data.resize(size);
        return host::S_OK;
    }
    uint64_t size() const override { return data.size(); }

    std::string data;
    uint64_t pos = 0;
};

std::string le4(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    return s;
}

CmWorkSpaceEntry sampleEntry() {
    CmWorkSpaceEntry e;
    e.type = WSPART_WORKSHEET;
    e.title = "Sales";
    e.fileName = "sales.KSW";
    e.storageName = "Sales_1";
    e.level = 4;
    e.ordinal = 2;
    e.normalLeft = 10;
    e.extra = 1;
    return e;
}

TEST(WorkSpaceEntryTest, WritesTheLayoutAndReadsItBack) {
    const CmWorkSpaceEntry e = sampleEntry();
    const std::string bytes = e.mEncode();
    ASSERT_EQ(bytes.size(), 76u + 5 + 9 + 7);
    EXPECT_EQ(bytes.substr(0, 16), le4(0) + le4(3) + le4(97) + le4(5));
    EXPECT_EQ(bytes.substr(16, 5), "Sales");
    // Level, ordinal, flags 1, show 5, then the eight coordinates and the extra value.
    EXPECT_EQ(bytes.substr(45, 16), le4(4) + le4(2) + le4(1) + le4(5));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), le4(1));

    BytesStream s(bytes + bytes);
    CmWorkSpaceEntry a, b, c;
    ASSERT_EQ(a.mRead(s), 0);
    ASSERT_EQ(b.mRead(s), 0);
    EXPECT_EQ(c.mRead(s), 1); // nothing left
    EXPECT_EQ(a.mEncode(), bytes);
    EXPECT_EQ(b.storageName, "Sales_1");
    EXPECT_EQ(b.normalLeft, 10);
}

TEST(WorkSpaceEntryTest, ExtraBytesAreSkippedAndAVersionEndsTheIndex) {
    std::string first = sampleEntry().mEncode();
    first.replace(8, 4, le4(97 + 6)); // a later layout with six more bytes
    first += "XXXXXX";
    std::string ended = sampleEntry().mEncode();
    ended.replace(0, 4, le4(1));
    BytesStream s(first + sampleEntry().mEncode() + ended);
    CmWorkSpaceEntry e;
    ASSERT_EQ(e.mRead(s), 0);
    ASSERT_EQ(e.mRead(s), 0);
    EXPECT_EQ(e.title, "Sales");
    EXPECT_EQ(e.mRead(s), 1);
}

// An entry that starts but does not fit in the stream is damage, not the end of the index.
TEST(WorkSpaceEntryTest, EntriesThatDoNotFitTheStreamAreDamaged) {
    const std::string good = sampleEntry().mEncode();
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"title longer than the stream", std::string(good).replace(12, 4, le4(0x7FFFFFF0))},
        {"negative title length", std::string(good).replace(12, 4, le4(-5))},
        {"cut in the values", good.substr(0, good.size() - 3)},
        {"extra bytes beyond the end", std::string(good).replace(8, 4, le4(5000))},
        {"cut in the version word", good.substr(0, 2)},
        {"cut after the version", good.substr(0, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BytesStream s(good + c.bytes);
        CmWorkSpaceEntry e;
        ASSERT_EQ(e.mRead(s), WSENTRY_READ);
        e.title = "kept";
        EXPECT_EQ(e.mRead(s), WSENTRY_DAMAGED);
        EXPECT_EQ(e.title, "kept"); // nothing half-read
    }
    BytesStream empty;
    CmWorkSpaceEntry e;
    EXPECT_EQ(e.mRead(empty), WSENTRY_END);
}

TEST(WorkSpaceEntryTest, StorageNamesReplaceForbiddenCharactersAndKeep31) {
    struct Case {
        std::string title;
        INT4 n;
        std::string name;
    } cases[] = {
        {"Sales", 1, "Sales_1"},
        {"Sales.2", 2, "Sales_2_2"},
        {"Sales 2", 3, "Sales_2_3"},
        {"History", 0, "History"},
        {"a:b/c\\d!e.f g", 12, "a_b_c_d_e_f_g_12"},
        {"Quarter: 2026/Q1. North \\ South!", 7, "Quarter__2026_Q1__North___Sou_7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mMakeStorageName(c.title, c.n), c.name) << c.title;
        EXPECT_LE(mMakeStorageName(c.title, c.n).size(), 31u);
    }
}

TEST(WorkSpaceEntryTest, PositionsBeyondTheDesktopBecomeMinusOne) {
    CmWorkSpaceEntry e;
    e.minimizedX = 2000, e.minimizedY = 50, e.normalLeft = 100, e.normalTop = 1500;
    e.mClampToDesktop(1024, 768);
    EXPECT_EQ(e.minimizedX, -1);
    EXPECT_EQ(e.minimizedY, 50);
    EXPECT_EQ(e.normalLeft, 100);
    EXPECT_EQ(e.normalTop, -1);
}

// A session with a worksheet window, run in a folder of its own.
class ProjectFileTest : public FileSessionFixture {
protected:
    static std::vector<std::string> indexTypes(const std::string& file) {
        host::Storage* root = nullptr;
        host::Stream* index = nullptr;
        std::vector<std::string> types;
        if (host::openStorageFile(file, host::STGM_READ, &root) != host::S_OK)
            return types;
        if (root->openStream("Index", host::STGM_READ, &index) == host::S_OK) {
            CmWorkSpaceEntry e;
            while (e.mRead(*index) == 0)
                types.push_back(std::to_string(e.type) + ":" + e.title);
            index->release();
        }
        root->release();
        return types;
    }

    ksxtest::BoxRecorder boxes;
};

TEST_F(ProjectFileTest, DefaultExtensionsCompareWithoutCase) {
    struct Case {
        std::string in, ext, out;
        bool added;
    } cases[] = {
        {"data", "KSW", "data.KSW", true},
        {"DATA.ksw", "KSW", "DATA.ksw", false},
        // A final period asks for no extension: it is kept for the opening to drop.
        {"data.", "KSW", "data.", false},
        {"dir/data..", "KPJ", "dir/data..", false},
        {"a.b/proj", "KPJ", "a.b/proj.KPJ", true},
    };
    for (Case c : cases) {
        EXPECT_EQ(mAddDefaultExtension(c.in, c.ext.c_str()), c.added);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST_F(ProjectFileTest, ASafeNameIsTheFirstFreeTemporaryName) {
    // A new file too is written under a temporary name: a killed save leaves no damaged file
    // under the name asked for.
    std::string target = path("work.KPJ");
    bool replaced = true;
    ASSERT_TRUE(mMakeSafeSaveName(target, replaced));
    EXPECT_FALSE(replaced);
    EXPECT_EQ(target, path("TMP0.KPJ"));
    host::releaseClaim(target, true);
    for (const char* name : {"work.KPJ", "TMP0.KPJ", "TMP1.KPJ"})
        std::ofstream(path(name)) << "x";
    target = path("work.KPJ");
    ASSERT_TRUE(mMakeSafeSaveName(target, replaced));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(target, path("TMP2.KPJ"));
}

TEST_F(ProjectFileTest, AProjectKeepsItsPartsThroughSaveAndOpen) {
    CmWorkSpace& ws = mGetWorkSpace();
    ws.mSetCreator("Quality group");
    ws.mSetDates("2026");
    ws.mSetComments("line one\r\nline two");
    mGetCurrentWorksheet()->mSetTitle("Sales", false);
    mSetNumericCell(1, 1, 1.5);
    mSetNumericCell(1, 2, -2.25);
    const OwnerId second = mCreateDeditWindow();
    mFindWorksheet(second)->mSetTitle("Costs", false);
    mHistory().mSetText("LET C1 = 1\r\nPRINT C1");
    mSessionView().mInsertOutput("Session text to keep\n", false);
    const INT4 counter = mGetWorkBook().mGetCounter();

    ASSERT_EQ(mSaveProject(path("first"), false), 0);
    EXPECT_NE(sessionText().find("Saving file as: " + path("first.KPJ")), std::string::npos);
    EXPECT_EQ(ws.mGetFileName(), "first.KPJ");
    EXPECT_TRUE(ws.mIsSaved());
    const auto types = indexTypes(path("first.KPJ"));
    // Current worksheet first, then the others, the session, the project manager's settings, the
    // history, the report (kept though empty), and the project's own parts.
    const std::vector<std::string> want = {"3:Costs",       "3:Sales",           "4:Session",
                                           "25:",           "6:History",         "27:Report",
                                           "2:Description", "10:StateVariables", "11:GlobalAttributes"};
    ASSERT_GE(types.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(types.begin(), types.begin() + 9), want);
    EXPECT_TRUE(CmWorkSpace::mIsProjectFile(path("first.KPJ")));
    EXPECT_EQ(mCheckProjectFile(path("first.KPJ")), 6);

    mCloseCurrentProject();
    EXPECT_EQ(mGetWorksheetCt(), 1);
    mHistory().mSetText("");
    mSessionView().mClearAll();
    ASSERT_EQ(ws.mGetCreator(), "");
    ASSERT_EQ(mOpenProject(path("first.KPJ"), false), 0);
    EXPECT_EQ(ws.mGetCreator(), "Quality group");
    EXPECT_EQ(ws.mGetComments(), "line one\r\nline two");
    std::string history;
    mHistory().mGetText(history);
    EXPECT_EQ(history, "LET C1 = 1\r\nPRINT C1\r\n");
    EXPECT_EQ(mGetWorksheetCt(), 2);
    EXPECT_NE(mFindWorksheetByTitle("Sales"), 0u);
    EXPECT_NE(mFindWorksheetByTitle("Costs"), 0u);
    EXPECT_EQ(mGetCurrentWorksheet()->mGetTitle().str(), "Costs");
    mSetCurrentWorksheet(mFindWorksheetByTitle("Sales"));
    EXPECT_EQ(mGetRCRowCt(3, 1), 2);
    EXPECT_EQ(mGetNumericCell(1, 2), -2.25);
    mSetCurrentWorksheet(mFindWorksheetByTitle("Costs"));
    EXPECT_EQ(mGetWorkBook().mGetCounter(), counter);
    EXPECT_EQ(sessionText().find("Session text to keep"), 0u);
    EXPECT_NE(sessionText().find("Retrieving project from file: " + path("first.KPJ")), std::string::npos);

    std::vector<std::string> items;
    EXPECT_EQ(CmWorkSpace::mListItems(path("first.KPJ"), items, WSPART_WORKSHEET), 0);
    EXPECT_EQ(items, (std::vector<std::string>{"Costs", "Sales"}));
    auto storage = ws.mFindItemStorage(path("first.KPJ"), "Worksheet: 'Sales'", WSPART_WORKSHEET);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(*storage, "Sales_2");
}

// A storage over a real one whose streams refuse to grow past `limit` bytes as a file too large
// to hold them would: a project part of that size gives the file's limit as the reason.
class CappedStream final : public host::Stream {
public:
    CappedStream(host::Stream* inner, uint64_t limit) : m_inner(inner), m_limit(limit) {}
    ~CappedStream() override { m_inner->release(); }
    host::HRESULT read(void* b, uint32_t n, uint32_t* done) override { return m_inner->read(b, n, done); }
    host::HRESULT write(const void* b, uint32_t n, uint32_t* done) override {
        uint64_t at = 0;
        m_inner->seek(0, host::STREAM_SEEK_CUR, &at);
        if (at + n > m_limit) {
            if (done)
                *done = 0;
            return host::STG_E_DOCFILETOOLARGE;
        }
        return m_inner->write(b, n, done);
    }
    host::HRESULT seek(int64_t m, uint32_t o, uint64_t* at) override { return m_inner->seek(m, o, at); }
    host::HRESULT setSize(uint64_t n) override { return m_inner->setSize(n); }
    uint64_t size() const override { return m_inner->size(); }

private:
    host::Stream* m_inner;
    uint64_t m_limit;
};

class CappedStorage final : public host::Storage {
public:
    CappedStorage(host::Storage* inner, uint64_t limit) : m_inner(inner), m_limit(limit) {}
    ~CappedStorage() override { m_inner->release(); }
    host::HRESULT createStream(const std::string& name, uint32_t mode, host::Stream** out) override {
        return wrap(m_inner->createStream(name, mode, out), out);
    }
    host::HRESULT openStream(const std::string& name, uint32_t mode, host::Stream** out) override {
        return wrap(m_inner->openStream(name, mode, out), out);
    }
    host::HRESULT createStorage(const std::string& name, uint32_t mode, host::Storage** out) override {
        return wrap(m_inner->createStorage(name, mode, out), out);
    }
    host::HRESULT openStorage(const std::string& name, uint32_t mode, host::Storage** out) override {
        return wrap(m_inner->openStorage(name, mode, out), out);
    }
    host::HRESULT destroyElement(const std::string& name) override { return m_inner->destroyElement(name); }
    host::HRESULT setClass(const host::ClassId& id) override { return m_inner->setClass(id); }
    host::ClassId classId() const override { return m_inner->classId(); }
    std::vector<host::StorageElement> elements() const override { return m_inner->elements(); }
    host::HRESULT commit() override { return m_inner->commit(); }

private:
    host::HRESULT wrap(host::HRESULT hr, host::Stream** out) {
        if (hr == host::S_OK)
            *out = new CappedStream(*out, m_limit);
        return hr;
    }
    host::HRESULT wrap(host::HRESULT hr, host::Storage** out) {
        if (hr == host::S_OK)
            *out = new CappedStorage(*out, m_limit);
        return hr;
    }
    host::Storage* m_inner;
    uint64_t m_limit;
};

TEST_F(ProjectFileTest, APartLargerThanTheFileHoldsGivesThatReason) {
    for (INT4 row = 1; row <= 2000; ++row)
        mSetNumericCell(1, row, row);
    host::Storage* file = nullptr;
    ASSERT_EQ(host::createStorageFile(path("capped.KPJ"), host::STGM_READWRITE | host::STGM_CREATE, &file),
              host::S_OK);
    auto* capped = new CappedStorage(file, 8000); // the worksheet's column alone takes 16,000 bytes
    EXPECT_EQ(mGetWorkSpace().mWrite(capped, 0, false), host::STG_E_DOCFILETOOLARGE);
    capped->release();
}

TEST_F(ProjectFileTest, SavingOverAProjectReplacesItInOneStepAndLeavesNoTemporaryFile) {
    ASSERT_EQ(mSaveProject(path("p.KPJ"), false), 0);
    ASSERT_EQ(mSaveProject(path("p.KPJ"), false), 0);
    EXPECT_NE(sessionText().find("Saving file as: " + path("p.KPJ") + "\n* NOTE  * Existing file replaced."),
              std::string::npos);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"p.KPJ"});
}

TEST_F(ProjectFileTest, AProjectNamedInAnotherScriptIsSavedAgainUnderItsOwnName) {
    fs::create_directory(folder / "数据");
    fs::create_directory(folder / "东西");
    // Typed as the session takes a line; the names of the line keep the characters typed.
    const auto typed = [](const std::string& line) {
        host::decodeTypedCommandLine(line);
        host::takeReplacedCharacters();
    };
    typed("SAVE \"数据/项目\"; PROJECT.");
    ASSERT_EQ(mSaveProject(path("?\?/??.KPJ"), false), 0);
    ASSERT_TRUE(fs::exists(folder / "数据/项目.KPJ"));
    // A name of the same '?' form typed since does not take the project's place.
    typed("WOPEN \"东西/数学\"");
    ASSERT_TRUE(mSaveProjectCommand(true));
    EXPECT_NE(sessionText().find("Existing file replaced."), std::string::npos) << sessionText();
    EXPECT_FALSE(fs::exists(folder / "东西/数学.KPJ"));
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.push_back(e.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"东西", "数据", "数据/项目.KPJ"}));
}

TEST_F(ProjectFileTest, WorksheetsOnlyWritesOnlyWorksheetEntriesAndKeepsTheSwitches) {
    ASSERT_EQ(mSaveProject(path("w.KPJ"), true), 0);
    for (const std::string& t : indexTypes(path("w.KPJ")))
        EXPECT_EQ(t.substr(0, 2), "3:");
    EXPECT_TRUE(mGetWorkSpace().mGetSwitches().saveSession);
}

TEST_F(ProjectFileTest, AnUnreadableHistoryIsReportedAndTheOtherPartsStillRead) {
    mGetWorkSpace().mSetCreator("me");
    ASSERT_EQ(mSaveProject(path("h.KPJ"), false), 0);
    // Rewrite the history stream with an unknown level.
    host::Storage* root = nullptr;
    ASSERT_EQ(host::openStorageFile(path("h.KPJ"), host::STGM_READWRITE, &root), host::S_OK);
    host::Storage* ui = nullptr;
    host::Stream* s = nullptr;
    ASSERT_EQ(root->openStorage("UI", host::STGM_READWRITE, &ui), host::S_OK);
    ASSERT_EQ(ui->createStream("History_1", host::STGM_READWRITE | host::STGM_CREATE, &s), host::S_OK);
    s->write("\x09\0\0\0", 4, nullptr);
    s->release();
    ui->release();
    ASSERT_EQ(root->commit(), host::S_OK);
    root->release();

    mCloseCurrentProject();
    mOpenProject(path("h.KPJ"), false);
    const std::string text = sessionText();
    EXPECT_NE(text.find("History window not restored - Unsupported compression."), std::string::npos);
    EXPECT_NE(text.find("Error attempting to open or read Project file."), std::string::npos);
    EXPECT_EQ(mGetWorkSpace().mGetCreator(), "me");
}

TEST_F(ProjectFileTest, DialogSettingsGoToAFileTheProgramNamesNeverToThePathInTheFile) {
    // A project whose dialog entry names a path outside the program's temporary folder.
    const std::string target = path("planted.txt");
    host::Storage* root = nullptr;
    ASSERT_EQ(host::createStorageFile(path("d.KPJ"), host::STGM_CREATE | host::STGM_READWRITE, &root),
              host::S_OK);
    host::Stream* index = nullptr;
    host::Storage* ui = nullptr;
    host::Stream* s = nullptr;
    ASSERT_EQ(root->createStream("Index", host::STGM_READWRITE, &index), host::S_OK);
    ASSERT_EQ(root->createStorage("UI", host::STGM_READWRITE, &ui), host::S_OK);
    ASSERT_EQ(ui->createStream("Dialogs", host::STGM_READWRITE, &s), host::S_OK);
    s->write("remembered", 10, nullptr);
    CmWorkSpaceEntry e;
    e.type = WSPART_DIALOGS;
    e.title = "Dialogs";
    e.fileName = target;
    e.storageName = "Dialogs";
    ASSERT_EQ(e.mWrite(*index), 0);
    s->release();
    ui->release();
    index->release();
    ASSERT_EQ(root->commit(), host::S_OK);
    root->release();

    ASSERT_EQ(mOpenProject(path("d.KPJ"), false), 0);
    EXPECT_FALSE(fs::exists(target));
    ASSERT_FALSE(g_DialogMemoryFile.empty());
    EXPECT_EQ(g_DialogMemoryFile.rfind(host::temporaryFolder(), 0), 0u);
    std::ifstream in(g_DialogMemoryFile);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "remembered");
    fs::remove(g_DialogMemoryFile);
}

TEST_F(ProjectFileTest, DamagedProjectFilesGiveAnErrorAndNoCrash) {
    std::ofstream(path("junk.KPJ"), std::ios::binary) << std::string(1000, '\x5a');
    EXPECT_EQ(mCheckProjectFile(path("junk.KPJ")), 0);
    EXPECT_NE(mOpenProject(path("junk.KPJ"), false), 0);
    EXPECT_NE(mOpenProject(path("missing.KPJ"), false), 0);
}

// Overwrites one byte of a saved project's index stream.
void damageIndex(const std::string& file, std::size_t offset, char byte) {
    host::Storage* root = nullptr;
    ASSERT_EQ(host::openStorageFile(file, host::STGM_READWRITE, &root), host::S_OK);
    host::Stream* index = nullptr;
    ASSERT_EQ(root->openStream("Index", host::STGM_READWRITE, &index), host::S_OK);
    ASSERT_LT(offset, index->size());
    index->seek(static_cast<int64_t>(offset), host::STREAM_SEEK_SET, nullptr);
    index->write(&byte, 1, nullptr);
    index->release();
    ASSERT_EQ(root->commit(), host::S_OK);
    root->release();
}

// An index that lost an entry, or names a part the file does not hold, fails the open with the
// project error; the worksheet of the damaged entry is never silently left out.
TEST_F(ProjectFileTest, ADamagedIndexEntryIsAnError) {
    struct Case {
        const char* what;
        std::size_t offset;
        char byte;
    } cases[] = {
        {"version of the worksheet entry", 1, '\xCB'},
        {"worksheet's storage name", 40, '\xFF'},
        {"title length beyond the stream", 14, '\x7F'},
        {"size word of a later entry", 100 + 11, '\x7F'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mCloseCurrentProject();
        mGetCurrentWorksheet()->mSetTitle("Worksheet 1", false);
        mSetNumericCell(1, 1, 7);
        ASSERT_EQ(mSaveProject(path("p.KPJ"), false), 0);
        damageIndex(path("p.KPJ"), c.offset, c.byte);
        mSessionView().mClearAll();
        EXPECT_NE(mOpenProject(path("p.KPJ"), true), 0);
        EXPECT_NE(sessionText().find("Error attempting to open or read Project file."), std::string::npos);
        EXPECT_EQ(sessionText().find("Retrieving project from file:"), std::string::npos);
    }
}

// Replaces the "Worksheet" stream of a project's first worksheet storage with bytes that are no
// worksheet.
void damageWorksheetStream(const std::string& file) {
    host::Storage* root = nullptr;
    ASSERT_EQ(host::openStorageFile(file, host::STGM_READWRITE, &root), host::S_OK);
    host::Storage* sheets = nullptr;
    ASSERT_EQ(root->openStorage("Worksheets", host::STGM_READWRITE, &sheets), host::S_OK);
    const std::vector<host::StorageElement> elements = sheets->elements();
    ASSERT_FALSE(elements.empty());
    host::Storage* sheet = nullptr;
    ASSERT_EQ(sheets->openStorage(elements.front().name, host::STGM_READWRITE, &sheet), host::S_OK);
    host::Stream* s = nullptr;
    ASSERT_EQ(sheet->createStream("Worksheet", host::STGM_READWRITE | host::STGM_CREATE, &s), host::S_OK);
    s->write("\x01\0\0\0\x05\0\0\0", 8, nullptr);
    s->release();
    sheet->release();
    sheets->release();
    ASSERT_EQ(root->commit(), host::S_OK);
    root->release();
}

// A retrieve that fails puts the session back as it was before it: the open worksheets with
// their data and titles, and the project's name, folder, description and saved state.
TEST_F(ProjectFileTest, AFailedRetrieveLeavesTheSessionAsItWas) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"damaged index", [](const std::string& file) { damageIndex(file, 40, '\xFF'); }},
        {"damaged worksheet", [](const std::string& file) { damageWorksheetStream(file); }},
    };
    // The program's temporary folder is this test's own, so no other test's files are seen there.
    const char* oldTemp = std::getenv("TMPDIR");
    const std::string keptTemp = oldTemp != nullptr ? oldTemp : "";
    fs::create_directories(folder / "tmp");
    ::setenv("TMPDIR", (folder / "tmp").c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mCloseCurrentProject();
        mSetNumericCell(1, 1, 1);
        ASSERT_EQ(mSaveProject(path("other.KPJ"), false), 0);
        c.damage(path("other.KPJ"));

        mCloseCurrentProject();
        CmWorkSpace& ws = mGetWorkSpace();
        mGetCurrentWorksheet()->mSetTitle("Mine", false);
        for (INT4 row = 1; row <= 3; ++row)
            mSetNumericCell(1, row, 11.0 * row);
        const OwnerId second = mCreateDeditWindow();
        mFindWorksheet(second)->mSetTitle("Second", false);
        mSetCurrentWorksheet(mFindWorksheetByTitle("Mine"));
        ws.mSetCreator("me");
        ASSERT_EQ(mSaveProject(path("mine.KPJ"), false), 0);
        mSetNumericCell(1, 4, 44); // a change made after the save
        ws.mSetSavedState(false);

        EXPECT_NE(mOpenProject(path("other.KPJ"), true), 0);
        EXPECT_EQ(mGetWorksheetCt(), 2);
        ASSERT_NE(mGetCurrentWorksheet(), nullptr);
        EXPECT_EQ(mGetCurrentWorksheet()->mGetTitle().str(), "Mine");
        EXPECT_NE(mFindWorksheetByTitle("Second"), 0u);
        EXPECT_EQ(mGetRCRowCt(3, 1), 4);
        EXPECT_EQ(mGetNumericCell(1, 2), 22.0);
        EXPECT_EQ(mGetNumericCell(1, 4), 44.0);
        EXPECT_EQ(ws.mGetFileName(), "mine.KPJ");
        EXPECT_EQ(ws.mGetCreator(), "me");
        EXPECT_FALSE(ws.mIsSaved());
        EXPECT_NE(sessionText().find("Error attempting to open or read Project file."), std::string::npos);
        // The copy taken before the retrieve is gone.
        for (const auto& e : fs::directory_iterator(host::temporaryFolder()))
            EXPECT_EQ(e.path().filename().string().rfind("ksxretrieve", 0), std::string::npos);
    }
    if (oldTemp != nullptr)
        ::setenv("TMPDIR", keptTemp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// A save killed at any moment leaves the old project whole: the new file is written under a
// temporary name and renamed over the old one in one step.
TEST_F(ProjectFileTest, ASaveKilledHalfWayLeavesTheOldProjectReadable) {
    CmWorksheet* w = mGetCurrentWorksheet();
    w->mSetTitle("Big", false);
    mHistory().mSetText(std::string(4'000'000, 'h'));
    ASSERT_EQ(mSaveProject(path("keep.KPJ"), false), 0);
    std::mt19937 rng(7);
    for (int round = 0; round < 8; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                mSaveProject(path("keep.KPJ"), false);
        }
        ::usleep(std::uniform_int_distribution<int>(2'000, 60'000)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_TRUE(CmWorkSpace::mIsProjectFile(path("keep.KPJ"))) << "round " << round;
        const auto types = indexTypes(path("keep.KPJ"));
        ASSERT_FALSE(types.empty());
        EXPECT_EQ(types.front(), "3:Big");
    }
    mCloseCurrentProject();
    ASSERT_EQ(mOpenProject(path("keep.KPJ"), false), 0);
    std::string history;
    mHistory().mGetText(history);
    EXPECT_EQ(history.size(), 4'000'002u); // one line and its line end
}

} // namespace
