// The macro work space: length headers, slots of the three kinds, release order, compaction of
// the text pool and integer blocks in the cell store.
#include "app/startup/engine_reset.h"
#include "command/macro/macro_errors.h"
#include "command/macro/macro_work_objects.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/session_link.h"
#include "worksheet/cell_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class MacroWorkObjects : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mResetMacroErrors();
        mResetMacroObjects();
        mClearPendingOutput();
    }
    void TearDown() override {
        mResetMacroObjects();
        mResetEngineState();
        mResetMacroErrors();
    }
    static std::string output() {
        std::string s;
        for (const auto& line : mGetPendingOutput())
            s += line.text + "\n";
        return s;
    }
};

TEST_F(MacroWorkObjects, LengthHeaders) {
    struct Case {
        INT4 length;
        std::vector<std::uint8_t> header;
    };
    const Case cases[] = {
        {1, {1}},
        {115, {115}},
        {116, {116, 0, 116}},
        {15876, {117, 0, 0}},
        {158760, {126, 0, 0}},
        {300, {116, 2, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::vector<std::uint8_t> header = mMacroWriteLengthHeader(c.length);
        EXPECT_EQ(header, c.header);
        std::vector<std::uint8_t> bytes(4, 0);
        bytes.insert(bytes.end(), header.begin(), header.end());
        std::size_t content = 0;
        INT4 length = 0, total = 0;
        mMacroReadLengthHeader(bytes, 4, content, length, total);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(content, 4 + header.size());
        EXPECT_EQ(total, c.length + static_cast<INT4>(header.size()));
    }
    for (const INT4 bad : {0, 158761}) {
        mClearPendingOutput();
        EXPECT_TRUE(mMacroWriteLengthHeader(bad).empty());
        EXPECT_NE(output().find("MRUTIL   AT LINE 325300"), std::string::npos) << output();
    }
}

// Text constants take slots 50 down to 26; the 26th finds none: errors 46 and 56, message 24.
TEST_F(MacroWorkObjects, TextConstantSlots) {
    for (INT4 n = 0; n < 25; ++n) {
        INT4 granted = 0, slot = 0, position = 0;
        MGOBJ(MOBJ_TEXT_CONSTANT, 10, granted, slot, position);
        ASSERT_EQ(slot, 50 - n);
        EXPECT_EQ(granted, 10);
    }
    EXPECT_EQ(g_MacroErrors.highestSeverity, 0);
    INT4 granted = 0, slot = 0, position = 0;
    MGOBJ(MOBJ_TEXT_CONSTANT, 10, granted, slot, position);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(g_MacroErrors.counts[46], 1);
    EXPECT_EQ(g_MacroErrors.counts[56], 1);
    EXPECT_NE(output().find("** ERROR ** Resource for text constants exhausted."), std::string::npos);
    EXPECT_GT(mGetErrorCount(), 0);
    // A released slot is found again.
    mMacroReleaseTextConstant(37);
    mResetMacroErrors();
    mClearMessages();
    mSetErrorCount(0);
    MGOBJ(MOBJ_TEXT_CONSTANT, 10, granted, slot, position);
    EXPECT_EQ(slot, 37);
}

// Kind 12 texts take slots 1 to 24, then 51 on (past the text constants' 26 to 50), 199 in all;
// integer blocks 1 to 199; one more is error 46.
TEST_F(MacroWorkObjects, SlotLimits) {
    struct Case {
        INT4 kind;
        INT4 slots;
    };
    for (const Case c : {Case{MOBJ_TEXT, 199}, Case{MOBJ_INTEGERS, 199}}) {
        SCOPED_TRACE(c.kind);
        mResetMacroObjects();
        mResetMacroErrors();
        mClearPendingOutput();
        for (INT4 n = 1; n <= c.slots; ++n) {
            INT4 granted = 0, slot = 0, position = 0;
            MGOBJ(c.kind, 4, granted, slot, position);
            ASSERT_EQ(slot, c.kind == MOBJ_TEXT && n > 24 ? n + 26 : n);
        }
        INT4 granted = 0, slot = 0, position = 0;
        MGOBJ(c.kind, 4, granted, slot, position);
        EXPECT_EQ(slot, -1);
        EXPECT_EQ(g_MacroErrors.counts[46], 1);
        EXPECT_EQ(g_MacroErrors.currentSeverity, 6);
        EXPECT_NE(output().find("** ERROR ** Not enough work space for macro processor.\n"
                                "         ** Increase worksheet size or erase unnecessary variables.\n"),
                  std::string::npos)
            << output();
        mClearMessages();
        mSetErrorCount(0);
    }
}

// Only the newest object of kinds 11 and 12 may be released.
TEST_F(MacroWorkObjects, ReleaseNewestOnly) {
    struct Case {
        INT4 kind;
        const char* label;
    };
    for (const Case c : {Case{MOBJ_TEXT, "337600"}, Case{MOBJ_INTEGERS, "336800"}}) {
        SCOPED_TRACE(c.label);
        mResetMacroObjects();
        mClearPendingOutput();
        INT4 granted = 0, slot = 0, position = 0;
        for (INT4 n = 0; n < 4; ++n)
            MGOBJ(c.kind, 8, granted, slot, position);
        const INT4 held = c.kind == MOBJ_TEXT ? mMacroTextObjectsHeld() : mMacroIntegerObjectsHeld();
        MROBJ(c.kind, 3);
        EXPECT_NE(output().find(std::string("MRUTIL   AT LINE ") + c.label), std::string::npos) << output();
        EXPECT_EQ(c.kind == MOBJ_TEXT ? mMacroTextObjectsHeld() : mMacroIntegerObjectsHeld(), held);
        MROBJ(c.kind, 4);
        MROBJ(c.kind, 3);
        EXPECT_EQ(c.kind == MOBJ_TEXT ? mMacroTextObjectsHeld() : mMacroIntegerObjectsHeld(), 2);
        mClearMessages();
        mSetErrorCount(0);
    }
}

TEST_F(MacroWorkObjects, CompactionClosesGaps) {
    mMacroPlaceTextObjectForTest(1, 1, 9);  // 10 bytes in all
    mMacroPlaceTextObjectForTest(2, 20, 2); // 3 bytes
    mMacroPlaceTextObjectForTest(3, 40, 4); // 5 bytes
    const INT4 content = mMacroTextObjectPosition(3);
    (void)content;
    mMacroCompactTextPool();
    EXPECT_EQ(mMacroTextObjectPosition(1), 2);
    EXPECT_EQ(mMacroTextObjectPosition(2), 12);
    EXPECT_EQ(mMacroTextObjectPosition(3), 15);
    EXPECT_EQ(mMacroTextObjectLength(3), 4);
    EXPECT_EQ(mMacroTextPoolNextFree(), 19);
}

// A text object grown is copied with its content; one shrunk keeps its content in place.
TEST_F(MacroWorkObjects, GrowAndShrinkText) {
    INT4 granted = 0, slot = 0, position = 0;
    MGOBJ(MOBJ_TEXT, 100, granted, slot, position);
    ASSERT_EQ(slot, 1);
    mMacroPlaceTextObjectForTest(1, mMacroTextPoolNextFree(), 100);
    const INT4 before = mMacroTextObjectPosition(1);
    IKEXPN(1, 200);
    EXPECT_EQ(mMacroTextObjectLength(1), 200);
    EXPECT_GT(mMacroTextObjectPosition(1), before);
    mMacroShrinkTextObject(1, 50);
    EXPECT_EQ(mMacroTextObjectLength(1), 50);
    // The pool holds 72,000 bytes: growing beyond it is error 46 and keeps the object.
    IKEXPN(1, 80000);
    EXPECT_EQ(g_MacroErrors.counts[46], 1);
    EXPECT_EQ(mMacroTextObjectLength(1), 50);
}

// An integer block of 7 words takes 4 cells of the store and is granted 8 words; a block the
// store cannot hold is error 46 and leaves the store as it was.
TEST_F(MacroWorkObjects, IntegerBlocksInTheCellStore) {
    INT4 top = 0;
    mGetCellStoreTop(top);
    INT4 granted = 0, slot = 0, position = 0;
    MGOBJ(MOBJ_INTEGERS, 7, granted, slot, position);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(granted, 8);
    EXPECT_EQ(position, 2 * top + 1);
    INT4 after = 0;
    mGetCellStoreTop(after);
    EXPECT_EQ(after, top + 4);
    EXPECT_EQ(mMacroIntegerObjectSize(1), 8);
    mSetCellStoreSize(after + 100);
    MGOBJ(MOBJ_INTEGERS, 1000, granted, slot, position);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(g_MacroErrors.counts[46], 1);
    INT4 now = 0;
    mGetCellStoreTop(now);
    EXPECT_EQ(now, after);
    EXPECT_EQ(mMacroIntegerObjectsHeld(), 1);
    MROBJ(MOBJ_INTEGERS, 1);
    mGetCellStoreTop(now);
    EXPECT_EQ(now, top);
}

// W is the store's cells / 8 within 1536 and 25000; T is 57,600 unless W/5 is below 2880.
TEST_F(MacroWorkObjects, AreaSizes) {
    struct Case {
        INT4 cells, words, chars;
    };
    const Case cases[] = {
        {8000, 1536, 6140},     {12288, 1536, 6140},     {100000, 12500, 50000},
        {160000, 20000, 57600}, {1000000, 25000, 57600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        mSetCellStoreSize(c.cells);
        EXPECT_EQ(mMacroWorkWords(), c.words);
        EXPECT_EQ(mMacroTextChars(), c.chars);
    }
}

} // namespace
