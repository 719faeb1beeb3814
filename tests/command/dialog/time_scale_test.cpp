// The time-scale table of the time series plot: unit lists, the record rewritten for the chosen
// scale (captions, start-value bounds, table columns) and the table rebuilt when the scale changes.
#include "command/dialog/time_scale.h"

#include "command/dialog/dialog_record.h"
#include "command/dialog/table_book.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

enum : int { kScaleDialog = 5, kScaleTable = 25, kFirstCaption = 30 };

TEST(TimeUnitsTest, UnitLists) {
    struct Case {
        const char* entry;
        bool ok;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"Day Month Year", true, {"Day", "Month", "Year"}},
        {"Month Yr", true, {"Month", "Year"}},
        {"  Hour ", true, {"Hour"}},
        {"", true, {}},
        {"Second Minute Hour Day", false, {}}, // more than three units
        {"Millisecondss", false, {}},          // longer than ten characters
        {"Fortnight", false, {}},              // no such unit
    };
    for (const Case& c : cases) {
        std::vector<CmTimeUnit> units;
        EXPECT_EQ(mSplitTimeUnits(c.entry, units), c.ok) << c.entry;
        if (!c.ok)
            continue;
        std::vector<std::string> names;
        for (const CmTimeUnit& u : units)
            names.push_back(u.name);
        EXPECT_EQ(names, c.names) << c.entry;
    }
    std::vector<CmTimeUnit> units;
    ASSERT_TRUE(mSplitTimeUnits("Day Month Year", units));
    EXPECT_EQ(units[0].lower, 1.0f);
    EXPECT_EQ(units[0].upper, 31.0f);
    EXPECT_TRUE(units[2].hasLower);
    EXPECT_FALSE(units[2].hasUpper);
}

class TimeScaleTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        auto loaded = mLoadDialogRecord(kScaleDialog);
        ASSERT_TRUE(loaded.has_value());
        record = *loaded;
        mBeginTableBook(&record);
    }
    void TearDown() override {
        mFreeTableBook();
        mBeginTableBook(nullptr);
        SessionFixture::TearDown();
    }
    void choose(int option, int choice) {
        const int defaults = record.word(kHdrDefaults);
        for (int e = kTimeIndexOption; e <= kTimeStampOption; ++e)
            record.words()[static_cast<std::size_t>(defaults + 1 + e)] = e == option ? 1 : 0;
        record.words()[static_cast<std::size_t>(defaults + 1 + kTimeCalendarList)] =
            static_cast<uint16_t>(choice);
    }
    float lowerBound(int element) const {
        const uint32_t bits = static_cast<uint16_t>(record.elementWord(element, 12)) |
                              static_cast<uint32_t>(static_cast<uint16_t>(record.elementWord(element, 13)))
                                  << 16;
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    CmDialogRecord record;
    ksxtest::BoxRecorder boxes;
};

TEST_F(TimeScaleTest, CalendarUnitsRewriteTheRecord) {
    choose(kTimeCalendarOption, 0);
    bool stamp = true;
    ASSERT_TRUE(mSetupTimeScale(kTimeScaleButton, stamp));
    EXPECT_FALSE(stamp);
    const CmTableHandle h = mFindTable(kScaleTable);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(mTableOf(h)->columnCt, 4);
    EXPECT_EQ(mTableOf(h)->timeKind, kTimeCalendarOption);
    const int table = record.elementAt(kScaleTable);
    std::vector<std::string> headers;
    for (int c = 1; c <= 3; ++c)
        headers.push_back(record.poolText(record.word(static_cast<std::size_t>(
            table + 21 + record.word(static_cast<std::size_t>(table + 22 + c)) + 3))));
    EXPECT_EQ(headers, (std::vector<std::string>{"Day", "Month", "Year"}));
    EXPECT_EQ(record.poolText(record.elementWord(kFirstCaption, 10)), "&Day");
    EXPECT_EQ(lowerBound(kFirstCaption + 1), 1.0f);
    EXPECT_EQ(record.elementWord(kFirstCaption + 4, 17), 1);  // Month has an upper bound
    EXPECT_EQ(record.elementWord(kFirstCaption + 7, 17), -1); // Year has none
    // Another entry rebuilds the table with two unit columns and hides the third unit.
    choose(kTimeCalendarOption, 1);
    ASSERT_TRUE(mSetupTimeScale(kTimeScaleButton, stamp));
    const CmTableHandle rebuilt = mFindTable(kScaleTable);
    ASSERT_NE(rebuilt, 0u);
    EXPECT_EQ(mTableOf(h), nullptr);
    EXPECT_EQ(mTableOf(rebuilt)->columnCt, 3);
    EXPECT_LT(record.elementWord(kFirstCaption + 6, 3), 0);
    EXPECT_EQ(record.elementWord(kFirstCaption + 6, 6), -2);
    // The entry "Yr" shows as Year.
    choose(kTimeCalendarOption, 3);
    ASSERT_TRUE(mSetupTimeScale(kTimeScaleButton, stamp));
    EXPECT_EQ(record.poolText(record.elementWord(kFirstCaption, 10)), "&Year");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(TimeScaleTest, IndexAndStamp) {
    choose(kTimeIndexOption, 0);
    bool stamp = true;
    ASSERT_TRUE(mSetupTimeScale(kTimeScaleButton, stamp));
    EXPECT_FALSE(stamp);
    EXPECT_EQ(mTableOf(mFindTable(kScaleTable))->columnCt, 2);
    EXPECT_EQ(record.elementWord(kFirstCaption + 1, 14), -1); // no bounds
    choose(kTimeStampOption, 0);
    ASSERT_TRUE(mSetupTimeScale(kTimeScaleButton, stamp));
    EXPECT_TRUE(stamp);
    EXPECT_EQ(mFindTable(kScaleTable), 0u);
    EXPECT_LT(record.elementWord(kFirstCaption, 3), 0);
}

} // namespace
