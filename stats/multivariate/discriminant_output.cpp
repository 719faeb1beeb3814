// The printed output of DISC: heading, group table, classification summaries, distances,
// linear discriminant functions, means, standard deviations, covariance matrices and the list of
// (mis)classified observations at the command's BRIEF level; and the classification of test
// observations with its table.
#include "base/resource_text.h"
#include "columns/engine_utilities.h"
#include "columns/field_formats.h"
#include "messages/message_ids.h"
#include "numeric/guarded.h"
#include "numeric/vecmat.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/variable_kind.h"
#include "stats/multivariate/discriminant.h"
#include "stats/multivariate/multivariate_support.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using DiscriminantOutputVec = std::vector<double>;

INT4 width() {
    return g_OutputState.iOutputWidth;
}

INT4 discriminantOutputDecimalsFor(double x, INT4 significant) {
    INT4 integerDigits = 1, decimals = 0;
    mFormatNumberEngine(x, significant, integerDigits, decimals);
    return decimals;
}

// Number width and decimals of a table from its largest and smallest value.
void tableFormat(double largest, double smallest, INT4& w, INT4& d) {
    INT4 a = 1, d1 = 0, unused = 1, d2 = 0;
    mFormatNumberEngine(largest, 6, a, d1);
    mFormatNumberEngine(smallest, 4, unused, d2);
    d = std::min({d2, 8, d1});
    w = d >= 1 ? a + d + 2 : a + 1;
    w = std::clamp<INT4>(w, 8, 11);
}

// Group k's label without trailing blanks, right-justified in `columns`.
void putGroupHeading(const DiscriminantFit& f, INT4 k, INT4 columns) {
    std::string label = mGroupLabel(f, k);
    while (!label.empty() && label.back() == ' ')
        label.pop_back();
    mLineSkip(std::max<INT4>(0, columns - static_cast<INT4>(label.size())));
    mLinePutText(label);
}

void putGroupRowLabel(const DiscriminantFit& f, INT4 k) {
    mLinePutString(8, mGroupLabel(f, k));
}

void heading(const DiscriminantFit&, const DiscriminantSettings& s) {
    mLineEnd();
    mLinePutText(s.method == DISC_LINEAR ? "Linear Method for Response:  "
                                         : "Quadratic Method for Response:  ");
    mLineSkip(1);
    mPutVariableNameField(s.response);
    mLineEnd();
    mLinePutText("Predictors:  ");
    const INT4 nameWidth = mVariableNameWidth(s.predictors);
    for (const INT4 column : s.predictors) {
        std::string name = mColumnNameAt(column, nameWidth, 0);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        mLinePutText(name);
        mLineSkip(2);
    }
    mLineEnd();
    mLineEnd();
}

void groupTable(const DiscriminantFit& f, const DiscriminantSettings& s) {
    const INT4 per = std::max<INT4>(1, (width() - 5) / 9);
    for (INT4 first = 1; first <= f.g; first += per) {
        const INT4 last = std::min(f.g, first + per - 1);
        mLinePutText("Group");
        for (INT4 k = first; k <= last; ++k)
            putGroupHeading(f, k, 9);
        mLineEnd();
        mLinePutText("Count");
        for (INT4 k = first; k <= last; ++k)
            mLinePutInteger(f.counts[static_cast<std::size_t>(k - 1)], 9);
        mLineEnd();
        if (!s.priors.empty()) {
            mLinePutText("Prior");
            for (INT4 k = first; k <= last; ++k)
                mLinePutFixed(f.priors[static_cast<std::size_t>(k - 1)], 9, 3);
            mLineEnd();
        }
        if (last < f.g)
            mLineEnd();
    }
    if (f.m != 0) {
        mLineEnd();
        mPutCasesUsedLine(f.N, f.m);
    }
}

// The proportion correct of a table (also the value the output levels look at).
double proportionCorrect(const DiscriminantFit& f, const std::vector<INT4>& T) {
    INT4 total = 0, correct = 0;
    for (INT4 k = 0; k < f.g; ++k) {
        total += f.counts[static_cast<std::size_t>(k)];
        correct += T[static_cast<std::size_t>(k * (f.g + 1))];
    }
    return static_cast<double>(correct) / total;
}

