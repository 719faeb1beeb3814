// The bounds and constraints a mixture design command writes back into the worksheet's design
// when a design dialog queued it, and the check of the number of blocks two columns make.
#include "support/storage_fixture.h"

#include "command/dialog/dialog_design_command.h"
#include "doe/core/design_block.h"
#include "doe/core/mixture_write_back.h"
#include "services/ksx_message.h"
#include "worksheet/access.h"
#include "worksheet/grouping.h"
#include "worksheet/variable_store_calls.h"

#include <gtest/gtest.h>

using namespace ksxtest;

namespace {

// An extreme-vertices design of three components with three constraints, its analysis present.
CmDesignBlock threeComponents() {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_EXTREME_VERTICES;
    d.factorCount = 3;
    d.factors.resize(3);
    for (std::size_t i = 0; i < 3; ++i) {
        d.factors[i].name = std::string(1, static_cast<char>('A' + i));
        d.factors[i].low = 0.0;
        d.factors[i].high = 1.0;
    }
    for (INT4 k = 0; k < 3; ++k)
        d.constraints.push_back({0.1 * k, {1.0, 2.0, 3.0}, 0.9});
    return d;
}

CmDOEObj stateWith(const CmDesignBlock& d, bool custom) {
    CmDOEObj doe;
    doe.designBlock = mEncodeDesignBlock(d, mDefaultDesignBlock());
    if (custom)
        doe.customBlock.assign(static_cast<std::size_t>(CmDOEObj::kCustomBlockSize), 1);
    doe.analysis.block.assign(static_cast<std::size_t>(CmDOEObj::kAnalysisBlockSize), 7);
    return doe;
}

class MixtureWriteBackTest : public ::testing::Test {
protected:
    void TearDown() override { mSetDialogDesignCommand(0); }
};

TEST_F(MixtureWriteBackTest, OnlyADialogsCommandChangesAStoredDesign) {
    const std::vector<double> lows{0.1, 0.2, 0.05}, highs{0.7, 0.6, 0.5};
    const std::vector<double> oneConstraint{0.2, 1.0, 1.0, 0.0, 0.8};
    struct Case {
        const char* what;
        INT4 flag;
        bool custom;
        bool changes;
    };
    for (const Case& c : {Case{"typed command", 0, false, false}, Case{"dialog command", 1, false, true},
                          Case{"custom design", 1, true, false}}) {
        SCOPED_TRACE(c.what);
        mSetDialogDesignCommand(c.flag);
        CmDOEObj doe = stateWith(threeComponents(), c.custom);
        const CmDOEObj before = doe;
        EXPECT_EQ(mStoreComponentLows(doe, lows), c.changes);
        EXPECT_EQ(mStoreComponentHighs(doe, highs), c.changes);
        EXPECT_EQ(mStoreLinearConstraints(doe, 1, oneConstraint), c.changes);
        if (!c.changes) {
            EXPECT_EQ(doe, before);
            continue;
        }
        // The analysis stays; the design takes the values.
        EXPECT_EQ(doe.analysis.block, before.analysis.block);
        EXPECT_EQ(doe.customBlock, before.customBlock);
        CmDesignBlock d;
        ASSERT_TRUE(mDecodeWorksheetDesign(doe, d));
        ASSERT_EQ(d.factors.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(d.factors[i].low, lows[i]);
            EXPECT_EQ(d.factors[i].high, highs[i]);
            EXPECT_EQ(d.factors[i].name, std::string(1, static_cast<char>('A' + i)));
        }
        ASSERT_EQ(d.constraints.size(), 1u);
        EXPECT_EQ(d.constraints[0].lower, 0.2);
        EXPECT_EQ(d.constraints[0].coefficients, (std::vector<double>{1.0, 1.0, 0.0}));
        EXPECT_EQ(d.constraints[0].upper, 0.8);
    }
}

TEST_F(MixtureWriteBackTest, ConstraintsBeyondTheCountAreZeroed) {
    mSetDialogDesignCommand(1);
    CmDOEObj doe = stateWith(threeComponents(), false);
    const std::vector<double> values{0.2, 1.0, 1.0, 0.0, 0.8};
    ASSERT_TRUE(mStoreLinearConstraints(doe, 1, values));
    // The record is the one a design that never had the other two constraints would have.
    CmDesignBlock once = threeComponents();
    once.constraints = {{0.2, {1.0, 1.0, 0.0}, 0.8}};
    EXPECT_EQ(doe.designBlock, mEncodeDesignBlock(once, mDefaultDesignBlock()));
    // No constraint at all; a count beyond the values given keeps only the whole ones.
    ASSERT_TRUE(mStoreLinearConstraints(doe, 0, {}));
    once.constraints.clear();
    EXPECT_EQ(doe.designBlock, mEncodeDesignBlock(once, mDefaultDesignBlock()));
    ASSERT_TRUE(mStoreLinearConstraints(doe, 3, {0.1, 1, 0, 0, 0.5, 0.3, 0, 1}));
    CmDesignBlock d;
    ASSERT_TRUE(mDecodeWorksheetDesign(doe, d));
    ASSERT_EQ(d.constraints.size(), 1u);
    EXPECT_EQ(d.constraints[0].upper, 0.5);
}

TEST_F(MixtureWriteBackTest, NoDesignNothingWritten) {
    mSetDialogDesignCommand(1);
    CmDOEObj doe;
    EXPECT_FALSE(mStoreComponentLows(doe, {0.1}));
    EXPECT_FALSE(mStoreLinearConstraints(doe, 1, {0, 1, 1}));
    EXPECT_EQ(doe, CmDOEObj());
}

class BlockCountTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        g_VariableStoreCalls = kCellStoreCalls;
        mClearMessages();
    }
    void TearDown() override {
        mClearMessages();
        StorageTest::TearDown();
    }
};

