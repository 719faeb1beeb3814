#include "stats/power/design_power.h"

#include "base/assert.h"
#include "command/cdl/cdl_command.h"
#include "doe/catalogue/two_level_blocks.h"
#include "messages/message_ids.h"
#include "numeric/prob_helpers.h"
#include "session/output_functions.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr INT4 kTopicFactorial = 9300, kTopicPlackettBurman = 9350;
constexpr INT4 kMostPBFactors = 47, kMostPBCorners = 48;
constexpr INT4 kMostFactorialFactors = 15, kMostFactorialCorners = 128;
constexpr double kCentreSearchStopped = 999999.0;
constexpr INT4 kBaseDesignField = 12;

void errorLine(UINT4 id) {
    power::error(id);
}

// A second error line that continues the one before.
void continuation(UINT4 id) {
    CmString more;
    more.mLoadString(static_cast<int>(id));
    mPutCString(more.str());
    mPutLineAsError();
}

bool isMultiple(double value, INT4 of) {
    return of > 0 && std::fmod(value, static_cast<double>(of)) == 0.0;
}

} // namespace

double mDesignPower(double r, INT4 blocks, INT4 terms, INT4 c, INT4 omitted, double centre, double alpha,
                    double sigma, double effect, bool blocksInModel) {
    double blockTerms = 0.0;
    if (blocksInModel) {
        double d = blocks, e = 1;
        while (r < d) {
            d = std::floor(d / 2);
            e *= 2;
        }
        blockTerms = blocks - e;
    }
    const double df = omitted + centre + r * c - blockTerms - terms;
    if (df < 1)
        return kMissingValue;
    const double fc = mFCriticalValue(alpha, 1, static_cast<INT4>(df));
    const double lambda = (effect / (2 * sigma)) * (effect / (2 * sigma)) * r * c;
    const double cdf = mNoncentralFCdfC(fc, 1, df, lambda);
    if (fc == kMissingValue || cdf == kMissingValue) {
        mAssert("dOneMinusPower < mGetConstsXMiss()", "Power", __LINE__);
        return kMissingValue;
    }
    return 1 - cdf;
}

void CmDesignPower::mSetFactors(INT4 k) {
    if (!(k >= 2))
        mAssert("i4FactorCt >= 2", "Power", __LINE__);
    factors = k;
}

void CmDesignPower::mSetBlocks(INT4 b) {
    if (!(b >= 1))
        mAssert("i4BlockCt >= 1", "Power", __LINE__);
    blocks = b;
}

void CmDesignPower::mSetPlackettBurman() {
    plackettBurman = true;
    guideTopic = kTopicPlackettBurman;
}

INT4 CmDesignPower::mModelTermCount() const {
    if (!plackettBurman)
        return corners;
    return static_cast<INT4>(std::min(std::pow(2.0, factors), static_cast<double>(corners)));
}

INT4 CmDesignPower::mBlockTermCount(double r) const {
    if (!blocksInModel)
        return 0;
    double d = blocks;
    INT4 e = 1;
    while (r < d) {
        d = std::floor(d / 2);
        e *= 2;
    }
    return blocks - e;
}

double CmDesignPower::mTotalCenterPoints(double perBlock) const {
    return blocks * perBlock - (centreTerm && perBlock > 0 ? 1 : 0);
}

double CmDesignPower::mMinReplicates(double perBlock) const {
    const double centre = mTotalCenterPoints(perBlock);
    double r = 1;
    while (omitted + centre + r * corners - mBlockTermCount(r) - mModelTermCount() <= 0)
        ++r;
    return r;
}

double CmDesignPower::mMaxReplicates(double perBlock, double effect) const {
    double most = std::trunc((kLargestCount - blocks * perBlock) / corners);
    if (effect != 0.0) {
        const double ratio = (2 * sigma / effect) * (2 * sigma / effect);
        most = std::min(most, std::trunc(ratio * kLargestNoncentrality / corners));
    }
    return most;
}

double CmDesignPower::mMinCenterPoints(double r) const {
    const double needed = mBlockTermCount(r) + mModelTermCount() - r * corners - omitted + 1;
    return needed <= 0 ? 0 : mCenterPointsPerBlock(needed, false);
}

double CmDesignPower::mMaxCenterPoints(double r) const {
    return std::trunc((kLargestCount - corners * r) / blocks);
}