void classificationSummary(const DiscriminantFit& f, const std::vector<INT4>& T, const char* title,
                           bool roundToOne) {
    const INT4 g = f.g;
    const auto G = static_cast<std::size_t>(g);
    mLinePageControl(g + 8);
    mLineEnd();
    mLinePutText(title);
    mLineEnd();
    const INT4 per = std::max<INT4>(1, (width() - 9) / 9);
    for (INT4 first = 1; first <= g; first += per) {
        const INT4 last = std::min(g, first + per - 1);
        if (first > 1)
            mLinePageControl(g + 6);
        mLineEnd();
        mLinePutText("Put into     ....True Group....");
        mLineEnd();
        mLinePutText("Group    ");
        for (INT4 c = first; c <= last; ++c)
            putGroupHeading(f, c, 9);
        mLineEnd();
        for (INT4 r = 1; r <= g; ++r) {
            putGroupRowLabel(f, r);
            mLineSkip(1);
            for (INT4 c = first; c <= last; ++c)
                mLinePutInteger(T[static_cast<std::size_t>(c - 1) + static_cast<std::size_t>(r - 1) * G], 9);
            mLineEnd();
        }
        mLinePutText("Total N  ");
        for (INT4 c = first; c <= last; ++c)
            mLinePutInteger(f.counts[static_cast<std::size_t>(c - 1)], 9);
        mLineEnd();
        mLinePutText("N Correct");
        for (INT4 c = first; c <= last; ++c)
            mLinePutInteger(T[static_cast<std::size_t>(c - 1) * (G + 1)], 9);
        mLineEnd();
        mLinePutText("Proportion");
        for (INT4 c = first; c <= last; ++c) {
            mLinePutFixed(static_cast<double>(T[static_cast<std::size_t>(c - 1) * (G + 1)]) /
                              f.counts[static_cast<std::size_t>(c - 1)],
                          8, 3);
            mLineSkip(1);
        }
        mLineEnd();
    }
    INT4 total = 0, correct = 0;
    for (INT4 k = 0; k < g; ++k) {
        total += f.counts[static_cast<std::size_t>(k)];
        correct += T[static_cast<std::size_t>(k) * (G + 1)];
    }
    double proportion = static_cast<double>(correct) / total;
    if (roundToOne && proportion > 0.9999 && proportion < 1.0001)
        proportion = 1.0;
    mLineEnd();
    mLinePutText("N =");
    mLinePutInteger(total, 5);
    mLineSkip(5);
    mLinePutText("N Correct =");
    mLinePutInteger(correct, 5);
    mLineSkip(5);
    mLinePutText("Proportion Correct =");
    mLinePutFixed(proportion, 6, 3);
    mLineEnd();
}

void groupDistances(const DiscriminantFit& f, const DiscriminantSettings& s) {
    const INT4 g = f.g;
    const auto G = static_cast<std::size_t>(g);
    double lo = 0.0, hi = 0.0;
    mMinMaxIgnoringMissing(f.distances.data(), g * g, lo, hi);
    INT4 w = 8, d = 0;
    tableFormat(hi, lo, w, d);
    const INT4 per = std::max<INT4>(1, (width() - 8) / (w + 1));
    for (INT4 first = 1; first <= g; first += per) {
        const INT4 last = std::min(g, first + per - 1);
        mLinePageControl(g + 3);
        mLineEnd();
        if (s.method == DISC_LINEAR) {
            mLinePutText("Squared Distance Between Groups");
            mLineEnd();
            mLineSkip(8);
        } else {
            mLinePutText("From    Generalized Squared Distance to Group");
            mLineEnd();
            mLinePutText("Group   ");
        }
        for (INT4 c = first; c <= last; ++c)
            putGroupHeading(f, c, w + 1);
        mLineEnd();
        for (INT4 r = 1; r <= g; ++r) {
            putGroupRowLabel(f, r);
            for (INT4 c = first; c <= last; ++c) {
                mLineSkip(1);
                mLinePutFixed(
                    f.distances[static_cast<std::size_t>(c - 1) + static_cast<std::size_t>(r - 1) * G], w, d);
            }
            mLineEnd();
        }
    }
}

