// The user's break stops every long command family at its break points (services/user_break.h),
// with the cancellation note, and leaves the worksheet exactly as it was before the command.
//
// Each case runs one command on data of benchmark size: first to its end, counting the looks at
// the break inside the command's breakable work (N of them); then three times more on a fresh copy
// of the data, the user's break raised at the first look, at the middle one and at the last one.
// Each broken run must stop at the very look that saw the break (no further look, the note
// written; the looks come every 2^16 units of work, a fraction of a second apart), and leave every
// column, constant, matrix, name and design of the worksheet as it was. A command stores only
// after its breakable work, so what a stop at the last look leaves unchanged no earlier stop
// changes. Stopping before finishing is shown by the count of looks, not by a clock.
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "commands/command_registration.h"
#include "services/ask_yes_no.h"
#include "services/engine_support.h"
#include "services/user_break.h"
#include "support/command_session.h"
#include "worksheet/access.h"
#include "worksheet/doe_obj.h"
#include "worksheet/store_bridge.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace ksxtest;

namespace {

// ---- the looks at the break ----

INT4 g_looks = 0;   // looks inside breakable work since the run began
INT4 g_breakAt = 0; // the look that raises the user's break (0: none)
// The longest stretch of processor time between two looks, and from the start to the first look
// (development aid, shown with KSX_BREAK_GAPS set in the environment; the test asserts nothing of
// the clock).
double g_lastLook = 0.0;
double g_longestGap = 0.0;
INT4 g_longestGapAt = 0;

double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void onLook() {
    if (!mBreakCanStop())
        return;
    ++g_looks;
    const double now = processorSeconds();
    const double gap = now - g_lastLook;
    if (gap > g_longestGap) {
        g_longestGap = gap;
        g_longestGapAt = g_looks;
    }
    g_lastLook = now;
    if (g_looks == g_breakAt)
        g_bUserBreak = 1;
}

// ---- the data ----

constexpr INT4 kRows = 1000000;

// Column c with the given values.
void setColumn(INT4 c, const std::vector<double>& values) {
    mAllocColumnStorage(static_cast<INT4>(values.size()), c, 0, 0, g_CellStore);
    const INT4 at = mGetVarOffsetByRef(COLUMN_VARIABLE, c);
    // the cells of a column are contiguous: one block copy
    if (!values.empty())
        std::memcpy(g_CellStore.at(at + 1), values.data(), values.size() * sizeof(double));
}

// FNV-1a of the bit patterns of cells first..first+count-1, continuing `hash`; the cells are
// copied a block at a time and hashed from the copy.
uint64_t hashCells(uint64_t hash, INT4 first, INT4 count) {
    constexpr INT4 kBlock = 4096;
    uint64_t block[kBlock];
    for (INT4 done = 0; done < count;) {
        const INT4 n = std::min(count - done, kBlock);
        std::memcpy(block, g_CellStore.at(first + done), static_cast<std::size_t>(n) * sizeof(uint64_t));
        for (INT4 i = 0; i < n; ++i)
            hash = (hash ^ block[i]) * 1099511628211ULL;
        done += n;
    }
    return hash;
}

// A small generator of its own, so that the data are the same everywhere.
class Generator {
public:
    double uniform() {
        x_ = x_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(x_ >> 11) * 0x1.0p-53;
    }
    double normal() {
        double s = 0.0;
        for (int i = 0; i < 12; ++i)
            s += uniform();
        return s - 6.0;
    }

private:
    uint64_t x_ = 20261217;
};

struct BreakCase {
    const char* name;
    // Fills the worksheet.
    std::function<void()> data;
    // The command and its subcommand lines.
    std::vector<std::string> lines;
};

// The case by its name in the test's name.
void PrintTo(const BreakCase& c, std::ostream* out) {
    *out << c.name;
}

class UserBreakTest : public CommandSessionTest, public ::testing::WithParamInterface<BreakCase> {
protected:
    void registerCommands() override { mRegisterAllCommands(); }

