#include "stats/regression/logistic_report.h"

#include "base/missing_value.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "numeric/guarded.h"
#include "numeric/ordered_key_sort.h"
#include "numeric/quadratic_form.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "stats/basic/basic_support.h"
#include "stats/fitting/binomial_residuals.h"
#include "stats/fitting/coefficient_tests.h"
#include "stats/fitting/fit_services.h"
#include "stats/fitting/report_lines.h"
#include "stats/regression/pattern_order.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace {

using regline::isMissing;

void blank(INT4 n) {
    if (n > 0)
        mLineSkip(n);
}

using regline::line;

using regline::forcedLine;

using regline::padded;

using regline::decimalsFor;

double chiSqP(double statistic, INT4 df) {
    if (isMissing(statistic) || df <= 0)
        return kMissingValue;
    return mChiSqUpperTail(df, statistic);
}

// The likelihood-ratio test of the fit against the constants-only model on df degrees of
// freedom, and an empty line.
void putSlopesTest(const LogisticFit& fit, INT4 df) {
    const double G = 2.0 * std::max(fit.ll - fit.ll0, 0.0);
    mLinePutText("Test that all slopes are zero: G = ");
    mLinePutFixed(G, 0, 3);
    mLinePutListSeparator();
    mLinePutText(" DF = ");
    mLinePutInteger(df, 0);
    mLinePutListSeparator();
    mLinePutText(" P-Value = ");
    mLinePutFixed(chiSqP(G, df), 0, 3);
    mLineEnd();
    mLineEnd();
}

double expOrMissing(double x) {
    return isMissing(x) ? kMissingValue : mExpOrMissing(x);
}

void putStatisticRow(std::string_view name, double statistic, INT4 df) {
    mLinePutText(name);
    mLineSetPosition(23);
    mLinePutFixed(statistic, 10, 3);
    blank(1);
    mLinePutInteger(df, 5);
    blank(2);
    mLinePutFixed(chiSqP(statistic, df), 5, 3);
    mLineEnd();
}

// ---- response information ----

void putResponseInformation(const LogisticSettings& s, const LogisticModel& model) {
    if (s.form != FORM_NONE) {
        line("Response  Information");
        mLineEnd();
        line("Variable  Value          Count");
        const INT4 first = s.responses[0], second = s.responses[1];
        const INT4 success[] = {0, first, first, 0};
        const INT4 failure[] = {0, 0, second, first};
        const INT4 total[] = {0, second, 0, second};
        const double counts[] = {model.counts[0], model.counts[1], model.counts[0] + model.counts[1]};
        const INT4 columns[] = {success[s.form], failure[s.form], total[s.form]};
        const char* const labels[] = {"  Success   ", "  Failure   ", "  Total     "};
        for (int i = 0; i < 3; ++i) {
            mLinePutText(columns[i] != 0 ? padded(mVariableName(COLUMN_VARIABLE, columns[i]), 8)
                                         : std::string(8, ' '));
            mLinePutText(labels[i]);
            mLinePutInteger(static_cast<INT4>(std::lround(counts[i])), 10);
            mLineEnd();
        }
        mLineEnd();
        return;
    }
    const INT4 w = model.valueWidth;
    const INT4 e = w >= 5 ? w - 3 : 2;
    const INT4 gap = 7 - w > 1 ? 7 - w : 2;
    line("Response Information");
    mLineEnd();
    mLinePutText("Variable  Value");
    blank(e + 5);
    mLinePutText("Count");
    mLineEnd();
    for (std::size_t v = 0; v < model.values.size(); ++v) {
        if (v == 0) {
            mLinePutText(padded(mVariableName(COLUMN_VARIABLE, s.responses.front()), 8));
            blank(2);
        } else {
            blank(10);
        }
        mLinePutText(padded(model.valueTexts[v], static_cast<std::size_t>(w), true));
        blank(gap);
        mLinePutInteger(static_cast<INT4>(std::lround(model.counts[v])), 10);
        if (v == 0 && s.kind == LOGISTIC_BINARY)
            mLinePutText("  (Event)");
        else if (v == 0 && s.kind == LOGISTIC_NOMINAL)
            mLinePutText("  (Reference Event)");
        mLineEnd();
    }
    mLinePutText("          Total");
    blank(e);
    mLinePutInteger(
        static_cast<INT4>(std::lround(std::accumulate(model.counts.begin(), model.counts.end(), 0.0))), 10);
    mLineEnd();
    mPrintFrequencyLine(s.frequency != 0, s.frequency);
    mLineEnd();
}

// ---- the logistic regression table ----

