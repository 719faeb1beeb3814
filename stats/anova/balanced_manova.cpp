#include "stats/anova/balanced_manova.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "base/size_index.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "numeric/eigen_solver.h"
#include "numeric/vecmat.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "stats/anova/anova_text.h"
#include "stats/model_terms/glm_reader_support.h"
#include "stats/model_terms/glm_state.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

using namespace aovtext;

namespace {

// Solves R'x = b (lower) or R x = b (upper) with the upper-triangular R in full storage.
bool solve(const std::vector<double>& r, INT4 p, std::vector<double>& b, bool transposed) {
    INT4 info = 0;
    mTriangularSolve(r.data(), p, p, b.data(), transposed ? 11 : 1, info);
    return info == 0;
}

void putTests(const ManovaTests& t, const std::string& term) {
    char separator = ',';
    mGetOutputListSeparatorByRef(separator);
    mLinePageControl(8);
    std::string head = "MANOVA for " + term;
    if (head.size() >= 32) {
        writeLine(head);
        head.clear();
    }
    padTo(head, 33);
    writeLine(head + "s = " + integer(t.s, 2) + "    m = " + fixed(t.m, 4, 1) +
              "    n = " + fixed(t.n, 7, 1));
    emptyLine();
    writeLine(std::string("Criterion        Test Statistic   ") + (t.s <= 2 ? "        F" : " Approx F") +
              "            DF       P");
    auto row = [&](const char* name, double statistic, double f, INT4 df1, INT4 df2) {
        std::string line = name;
        padTo(line, 18);
        line += fixed(statistic, 14, 5) + "   " + fixed(f, 9, 3) + "   (" + integer(df1, 3) + separator +
                integer(df2, 6) + ")  ";
        line += df2 < 1 ? std::string("**") : fixed(mFUpperTail(df1, df2, f), 5, 3);
        writeLine(line);
    };
    row("Wilk's", t.wilks, t.fWilks, t.df1Wilks, t.df2Wilks);
    row("Lawley-Hotelling", t.lawley, t.fLawley, t.df1, t.df2Lawley);
    row("Pillai's", t.pillai, t.fPillai, t.df1, t.df2Pillai);
    std::string roy = "Roy's";
    padTo(roy, 18);
    writeLine(roy + fixed(t.roy, 14, 5));
    emptyLine();
}

// Decimals of a column of a matrix: 6 significant digits of its largest entry, 4 of its smallest.
INT4 columnDecimals(const std::vector<double>& values) {
    double largest = 0.0, smallest = 1e20;
    for (double x : values) {
        largest = std::max(largest, std::fabs(x));
        smallest = std::min(smallest, std::fabs(x));
    }
    return std::min(decimalsAt(largest, 6), std::min(decimalsAt(smallest, 4), 6));
}

// The responses' names, 8 characters or as many more as tell apart names alike in 8, and
// their field's width.
std::vector<std::string> responseNames(const ManovaModel& v, INT4& width) {
    std::vector<std::string> names = distinctNames(v.responseColumns);
    width = 8;
    for (const std::string& name : names)
        width = std::max(width, static_cast<INT4>(name.size()));
    return names;
}

void putMatrix(const ManovaModel& v, const std::vector<double>& a, INT4 p, bool correlations) {
    INT4 w = 8;
    const std::vector<std::string> names = responseNames(v, w);
    auto nameAt = [&](INT4 i) {
        const std::string& name = names[mSizeIndex(i)];
        return name + std::string(static_cast<std::size_t>(w) - name.size(), ' ');
    };
    for (INT4 first = 0; first < p; first += 6) {
        const INT4 last = std::min(p, first + 6);
        std::string head(static_cast<std::size_t>(w), ' ');
        for (INT4 j = first; j < last; ++j) {
            const std::string& name = names[mSizeIndex(j)];
            head += "  " + std::string(static_cast<std::size_t>(w) - name.size(), ' ') + name;
        }
        writeLine(head);
        std::vector<INT4> decimals;
        for (INT4 j = first; j < last; ++j)
            decimals.push_back(correlations ? 5
                                            : columnDecimals(std::vector<double>(a.begin() + j * p,
                                                                                 a.begin() + (j + 1) * p)));
        for (INT4 i = 0; i < p; ++i) {
            std::string line = nameAt(i);
            for (INT4 j = first; j < last; ++j)
                // entries of responses on a small scale keep their digits (the small-value form)
                line += "  " + (correlations
                                    ? fixed(a[mSizeIndex(j * p + i)], w, 5)
                                    : nonzero(a[mSizeIndex(j * p + i)], w, decimals[mSizeIndex(j - first)]));
            writeLine(line);
        }
        emptyLine();
    }
    emptyLine();
}

void putEigenAnalysis(const ManovaModel& v, const ManovaTests& t, INT4 p, const std::string& term) {
    mLinePageControl(p + 13);
    writeLine("EIGEN Analysis for " + term);
    emptyLine();
    const double total = std::accumulate(t.eigenvalues.begin(), t.eigenvalues.end(), 0.0);
    if (total == 0.0) {
        mQueueMessage(MSG_DIVISION_BY_ZERO, ERROR_MSG);
        return;
    }
    for (INT4 first = 0; first < p; first += 6) {
        const INT4 last = std::min(p, first + 6);
        std::string values = "Eigenvalue", proportions = "Proportion", cumulative = "Cumulative";
        double sum = 0.0;
        for (INT4 i = 0; i < first; ++i)
            sum += t.eigenvalues[mSizeIndex(i)];
        for (INT4 j = first; j < last; ++j) {
            const double e = t.eigenvalues[mSizeIndex(j)];
            sum += e;
            const INT4 d = columnDecimals({e, e / total, sum / total});
            values += "  " + fixed(e, 8, d);
            proportions += "  " + fixed(e / total, 8, d);
            cumulative += "  " + fixed(sum / total, 8, d);
        }
        writeLine(values);
        writeLine(proportions);
        writeLine(cumulative);
        emptyLine();
        INT4 w = 8;
        const std::vector<std::string> names = responseNames(v, w);
        std::string head = "Eigenvector   " + std::string(static_cast<std::size_t>(w - 8), ' ');
        for (INT4 j = first; j < last; ++j)
            head += integer(j + 1, 6) + "    ";
        writeLine(head);
        // each column's decimals, as many as its 8-character field holds for all its values:
        // one column never mixes fixed and exponent forms
        std::vector<INT4> decimals;
        for (INT4 j = first; j < last; ++j) {
            const std::vector<double> column(t.eigenvectors.begin() + j * p,
                                             t.eigenvectors.begin() + (j + 1) * p);
            INT4 room = 8;
            for (double x : column) {
                INT4 integerDigits = 1;
                for (double a = std::fabs(x); a >= 10.0 && integerDigits < 8; a /= 10.0)
                    ++integerDigits;
                room = std::min(room, 8 - integerDigits - (x < 0.0 ? 1 : 0) - 1);
            }
            decimals.push_back(std::max<INT4>(0, std::min(columnDecimals(column), room)));
        }
        for (INT4 i = 0; i < p; ++i) {
            const std::string& name = names[mSizeIndex(i)];
            std::string line = name + std::string(static_cast<std::size_t>(w) - name.size(), ' ') + "  ";
            for (INT4 j = first; j < last; ++j)
                line +=
                    "  " + fixed(t.eigenvectors[mSizeIndex(j * p + i)], 8, decimals[mSizeIndex(j - first)]);
            writeLine(line);
        }
        emptyLine();
    }
    emptyLine();
}

// The error matrix can be factored and none of its columns depends on the others.
bool errorMatrixUsable(const std::vector<double>& E, INT4 p) {
    std::vector<double> r = E;
    INT4 info = 0;
    mCholeskyFactor(r.data(), p, p, info);
    if (info != 0)
        return false;
    for (INT4 j = 0; j < p; ++j) {
        const double d = r[mSizeIndex(j * p + j)];
        if (!(d * d > 1e-10 * E[mSizeIndex(j * p + j)]))
            return false;
    }
    return true;
}

} // namespace

