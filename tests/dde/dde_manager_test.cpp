// The link manager without a bus: the data text reader, the size of a data text, the delivery of
// one change to a link's callback and the priority queue of changes.
#include "dde/dde_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Call {
    INT4 code;
    int row, col;
    int type;
    double value;
    std::string text;
};

std::vector<Call> g_calls;
bool g_ready = true;

bool record(INT4 code, const char*, const char*, const char*, const _MROWCOL* position, const _MROWCOL* size,
            const _MROWCOL*, const _MROWCOL*, INT4, const _DATAITEM* field, unsigned long) {
    if (code == DNOTIFY_QUERYREADY)
        return g_ready;
    Call c{code, position ? position->row : -1, position ? position->col : -1, -1, 0.0, ""};
    if (code == DNOTIFY_BEGINDATA && size != nullptr) {
        c.row = size->row;
        c.col = size->col;
    }
    if (field != nullptr) {
        c.type = field->type;
        c.value = field->value;
        c.text = field->text;
    }
    g_calls.push_back(c);
    return true;
}

std::vector<_DATAITEM> fields(const char* text, std::vector<INT4>* kinds = nullptr) {
    std::vector<_DATAITEM> out;
    CmDataReader reader{text, 0};
    _DATAITEM field;
    for (INT4 kind = mReadNextField(reader, field); kind != 0; kind = mReadNextField(reader, field)) {
        if (kinds != nullptr)
            kinds->push_back(kind);
        if (kind != 1)
            out.push_back(field);
    }
    return out;
}

_XDATA linkRecord(INT4 action, const char* commands = "") {
    _XDATA r{};
    std::strcpy(r.server, "PEER");
    std::strcpy(r.topic, "SHEET");
    std::strcpy(r.item, "PRICE");
    std::strcpy(r.commands, commands);
    r.first = {1, 1};
    r.action = action;
    r.priority = 1;
    return r;
}

class DDEManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_ready = true;
        while (DMGR_ProcessQueuedTransactions()) {
        }
        g_calls.clear();
    }
};

TEST_F(DDEManagerTest, FieldsAreNumbersTextsOrEmpty) {
    struct Case {
        const char* text;
        std::vector<int> types;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"12\t3.5\n", {DI_NUMBER, DI_NUMBER}, {"12", "3.5"}},
        {"a\t\tb\n", {DI_TEXT, DI_EMPTY, DI_TEXT}, {"a", "", "b"}},
        {"1.5E-3\t-1.5E-3\n", {DI_NUMBER, DI_NUMBER}, {"1.5E-3", "-1.5E-3"}},
        {"1E5\n", {DI_TEXT}, {"1E5"}},
        {"12 \n", {DI_TEXT}, {"12 "}},
        {"1.2.3\n", {DI_TEXT}, {"1.2.3"}},
        {"--5\n", {DI_TEXT}, {"--5"}},
        {"  7\n", {DI_NUMBER}, {"7"}},
    };
    for (const Case& c : cases) {
        const std::vector<_DATAITEM> got = fields(c.text);
        ASSERT_EQ(got.size(), c.types.size()) << c.text;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, c.types[i]) << c.text << " field " << i;
            EXPECT_EQ(std::string(got[i].text), c.texts[i]) << c.text << " field " << i;
        }
    }
    EXPECT_DOUBLE_EQ(fields("1.5E-3\n")[0].value, 1.5e-3);
}

TEST_F(DDEManagerTest, CarriageReturnsAndLongFieldsAreHandled) {
    std::vector<INT4> kinds;
    const std::vector<_DATAITEM> got = fields("1\r\n2\r\n", &kinds);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(kinds, (std::vector<INT4>{2, 1, 2, 1}));
    const _MROWCOL size = mGetDataSize("1\r\n2\r\n");
    EXPECT_EQ(size.row, 2);
    EXPECT_EQ(size.col, 1);
    // A field longer than the record keeps 255 characters.
    const std::string longText(1000, 'x');
    const std::vector<_DATAITEM> one = fields(longText.c_str());
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(std::strlen(one[0].text), 255u);
    EXPECT_EQ(mGetDataSize("").row, 1);
    EXPECT_EQ(mGetDataSize("a\tb\tc").col, 3);
}

