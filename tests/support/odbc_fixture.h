// Fixture of the ODBC tests: a private driver manager configuration (ODBCSYSINI and ODBCINI in a
// folder of the test process) that names the SQLite ODBC driver and a data source "KsxTest" on a
// database of that folder, filled with the sqlite3 program. Tests skip when the driver manager
// library, the SQLite driver or the sqlite3 program is missing.
#pragma once
#include "commands/command_registration.h"
#include "files/file_commands.h"
#include "files/odbc/odbc_import.h"
#include "host/odbc/odbc_api.h"
#include "host/sys/shared_library.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "worksheet/access.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace ksxtest {

// The SQLite driver's library, or "" when it is not installed.
inline std::string sqliteOdbcDriver() {
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                               "/usr/lib/odbc", "/usr/lib64/odbc", "/usr/local/lib/odbc"}) {
        const std::filesystem::path p = std::filesystem::path(folder) / "libsqlite3odbc.so";
        if (std::filesystem::exists(p))
            return p.string();
    }
    return "";
}

inline bool odbcAvailable() {
    host::LibraryFailure failure;
    void* module = host::openSharedLibrary("libodbc.so.2", failure);
    if (module == nullptr)
        return false;
    host::closeSharedLibrary(module);
    return !sqliteOdbcDriver().empty() && std::system("command -v sqlite3 >/dev/null 2>&1") == 0;
}

inline std::filesystem::path odbcFolderOfThisProcess() {
    return std::filesystem::temp_directory_path() / ("ksx_odbc_" + std::to_string(::getpid()));
}

// Removes the folder when the test program ends.
inline void removeOdbcFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(odbcFolderOfThisProcess(), ignored);
}

// The folder of this process's configuration and database.
inline const std::filesystem::path& odbcFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path f = odbcFolderOfThisProcess();
        std::filesystem::create_directories(f);
        std::atexit(removeOdbcFolder);
        std::ofstream(f / "odbcinst.ini")
            << "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" << sqliteOdbcDriver() << "\n";
        std::ofstream(f / "odbc.ini") << "[KsxTest]\nDescription=Kestrix test data\nDriver=SQLite3\nDatabase="
                                      << (f / "test.db").string() << "\n";
        ::setenv("ODBCSYSINI", f.c_str(), 1);
        ::setenv("ODBCINI", (f / "odbc.ini").c_str(), 1);
        return f;
    }();
    return folder;
}

inline std::string odbcDatabase() {
    return (odbcFolder() / "test.db").string();
}

// Runs SQL in the test database with the sqlite3 program; its output (list mode, "|" between
// values, NULL as nothing).
inline std::string sqlite(const std::string& sql) {
    const std::filesystem::path script = odbcFolder() / "script.sql";
    std::ofstream(script) << sql << "\n";
    const std::string command = "sqlite3 -batch '" + odbcDatabase() + "' < '" + script.string() + "'";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

class OdbcSessionTest : public CommandSessionTest {
protected:
    void SetUp() override {
        if (!odbcAvailable())
            GTEST_SKIP() << "unixODBC, the SQLite ODBC driver or sqlite3 is not installed";
        odbcFolder();
        std::filesystem::remove(odbcDatabase());
        host::odbc::setLibraryName("");
        mODBCSetCommandMode(true);
        CommandSessionTest::SetUp();
    }
    void TearDown() override {
        mODBCRelease();
        mODBCSetCommandMode(true);
        host::odbc::setLibraryName("");
        CommandSessionTest::TearDown();
    }
    void registerCommands() override { mRegisterFileCommands(); }

    static std::string text(INT4 column, INT4 row) {
        char buffer[128] = {};
        mGetAlphaCell(column, row, 0, buffer, sizeof buffer);
        return buffer;
    }
    static std::string name(INT4 column) {
        char buffer[64] = {};
        mGetLongVarLabel(3, column, 32, buffer, 0, 0);
        return buffer;
    }
    // The ODBC command with a connection text and an SQL text typed as quoted texts (doubling
    // their quotes), and any further subcommand lines.
    std::vector<std::string> odbc(const std::string& connection, const std::string& sql,
                                  const std::vector<std::string>& more = {}) {
        auto quoted = [](const std::string& t) {
            std::string out;
            for (char c : t)
                out += c == '"' ? std::string("\"\"") : std::string(1, c);
            return "\"" + out + "\"";
        };
        std::vector<std::string> lines{"ODBC;", "Connect " + quoted(connection) + ";"};
        for (const std::string& m : more)
            lines.push_back(m + ";");
        lines.push_back("SQLString " + quoted(sql) + ".");
        return run(lines);
    }
    static std::string connectionString() { return "DRIVER=SQLite3;Database=" + odbcDatabase(); }

    BoxRecorder boxes;
};

} // namespace ksxtest