void discriminantFunctions(const DiscriminantFit& f, const DiscriminantSettings& s) {
    const INT4 g = f.g, p = f.p;
    const auto P = static_cast<std::size_t>(p);
    double largest = 0.0;
    for (const double v : f.functions)
        largest = std::max(largest, std::fabs(v));
    INT4 a = 1, d = 0;
    mFormatNumberEngine(largest, 5, a, d);
    INT4 w = d >= 1 ? a + d + 2 : a + 1;
    w = std::clamp<INT4>(w, 8, 11);
    const INT4 nameWidth = mVariableNameWidth(s.predictors);
    const INT4 per = std::max<INT4>(1, (width() - nameWidth) / (w + 1));
    for (INT4 first = 1; first <= g; first += per) {
        const INT4 last = std::min(g, first + per - 1);
        mLinePageControl(p + 4);
        mLineEnd();
        mLinePutText("Linear Discriminant Function for Group");
        mLineEnd();
        mLineSkip(nameWidth);
        for (INT4 c = first; c <= last; ++c)
            putGroupHeading(f, c, w + 1);
        mLineEnd();
        mLinePutString(8, "Constant");
        mLineSkip(nameWidth - 8);
        for (INT4 c = first; c <= last; ++c) {
            mLineSkip(1);
            mLinePutFixed(f.functions[P + static_cast<std::size_t>(c - 1) * (P + 1)], w, d);
        }
        mLineEnd();
        // A coefficient that the decimals of the largest value would print as 0 (a predictor
        // on a large scale beside a large constant) keeps 3 significant digits of its own.
        for (std::size_t j = 0; j < P; ++j) {
            mLinePutText(mColumnNameAt(s.predictors[j], nameWidth, 0));
            for (INT4 c = first; c <= last; ++c) {
                mLineSkip(1);
                mLinePutNonzero(f.functions[j + static_cast<std::size_t>(c - 1) * (P + 1)], w, d);
            }
            mLineEnd();
        }
    }
}

// The means (stdev false) or standard deviations table, the pooled column first.
void meansOrDeviations(const DiscriminantFit& f, const DiscriminantSettings& s, bool stdev) {
    const INT4 g = f.g, p = f.p;
    const auto P = static_cast<std::size_t>(p);
    const INT4 nameWidth = mVariableNameWidth(s.predictors);
    const INT4 q = std::max<INT4>(2, (width() - nameWidth) / 9);
    const INT4 blocks = (g + q) / q;
    for (INT4 b = 1; b <= blocks; ++b) {
        const INT4 first = b == 1 ? 1 : (b - 1) * q;
        const INT4 last = std::min(g, b * q - 1);
        mLinePageControl(p + 3);
        mLineEnd();
        mLinePutText("Variable");
        mLineSkip(nameWidth - 8);
        if (b == 1)
            mLinePutText(stdev ? "   Pooled    StDev for Group" : "   Pooled    Means for Group");
        else
            mLinePutText(stdev ? "    StDev for Group" : "    Means for Group");
        mLineEnd();
        mLineSkip(nameWidth);
        if (b == 1)
            mLinePutText(stdev ? "    StDev" : "     Mean");
        for (INT4 k = first; k <= last; ++k)
            putGroupHeading(f, k, 9);
        mLineEnd();
        // A coefficient that the decimals of the largest value would print as 0 (a predictor
        // on a large scale beside a large constant) keeps 3 significant digits of its own.
        for (std::size_t j = 0; j < P; ++j) {
            mLinePutText(mColumnNameAt(s.predictors[j], nameWidth, 0));
            const double pooled = stdev ? std::sqrt(f.S[j + j * P]) : f.mean[j];
            const INT4 d = stdev ? discriminantOutputDecimalsFor(pooled, 4)
                                 : std::min<INT4>(5, discriminantOutputDecimalsFor(pooled, 5));
            if (b == 1) {
                mLineSkip(1);
                mLinePutFixed(pooled, 8, d);
            }
            for (INT4 k = first; k <= last; ++k) {
                const auto K = static_cast<std::size_t>(k - 1);
                const double v = stdev ? std::sqrt(f.Sk[K * P * P + j + j * P]) : f.means[j + K * P];
                mLineSkip(1);
                mLinePutFixed(v, 8, d);
            }
            mLineEnd();
        }
    }
}

