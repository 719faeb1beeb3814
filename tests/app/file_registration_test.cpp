// The browser starts from an argument vector: a page or file name reaches it as one argument.
#include "app/startup/file_registration.h"
#include "host/sys/safe_file.h"
#include "host/sys/spawn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

TEST(BrowserLaunch, TheArgumentArrivesWhole) {
    char pattern[] = "/tmp/ksx-browser-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string fake = dir + "/xdg-open";
    ASSERT_EQ(host::replaceFile(fake, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"${0%/*}/args.tmp\"\n"
                                      "/bin/mv \"${0%/*}/args.tmp\" \"${0%/*}/args\"\n"),
              0);
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    const char* old = std::getenv("PATH");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("PATH", dir.c_str(), 1);

    std::string browser;
    EXPECT_TRUE(mFindBrowser(browser));
    EXPECT_EQ(browser, fake);
    const std::string page = dir + "/help page; rm -rf x.html";
    EXPECT_TRUE(mLaunchBrowser(page));
    std::string args;
    for (int i = 0; i < 200 && host::readWholeFile(dir + "/args", args) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(args, "1|" + page);

    ::setenv("PATH", "/nonexistent-folder", 1);
    EXPECT_FALSE(mLaunchBrowser(page));
    ::setenv("PATH", saved.c_str(), 1);
    host::reapStartedPrograms();
    std::filesystem::remove_all(dir);
}

} // namespace
