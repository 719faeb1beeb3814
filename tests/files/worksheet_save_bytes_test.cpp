// The bytes of a saved worksheet file are pinned: SAVE and the worksheet-file writer give the
// same file as they always have, for a worksheet whose stream stays small (kept in the compound
// file's small blocks) and for one of several megabytes (past the header's table of allocation
// sectors), in both forms. A change here is a change of the file format. A save that fails part
// way (the file may not grow past a limit) leaves the old file as it was and nothing beside it.
#include "files/file_manager.h"
#include "files/worksheet_file/worksheet_storage.h"
#include "support/file_session_fixture.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct FileDigest {
    uint64_t size = 0;
    uint64_t hash = 0;
    friend bool operator==(const FileDigest&, const FileDigest&) = default;
};

std::ostream& operator<<(std::ostream& out, const FileDigest& d) {
    return out << "{" << d.size << "u, " << d.hash << "ULL}";
}

FileDigest digestOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return {bytes.size(), hash};
}

class WorksheetSaveBytesTest : public FileSessionFixture {
protected:
    void SetUp() override {
        FileSessionFixture::SetUp();
        // The header record carries the time of writing: a fixed one makes the bytes repeatable.
        if (const char* saved = std::getenv("SOURCE_DATE_EPOCH"))
            savedEpoch = saved;
        ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    }
    void TearDown() override {
        if (savedEpoch)
            ::setenv("SOURCE_DATE_EPOCH", savedEpoch->c_str(), 1);
        else
            ::unsetenv("SOURCE_DATE_EPOCH");
        FileSessionFixture::TearDown();
    }

    // The current worksheet with `rows` rows of measurements (two decimals, some missing), a text
    // column of a tenth as many rows, a numeric and a text constant and a matrix.
    static void fill(INT4 rows) {
        CmWorksheet* w = mGetCurrentWorksheet();
        ASSERT_NE(w, nullptr);
        uint64_t x = 88172645463325252ULL;
        for (INT4 c = 1; c <= 3; ++c) {
            std::vector<double> values(static_cast<size_t>(rows));
            for (double& v : values) {
                x ^= x << 13, x ^= x >> 7, x ^= x << 17;
                v = x % 97 == 0 ? kMissingValue : static_cast<double>(x % 2000000) / 100.0 - 5000.0;
            }
            CmVariable* column = w->mGetVariable(c, COLUMN_VARIABLE);
            ASSERT_TRUE(column->cmVarData.mSetNumericValues(rows, 1, values.data(), true));
        }
        w->mGetVariable(1, COLUMN_VARIABLE)->mSetLabel(CmString("Yield"), false, true, false, true);
        const INT4 textRows = std::max(rows / 10, 1);
        std::vector<CmString> texts;
        for (INT4 r = 0; r < textRows; ++r)
            texts.emplace_back(std::string(static_cast<size_t>(1 + r % 11), static_cast<char>('a' + r % 26)));
        ASSERT_TRUE(w->mGetVariable(4, COLUMN_VARIABLE)
                        ->cmVarData.mSetTextValues(textRows, 1, texts.data(), 11, true));
        w->mGetVariable(1, CONSTANT_VARIABLE)->cmVarData.mSetNumeric(1, 1, 0.125, true);
        w->mGetVariable(2, CONSTANT_VARIABLE)->cmVarData.mSetText(1, 1, CmString("label"), true);
        const double cells[] = {1, 2, 3, 4, 5, 6};
        ASSERT_TRUE(w->mGetVariable(1, MATRIX_VARIABLE)->cmVarData.mSetNumericValues(2, 3, cells, true));
    }

    std::optional<std::string> savedEpoch;
};

struct PinnedSave {
    const char* name;
    INT4 rows;
    INT4 form;
    FileDigest expected;
};

TEST_F(WorksheetSaveBytesTest, SavedFilesArePinned) {
    const PinnedSave cases[] = {
        {"small13.KSW", 5, 13, {3584u, 12214515935628876626ULL}},
        {"small12.KSW", 5, 12, {3584u, 14903223333178166499ULL}},
        {"large13.KSW", 400000, 13, {10283008u, 13851731875559380149ULL}},
        {"large12.KSW", 400000, 12, {10283008u, 15931253945848267320ULL}},
    };
    for (const PinnedSave& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.rows);
        // The first save names the worksheet after its file; the second writes that name.
        ASSERT_EQ(mSaveWorksheetFile(path(c.name), c.form), 0);
        ASSERT_EQ(mSaveWorksheetFile(path(c.name), c.form), 0);
        EXPECT_EQ(digestOf(path(c.name)), c.expected);
        const std::string copy = path(std::string("copy_") + c.name);
        ASSERT_EQ(mWriteWorksheetToFile(*mGetCurrentWorksheet(), copy,
                                        c.form == 12 ? WORKSHEET_FILE_12 : WORKSHEET_FILE_13),
                  0);
        EXPECT_EQ(digestOf(copy), c.expected);
    }
}

// A child process whose files may not grow past 1 MB saves a worksheet of several megabytes over
// a file saved before: the save fails, and the old file is there as it was, alone.
TEST_F(WorksheetSaveBytesTest, ASaveThatFailsPartWayKeepsTheOldFile) {
    fill(5);
    ASSERT_EQ(mSaveWorksheetFile(path("keep.KSW"), 13), 0);
    const FileDigest before = digestOf(path("keep.KSW"));
    fill(400000);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const int saved = mSaveWorksheetFile(path("keep.KSW"), 13);
        const int written =
            mWriteWorksheetToFile(*mGetCurrentWorksheet(), path("keep.KSW"), WORKSHEET_FILE_13);
        ::_exit(saved != 0 && written != 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(digestOf(path("keep.KSW")), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"keep.KSW"});
}

} // namespace
