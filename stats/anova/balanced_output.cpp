#include "stats/anova/balanced_output.h"
#include "stats/anova/usable_denominator.h"

#include "base/missing_value.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "base/size_index.h"
#include "columns/field_formats.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/engine_support.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "stats/anova/anova_text.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace aovtext;

namespace {

INT4 outputWidth() {
    return g_OutputState.iOutputWidth;
}

// A factor's name, cut to 8 characters or to as many more as tell the model's factors apart.
std::string factorName(const BalancedModelView& v, INT4 f) {
    const std::vector<INT4> columns(v.factorColumns.begin(), v.factorColumns.end());
    return mTrimmed(distinctNames(columns)[mSizeIndex(f - 1)]);
}

// The pieces of a term label: names, and the one-character separators between them.
std::vector<std::string> labelPieces(const BalancedModelView& v, INT4 term) {
    const BalancedDesign& d = v.design;
    const INT4 crossed = d.crossed[mSizeIndex(term - 1)], full = d.full[mSizeIndex(term - 1)];
    std::vector<std::string> pieces;
    for (INT4 f = 1; f <= d.factorCount(); ++f)
        if (mMaskHasFactor(crossed, f)) {
            if (!pieces.empty())
                pieces.emplace_back("*");
            pieces.push_back(factorName(v, f));
        }
    if (full != crossed) {
        pieces.emplace_back("(");
        bool first = true;
        for (INT4 f = 1; f <= d.factorCount(); ++f)
            if (mMaskHasFactor(full, f) && !mMaskHasFactor(crossed, f)) {
                if (!first)
                    pieces.emplace_back(" ");
                pieces.push_back(factorName(v, f));
                first = false;
            }
        pieces.emplace_back(")");
    }
    return pieces;
}

bool isSeparator(const std::string& piece) {
    return piece == "*" || piece == "(" || piece == ")" || piece == " ";
}

// The label of a term laid out in a column of W characters: a name that would pass the column
// starts a new line (after `indent` blanks, which count as used).
std::vector<std::string> labelLines(const BalancedModelView& v, INT4 term, INT4 W, INT4 indent) {
    std::vector<std::string> lines(1);
    INT4 count = 0;
    for (const std::string& piece : labelPieces(v, term)) {
        const INT4 length = static_cast<INT4>(piece.size());
        if (count + length > W && count > indent) {
            lines.emplace_back(std::string(mSizeIndex(indent), ' '));
            count = indent;
        }
        lines.back() += piece;
        count += isSeparator(piece) ? 1 : length;
    }
    return lines;
}

// Writes all lines of a label but the last, and returns the last one padded to `width`.
std::string labelStart(const BalancedModelView& v, INT4 term, INT4 W, INT4 width, const std::string& prefix,
                       INT4 indent = 0) {
    std::vector<std::string> lines = labelLines(v, term, W, indent);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        writeLine((i == 0 ? prefix : std::string(prefix.size(), ' ')) + lines[i]);
    std::string last = (lines.size() == 1 ? prefix : std::string(prefix.size(), ' ')) + lines.back();
    padTo(last, static_cast<INT4>(prefix.size()) + width + 1);
    return last;
}

INT4 ownFactorCount(const BalancedDesign& d, INT4 term) {
    INT4 n = 0;
    for (INT4 f = 1; f <= d.factorCount(); ++f)
        n += mMaskHasFactor(d.crossed[mSizeIndex(term - 1)], f) ? 1 : 0;
    return n;
}

bool isRandom(const BalancedModelView& v, INT4 term) {
    return !v.random.empty() && v.random[mSizeIndex(term - 1)];
}

void putFactorTable(const BalancedModelView& v) {
    const BalancedDesign& d = v.design;
    const INT4 nt = d.termCount();
    INT4 Wf = 8;
    for (INT4 f = 1; f <= d.factorCount(); ++f)
        for (INT4 t = 1; t <= nt; ++t)
            if (d.crossed[mSizeIndex(t - 1)] == (1 << (f - 1)))
                Wf = std::max(Wf, static_cast<INT4>(mBalancedTermLabel(v, t).size()));
    mLinePageControl(d.factorCount() + 4);
    emptyLine();
    std::string head = "Factor";
    padTo(head, Wf + 1);
    writeLine(head + (v.ancova ? "" : "   Type") + " Levels Values");
    const INT4 typeWidth = v.ancova ? 0 : 7;
    const INT4 room = outputWidth() - Wf - 7 - typeWidth;
    for (INT4 t = 1; t <= nt; ++t) {
        if (ownFactorCount(d, t) != 1)
            continue;
        INT4 f = 1;
        while (!mMaskHasFactor(d.crossed[mSizeIndex(t - 1)], f))
            ++f;
        std::string line = labelStart(v, t, Wf, Wf, "");
        line.resize(mSizeIndex(Wf));
        if (!v.ancova)
            line += isRandom(v, t) ? " random" : "  fixed";
        const INT4 levels = d.levels[mSizeIndex(f - 1)];
        line += integer(levels, 7);
        const INT4 column = v.factorColumns[mSizeIndex(f - 1)];
        CmFieldFormat format;
        mGetVariableFormat(column, format, g_CellStore);
        const INT4 width = std::min(std::max(5, format.width) + 1, std::max(room, 1));
        const LevelLabels labels(column, v.levelTables[mSizeIndex(f - 1)]);
        INT4 count = 0;
        for (INT4 level = 1; level <= levels; ++level) {
            std::string text = mTrimmed(labels(level, -1, 0));
            count += level == 1 ? width : width + 2;
            if (count > room && level > 1) {
                writeLine(line);
                line.assign(mSizeIndex(Wf + 7 + typeWidth), ' ');
                count = width;
            }
            if (static_cast<INT4>(text.size()) < width)
                text.insert(0, mSizeIndex(width) - text.size(), ' ');
            line += text;
        }
        writeLine(line);
    }
    emptyLine();
}

// P of an F ratio with real degrees of freedom.
double upperTail(double f, double df1, double df2) {
    return 1.0 - mFProbability(f, df1, df2);
}

} // namespace

