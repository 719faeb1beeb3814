#include "stats/power/oneway_power.h"

#include "base/assert.h"
#include "command/cdl/cdl_command.h"
#include "messages/message_ids.h"
#include "session/output_functions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr INT4 kTopic = 9250;
// Room left on the line below which a list of means stops with "...".
constexpr INT4 kRoomForHeadingMean = 17;

} // namespace

void CmOneWayPower::mSetLevels(INT4 k) {
    if (!(k > 1))
        mAssert("i4GroupCt > 1", "Power", __LINE__);
    levels = k;
}

void CmOneWayPower::mMeansToSumsOfSquares() {
    const std::size_t k = static_cast<std::size_t>(std::max(levels, 1));
    const std::size_t count = means.size() / k;
    if (means.size() != k * count)
        mAssert("m_vdMeans.size() == m_i4GroupCt * u4EffectCt", "Power", __LINE__);
    effects.clear();
    for (std::size_t g = 0; g < count; ++g) {
        double sum = 0.0;
        for (std::size_t i = 0; i < k; ++i)
            sum += means[g * k + i];
        const double average = sum / static_cast<double>(k);
        double ss = 0.0;
        for (std::size_t i = 0; i < k; ++i)
            ss += (means[g * k + i] - average) * (means[g * k + i] - average);
        effects.push_back(ss);
    }
    effectsGiven = true;
}

void CmOneWayPower::mMaxDifferencesToSumsOfSquares() {
    effects.clear();
    for (const double d : maxDifferences)
        effects.push_back(d * d / 2);
    effectsGiven = true;
}

bool CmOneWayPower::mReadSubcommands(const CDLKSXCommand& family) {
    guideTopic = kTopic;
    mSetLevels(family.mGetInputArgInt(0));
    for (const CDLKSXCommand* sub : power::children(family)) {
        const std::string name = power::name(*sub);
        if (readSharedSubcommand(name, *sub))
            continue;
        if (name == "SSQMEANS") {
            sub->mGetInputArgValuesFrom(0, effects);
            effectsGiven = true;
            effectKind = Effect::SumsOfSquares;
        } else if (name == "MEANS") {
            sub->mGetInputArgValuesFrom(0, means);
            if (means.size() % static_cast<std::size_t>(levels) != 0) {
                power::error(MSG_POWER_MEANS_MULTIPLE);
                return false;
            }
            mMeansToSumsOfSquares();
            effectKind = Effect::Means;
        } else if (name == "MAXDIFFERENCE") {
            sub->mGetInputArgValuesFrom(0, maxDifferences);
            mMaxDifferencesToSumsOfSquares();
            effectKind = Effect::MaxDifferences;
        } else if (name == "SSSQMEANS")
            effectColumn = sub->mGetOutputColumn(0);
        else
            mAssert("false", "Power", __LINE__);
    }
    bool ok = true;
    if (powersGiven && !mCheckPowersAndEffects(0))
        ok = false;
    if (samplesGiven + powersGiven + effectsGiven != 2) {
        power::error(MSG_POWER_TWO_OF_ONEWAY);
        CmString more;
        more.mLoadString(static_cast<int>(MSG_POWER_EFFECT_KEYWORDS));
        mPutCString(more.str());
        mPutLineAsError();
        ok = false;
    }
    const INT4 largest = static_cast<INT4>(kLargestCount) / levels;
    if (std::any_of(samples.begin(), samples.end(), [&](INT4 n) { return n > largest; })) {
        power::error(MSG_POWER_SAMPLE_TOO_LARGE);
        ok = false;
    }
    return ok;
}

void CmOneWayPower::putExtra(std::size_t e, INT4 width, INT4 decimals) const {
    if (effectKind == Effect::Means && effects.size() >= 2) {
        mPutSpace(2);
        const std::size_t k = static_cast<std::size_t>(levels);
        for (std::size_t i = 0; i < k; ++i) {
            if (i > 0) {
                mPutListSeparator();
                mPutSpace(1);
            }
            if (!mLineCheck(width + 5)) {
                mPutCString("...");
                break;
            }
            mFPutData(means[e * k + i], width, decimals);
        }
    } else if (effectKind == Effect::MaxDifferences) {
        mPutSpace(2);
        mPutDataUsingGranularity(maxDifferences[e], 0, 6);
    }
}

