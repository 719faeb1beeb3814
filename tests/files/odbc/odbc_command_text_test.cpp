// The text of the ODBC command that the query dialog queues: the password of the connection
// string masked, quotes doubled and line breaks made blanks, and long texts continued on lines
// that never split a doubled quote.
#include "files/odbc/odbc_command_text.h"

#include <gtest/gtest.h>

namespace {

TEST(OdbcCommandText, PasswordsAreMasked) {
    const std::pair<std::string, std::string> cases[] = {
        {"DSN=a;UID=me;PWD=secret;", "DSN=a;UID=me;PWD=********;"},
        {"DSN=a;pwd=secret", "DSN=a;pwd=********"},
        {"Driver={X};Password={se;cr}}et};Port=1", "Driver={X};Password=********;Port=1"},
        {" PWD =x;Database=d", " PWD =********;Database=d"},
        {"DSN=KsxTest", "DSN=KsxTest"},
        {"KsxTest", "KsxTest"},
        {"DATABASE=pwd;PWDX=1", "DATABASE=pwd;PWDX=1"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(mMaskConnectionPassword(in), out) << in;
}

TEST(OdbcCommandText, ShortTextsTakeOneLine) {
    EXPECT_EQ(mSubcommandTextLines("Connect", "DSN=a", false),
              std::vector<std::string>{"  Connect \"DSN=a\";\n"});
    EXPECT_EQ(mSubcommandTextLines("SQLString", "SELECT \"A\",B FROM T", true),
              std::vector<std::string>{"  SQLString \"SELECT \"\"A\"\",B FROM T\".\n"});
    // a line break cannot start a new line of the command
    EXPECT_EQ(mSubcommandTextLines("SQLString", "SELECT 1\nSTOP", true),
              std::vector<std::string>{"  SQLString \"SELECT 1 STOP\".\n"});
}

TEST(OdbcCommandText, LongTextsAreContinuedWithoutSplittingAQuote) {
    std::string sql = "SELECT ";
    for (int i = 0; i < 40; ++i)
        sql += "\"f" + std::to_string(i) + "\",";
    sql += "x FROM \"T\"";
    const std::vector<std::string> lines = mSubcommandTextLines("SQLString", sql, true);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        ASSERT_EQ(l.substr(0, 2), "  ");
        ASSERT_LE(l.size(), 84u) << l;
        const bool last = i + 1 == lines.size();
        const std::string tail = last ? "\".\n" : "\" &\n";
        ASSERT_EQ(l.substr(l.size() - tail.size()), tail) << l;
        std::string body = l.substr(2, l.size() - 2 - tail.size());
        body = i == 0 ? body.substr(std::string("SQLString \"").size()) : body.substr(1);
        // each piece holds whole doubled quotes only
        std::size_t quotes = 0;
        for (char c : body)
            quotes += c == '"' ? 1 : 0;
        EXPECT_EQ(quotes % 2, 0u) << l;
        std::string piece;
        for (std::size_t k = 0; k < body.size(); ++k) {
            piece += body[k];
            if (body[k] == '"')
                ++k;
        }
        joined += piece;
    }
    EXPECT_EQ(joined, sql);
}

TEST(OdbcCommandText, TheWholeCommand) {
    EXPECT_EQ(mODBCCommandLines("DSN=x;PWD=p", "SELECT A FROM T"),
              (std::vector<std::string>{"ODBC;\n", "  Connect \"DSN=x;PWD=********\";\n",
                                        "  SQLString \"SELECT A FROM T\".\n"}));
}

} // namespace
