#include "stats/reliability/life_tables.h"

#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/reliability/life_utilities.h"
#include "worksheet/access.h"

#include <algorithm>
#include <cmath>

namespace {

void putValue(double v) {
    mLinePutFixed(v, 10, mChooseDecimals(v, 7));
}

// A predictor's value: a number in width 10, a text in its width padded to 8.
void putPredictorValue(const LifeTableRow& row, const std::vector<LifeTablePredictor>& predictors,
                       std::size_t j) {
    if (predictors[j].text) {
        std::string t = j < row.predictorTexts.size() ? row.predictorTexts[j] : std::string();
        t.resize(static_cast<std::size_t>(std::max<INT4>(predictors[j].width, 8)), ' ');
        mLinePutText(t);
    } else {
        putValue(j < row.predictorValues.size() ? row.predictorValues[j] : kMissingValue);
    }
}

void store(INT4 column, INT4 row, double value) {
    if (column != 0 && row > 0)
        mSetNumericCell(column, row, value);
}

// The limits by side, stored and printed.
void storeLimits(const LifeTableRow& row, const LifeEstimate& e) {
    store(row.storage.lower, row.storage.row, row.side == LIFE_UPPER_BOUND ? kMissingValue : e.lower);
    store(row.storage.upper, row.storage.row, row.side == LIFE_LOWER_BOUND ? kMissingValue : e.upper);
}

void putLimits(INT4 side, const LifeEstimate& e, bool fourDecimals) {
    const auto put = [&](double v) {
        if (fourDecimals)
            mLinePutFixed(v, 10, 4);
        else
            putValue(v);
    };
    if (side == LIFE_TWO_SIDED) {
        put(e.lower);
        mLineSkip(2);
        put(e.upper);
    } else {
        mLineSkip(6);
        put(side == LIFE_LOWER_BOUND ? e.lower : e.upper);
    }
}

} // namespace

void mPrintLifeTableHeading(const LifeTableHeading& h) {
    const INT4 n = static_cast<INT4>(h.predictors.size());
    mLinePutText(h.percentiles ? "Table of Percentiles" : "Table of Survival Probabilities");
    mLineEnd();
    if (h.naturalResponse) {
        mLinePutText("(Calculations assume natural response is fixed)");
        mLineEnd();
        mLineEnd();
    }
    mLineSkip(h.percentiles ? 8 : 13);
    if (n > 2) {
        mLineEnd();
        mLineSkip(h.percentiles ? 10 : 12);
        mLinePutText(" Predictor");
        if (!h.percentiles)
            mLineSkip(3);
    } else if (n > 0) {
        mLineSkip(10);
        for (const LifeTablePredictor& p : h.predictors)
            mLineSkip(p.text ? std::max<INT4>(p.width - 10, 0) : 2);
        if (n == 2)
            mLineSkip(10);
    }
    if (h.percentiles && h.standardError) {
        if (h.naturalResponse) {
            mLineSkip(3);
            mLinePutText("Perc with");
        }
        mLinePutText("                Standard      ");
    } else {
        mLineSkip(16);
    }
    if (h.intervalMethod == LIFE_INTERVAL_NORMAL) {
        if (h.side == LIFE_TWO_SIDED)
            mLineSkip(2);
        mLinePutFixed(h.confidence, 4, 1);
        mLinePutText(h.side == LIFE_TWO_SIDED ? "% Normal CI" : "% Normal Bound");
    } else {
        mLineSkip(1);
        mLinePutFixed(h.confidence, 4, 1);
        mLinePutText("% Fiducial CI");
    }
    mLineEnd();

    if (h.percentiles) {
        mLinePutText(" Percent");
        if (h.naturalResponse)
            mLinePutText("   Natr Resp");
    } else {
        mLinePutText(h.stress ? "    Stress" : "      Time");
    }
    if (n == 0) {
        mLineSkip(2);
    } else if (n > 2) {
        mLinePutText("  Row Number  ");
    } else {
        mLineSkip(2);
        for (const LifeTablePredictor& p : h.predictors) {
            std::string name = p.name.substr(0, 8);
            if (p.text) {
                name.resize(8, ' ');
                mLinePutText(name);
                if (p.width > 8)
                    mLineSkip(p.width - 8);
            } else {
                mLineSkip(2);
                mLinePutText(std::string(8 - name.size(), ' ') + name);
            }
            mLineSkip(2);
        }
    }
    if (h.percentiles) {
        mLinePutText("Percentile");
        if (h.standardError)
            mLinePutText("       Error");
    } else {
        mLinePutText("Probability");
    }
    if (h.side == LIFE_TWO_SIDED) {
        mLinePutText("       Lower       Upper");
    } else {
        mLineSkip(6);
        mLinePutText(h.side == LIFE_LOWER_BOUND ? "       Lower" : "       Upper");
    }
    mLineEnd();
}