TEST_F(DDEManagerTest, DeliveryFollowsTheAction) {
    const _XDATA both = linkRecord(ACTION_DATAANDCOMMANDS, "PRINT C1");
    ASSERT_TRUE(mDeliverDataChange(DNOTIFY_DATAITEM, both, record, "12\t3.5\n", 1));
    ASSERT_EQ(g_calls.size(), 5u);
    EXPECT_EQ(g_calls[0].code, DNOTIFY_BEGINDATA);
    EXPECT_EQ(g_calls[0].row, 1); // size: 1 row, 2 columns
    EXPECT_EQ(g_calls[0].col, 2);
    EXPECT_EQ(g_calls[1].code, DNOTIFY_DATAITEM);
    EXPECT_EQ(g_calls[1].col, 0);
    EXPECT_DOUBLE_EQ(g_calls[1].value, 12.0);
    EXPECT_EQ(g_calls[2].col, 1);
    EXPECT_EQ(g_calls[3].code, DNOTIFY_COMMANDS);
    EXPECT_EQ(g_calls[3].text, "PRINT C1\n");
    EXPECT_EQ(g_calls[4].code, DNOTIFY_ENDDATA);

    g_calls.clear();
    ASSERT_TRUE(
        mDeliverDataChange(DNOTIFY_DATAITEM, linkRecord(ACTION_COMMANDSONLY, "A\nB"), record, "1\n", 1));
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].code, DNOTIFY_COMMANDS);
    EXPECT_EQ(g_calls[0].text, "A\nB");

    g_calls.clear();
    ASSERT_TRUE(
        mDeliverDataChange(DNOTIFY_DATAITEM, linkRecord(ACTION_DATAONLY, "PRINT C1"), record, "1\n", 1));
    for (const Call& c : g_calls)
        EXPECT_NE(c.code, DNOTIFY_COMMANDS);

    // Commands of 253 characters or more end the delivery.
    g_calls.clear();
    const std::string tooLong(253, 'x');
    EXPECT_FALSE(mDeliverDataChange(DNOTIFY_DATAITEM, linkRecord(ACTION_COMMANDSONLY, tooLong.c_str()),
                                    record, "1\n", 1));
}

// A large delivery calls the progress hook after every 65,536 fields, while the fields are still
// being taken in (before its end), so that the windows can be redrawn; a small one never does.
std::vector<std::size_t> g_progressAt; // the calls recorded when the hook ran

TEST_F(DDEManagerTest, LargeDeliveriesReportProgressBeforeTheirEnd) {
    mSetDataProgressHook([] { g_progressAt.push_back(g_calls.size()); });
    struct Case {
        int rows;
        std::vector<std::size_t> expected; // begin + fields so far at each call
    };
    for (const Case& c : {Case{25000, {1 + 65536}}, Case{50000, {1 + 65536, 1 + 131072}}, Case{100, {}}}) {
        std::string text;
        for (int r = 0; r < c.rows; ++r)
            text += std::to_string(r) + "\t1\t2\n";
        g_calls.clear();
        g_progressAt.clear();
        ASSERT_TRUE(
            mDeliverDataChange(DNOTIFY_DATAITEM, linkRecord(ACTION_DATAONLY), record, text.c_str(), 1));
        EXPECT_EQ(g_progressAt, c.expected) << c.rows << " rows";
        EXPECT_EQ(g_calls.back().code, DNOTIFY_ENDDATA);
    }
    mSetDataProgressHook(nullptr);
}