std::string mBalancedTermLabel(const BalancedModelView& v, INT4 term) {
    std::string label;
    for (const std::string& piece : labelPieces(v, term))
        label += piece;
    return label;
}

INT4 mBalancedLabelWidth(const BalancedModelView& v) {
    INT4 W = 0;
    for (INT4 t = 1; t <= v.design.termCount(); ++t)
        W = std::max(W, static_cast<INT4>(mBalancedTermLabel(v, t).size()));
    return std::max(8, std::min(W, outputWidth() - 43));
}

INT4 mPutBalancedAnovaTable(const BalancedModelView& v, const std::vector<INT4>& df, INT4 h,
                            const BalancedTableRow& row, INT4& W) {
    const INT4 nt = v.design.termCount();
    W = mBalancedLabelWidth(v);
    if (v.design.factorCount() > 0 && h == 1)
        putFactorTable(v);
    mLinePageControl(nt + 7);
    const bool covariates = v.covariateCount > 0;
    writeLine((covariates ? "Analysis of Covariance for " : "Analysis of Variance for ") +
              fullName(v.responseColumns[mSizeIndex(h - 1)]));
    emptyLine();
    std::string head = "Source";
    padTo(head, W + 3);
    writeLine(head + (covariates ? "  DF     Adj SS" : "  DF         SS") + "         MS       F      P");
    const double E = row.ss[mSizeIndex(nt)], T = row.ss[mSizeIndex(nt + 1)];
    const INT4 modelDf = df[mSizeIndex(nt + 1)] - df[mSizeIndex(nt)];
    const double x = std::max({(T - E) / modelDf / 10.0, row.ms[mSizeIndex(nt)], (T - E) / 1000.0});
    const INT4 D = std::min(decimalsAt(x, 4), 9);
    bool notExact = false, zero = false, negative = false;
    if (covariates) {
        std::string line = "Covariates";
        padTo(line, W + 1);
        const INT4 width = W == 8 ? 4 : W == 9 ? 5 : 6;
        const double mse = row.ms[mSizeIndex(nt)];
        const double ms = row.covariateSs / v.covariateCount;
        line += integer(v.covariateCount, width) + " " + nonzero(row.covariateSs, 10, D) + " " +
                nonzero(ms, 10, D);
        if (mse != kMissingValue && mUsableDenominator(mse, T / df[mSizeIndex(nt + 1)])) {
            const double f = ms / mse;
            line +=
                " " + fixed(f, 7, 2) + "  " + fixed(upperTail(f, v.covariateCount, df[mSizeIndex(nt)]), 5, 3);
        }
        negative = negative || row.covariateSs < 0.0;
        writeLine(line);
    }
    for (INT4 i = 1; i <= nt + 2; ++i) {
        std::string line;
        if (i <= nt)
            line = labelStart(v, i, W, W + 2, "");
        else
            line = i == nt + 1 ? "Error" : "Total";
        padTo(line, W + 3);
        const double ss = row.ss[mSizeIndex(i - 1)];
        negative = negative || ss < 0.0;
        // sums of squares and mean squares keep the digits that make them (a mean square of 1.4
        // is not shown as 1)
        line = labelAndCount(line, df[mSizeIndex(i - 1)], 4) + " " + nonzero(ss, 10, D);
        if (i <= nt + 1)
            line += " " + nonzero(row.ms[mSizeIndex(i - 1)], 10, D);
        if (i <= nt) {
            const double f = row.f[mSizeIndex(i - 1)];
            if (f == kMissingValue) {
                line += "      **";
                zero = true;
            } else {
                const double dfd = row.denominatorDf[mSizeIndex(i - 1)];
                line += " " + fixed(std::fabs(f), 7, 2) + "  " +
                        fixed(upperTail(std::fabs(f), df[mSizeIndex(i - 1)], dfd), 5, 3);
                if (f < 0.0) {
                    line += " x";
                    notExact = true;
                }
            }
        }
        writeLine(line);
    }
    emptyLine();
    if (notExact) {
        writeLine("x Not an exact F-test.");
        emptyLine();
    }
    if (zero) {
        writeLine("** Denominator of F-test is zero.");
        emptyLine();
    }
    if (negative) {
        writeLine(std::string("* NOTE * ") + mStringText(MSG_NOTE_THERE_IS_A_NEGATIVE_SS_SO_DESIGN_IS_NOT));
        emptyLine();
    }
    emptyLine();
    return D;
}