void putNumbers(double b, double s, bool odds, double lr) {
    const double basis = isMissing(s) ? std::fabs(b) / 100.0 : std::max(s, std::fabs(b) / 100.0);
    INT4 D = decimalsFor(basis, 4);
    if (s == 0.0)
        D = std::min(D, 7);
    mLinePutFixed(b, 10, D);
    blank(1);
    mLinePutFixed(s, 10, D);
    blank(1);
    double z = (isMissing(s) || s == 0.0 || isMissing(b)) ? kMissingValue : b / s;
    double p = kMissingValue;
    if (lr >= 0.0) {
        z = lr;
        p = isMissing(lr) ? kMissingValue : mChiSqUpperTail(1, lr);
    } else if (!isMissing(z)) {
        p = mNormalTestP(z);
    }
    mLinePutFixed(z, 8, 2);
    blank(1);
    mLinePutFixed(p, 5, 3);
    if (odds) {
        const bool limits = !isMissing(s) && s > 0.0 && !isMissing(b);
        blank(1);
        mLinePutFixed(expOrMissing(b), 8, 2);
        blank(1);
        mLinePutFixed(limits ? expOrMissing(b - 1.96 * s) : kMissingValue, 8, 2);
        blank(1);
        mLinePutFixed(limits ? expOrMissing(b + 1.96 * s) : kMissingValue, 8, 2);
    }
    mLineEnd();
}

void putCasesUsed(const LogisticSettings& s, const LogisticModel& model) {
    mPrintCasesUsed(model.usedRows, model.rows, s.frequency != 0);
}

// Position in the fit's parameters of design column `column`, or -1 when it is not fitted.
INT4 parameterOf(const LogisticFit& fit, INT4 column) {
    if (fit.map.empty())
        return column < static_cast<INT4>(fit.theta.size()) ? column : -1;
    const auto at = std::find(fit.map.begin(), fit.map.end(), column);
    return at == fit.map.end() ? -1 : static_cast<INT4>(at - fit.map.begin());
}

// The two heading lines of the coefficient table, the label column d wider than 8: with the
// likelihood-ratio chi-squares (lrte) or the Z values, and with the odds ratios for the logit.
void putTableHeading(INT4 d, bool lrte, bool logit) {
    blank(d);
    if (lrte) {
        blank(36);
        mLinePutText("LR");
        blank(13);
    } else {
        blank(51);
    }
    if (logit)
        mLinePutText("Odds        95% CI");
    mLineEnd();
    mLinePutText("Predictor ");
    blank(d + 6);
    mLinePutText(lrte ? "Coef    SE Coef   Chi-Sq     P" : "Coef    SE Coef        Z     P");
    if (logit)
        mLinePutText("    Ratio    Lower    Upper");
    mLineEnd();
}

void putTable(const LogisticSettings& s, const LogisticModel& model, const LogisticFit& fit,
              const std::vector<double>& lr) {
    const bool logit = s.link == LINK_LOGIT;
    const bool lrte = !lr.empty();
    putCasesUsed(s, model);
    const INT4 n = static_cast<INT4>(fit.theta.size());
    mLinePageControl(n + 2);
    const std::size_t g = mLogisticLabelWidth(model);
    const INT4 d = static_cast<INT4>(g) - 8;
    line("Logistic Regression Table");
    putTableHeading(d, lrte, logit);
    auto numbers = [&](INT4 column, bool odds) {
        const INT4 i = parameterOf(fit, column);
        const double se = mStandardErrorOrMissing(fit.variance[i]);
        putNumbers(fit.theta[i], se, odds, lrte ? lr[i] : -1.0);
    };
    mLinePutText("Constant");
    blank(d + 2);
    numbers(0, false);
    INT4 column = 1;
    for (std::size_t t = 0; t < model.termNames.size(); ++t) {
        const INT4 first = column;
        column += model.termDf[t];
        if (parameterOf(fit, first) < 0)
            continue;
        mLinePutText(padded(model.termNames[t], g));
        blank(2);
        if (model.termHasFactor[t]) {
            mLineEnd();
            for (INT4 c = first; c < column; ++c) {
                mLinePutText(padded(" " + model.columns[c].label, g));
                blank(2);
                numbers(c, logit);
            }
        } else {
            numbers(first, logit);
        }
    }
    mLineEnd();
}

// ---- goodness of fit ----

