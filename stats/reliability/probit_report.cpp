#include "stats/reliability/probit_report.h"

#include "base/missing_value.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/reliability/life_problem_set.h"
#include "stats/reliability/life_tables.h"
#include "stats/reliability/life_utilities.h"

#include <algorithm>
#include <cmath>

namespace {

void probitReportPutValue(double x, INT4 width) {
    mLinePutFixed(x, width, x < kMissingValue ? mChooseDecimals(x, 7) : 0);
}

std::string padded(const std::string& text, std::size_t width) {
    if (text.size() >= width)
        return text;
    return std::string(width - text.size(), ' ') + text;
}

} // namespace

ProbitGroupResults mProbitGroupResults(const ProbitTableInput& in, const ProbitGroupMoments& m) {
    ProbitGroupResults r;
    for (double p : in.percents)
        r.percentiles.push_back(mProbitPercentile(in.link, in.transform, m, p, in.z, in.normal));
    for (double s : in.stresses)
        r.survival.push_back(mProbitSurvivalAt(in.link, in.transform, m, in.rate, s, in.z, in.normal));
    return r;
}

void mPrintProbitPercentileRows(const ProbitTableInput& in, const ProbitGroupResults& r) {
    LifeTableHeading h;
    h.naturalResponse = in.rateEstimated;
    h.intervalMethod = in.normal ? LIFE_INTERVAL_NORMAL : LIFE_INTERVAL_FIDUCIAL;
    h.confidence = in.confidence;
    if (!in.percents.empty()) {
        h.percentiles = true;
        h.standardError = true;
        mPrintLifeTableHeading(h);
        const INT4 d = mPercentDecimals(in.percents, 0.0);
        const INT4 dn = mPercentDecimals(in.percents, in.rate);
        for (std::size_t k = 0; k < in.percents.size(); ++k) {
            const double p = in.percents[k];
            const ProbitEstimate& e = r.percentiles[k];
            mLinePutFixed(100.0 * p, 8, d);
            mLineSkip(2);
            if (in.rateEstimated) {
                mLineSkip(2);
                mLinePutFixed(100.0 * (in.rate + (1.0 - in.rate) * p), 8, dn);
                mLineSkip(2);
            }
            probitReportPutValue(e.estimate, 10);
            mLineSkip(2);
            probitReportPutValue(e.se, 10);
            mLineSkip(2);
            probitReportPutValue(e.lower, 10);
            mLineSkip(2);
            probitReportPutValue(e.upper, 10);
            mLineEnd();
        }
        mLineEnd();
    }
    if (!in.stresses.empty()) {
        h.percentiles = false;
        h.stress = true;
        h.standardError = false;
        mPrintLifeTableHeading(h);
        for (std::size_t k = 0; k < in.stresses.size(); ++k) {
            const ProbitProbability& s = r.survival[k];
            probitReportPutValue(in.stresses[k], 10);
            mLineSkip(7);
            mLinePutFixed(s.p, 6, 4);
            mLineSkip(6);
            mLinePutFixed(s.lower, 6, 4);
            mLineSkip(6);
            mLinePutFixed(s.upper, 6, 4);
            mLineEnd();
        }
        mLineEnd();
    }
}

void mPrintRelativePotency(bool normal, double confidence, const std::string& factorName,
                           const std::vector<std::string>& levelTexts,
                           const std::vector<ProbitPotency>& rows) {
    INT4 w = 1;
    for (const std::string& t : levelTexts)
        w = std::max<INT4>(w, static_cast<INT4>(t.size()));
    const INT4 s1 = std::max<INT4>(0, 2 * w - 6), s2 = std::max<INT4>(0, 6 - 2 * w);
    mLinePutText("Table of Relative Potency");
    mLineEnd();
    mLineEnd();
    mLinePutText("Factor:  " + factorName);
    mLineEnd();
    mLineSkip(14 + s1);
    mLinePutText("Relative        ");
    if (normal)
        mLineSkip(1);
    mLinePutFixed(confidence, 4, 1);
    mLinePutText(normal ? "% Normal CI" : "% Fiducial CI");
    mLineEnd();
    mLinePutText("Comparison     ");
    if (s1 > 0)
        mLineSkip(s1);
    mLinePutText("Potency       Lower         Upper");
    mLineEnd();
    for (const ProbitPotency& r : rows) {
        mLinePutText(padded(levelTexts[static_cast<std::size_t>(r.i - 1)], static_cast<std::size_t>(w)));
        mLinePutText(" VS ");
        mLinePutText(padded(levelTexts[static_cast<std::size_t>(r.j - 1)], static_cast<std::size_t>(w)));
        mLineSkip(2);
        if (s2 > 0)
            mLineSkip(s2);
        probitReportPutValue(r.potency, 10);
        mLineSkip(2);
        probitReportPutValue(r.lower, 10);
        mLineSkip(4);
        probitReportPutValue(r.upper, 10);
        mLineEnd();
    }
    mLineEnd();
}
