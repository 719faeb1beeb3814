// The program's server without a bus: its topics, the System items, worksheet ranges as text,
// the execute topic, advise registrations, and pokes written into the worksheet.
#include "base/missing_value.h"
#include "commands/command_registration.h"
#include "dde/dde_commands.h"
#include "dde/dde_prefs.h"
#include "dde/dde_server.h"
#include "support/command_session.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class DDEServerTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterDDECommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mDDEResetExchange();
        topic_ = "[Untitled]" + mGetCurrentWorksheetTitle().str();
    }
    void TearDown() override {
        mDDEResetExchange();
        CommandSessionTest::TearDown();
    }
    std::string range(const char* item) {
        std::string text;
        EXPECT_TRUE(mDDEGetRangeText(topic_, item, text)) << item;
        return text;
    }
    bool served(INT4 type, std::string topic, const char* item = nullptr) {
        std::string i = item != nullptr ? item : "";
        void* answer = mDDEServerRequest(type, topic.data(), item != nullptr ? i.data() : nullptr, 1);
        if (type == IPC_REQUEST && answer != nullptr)
            delete static_cast<std::string*>(answer);
        return answer != nullptr;
    }
    std::string topic_;
};

TEST_F(DDEServerTest, TopicsAreSystemOrAnOpenWorksheet) {
    EXPECT_TRUE(served(IPC_CONNECT, "system"));
    EXPECT_TRUE(served(IPC_CONNECT, topic_));
    EXPECT_FALSE(served(IPC_CONNECT, "Data"));
    EXPECT_FALSE(served(IPC_CONNECT, "[Untitled]No such worksheet"));
    EXPECT_TRUE(served(IPC_SUPPORTED, "System", "Topics"));
    EXPECT_FALSE(mDDEServerRequest(IPC_SUPPORTED, topic_.data(), nullptr, 2));
}

TEST_F(DDEServerTest, SystemItems) {
    struct Case {
        const char* item;
        const char* reply;
    };
    const Case cases[] = {
        {"Topics", "System\tData\r\n"},
        {"SYSITEMS", "SysItems\tTopics\tStatus\tFormats\tHelp\r\n"},
        {"Formats", "TEXT\r\n"},
        {"Status", "Ready\r\n"},
    };
    for (const Case& c : cases) {
        std::string reply;
        ASSERT_TRUE(mDDESystemTopic(c.item, reply)) << c.item;
        EXPECT_EQ(reply, c.reply) << c.item;
    }
    std::string help;
    ASSERT_TRUE(mDDESystemTopic("Help", help));
    EXPECT_EQ(help.rfind("Help for Kestrix DDE Server\r\n", 0), 0u);
    EXPECT_NE(help.find("See also: DDE Documentation\r\n"), std::string::npos);
    std::string none;
    EXPECT_FALSE(mDDESystemTopic("Nothing", none));

    // The execute topic serves the next execute only.
    std::string empty = "x";
    ASSERT_TRUE(mDDESystemTopic("SetExecuteTopic(Sheet1)", empty));
    EXPECT_EQ(empty, "");
    EXPECT_EQ(mDDEGetExecuteTopic(), "Sheet1");
    EXPECT_EQ(mDDEGetExecuteTopic(), "System");
}

TEST_F(DDEServerTest, RangesAreTabSeparatedRows) {
    setColumn(1, {1, 2, 3, 4, 5});
    setColumn(2, {2.5, kMissingValue, 7});
    setColumn(3, {10, 20});
    mSetAlphaCell(4, 1, "abc");
    mSetAlphaCell(4, 2, "");
    EXPECT_EQ(range("r2c3"), "20.000000000000000\r\n");
    EXPECT_EQ(range("R1C2"), "2.500000000000000\r\n");
    EXPECT_EQ(range("R1C1:R2C2"), "1.000000000000000\t2.500000000000000\r\n2.000000000000000\t*\r\n");
    // Whole columns down to the longer one: a numeric column's missing rows send "*", a text
    // column's nothing.
    const std::string c2c3 = range("C2:C3");
    EXPECT_EQ(c2c3,
              "2.500000000000000\t10.000000000000000\r\n*\t20.000000000000000\r\n7.000000000000000\t*\r\n");
    EXPECT_EQ(range("C4"), "abc\r\n \r\n");
    // A column holding nothing: one empty field.
    EXPECT_EQ(range("C9"), "\r\n");
    // The missing-value text is the preference's.
    mDDEGetPrefs().MissingToClients = "NA";
    EXPECT_EQ(range("R2C2"), "NA\r\n");
    std::string text;
    EXPECT_FALSE(mDDEGetRangeText(topic_, "Total", text));
    EXPECT_FALSE(mDDEGetRangeText("[Untitled]Other", "C1", text));
    EXPECT_FALSE(mDDEGetRangeText(topic_, "R1C1:R100000C4000", text));
}

