// Links on the clipboard: the items that name copied cells, the "Link" data a copy adds, and
// what the link dialogs and Paste Link read back from the clipboard.
#include "dde/dde_clipboard.h"
#include "dde/dde_menu.h"
#include "dde/dde_prefs.h"
#include "dde/dde_server.h"
#include "host/clipboard/clipboard.h"
#include "support/command_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DDEClipboardTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override {}
    void SetUp() override {
        CommandSessionTest::SetUp();
        mDDEResetExchange();
        host::clipboard::empty();
    }
    void TearDown() override {
        host::clipboard::empty();
        mDDEResetExchange();
        CommandSessionTest::TearDown();
    }
    static void putLink(const std::string& server, const std::string& topic, const std::string& item) {
        std::string data = server + '\0' + topic + '\0' + item + '\0' + '\0';
        host::clipboard::setData(mRegisterLinkFormat(), data);
    }
};

TEST_F(DDEClipboardTest, CopiedBlocksAreNamedAsTheServerReadsThem) {
    struct Case {
        INT4 c1, r1, c2, r2;
        const char* item;
    };
    const Case cases[] = {
        {3, 0, 3, 0, "C3"},          {1, 0, 5, 0, "C1:C5"}, {4, 0, 2, 0, "C4"},     {2, 7, 2, 7, "R7C2"},
        {2, 1, 4, 10, "R1C2:R10C4"}, {2, 5, 1, 3, "R5C2"},  {-1, -2, -1, -2, "C0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mDDERangeItem(c.c1, c.r1, c.c2, c.r2), c.item) << c.item;
}

TEST_F(DDEClipboardTest, ACopyOffersALinkToItsCellsUnlessRequestsAreIgnored) {
    std::string data;
    ASSERT_TRUE(mDDEFormatRange(2, 1, 4, 10, data));
    EXPECT_EQ(data.size(), 512u);
    host::clipboard::setData(mRegisterLinkFormat(), data);
    std::string server, topic, item;
    ASSERT_TRUE(mReadClipboardLink(server, topic, item));
    EXPECT_EQ(server, "KESTRIX");
    EXPECT_EQ(topic, "[Untitled]" + mGetCurrentWorksheetTitle().str());
    EXPECT_EQ(item, "R1C2:R10C4");
    mDDEGetPrefs().RequestMode = 1;
    EXPECT_FALSE(mDDEFormatRange(2, 1, 4, 10, data));
    EXPECT_TRUE(data.empty());
}

TEST_F(DDEClipboardTest, ExcelTopicsLoseTheirFolderUnlessTheSettingsKeepIt) {
    struct Case {
        const char* server;
        bool strip;
        const char* topic;
    };
    const Case cases[] = {
        {"Excel", true, "[Book1.xls]Sheet1"},
        {"Excel", false, "C:\\data\\[Book1.xls]Sheet1"},
        {"excel", true, "C:\\data\\[Book1.xls]Sheet1"},
    };
    for (const Case& c : cases) {
        mDDEGetPrefs().StripExcelPath = c.strip;
        putLink(c.server, "C:\\data\\[Book1.xls]Sheet1", "R1C1");
        std::string server, topic, item;
        ASSERT_TRUE(mReadClipboardLink(server, topic, item));
        EXPECT_EQ(server, c.server);
        EXPECT_EQ(topic, c.topic);
        EXPECT_EQ(item, "R1C1");
    }
}

TEST_F(DDEClipboardTest, ShortOrOversizedLinkDataAreReadSafely) {
    std::string server, topic, item;
    EXPECT_FALSE(mReadClipboardLink(server, topic, item)); // no link on the clipboard
    host::clipboard::setData(mRegisterLinkFormat(), std::string("ONLY"));
    ASSERT_TRUE(mReadClipboardLink(server, topic, item));
    EXPECT_EQ(server, "ONLY");
    EXPECT_EQ(topic, "");
    EXPECT_EQ(item, "");
    host::clipboard::setData(mRegisterLinkFormat(), std::string(2000, 'x'));
    ASSERT_TRUE(mReadClipboardLink(server, topic, item));
    EXPECT_EQ(server.size(), 511u);
    // Paste Link of a link without a topic or item opens nothing.
    EXPECT_FALSE(mDoPasteLink());
}

} // namespace