void putObservedExpected(const LogisticSettings& s, const LogisticModel& model,
                         const std::vector<HosmerLemeshowGroup>& groups) {
    line("Table of Observed and Expected Frequencies:");
    line("(See Hosmer-Lemeshow Test for the Pearson Chi-Square Statistic)");
    mLineEnd();
    const std::string first = s.form != FORM_NONE ? "Success" : model.valueTexts[0];
    const std::string second = s.form != FORM_NONE ? "Failure" : model.valueTexts[1];
    const INT4 G = static_cast<INT4>(groups.size());
    double N = 0.0, events = 0.0;
    bool narrow = G <= 10;
    for (const HosmerLemeshowGroup& h : groups) {
        N += h.trials;
        events += h.observed;
        narrow = narrow && h.trials < 10000 && h.observed < 1000 && h.trials - h.observed < 1000 &&
                 h.expected < 1000 && h.trials - h.expected < 1000;
    }
    narrow = narrow && N < 100000 && events < 10000 && N - events < 10000;
    auto whole = [](double v) { return static_cast<INT4>(std::lround(v)); };
    if (narrow) {
        blank(3 * G + 6);
        line("Group");
        mLinePutText("Value    ");
        for (INT4 g = 1; g <= G; ++g) {
            mLinePutInteger(g, 3);
            blank(3);
        }
        line("Total");
        // a response value's label, its observed counts by group with their total, and its
        // expected counts
        auto valueRows = [&](const std::string& label, auto observed, auto expected, double total) {
            line(label);
            mLinePutText("  Obs    ");
            for (const HosmerLemeshowGroup& h : groups) {
                mLinePutInteger(whole(observed(h)), 3);
                blank(3);
            }
            blank(1);
            mLinePutInteger(whole(total), 4);
            mLineEnd();
            mLinePutText("  Exp    ");
            for (const HosmerLemeshowGroup& h : groups) {
                mLinePutFixed(expected(h), 5, 1);
                blank(1);
            }
            mLineEnd();
        };
        valueRows(
            first, [](const HosmerLemeshowGroup& h) { return h.observed; },
            [](const HosmerLemeshowGroup& h) { return h.expected; }, events);
        valueRows(
            second, [](const HosmerLemeshowGroup& h) { return h.trials - h.observed; },
            [](const HosmerLemeshowGroup& h) { return h.trials - h.expected; }, N - events);
        mLineEnd();
        mLinePutText("  Total ");
        for (const HosmerLemeshowGroup& h : groups) {
            mLinePutInteger(whole(h.trials), 4);
            blank(2);
        }
        blank(1);
        mLinePutInteger(whole(N), 5);
        mLineEnd();
    } else {
        if (s.form != FORM_NONE) {
            line("Success                 Failure");
        } else {
            mLinePutText("Value    ");
            mLinePutText(padded(first.substr(0, 20), 24));
            line(second);
        }
        line("Group    Observed    Expected    Observed    Expected       Total");
        INT4 g = 0;
        for (const HosmerLemeshowGroup& h : groups) {
            mLinePutInteger(++g, 5);
            blank(4);
            mLinePutInteger(whole(h.observed), 8);
            blank(2);
            mLinePutFixed(h.expected, 10, 1);
            blank(4);
            mLinePutInteger(whole(h.trials - h.observed), 8);
            blank(2);
            mLinePutFixed(h.trials - h.expected, 10, 1);
            blank(3);
            mLinePutInteger(whole(h.trials), 9);
            mLineEnd();
        }
        blank(7);
        line("----------");
        blank(7);
        mLinePutInteger(whole(N), 10);
        mLineEnd();
    }
    mLineEnd();
}

void putAssociation(const LogisticModel& model, const AssociationPairs& a) {
    const double pairs = a.concordant + a.discordant + a.ties;
    const INT4 w = pairs > 9999999999.0 ? 15 : 10;
    auto percent = [pairs](double v) { return pairs > 0.0 ? 100.0 * v / pairs : kMissingValue; };
    const double N = model.observations;
    const double somers = pairs > 0.0 ? (a.concordant - a.discordant) / pairs : kMissingValue;
    const double gamma = a.concordant + a.discordant > 0.0
                             ? (a.concordant - a.discordant) / (a.concordant + a.discordant)
                             : kMissingValue;
    const double tau = N > 1.0 ? (a.concordant - a.discordant) / (0.5 * N * (N - 1.0)) : kMissingValue;
    line("Measures of Association:");
    line("(Between the Response Variable and Predicted Probabilities)");
    mLineEnd();
    mLinePutText("Pairs ");
    blank(w);
    line("Number  Percent     Summary Measures");
    struct Row {
        const char* label;
        double count;
        const char* measure;
        double value;
        INT4 width;
    };
    const Row rows[] = {
        {"Concordant  ", a.concordant, "%     Somers' D          ", somers, 9},
        {"Discordant  ", a.discordant, "%     Goodman-Kruskal Gamma  ", gamma, 5},
        {"Ties        ", a.ties, "%     Kendall's Tau-a    ", tau, 9},
    };
    for (const Row& r : rows) {
        mLinePutText(r.label);
        mLinePutFixed(r.count, w, 0);
        blank(3);
        mLinePutFixed(percent(r.count), 5, 1);
        mLinePutText(r.measure);
        mLinePutFixed(r.value, r.width, 2);
        mLineEnd();
    }
    mLinePutText("Total");
    blank(7);
    mLinePutFixed(pairs, w, 0);
    blank(3);
    mLinePutFixed(100.0, 5, 1);
    mLinePutText("%");
    mLineEnd();
    mLineEnd();
    mLineEnd();
}

} // namespace

std::size_t mLogisticLabelWidth(const LogisticModel& model) {
    std::size_t g = 8;
    for (const std::string& name : model.termNames)
        g = std::max(g, name.size());
    for (const LogisticCoefficient& c : model.columns)
        if (!c.label.empty())
            g = std::max(g, c.label.size() + 1);
    return g;
}