void mPutExpectedMeanSquares(const BalancedModelView& v, const ExpectedMeanSquares& e, bool restricted,
                             INT4 h, INT4 W) {
    const INT4 nt = v.design.termCount(), n = nt + 1;
    const INT4 responses = static_cast<INT4>(v.responseColumns.size());
    mLinePageControl(nt + 3);
    std::string head = "Source";
    padTo(head, W + 4);
    writeLine(head + " Variance Error Expected Mean Square for Each Term");
    writeLine(std::string(mSizeIndex(W + 3), ' ') + "component term" +
              (restricted ? " (using restricted model)" : " (using unrestricted model)"));
    auto component = [&](INT4 j) { return e.component[mSizeIndex((j - 1) * responses + (h - 1))]; };
    double vmax = 0.0, vmin = 1e20;
    for (INT4 j = 1; j <= n; ++j)
        if (j == n || isRandom(v, j)) {
            vmax = std::max(vmax, std::fabs(component(j)));
            vmin = std::min(vmin, std::fabs(component(j)));
        }
    const INT4 decimals = std::min(decimalsAt(vmax, 6), std::min(decimalsAt(vmin, 4), 5));
    char separator = ',';
    mGetOutputListSeparatorByRef(separator);
    const INT4 room = outputWidth() - (W + 19);
    bool synthesized = false;
    for (INT4 i = 1; i <= n; ++i) {
        std::string line = integer(i, 2) + " ";
        if (i <= nt)
            line = labelStart(v, i, W, W, line, 3);
        else
            line += "Error";
        padTo(line, W + 4);
        if (i == n || isRandom(v, i))
            line += " " + nonzero(component(i), 8, decimals); // tiny components keep their digits
        else
            line += std::string(9, ' ');
        line += " ";
        if (i == n) {
            line += std::string(5, ' ');
        } else {
            const INT4 err = e.errorTerm[mSizeIndex(i - 1)];
            if (err == -1) {
                line += "  *";
                synthesized = true;
            } else {
                line += integer(err, 3);
            }
            line += "  ";
        }
        line += " ";
        // The expected mean square: random components from the error down, then the fixed ones.
        INT4 used = 0;
        auto put = [&](const std::string& piece) {
            if (used + static_cast<INT4>(piece.size()) > room && used > 0) {
                writeLine(line);
                line.assign(mSizeIndex(W + 19), ' ');
                used = 0;
            }
            line += piece;
            used += static_cast<INT4>(piece.size());
        };
        bool first = true;
        for (INT4 k = n; k >= 1; --k) {
            const INT4 c = e.coef[mSizeIndex((i - 1) * n + (k - 1))];
            if (c >= 0)
                continue;
            if (!first)
                put(" + ");
            first = false;
            if (c != -1)
                put(std::to_string(-c));
            put("(");
            put(std::to_string(k));
            put(")");
        }
        bool anyFixed = false;
        for (INT4 k = 1; k <= n; ++k) {
            const INT4 c = e.coef[mSizeIndex((i - 1) * n + (k - 1))];
            if (c <= 0)
                continue;
            if (!anyFixed) {
                put(" + ");
                if (restricted && c != 1)
                    put(std::to_string(c));
                put("Q[");
            } else {
                if (restricted && c != 1)
                    put(std::to_string(c));
                put(std::string(1, separator));
            }
            put(std::to_string(k));
            anyFixed = true;
        }
        if (anyFixed)
            put("]");
        writeLine(line);
    }
    emptyLine();
    if (synthesized) {
        writeLine("* Synthesized Test.");
        emptyLine();
    }
}

