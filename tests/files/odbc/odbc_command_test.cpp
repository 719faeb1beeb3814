// The ODBC command against a SQLite database through unixODBC: connecting by source name and by
// connection string, the kinds of values (texts, numbers, dates, times, timestamps, NULLs) as the
// sqlite3 program prints them, COLUMN, the driver's errors in the session, quotes inside the SQL,
// and values longer than a column's text.
#include "support/odbc_fixture.h"

#include "session/history.h"
#include "session/line_store.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"
#include "worksheet/var_storage.h"

#include <cstdlib>
#include <sstream>

namespace {

using ksxtest::sqlite;

// The lines of the sqlite3 program's output, each split at "|".
std::vector<std::vector<std::string>> rows(const std::string& out) {
    std::vector<std::vector<std::string>> result;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::size_t at = 0;
        for (;;) {
            const std::size_t bar = line.find('|', at);
            fields.push_back(line.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
            if (bar == std::string::npos)
                break;
            at = bar + 1;
        }
        result.push_back(fields);
    }
    return result;
}

class OdbcCommandTest : public ksxtest::OdbcSessionTest {
protected:
    void SetUp() override {
        OdbcSessionTest::SetUp();
        if (IsSkipped())
            return;
        sqlite(
            "CREATE TABLE t (n INTEGER, r DOUBLE, s VARCHAR(12), d DATE, tm TIME, ts TIMESTAMP);"
            "INSERT INTO t VALUES (1, 2.5, 'alpha', '2001-05-01', '10:30:00', '1899-12-30 10:30:00');"
            "INSERT INTO t VALUES (-7, 1e-3, 'beta gamma', '1999-12-31', '23:59:59', '2001-05-01 00:00:00');"
            "INSERT INTO t VALUES (NULL, NULL, NULL, NULL, NULL, NULL);"
            "INSERT INTO t VALUES (123456789, 3.14159265358979, 'x', '2024-02-29', '00:00:01', "
            "'2024-02-29 12:00:00');");
    }
    static double day(INT4 y, INT4 m, INT4 d) { return mDayNumberFromDate(y, m, d); }
    static double time(INT4 h, INT4 m, INT4 s) { return (h * 3600 + m * 60 + s) / 86400.0; }
};

TEST_F(OdbcCommandTest, ImportsEveryKindOfValueAsSqlitePrintsIt) {
    const auto lines = odbc(connectionString(), "SELECT n, r, s FROM t ORDER BY rowid");
    const std::string session = joined(lines);
    EXPECT_NE(session.find("Successfully retrieved ODBC data set"), std::string::npos) << session;
    EXPECT_NE(session.find("       DBMS Name: SQLite"), std::string::npos) << session;
    const auto expected = rows(sqlite("SELECT n, r, s FROM t ORDER BY rowid;"));
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(name(1), "n");
    EXPECT_EQ(name(2), "r");
    EXPECT_EQ(name(3), "s");
    ASSERT_EQ(column(1).size(), 4u);
    for (std::size_t r = 0; r < expected.size(); ++r) {
        const INT4 row = static_cast<INT4>(r) + 1;
        for (INT4 c : {1, 2}) {
            const std::string& want = expected[r][static_cast<std::size_t>(c) - 1];
            const double got = column(c)[r];
            if (want.empty())
                EXPECT_EQ(got, kMissingValue) << "row " << row << " column " << c;
            else
                EXPECT_EQ(got, std::strtod(want.c_str(), nullptr)) << "row " << row << " column " << c;
        }
        const std::string& want = expected[r][2];
        EXPECT_EQ(text(3, row), want.empty() ? "" : want) << "row " << row;
    }
    // A NULL text is two blanks and counts as missing; the column is as wide as its longest text.
    EXPECT_EQ(mGetRCMissingCt(3, 1), 1);
    EXPECT_EQ(mGetRCMissingCt(3, 3), 1);
    EXPECT_EQ(mGetRCCharCt(3, 3), 10);
}

TEST_F(OdbcCommandTest, DatesTimesAndTimestampsBecomeDateTimeColumns) {
    odbc(connectionString(), "SELECT d, tm, ts FROM t ORDER BY rowid");
    const std::vector<double> dates = column(1), times = column(2), stamps = column(3);
    ASSERT_EQ(dates.size(), 4u);
    const double want[4][3] = {
        {day(2001, 5, 1), time(10, 30, 0), time(10, 30, 0)},
        {day(1999, 12, 31), time(23, 59, 59), day(2001, 5, 1)},
        {kMissingValue, kMissingValue, kMissingValue},
        {day(2024, 2, 29), time(0, 0, 1), day(2024, 2, 29) + 0.5},
    };
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(dates[r], want[r][0]) << r;
        EXPECT_NEAR(times[r], want[r][1], 1e-9) << r;
        EXPECT_NEAR(stamps[r], want[r][2], 1e-9) << r;
    }
    for (INT4 c : {1, 2, 3}) {
        EXPECT_EQ(mGetVarFormatClass(3, c), 3) << c;
        EXPECT_EQ(mGetRCMissingCt(3, c), 1) << c;
    }
    // A date column shows dates, a time column times, and a column of both kinds both.
    auto parts = [](INT4 c) {
        UINT4 packed[3] = {};
        mGetVarTimePattern(3, c, packed);
        mTimeCls time;
        EXPECT_TRUE(time.mUnpackFormat(packed));
        std::string text;
        LONG32 width = 0;
        bool date = false, clock = false;
        time.mGetPatternWidth(text, width, date, clock);
        return std::pair{date, clock};
    };
    EXPECT_EQ(parts(1), std::pair(true, false));
    EXPECT_EQ(parts(2), std::pair(false, true));
    EXPECT_EQ(parts(3), std::pair(true, true));
}