void mPutLogisticRankDeficiency(const LogisticSettings&, const LogisticModel& model, INT4 column) {
    const INT4 term = model.columns[static_cast<std::size_t>(column)].term;
    const std::string name = term > 0 ? model.termNames[static_cast<std::size_t>(term - 1)] : "Constant";
    forcedLine("");
    mLinePutText("Rank deficiency caused by the term ");
    mLinePutText(padded(name, 8));
    mLineEndAsError();
    forcedLine("due to empty cells or collinearity.");
    forcedLine("");
    forcedLine("No storage of results or further analysis will be done.");
    forcedLine("");
    mQueueMessage(0, ERROR_MSG);
}

std::vector<std::size_t> mPatternsByProbability(const std::vector<double>& pi) {
    std::vector<std::size_t> order(pi.size());
    std::iota(order.begin(), order.end(), 0);
    if (std::any_of(pi.begin(), pi.end(), [](double p) { return std::isnan(p); })) {
        std::stable_sort(order.begin(), order.end(),
                         [&pi](std::size_t a, std::size_t b) { return pi[a] < pi[b]; });
        return order;
    }
    // keys of the probabilities' ordered bits and the pattern, sorted in place: equal
    // probabilities keep their order
    std::vector<OrderedKey> keys(pi.size());
    for (std::size_t i = 0; i < pi.size(); ++i)
        keys[i] = OrderedKey::of(mPatternKeyBits(pi[i]), static_cast<INT4>(i));
    mSortOrderedKeys(keys.data(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        order[i] = static_cast<std::size_t>(keys[i].place);
    return order;
}

std::vector<HosmerLemeshowGroup> mHosmerLemeshowGroups(const std::vector<LogisticPattern>& patterns,
                                                       const std::vector<double>& pi, INT4 G) {
    return mHosmerLemeshowGroups(patterns, pi, G, mPatternsByProbability(pi));
}

std::vector<HosmerLemeshowGroup> mHosmerLemeshowGroups(const std::vector<LogisticPattern>& patterns,
                                                       const std::vector<double>& pi, INT4 G,
                                                       const std::vector<std::size_t>& order) {
    double N = 0.0;
    for (const LogisticPattern& p : patterns)
        N += p.trials;
    std::vector<HosmerLemeshowGroup> groups;
    double C = 0.0;
    std::size_t i = 0;
    for (INT4 g = 1; i < order.size(); ++g) {
        const double target = std::max(std::floor(g * N / G), std::floor(N / G) + C);
        HosmerLemeshowGroup h;
        do {
            const LogisticPattern& p = patterns[order[i]];
            h.trials += p.trials;
            h.observed += p.events;
            h.expected += p.trials * pi[order[i]];
            C += p.trials;
            ++i;
        } while (i < order.size() && C < target);
        groups.push_back(h);
    }
    return groups;
}

AssociationPairs mAssociationPairs(const std::vector<LogisticPattern>& patterns,
                                   const std::vector<double>& pi) {
    return mAssociationPairs(patterns, pi, mPatternsByProbability(pi));
}

AssociationPairs mAssociationPairs(const std::vector<LogisticPattern>& patterns,
                                   const std::vector<double>& pi, const std::vector<std::size_t>& order) {
    std::vector<double> events, nonEvents;
    double first = 0.0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const LogisticPattern& p = patterns[order[k]];
        if (k == 0 || pi[order[k]] > first + 0.002) {
            first = pi[order[k]];
            events.push_back(0.0);
            nonEvents.push_back(0.0);
        }
        events.back() += p.events;
        nonEvents.back() += p.trials - p.events;
    }
    AssociationPairs a;
    double laterEvents = 0.0, laterNonEvents = 0.0;
    for (std::size_t g = events.size(); g-- > 0;) {
        a.ties += events[g] * nonEvents[g];
        a.concordant += nonEvents[g] * laterEvents;
        a.discordant += events[g] * laterNonEvents;
        laterEvents += events[g];
        laterNonEvents += nonEvents[g];
    }
    return a;
}

std::vector<double> mLogisticEventProbabilities(const LogisticModel& model, const LogisticFit& fit,
                                                INT4 link) {
    std::vector<double> pi;
    for (const LogisticPattern& p : model.patterns) {
        double eta = 0.0;
        for (std::size_t i = 0; i < fit.theta.size(); ++i)
            eta += p.x[fit.map.empty() ? i : static_cast<std::size_t>(fit.map[i])] * fit.theta[i];
        pi.push_back(mLogisticProbability(link, eta));
    }
    return pi;
}

void mPutLogisticHeader(const LogisticSettings& s, const LogisticModel& model) {
    if (s.brief <= 0)
        return;
    mLineEnd();
    if (s.kind != LOGISTIC_NOMINAL) {
        if (s.link == LINK_LOGIT)
            line("Link Function:  Logit");
        else
            line(s.link == LINK_NORMIT ? "Link Function:  Normit" : "Link Function:  Gompit");
        mLineEnd();
    }
    putResponseInformation(s, model);
}

namespace {

void putFactorInformation(const LogisticSettings& s, const LogisticModel& model) {
    if (s.brief < 3 || model.factorLevels.empty())
        return;
    line("Factor Information");
    mLineEnd();
    line("Factor     Levels  Values");
    for (std::size_t f = 0; f < model.factorLevels.size(); ++f) {
        const INT4 column = model.factorLevels[f].first;
        const std::vector<std::string>& levels = model.factorLevelTexts[f];
        mLinePutText(padded(mVariableName(COLUMN_VARIABLE, column), 10));
        mLinePutInteger(static_cast<INT4>(levels.size()), 6);
        blank(2);
        for (std::size_t l = 0; l < levels.size(); ++l) {
            if (l > 0)
                blank(1);
            mLinePutText(levels[l]);
        }
        mLineEnd();
    }
    mLineEnd();
}

// b' V^-1 b over the parameters `at` (positions in the fit), or missing when V is singular.
double waldStatistic(const LogisticFit& fit, const std::vector<INT4>& at) {
    const std::size_t n = fit.theta.size(), q = at.size();
    std::vector<double> V(q * q), b(q);
    for (std::size_t i = 0; i < q; ++i) {
        b[i] = fit.theta[static_cast<std::size_t>(at[i])];
        for (std::size_t j = 0; j < q; ++j)
            V[i * q + j] = fit.inverse[static_cast<std::size_t>(at[i]) * n + static_cast<std::size_t>(at[j])];
    }
    double w = 0.0;
    return mInverseQuadraticForm(V, b, 1e-14, w) ? w : kMissingValue;
}

void putStatisticLine(const std::string& name, std::size_t g, double statistic, INT4 df, bool& problem) {
    mLinePutText(padded(name, g));
    blank(1);
    if (isMissing(statistic)) {
        blank(9);
        mLinePutText("*");
        blank(1);
        mLinePutInteger(df, 5);
        blank(6);
        mLinePutText("*");
        problem = true;
    } else {
        mPrintLabelledCount(statistic, df, chiSqP(statistic, df));
        return;
    }
    mLineEnd();
}

// The tests of terms with more than one degree of freedom (BRIEF 3, models with factors).
// `first` gives the parameter of design column c of block `block`: first(block, c).
void putMultiDfTests(const LogisticSettings& s, const LogisticModel& model, const LogisticFit& fit,
                     const std::vector<double>& termLr,
                     const char* heading = "Tests for terms with more than 1 degree of freedom") {
    if (s.brief < 3 || s.maxIterations <= 0 || model.factorLevels.empty())
        return;
    bool any = false;
    for (INT4 df : model.termDf)
        any = any || df > 1;
    if (!any)
        return;
    line(heading);
    mLineEnd();
    if (fit.singular || fit.inverse.empty()) {
        mLinePutText("* Note * ");
        mLinePutText("Statistic ");
        mLinePutText("cannot be computed when the variance/covariance");
        mLineEndAsError();
        forcedLine("       * matrix of estimated coefficients does not exist.");
        forcedLine("");
        return;
    }
    std::size_t g = 8;
    for (const std::string& name : model.termNames)
        g = std::max(g, name.size());
    const INT4 k = static_cast<INT4>(model.values.size());
    const INT4 q = static_cast<INT4>(model.columns.size());
    bool problem = false;
    const bool lrte = !termLr.empty();
    // Parameter of design column c (from 1) in nominal block h, or of the cumulative model.
    auto parameter = [&](INT4 h, INT4 c) -> INT4 {
        if (s.kind == LOGISTIC_NOMINAL)
            return h * q + c;
        const INT4 column = s.kind == LOGISTIC_ORDINAL ? k - 2 + c : c;
        if (fit.map.empty())
            return column;
        const auto at = std::find(fit.map.begin(), fit.map.end(), c);
        return at == fit.map.end() ? -1 : static_cast<INT4>(at - fit.map.begin());
    };
    auto termLines = [&](INT4 h) {
        INT4 column = 1;
        for (std::size_t t = 0; t < model.termNames.size(); ++t) {
            const INT4 start = column;
            column += model.termDf[t];
            if (model.termDf[t] <= 1 || parameter(h, start) < 0)
                continue;
            if (lrte) {
                putStatisticLine(model.termNames[t], g, termLr[t], model.termDf[t], problem);
                continue;
            }
            std::vector<INT4> at;
            for (INT4 c = start; c < column; ++c)
                at.push_back(parameter(h, c));
            putStatisticLine(model.termNames[t], g, waldStatistic(fit, at), model.termDf[t], problem);
        }
    };
    mLinePutText("Term");
    blank(static_cast<INT4>(g) - 8);
    if (s.kind == LOGISTIC_NOMINAL) {
        line("       Chi-Square    DF      P");
        for (INT4 h = 0; h + 1 < k; ++h) {
            mLinePutText("Logit " + std::to_string(h + 1) + ": (");
            mLinePutText(model.valueTexts[static_cast<std::size_t>(h) + 1]);
            mLinePutText("/");
            mLinePutText(model.valueTexts[0]);
            line(")");
            termLines(h);
        }
    } else {
        mLinePutText(lrte ? "              LR     " : "      Chi-Square    ");
        line("DF      P");
        termLines(0);
    }
    if (problem) {
        forcedLine("* Note * Problems calculating at least one multiple ");
        forcedLine("       * degree of freedom test. ");
        forcedLine("");
    }
    mLineEnd();
}

// Brown's general and symmetric alternatives (binary, logit).
void putBrown(const LogisticModel& model, const LogisticFit& fit, const std::vector<double>& pi) {
    if (fit.singular || fit.inverse.empty()) {
        mLinePutText("* Note * ");
        mLinePutText("Brown");
        mLinePutText(" statistic ");
        mLinePutText("cannot be computed when the variance/covariance");
        mLineEndAsError();
        forcedLine("       * matrix of estimated coefficients does not exist.");
        forcedLine("");
        return;
    }
    const std::size_t n = fit.theta.size();
    double s1 = 0.0, s2 = 0.0, c11 = 0.0, c22 = 0.0, c12 = 0.0;
    std::vector<double> u1(n, 0.0), u2(n, 0.0);
    for (std::size_t i = 0; i < model.patterns.size(); ++i) {
        const LogisticPattern& p = model.patterns[i];
        const double w = p.trials * pi[i] * (1.0 - pi[i]);
        const double a = std::log(pi[i]) / (1.0 - pi[i]) + 1.0;
        const double b = std::log(1.0 - pi[i]) / pi[i] + 1.0;
        const double r = p.events - p.trials * pi[i];
        s1 += a * r;
        s2 -= b * r;
        c11 += a * a * w;
        c22 += b * b * w;
        c12 -= a * b * w;
        for (std::size_t j = 0; j < n; ++j) {
            const double x = p.x[fit.map.empty() ? j : static_cast<std::size_t>(fit.map[j])];
            u1[j] += a * w * x;
            u2[j] -= b * w * x;
        }
    }
    double q11 = 0.0, q22 = 0.0, q12 = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const double v = fit.inverse[i * n + j];
            q11 += u1[i] * v * u1[j];
            q22 += u2[i] * v * u2[j];
            q12 += u1[i] * v * u2[j];
        }
    const double A11 = c11 - q11, A22 = c22 - q22, A12 = c12 - q12;
    const double det = A11 * A22 - A12 * A12;
    if (!(std::fabs(det) > 1e-14 * (std::fabs(A11 * A22) + A12 * A12)) || !std::isfinite(det)) {
        forcedLine("");
        forcedLine("* Note * Problems calculating Brown goodness-of-fit test.");
        forcedLine("       * The inverse in the Brown statistic cannot be computed.");
        return;
    }
    const double general = (A22 * s1 * s1 - 2.0 * A12 * s1 * s2 + A11 * s2 * s2) / det;
    const double symmetric = (s1 + s2) * (s1 + s2) / (A11 + A22 + 2.0 * A12);
    line("Brown:");
    putStatisticRow("General Alternative", general, 2);
    putStatisticRow("Symmetric Alternative", symmetric, 1);
}

} // namespace

