#include "base/hash.h"

#include "base/memory.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Item {
    int32_t value;
    char tag[4];
};

class HashTest : public ::testing::Test {
protected:
    ZHANDLE make(INT2 buckets) {
        table = mHashMakeTable(buckets, sizeof(Item));
        return table;
    }
    void TearDown() override {
        if (table)
            mHashDeleteTable(table, nullptr);
    }
    std::vector<int32_t> enumerate() {
        std::vector<int32_t> seen;
        mHashEnumItems(
            table,
            [](ZHANDLE item, intptr_t user) {
                auto* out = reinterpret_cast<std::vector<int32_t>*>(user);
                out->push_back(static_cast<Item*>(mHashLock(nullptr, item))->value);
                return true;
            },
            reinterpret_cast<intptr_t>(&seen));
        return seen;
    }
    ZHANDLE table = nullptr;
    ksxtest::BoxRecorder boxes;
};

TEST_F(HashTest, InsertLookupDeleteCopiesFixedSizeData) {
    make(16);
    Item a{42, "abc"};
    ZHANDLE h = mHashInsert(table, "alpha", &a);
    ASSERT_NE(h, nullptr);
    a.value = 0; // the table keeps its own copy
    Item out{};
    EXPECT_EQ(mHashLookup(table, "alpha", &out), h);
    EXPECT_EQ(out.value, 42);
    EXPECT_STREQ(out.tag, "abc");
    EXPECT_EQ(static_cast<Item*>(mHashLock(table, h))->value, 42);
    EXPECT_EQ(static_cast<char*>(mHashLock(table, h)) - static_cast<char*>(mLock(h)), mHashGetDataOffset());
    EXPECT_TRUE(mHashUnlock(table, h));

    Item untouched{-1, "zz"};
    EXPECT_EQ(mHashLookup(table, "beta", &untouched), nullptr);
    EXPECT_EQ(untouched.value, -1);
    EXPECT_TRUE(mHashDelete(table, "alpha"));
    EXPECT_FALSE(mHashDelete(table, "alpha"));
    EXPECT_EQ(mHashLookup(table, "alpha", &out), nullptr);
}

TEST_F(HashTest, DuplicatesStaySideBySideAndCaseMatters) {
    make(4);
    Item one{1, ""}, two{2, ""}, three{3, ""};
    mHashInsert(table, "key", &one);
    mHashInsert(table, "key", &two);
    mHashInsert(table, "KEY", &three);
    Item out{};
    mHashLookup(table, "key", &out);
    EXPECT_EQ(out.value, 1);
    EXPECT_TRUE(mHashDelete(table, "key"));
    mHashLookup(table, "key", &out);
    EXPECT_EQ(out.value, 2);
    EXPECT_TRUE(mHashDelete(table, "key"));
    EXPECT_EQ(mHashLookup(table, "key", &out), nullptr);
    EXPECT_NE(mHashLookup(table, "KEY", &out), nullptr);
    EXPECT_EQ(out.value, 3);
}

