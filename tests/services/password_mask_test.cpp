#include "services/password_mask.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordMask, MasksEveryPasswordValueAndNothingElse) {
    const struct {
        std::string_view in, out;
    } cases[] = {
        {"  Connect \"DSN=x;UID=me;PWD=secret\";", "  Connect \"DSN=x;UID=me;PWD=********\";"},
        {"Connect \"DRIVER=SQLite3;pwd = s3;Database=odbc.db\"",
         "Connect \"DRIVER=SQLite3;pwd = ********;Database=odbc.db\""},
        {"Connect \"Password={se;cr}}et};Port=1\".", "Connect \"Password=********;Port=1\"."},
        {"Connect \"PWD=a\"\"b;X=1\"", "Connect \"PWD=********;X=1\""},
        {"Connect \"PWD=last\" &", "Connect \"PWD=********\" &"},
        {"PWD=one;PASSWORD=two", "PWD=********;PASSWORD=********"},
        // already masked, empty, not a key of its own, not an attribute
        {"PWD=********", "PWD=********"},
        {"PWD=;UID=me", "PWD=;UID=me"},
        {"OLDPWD=x;MYPASSWORD=y", "OLDPWD=x;MYPASSWORD=y"},
        {"NOTE the PWD is set", "NOTE the PWD is set"},
        {"LET C1 = 2", "LET C1 = 2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mMaskPasswords(c.in), c.out) << c.in;
        EXPECT_EQ(mHoldsPassword(c.in), c.in != c.out) << c.in;
    }
}

} // namespace
