#include "base/cmstring.h"
#include "base/system.h"
#include "messages/message_ids.h"

#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

// Sets an environment variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class TempNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-temp-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(TempNameTest, NamesAreCreatedExclusivelyInTheTempFolder) {
    EnvVar temp("TEMP", (dir + "//").c_str());
    char a[260], b[260];
    mMakeTempName(a);
    mMakeTempName(b);
    EXPECT_EQ(std::string(a), dir + "/TM000000.TMP"); // one separator before the name
    EXPECT_EQ(std::string(b), dir + "/TM000001.TMP");
    EXPECT_TRUE(std::filesystem::exists(a)); // the name is taken at once
    char small[8];
    EXPECT_STREQ(mMakeTempName(small, sizeof small), "");
}

TEST_F(TempNameTest, TmpIsUsedWhenTempIsNotSet) {
    EnvVar temp("TEMP", nullptr);
    EnvVar tmp("TMP", dir.c_str());
    char a[260];
    EXPECT_EQ(std::string(mMakeTempName(a)), dir + "/TM000000.TMP");
}

TEST_F(TempNameTest, AFullFolderFallsBackToTmpFromZero) {
    EnvVar temp("TEMP", dir.c_str());
    for (unsigned n = 0; n < 500; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/TM%06X.TMP", n);
        std::ofstream(dir + name) << "";
    }
    char a[260];
    mMakeTempName(a);
    std::string name = a;
    EXPECT_EQ(name.rfind("/tmp/TM", 0), 0u) << name;
    std::filesystem::remove(name);
}

TEST(SystemTest, StripTrailingSeparators) {
    char a[] = "C:\\temp\\\\";
    StripTrailingBackslash(a);
    EXPECT_STREQ(a, "C:\\temp");
    char b[] = "/";
    StripTrailingBackslash(b);
    EXPECT_STREQ(b, "/");
}

TEST(SystemTest, ReleaseText) {
    EXPECT_EQ(mGetKsxVersionNumber(), 13.2);
    char padded[10];
    EXPECT_TRUE(mGetKsxVersionTextPadded(padded, sizeof padded));
    EXPECT_STREQ(padded, "13.20    ");
    char small[3];
    EXPECT_TRUE(mGetKsxVersionText(small, sizeof small));
    EXPECT_STREQ(small, "13");
    EXPECT_EQ(CmString(STR_RELEASE), "13.20");
}

TEST(SystemTest, BitFields) {
    struct GetCase {
        ULONG32 value;
        LONG32 high, width;
        ULONG32 result;
    };
    const GetCase gets[] = {{0xF0, 7, 4, 15},        {0xF0, 3, 4, 0},
                            {0x80000000u, 31, 1, 1}, {0xFFFFFFFFu, 31, 32, 0xFFFFFFFFu},
                            {0xAB, 7, 8, 0xAB},      {0xF0, 2, 4, 0}};
    for (const auto& c : gets)
        EXPECT_EQ(mGetBits(c.value, c.high, c.width), c.result) << c.value << " " << c.high << " " << c.width;
    ULONG32 w = 0;
    mSetBits(&w, 4, 4, 0x1F);
    EXPECT_EQ(w, 0xF0u);
    mSetBits(&w, 0, 8, 0x0A);
    EXPECT_EQ(w, 0x0Au);
    w = 0xFFFFFFFFu;
    mSetBits(&w, 28, 4, 0);
    EXPECT_EQ(w, 0x0FFFFFFFu);
    mSetBits(&w, 0, 32, 5);
    EXPECT_EQ(w, 5u);
}

TEST(SystemTest, SetsOfIntegers) {
    const INT2 list[] = {3, 5, -7, 0};
    EXPECT_EQ(mInSetOfIntegers(5, list), 1);
    EXPECT_EQ(mInSetOfIntegers(-7, list), 1);
    EXPECT_EQ(mInSetOfIntegers(4, list), 0);
    ksxtest::BoxRecorder boxes;
    EXPECT_EQ(mInSetOfIntegers(0, list), 0);
    EXPECT_EQ(mInSetOfIntegers(3, nullptr), 0);
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST(SystemTest, LibraryLoadingExplainsFailures) {
    ksxtest::BoxRecorder boxes;
    EXPECT_EQ(mLoadLibrary("/nonexistent/libnothing.so", "Add-ins are not available."), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "Error #126 Unable to find library: /nonexistent/libnothing.so.\n\nAdd-ins are not available.");
    EXPECT_EQ(boxes.boxes[0].caption, "KESTRIX");
    void* m = mLoadLibrary("libm.so.6", "");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(mFreeLibrary(m));
}

TEST(SystemTest, VersionLocaleAndNetwork) {
    ULONG32 packed = 0;
    char name[16] = {};
    EXPECT_EQ(mGetWindowsVersion(&packed, name), WVER_WINNT);
    EXPECT_STREQ(name, "WinNT");
    EXPECT_EQ(mGetWindowsVersion(nullptr, nullptr), WVER_WINNT);
    {
        EnvVar all("LC_ALL", "de_DE.UTF-8");
        EXPECT_FALSE(mIsUSEnglish());
    }
    {
        EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "en_US.UTF-8");
        EXPECT_TRUE(mIsUSEnglish());
    }
    char message[20];
    EXPECT_EQ(mIsWNetImplemented(message, sizeof message), 0);
    EXPECT_STREQ(message, "Network API's not i");
    char local[8] = "x";
    char path[] = "\\\\server\\share\\x";
    EXPECT_EQ(mUniversalPathToLocal(path, local, sizeof local), 0);
    EXPECT_STREQ(local, "");
}

TEST(SystemTest, ResetFPUClearsPendingExceptions) {
    volatile double zero = 0;
    volatile double r = 1 / zero;
    (void)r;
    EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
    mResetFPU();
    EXPECT_FALSE(std::fetestexcept(FE_ALL_EXCEPT));
}

} // namespace