// The lower triangle of a covariance matrix in blocks of predictor columns.
void covarianceBlocks(const DiscriminantFit& f, const DiscriminantSettings& s, const double* S, INT4 w,
                      INT4 d) {
    const INT4 p = f.p;
    const auto P = static_cast<std::size_t>(p);
    // names alike in 8 characters print whole enough to tell apart, the cells as wide as they
    const INT4 nameWidth = mVariableNameWidth(s.predictors);
    w = std::max(w, nameWidth);
    const INT4 per = std::max<INT4>(1, (width() - nameWidth) / (w + 1));
    for (INT4 first = 1; first <= p; first += per) {
        const INT4 last = std::min(p, first + per - 1);
        if (first > 1)
            mLinePageControl(p + 1);
        mLineSkip(nameWidth);
        for (INT4 j = first; j <= last; ++j) {
            mLineSkip(w + 1 - nameWidth);
            std::string name = mColumnNameAt(s.predictors[static_cast<std::size_t>(j - 1)], nameWidth, 0);
            std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
            mLineSkip(nameWidth - static_cast<INT4>(trimmed.size()));
            mLinePutText(trimmed);
        }
        mLineEnd();
        for (INT4 i = first; i <= p; ++i) {
            mLinePutText(mColumnNameAt(s.predictors[static_cast<std::size_t>(i - 1)], nameWidth, 0));
            for (INT4 j = first; j <= last && j <= i; ++j) {
                mLineSkip(1);
                mLinePutFixed(S[static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(i - 1) * P], w, d);
            }
            mLineEnd();
        }
        if (last < p)
            mLineEnd();
    }
}

void absoluteRange(const double* v, std::size_t n, double& largest, double& smallest) {
    largest = 0.0;
    smallest = 1e300;
    for (std::size_t i = 0; i < n; ++i) {
        largest = std::max(largest, std::fabs(v[i]));
        smallest = std::min(smallest, std::fabs(v[i]));
    }
}

void covariances(const DiscriminantFit& f, const DiscriminantSettings& s) {
    const INT4 p = f.p;
    const auto PP = static_cast<std::size_t>(p) * static_cast<std::size_t>(p);
    mLinePageControl(p + 3);
    mLineEnd();
    mLinePutText("Pooled Covariance Matrix");
    mLineEnd();
    double largest = 0.0, smallest = 0.0;
    INT4 w = 8, d = 0;
    absoluteRange(f.S.data(), PP, largest, smallest);
    tableFormat(largest, smallest, w, d);
    covarianceBlocks(f, s, f.S.data(), w, d);
    absoluteRange(f.Sk.data(), f.Sk.size(), largest, smallest);
    tableFormat(largest, smallest, w, d);
    for (INT4 k = 1; k <= f.g; ++k) {
        mLinePageControl(p + 3);
        mLineEnd();
        mLinePutText("Covariance Matrix for Group ");
        mLinePutString(8, mGroupLabel(f, k));
        mLineEnd();
        covarianceBlocks(f, s, &f.Sk[static_cast<std::size_t>(k - 1) * PP], w, d);
    }
}