void mPutLogisticTable(const LogisticSettings& s, const LogisticModel& model, const LogisticFit& fit,
                       const std::vector<double>& lrChiSquare, const std::vector<double>& termLr) {
    if (s.brief <= 0)
        return;
    putFactorInformation(s, model);
    if (s.maxIterations > 0)
        putTable(s, model, fit, lrChiSquare);
    putMultiDfTests(s, model, fit, termLr);
}

void mPutBinaryFitSummary(const LogisticSettings& s, const LogisticModel& model, const LogisticFit& fit,
                          std::string_view firstLine) {
    const INT4 n = static_cast<INT4>(fit.theta.size());
    const INT4 P = static_cast<INT4>(model.patterns.size());
    const bool fixed = s.maxIterations == 0 && s.start != 0;
    if (s.brief > 0) {
        if (firstLine.empty()) {
            mLinePutText("Log-Likelihood = ");
            mLinePutFixed(fit.ll, 0, 3);
            mLineEnd();
        } else {
            line(firstLine);
        }
        putSlopesTest(fit, n - 1);
    }
    if (s.brief < 2)
        return;
    const std::vector<double> pi = mLogisticEventProbabilities(model, fit, s.link);
    double pearson = 0.0, deviance = 0.0;
    for (std::size_t i = 0; i < model.patterns.size(); ++i) {
        const LogisticPattern& p = model.patterns[i];
        const BinomialResiduals r = mBinomialResiduals(p.events, p.trials, pi[i]);
        pearson += r.pearson * r.pearson;
        deviance += 2.0 * std::fabs(r.half);
    }
    const std::vector<std::size_t> order = mPatternsByProbability(pi);
    const std::vector<HosmerLemeshowGroup> groups =
        mHosmerLemeshowGroups(model.patterns, pi, s.groups, order);
    double hl = 0.0;
    for (const HosmerLemeshowGroup& h : groups)
        hl += (h.observed - h.expected) * (h.observed - h.expected) /
              (h.expected * (1.0 - h.expected / h.trials));
    const INT4 gstar = static_cast<INT4>(groups.size());
    if (P > n || fixed) {
        line("Goodness-of-Fit Tests");
        mLineEnd();
        line("Method                Chi-Square    DF      P");
        putStatisticRow("Pearson", pearson, fixed ? P : P - n);
        putStatisticRow("Deviance", deviance, fixed ? P : P - n);
        putStatisticRow("Hosmer-Lemeshow", hl, fixed ? gstar : gstar - 2);
        if (s.link == LINK_LOGIT && s.brief >= 3 && P > n)
            putBrown(model, fit, pi);
        if (s.link != LINK_LOGIT)
            mLineEnd();
    } else {
        forcedLine("* NOTE * No goodness of fit tests performed. ");
        forcedLine("       * The model uses all degrees of freedom.");
        forcedLine("");
    }
    if (P > n) {
        mLineEnd();
        putObservedExpected(s, model, groups);
    }
    putAssociation(model, mAssociationPairs(model.patterns, pi, order));
}

