// Folder-listing patterns: "*" and "?" as wildcards, and a final ".*" that also takes names
// without an extension, so that "*.*" lists every name.
#include "files/directory_commands.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectoryPatterns, Matching) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"alpha.txt", "*.*", true},
        {"noext", "*.*", true},
        {"noext", "*", true},
        {"alpha.txt", "*.txt", true},
        {"alpha.dat", "*.txt", false},
        {"alpha", "a*.*", true},
        {"beta", "a*.*", false},
        {"ab.c", "a?.c", true},
        {"abc.c", "a?.c", false},
        {"a.b.c", "*.c", true},
        {"Alpha.txt", "a*", false},
        {"x", "", false},
        {"", "*", true},
        {"a.tar.gz", "*.gz", true},
        {"data", "data.*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mMatchesListPattern(c.name, c.pattern), c.matches) << c.name << " / " << c.pattern;
}

} // namespace
