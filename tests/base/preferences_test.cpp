#include "base/preferences.h"

#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// The store names sections and keys by string ids; any ids of the table serve here.
constexpr UINT4 kSection = 20056;  // "13.20"
constexpr UINT4 kKey = 20052;      // "On"
constexpr UINT4 kOtherKey = 20053; // "Off"

_PREFDATA text(const char* s) {
    _PREFDATA d{};
    d.iType = PREF_TEXT;
    std::strncpy(d.value.szText, s, 255);
    return d;
}
_PREFDATA integer(INT4 v) {
    _PREFDATA d{};
    d.iType = PREF_LONG;
    d.value.lValue = v;
    return d;
}
_PREFDATA boolean(bool v) {
    _PREFDATA d{};
    d.iType = PREF_BOOL;
    d.value.bValue = v;
    return d;
}
_PREFDATA real(double v) {
    _PREFDATA d{};
    d.iType = PREF_DOUBLE;
    d.value.dValue = v;
    return d;
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        saved = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        store = mPREF_Initialize(nullptr, "KSX13.INI");
        ASSERT_NE(store, nullptr);
    }
    void TearDown() override {
        EXPECT_TRUE(mPREF_Terminate(store));
        if (saved)
            ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(dir);
    }
    void writeFile(const std::string& content) {
        std::filesystem::create_directories(dir + "/kestrix");
        std::ofstream(dir + "/kestrix/KSX13.INI") << content;
    }
    std::string fileText() const {
        std::ifstream in(dir + "/kestrix/KSX13.INI");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir;
    std::optional<std::string> saved;
    ZHANDLE store = nullptr;
};

TEST_F(PreferencesTest, TypedValuesRoundTrip) {
    _PREFDATA values[] = {text("C:\\data\\x.ksw"), integer(-42), boolean(true), boolean(false), real(2.5)};
    const char* stored[] = {"C:\\data\\x.ksw", "-42", "True", "False", "2.500000"};
    for (size_t i = 0; i < std::size(values); ++i) {
        ASSERT_EQ(mPREF_SetItemValue(store, kSection, kKey, &values[i]), PREF_DONE);
        EXPECT_NE(fileText().find(std::string("On=") + stored[i] + "\n"), std::string::npos) << fileText();
        _PREFDATA back{};
        back.iType = values[i].iType;
        ASSERT_EQ(mPREF_GetItemValue(store, kSection, kKey, &back), PREF_DONE);
        EXPECT_EQ(std::memcmp(&back, &values[i], sizeof back), 0) << stored[i];
    }
}

TEST_F(PreferencesTest, MissingKeysKeepTheCallersValue) {
    _PREFDATA t = text("keep"), i = integer(7), b = boolean(true), r = real(0.0000004);
    for (_PREFDATA* d : {&t, &i, &b, &r})
        EXPECT_EQ(mPREF_GetItemValue(store, kSection, kOtherKey, d), PREF_DONE);
    EXPECT_STREQ(t.value.szText, "keep");
    EXPECT_EQ(i.value.lValue, 7);
    EXPECT_TRUE(b.value.bValue);
    EXPECT_EQ(r.value.dValue, 0); // the default goes through six decimals
}

TEST_F(PreferencesTest, BooleanWords) {
    struct Case {
        const char* stored;
        bool start;
        bool result;
    };
    const Case cases[] = {{"yes", false, true}, {"ON", false, true},  {"tRuE", false, true},
                          {"No", true, false},  {"off", true, false}, {"FALSE", true, false},
                          {"1", false, false},  {"1", true, true},    {"", true, true}};
    for (const auto& c : cases) {
        writeFile(std::string("[13.20]\nOn=") + c.stored + "\n");
        _PREFDATA b = boolean(c.start);
        mPREF_GetItemValue(store, kSection, kKey, &b);
        EXPECT_EQ(b.value.bValue, c.result) << c.stored;
    }
}

TEST_F(PreferencesTest, NumbersReadTheirLeadingPart) {
    writeFile("[13.20]\nOn=12abc\nOff=1.5e2xyz\n");
    _PREFDATA i = integer(0), r = real(0);
    mPREF_GetItemValue(store, kSection, kKey, &i);
    mPREF_GetItemValue(store, kSection, kOtherKey, &r);
    EXPECT_EQ(i.value.lValue, 12);
    EXPECT_EQ(r.value.dValue, 150);
    writeFile("[13.20]\nOn=99999999999\n");
    mPREF_GetItemValue(store, kSection, kKey, &i);
    EXPECT_EQ(i.value.lValue, INT32_MAX);
}

TEST_F(PreferencesTest, LongTextsAreCutTo255) {
    writeFile("[13.20]\nOn=" + std::string(300, 'x') + "\n");
    _PREFDATA t = text("");
    mPREF_GetItemValue(store, kSection, kKey, &t);
    EXPECT_EQ(std::string(t.value.szText), std::string(255, 'x'));
}

TEST_F(PreferencesTest, EnglishNumbersUnderAnyLocale) {
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    _PREFDATA r = real(2.5);
    mPREF_SetItemValue(store, kSection, kKey, &r);
    r.value.dValue = 0;
    mPREF_GetItemValue(store, kSection, kKey, &r);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_NE(fileText().find("On=2.500000"), std::string::npos);
    EXPECT_EQ(r.value.dValue, 2.5);
}

TEST_F(PreferencesTest, NullStoreAndNullRecord) {
    _PREFDATA d = integer(1);
    EXPECT_EQ(mPREF_GetItemValue(nullptr, kSection, kKey, &d), PREF_NO_STORE);
    EXPECT_EQ(mPREF_SetItemValue(nullptr, kSection, kKey, &d), PREF_NO_STORE);
    EXPECT_EQ(mPREF_SetItemValue(store, 0, 0, nullptr), PREF_DONE); // only flushes
    EXPECT_FALSE(std::filesystem::exists(dir + "/kestrix/KSX13.INI"));
    ksxtest::BoxRecorder boxes;
    EXPECT_EQ(mPREF_GetItemValue(store, kSection, kKey, nullptr), PREF_DONE);
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_TRUE(mPREF_Terminate(nullptr));
}

TEST_F(PreferencesTest, FailedWritesAreReported) {
    _PREFDATA d = integer(1);
    EXPECT_EQ(mPREF_SetItemValue(store, 999999, kKey, &d), PREF_WRITE_FAILED); // no section name
    std::ofstream(dir + "/kestrix") << "a file where the folder should be";
    EXPECT_EQ(mPREF_SetItemValue(store, kSection, kKey, &d), PREF_WRITE_FAILED);
}

TEST_F(PreferencesTest, UnknownKindIsReported) {
    ksxtest::BoxRecorder boxes;
    _PREFDATA d = integer(3);
    d.iType = 9;
    EXPECT_EQ(mPREF_SetItemValue(store, kSection, kKey, &d), PREF_DONE);
    EXPECT_NE(fileText().find("On=\n"), std::string::npos);
    EXPECT_FALSE(boxes.boxes.empty());
}

TEST(PreferencesNameTest, OverlongFileNamesAreRefused) {
    EXPECT_EQ(mPREF_Initialize(nullptr, std::string(256, 'a').c_str()), nullptr);
    EXPECT_EQ(mPREF_Initialize(nullptr, nullptr), nullptr);
}

} // namespace