bool mComputeManovaTests(const std::vector<double>& H, const std::vector<double>& E, INT4 p, INT4 q, INT4 ve,
                         ManovaTests& t) {
    t = ManovaTests{};
    const double dp = p, dq = q;
    t.s = std::min(p, q);
    t.m = (std::fabs(dp - dq) - 1.0) / 2.0;
    t.n = (ve - dp - 1.0) / 2.0;
    const double r = ve - (dp - dq + 1.0) / 2.0, u = (dp * dq - 2.0) / 4.0;
    const double tt = dp * dp + dq * dq - 5.0 > 0.0
                          ? std::sqrt((dp * dp * dq * dq - 4.0) / (dp * dp + dq * dq - 5.0))
                          : 1.0;
    std::vector<double> R = E;
    INT4 info = 0;
    mCholeskyFactor(R.data(), p, p, info);
    if (info != 0) {
        mPutErrorLine(mStringText(MSG_PROBLEM_WITH_CHOLESKY_OF_ERROR_MATRIX));
        return false;
    }
    for (INT4 j = 0; j < p; ++j)
        for (INT4 i = j + 1; i < p; ++i)
            R[mSizeIndex(j * p + i)] = 0.0;
    // C = R'^-1 H R^-1: rows of H solved with R', then the columns of the result.
    std::vector<double> C(mSizeIndex(p * p));
    for (INT4 j = 0; j < p; ++j) {
        std::vector<double> col(H.begin() + j * p, H.begin() + (j + 1) * p);
        if (!solve(R, p, col, true)) {
            mPutErrorLine(mStringText(MSG_PROBLEM_WITH_SOLVE));
            return false;
        }
        for (INT4 i = 0; i < p; ++i)
            C[mSizeIndex(i * p + j)] = col[mSizeIndex(i)]; // transposed: row j of R'^-1 H
    }
    for (INT4 j = 0; j < p; ++j) {
        std::vector<double> col(C.begin() + j * p, C.begin() + (j + 1) * p);
        if (!solve(R, p, col, true)) {
            mPutErrorLine(mStringText(MSG_PROBLEM_WITH_SOLVE));
            return false;
        }
        std::copy(col.begin(), col.end(), C.begin() + j * p);
    }
    std::vector<double> d(mSizeIndex(p)), e(mSizeIndex(p)), z(mSizeIndex(p * p));
    mTridiagonalize(p, p, C.data(), d.data(), e.data(), z.data());
    mTridiagonalQL(p, p, d.data(), e.data(), z.data(), info);
    if (info != 0) {
        mPutErrorLine(mStringText(MSG_CALCULATION_OF_EIGENVALUES_IMPOSSIBLE));
        return false;
    }
    for (double& x : d) {
        if (x >= -1e-6 && x < 1e-6)
            x = 0.0;
        else if (x < -1e-6) {
            mPutErrorLine(mStringText(MSG_NEGATIVE_EIGENVALUE));
            return false;
        }
    }
    for (INT4 j = 0; j < p; ++j) {
        std::vector<double> col(z.begin() + j * p, z.begin() + (j + 1) * p);
        solve(R, p, col, false);
        std::copy(col.begin(), col.end(), z.begin() + j * p);
    }
    for (INT4 j = p - 1; j >= 0; --j) {
        t.eigenvalues.push_back(d[mSizeIndex(j)]);
        t.eigenvectors.insert(t.eigenvectors.end(), z.begin() + j * p, z.begin() + (j + 1) * p);
    }
    double lambda = 1.0;
    for (double x : t.eigenvalues) {
        lambda *= 1.0 / (1.0 + x);
        t.lawley += x;
        t.pillai += x / (1.0 + x);
    }
    t.wilks = lambda;
    t.roy = t.eigenvalues.empty() ? 0.0 : t.eigenvalues[0];
    const double s = t.s;
    const double y = std::pow(lambda, 1.0 / tt);
    t.df1Wilks = p * q;
    t.fWilks = (r * tt - 2.0 * u) * (1.0 - y) / (t.df1Wilks * y);
    t.df2Wilks = static_cast<INT4>(r * tt - 2.0 * u);
    t.fLawley = 2.0 * (s * t.n + 1.0) * t.lawley / (s * s * (2.0 * t.m + s + 1.0));
    t.df1 = static_cast<INT4>(s * (2.0 * t.m + s + 1.0));
    t.df2Lawley = static_cast<INT4>(2.0 * (s * t.n + 1.0));
    t.fPillai = t.pillai * (2.0 * t.n + s + 1.0) / ((s - t.pillai) * (2.0 * t.m + s + 1.0));
    t.df2Pillai = static_cast<INT4>(s * (2.0 * t.n + s + 1.0));
    return true;
}