namespace {

// The term rows of one block of coefficients: design column c has parameter first + c - 1.
// Likelihood-ratio chi-squares of the coefficients of the table being printed (LRTE), else empty.
std::vector<double> g_tableLr;

void putTermRows(const LogisticModel& model, const LogisticFit& fit, INT4 first, std::size_t g, bool odds) {
    auto numbers = [&](INT4 column) {
        const std::size_t i = static_cast<std::size_t>(first + column - 1);
        const double se = mStandardErrorOrMissing(fit.variance[i]);
        putNumbers(fit.theta[i], se, odds, g_tableLr.empty() ? -1.0 : g_tableLr[i]);
    };
    INT4 column = 1;
    for (std::size_t t = 0; t < model.termNames.size(); ++t) {
        const INT4 start = column;
        column += model.termDf[t];
        // A term held out of the model (selection) is not listed.
        const std::size_t at = static_cast<std::size_t>(first + start - 1);
        if (!fit.fixed.empty() && fit.fixed[at])
            continue;
        mLinePutText(padded(model.termNames[t], g));
        blank(2);
        if (model.termHasFactor[t]) {
            mLineEnd();
            for (INT4 c = start; c < column; ++c) {
                mLinePutText(padded(" " + model.columns[static_cast<std::size_t>(c)].label, g));
                blank(2);
                numbers(c);
            }
        } else {
            numbers(start);
        }
    }
}

double seOf(const LogisticFit& fit, std::size_t i) {
    return mStandardErrorOrMissing(fit.variance[i]);
}

std::string logitLabel(INT4 j, INT4 k) {
    std::string text = k > 100 ? "Logit:  " : "Logit " + std::to_string(j) + ": ";
    if (k > 10 && k <= 100 && j < 10)
        text = "Logit  " + std::to_string(j) + ": ";
    return text;
}

} // namespace