    void SetUp() override {
        CommandSessionTest::SetUp();
        mSetBreakCheckHook(onLook);
    }
    void TearDown() override {
        mSetBreakCheckHook(nullptr);
        mSetTypedQuestionsAnswered(true);
        g_breakAt = 0;
        mClearBreakLatch();
        CommandSessionTest::TearDown();
    }

    // A fresh session with the case's data.
    void fresh() {
        CommandSessionTest::TearDown();
        CommandSessionTest::SetUp();
        mSetBreakCheckHook(onLook);
        // the session's questions ("More?" of STEPWISE) take their answers as in a script
        mSetTypedQuestionsAnswered(false);
        GetParam().data();
        mSetErrorCount(0);
        mSetSevereErrorCount(0);
        // a round of the session gives the new columns their display formats
        run({"NOTE ready"});
    }

    // Runs the case's command, the user's break raised at look `breakAt` (0: never); the
    // session's lines. A NOTE follows, so that the round after the command reports the break.
    std::string runCommand(INT4 breakAt) {
        g_looks = 0;
        g_breakAt = breakAt;
        g_longestGap = 0.0;
        g_longestGapAt = 0;
        g_lastLook = processorSeconds();
        std::vector<std::string> lines = GetParam().lines;
        lines.push_back("NOTE after");
        return joined(run(lines));
    }

