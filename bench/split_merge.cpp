// A whole session, timed from outside: 2x10^6 rows (a group of 1 or 2, a key, two normal
// columns) made by SET and RANDOM, SPLIT by the group, and the two halves MERGEd 1:1 by the key
// (2 x 10^6 rows in, 10^6 rows out). The program ksx13 runs the session at the console; the time
// is the wall-clock time of the whole run, start-up included. bench/split_merge.R does the same
// in R with data.frame, split and merge(all = TRUE); the target is at most half of R's time.
//
//   bench_split_merge [path of ksx13]      (default: ../bin/ksx13 beside this program's folder)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr const char* kSession = R"session(SET C1
1000000(1) 1000000(2)
END
SET C2
1:1000000 1:1000000
END
RANDOM 2000000 C3 C4
SPLIT;
BY C1.
MERGE;
WORKSHEET "Worksheet 1(1)";
BY C2;
WORKSHEET "Worksheet 1(2)";
BY C2.
N C1
STOP
)session";

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path program =
        argc > 1 ? fs::path(argv[1])
                 : fs::absolute(fs::path(argv[0])).parent_path().parent_path() / "bin" / "ksx13";
    const fs::path folder = fs::temp_directory_path() / ("ksx_split_merge_" + std::to_string(std::rand()));
    fs::create_directories(folder / "config");
    std::ofstream(folder / "session.ksx") << kSession;
    const std::string command = "cd '" + folder.string() + "' && XDG_CONFIG_HOME='" +
                                (folder / "config").string() + "' LC_ALL=C '" + program.string() +
                                "' --console < session.ksx > session.out 2>&1";
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (status != 0) {
            std::fprintf(stderr, "the session failed (status %d); see %s\n", status, folder.c_str());
            return 1;
        }
        best = std::min(best, elapsed.count());
        std::printf("run %d: %.3f s\n", run + 1, elapsed.count());
    }
    std::ifstream out(folder / "session.out");
    const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    const bool merged = text.find("= 1000000") != std::string::npos;
    std::printf("best of 3: %.3f s; merged rows %s\n", best, merged ? "1000000" : "WRONG");
    fs::remove_all(folder);
    return merged ? 0 : 1;
}