namespace {

void putMultinomialTable(const LogisticSettings& s, const LogisticModel& model, const LogisticFit& fit) {
    const INT4 k = static_cast<INT4>(model.values.size());
    const bool logit = s.link == LINK_LOGIT;
    putCasesUsed(s, model);
    mLinePageControl(static_cast<INT4>(fit.theta.size()) + 2);
    const std::size_t g = mLogisticLabelWidth(model);
    const INT4 d = static_cast<INT4>(g) - 8;
    line("Logistic Regression Table");
    if (s.kind == LOGISTIC_ORDINAL) {
        putTableHeading(d, !g_tableLr.empty(), logit);
        for (INT4 j = 1; j < k; ++j) {
            mLinePutText("Const(");
            mLinePutInteger(j, k <= 10 ? 1 : 2);
            mLinePutText(")");
            blank(d + (k > 10 && j >= 10 ? 1 : 2));
            putNumbers(fit.theta[static_cast<std::size_t>(j) - 1], seOf(fit, static_cast<std::size_t>(j) - 1),
                       false, g_tableLr.empty() ? -1.0 : g_tableLr[static_cast<std::size_t>(j) - 1]);
        }
        putTermRows(model, fit, k - 1, g, logit);
        mLineEnd();
        return;
    }
    const INT4 q = static_cast<INT4>(model.columns.size());
    blank(d);
    line("                                                  Odds         95% CI");
    mLinePutText("Predictor ");
    if (g > 8)
        blank(d);
    line("      Coef    SE Coef        Z     P    Ratio    Lower    Upper");
    for (INT4 j = 1; j < k; ++j) {
        if (j > 1)
            mLineEnd();
        mLinePutText(logitLabel(j, k));
        mLinePutText("(");
        mLinePutText(model.valueTexts[static_cast<std::size_t>(j)]);
        mLinePutText("/");
        mLinePutText(model.valueTexts[0]);
        mLinePutText(")");
        mLineEnd();
        const std::size_t first = static_cast<std::size_t>((j - 1) * q);
        mLinePutText("Constant ");
        blank(d + 1);
        putNumbers(fit.theta[first], seOf(fit, first), false, -1.0);
        putTermRows(model, fit, static_cast<INT4>(first) + 1, g, true);
    }
    mLineEnd();
}

} // namespace

