#include "stats/power/proportion_power.h"

#include "base/assert.h"
#include "command/cdl/cdl_command.h"
#include "messages/message_ids.h"
#include "numeric/prob_helpers.h"
#include "session/output_functions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr INT4 kTopicOne = 9150, kProportionPowerTopicTwo = 9200;
constexpr double kTwoGroupCap = 1073500000.0;
constexpr double kTopOne = 0.99999999999999, kTopTwo = 1.0;

} // namespace

void CmProportionPower::mSetAlternative(INT4 value) {
    if (!(value >= -1))
        mAssert("i4Alternative >= -1", "Power", __LINE__);
    if (!(value <= +1))
        mAssert("i4Alternative <= +1", "Power", __LINE__);
    alternative = value;
}

void CmProportionPower::mSetNullProportion(double value) {
    if (!(value > 0.0))
        mAssert("dNull > 0.0", "Power", __LINE__);
    if (!(value < 1.0))
        mAssert("dNull < 1.0", "Power", __LINE__);
    p0 = value;
}

void CmProportionPower::mSetTwoProportions() {
    oneProportion = false;
    guideTopic = kProportionPowerTopicTwo;
}

double CmProportionPower::powerAt(INT4 a, double n, double d, double base) const {
    return mProportionTestPower(a, n, critical, d, base, oneProportion);
}

bool CmProportionPower::mReadSubcommands(const CDLKSXCommand& family) {
    guideTopic = kTopicOne;
    if (power::name(family) == "PTWO")
        mSetTwoProportions();
    for (const CDLKSXCommand* sub : power::children(family)) {
        const std::string name = power::name(*sub);
        if (readSharedSubcommand(name, *sub))
            continue;
        if (name == "PNULL" || name == "PRTWO")
            mSetNullProportion(sub->mGetInputArgValue(0));
        else if (name == "ALTERNATIVE")
            mSetAlternative(sub->mGetInputArgInt(0));
        else if (name == "PALTERNATIVE" || name == "PRONE") {
            sub->mGetInputArgValuesFrom(0, effects);
            effectsGiven = true;
        } else if (name == "SPALTERNATIVE" || name == "SPRONE")
            effectColumn = sub->mGetOutputColumn(0);
        else
            mAssert("false", "Power", __LINE__);
    }
    for (double& p : effects)
        p -= p0;
    bool ok = true;
    if (powersGiven && !mCheckPowersAndEffects(alternative))
        ok = false;
    if (samplesGiven + powersGiven + effectsGiven != 2) {
        power::error(oneProportion ? MSG_POWER_TWO_OF_ONE_PROPORTION : MSG_POWER_TWO_OF_TWO_PROPORTIONS);
        ok = false;
    }
    return ok;
}

void CmProportionPower::heading() const {
    if (oneProportion) {
        power::text(STR_POWER_ONE_PROPORTION);
        mPutLine();
        mPutLine();
        power::text(STR_POWER_TESTING_PROPORTION);
        mPutDataUsingGranularity(p0, 0, 6);
        power::text(STR_POWER_VERSUS);
        power::putAlternative(alternative, false);
        mPutDataUsingGranularity(p0, 0, 6);
        mPutCString(")");
        mPutLine();
    } else {
        power::text(STR_POWER_TWO_PROPORTIONS);
        mPutLine();
        mPutLine();
        power::text(STR_POWER_TESTING_TWO_PROPORTIONS);
        power::putAlternative(alternative, true);
        mPutLine();
        power::text(STR_POWER_FOR_PROPORTION_2);
        mPutDataUsingGranularity(p0, 0, 6);
        mPutLine();
    }
    putAlpha();
    mPutSpace(2);
    mPutLine();
    mPutLine();
}

bool CmProportionPower::mCompute() {
    critical = mNormalCriticalValue(alpha, alternative != 0);
    beginOutput();
    heading();
    const UINT4 l1 = STR_POWER_ALTERNATIVE_LABEL;
    const UINT4 l2 = oneProportion ? STR_POWER_PROPORTION_LABEL : STR_POWER_PROPORTION_1_LABEL;
    INT4 integerDigits = 0, baseDecimals = 0;
    mFormatNumber(p0, 6, &integerDigits, &baseDecimals);
    // the decimals of the proportions as given (their differences from p0 carry rounding noise)
    std::vector<double> given;
    for (const double d : effects)
        given.push_back(d + p0);
    const INT4 decimals = std::max(power::listDecimals(given), baseDecimals);
    auto headerOne = [&] {
        if (oneProportion) {
            power::text(l1);
            mPutSpace(2);
            power::text(STR_POWER_SAMPLE);
        } else {
            mPutSpace(14);
            power::text(STR_SAMPLE);
        }
    };
    INT4 row = 0;
    if (effectsGiven && samplesGiven) {
        headerOne();
        mPutLine();
        power::putEffectHeading(l2, 1);
        mPutLine();
        for (const double d : effects)
            for (const INT4 n : samples) {
                const double p = powerAt(alternative, n, d, p0);
                mPutSpace(4);
                mFPutData(d + p0, 8, decimals);
                power::putCountAndPower(n, p);
                mPutLine();
                mStoreRow(++row, n, d + p0, p);
            }
    } else if (effectsGiven && powersGiven) {
        headerOne();
        power::putTargetAndActual();
        mPutLine();
        power::putEffectHeading(l2, 2);
        mPutLine();
        const double nMax = oneProportion ? kLargestCount : kTwoGroupCap;
        for (const double d : effects)
            for (const double target : powers) {
                const double n = power::solveCount([&](double x) { return powerAt(alternative, x, d, p0); },
                                                   2.0, nMax, target);
                const double actual = n == kMissingValue ? kMissingValue : powerAt(alternative, n, d, p0);
                mPutSpace(4);
                mFPutData(d + p0, 8, decimals);
                power::putCountTargetActual(n, target, actual);
                mPutLine();
                mStoreRow(++row, n, d + p0, actual);
            }
    } else {
        const bool twoSolutions = alternative == 0 && p0 != 0.5;
        power::text(STR_SAMPLE);
        if (oneProportion) {
            mPutSpace(10);
            power::text(l1);
            if (twoSolutions) {
                mPutSpace(2);
                power::text(l1);
            }
        }
        mPutLine();
        power::putSizeAndPower();
        mPutSpace(2);
        power::text(l2);
        if (twoSolutions) {
            mPutSpace(2);
            power::text(l2);
        }
        mPutLine();
        const double top = oneProportion ? kTopOne : kTopTwo;
        const INT4 a = std::abs(alternative);
        // the difference from the base that reaches the target; missing when none in range does
        auto solve = [&](double base, double n, double target) {
            auto P = [&](double d) { return powerAt(a, n, d, base); };
            return power::solveEffect(P, top - base, target, kMissingValue);
        };
        for (const INT4 n : samples)
            for (const double target : powers) {
                double d = solve(alternative == -1 ? 1 - p0 : p0, n, target);
                if (alternative == -1 && d != kMissingValue)
                    d = -d;
                const double first = d == kMissingValue ? kMissingValue : p0 + d;
                mPutInteger(n, 6);
                mPutSpace(2);
                mFPutData(target, 6, 4);
                mPutSpace(6);
                mFPutData(first, 8, 4);
                if (twoSolutions) {
                    const double e = solve(1 - p0, n, target);
                    mPutSpace(6);
                    mFPutData(e == kMissingValue ? kMissingValue : p0 - e, 8, 4);
                }
                mPutLine();
                mStoreRow(++row, n, first, target);
            }
    }
    mPutLine();
    return true;
}
