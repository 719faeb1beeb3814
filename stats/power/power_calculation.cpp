#include "stats/power/power_calculation.h"

#include "base/assert.h"
#include "command/cdl/cdl_command.h"
#include "messages/message_ids.h"
#include "numeric/prob_helpers.h"
#include "session/output_functions.h"
#include "stats/power/design_power.h"
#include "stats/power/mean_power.h"
#include "stats/power/oneway_power.h"
#include "stats/power/proportion_power.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kBoundShrink = 1e-12;
constexpr const char* kSource = "Power";

} // namespace

double mShrinkBound(double x) {
    return x * (1.0 - kBoundShrink);
}

namespace power {

std::string name(const CDLKSXCommand& sub) {
    return sub.mGetName().str();
}

std::vector<const CDLKSXCommand*> children(const CDLKSXCommand& sub) {
    std::vector<const CDLKSXCommand*> list;
    for (const auto& child : sub.mGetSubcommands())
        if (const auto* standard = dynamic_cast<const CDLKSXCommand*>(child.get()))
            list.push_back(standard);
    return list;
}

void error(UINT4 id) {
    CmString message;
    message.mLoadString(static_cast<int>(id));
    mPutErrMsg(message.str().c_str());
}

void text(UINT4 id) {
    mPutResourceString(id);
}

void label(UINT4 id, INT4 before) {
    mPutSpace(before);
    text(id);
}

void putCount(double n) {
    if (n == kMissingValue)
        mFPutData(n, 6, 0);
    else
        mPutInteger(static_cast<INT4>(n), 6);
}

void putSizeAndPower() {
    text(STR_POWER_SIZE);
    label(STR_POWER_POWER, 2);
}

void putEffectHeading(UINT4 effectLabel, INT4 powerColumns) {
    text(effectLabel);
    label(STR_POWER_SIZE, 2);
    for (INT4 i = 0; i < powerColumns; ++i)
        label(STR_POWER_POWER, 2);
}

void putTargetAndActual() {
    label(STR_POWER_TARGET, 2);
    label(STR_POWER_ACTUAL, 2);
}

void putCountAndPower(double n, double p) {
    mPutSpace(2);
    putCount(n);
    mPutSpace(2);
    mFPutData(p, 6, 4);
}

void putCountTargetActual(double n, double target, double actual) {
    putCountAndPower(n, target);
    mPutSpace(2);
    mFPutData(actual, 6, 4);
}

void putAlternative(INT4 alternative, bool closing) {
    if (alternative == -1)
        mPutCString(closing ? "<)" : "< ");
    else if (alternative == 0)
        text(closing ? STR_POWER_NOT_EQUAL_CLOSE : STR_POWER_NOT_EQUAL);
    else if (alternative == 1)
        mPutCString(closing ? ">)" : "> ");
}

INT4 listDecimals(const std::vector<double>& values) {
    INT4 width = 0, decimals = 0;
    if (!values.empty())
        mFormatArray(values.data(), static_cast<INT4>(values.size()), 6, 7, 8, &width, &decimals);
    return decimals;
}

} // namespace power

void CmPowerCalculation::mSetAlpha(double level) {
    if (!(level > 0.0))
        mAssert("dLevel > 0.0", kSource, __LINE__);
    if (!(level < 1.0))
        mAssert("dLevel < 1.0", kSource, __LINE__);
    alpha = level;
}

void CmPowerCalculation::mSetSigma(double value) {
    if (!(value > 0))
        mAssert("dSigma > 0", kSource, __LINE__);
    sigma = value;
}

bool CmPowerCalculation::readSharedSubcommand(const std::string& name, const CDLKSXCommand& sub) {
    if (name == "ALPHA")
        mSetAlpha(sub.mGetInputArgValue(0));
    else if (name == "SIGMA")
        mSetSigma(sub.mGetInputArgValue(0));
    else if (name == "SAMPLE") {
        sub.mGetInputArgIntsFrom(0, samples);
        samplesGiven = true;
    } else if (name == "POWER") {
        sub.mGetInputArgValuesFrom(0, powers);
        powersGiven = true;
    } else if (name == "SSAMPLE")
        countColumn = sub.mGetOutputColumn(0);
    else if (name == "SPOWER")
        powerColumn = sub.mGetOutputColumn(0);
    else
        return false;
    return true;
}

bool CmPowerCalculation::mCheckPowersAndEffects(INT4 alternative) const {
    for (const double p : powers)
        if (!(p > alpha)) {
            power::error(MSG_POWER_NOT_ABOVE_ALPHA);
            return false;
        }
    for (const double e : effects) {
        const bool wrongSide =
            (alternative == 1 && !(e > 0)) || (alternative == -1 && !(e < 0)) || (alternative == 0 && e == 0);
        if (wrongSide) {
            power::error(MSG_POWER_NULL_HYPOTHESIS);
            return false;
        }
    }
    return true;
}