TEST_F(OdbcCommandTest, ASourceNameInAnotherCaseConnectsByName) {
    const auto lines = odbc("ksxtest", "SELECT n FROM t");
    EXPECT_NE(joined(lines).find("Data Source Name: KsxTest"), std::string::npos) << joined(lines);
    EXPECT_EQ(column(1).size(), 4u);
}

TEST_F(OdbcCommandTest, ColumnPutsTheResultInTheTargetsAndKeepsTheirNames) {
    setColumn(5, {9});
    mSetVarLabel(3, 5, "Kept", 0, 0);
    odbc(connectionString(), "SELECT n, s FROM t ORDER BY rowid", {"COLUMN C5 C7"});
    EXPECT_EQ(name(5), "Kept");
    EXPECT_EQ(column(5).size(), 4u);
    EXPECT_EQ(text(7, 2), "beta gamma");
    EXPECT_EQ(mIsRCVarInUse(3, 1), 0);
}

TEST_F(OdbcCommandTest, RefusalsAndDriverErrorsAreReportedInTheSession) {
    struct Case {
        std::vector<std::string> lines;
        std::string expected;
    };
    const std::string c = "Connect \"" + connectionString() + "\"";
    const Case cases[] = {
        {{"ODBC;", c + ";", "COLUMN C1 C2;", "SQLString \"SELECT n, r, s FROM t\"."},
         "* ERROR * Number of target columns and requested fields different.\n       * Command canceled.\n"},
        {{"ODBC;", c + "."}, "is an illegal number of arguments"},
        {{"ODBC;", "SQLString \"SELECT 1\"."}, "is an illegal number of arguments"},
        // the driver's records, cut into lines of 81 characters
        {{"ODBC;", c + ";", "SQLString \"SELECT nosuch FROM nowhere\"."},
         "\n* ERROR * SQL Error State: S1000, Native Error Code: 1, ODBC Error: [SQLite]no su\nch table: "
         "nowhere (1)\n"},
        // a driver the driver manager does not know is refused before it would be loaded as a
        // library of that name
        {{"ODBC;", "Connect \"DRIVER=NoSuchDriver\";", "SQLString \"SELECT 1\"."},
         "* ERROR * ODBC driver not registered with the driver manager (odbcinst): NoSuchDriver\n"
         "       * Command canceled.\n"},
    };
    for (const Case& k : cases) {
        const std::string session = joined(run(k.lines));
        EXPECT_NE(session.find(k.expected), std::string::npos) << session;
        EXPECT_EQ(session.find("Successfully retrieved"), std::string::npos) << session;
        EXPECT_EQ(mIsRCVarInUse(3, 1), 0) << session;
    }
}

