// Segments of many subsegments find them by name through a table and keep the count of a
// pattern's subsegments as they come and go: what they answer must be what the plain search of
// every subsegment answers, through new, deleted, renamed and front-brought subsegments and
// subsegments that share a name.
#include "host/gfx/gfx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace {

class SubsegmentTables : public ::testing::Test {
protected:
    void SetUp() override { gfx::resetKit(); }
    void TearDown() override { gfx::resetKit(); }
};

int searchCount(std::string_view pattern) {
    gfx::beginSegmentSearch(pattern);
    const int n = gfx::showSegmentCount();
    gfx::endSegmentSearch();
    return n;
}

// The count of the pattern under /p, asked of the kit's kept count and of a plain search.
void expectCounts(const char* pattern) {
    EXPECT_EQ(gfx::countSubsegments("/p", pattern), searchCount(std::string("/p/") + pattern)) << pattern;
}

TEST_F(SubsegmentTables, CountsFollowNewDeletedAndRenamedSubsegments) {
    gfx::createSegment("/p");
    for (int i = 1; i <= 100; ++i)
        gfx::createSegment("/p/Text" + std::to_string(i));
    for (int i = 1; i <= 50; ++i)
        gfx::createSegment("/p/Set" + std::to_string(i));
    gfx::openSegment("/p");
    for (int i = 0; i < 40; ++i)
        gfx::openSegment(""), gfx::closeSegment(); // unnamed: counted by "*" only
    gfx::closeSegment();
    for (const char* pattern : {"Text*", "text*", "SET*", "*", "*1", "T*t*", "Nothing*"})
        expectCounts(pattern);
    // The kept count of the last pattern follows each change.
    EXPECT_EQ(gfx::countSubsegments("/p", "Text*"), 100);
    gfx::createSegment("/p/Text101");
    EXPECT_EQ(gfx::countSubsegments("/p", "Text*"), 101);
    gfx::deleteSegment("/p/Text5");
    expectCounts("Text*");
    gfx::deleteSegment("/p/Text1*"); // Text1, Text10-19, Text100, Text101
    expectCounts("Text*");
    gfx::renameSegment("/p/Text2", "/p/Set999");
    expectCounts("Text*");
    EXPECT_EQ(gfx::countSubsegments("/p", "Set*"), 51);
    gfx::renameSegment("/p/Set3", "/q/Text3");
    expectCounts("Set*");
    gfx::renameSegment("/q/Text3", "/p/Text3");
    expectCounts("Set*");
    expectCounts("Text*");
    gfx::openSegment("/p");
    gfx::flushContents(".", "segments");
    gfx::closeSegment();
    EXPECT_EQ(gfx::countSubsegments("/p", "Text*"), 0);
    gfx::createSegment("/p/Text1");
    EXPECT_EQ(gfx::countSubsegments("/p", "Text*"), 1);
    // A relative path and patterns of more than one level take the plain search.
    gfx::openSegment("/p");
    EXPECT_EQ(gfx::countSubsegments(".", "Text*"), 1);
    gfx::closeSegment();
    EXPECT_EQ(gfx::countSubsegments("/", "p/Text*"), 1);
    EXPECT_EQ(gfx::countSubsegments("/nowhere", "Text*"), 0);
}

TEST_F(SubsegmentTables, NamesFoundThroughTheTable) {
    gfx::openSegment("/p");
    std::vector<gfx::Key> keys;
    for (int i = 0; i < 100; ++i)
        keys.push_back(gfx::createSegment("S" + std::to_string(i)));
    gfx::closeSegment();
    for (int i = 0; i < 100; ++i) // names compare without case
        EXPECT_EQ(gfx::segmentKey("/p/s" + std::to_string(i)), keys[static_cast<std::size_t>(i)]);
    EXPECT_EQ(gfx::createSegment("/p/S7"), keys[7]); // an existing name is the same segment
    // Brought to the front, renamed away, moved in, deleted and made again.
    gfx::bringToFront("/p/S3");
    EXPECT_EQ(gfx::segmentKey("/p/S3"), keys[3]);
    EXPECT_EQ(gfx::dumpTree("/p").substr(gfx::dumpTree("/p").size() - 5), "  S3\n");
    gfx::renameSegment("/p/S8", "/q/S8");
    EXPECT_EQ(gfx::segmentKey("/p/S8"), 0);
    EXPECT_EQ(gfx::segmentKey("/q/S8"), keys[8]);
    gfx::renameSegment("/q/S8", "/p/Eight");
    EXPECT_EQ(gfx::segmentKey("/p/eight"), keys[8]);
    gfx::deleteSegment("/p/S4");
    EXPECT_EQ(gfx::segmentKey("/p/S4"), 0);
    const gfx::Key again = gfx::createSegment("/p/S4");
    EXPECT_NE(again, 0);
    EXPECT_NE(again, keys[4]);
    EXPECT_EQ(gfx::segmentKey("/p/S4"), again);
    // Deleting the owner forgets its table; a new owner of the same path starts afresh.
    gfx::deleteSegment("/p");
    EXPECT_EQ(gfx::segmentKey("/p/S3"), 0);
    for (int i = 0; i < 40; ++i)
        gfx::createSegment("/p/S" + std::to_string(i));
    EXPECT_NE(gfx::segmentKey("/p/S39"), 0);
    EXPECT_EQ(gfx::segmentKey("/p/S40"), 0);
    EXPECT_EQ(gfx::countSubsegments("/p", "S*"), 40);
}

} // namespace