void observationList(const DiscriminantFit& f, const DiscriminantSettings& s) {
    const INT4 g = f.g;
    const auto G = static_cast<std::size_t>(g);
    const bool x = s.xval;
    mLinePageControl(g + 5);
    mLineEnd();
    mLinePutText(s.level >= 4 ? "Summary of Classified Observations"
                              : "Summary of Misclassified Observations");
    mLineEnd();
    mLineEnd();
    if (!x) {
        mLinePutText("Observation     True     Pred    Group     Squared   Probability");
        mLineEnd();
        mLinePutText("               Group    Group             Distance");
        mLineEnd();
    } else {
        mLinePutText("Observation    True     Pred    X-val    Group    Squared Distance   Probability");
        mLineEnd();
        mLinePutText("              Group    Group    Group               Pred     X-val    Pred X-val");
        mLineEnd();
    }
    // each group's label as putGroupHeading puts it, taken once for the whole list
    std::vector<std::string> labels(G + 1);
    for (INT4 k = 1; k <= g; ++k) {
        std::string label = mGroupLabel(f, k);
        while (!label.empty() && label.back() == ' ')
            label.pop_back();
        labels[static_cast<std::size_t>(k)] = std::move(label);
    }
    auto heading = [&](INT4 k, INT4 columns) {
        if (k < 1 || k > g) {
            putGroupHeading(f, k, columns);
            return;
        }
        const std::string& label = labels[static_cast<std::size_t>(k)];
        mLineSkip(std::max<INT4>(0, columns - static_cast<INT4>(label.size())));
        mLinePutText(label);
    };
    bool firstRow = true;
    for (INT4 i = 1; i <= f.n; ++i) {
        const auto I = static_cast<std::size_t>(i - 1);
        const INT4 truth = f.group[I];
        if (truth == 0)
            continue;
        const bool wrong = f.predicted[I] != truth || (x && f.xpredicted[I] != truth);
        if (!wrong && s.level < 4)
            continue;
        if (!firstRow)
            mLinePageControl(g);
        firstRow = false;
        mLinePutInteger(i, 5);
        mLinePutText(wrong ? (x ? " **" : " ** ") : (x ? "   " : "    "));
        heading(truth, 11);
        heading(f.predicted[I], 9);
        if (x)
            heading(f.xpredicted[I], 9);
        const double* D = &f.D[I * G];
        const double* Dx = x ? &f.Dx[I * G] : nullptr;
        double lo = D[0], hi = D[0];
        for (std::size_t k = 0; k < G; ++k) {
            lo = std::min(lo, D[k]);
            hi = std::max(hi, D[k]);
            if (x) {
                lo = std::min(lo, Dx[k]);
                hi = std::max(hi, Dx[k]);
            }
        }
        const INT4 d =
            std::min({discriminantOutputDecimalsFor(lo, 4), 6, discriminantOutputDecimalsFor(hi, 6)});
        for (INT4 c = 1; c <= g; ++c) {
            const auto C = static_cast<std::size_t>(c - 1);
            if (c > 1)
                mLineSkip(x ? 37 : 29);
            heading(c, 9);
            mLineSkip(1);
            mLinePutFixed(D[C], x ? 9 : 11, d);
            if (x) {
                mLineSkip(1);
                mLinePutFixed(Dx[C], 9, d);
                mLinePutFixed(f.P[I * G + C], 8, 2);
                mLinePutFixed(f.Px[I * G + C], 6, 2);
            } else {
                mLinePutFixed(f.P[I * G + C], 14, 3);
            }
            mLineEnd();
        }
    }
}

} // namespace

namespace {

std::string formattedGroupLabel(const DiscriminantFit& f, INT4 k, const CmFieldFormat& format) {
    std::string field(8, ' ');
    mPutFormattedValue(g_DiscriminantSettings.response, k, f.levels - 1, field.data(), 8, JUSTIFY_LEFT, 0,
                       format, g_CellStore);
    return field;
}

} // namespace

std::string mGroupLabel(const DiscriminantFit& f, INT4 k) {
    if (k >= 1 && static_cast<std::size_t>(k) <= f.labels.size())
        return f.labels[static_cast<std::size_t>(k - 1)];
    CmFieldFormat format{};
    mGetVariableFormat(g_DiscriminantSettings.response, format, g_CellStore);
    return formattedGroupLabel(f, k, format);
}

void mMakeGroupLabels(DiscriminantFit& f) {
    f.labels.clear();
    CmFieldFormat format{};
    mGetVariableFormat(g_DiscriminantSettings.response, format, g_CellStore);
    for (INT4 k = 1; k <= f.g; ++k)
        f.labels.push_back(formattedGroupLabel(f, k, format));
}

void mPrintDiscriminant(const DiscriminantFit& f, const DiscriminantSettings& s) {
    if (s.level <= 0)
        return;
    heading(f, s);
    groupTable(f, s);
    classificationSummary(f, f.T, "Summary of Classification", true);
    if (s.xval)
        classificationSummary(f, f.Tx, "Summary of Classification with Cross-validation", false);
    if (s.level == 1)
        return;
    double proportion = proportionCorrect(f, f.T);
    const bool allRight = proportion > 0.9999 && proportion < 1.0001;
    groupDistances(f, s);
    if (s.method == DISC_LINEAR)
        discriminantFunctions(f, s);
    if (s.level >= 3) {
        meansOrDeviations(f, s, false);
        meansOrDeviations(f, s, true);
        covariances(f, s);
    }
    if (allRight && s.level < 4)
        return;
    observationList(f, s);
}

