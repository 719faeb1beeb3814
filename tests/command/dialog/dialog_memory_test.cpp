// The last-entry file of the generated dialogs: entries written once with their reserve and then
// in place, read back, and every damage (short file, stray slot, wrong marker, bad entry) turned
// into a fresh file with the defaults; dialog numbers without a slot never touch the file.
#include "command/dialog/dialog_memory.h"

#include "command/dialog/dialog_record.h"
#include "command/dialog/dialog_source.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DialogMemoryTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        record_ = assemble("-1");
    }
    void TearDown() override {
        mResetDialogMemory();
        SessionFixture::TearDown();
    }
    // A dialog with a check box and a text box of at most `longest` characters (-1: no limit).
    static CmDialogRecord assemble(const std::string& longest, int textBoxes = 1) {
        std::string source = "dialog 1\nbox \"B\" 10 10 0 " + std::to_string(2 + textBoxes) +
                             "\nelement list 0 0 0 1 1 -1\nelement button 0 0 0 1 1 -1 8=\"OK\"\n"
                             "element check 0 0 0 1 1 -1\n";
        for (int i = 0; i < textBoxes; ++i)
            source += "element text 0 0 0 1 1 -1 21=" + longest + "\n";
        source += "end\n";
        std::string error;
        const std::vector<uint16_t> words = mAssembleDialogRecord(source, 1, error);
        EXPECT_EQ(error, "");
        return CmDialogRecord(words);
    }
    std::vector<uint8_t> entry(int16_t check, const std::string& text) const {
        return mBuildValueEntry({0, 0, check, 0}, {"", "", "", text});
    }
    static void patch(uint64_t at, const std::string& bytes) {
        std::fstream file(g_DialogMemoryFile, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(at));
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    CmDialogRecord record_;
    ksxtest::BoxRecorder boxes_;
};

TEST_F(DialogMemoryTest, EntriesAreKeptInPlace) {
    std::vector<uint8_t> read;
    EXPECT_EQ(mReadLastEntry(7, record_, read), CmLastEntry::Defaults);
    ASSERT_FALSE(g_DialogMemoryFile.empty());
    EXPECT_EQ(fs::file_size(g_DialogMemoryFile), 2000u);
    EXPECT_EQ(mLastEntryReserve(record_), 2u + 8u + 1025u);
    const std::vector<uint8_t> first = entry(1, "C1 C2");
    ASSERT_TRUE(mWriteLastEntry(7, record_, first));
    const auto size = fs::file_size(g_DialogMemoryFile);
    EXPECT_EQ(size, 2000u + 7u + mLastEntryReserve(record_));
    EXPECT_EQ(mReadLastEntry(7, record_, read), CmLastEntry::Stored);
    EXPECT_EQ(read, first);
    const std::vector<uint8_t> second = entry(0, "C3-C9 'Sales'");
    ASSERT_TRUE(mWriteLastEntry(7, record_, second));
    EXPECT_EQ(fs::file_size(g_DialogMemoryFile), size);
    EXPECT_EQ(mReadLastEntry(7, record_, read), CmLastEntry::Stored);
    EXPECT_EQ(read, second);
    EXPECT_EQ(mReadLastEntry(8, record_, read), CmLastEntry::Defaults);
    EXPECT_TRUE(boxes_.boxes.empty());
}

// Dialog numbers from 500 on, and negative ones, have no slot: nothing is read or written.
TEST_F(DialogMemoryTest, NumbersWithoutASlotLeaveTheFileAlone) {
    std::vector<uint8_t> read;
    for (INT4 number : {500, 501, 1000, 0x7FFFFFFF, -1}) {
        EXPECT_EQ(mReadLastEntry(number, record_, read), CmLastEntry::Defaults) << number;
        EXPECT_TRUE(mWriteLastEntry(number, record_, entry(1, "C1"))) << number;
        EXPECT_EQ(fs::file_size(g_DialogMemoryFile), 2000u) << number;
    }
}