TEST_F(OdbcCommandTest, QuotesInsideTheSqlReachTheDriverAsTyped) {
    // An identifier holding a quote, and a literal holding two quotes in a row: the command's
    // doubled quotes are made single once, and nothing more is collapsed.
    sqlite("CREATE TABLE q (\"a\"\"b\" INTEGER); INSERT INTO q VALUES (5);");
    odbc(connectionString(), "SELECT \"a\"\"b\", 'x\"\"y' AS lit FROM q");
    EXPECT_EQ(name(1), "a\"b");
    EXPECT_EQ(column(1), std::vector<double>{5});
    const auto expected = rows(sqlite("SELECT \"a\"\"b\", 'x\"\"y' AS lit FROM q;"));
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_EQ(text(2, 1), expected[0][1]);
    EXPECT_EQ(text(2, 1), "x\"\"y");
}

TEST_F(OdbcCommandTest, ALongValueIsCutAtTheColumnAndUtf8BecomesTheSystemsText) {
    const std::string longText(300, 'z');
    sqlite("CREATE TABLE l (s VARCHAR(10), u TEXT); INSERT INTO l VALUES ('" + longText +
           "', 'caf\xC3\xA9');");
    odbc(connectionString(), "SELECT s, u FROM l");
    EXPECT_EQ(text(1, 1), std::string(10, 'z'));
    EXPECT_EQ(text(2, 1), "caf\xE9");
}

TEST_F(OdbcCommandTest, ANoResultStatementSucceedsAndCreatesNothing) {
    const std::string session = joined(odbc(connectionString(), "CREATE TABLE e (x INTEGER)"));
    EXPECT_NE(session.find("Successfully retrieved ODBC data set"), std::string::npos) << session;
    EXPECT_EQ(mIsRCVarInUse(3, 1), 0);
    EXPECT_EQ(sqlite("SELECT name FROM sqlite_master WHERE name = 'e';"), "e\n");
}

TEST_F(OdbcCommandTest, AMissingDriverManagerIsReportedInMessageBoxes) {
    host::odbc::setLibraryName("libksx_no_such_odbc.so.2");
    odbc(connectionString(), "SELECT n FROM t");
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "Unable to load necessary ODBC libraries.");
    EXPECT_EQ(boxes.boxes[1].text, "Failed to initialize ODBC interface");
    EXPECT_EQ(mIsRCVarInUse(3, 1), 0);
}

TEST_F(OdbcCommandTest, APasswordReachesTheDriverButIsMaskedInTheSessionAndKeptOutOfTheHistory) {
    mHistory().mClear();
    const std::string connection = connectionString() + ";PWD=s3cret;Password={two;words}";
    const std::string session = joined(odbc(connection, "SELECT n FROM t ORDER BY rowid"));
    EXPECT_NE(session.find("Successfully retrieved ODBC data set"), std::string::npos) << session;
    EXPECT_NE(session.find("PWD=********;Password=********"), std::string::npos) << session;
    std::string all;
    for (INT4 i = 0; i < mSessionView().lineCount(); ++i)
        all += mSessionView().line(i).text + "\n";
    EXPECT_EQ(all.find("s3cret"), std::string::npos) << all;
    EXPECT_EQ(all.find("two;words"), std::string::npos) << all;
    std::string history;
    mHistory().mGetText(history);
    EXPECT_EQ(history.find("PWD"), std::string::npos) << history;
    EXPECT_NE(history.find("ODBC;"), std::string::npos) << history;
}

} // namespace
