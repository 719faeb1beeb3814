#include "files/odbc/odbc_connection.h"

#include <gtest/gtest.h>

namespace {

TEST(OdbcConnection, OnlyRegisteredDriversAndDataSourcesPass) {
    const std::vector<std::string> registered{"SQLite3", "PostgreSQL Unicode"};
    const struct {
        const char* connection;
        ConnectionRefusal refusal;
        const char* value;
    } cases[] = {
        {"KsxTest", ConnectionRefusal::Allowed, ""},
        {"DSN=KsxTest;UID=me;PWD=x", ConnectionRefusal::Allowed, ""},
        {"DRIVER=SQLite3;Database=/data/odbc.db", ConnectionRefusal::Allowed, ""},
        {"driver = {sqlite3} ;Database=x", ConnectionRefusal::Allowed, ""},
        {"DRIVER={PostgreSQL Unicode};Server=h", ConnectionRefusal::Allowed, ""},
        {"DRIVER=/tmp/evil.so;Database=x", ConnectionRefusal::DriverFile, "/tmp/evil.so"},
        {"Database=x;Driver={./evil.so}", ConnectionRefusal::DriverFile, "./evil.so"},
        {"DRIVER=..\\evil.so", ConnectionRefusal::DriverFile, "..\\evil.so"},
        {"DRIVER=libevil.so", ConnectionRefusal::DriverNotRegistered, "libevil.so"},
        {"DRIVER=SQLite", ConnectionRefusal::DriverNotRegistered, "SQLite"},
        // A second DRIVER after an allowed one, and one hidden in a braced value that a manager
        // splitting at every ";" would see.
        {"DRIVER=SQLite3;DRIVER=/tmp/evil.so", ConnectionRefusal::DriverFile, "/tmp/evil.so"},
        {"X={a;DRIVER=/tmp/evil.so}", ConnectionRefusal::DriverFile, "/tmp/evil.so}"},
        {"FILEDSN=/tmp/x.dsn", ConnectionRefusal::FileAttribute, "FILEDSN"},
        {"DSN=KsxTest;savefile=out.dsn", ConnectionRefusal::FileAttribute, "SAVEFILE"},
    };
    for (const auto& c : cases) {
        std::string value = "?";
        EXPECT_EQ(mCheckConnection(c.connection, registered, value), c.refusal) << c.connection;
        EXPECT_EQ(value, c.value) << c.connection;
    }
    // Without the list of registered drivers no driver is taken.
    std::string value;
    EXPECT_EQ(mCheckConnection("DRIVER=SQLite3", {}, value), ConnectionRefusal::DriverNotRegistered);
}

// Attributes that make a driver or the driver manager load a library or write a file of the
// command's choosing are refused, whatever their case and bracing; a data source is taken only
// when the driver its entry names is a registered one.
TEST(OdbcConnection, LibrariesTraceFilesAndDataSourcesOfUnregisteredDriversAreRefused) {
    const std::vector<std::string> registered{"SQLite3"};
    const std::vector<std::pair<std::string, std::string>> sources{
        {"KsxTest", "SQLite3"}, {"evil", "/tmp/evil.so"}, {"Other", "libother.so"}};
    const struct {
        const char* connection;
        ConnectionRefusal refusal;
        const char* value;
    } cases[] = {
        {"DRIVER={SQLite3};Database=odbc.db;LoadExt=./evil.so", ConnectionRefusal::FileAttribute, "LOADEXT"},
        {"DSN=KsxTest;loadext={a.so}", ConnectionRefusal::FileAttribute, "LOADEXT"},
        {"DRIVER=SQLite3;Tracefile=/home/u/.bashrc", ConnectionRefusal::FileAttribute, "TRACEFILE"},
        {"DSN=KsxTest; TraceFile = x", ConnectionRefusal::FileAttribute, "TRACEFILE"},
        {"DSN=KsxTest;TraceDll=libx.so", ConnectionRefusal::FileAttribute, "TRACEDLL"},
        {"DSN=KsxTest;TranslationDLL=libx.so", ConnectionRefusal::FileAttribute, "TRANSLATIONDLL"},
        {"DSN=KsxTest;Setup=libx.so", ConnectionRefusal::FileAttribute, "SETUP"},
        {"DSN=KsxTest;Driver64=libx.so", ConnectionRefusal::FileAttribute, "DRIVER64"},
        {"evil", ConnectionRefusal::DriverFile, "/tmp/evil.so"},
        {"EVIL", ConnectionRefusal::DriverFile, "/tmp/evil.so"},
        {"DSN=evil;Database=x", ConnectionRefusal::DriverFile, "/tmp/evil.so"},
        {"DSN={evil}", ConnectionRefusal::DriverFile, "/tmp/evil.so"},
        {"DSN=Other", ConnectionRefusal::DriverNotRegistered, "libother.so"},
        {"KsxTest", ConnectionRefusal::Allowed, ""},
        {"DSN=KsxTest;Database=odbc.db;Timeout=100", ConnectionRefusal::Allowed, ""},
        {"DSN=Unknown", ConnectionRefusal::Allowed, ""},
    };
    for (const auto& c : cases) {
        std::string value = "?";
        EXPECT_EQ(mCheckConnection(c.connection, registered, value, sources), c.refusal) << c.connection;
        EXPECT_EQ(value, c.value) << c.connection;
    }
}

// What the driver manager reads from a data source's entry is checked as the connection
// string is: an entry that loads a library or turns tracing on refuses the source, by its name
// alone or as DSN=.
TEST(OdbcConnection, DataSourcesWhoseEntryLoadsALibraryOrTracesAreRefused) {
    const std::vector<std::string> registered{"SQLite3"};
    const std::vector<std::pair<std::string, std::string>> sources{
        {"Plain", "SQLite3"}, {"Ext", "SQLite3"}, {"Traced", "SQLite3"}, {"Quiet", "SQLite3"}};
    const SourceEntryReader entryOf = [](const std::string& source) {
        std::vector<std::pair<std::string, std::string>> keys{{"Driver", "SQLite3"}, {"Database", "x.db"}};
        if (source == "Ext")
            keys.emplace_back("LoadExt", "/tmp/x.so");
        if (source == "Traced")
            keys.insert(keys.end(), {{"Trace", "Yes"}, {"TraceFile", "/tmp/t"}});
        if (source == "Quiet")
            keys.emplace_back("trace", "No");
        return keys;
    };
    const struct {
        const char* connection;
        ConnectionRefusal refusal;
        const char* value;
    } cases[] = {
        {"Ext", ConnectionRefusal::SourceAttribute, "Ext (key LOADEXT)"},
        {"DSN=Ext;Database=y.db", ConnectionRefusal::SourceAttribute, "Ext (key LOADEXT)"},
        {"DSN={Traced}", ConnectionRefusal::SourceAttribute, "Traced (key TRACE)"},
        {"Plain", ConnectionRefusal::Allowed, ""},
        {"DSN=Quiet", ConnectionRefusal::Allowed, ""},
        {"DRIVER=SQLite3;Trace=on", ConnectionRefusal::FileAttribute, "TRACE"},
        {"DRIVER=SQLite3;Trace=0", ConnectionRefusal::Allowed, ""},
    };
    for (const auto& c : cases) {
        std::string value = "?";
        EXPECT_EQ(mCheckConnection(c.connection, registered, value, sources, entryOf), c.refusal)
            << c.connection;
        EXPECT_EQ(value, c.value) << c.connection;
    }
}

} // namespace