INT4 mPercentDecimals(const std::vector<double>& percents, double c) {
    INT4 decimals = 0;
    for (double p : percents) {
        const double d = c + (1.0 - c) * p;
        INT4 found = -1;
        for (INT4 f = 1; f <= 7 && found < 0; ++f) {
            const double scale = std::pow(10.0, f);
            const double g = std::trunc(d * (1.0 + 1e-12) * scale);
            if (d - g / scale <= 1e-12)
                found = std::max(f - 2, 0);
        }
        decimals = std::max(decimals, found < 0 ? 5 : found);
    }
    return decimals;
}

double mPutPercentileRow(const LifeFittedModel& model, const LifeTableRow& row, double p,
                         INT4 percentDecimals, const std::vector<LifeTablePredictor>& predictors) {
    const LifeEstimate e = mEvaluatePercentile(model, row.x, p, row.z);
    const bool print = row.detail > 1;
    if (print) {
        const double percent = 100.0 * p;
        INT4 decimals = percentDecimals;
        if (percent < 1e-5 - 1e-12) {
            INT4 integerDigits = 0;
            mFormatNumberEngine(percent, 6, integerDigits, decimals);
        }
        mLinePutFixed(percent, 8, decimals);
        mLineSkip(2);
        if (predictors.size() > 2) {
            mLineSkip(5);
            mLinePutInteger(row.rowNumber, 5);
            mLineSkip(2);
        } else {
            for (std::size_t j = 0; j < predictors.size(); ++j) {
                putPredictorValue(row, predictors, j);
                mLineSkip(2);
            }
        }
    }
    store(row.storage.estimate, row.storage.row, e.estimate);
    store(row.storage.se, row.storage.row, e.se);
    storeLimits(row, e);
    if (print) {
        putValue(e.estimate);
        mLineSkip(2);
        putValue(e.se);
        mLineSkip(2);
        putLimits(row.side, e, false);
        mLineEnd();
    }
    return model.lowerBoundOnly ? e.lower : e.estimate;
}

double mPutSurvivalRow(const LifeFittedModel& model, const LifeTableRow& row, double t,
                       const std::vector<LifeTablePredictor>& predictors) {
    const LifeEstimate e = mEvaluateSurvival(model, row.x, t, row.z);
    const bool print = row.detail > 1;
    if (print) {
        putValue(t);
        if (predictors.size() > 2) {
            mLineSkip(7);
            mLinePutInteger(row.rowNumber, 5);
        } else {
            for (std::size_t j = 0; j < predictors.size(); ++j) {
                mLineSkip(2);
                putPredictorValue(row, predictors, j);
            }
        }
        mLineSkip(3);
    }
    store(row.storage.estimate, row.storage.row, e.estimate);
    storeLimits(row, e);
    if (print) {
        mLinePutFixed(e.estimate, 10, 4);
        mLineSkip(2);
        putLimits(row.side, e, true);
        mLineEnd();
    }
    return model.lowerBoundOnly ? e.lower : e.estimate;
}
