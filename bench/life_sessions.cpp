// LREG (a Weibull regression on one covariate) and LTES's Kaplan-Meier estimate, whole sessions of
// the program as a user runs them (build/bin/ksx13 --console with the commands on its input), at
// 10^5 and 10^6 right-censored times, against R's survival package on the same file
// (bench/life_sessions_r.R: survreg(Surv(t, s) ~ x, dist = "weibull"), survfit(Surv(t, s) ~ 1)
// with its restricted mean). Each round runs, interleaved, the session that only READs the data,
// the READ + LREG and the READ + LTES sessions, and R reading only, R with survreg and R with
// survfit; "compute" is a run's processor time (user and system, the process and its children)
// minus that of its reading run, the clock being at the mercy of the shared machine's load. LTES
// runs at BRIEF 1 (the characteristics
// of the estimate: mean with its standard error, median and quartiles), since the table of every
// failure time would be 10^6 lines of output; R prints the same characteristics. Three rounds.
//
// Measured on the 8-core build machine under a load of 20-30 (processor seconds, 3 rounds; R 4.2
// with survival 3.5):
//   10^5  LREG 0.24-0.38 s   R survreg 1.27-1.80 s   LTES KM 0.22-0.47 s   R survfit 0.30-2.13 s
//   10^6  LREG 1.84-2.59 s   R survreg 11.2-15.2 s   LTES KM 0.71-0.96 s   R survfit 3.72-6.57 s
// Before, the cases of LREG were built row by row, each row measuring the whole response column:
// 10^5 took 9.5 s of processor time, 10^6 more than five minutes; and the Kaplan-Meier estimate
// added each failure's area to every earlier failure's (2 x 10^5 times about 2 s).
#include "bench/support/bench_paths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path folder() {
    static const fs::path dir = ksxbench::runFolder("ksx_bench_life_sessions");
    return dir;
}

// n Weibull times of shape 1.5 whose log scale is 4 + 0.5 x, x in [0, 1) from a second
// golden-ratio sequence, censored at 150 (about a fifth censored): time, status (1 failure),
// x. The times lie on a grid of 0.001, so that many are tied, as measured times are.
void writeData(const fs::path& file, int n) {
    std::ofstream out(file);
    const double golden = 0.6180339887498949, silver = 0.4142135623730950;
    char line[96];
    for (int i = 1; i <= n; ++i) {
        const double u = std::fmod(i * golden, 1.0), x = std::fmod(i * silver, 1.0);
        double t = std::exp(4.0 + 0.5 * x) * std::pow(-std::log1p(-u), 1.0 / 1.5);
        const int status = t > 150.0 ? 0 : 1;
        t = std::max(std::round(std::min(t, 150.0) * 1000.0) / 1000.0, 0.001);
        std::snprintf(line, sizeof line, "%.3f %d %.6f\n", t, status, x);
        out << line;
    }
}

using Run = ksxbench::ProcessRun;

Run run(const std::string& command) {
    return ksxbench::runInFolder(folder().string().c_str(), command.c_str());
}

Run session(const std::string& name, const std::string& commands) {
    return ksxbench::runConsoleSession(folder().string().c_str(), name.c_str(), commands.c_str(),
                                       (name + ".txt").c_str());
}

using ksxbench::Range;

} // namespace

int main() {
    const bool haveR = std::system("command -v Rscript > /dev/null 2>&1") == 0;
    const std::string r = "Rscript '" + std::string(ksxbench::benchSourceDir()) + "/life_sessions_r.R'";
    for (int n : {100000, 1000000}) {
        const std::string file = "life_" + std::to_string(n) + ".txt";
        writeData(folder() / file, n);
        const std::string read = "READ '" + file + "' C1-C3\n";
        Range lreg, km, rLreg, rKm;
        for (int round = 0; round < 3; ++round) {
            const Run base = session("read", read);
            const Run regression = session("lreg", read + "LREG C1 = C3;\n  CENS C2.\n");
            const Run kaplan = session("km", read + "LTES C1;\n  CENS C2;\n  NOPA;\n  KM;\n  BRIEF 1.\n");
            if (base.seconds < 0 || regression.seconds < 0 || kaplan.seconds < 0) {
                std::fprintf(stderr, "a session failed\n");
                return 1;
            }
            lreg.add(regression.processorSeconds - base.processorSeconds);
            km.add(kaplan.processorSeconds - base.processorSeconds);
            if (haveR) {
                const Run rBase = run(r + " read " + file);
                const Run rRegression = run(r + " survreg " + file + " > r_lreg.txt");
                const Run rKaplan = run(r + " survfit " + file + " > r_km.txt");
                if (rBase.seconds >= 0 && rRegression.seconds >= 0 && rKaplan.seconds >= 0) {
                    rLreg.add(rRegression.processorSeconds - rBase.processorSeconds);
                    rKm.add(rKaplan.processorSeconds - rBase.processorSeconds);
                }
            }
        }
        std::printf(
            "%d right-censored times, processor seconds of a run minus its READ-only run, 3 rounds:\n", n);
        std::printf("  ours LREG Weibull on one covariate  %.2f-%.2f s", lreg.low, lreg.high);
        if (!rLreg.empty())
            std::printf("   R survreg %.2f-%.2f s", rLreg.low, rLreg.high);
        std::printf("\n  ours LTES Kaplan-Meier (BRIEF 1)    %.2f-%.2f s", km.low, km.high);
        if (!rKm.empty())
            std::printf("   R survfit %.2f-%.2f s", rKm.low, rKm.high);
        std::printf("\n");
        if (!haveR)
            std::printf("  R: not installed\n");
    }
    return 0;
}