void mPutMultinomialTable(const LogisticSettings& s, const LogisticModel& model, const LogisticFit& fit,
                          const std::vector<double>& lrChiSquare, const std::vector<double>& termLr) {
    if (s.brief <= 0)
        return;
    putFactorInformation(s, model);
    if (s.maxIterations <= 0)
        return;
    g_tableLr = lrChiSquare;
    putMultinomialTable(s, model, fit);
    g_tableLr.clear();
    putMultiDfTests(s, model, fit, termLr);
}

void mPutMultinomialFitSummary(const LogisticSettings& s, const LogisticModel& model,
                               const LogisticFit& fit) {
    // The parameters estimated: those held at 0 by a selection do not count.
    const INT4 n = static_cast<INT4>(
        fit.theta.size() - static_cast<std::size_t>(std::count(fit.fixed.begin(), fit.fixed.end(), true)));
    const INT4 k = static_cast<INT4>(model.values.size());
    const INT4 P = static_cast<INT4>(model.cellPatterns.size());
    const bool fixed = s.maxIterations == 0 && s.start != 0;
    if (s.brief > 0) {
        mLinePutText("Log-likelihood = ");
        mLinePutFixed(fit.ll, 0, 3);
        mLineEnd();
        putSlopesTest(fit, n - k + 1);
    }
    if (s.brief < 2)
        return;
    double pearson = 0.0, deviance = 0.0;
    std::vector<std::vector<double>> cumulative;
    for (const LogisticCellPattern& p : model.cellPatterns) {
        const std::vector<double> pi = mCellProbabilities(s.kind, s.link, k, p.x, fit.theta);
        for (INT4 j = 0; j < k; ++j) {
            const double y = p.counts[static_cast<std::size_t>(j)],
                         mp = p.trials * pi[static_cast<std::size_t>(j)];
            pearson += (y - mp) * (y - mp) / mp;
            if (y > 0.0)
                deviance += 2.0 * y * std::log(y / mp);
        }
        if (s.kind == LOGISTIC_ORDINAL)
            cumulative.push_back(mCumulativeProbabilities(s.link, k, p.x, fit.theta));
    }
    const INT4 cellsDf = P * (k - 1);
    if (cellsDf > n || fixed) {
        line("Goodness-of-Fit Tests");
        mLineEnd();
        line("Method                Chi-Square    DF      P");
        putStatisticRow("Pearson", pearson, fixed ? cellsDf : cellsDf - n);
        putStatisticRow("Deviance", deviance, fixed ? cellsDf : cellsDf - n);
        mLineEnd();
    } else {
        forcedLine("* NOTE * No goodness of fit tests performed. ");
        forcedLine("       * The model uses all degrees of freedom.");
        forcedLine("");
    }
    if (s.kind != LOGISTIC_ORDINAL)
        return;
    // Each split j: the observations of value j against those above it, keyed by P(value <= j).
    AssociationPairs total;
    for (INT4 j = 0; j + 1 < k; ++j) {
        std::vector<LogisticPattern> split;
        std::vector<double> key;
        for (std::size_t i = 0; i < model.cellPatterns.size(); ++i) {
            const LogisticCellPattern& p = model.cellPatterns[i];
            double above = 0.0;
            for (INT4 l = j + 1; l < k; ++l)
                above += p.counts[static_cast<std::size_t>(l)];
            const double at = p.counts[static_cast<std::size_t>(j)];
            split.push_back({{}, at + above, at, p.firstRow});
            key.push_back(cumulative[i][static_cast<std::size_t>(j)]);
        }
        const AssociationPairs a = mAssociationPairs(split, key);
        total.concordant += a.concordant;
        total.discordant += a.discordant;
        total.ties += a.ties;
    }
    putAssociation(model, total);
}

void mPutLogisticResponseInformation(const LogisticSettings& s, const LogisticModel& model) {
    putResponseInformation(s, model);
}

void mPutLogisticFactorInformation(const LogisticSettings& s, const LogisticModel& model) {
    LogisticSettings shown = s;
    shown.brief = 3;
    putFactorInformation(shown, model);
}

void mPutObservedExpectedTable(const LogisticSettings& s, const LogisticModel& model,
                               const std::vector<HosmerLemeshowGroup>& groups) {
    putObservedExpected(s, model, groups);
}

void mPutLogisticMultiDfTests(const LogisticSettings& s, const LogisticModel& model, const LogisticFit& fit,
                              const char* heading) {
    putMultiDfTests(s, model, fit, {}, heading);
}