void mRunManova(const ManovaModel& v) {
    const GlmState& g = g_GlmState;
    const INT4 p = static_cast<INT4>(v.responseColumns.size());
    const INT4 nt = v.terms;
    const std::vector<INT4>& df = v.df;
    const std::vector<INT4>& errorTerms = v.errorTerms;
    auto label = [&](const ManovaModel& m, INT4 term) { return m.label(term); };
    const std::vector<std::vector<double>>& sscp = v.sscp;
    if (g.bNoUnivariate != 0)
        mLineEnd();
    const INT4 requests = std::max<INT4>(1, g.i4ManovaCt);
    bool printedError = false;
    for (INT4 k = 0; k < requests; ++k) {
        GlmTermTest request;
        if (g.i4ManovaCt > 0)
            request = g.manovas[mSizeIndex(k)];
        std::vector<INT4> listed = mLoadIntegerList(request.i4TermsAt, request.i4TermCt);
        const bool named = request.i4ErrorCt > 0 || request.bWithError != 0;
        // The general model tests against a named error with the terms entered in model order.
        const std::vector<std::vector<double>>& hypothesis = v.general && named ? v.sequential : sscp;
        const std::string kind = !v.general ? std::string() : named ? "(sequential) " : "(adjusted) ";
        std::vector<INT4> hypotheses = listed;
        if (hypotheses.empty())
            for (INT4 t = 1; t <= nt; ++t)
                hypotheses.push_back(t);
        // With random factors and no error named, each term is tested against its own error term.
        const bool ownError = !errorTerms.empty() && !named;
        // The error of the request: the named term and the error, each with its coefficient, added.
        std::vector<double> namedError(mSizeIndex(p * p), 0.0);
        INT4 namedDf = 0;
        std::string expression;
        if (named) {
            if (request.i4ErrorCt > 0) {
                const INT4 term = mLoadIntegerList(request.i4ErrorAt, 1)[0];
                const double c = request.i4CoefAt != 0 ? g_CellStore.real(request.i4CoefAt) : 1.0;
                for (std::size_t e = 0; e < namedError.size(); ++e)
                    namedError[e] += c * hypothesis[mSizeIndex(term - 1)][e];
                namedDf += df[mSizeIndex(term - 1)];
                expression += (c < 0.0 ? " - " : "") +
                              (std::fabs(c) != 1.0 ? std::string(fixed(std::fabs(c), 6, 2)) + "*" : "") +
                              label(v, term);
            }
            if (request.bWithError != 0) {
                const double c =
                    request.i4CoefAt != 0 ? g_CellStore.real(request.i4CoefAt + request.i4ErrorCt) : 1.0;
                for (std::size_t e = 0; e < namedError.size(); ++e)
                    namedError[e] += c * sscp[mSizeIndex(nt)][e];
                namedDf += df[mSizeIndex(nt)];
                expression += std::string(c < 0.0              ? " - "
                                          : expression.empty() ? ""
                                                               : " + ") +
                              (std::fabs(c) != 1.0 ? std::string(fixed(std::fabs(c), 6, 2)) + "*" : "") +
                              "Error";
            }
        }
        std::vector<double> lastError;
        for (INT4 term : hypotheses) {
            std::vector<double> E = sscp[mSizeIndex(nt)];
            INT4 ve = df[mSizeIndex(nt)];
            std::string errorLabel;
            if (ownError) {
                const INT4 e = errorTerms[mSizeIndex(term - 1)];
                if (e == -1) {
                    writeLine("* NOTE * The MANOVA tests for " + label(v, term) + " cannot be done.");
                    writeLine("         There is no appropriate error term.");
                    emptyLine();
                    continue;
                }
                E = sscp[mSizeIndex(e - 1)];
                ve = df[mSizeIndex(e - 1)];
                if (e <= nt)
                    errorLabel = label(v, e);
            } else if (named) {
                E = namedError;
                ve = namedDf;
                errorLabel = expression;
            }
            if (ve < p) {
                writeLine("* NOTE * The MANOVA tests for " + label(v, term) + " cannot be done.");
                writeLine("         Degrees of freedom for error is less than the number of responses.");
                emptyLine();
                continue;
            }
            const bool usable = errorMatrixUsable(E, p);
            if (!usable) {
                if (!errorLabel.empty())
                    writeLine("The error matrix is " + errorLabel);
                const std::string text = "* ERROR * The error matrix is collinear. MANOVA cannot be done.";
                mLinePutString(static_cast<INT4>(text.size()), text);
                mLineEndAsError();
                mLineEndAsError();
                if (g.bSscp == 0) {
                    mSetErrorCount(std::max<INT4>(mGetErrorCount(), 1));
                    return;
                }
            }
            const bool newError = E != lastError;
            lastError = E;
            ManovaTests tests;
            if (usable && (g.bEigen != 0 || g.i4ManovaCt > 0)) {
                if (!mComputeManovaTests(hypothesis[mSizeIndex(term - 1)], E, p, df[mSizeIndex(term - 1)], ve,
                                         tests))
                    return;
                if (g.i4ManovaCt > 0) {
                    putTests(tests, label(v, term));
                    if (!errorLabel.empty()) {
                        mLinePageControl(2);
                        writeLine("These tests use error term = " + errorLabel);
                        emptyLine();
                    }
                }
            }
            if (g.bSscp != 0) {
                mLinePageControl(p + 9);
                writeLine("SSCP Matrix " + kind + "for " + label(v, term));
                emptyLine();
                putMatrix(v, hypothesis[mSizeIndex(term - 1)], p, false);
                if (newError) {
                    writeLine(errorLabel.empty() ? "SSCP Matrix " + kind + "for Error"
                                                 : "SSCP Matrix " + kind + "for Error = " + errorLabel);
                    emptyLine();
                    putMatrix(v, E, p, false);
                    printedError = true;
                }
            }
            if (g.bPartial != 0 && newError && usable) {
                std::vector<double> r(mSizeIndex(p * p));
                for (INT4 i = 0; i < p; ++i)
                    for (INT4 j = 0; j < p; ++j) {
                        const double a = E[mSizeIndex(i * p + i)], b = E[mSizeIndex(j * p + j)];
                        if (a == 0.0 || b == 0.0) {
                            mQueueMessage(MSG_DIVISION_BY_ZERO, ERROR_MSG);
                            return;
                        }
                        if (a < 0.0 || b < 0.0) {
                            mQueueMessage(MSG_NEGATIVE_VALUE, ERROR_MSG);
                            return;
                        }
                        r[mSizeIndex(j * p + i)] = E[mSizeIndex(j * p + i)] / std::sqrt(a * b);
                    }
                writeLine("Partial Correlations for the Error SSCP Matrix");
                emptyLine();
                putMatrix(v, r, p, true);
            }
            if (g.bEigen != 0 && usable)
                putEigenAnalysis(v, tests, p, label(v, term));
            if (mGetErrorCount() > 0)
                return;
        }
    }
    (void)printedError;
}

void mRunBalancedManova(const BalancedModelView& v, const std::vector<std::vector<double>>& sscp,
                        const std::vector<INT4>& df, const std::vector<INT4>& errorTerms) {
    ManovaModel m;
    m.responseColumns = v.responseColumns;
    m.terms = v.design.termCount();
    m.label = [&v](INT4 term) { return mBalancedTermLabel(v, term); };
    m.sscp = sscp;
    m.df = df;
    m.errorTerms = errorTerms;
    mRunManova(m);
}
