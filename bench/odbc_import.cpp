// Whole-program time of the ODBC command importing 10^6 rows of 5 numbers from a SQLite database
// through unixODBC and the SQLite ODBC driver, against python3's pyodbc fetching the same rows
// with fetchall() through the same driver (bench/odbc_import_pyodbc.py), in the same run. Each
// side runs as its own process with the same private driver manager configuration, timed from
// start to end with its peak resident memory; the ratio is the program's time over the peer's.
// The database is made once with the sqlite3 program in the folder given as the first argument
// (default: a folder in the temporary folder).
//
// usage: bench_odbc_import [FOLDER [KSX13 [PEER_SCRIPT]]]
#include "bench/support/bench_paths.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

using Run = ksxbench::TimedRun;
using ksxbench::runTimed;

std::string driverLibrary() {
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                               "/usr/lib/odbc", "/usr/lib64/odbc"}) {
        const fs::path p = fs::path(folder) / "libsqlite3odbc.so";
        if (fs::exists(p))
            return p.string();
    }
    return "";
}

void report(const std::string& job, const Run& ours, const Run& peer, const std::string& peerName) {
    std::printf("%-34s %7.2f s %8.1f MB   %-18s %7.2f s %8.1f MB   ratio %.2f\n", job.c_str(), ours.seconds,
                static_cast<double>(ours.peakKb) / 1024.0, peerName.c_str(), peer.seconds,
                static_cast<double>(peer.peakKb) / 1024.0, ours.seconds / peer.seconds);
}

} // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "ksx_bench_odbc";
    const std::string ksx13 =
        argc > 2 ? argv[2]
                 : (fs::absolute(fs::path(argv[0])).parent_path().parent_path() / "bin" / "ksx13").string();
    const std::string peer =
        argc > 3 ? argv[3] : std::string(ksxbench::benchSourceDir()) + "/odbc_import_pyodbc.py";
    const std::string driver = driverLibrary();
    if (driver.empty() || std::system("command -v sqlite3 >/dev/null") != 0) {
        std::printf("the SQLite ODBC driver or the sqlite3 program is not installed\n");
        return 0;
    }
    fs::create_directories(folder);
    std::ofstream(folder / "odbcinst.ini") << "[SQLite3]\nDriver=" << driver << "\n";
    std::ofstream(folder / "odbc.ini")
        << "[KsxBench]\nDriver=SQLite3\nDatabase=" << (folder / "bench.db").string() << "\n";
    ::setenv("ODBCSYSINI", folder.c_str(), 1);
    ::setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
    if (!fs::exists(folder / "bench.db")) {
        std::ofstream(folder / "make.sql")
            << "CREATE TABLE b (a DOUBLE, b DOUBLE, c DOUBLE, d DOUBLE, e DOUBLE);\n"
               "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 1000000)\n"
               "INSERT INTO b SELECT i * 0.5, i / 3.0, i * 1e-7, -i, random() / 1e12 FROM k;\n";
        std::system(
            ("sqlite3 '" + (folder / "bench.db").string() + "' < '" + (folder / "make.sql").string() + "'")
                .c_str());
    }
    const std::string sql = "SELECT a, b, c, d, e FROM b";
    const fs::path script = folder / "import.ksx";
    std::ofstream(script) << "ODBC;\n  Connect \"KsxBench\";\n  SQLString \"" << sql << "\".\n";
    std::ofstream(folder / "empty.ksx") << "";
    const std::string session = "sh -c \"cd '" + folder.string() + "' && '" + ksx13 + "' --console < '";
    const Run empty = runTimed(session + (folder / "empty.ksx").string() + "'\"", folder / "empty.log");
    std::printf("program start and end alone: %.2f s, %.1f MB\n", empty.seconds,
                static_cast<double>(empty.peakKb) / 1024.0);
    const Run ours = runTimed(session + script.string() + "'\"", folder / "import.log");
    const Run theirs =
        runTimed("/usr/bin/python3 '" + peer + "' 'DSN=KsxBench' '" + sql + "'", folder / "peer.log");
    report("ODBC import, 10^6 rows x 5 numbers", ours, theirs, "pyodbc fetchall");
    std::printf("(session output in %s, peer output in %s)\n", (folder / "import.log").c_str(),
                (folder / "peer.log").c_str());
    return 0;
}