TEST_F(BlockCountTest, AtMostSixtyFourBlocks) {
    // C1 has 8 values, C2 8 and C3 9: their pairs make 64 and 72 blocks.
    std::vector<double> a, b, c;
    for (INT4 r = 0; r < 72; ++r) {
        a.push_back(r % 8);
        b.push_back(r / 8 % 8);
        c.push_back(r / 8);
    }
    ASSERT_TRUE(mSetNumericCells(1, 1, 64, a.data()));
    ASSERT_TRUE(mSetNumericCells(2, 1, 64, b.data()));
    ASSERT_TRUE(mSetNumericCells(3, 1, 72, c.data()));
    ASSERT_TRUE(mSetNumericCells(4, 1, 72, a.data()));
    struct Case {
        INT4 first, second;
        bool ok;
        INT4 groups;
    };
    for (const Case& k :
         {Case{1, 0, true, 8}, Case{1, 2, true, 64}, Case{4, 3, false, 72}, Case{3, 0, true, 9}}) {
        SCOPED_TRACE(testing::Message() << "C" << k.first << " C" << k.second);
        CmGrouping grouping;
        EXPECT_EQ(mCheckBlockCount(k.first, k.second, MSG_TO_BOX, grouping), k.ok);
        EXPECT_EQ(grouping.mGetNumberOfGroups(), k.groups);
        EXPECT_EQ(mGetErrorCount(), k.ok ? 0 : 1);
        const KsxMessageRecord* queued = g_MessageCollector.find(334);
        ASSERT_EQ(queued != nullptr, !k.ok);
        if (queued != nullptr) {
            EXPECT_EQ(queued->text.str(), "The maximum number of blocks is 64.");
            EXPECT_EQ(queued->severity, ERROR_MSG);
            EXPECT_EQ(queued->destination, MSG_TO_BOX);
        }
        mClearMessages();
    }
}

} // namespace