bool CmOneWayPower::mCompute() {
    beginOutput();
    power::text(STR_POWER_ONEWAY);
    mPutLine();
    mPutLine();
    putSigma();
    mPutSpace(2);
    putAlpha();
    mPutSpace(2);
    power::text(STR_POWER_LEVELS);
    mPutInteger(levels, 0);
    mPutLine();
    if (effects.size() == 1 && effectKind == Effect::Means) {
        power::text(STR_POWER_MEANS_IS);
        for (std::size_t i = 0; i < means.size(); ++i) {
            if (i > 0) {
                mPutListSeparator();
                mPutSpace(1);
            }
            if (!mLineCheck(kRoomForHeadingMean)) {
                mPutCString("...");
                break;
            }
            mPutDataUsingGranularity(means[i], 0, 6);
        }
        mPutLine();
    }
    mPutLine();
    const INT4 decimals = power::listDecimals(effects);
    INT4 meanWidth = 0, meanDecimals = 0;
    if (!means.empty())
        mFormatArray(means.data(), static_cast<INT4>(means.size()), 6, 7, 8, &meanWidth, &meanDecimals);
    const bool maxColumn = effectKind == Effect::MaxDifferences;
    const bool meansColumn = effectKind == Effect::Means && effects.size() >= 2;
    auto extraHeading = [&] {
        if (meansColumn)
            power::text(STR_POWER_MEANS_COLUMN);
        else if (maxColumn) {
            mPutSpace(2);
            power::text(STR_DIFFERENCE);
        }
    };
    INT4 row = 0;
    if (effectsGiven && samplesGiven) {
        mPutSpace(10);
        power::text(STR_SAMPLE);
        if (maxColumn) {
            mPutSpace(10);
            power::text(STR_POWER_MAXIMUM);
        }
        mPutLine();
        power::putEffectHeading(STR_POWER_SS_MEANS, 1);
        extraHeading();
        mPutLine();
        for (std::size_t e = 0; e < effects.size(); ++e)
            for (const INT4 n : samples) {
                const double p = powerAt(n, effects[e]);
                mFPutData(effects[e], 8, decimals);
                power::putCountAndPower(n, p);
                putExtra(e, meanWidth, meanDecimals);
                mPutLine();
                mStoreRow(++row, n, effects[e], p);
            }
    } else if (effectsGiven && powersGiven) {
        mPutSpace(10);
        power::text(STR_SAMPLE);
        power::putTargetAndActual();
        if (maxColumn) {
            mPutSpace(2);
            power::text(STR_POWER_MAXIMUM);
        }
        mPutLine();
        power::putEffectHeading(STR_POWER_SS_MEANS, 2);
        extraHeading();
        mPutLine();
        for (std::size_t e = 0; e < effects.size(); ++e)
            for (const double target : powers) {
                const double ss = effects[e];
                const double nMax = std::min(std::floor(sigma * sigma * kLargestCount / ss),
                                             std::floor(kLargestCount / levels));
                const double n =
                    power::solveCount([&](double x) { return powerAt(x, ss); }, 2.0, nMax, target);
                const double actual = n == kMissingValue ? kMissingValue : powerAt(n, ss);
                mFPutData(ss, 8, decimals);
                power::putCountTargetActual(n, target, actual);
                putExtra(e, meanWidth, meanDecimals);
                mPutLine();
                mStoreRow(++row, n, ss, actual);
            }
    } else {
        power::text(STR_POWER_SAMPLE);
        mPutSpace(23);
        power::text(STR_POWER_MAXIMUM);
        mPutLine();
        power::putSizeAndPower();
        mPutSpace(2);
        power::text(STR_POWER_SS_MEANS);
        mPutSpace(2);
        power::text(STR_DIFFERENCE);
        mPutLine();
        for (const INT4 n : samples)
            for (const double target : powers) {
                const double upper = mShrinkBound(sigma * sigma * kLargestNoncentrality / n);
                const double ss =
                    power::solveEffect([&](double x) { return powerAt(n, x); }, upper, target, upper);
                mPutInteger(n, 6);
                mPutSpace(2);
                mFPutData(target, 6, 4);
                mPutSpace(2);
                mFPutData(ss, 8, 4);
                mPutSpace(4);
                mFPutData(ss == kMissingValue ? kMissingValue : std::sqrt(2 * ss), 8, 4);
                mPutLine();
                mStoreRow(++row, n, ss, target);
            }
    }
    mPutLine();
    return true;
}