void mPutSynthesizedErrorTerms(const BalancedModelView& v, const ExpectedMeanSquares& e, INT4 h, INT4 W,
                               INT4 D) {
    const INT4 nt = v.design.termCount(), n = nt + 1;
    const INT4 responses = static_cast<INT4>(v.responseColumns.size());
    mLinePageControl(nt + 3);
    writeLine("Error Terms for Synthesized Tests");
    emptyLine();
    std::string head = "Source";
    padTo(head, W + 4);
    writeLine(head + "  Error DF  Error MS  Synthesis of Error MS");
    const INT4 room = outputWidth() - (W + 23);
    for (INT4 j = 1; j <= nt; ++j) {
        if (e.errorTerm[mSizeIndex(j - 1)] != -1)
            continue;
        std::string line = labelStart(v, j, W, W, integer(j, 2) + " ", 3);
        padTo(line, W + 4);
        const std::size_t cell = mSizeIndex((j - 1) * responses + (h - 1));
        line += " " + fixed(e.denominatorDf[cell], 9, 2) + " " + fixed(e.denominator[cell], 9, D);
        INT4 used = 0;
        auto put = [&](const std::string& piece) {
            if (used + static_cast<INT4>(piece.size()) > room && used > 0) {
                writeLine(line);
                line.assign(mSizeIndex(W + 25), ' ');
                used = 0;
            }
            line += piece;
            used += static_cast<INT4>(piece.size());
        };
        bool first = true;
        for (INT4 k = 1; k <= n; ++k) {
            const double w = e.weights[mSizeIndex((k - 1) * n + (j - 1))];
            const long c = std::lround(w);
            if (c == 0)
                continue;
            put(first ? (c > 0 ? "   " : "  -") : (c > 0 ? " + " : " - "));
            first = false;
            if (std::labs(c) != 1)
                put(std::to_string(std::labs(c)));
            put("(");
            put(std::to_string(k));
            put(")");
        }
        writeLine(line);
    }
    emptyLine();
}