// Damage found on reading: the corruption message, a fresh file, the defaults.
TEST_F(DialogMemoryTest, DamagedFilesAreReplaced) {
    struct Damage {
        const char* what;
        std::function<void()> apply;
        bool message; // damage inside an entry is reported; a damaged table is replaced silently
    };
    const Damage damages[] = {
        {"marker", [] { patch(2000, "XSU#1"); }, true},
        {"marker in lower case is fine", [] { patch(2000, "psu#1"); }, false},
        {"entry size beyond the file", [] { patch(2007, std::string("\xFF\x7F", 2)); }, true},
        {"entry size below its values", [] { patch(2007, std::string("\x04\x00", 2)); }, true},
        {"text offset outside the entry", [] { patch(2007 + 2 + 6, std::string("\xF0\x00", 2)); }, true},
        {"slot beyond the end", [] { patch(4 * 3, std::string("\x00\x00\x01\x00", 4)); }, false},
        {"slot of the last dialog inside the table",
         [] { patch(4 * 499, std::string("\x10\x00\x00\x00", 4)); }, false},
        {"file shorter than its table", [] { fs::resize_file(g_DialogMemoryFile, 399); }, false},
    };
    for (const Damage& d : damages) {
        mClearMessages();
        std::vector<uint8_t> read;
        ASSERT_NE(mReadLastEntry(7, record_, read), CmLastEntry::Failed);
        ASSERT_TRUE(mWriteLastEntry(7, record_, entry(1, "C1")));
        d.apply();
        const bool lowerCase = std::string(d.what).find("lower case") != std::string::npos;
        EXPECT_EQ(mReadLastEntry(7, record_, read), lowerCase ? CmLastEntry::Stored : CmLastEntry::Defaults)
            << d.what;
        EXPECT_EQ(g_MessageCollector.find(MSG_DIALOG_SETTINGS_CORRUPTED) != nullptr, d.message) << d.what;
        if (!lowerCase) {
            EXPECT_TRUE(read.empty()) << d.what;
            EXPECT_EQ(fs::file_size(g_DialogMemoryFile), 2000u) << d.what;
        }
        mResetDialogMemory();
    }
}

// A damaged entry found on writing: the file is deleted and forgotten and the run ends.
TEST_F(DialogMemoryTest, DamageFoundOnWritingForgetsTheFile) {
    std::vector<uint8_t> read;
    mReadLastEntry(7, record_, read);
    ASSERT_TRUE(mWriteLastEntry(7, record_, entry(1, "C1")));
    const std::string path = g_DialogMemoryFile;
    patch(2001, "X");
    EXPECT_FALSE(mWriteLastEntry(7, record_, entry(1, "C2")));
    EXPECT_TRUE(g_DialogMemoryFile.empty());
    EXPECT_FALSE(fs::exists(path));
    // No file at all: nothing to write into.
    EXPECT_FALSE(mWriteLastEntry(7, record_, entry(1, "C2")));
}

// Reserves above 16 bits: many long text boxes.
TEST_F(DialogMemoryTest, LargeReservesAreExact) {
    const CmDialogRecord wide = assemble("32000", 3);
    EXPECT_EQ(mLastEntryReserve(wide), 2u + 2u * 6u + 3u * 32001u);
    std::vector<uint8_t> read;
    mReadLastEntry(9, wide, read);
    const std::vector<uint8_t> e = mBuildValueEntry({0, 0, 1, 0, 0, 0}, {"", "", "", "C1", "C2", "C3"});
    ASSERT_TRUE(mWriteLastEntry(9, wide, e));
    EXPECT_EQ(fs::file_size(g_DialogMemoryFile), 2000u + 7u + mLastEntryReserve(wide));
    EXPECT_EQ(mReadLastEntry(9, wide, read), CmLastEntry::Stored);
    EXPECT_EQ(read, e);
}

} // namespace