TEST_F(DDEServerTest, RangeItemsAreClamped) {
    setColumn(1, {1, 2, 3, 4, 5});
    INT4 r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    std::string item = "r0c5000:r3c2";
    ASSERT_TRUE(mDDEParseRange(item, r1, c1, r2, c2, mGetCurrentWorksheet()));
    EXPECT_EQ(item, "R0C5000:R3C2");
    EXPECT_EQ((std::vector<INT4>{r1, c1, r2, c2}), (std::vector<INT4>{0, 2, 3, 4000}));
    item = "C1";
    ASSERT_TRUE(mDDEParseRange(item, r1, c1, r2, c2, mGetCurrentWorksheet()));
    EXPECT_EQ((std::vector<INT4>{r1, c1, r2, c2}), (std::vector<INT4>{1, 1, 5, 1}));
    item = "Total";
    EXPECT_FALSE(mDDEParseRange(item, r1, c1, r2, c2, mGetCurrentWorksheet()));
}

TEST_F(DDEServerTest, AdviseRegistrationsCountTheirStarts) {
    const std::string title = mGetCurrentWorksheetTitle().str();
    EXPECT_TRUE(mDDEAdviseStart(topic_, "C1:C2", title));
    EXPECT_FALSE(mDDEAdviseStart(topic_, "c1:c2", title)); // the same registration again
    EXPECT_TRUE(mDDEAdviseStop(topic_, "C1:C2"));          // one start is left
    EXPECT_FALSE(mDDEAdviseStop(topic_, "C1:C2"));         // now it is removed
    EXPECT_FALSE(mDDEAdviseStop(topic_, "C1:C2"));
    EXPECT_FALSE(mDDEAdviseStart("[Untitled]Other", "C1", "Other"));
}

TEST_F(DDEServerTest, PokesAreStoredAsTypedValues) {
    setColumn(1, {1, 2, 3});
    const _MROWCOL first{2, 3}, size{2, 2};
    _MROWCOL position;
    const char* service = "KESTRIX";
    ASSERT_TRUE(mDDENotify(DNOTIFY_QUERYFORMAT, service, topic_.c_str(), "R2C3", nullptr, nullptr, nullptr,
                           nullptr, nullptr, 1));
    EXPECT_FALSE(mDDENotify(DNOTIFY_QUERYFORMAT, service, topic_.c_str(), "R2C3", nullptr, nullptr, nullptr,
                            nullptr, nullptr, 2));
    ASSERT_TRUE(mDDENotify(DNOTIFY_BEGINDATA, service, topic_.c_str(), "R2C3", &position, &size, &first,
                           nullptr, nullptr, 1));
    const struct {
        int row, col, type;
        double value;
        const char* text;
    } items[] = {{0, 0, DI_NUMBER, 1.5, "1.5"},
                 {0, 1, DI_TEXT, 0, "abc"},
                 {1, 0, DI_TEXT, 0, "*"},
                 {1, 1, DI_EMPTY, 0, ""}};
    for (const auto& it : items) {
        _DATAITEM field;
        field.type = it.type;
        field.value = it.value;
        std::snprintf(field.text, sizeof field.text, "%s", it.text);
        position = {it.row, it.col};
        ASSERT_TRUE(mDDENotify(DNOTIFY_DATAITEM, service, topic_.c_str(), "R2C3", &position, &size, &first,
                               nullptr, &field, 1));
    }
    ASSERT_TRUE(mDDENotify(DNOTIFY_ENDDATA, service, topic_.c_str(), "R2C3", &position, &size, &first,
                           nullptr, nullptr, 1));
    // C3 became numeric with rows 2 and 3 (the "*" text reads as the missing value), C4 text.
    EXPECT_EQ(column(3).size(), 3u);
    EXPECT_DOUBLE_EQ(mGetNumericCell(3, 2), 1.5);
    EXPECT_EQ(mGetNumericCell(3, 3), kMissingValue);
    char cell[100];
    mGetAlphaCell(4, 2, 0, cell, sizeof cell);
    EXPECT_STREQ(cell, "abc");
    // The System topic takes no pokes; with external data ignored nothing is stored.
    EXPECT_FALSE(mDDENotify(DNOTIFY_BEGINDATA, service, "System", "R1C1", &position, &size, &first, nullptr,
                            nullptr, 1));
    mDDEGetPrefs().ClientUpdateMode = 1;
    _DATAITEM field;
    field.type = DI_NUMBER;
    field.value = 99;
    position = {0, 0};
    EXPECT_TRUE(mDDENotify(DNOTIFY_DATAITEM, service, topic_.c_str(), "R1C1", &position, &size, &first,
                           nullptr, &field, 1));
    EXPECT_DOUBLE_EQ(mGetNumericCell(3, 2), 1.5);
}