TEST_F(HashTest, OneBucketEnumeratesInInsertionOrderAndSurvivesUnlinking) {
    make(1);
    const char* keys[] = {"d", "a", "c", "b", "e"};
    for (int i = 0; i < 5; ++i) {
        Item it{i, ""};
        mHashInsert(table, keys[i], &it);
    }
    EXPECT_EQ(enumerate(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(mHashDelete(table, "d")); // first of the chain
    EXPECT_TRUE(mHashDelete(table, "c")); // middle
    EXPECT_TRUE(mHashDelete(table, "e")); // last
    EXPECT_EQ(enumerate(), (std::vector<int32_t>{1, 3}));
    Item again{9, ""};
    mHashInsert(table, "z", &again);
    EXPECT_EQ(enumerate(), (std::vector<int32_t>{1, 3, 9}));
}

TEST_F(HashTest, EnumerationGoesBucketByBucket) {
    make(4);
    // Hashes: "a"=97 -> bucket 1, "b"=98 -> 2, "c"=99 -> 3, "d"=100 -> 0.
    const char* keys[] = {"c", "a", "d", "b"};
    for (int i = 0; i < 4; ++i) {
        Item it{keys[i][0], ""};
        mHashInsert(table, keys[i], &it);
    }
    EXPECT_EQ(enumerate(), (std::vector<int32_t>{'d', 'a', 'b', 'c'}));
}

TEST_F(HashTest, StringHashAddsSignedCharacters) {
    EXPECT_EQ(mHashString("\xE9"), 65513);
    EXPECT_EQ(mHashString("AB"), 65 + 66);
    EXPECT_EQ(mHashString(""), 0);
}

TEST_F(HashTest, DeleteTableCallsBackForEveryItem) {
    make(8);
    for (int i = 0; i < 20; ++i) {
        Item it{i, ""};
        mHashInsert(table, std::to_string(i).c_str(), &it);
    }
    static int calls;
    calls = 0;
    EXPECT_TRUE(mHashDeleteTable(table, [](ZHANDLE, intptr_t user) {
        EXPECT_EQ(user, 0);
        ++calls;
        return true;
    }));
    table = nullptr;
    EXPECT_EQ(calls, 20);
}

TEST_F(HashTest, StatisticsCountInsertionsAndCollisions) {
    make(2);
    ULONG32 ins0, col0, ins1, col1;
    mHashGetInternalInfo(&ins0, &col0);
    Item it{};
    mHashInsert(table, "a", &it); // bucket 1
    mHashInsert(table, "c", &it); // bucket 1 again
    mHashInsert(table, "b", &it); // bucket 0
    mHashGetInternalInfo(&ins1, &col1);
    EXPECT_EQ(ins1 - ins0, 3u);
    EXPECT_EQ(col1 - col0, 1u);
}

TEST_F(HashTest, MisuseIsReportedAndRefused) {
    struct Case {
        const char* expected;
        bool withTable;
        const char* key;
        bool withData;
    };
    make(4);
    Item it{};
    const Case cases[] = {
        {"hTable != 0", false, "k", true},
        {"ptID != 0", true, nullptr, true},
        {"data != 0", true, "k", false},
        {"i2StrLenID > 0", true, "", true},
    };
    for (const auto& c : cases) {
        boxes.boxes.clear();
        EXPECT_EQ(mHashInsert(c.withTable ? table : nullptr, c.key, c.withData ? &it : nullptr), nullptr);
        EXPECT_EQ(mHashLookup(c.withTable ? table : nullptr, c.key, c.withData ? &it : nullptr), nullptr);
        ASSERT_EQ(boxes.boxes.size(), 2u) << c.expected;
        EXPECT_NE(boxes.boxes[0].text.find(c.expected), std::string::npos) << boxes.boxes[0].text;
    }
    boxes.boxes.clear();
    EXPECT_EQ(mHashLock(table, nullptr), nullptr);
    EXPECT_NE(boxes.boxes.at(0).text.find("hItem"), std::string::npos);
}

TEST_F(HashTest, BadSizesAreReportedButTableIsMade) {
    ZHANDLE t = mHashMakeTable(0, 4);
    EXPECT_NE(t, nullptr);
    EXPECT_NE(boxes.boxes.at(0).text.find("i2Count > 0"), std::string::npos);
    mHashDeleteTable(t, nullptr);
}

TEST_F(HashTest, AllocationFailureLeavesTableConsistent) {
    make(4);
    Item it{7, ""};
    mHashInsert(table, "keep", &it);
    mSetMemFailureHook([](UINT4) { return true; });
    EXPECT_EQ(mHashInsert(table, "lost", &it), nullptr);
    EXPECT_EQ(mHashMakeTable(4, 4), nullptr);
    mSetMemFailureHook({});
    EXPECT_TRUE(boxes.boxes.empty()); // tables ask for null results, no handler, no box
    EXPECT_EQ(enumerate(), std::vector<int32_t>{7});
}

} // namespace
