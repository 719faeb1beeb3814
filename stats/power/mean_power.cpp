#include "stats/power/mean_power.h"

#include "base/assert.h"
#include "command/cdl/cdl_command.h"
#include "messages/message_ids.h"
#include "session/output_functions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr INT4 kTopicZ = 9000, kTopicT = 9050, kTopicTwo = 9100;
constexpr double kTwoSampleCap = 1073500001.0;

} // namespace

bool CmMeanPower::mReadSubcommands(const CDLKSXCommand& family) {
    const std::string kind = power::name(family);
    guideTopic = kTopicT;
    if (kind == "TTWO") {
        mSetTwoSample();
        guideTopic = kTopicTwo;
    } else if (kind == "ZONE") {
        mSetZ();
        guideTopic = kTopicZ;
    }
    for (const CDLKSXCommand* sub : power::children(family)) {
        const std::string name = power::name(*sub);
        if (readSharedSubcommand(name, *sub))
            continue;
        if (name == "ALTERNATIVE")
            mSetAlternative(sub->mGetInputArgInt(0));
        else if (name == "DIFFERENCE") {
            sub->mGetInputArgValuesFrom(0, effects);
            effectsGiven = true;
        } else if (name == "SDIFFERENCE")
            effectColumn = sub->mGetOutputColumn(0);
        else
            mAssert("false", "Power", __LINE__);
    }
    bool ok = true;
    if (powersGiven && !mCheckPowersAndEffects(alternative))
        ok = false;
    if (samplesGiven + powersGiven + effectsGiven != 2) {
        power::error(MSG_POWER_TWO_OF_MEANS);
        ok = false;
    }
    return ok;
}

void CmMeanPower::heading() const {
    if (oneSample) {
        power::text(t ? STR_POWER_ONE_T : STR_POWER_ONE_Z);
        mPutLine();
        mPutLine();
        power::text(STR_POWER_TESTING_MEAN);
        power::putAlternative(alternative, false);
        power::text(STR_POWER_NULL_CLOSE);
        mPutLine();
        power::text(STR_POWER_FOR_MEAN);
    } else {
        power::text(STR_POWER_TWO_T);
        mPutLine();
        mPutLine();
        power::text(STR_POWER_TESTING_TWO_MEANS);
        power::putAlternative(alternative, true);
        mPutLine();
        power::text(STR_POWER_FOR_TWO_MEANS);
    }
    mPutLine();
    putAlpha();
    mPutSpace(2);
    putSigma();
    mPutLine();
    mPutLine();
}

bool CmMeanPower::mCompute() {
    beginOutput();
    heading();
    const INT4 decimals = power::listDecimals(effects);
    INT4 row = 0;
    if (effectsGiven && samplesGiven) {
        mPutSpace(12);
        power::text(STR_SAMPLE);
        mPutLine();
        power::putEffectHeading(STR_DIFFERENCE, 1);
        mPutLine();
        for (const double d : effects)
            for (const INT4 n : samples) {
                const double p = powerAt(n, d);
                mPutSpace(2);
                mFPutData(d, 8, decimals);
                power::putCountAndPower(n, p);
                mPutLine();
                mStoreRow(++row, n, d, p);
            }
    } else if (effectsGiven && powersGiven) {
        mPutSpace(12);
        power::text(STR_SAMPLE);
        power::putTargetAndActual();
        mPutLine();
        power::putEffectHeading(STR_DIFFERENCE, 2);
        mPutLine();
        for (const double d : effects)
            for (const double target : powers) {
                const double ratio = (sigma / d) * (sigma / d);
                const double u = oneSample ? std::min(kLargestNoncentrality * ratio, kLargestCount)
                                           : std::min(2 * kLargestNoncentrality * ratio, kTwoSampleCap);
                const double nMax = std::trunc(u);
                const double n =
                    power::solveCount([&](double x) { return powerAt(x, d); }, 2.0, nMax, target);
                const double actual = n == kMissingValue ? kMissingValue : powerAt(n, d);
                mPutSpace(2);
                mFPutData(d, 8, decimals);
                power::putCountTargetActual(n, target, actual);
                mPutLine();
                mStoreRow(++row, n, d, actual);
            }
    } else {
        power::text(STR_POWER_SAMPLE);
        mPutLine();
        power::putSizeAndPower();
        mPutSpace(2);
        power::text(STR_DIFFERENCE);
        mPutLine();
        const INT4 a = std::abs(alternative);
        for (const INT4 n : samples)
            for (const double target : powers) {
                double upper = 1e30;
                if (t)
                    upper = mShrinkBound(oneSample ? sigma * std::sqrt(kLargestNoncentrality / n)
                                                   : 2 * sigma * std::sqrt(kLargestCount / n));
                auto P = [&](double d) { return mMeanTestPower(a, n, d, sigma, alpha, oneSample, t); };
                double d = power::solveEffect(P, upper, target, upper);
                if (alternative == -1 && d != kMissingValue)
                    d = -d;
                mPutInteger(n, 6);
                mPutSpace(2);
                mFPutData(target, 6, 4);
                mPutSpace(4);
                mFPutData(d, 8, 4);
                mPutLine();
                mStoreRow(++row, n, d, target);
            }
    }
    mPutLine();
    return true;
}