void mPutDenominatorTest(const BalancedModelView& v, const std::vector<INT4>& numerator,
                         const std::vector<INT4>& terms, const std::vector<double>& coefs, bool withError,
                         double errorCoef, const TestDenominator& t, const std::vector<double>& ms,
                         const std::vector<INT4>& df, INT4 h, INT4 W) {
    const INT4 nt = v.design.termCount();
    const INT4 responses = static_cast<INT4>(v.responseColumns.size());
    mLinePageControl(nt + 7);
    const bool approximate = terms.size() > 1 || (terms.size() == 1 && withError);
    std::string line = approximate ? "Approximate F-test with denominator: " : "F-test with denominator: ";
    const INT4 width = outputWidth();
    auto put = [&](const std::string& piece) {
        if (static_cast<INT4>(line.size() + piece.size()) > width && !line.empty()) {
            writeLine(line);
            line.clear();
        }
        line += piece;
    };
    bool first = true;
    auto component = [&](double c, const std::string& label) {
        if (c < 0.0)
            put(" - ");
        else if (!first)
            put(" + ");
        first = false;
        if (std::fabs(c) != 1.0)
            put(mTrimmed(fixed(std::fabs(c), 6, 2)) + "*");
        put(label);
    };
    for (std::size_t i = 0; i < terms.size(); ++i)
        component(coefs[i], mBalancedTermLabel(v, terms[i]));
    if (withError)
        component(errorCoef, "Error");
    writeLine(line);
    const double denominator = t.denominator[mSizeIndex(h - 1)];
    const INT4 dfd = t.df[mSizeIndex(h - 1)];
    INT4 digits = 0, decimals = 0;
    mFormatNumberEngine(denominator, 5, digits, decimals);
    const INT4 field =
        std::max(digits, 1) + (decimals > 0 ? decimals + 1 : 0) + (denominator < 0.0 ? 1 : 0) + 2;
    writeLine("Denominator MS =" + fixed(denominator, field, decimals) + " with" + integer(dfd, 4) +
              " degrees of freedom");
    emptyLine();
    // a denominator below 1e-6 (data on a small scale) that gave F ratios is no division by zero
    const bool ratios = !t.f.empty() && t.f[mSizeIndex(h - 1)] != kMissingValue;
    if (!((denominator >= 1e-6 || (denominator > 0.0 && ratios)) && dfd > 0)) {
        writeLine(std::string("* NOTE * ") + mStringText(MSG_NOTE_TEST_CANNOT_BE_DONE));
        emptyLine();
        return;
    }
    std::string head = "Numerator ";
    if (W == 8)
        head += " DF";
    else
        head += std::string(mSizeIndex(W - 9), ' ') + "  DF";
    writeLine(head + "       MS      F       P");
    double largest = 0.0, smallest = 1e20;
    for (INT4 term : numerator) {
        const double m = std::fabs(ms[mSizeIndex((term - 1) * responses + (h - 1))]);
        largest = std::max(largest, m);
        smallest = std::min(smallest, m);
    }
    const INT4 d = std::min(decimalsAt(largest, 6), std::min(decimalsAt(smallest, 4), 6));
    for (std::size_t i = 0; i < numerator.size(); ++i) {
        const INT4 term = numerator[i];
        std::string row = labelStart(v, term, W, W, "");
        row.resize(mSizeIndex(W), ' ');
        const double f = t.f[i * mSizeIndex(responses) + mSizeIndex(h - 1)];
        row += integer(df[mSizeIndex(term - 1)], 5) + " " +
               nonzero(ms[mSizeIndex((term - 1) * responses + (h - 1))], 8, d) + " " + fixed(f, 6, 2) + " " +
               fixed(mFUpperTail(df[mSizeIndex(term - 1)], dfd, f), 7, 3);
        writeLine(row);
    }
    emptyLine();
}