// Each poke is bounded by itself; the worksheet bounds what they fill together: a cell far down
// a new column counts every row above it.
TEST_F(DDEServerTest, PokesTogetherFillNoMoreThanTheWorksheetsLimit) {
    setColumn(1, {1, 2, 3});
    setColumn(2, {4, 5, 6});
    const INT4 most = static_cast<INT4>(kDDEWorksheetPokeCells);
    const struct {
        _MROWCOL first, size;
        bool fits;
    } cases[] = {
        {{most - 6, 3}, {1, 1}, true},  // 3 + 3 + (most - 6)
        {{most - 5, 3}, {1, 1}, false}, // one cell more
        {{most - 3, 2}, {1, 1}, true},  // C2 grows to most - 3
        {{most - 7, 3}, {2, 2}, false}, // C3 and C4 down to most - 6
        {{1, 5}, {1000, 1000}, true},   // a block of a million cells near the top
    };
    _MROWCOL position{};
    for (const auto& c : cases)
        EXPECT_EQ(mDDENotify(DNOTIFY_QUERYROOM, "KESTRIX", topic_.c_str(), "R1C1", &position, &c.size,
                             &c.first, nullptr, nullptr, 1),
                  c.fits)
            << c.first.row << " " << c.first.col;
}

TEST_F(DDEServerTest, ExecuteStringsAreQueuedForThePrompt) {
    EXPECT_TRUE(served(IPC_EXECUTE, "LET K1 = 1"));
    EXPECT_TRUE(served(IPC_EXECUTE, "LET K1 = K1 + 1"));
    // Without a bus the exchange has no handle: the pump runs nothing.
    EXPECT_FALSE(mDDEPump());
    // An execute on a bracketed topic needs that worksheet.
    EXPECT_FALSE(served(IPC_EXECUTE, "[Untitled]Other"));
}

} // namespace

namespace {

// Incoming data by the requesting path: items of one column, from row 1.
bool deliver(const std::string& topic, INT4 column, const std::vector<std::string>& texts) {
    const _MROWCOL first{1, column};
    std::string t = topic;
    if (!mDDENotify(DNOTIFY_BEGINDATA, "PEER", t.c_str(), "ITEM", nullptr, nullptr, &first, nullptr, nullptr,
                    1))
        return false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const _MROWCOL position{static_cast<int32_t>(i), 0};
        _DATAITEM field;
        field.type = DI_TEXT;
        std::snprintf(field.text, sizeof field.text, "%s", texts[i].c_str());
        if (!mDDENotify(DNOTIFY_DATAITEM, "PEER", t.c_str(), "ITEM", &position, nullptr, &first, nullptr,
                        &field, 1))
            return false;
    }
    return mDDENotify(DNOTIFY_ENDDATA, "PEER", t.c_str(), "ITEM", nullptr, nullptr, &first, nullptr, nullptr,
                      1);
}

TEST_F(DDEServerTest, IncomingDatesMakeADateTimeColumn) {
    ASSERT_TRUE(deliver(topic_, 4, {"1/2/2024", "3/15/2024", "not a date"}));
    EXPECT_NE(mIsVarDateTime(3, 4), 0);
    EXPECT_EQ(mGetNumericCell(4, 1), 45293.0); // days from 30 Dec 1899
    EXPECT_EQ(mGetNumericCell(4, 2), 45366.0);
    EXPECT_EQ(mGetNumericCell(4, 3), kMissingValue);
    // Text that is not a date makes a text column as before.
    ASSERT_TRUE(deliver(topic_, 5, {"apple", "1/2/2024"}));
    EXPECT_EQ(mIsVarDateTime(3, 5), 0);
    EXPECT_EQ(range("C5"), "apple\r\n1/2/2024\r\n");
}

} // namespace