double CmDesignPower::mCenterPointsPerBlock(double total, bool stoppedAtTop) const {
    if (total == 0)
        return 0;
    if (stoppedAtTop)
        return kCentreSearchStopped;
    return std::ceil((centreTerm ? total + 1 : total) / blocks);
}

double CmDesignPower::powerAt(double r, double centreTotal, double effect) const {
    return mDesignPower(r, blocks, mModelTermCount(), corners, omitted, centreTotal, alpha, sigma, effect,
                        blocksInModel);
}

void CmDesignPower::storeRow(INT4 row, double r, double effect, double powerValue, double perBlock) const {
    mStoreRow(row, r, effect, powerValue);
    if (centreColumn != nullptr)
        centreColumn->cmVarData.mSetNumeric(row, 1, perBlock, true);
}

bool CmDesignPower::mReadSubcommands(const CDLKSXCommand& family) {
    guideTopic = kTopicFactorial;
    if (power::name(family) == "PBDESIGN")
        mSetPlackettBurman();
    mSetFactors(family.mGetInputArgInt(0));
    mSetCornerPoints(family.mGetInputArgInt(1));
    const INT4 k = factors, c = corners;
    if (plackettBurman) {
        if (k > kMostPBFactors) {
            errorLine(MSG_POWER_PB_FACTORS);
            return false;
        }
        if (c <= k || c % 4 != 0 || c > kMostPBCorners) {
            errorLine(MSG_POWER_PB_CORNERS_1);
            continuation(MSG_POWER_PB_CORNERS_2);
            return false;
        }
    } else {
        if (k > kMostFactorialFactors) {
            errorLine(MSG_POWER_FF_FACTORS);
            return false;
        }
        bool valid = false;
        for (INT4 j = 2, runs = 4; j <= k && runs <= kMostFactorialCorners; ++j, runs *= 2)
            valid = valid || (runs == c && runs > k);
        if (!valid) {
            errorLine(MSG_POWER_FF_CORNERS);
            return false;
        }
    }
    bool replicatesGiven = false;
    for (const CDLKSXCommand* sub : power::children(family)) {
        const std::string name = power::name(*sub);
        if (readSharedSubcommand(name, *sub))
            continue;
        if (name == "EFFECT") {
            sub->mGetInputArgValuesFrom(0, effects);
            effectsGiven = true;
        } else if (name == "CPBLOCK") {
            sub->mGetInputArgIntsFrom(0, centrePoints);
            centreGiven = true;
        } else if (name == "OMIT")
            omitted = sub->mGetInputArgInt(0);
        else if (name == "FITC")
            centreTerm = true;
        else if (name == "FITB")
            blocksInModel = true;
        else if (name == "BLOCKS") {
            if (plackettBurman)
                mAssert("! bPlackettBurman", "Power", __LINE__);
            mSetBlocks(sub->mGetInputArgInt(0));
        } else if (name == "REPLICATES") {
            sub->mGetInputArgIntsFrom(0, samples);
            samplesGiven = replicatesGiven = true;
        } else if (name == "SREPLICATES")
            countColumn = sub->mGetOutputColumn(0);
        else if (name == "SEFFECT")
            effectColumn = sub->mGetOutputColumn(0);
        else if (name == "SCPBLOCK")
            centreColumn = sub->mGetOutputColumn(0);
        else
            mAssert("false", "Power", __LINE__);
    }
    if (centreGiven)
        for (const INT4 p : centrePoints)
            if (mMaxReplicates(p, 0.0) < 1) {
                errorLine(MSG_POWER_TOO_MANY_CENTER);
                return false;
            }
    if (powersGiven && !mCheckPowersAndEffects(0))
        return false;
    bool ok = true;
    if (centreGiven + effectsGiven + replicatesGiven + powersGiven != 3) {
        errorLine(MSG_POWER_THREE_OF_DESIGN);
        ok = false;
    }
    if (replicatesGiven && blocks >= 2) {
        const INT4 most = mGetMaxBlocks(factors, corners);
        for (const INT4 r : samples)
            if (!isMultiple(static_cast<double>(most) * r, blocks)) {
                errorLine(MSG_POWER_WRONG_BLOCKS);
                return false;
            }
    }
    if (omitted >= 1) {
        const INT4 terms = mModelTermCount();
        bool tooMany = false;
        if (replicatesGiven) {
            for (const INT4 r : samples)
                tooMany = tooMany || mBlockTermCount(r) + terms - blocks - 1 < omitted;
        } else {
            tooMany = terms - 2 < omitted;
        }
        if (tooMany) {
            errorLine(MSG_POWER_TOO_MANY_OMITTED);
            return false;
        }
    }
    auto fail = [](UINT4 id) {
        errorLine(id);
        return false;
    };
    if (!effectsGiven) {
        for (const INT4 p : centrePoints)
            for (const INT4 r : samples) {
                if (r < mMinReplicates(p))
                    return fail(MSG_POWER_NO_ERROR_DF);
                if (r > mMaxReplicates(p, 0.0))
                    return fail(MSG_POWER_TOO_MANY_REPLICATES);
            }
    }
    if (!powersGiven) {
        for (const INT4 p : centrePoints)
            for (const double e : effects)
                for (const INT4 r : samples) {
                    if (r < mMinReplicates(p))
                        return fail(MSG_POWER_NO_ERROR_DF);
                    if (r > mMaxReplicates(p, e))
                        return fail(MSG_POWER_TOO_MANY_REPLICATES);
                }
    }
    if (!replicatesGiven) {
        for (const INT4 p : centrePoints)
            for (const double e : effects)
                if (mMaxReplicates(p, e) < mMinReplicates(p))
                    return fail(MSG_POWER_INCOMPLETE);
    }
    if (!centreGiven) {
        for (const INT4 r : samples)
            if (mMaxCenterPoints(r) < mMinCenterPoints(r))
                return fail(MSG_POWER_INCOMPLETE);
    }
    return ok;
}