    // Everything of the current worksheet that a command could store into: each variable in use
    // (kind, number, name, size, text width, display format and its cells), the design state and
    // the count of open worksheets.
    static std::string worksheetState() {
        std::ostringstream out;
        out << "worksheets " << mGetWorkBook().mGetCount() << "\n";
        for (const INT4 kind : {CONSTANT_VARIABLE, COLUMN_VARIABLE, MATRIX_VARIABLE}) {
            const INT4 last = mGetRCLastInUse(kind);
            out << "kind " << kind << " last " << last << "\n";
            for (INT4 n = 1; n <= last; ++n) {
                if (mIsRCVarInUse(kind, n) == 0 && mIsVarNamed(kind, n) == 0)
                    continue;
                char label[64] = {};
                mGetVarLabel(kind, n, sizeof label, label, 0, 0);
                out << n << " '" << label << "' rows " << mGetRCRowCt(kind, n) << " cols "
                    << mGetRCColCt(kind, n) << " width " << mGetRCCharCt(kind, n) << " format "
                    << mGetVarFormatClass(kind, n) << "." << mGetVarFormatDecimals(kind, n);
                const INT4 cells = mGetVarCellCt(kind, n);
                const INT4 at = mGetVarOffset(kind, n);
                uint64_t hash = 1469598103934665603ULL;
                if (kind == CONSTANT_VARIABLE) {
                    double value = 0.0;
                    mGetConstant(n, &value);
                    uint64_t bits = 0;
                    std::memcpy(&bits, &value, sizeof bits);
                    hash ^= bits;
                } else if (at > 0) {
                    hash = hashCells(hash, at + 1, cells);
                }
                out << " cells " << cells << " hash " << hash << "\n";
            }
        }
        return out.str();
    }
    static CmDOEObj designState() { return mGetCurrentWorksheet()->mGetDesign(); }
};

TEST_P(UserBreakTest, StopsAtTheLookThatSawTheBreakAndChangesNothing) {
    fresh();
    const std::string before = worksheetState();
    const CmDOEObj designBefore = designState();
    const std::string whole = runCommand(0);
    const INT4 looks = g_looks;
    EXPECT_EQ(whole.find("Cancellation by user"), std::string::npos) << whole.substr(0, 3000);
    EXPECT_EQ(whole.find("* ERROR *"), std::string::npos) << whole.substr(0, 3000);
    ASSERT_GE(looks, 3) << "the command has (almost) no breakable work";
    if (std::getenv("KSX_BREAK_GAPS") != nullptr)
        std::printf("%s: %d looks, longest gap %.3f s of processor time before look %d\n", GetParam().name,
                    looks, g_longestGap, g_longestGapAt);
    // The broken runs share one fresh session: each leaves it as it was.
    fresh();
    ASSERT_EQ(worksheetState(), before);
    for (const INT4 at : {1, (looks + 1) / 2, looks}) {
        SCOPED_TRACE("break at look " + std::to_string(at) + " of " + std::to_string(looks));
        const std::string out = runCommand(at);
        EXPECT_EQ(g_looks, at) << "the command did not stop at the look that saw the break";
        EXPECT_NE(out.find("* NOTE  * Cancellation by user."), std::string::npos) << out.substr(0, 3000);
        EXPECT_EQ(worksheetState(), before);
        EXPECT_TRUE(designState() == designBefore) << "the design state changed";
        // The session goes on: the next command ran.
        EXPECT_NE(out.find("NOTE after"), std::string::npos) << out.substr(0, 3000);
    }
}

// ---- the data sets ----

// C1 a response of C2-C4 and noise, C2-C11 ten predictors (C5-C11 noise), C12 and C13 two
// balanced factors of ten levels (every combination equally often), C14 and C15 right-censored
// Weibull times and their censoring (1 failed, 0 censored), C16 an autoregressive series. The
// columns of each size are made once.
void regressionData(INT4 rows) {
    static std::map<INT4, std::vector<std::vector<double>>> made;
    if (const auto it = made.find(rows); it != made.end()) {
        for (INT4 j = 1; j <= 16; ++j)
            setColumn(j, it->second[static_cast<std::size_t>(j)]);
        return;
    }
    Generator g;
    std::vector<std::vector<double>>& c = made[rows];
    c.assign(17, std::vector<double>(static_cast<std::size_t>(rows)));
    double ar = 0.0;
    for (INT4 r = 0; r < rows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        for (INT4 j = 2; j <= 11; ++j)
            c[static_cast<std::size_t>(j)][i] = g.normal();
        // uniform noise: no standardized residual reaches 2 (no list of unusual observations)
        c[1][i] = 1.0 + 2.0 * c[2][i] - c[3][i] + 0.5 * c[4][i] + (g.uniform() - 0.5);
        c[12][i] = 1 + r % 10;
        c[13][i] = 1 + r / 10 % 10;
        const double u = g.uniform();
        const double t = 100.0 * std::pow(-std::log(1.0 - u * 0.999), 1.0 / 1.5);
        c[14][i] = std::min(t, 150.0);
        c[15][i] = t < 150.0 ? 1.0 : 0.0;
        ar = 0.6 * ar + g.normal();
        c[16][i] = ar;
    }
    for (INT4 j = 1; j <= 16; ++j)
        setColumn(j, c[static_cast<std::size_t>(j)]);
}

void benchmarkData() {
    regressionData(kRows);
}

// 10^5 rows of the same.
void tenthData() {
    regressionData(kRows / 10);
}

// C1-C16 of 1000 rows, for the clustering of observations (the distances of every pair).
void clusterData() {
    regressionData(1000);
}

// A replicated two-level factorial in five factors: C17-C21 at -1 and 1 (every combination
// equally often) over 10^5 rows, C1 a response of their main effects and two interactions.
void factorialData() {
    const INT4 rows = kRows / 10;
    Generator g;
    std::vector<std::vector<double>> f(5, std::vector<double>(static_cast<std::size_t>(rows)));
    std::vector<double> y(static_cast<std::size_t>(rows));
    for (INT4 r = 0; r < rows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        for (INT4 k = 0; k < 5; ++k)
            f[static_cast<std::size_t>(k)][i] = (r >> k & 1) != 0 ? 1.0 : -1.0;
        y[i] = 10.0 + 2.0 * f[0][i] - f[1][i] + 0.5 * f[2][i] * f[3][i] + 0.3 * f[0][i] * f[4][i] +
               g.uniform() - 0.5;
    }
    setColumn(1, y);
    for (INT4 k = 0; k < 5; ++k)
        setColumn(17 + k, f[static_cast<std::size_t>(k)]);
}

// The response optimizer's problem: eight factors C31-C38 of range -1 to 1, five responses
// C41-C45 (names only), and each response's quadratic model in a coefficient column C51-C55:
// the factor count, two zeros and the factor columns, then the constant, the linear, the square
// and the product coefficients (concave quadratics with their peaks spread over the box).
void optimizerData() {
    constexpr INT4 k = 8;
    Generator g;
    for (INT4 f = 0; f < k; ++f)
        setColumn(31 + f, {-1.0, 1.0, 0.0});
    for (INT4 r = 0; r < 5; ++r) {
        setColumn(41 + r, {1.0, 2.0, 3.0});
        std::vector<double> c = {static_cast<double>(k), 0.0, 0.0};
        for (INT4 f = 0; f < k; ++f)
            c.push_back(31.0 + f);
        c.push_back(50.0 + 10.0 * g.uniform());
        for (INT4 f = 0; f < k; ++f)
            c.push_back(8.0 * g.uniform() - 4.0);
        for (INT4 f = 0; f < k; ++f)
            c.push_back(-(1.0 + 2.0 * g.uniform()));
        for (INT4 f = 0; f < k * (k - 1) / 2; ++f)
            c.push_back(g.uniform() - 0.5);
        setColumn(51 + r, c);
    }
}

// ---- the cases ----

const BreakCase kBreakCases[] = {
    {"Sort", benchmarkData, {"SORT C1 C20"}},
    {"Table", benchmarkData, {"TABLE C12 C13;", "MEANS C1;", "STDEV C1."}},
    {"Stepwise", benchmarkData, {"STEPWISE C1 C2-C11;", "STEPS 20."}},
    {"BestSubsets", benchmarkData, {"BREG C1 C2-C11"}},
    {"Glm", benchmarkData, {"GLM C1 = C12 C13 C12*C13;", "FITS C20."}},
    {"Anova", benchmarkData, {"ANOVA C1 = C12 C13 C12*C13;", "FITS C20."}},
    {"Pca", benchmarkData, {"PCA C2-C11;", "SCORES C20-C21."}},
    {"Factor", benchmarkData, {"FACTOR C2-C11"}},
    {"KMeans", benchmarkData, {"KMEANS C2-C6;", "NUMBER 5;", "MEMBERSHIP C20."}},
    {"Acf", benchmarkData, {"ACF 40 C16 C20"}},
    {"Pacf", benchmarkData, {"PACF 40 C16 C20"}},
    {"Ccf", benchmarkData, {"CCF 40 C16 C1"}},
    {"Arima", tenthData, {"ARIMA 1 0 1 C16 C20 C21"}},
    {"ClusterObservations", clusterData, {"CLUOBS C2-C4;", "NUMBER 4;", "MEMBERSHIP C20."}},
    {"ClusterVariables", benchmarkData, {"CLUVARS C2-C11"}},
    {"IChartTests", tenthData, {"ICHART C16;", "TEST 1:8."}},
    {"LifeDistribution", benchmarkData, {"LTES C14;", "CENSOR C15;", "KM;", "BRIEF 1."}},
    {"LifeRegression", benchmarkData, {"LREG C14 = C2;", "CENSOR C15;", "COEFFICIENTS C20."}},
    {"RsRegress",
     benchmarkData,
     {"RSREGRESS C1 = C2 C3 C4 C2*C2 C3*C3 C4*C4 C2*C3 C2*C4 C3*C4;", "FITS C20."}},
    {"FFactorial", factorialData, {"FFACTORIAL C1 = C17|C18|C19|C20|C21;", "FITS C25."}},
    {"MROptimize",
     optimizerData,
     {"MROPTIMIZE C41-C45;", "QUADRATICS C51-C55;", "GOAL 3 1 2 3 1;", "MINACCEPT 35 35 35 35 35;",
      "TARGET 60 40 50 60 40;", "MAXACCEPT 60 65 65 60 65."}},
};

std::string caseName(const ::testing::TestParamInfo<BreakCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Families, UserBreakTest, ::testing::ValuesIn(kBreakCases), caseName);

} // namespace
