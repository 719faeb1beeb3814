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

} // namespace