TEST_F(DDEManagerTest, QueuedChangesComeOutByPriorityThenInOrder) {
    _XDATA low = linkRecord(ACTION_DATAONLY);
    low.priority = 5;
    _XDATA high = linkRecord(ACTION_DATAONLY);
    high.priority = 2;
    _XDATA outside = linkRecord(ACTION_DATAONLY);
    outside.priority = 40;
    ASSERT_TRUE(mQueueDataChange(DNOTIFY_DATAITEM, low, record, "5\n", 1));
    ASSERT_TRUE(mQueueDataChange(DNOTIFY_DATAITEM, high, record, "1\n", 1));
    ASSERT_TRUE(mQueueDataChange(DNOTIFY_DATAITEM, high, record, "2\n", 1));
    ASSERT_TRUE(mQueueDataChange(DNOTIFY_DATAITEM, outside, record, "0\n", 1));
    EXPECT_EQ(outside.priority, 1);
    EXPECT_EQ(mQueuedChangeCount(), 4);

    // A host that is not ready keeps everything queued.
    g_ready = false;
    EXPECT_FALSE(DMGR_ProcessQueuedTransactions());
    EXPECT_EQ(mQueuedChangeCount(), 4);
    g_ready = true;
    while (DMGR_ProcessQueuedTransactions()) {
    }
    std::vector<double> order;
    for (const Call& c : g_calls)
        if (c.code == DNOTIFY_DATAITEM)
            order.push_back(c.value);
    EXPECT_EQ(order, (std::vector<double>{0, 1, 2, 5}));
    EXPECT_EQ(mQueuedChangeCount(), 0);
}

TEST_F(DDEManagerTest, AnyBytesAreCutIntoBoundedFieldsWithinTheirRows) {
    // Texts of random bytes from a small alphabet that is rich in separators and number marks.
    const char alphabet[] = "\t\n\r 0123456789.+-eEabc*\x01\xff";
    unsigned seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int length = static_cast<int>((seed = seed * 1103515245u + 12345u) % 400);
        for (int i = 0; i < length; ++i)
            text += alphabet[(seed = seed * 1103515245u + 12345u) % (sizeof alphabet - 1)];
        if (round % 100 == 0)
            text += std::string(300, '7'); // a field longer than the record
        g_calls.clear();
        _XDATA r = linkRecord(ACTION_DATAONLY);
        ASSERT_TRUE(mDeliverDataChange(DNOTIFY_DATAITEM, r, record, text.c_str(), 1));
        const _MROWCOL size = mGetDataSize(text.c_str());
        for (const Call& c : g_calls) {
            if (c.code != DNOTIFY_DATAITEM)
                continue;
            EXPECT_LE(c.text.size(), 255u);
            EXPECT_GE(c.row, 0);
            EXPECT_LE(c.row, size.row);
        }
    }
}

TEST_F(DDEManagerTest, WithoutABusNothingStartsAndNothingHangs) {
    // The tests run without a session bus of their own unless they start one.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr)
        GTEST_SKIP() << "a session bus is set in this environment";
    EXPECT_EQ(DMGR_Initialize(
                  +[](INT4, char*, char*, unsigned long) -> void* { return nullptr; }, nullptr, "KESTRIX"),
              nullptr);
    EXPECT_FALSE(mDDEHasTransport());
    EXPECT_FALSE(DMGR_RequestExternalData(nullptr, "PEER", "SHEET", "PRICE", 1, 1, 0, 0, 0, record));
    EXPECT_EQ(
        DMGR_OpenExternalDataLink(nullptr, "PEER", "SHEET", "PRICE", 1, 1, 0, 0, nullptr, 0, record, 1, 0, 0),
        nullptr);
    EXPECT_FALSE(DMGR_CloseExternalDataLink(nullptr, "PEER", "SHEET", "PRICE"));
    EXPECT_EQ(DMGR_GetLastError(), DMGR_NOLINK);
}

} // namespace