void CmPowerCalculation::mStoreRow(INT4 row, double count, double effect, double powerValue) const {
    if (countColumn != nullptr)
        countColumn->cmVarData.mSetNumeric(row, 1, count, true);
    if (effectColumn != nullptr)
        effectColumn->cmVarData.mSetNumeric(row, 1, effect, true);
    if (powerColumn != nullptr)
        powerColumn->cmVarData.mSetNumeric(row, 1, powerValue, true);
}

void CmPowerCalculation::beginOutput() const {
    mReadyOutputWithKind(guideTopic);
    mPutImportant();
}

void CmPowerCalculation::putAlpha() const {
    power::text(STR_POWER_ALPHA);
    mPutDataUsingGranularity(alpha, 0, 6);
}

void CmPowerCalculation::putSigma() const {
    power::text(STR_POWER_SIGMA);
    mPutDataUsingGranularity(sigma, 0, 6);
}

double mMeanTestPower(INT4 alternative, double n, double d, double sigma, double alpha, bool oneSample,
                      bool t) {
    const INT4 a = alternative > 0 ? 1 : alternative < 0 ? -1 : 0;
    const double delta = oneSample ? d * std::sqrt(n) / sigma : d * std::sqrt(n / 2.0) / sigma;
    if (t) {
        if (std::fabs(delta) > std::sqrt(kLargestNoncentrality))
            return kMissingValue;
        const double df = oneSample ? n - 1 : 2 * n - 2;
        const double c = mTCriticalValue(alpha, static_cast<INT4>(df), a != 0);
        auto F = [&](double x) { return mNoncentralTCdfC(x, df, delta); };
        const double upper = F(c), lower = a == 0 ? F(-c) : a < 0 ? F(-c) : 0.0;
        if (upper == kMissingValue || lower == kMissingValue)
            return kMissingValue;
        return a > 0 ? 1 - upper : a == 0 ? 1 - upper + lower : lower;
    }
    const double c = mNormalCriticalValue(alpha, a != 0);
    auto Phi = [](double x) { return mNormalCdfC(x, 0.0, 1.0); };
    return a > 0 ? 1 - Phi(c - delta) : a == 0 ? 1 - Phi(c - delta) + Phi(-delta - c) : Phi(-delta - c);
}

double mProportionTestPower(INT4 alternative, double n, double c, double d, double b, bool oneProportion) {
    const double pa = b + d, pbar = (b + pa) / 2;
    const double s0 = oneProportion ? std::sqrt(b * (1 - b) / n) : std::sqrt(2 * pbar * (1 - pbar) / n);
    const double s1 =
        oneProportion ? std::sqrt(pa * (1 - pa) / n) : std::sqrt((b * (1 - b) + pa * (1 - pa)) / n);
    auto Phi = [](double x) { return mNormalCdfC(x, 0.0, 1.0); };
    const INT4 a = alternative > 0 ? 1 : alternative < 0 ? -1 : 0;
    if (a > 0)
        return 1 - Phi((c * s0 - d) / s1);
    if (a == 0)
        return 1 - Phi((c * s0 - d) / s1) + Phi((-d - c * s0) / s1);
    return Phi((-d - c * s0) / s1);
}

double mOneWayPower(INT4 k, double n, double alpha, double sigma, double ss) {
    const double df1 = k - 1, df2 = k * (n - 1);
    const double lambda = n * ss / (sigma * sigma);
    if (lambda > kLargestNoncentrality)
        return kMissingValue;
    const double fc = mFCriticalValue(alpha, static_cast<INT4>(df1), static_cast<INT4>(df2));
    const double cdf = mNoncentralFCdfC(fc, df1, df2, lambda);
    return cdf == kMissingValue || fc == kMissingValue ? kMissingValue : 1 - cdf;
}

bool mExecPower(CDLCommandBase* command) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    const std::vector<const CDLKSXCommand*> families = power::children(*standard);
    if (families.empty())
        return mAssert("false", kSource, __LINE__);
    const CDLKSXCommand& family = *families.front();
    const std::string name = power::name(family);
    std::unique_ptr<CmPowerCalculation> calculation;
    if (name == "ZONE" || name == "TONE" || name == "TTWO")
        calculation = std::make_unique<CmMeanPower>();
    else if (name == "PONE" || name == "PTWO")
        calculation = std::make_unique<CmProportionPower>();
    else if (name == "ONEWAY")
        calculation = std::make_unique<CmOneWayPower>();
    else if (name == "FFDESIGN" || name == "PBDESIGN")
        calculation = std::make_unique<CmDesignPower>();
    else
        return mAssert("false", kSource, __LINE__);
    return calculation->mReadSubcommands(family) && calculation->mCompute();
}
