// POWER: power and sample size. The command's first subcommand names the test family; the
// family object reads that subcommand's settings, solves the quantity that was not given for
// every combination of the given lists, prints one table and stores it on request.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CDLCommandBase;
class CDLKSXCommand;
class CmVariable;

// The largest count (observations, replicates, centre points) and the largest noncentrality the
// noncentral distribution functions accept.
inline constexpr double kLargestCount = 2147000000.0;
inline constexpr double kLargestNoncentrality = 4294000000.0;

// The entry of the command table for POWE; true when the family read its settings and computed.
bool mExecPower(CDLCommandBase* command);

// x pulled just inside the upper end of the range where the distribution functions give values.
double mShrinkBound(double x);

// What every family shares: alpha, sigma, the three lists, their storage and the output frame.
class CmPowerCalculation {
public:
    virtual ~CmPowerCalculation() = default;
    virtual bool mReadSubcommands(const CDLKSXCommand& family) = 0;
    virtual bool mCompute() { return true; }

    void mSetAlpha(double level);
    void mSetSigma(double sigma);
    // Target powers above alpha (message 680), effects on the side of the alternative
    // (message 681); false after the first failure.
    bool mCheckPowersAndEffects(INT4 alternative) const;
    // Stores one printed row into the storage columns that are set (rows from 1).
    void mStoreRow(INT4 row, double count, double effect, double power) const;

protected:
    // Reads a subcommand every family of counts takes (ALPHA, SIGMA, SAMPLE, POWER, SSAMPLE,
    // SPOWER); false when the subcommand is none of them.
    bool readSharedSubcommand(const std::string& name, const CDLKSXCommand& sub);
    // Readies the output under the guide topic and marks it important.
    void beginOutput() const;
    // "Alpha = " and alpha, "Sigma = " and sigma, with at most 6 significant digits.
    void putAlpha() const;
    void putSigma() const;

    bool samplesGiven = false, powersGiven = false, effectsGiven = false;
    double alpha = 0.05;
    double sigma = 1.0;
    CmVariable* countColumn = nullptr;
    CmVariable* effectColumn = nullptr;
    CmVariable* powerColumn = nullptr;
    std::vector<INT4> samples;
    std::vector<double> effects;
    std::vector<double> powers;
    INT4 guideTopic = 0;
};

// Tests of means: one-sample Z and t, two-sample t with equal groups.
double mMeanTestPower(INT4 alternative, double n, double d, double sigma, double alpha, bool oneSample,
                      bool t);
// Tests of one proportion against b, or of two proportions (b + d against b) with n per group.
double mProportionTestPower(INT4 alternative, double n, double c, double d, double b, bool oneProportion);
// One-way analysis of variance with k levels, n per level and the sum of squares SS of the means.
double mOneWayPower(INT4 k, double n, double alpha, double sigma, double ss);

// Helpers of the families: the subcommand's name, its lists, and the output pieces.
namespace power {
std::string name(const CDLKSXCommand& sub);
std::vector<const CDLKSXCommand*> children(const CDLKSXCommand& sub);
void error(UINT4 id);
void text(UINT4 id);
// The text after `before` spaces.
void label(UINT4 id, INT4 before = 0);
// A solved count in a field of 6: the missing value when none was found.
void putCount(double n);
// "Size  Power": the heading of the sample size and power columns.
void putSizeAndPower();
// The second heading line of a table that gives or solves powers: the effect's label, then
// "  Size" and `powerColumns` times "  Power".
void putEffectHeading(UINT4 effectLabel, INT4 powerColumns);
// "  Target  Actual": the first heading line's words over the two power columns.
void putTargetAndActual();
// The end of a row that gives the power of a count: the count and the power after two spaces
// each.
void putCountAndPower(double n, double p);
// The same for a solved count: the count, the target power and the power it reaches.
void putCountTargetActual(double n, double target, double actual);
// The sign of the alternative hypothesis: "< ", "not equal" or "> ", or with the closing
// parenthesis when `closing` ("<)", "not equal)", ">)").
void putAlternative(INT4 alternative, bool closing);
// The decimals of a list printed in a field of 8 (6 significant digits, at most 7 decimals).
INT4 listDecimals(const std::vector<double>& values);
// A count solved in integer mode on [lo, hi]: lo when P(lo) >= target, the root when P(hi)
// exceeds the target, else hi.
template <typename P> double solveCount(P power, double lo, double hi, double target);
// An effect solved in real mode on [0, hi]: 0 when P(0) >= target, the root when P(hi) exceeds
// the target, else `otherwise`.
template <typename P> double solveEffect(P power, double hi, double target, double otherwise);
} // namespace power

#include "stats/power/power_solve.h"