void CmDesignPower::heading() const {
    power::text(plackettBurman ? STR_POWER_PB_DESIGN : STR_POWER_FF_DESIGN);
    mPutLine();
    mPutLine();
    putSigma();
    mPutSpace(2);
    putAlpha();
    mPutLine();
    mPutLine();
    power::text(STR_POWER_FACTORS);
    if (plackettBurman) {
        mPutInteger(factors, 3);
        mPutSpace(4);
        power::text(STR_POWER_DESIGN);
        mPutInteger(corners, 8);
        mPutLine();
        if (centrePoints.size() == 1) {
            power::text(STR_POWER_CENTER_TOTAL);
            mPutInteger(blocks * centrePoints.front(), 3);
        }
        mPutLine();
    } else {
        mPutInteger(factors, 8);
        power::text(STR_POWER_BASE_DESIGN);
        INT4 w1 = 0, w2 = 0, decimals = 0;
        mFormatNumber(factors, 6, &w1, &decimals);
        mFormatNumber(corners, 6, &w2, &decimals);
        const INT4 spaces = kBaseDesignField - w1 - w2;
        if (!(spaces > 0))
            mAssert("i4SpaceCt > 0", "Power", __LINE__);
        mPutSpace(std::max(spaces, 0));
        mPutInteger(factors, w1);
        mPutListSeparator();
        mPutSpace(1);
        mPutInteger(corners, w2);
        mPutLine();
        power::text(STR_POWER_BLOCKS);
        if (blocks < 2) {
            power::text(STR_POWER_NO_BLOCKS);
        } else {
            mPutSpace(2);
            mPutInteger(blocks, 8);
        }
        mPutLine();
    }
    if (omitted > 0) {
        mPutLine();
        power::text(STR_POWER_TERMS_OMITTED);
        mPutInteger(omitted, 0);
        mPutLine();
    }
    if (centreTerm && !(centrePoints.size() == 1 && centrePoints.front() < 1)) {
        mPutLine();
        power::text(STR_POWER_CENTER_TERM);
        mPutLine();
    }
    if (blocksInModel && blocks > 1) {
        mPutLine();
        power::text(STR_POWER_BLOCKS_IN_MODEL);
        mPutLine();
    }
    mPutLine();
}

