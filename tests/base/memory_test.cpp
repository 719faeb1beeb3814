#include "base/memory.h"

#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct HandlerLog {
    std::vector<MMEM_ERROR> codes;
    std::vector<UINT4> bytes;
    bool answer = true;
    bool freesMemory = false;
};
HandlerLog* g_log = nullptr;
bool g_heapShort = false;

bool recordingHandler(MMEM_ERROR code, MPOOLS, UINT4 bytes) {
    g_log->codes.push_back(code);
    g_log->bytes.push_back(bytes);
    if (g_log->freesMemory)
        g_heapShort = false;
    return g_log->answer;
}

class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        g_heapShort = false;
        mSetMemFailureHook([](UINT4) { return g_heapShort; });
    }
    void TearDown() override {
        mSetMemFailureHook({});
        while (registered-- > 0)
            mMemClose();
        g_log = nullptr;
    }
    void registerHandler() {
        ASSERT_TRUE(mMemInit(recordingHandler, 4096));
        ++registered;
    }
    HandlerLog log;
    int registered = 0;
    ksxtest::BoxRecorder boxes;
};

TEST_F(MemoryTest, BlocksAreZeroFilledStableAndSized) {
    ZHANDLE h = mAlloc(MPOOL_DEFAULT, 100, 0);
    ASSERT_NE(h, nullptr);
    auto* p = static_cast<unsigned char*>(mLock(h));
    EXPECT_EQ(p, mLock(h));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(p[i], 0);
    EXPECT_GE(mSize(h), 100u);
    mUnlock(h);
    mFree(h);
    mFree(nullptr); // ignored
}

TEST_F(MemoryTest, GrowingKeepsContentsAndZeroFillsTail) {
    ZHANDLE h = mAlloc(MPOOL_DEFAULT, 8, 0);
    std::memcpy(mLock(h), "ABCDEFGH", 8);
    ZHANDLE g = mReAlloc(MPOOL_DEFAULT, 4096, 0, h);
    ASSERT_NE(g, nullptr);
    auto* p = static_cast<char*>(mLock(g));
    EXPECT_EQ(std::string(p, 8), "ABCDEFGH");
    for (int i = 8; i < 4096; ++i)
        ASSERT_EQ(p[i], 0);
    EXPECT_EQ(mSize(g), 4096u);
    mFree(g);
}

TEST_F(MemoryTest, FailedResizeKeepsOldBlock) {
    ZHANDLE h = mAlloc(MPOOL_DEFAULT, 4, 0);
    std::memcpy(mLock(h), "abcd", 4);
    g_heapShort = true;
    EXPECT_EQ(mReAlloc(MPOOL_DEFAULT, 1 << 20, 0, h), nullptr);
    g_heapShort = false;
    EXPECT_EQ(std::string(static_cast<char*>(mLock(h)), 4), "abcd");
    EXPECT_TRUE(log.codes.empty()); // the handler is not consulted
    mFree(h);
}

TEST_F(MemoryTest, NullFlagAndNullArgumentFailWithoutHandler) {
    registerHandler();
    g_heapShort = true;
    EXPECT_EQ(mAlloc(MPOOL_DEFAULT, 16, MMEM_NULL_ON_FAILURE), nullptr);
    EXPECT_EQ(mAllocOrReturnNull(MPOOL_DEFAULT, 16, 0), nullptr);
    EXPECT_TRUE(log.codes.empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MemoryTest, NoHandlerShowsOneAssertionAndReturnsNull) {
    g_heapShort = true;
    EXPECT_EQ(mAlloc(MPOOL_DEFAULT, 16, 0), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("Module: Memory"), std::string::npos);
}

TEST_F(MemoryTest, HandlerThatFreesMemoryGetsOneCallAndRetrySucceeds) {
    registerHandler();
    log.freesMemory = true;
    g_heapShort = true;
    ZHANDLE h = mAlloc(MPOOL_TOKENS, 64, 0);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(log.codes.size(), 1u);
    EXPECT_EQ(log.codes[0], MMEM_ALLOC_FAILED);
    EXPECT_EQ(log.bytes[0], 64u);
    mFree(h);
}

bool tellingHandler(MMEM_ERROR code, MPOOLS, UINT4) {
    std::fprintf(stderr, "handler code %d\n", static_cast<int>(code));
    return true; // claims to have freed memory but frees nothing
}

TEST_F(MemoryTest, HandlerThatFreesNothingIsToldTwiceThenProgramEnds) {
    EXPECT_EXIT(
        {
            mMemInit(tellingHandler, 0);
            g_heapShort = true;
            mAlloc(MPOOL_DEFAULT, 64, 0);
            std::_Exit(0); // reached only if the program did not end
        },
        ::testing::ExitedWithCode(255), "handler code 1\n(.|\n)*handler code 2\n");
}

TEST_F(MemoryTest, FillAndCopyChecks) {
    char buf[16];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_TRUE(mSetMem(buf, 'a', 7));
    EXPECT_EQ(std::string(buf, 8), "aaaaaaax");

    EXPECT_TRUE(mSetMem(buf, 'b', 0));
    EXPECT_EQ(buf[0], 'a');
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("u4Bytes"), std::string::npos);
    EXPECT_NE(boxes.boxes[0].text.find("Assertion Failure:"), std::string::npos);

    EXPECT_TRUE(mSetMem(nullptr, 'b', 4));
    EXPECT_NE(boxes.boxes.back().text.find("pDst"), std::string::npos);
    EXPECT_TRUE(mCopyMem(buf, nullptr, 4));
    EXPECT_NE(boxes.boxes.back().text.find("pSrc"), std::string::npos);
    size_t shown = boxes.boxes.size();
    EXPECT_TRUE(mCopyMem(buf, "zz", 0)); // silent
    EXPECT_EQ(boxes.boxes.size(), shown);
    EXPECT_EQ(mLock(nullptr), nullptr);
    EXPECT_NE(boxes.boxes.back().text.find("hMemory"), std::string::npos);
}

TEST_F(MemoryTest, OverlappingCopyActsAsThroughTemporary) {
    char buf[] = "0123456789";
    mCopyMem(buf + 2, buf, 6);
    EXPECT_STREQ(buf, "0101234589");
    char buf2[] = "0123456789";
    mCopyMem(buf2, buf2 + 2, 6);
    EXPECT_STREQ(buf2, "2345676789");
}

TEST_F(MemoryTest, CloseWithoutRegistryAndAfterRegistration) {
    registerHandler();
    EXPECT_TRUE(mMemClose());
    --registered;
    EXPECT_EQ(mMemoryGarbageCollect(), 1);
}

} // namespace