bool mPredictTestObservations(DiscriminantFit& f, const DiscriminantSettings& s) {
    const INT4 g = f.g, p = f.p;
    const auto G = static_cast<std::size_t>(g), P = static_cast<std::size_t>(p);
    DiscriminantOutputVec factor;
    auto factorOf = [&](const double* S) {
        factor.assign(S, S + P * P);
        INT4 info = 0;
        mCholeskyFactor(factor.data(), p, p, info);
        if (info != 0) {
            mErrorLine(mStringText(MSG_COVARIANCE_MATRIX_NOT_POSITIVE_DEFINITE));
            return false;
        }
        return true;
    };
    if (s.method == DISC_LINEAR && !factorOf(f.S.data()))
        return false;
    mLinePageControl(g + 7);
    mLineEnd();
    mLinePutText("Prediction for Test Observations");
    mLineEnd();
    mLineEnd();
    DiscriminantOutputVec D(G), Pr(G);
    for (std::size_t set = 0; set < s.sets.size(); ++set) {
        const PredictionSet& ps = s.sets[set];
        if (s.sets.size() > 1) {
            mLinePageControl(g + 4);
            mLinePutText("Set number");
            mLinePutInteger(static_cast<INT4>(set + 1), 3);
            mLineEnd();
            mLineEnd();
        }
        mLinePutText(" Observation  Pred Group  From Group Sqrd Distnc Probability");
        mLineEnd();
        for (INT4 t = 1; t <= ps.rows; ++t) {
            DiscriminantOutputVec x(P);
            bool missing = false;
            for (std::size_t j = 0; j < P; ++j) {
                x[j] = ps.offsets[j] == 0 ? ps.values[j] : g_CellStore.real(ps.offsets[j] + t);
                missing = missing || x[j] == kMissingValue;
            }
            if (missing)
                continue;
            for (std::size_t k = 0; k < G; ++k) {
                if (s.method == DISC_QUADRATIC && !factorOf(&f.Sk[k * P * P]))
                    return false;
                double lnDet = 0.0;
                if (s.method == DISC_QUADRATIC) {
                    DiscriminantOutputVec copy = factor;
                    double det[2] = {0.0, 0.0};
                    mCholeskyDetInverse(copy.data(), p, p, det, 10);
                    lnDet = mSafeLn(det[0] * std::pow(10.0, det[1]));
                }
                DiscriminantOutputVec z(P);
                for (std::size_t j = 0; j < P; ++j)
                    z[j] = x[j] - f.means[j + k * P];
                INT4 info = 0;
                mTriangularSolve(factor.data(), p, p, z.data(), 11, info);
                if (info != 0) {
                    mErrorLine(mStringText(MSG_COVARIANCE_MATRIX_SINGULAR));
                    return false;
                }
                double length = 0.0;
                for (const double v : z)
                    length += v * v;
                D[k] = length + lnDet;
                if (!s.priors.empty() && f.priors[k] > 0.0)
                    D[k] -= 2.0 * mSafeLn(f.priors[k]);
            }
            const INT4 predicted = mPosteriorProbabilities(D.data(), Pr.data(), g);
            mLinePageControl(g + 1);
            mLinePutInteger(t, 12);
            {
                std::string label = mGroupLabel(f, predicted);
                label = label.substr(0, label.find_last_not_of(' ') + 1);
                mLineSkip(12 - static_cast<INT4>(label.size()));
                mLinePutText(label);
            }
            mLineEnd();
            for (INT4 c = 1; c <= g; ++c) {
                mLineSkip(24);
                std::string label = mGroupLabel(f, c);
                label = label.substr(0, label.find_last_not_of(' ') + 1);
                mLineSkip(12 - static_cast<INT4>(label.size()));
                mLinePutText(label);
                mLineSkip(1);
                mLinePutFixed(D[static_cast<std::size_t>(c - 1)], 11, 3);
                mLineSkip(1);
                mLinePutFixed(Pr[static_cast<std::size_t>(c - 1)], 11, 3);
                mLineEnd();
            }
        }
    }
    return mGetErrorCount() == 0;
}