bool CmDesignPower::mCompute() {
    beginOutput();
    heading();
    const INT4 decimals = power::listDecimals(effects);
    using power::label;
    using power::putCount;
    INT4 row = 0;
    if (!effectsGiven) {
        label(STR_POWER_CENTER, 0);
        mPutLine();
        label(STR_POWER_POINTS, 0);
        mPutLine();
        label(STR_POWER_PER_BLOCK, 0);
        label(STR_POWER_REPS, 2);
        label(STR_POWER_POWER, 2);
        label(STR_POWER_EFFECT, 2);
        mPutLine();
        for (const INT4 p : centrePoints)
            for (const INT4 r : samples)
                for (const double target : powers) {
                    const double centre = mTotalCenterPoints(p);
                    const double upper =
                        mShrinkBound(2 * sigma * std::sqrt(kLargestNoncentrality / (r * corners)));
                    const double e = power::solveEffect([&](double x) { return powerAt(r, centre, x); },
                                                        upper, target, upper);
                    mPutSpace(3);
                    mPutInteger(p, 6);
                    mPutSpace(2);
                    mPutInteger(r, 6);
                    mPutSpace(2);
                    mFPutData(target, 6, 4);
                    mPutSpace(2);
                    mFPutData(e, 8, 4);
                    mPutLine();
                    storeRow(++row, r, e, target, p);
                }
    } else if (!powersGiven) {
        label(STR_POWER_CENTER, 0);
        mPutLine();
        label(STR_POWER_POINTS, 0);
        mPutLine();
        label(STR_POWER_PER_BLOCK, 0);
        label(STR_POWER_EFFECT, 2);
        label(STR_POWER_REPS, 2);
        label(STR_POWER_POWER, 2);
        mPutLine();
        for (const INT4 p : centrePoints)
            for (const double e : effects)
                for (const INT4 r : samples) {
                    const double value = powerAt(r, mTotalCenterPoints(p), e);
                    mPutSpace(3);
                    mPutInteger(p, 6);
                    mPutSpace(2);
                    mFPutData(e, 8, decimals);
                    power::putCountAndPower(r, value);
                    mPutLine();
                    storeRow(++row, r, e, value, p);
                }
    } else if (!samplesGiven) {
        label(STR_POWER_CENTER, 0);
        mPutLine();
        label(STR_POWER_POINTS, 0);
        label(STR_POWER_TARGET, 23);
        label(STR_POWER_ACTUAL, 2);
        mPutLine();
        label(STR_POWER_PER_BLOCK, 0);
        label(STR_POWER_EFFECT, 2);
        label(STR_POWER_REPS, 2);
        label(STR_POWER_POWER, 2);
        label(STR_POWER_POWER, 2);
        mPutLine();
        const INT4 most = mGetMaxBlocks(factors, corners);
        for (const INT4 p : centrePoints)
            for (const double e : effects)
                for (const double target : powers) {
                    const double centre = mTotalCenterPoints(p);
                    double r = power::solveCount([&](double x) { return powerAt(x, centre, e); },
                                                 mMinReplicates(p), mMaxReplicates(p, e), target);
                    if (blocks >= 2 && r != kMissingValue && most > 0)
                        while (!isMultiple(static_cast<double>(most) * r, blocks))
                            ++r;
                    const double actual = r == kMissingValue ? kMissingValue : powerAt(r, centre, e);
                    mPutSpace(3);
                    mPutInteger(p, 6);
                    mPutSpace(2);
                    mFPutData(e, 8, decimals);
                    power::putCountTargetActual(r, target, actual);
                    mPutLine();
                    storeRow(++row, r, e, actual, p);
                }
    } else {
        label(STR_POWER_CENTER, 0);
        label(STR_POWER_TARGET, 20);
        label(STR_POWER_ACTUAL, 2);
        mPutLine();
        label(STR_POWER_POINTS, 0);
        label(STR_POWER_EFFECT, 2);
        label(STR_POWER_REPS, 2);
        label(STR_POWER_POWER, 2);
        label(STR_POWER_POWER, 2);
        mPutLine();
        for (const INT4 r : samples)
            for (const double e : effects)
                for (const double target : powers) {
                    const double lo =
                        std::max(0.0, mBlockTermCount(r) + mModelTermCount() - r * corners - omitted + 1.0);
                    const double hi = mMaxCenterPoints(r);
                    auto P = [&](double total) { return powerAt(r, total, e); };
                    const double top = P(hi);
                    const bool stopped = P(lo) < target && top != kMissingValue && top <= target;
                    const double total = power::solveCount(P, lo, hi, target);
                    const double perBlock =
                        total == kMissingValue ? kMissingValue : mCenterPointsPerBlock(total, stopped);
                    const double actual = total == kMissingValue ? kMissingValue : P(total);
                    putCount(perBlock);
                    mPutSpace(2);
                    mFPutData(e, 8, decimals);
                    power::putCountTargetActual(r, target, actual);
                    mPutLine();
                    storeRow(++row, r, e, actual, perBlock);
                }
    }
    mPutLine();
    return true;
}
