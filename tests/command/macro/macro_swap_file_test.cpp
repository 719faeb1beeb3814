// The macro swap file: records of 256 bytes from 1 to 5000, each transfer checked.
#include "app/startup/engine_reset.h"
#include "command/macro/macro_swap_file.h"
#include "services/ksx_message.h"
#include "services/session_link.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

class MacroSwapFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mClearPendingOutput();
    }
    void TearDown() override { mResetEngineState(); }
    static std::string lastLine() {
        return mGetPendingOutput().empty() ? "" : mGetPendingOutput().back().text;
    }
};

TEST_F(MacroSwapFileTest, IntegersAndBytesComeBackAndMoveTheCursor) {
    MacroSwapFile swap;
    ASSERT_TRUE(swap.open());
    struct Case {
        INT4 count;
        INT4 records;
    };
    for (const Case c : {Case{64, 1}, Case{65, 2}, Case{100, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.count);
        std::vector<INT4> values(static_cast<std::size_t>(c.count));
        std::iota(values.begin(), values.end(), -30);
        INT4 record = 7;
        EXPECT_TRUE(swap.writeInts(values.data(), c.count, record));
        EXPECT_EQ(record, 7 + c.records);
        std::vector<INT4> back(values.size(), 0);
        record = 7;
        EXPECT_TRUE(swap.readInts(back.data(), c.count, record));
        EXPECT_EQ(record, 7 + c.records);
        EXPECT_EQ(back, values);
    }
    for (const Case c : {Case{256, 1}, Case{257, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.count);
        std::string bytes(static_cast<std::size_t>(c.count), 'x');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7);
        INT4 record = 4998;
        EXPECT_TRUE(swap.writeBytes(bytes.data(), c.count, record));
        EXPECT_EQ(record, 4998 + c.records);
        std::string back(bytes.size(), '\0');
        record = 4998;
        EXPECT_TRUE(swap.readBytes(back.data(), c.count, record));
        EXPECT_EQ(back, bytes);
    }
    EXPECT_TRUE(mGetPendingOutput().empty());
}

// A record outside 1 to 5000 is refused: nothing is written over or read from beyond the file's
// range, and the report names the transfer.
TEST_F(MacroSwapFileTest, RecordsOutsideTheRangeAreRefused) {
    MacroSwapFile swap;
    ASSERT_TRUE(swap.open());
    const std::vector<INT4> values(65, 1);
    struct Case {
        INT4 record;
        bool write;
        std::string label;
    };
    for (const Case& c : {Case{5001, true, "280600"}, Case{0, true, "280600"}, Case{5000, true, "280600"},
                          Case{-3, false, "284300"}}) {
        SCOPED_TRACE(c.record);
        mClearPendingOutput();
        INT4 record = c.record;
        std::vector<INT4> back(values.size(), 0);
        const bool ok =
            c.write ? swap.writeInts(values.data(), 65, record) : swap.readInts(back.data(), 65, record);
        EXPECT_FALSE(ok);
        EXPECT_EQ(record, c.record);
        EXPECT_NE(lastLine().find("MRUTIL   AT LINE " + c.label), std::string::npos) << lastLine();
    }
}

TEST_F(MacroSwapFileTest, AReadPastWhatWasWrittenFails) {
    MacroSwapFile swap;
    ASSERT_TRUE(swap.open());
    INT4 record = 1;
    std::vector<INT4> back(10, 0);
    EXPECT_FALSE(swap.readInts(back.data(), 10, record));
    EXPECT_EQ(lastLine(), "* ERROR * Cannot read swap (Scratch) file.");
    MacroSwapFile closed;
    record = 1;
    EXPECT_FALSE(closed.writeInts(back.data(), 10, record));
    EXPECT_EQ(lastLine(), "* ERROR * Cannot write swap (Scratch) file.");
}

} // namespace

namespace {

MacroFile twoRoutines() {
    MacroFile file;
    file.name = "F";
    MacroRoutine first;
    first.name = "A";
    first.code = {{MCODE_HEADER, 0, {"A X"}},
                  {MCODE_COMMAND, 101, {"PRINT X;", "  FORMAT.", ""}},
                  {MCODE_JUMP, 3, {}},
                  {MCODE_ENDMACRO, 0, {"ENDMACRO"}}};
    MacroRoutine second;
    second.name = "B";
    second.code = {{MCODE_HEADER, 0, {"B"}}, {MCODE_ENDMACRO, 0, {"ENDMACRO   "}}};
    file.routines = {first, second};
    return file;
}

std::vector<std::vector<std::string>> linesOf(const MacroFile& file) {
    std::vector<std::vector<std::string>> out;
    for (const MacroRoutine& routine : file.routines)
        for (const MacroRecord& record : routine.code)
            out.push_back(record.lines);
    return out;
}

} // namespace

TEST_F(MacroSwapFileTest, AFileGivenUpComesBackAsItWas) {
    ASSERT_TRUE(mMacroScratchFile().open());
    MacroFile other = twoRoutines();
    other.routines[1].code[1].lines = {"ENDMACRO # other"};
    MacroFile file = twoRoutines();
    const auto before = linesOf(file);
    INT4 next = 1;
    ASSERT_TRUE(mMacroSwapOutFile(other, next));
    const INT4 afterOther = next;
    ASSERT_TRUE(mMacroSwapOutFile(file, next));
    EXPECT_GT(next, afterOther);
    for (const auto& lines : linesOf(file))
        EXPECT_TRUE(lines.empty());
    // Twice out, twice in: the text is written once and read back each time.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(mMacroSwapInFile(file));
        EXPECT_EQ(linesOf(file), before);
        INT4 unused = next;
        ASSERT_TRUE(mMacroSwapOutFile(file, unused));
        EXPECT_EQ(unused, next);
    }
    ASSERT_TRUE(mMacroSwapInFile(other));
    EXPECT_EQ(other.routines[1].code[1].lines, std::vector<std::string>{"ENDMACRO # other"});
    mMacroScratchFile().close();
}

TEST_F(MacroSwapFileTest, AFileCannotBeReadBackFromAClosedScratchFile) {
    ASSERT_TRUE(mMacroScratchFile().open());
    MacroFile file = twoRoutines();
    INT4 next = 1;
    ASSERT_TRUE(mMacroSwapOutFile(file, next));
    mMacroScratchFile().close();
    EXPECT_FALSE(mMacroSwapInFile(file));
    EXPECT_TRUE(file.swappedOut);
}
