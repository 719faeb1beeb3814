// The value orders, the custom lists and the recent-file list: their built-in lists, the
// searches autofill makes, and their round trips through the INI file.
#include "app/preferences/pref_list_pages.h"
#include "pref_fixture.h"
#include "services/recent_files.h"
#include "worksheet/pref_lists.h"
#include "worksheet/time_value.h"

#include <cstring>

using namespace host;

namespace {

using PrefListsTest = PreferencePagesTest;

TEST_F(PrefListsTest, BuiltInListsFollowTheLocale) {
    const CmPrefAutoFill lists;
    ASSERT_EQ(lists.mLists().size(), 4u);
    EXPECT_EQ(lists.mLists()[0], "Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday");
    EXPECT_EQ(lists.mLists()[1], "Sun,Mon,Tue,Wed,Thu,Fri,Sat");
    EXPECT_EQ(lists.mLists()[3], "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec");

    std::string list;
    std::vector<std::string> items;
    INT4 index = -1, exact = -1;
    ASSERT_TRUE(lists.mFindListWithItem("monday", list, index, items, exact));
    EXPECT_EQ(list, lists.mLists()[0]);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(exact, 0);
    ASSERT_TRUE(lists.mFindListWithItem("Monday", list, index, items, exact));
    EXPECT_EQ(exact, 1);
    EXPECT_FALSE(lists.mFindListWithItem("Someday", list, index, items, exact));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(items.empty());

    struct Series {
        std::vector<std::string> texts;
        bool found;
        INT4 index, step;
    };
    const Series series[] = {
        {{"Jan", "Mar", "May"}, true, 0, 2},
        {{"Jan", "Mar", "Jun"}, false, 0, 0},
        {{"Dec", "Jan"}, true, 11, 1},
        {{"wed", "WED"}, true, 3, 0},
        {{"Jan"}, false, 0, 0},
    };
    for (const Series& c : series) {
        INT4 step = -1;
        const bool found = lists.mFindListWithSeries(c.texts, list, index, items, exact, step);
        EXPECT_EQ(found, c.found) << c.texts[0];
        if (found) {
            EXPECT_EQ(index, c.index) << c.texts[0];
            EXPECT_EQ(step, c.step) << c.texts[0];
        }
    }
}

TEST_F(PrefListsTest, StoredListsRoundTripWholeAndOnce) {
    const std::string longOrder = "Low," + std::string(300, 'm') + ",High";
    writeIni("[Value Order]\nVORDER0=#Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday\n"
             "VORDER1=# Small,Medium,Large\nVORDER2=#" +
             longOrder + "\nVORDER3=\nVORDER4=#Never,Read\n");
    mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
    CmPrefValueOrder& orders = mGetValueOrders();
    ASSERT_EQ(orders.mLists().size(), 6u); // the duplicate of a built-in order is not added
    EXPECT_EQ(orders.mLists()[4], " Small,Medium,Large");
    EXPECT_EQ(orders.mLists()[5], longOrder);

    orders.mAppend("NEW ORDER");
    orders.mAppend("a,b");
    mPrefRootCallback(PREF_SAVE, mGetPrefStore(), nullptr);
    const std::string ini = iniText();
    EXPECT_NE(ini.find("VORDER0=#Sunday,"), std::string::npos) << ini;
    EXPECT_NE(ini.find("VORDER4=# Small,Medium,Large\n"), std::string::npos);
    EXPECT_NE(ini.find("VORDER5=#" + longOrder + "\n"), std::string::npos);
    EXPECT_NE(ini.find("VORDER6=#a,b\n"), std::string::npos);
    EXPECT_EQ(ini.find("NEW ORDER"), std::string::npos);
    EXPECT_NE(ini.find("VORDER7=\n"), std::string::npos);

    // Fewer lists later leave the keys after them empty, so the longer set does not come back.
    orders.mClear();
    orders.mAppend("x,y");
    orders.mSave(mGetPrefStore());
    orders.mLoad(mGetPrefStore());
    EXPECT_EQ(orders.mLists().size(), 5u);
    EXPECT_EQ(orders.mLists().back(), "x,y");
}

// Both pages of stored lists: an empty file gives the four built-in lists; a list longer than a
// record of 254 characters comes back whole from the file and goes into it whole again.
TEST_F(PrefListsTest, BothListPagesKeepLongListsWholeAndStartFromTheBuiltInOnes) {
    const struct {
        const char* section;
        const char* key;
        CmPrefTextLists& (*lists)();
    } pages[] = {
        {"Custom Lists", "CUSTOMLIST", []() -> CmPrefTextLists& { return mGetAutoFillLists(); }},
        {"Value Order", "VORDER", []() -> CmPrefTextLists& { return mGetValueOrders(); }},
    };
    std::string longList = "first";
    for (int i = 0; longList.size() <= 600; ++i)
        longList += ",item number " + std::to_string(i);
    for (const auto& page : pages) {
        SCOPED_TRACE(page.section);
        writeIni("");
        mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
        ASSERT_EQ(page.lists().mLists().size(), 4u);
        EXPECT_EQ(page.lists().mLists()[2],
                  "January,February,March,April,May,June,July,August,September,October,November,December");

        writeIni(std::string("[") + page.section + "]\n" + page.key + "0=#" + longList + "\n");
        mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
        ASSERT_EQ(page.lists().mLists().size(), 5u);
        EXPECT_EQ(page.lists().mLists()[4], longList);
        mPrefRootCallback(PREF_SAVE, mGetPrefStore(), nullptr);
        page.lists().mClear();
        mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
        ASSERT_EQ(page.lists().mLists().size(), 5u);
        EXPECT_EQ(page.lists().mLists()[4], longList);
    }
}

TEST_F(PrefListsTest, RecentFilesKeepTheLastFourOnce) {
    for (const char* name : {"/d/one.KSW", "/d/two.KSW", "/d/three.KPJ", "/d/four.KSW"})
        mAddRecentFile(name, static_cast<INT4>(std::strlen(name)));
    EXPECT_EQ(mRecentFilesInEffect(),
              (RecentFileSlots{"/d/four.KSW", "/d/three.KPJ", "/d/two.KSW", "/d/one.KSW"}));
    const std::string again = "/D/ONE.ksw";
    mAddRecentFile(again.c_str(), static_cast<INT4>(again.size()));
    EXPECT_EQ(mRecentFilesInEffect(),
              (RecentFileSlots{"/D/ONE.ksw", "/d/four.KSW", "/d/three.KPJ", "/d/two.KSW"}));
    const std::string amp = "/d/R&D.KSW";
    mAddRecentFile(amp.c_str(), static_cast<INT4>(amp.size()));
    std::string text;
    ASSERT_TRUE(mGetRecentFile(0, text, false));
    EXPECT_EQ(text, "/d/R&&D.KSW");
    ASSERT_TRUE(mGetRecentFile(0, text, true));
    EXPECT_EQ(text, amp);
    EXPECT_FALSE(mGetRecentFile(4, text, true));
    EXPECT_FALSE(mGetRecentFile(-1, text, true));
    EXPECT_EQ(mRecentFilesEdit(), mRecentFilesInEffect());

    // Written at the end of the program, read at the next start.
    mPrefRootCallback(PREF_END, mGetPrefStore(), nullptr);
    const RecentFileSlots written = mRecentFilesInEffect();
    mResetRecentFiles();
    EXPECT_FALSE(mHasRecentFiles());
    mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
    EXPECT_EQ(mRecentFilesInEffect(), written);
    EXPECT_NE(iniText().find("[RecentFileList]\nFileName1=/d/R&D.KSW\n"), std::string::npos) << iniText();
}

TEST_F(PrefListsTest, DateTimePatternsRoundTripByKind) {
    writeIni(
        "[Date/Time]\nDATE0=yyyy-mm-dd\nDATE1=\nDATE2=d/m/yy\nTIME0=hh:mm\nDATE-TIME0=yyyy-mm-dd hh:mm\n");
    mPrefRootCallback(PREF_LOAD, mGetPrefStore(), nullptr);
    ASSERT_EQ(mPatternListCount(0), 3); // reading stops at the first empty key of a kind
    EXPECT_EQ(mPatternListCount(1), 3);

    // A pattern added while editing is gone after Cancel, and kept by Save.
    ASSERT_TRUE(g_TimeCls.mAddToPatternList("mm/yyyy", 1));
    mPrefRootCallback(PREF_CANCEL, mGetPrefStore(), nullptr);
    EXPECT_EQ(mPatternListCount(1), 3);
    ASSERT_TRUE(g_TimeCls.mAddToPatternList("mm/yyyy", 1));
    mPrefRootCallback(PREF_APPLY, mGetPrefStore(), nullptr);
    mPrefRootCallback(PREF_SAVE, mGetPrefStore(), nullptr);
    EXPECT_EQ(mPatternListCount(0), 4);
    const std::string ini = iniText();
    EXPECT_NE(ini.find("DATE0=yyyy-mm-dd\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("DATE1=mm/yyyy\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("TIME0=hh:mm\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("DATE-TIME0=yyyy-mm-dd hh:mm\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("DATE2=\n"), std::string::npos) << ini;
    mClearPatternLists();
}

} // namespace
