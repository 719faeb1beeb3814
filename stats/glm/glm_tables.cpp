#include "stats/glm/glm_tables.h"
#include "stats/anova/anova_text.h"
#include "stats/anova/usable_denominator.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "columns/field_formats.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/variable_kind.h"
#include "stats/fitting/report_lines.h"
#include "stats/model_terms/glm_state.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <cmath>

namespace {

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    while (!s.empty() && s.front() == ' ')
        s.erase(s.begin());
    return s;
}

// A column's whole name (up to 31 characters), trimmed.
std::string wholeName(INT4 column) {
    return trimmed(mFormatVarNameText(COLUMN_VARIABLE, column, PUTVAR_LONG));
}

void put(const std::string& s) {
    mLinePutText(s);
}

void skip(INT4 n) {
    if (n > 0)
        mLineSkip(n);
}

// The factors (from 0) that term t is nested in: set in its full mask, clear in its crossed one.
std::vector<INT4> nestingFactors(const GlmModel& model, const GlmTerm& t) {
    std::vector<INT4> out;
    for (std::size_t f = 0; f < model.levels.size(); ++f)
        if (((t.full >> f) & 1) && !((t.crossed >> f) & 1))
            out.push_back(static_cast<INT4>(f));
    return out;
}

// The name pieces of a term, in writing order, with the separator written before each.
struct NamePiece {
    std::string sep;
    std::string text;
};

std::vector<NamePiece> namePieces(const GlmModel& model, INT4 term) {
    const GlmTerm& t = model.terms[static_cast<std::size_t>(term)];
    std::vector<NamePiece> pieces;
    for (INT4 f : t.own)
        pieces.push_back(
            {pieces.empty() ? "" : "*", mGlmColumnName(model, model.factors[static_cast<std::size_t>(f)])});
    for (std::size_t k = 0; k < t.powers.size(); ++k)
        for (INT4 i = 0; i < t.powers[k]; ++i)
            pieces.push_back({pieces.empty() ? "" : "*", mGlmColumnName(model, model.covariates[k])});
    const std::vector<INT4> nest = nestingFactors(model, t);
    for (std::size_t i = 0; i < nest.size(); ++i)
        pieces.push_back(
            {i == 0 ? "(" : " ", mGlmColumnName(model, model.factors[static_cast<std::size_t>(nest[i])])});
    if (!nest.empty())
        pieces.push_back({")", ""});
    return pieces;
}

// The cell (from 0) of a nested factor's nesting factors, decoded into their level codes.
void decodeCell(const GlmModel& model, const GlmFactorLevels& L, INT4 cell, std::vector<INT4>& codes) {
    for (std::size_t i = L.nesting.size(); i-- > 0;) {
        const INT4 g = L.nesting[i];
        const INT4 total = model.levels[static_cast<std::size_t>(g)].total();
        codes[static_cast<std::size_t>(g)] = cell % total + 1;
        cell /= total;
    }
}

using LabelBlock = std::vector<std::vector<std::vector<INT4>>>;

LabelBlock productOf(const LabelBlock& a, const LabelBlock& b) {
    LabelBlock out;
    for (const auto& ai : a)
        for (const auto& bj : b) {
            std::vector<std::vector<INT4>> cell;
            for (const auto& u : ai)
                for (const auto& v : bj) {
                    std::vector<INT4> w = u;
                    for (std::size_t f = 0; f < w.size(); ++f)
                        if (v[f] != 0)
                            w[f] = v[f];
                    cell.push_back(w);
                }
            out.push_back(cell);
        }
    return out;
}

LabelBlock levelBlock(const GlmModel& model, INT4 f, bool indicator) {
    const GlmFactorLevels& L = model.levels[static_cast<std::size_t>(f)];
    LabelBlock b(L.cellLevels.size());
    for (std::size_t c = 0; c < L.cellLevels.size(); ++c) {
        const INT4 count = indicator ? L.cellLevels[c] : std::max<INT4>(L.cellLevels[c] - 1, 0);
        for (INT4 j = 1; j <= count; ++j) {
            std::vector<INT4> codes(model.levels.size(), 0);
            decodeCell(model, L, static_cast<INT4>(c), codes);
            codes[static_cast<std::size_t>(f)] = L.cellStart[c] + j;
            b[c].push_back(codes);
        }
    }
    return b;
}

INT4 factorLabelWidth(const GlmModel& model, INT4 f) {
    const INT4 column = model.factors[static_cast<std::size_t>(f)];
    CmFieldFormat format{};
    mGetVariableFormat(column, format, g_CellStore);
    INT4 width = static_cast<INT4>(mGlmColumnName(model, column).size());
    const GlmFactorLevels& L = model.levels[static_cast<std::size_t>(f)];
    for (INT4 code = 1; code <= L.total(); ++code)
        width = std::max(width, static_cast<INT4>(mGlmLevelText(model, f, code).size()));
    return width;
}

std::string glmTablesRightIn(const std::string& s, INT4 width) {
    if (static_cast<INT4>(s.size()) >= width)
        return s;
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

} // namespace

bool mGlmTinyValues(const std::vector<double>& values) {
    double largest = 0.0;
    for (double v : values)
        if (v != kMissingValue)
            largest = std::max(largest, std::fabs(v));
    INT4 digits = 0, decimals = 0;
    mFormatNumberEngine(largest, 3, digits, decimals);
    return largest > 0.0 && decimals > 6;
}

std::string mGlmColumnName(const GlmModel& model, INT4 column) {
    const std::string name = trimmed(mColumnNameField(column, -1));
    std::vector<std::string> names;
    bool named = false;
    for (const std::vector<INT4>* list : {&model.factors, &model.covariates})
        for (const INT4 c : *list) {
            names.push_back(wholeName(c));
            named = named || c == column;
        }
    if (!named)
        return name;
    const INT4 width = mDistinctTextWidth(names, 8);
    if (width <= 8)
        return name;
    std::string whole = wholeName(column);
    whole.resize(std::min(whole.size(), static_cast<std::size_t>(width)));
    return trimmed(whole);
}

std::string mGlmTermName(const GlmModel& model, INT4 term) {
    std::string s;
    for (const NamePiece& p : namePieces(model, term))
        s += p.sep + p.text;
    return s;
}

INT4 mGetTermNameWidth(const GlmModel& model, const std::vector<INT4>& terms) {
    INT4 w = 0;
    for (std::size_t t = 0; t < model.terms.size(); ++t) {
        if (!terms.empty() && std::find(terms.begin(), terms.end(), static_cast<INT4>(t)) == terms.end())
            continue;
        w = std::max(w, static_cast<INT4>(mGlmTermName(model, static_cast<INT4>(t)).size()));
    }
    w = std::min(w, g_OutputState.iOutputWidth - 54);
    return std::max(w, 8);
}

void mPutTermName(const GlmModel& model, INT4 term, INT4 width, INT4 indent) {
    INT4 p = 0;
    auto item = [&](const std::string& s) {
        const INT4 n = static_cast<INT4>(s.size());
        if (n == 0)
            return;
        if (p + n > width && p > 0) {
            mLineEnd();
            skip(indent);
            p = n;
        } else {
            p += n;
        }
        put(s);
    };
    for (const NamePiece& piece : namePieces(model, term)) {
        item(piece.sep);
        item(piece.text);
    }
    skip(width - p);
}

std::string mGlmLevelText(const GlmModel& model, INT4 f, INT4 code) {
    const GlmFactorLevels& L = model.levels[static_cast<std::size_t>(f)];
    INT4 cell = -1, level = 0;
    L.locate(code, cell, level);
    if (cell < 0)
        return std::string();
    CmFieldFormat format{};
    mGetVariableFormat(L.column, format, g_CellStore);
    char field[81];
    std::fill(std::begin(field), std::end(field), ' ');
    const INT4 justify = JUSTIFY_LEFT, rejustify = 0;
    mPutFormattedValue(L.column, level, L.cellTables[static_cast<std::size_t>(cell)] - 1, field, 80, justify,
                       rejustify, format, g_CellStore);
    std::string s(field, 80);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    while (!s.empty() && s.front() == ' ')
        s.erase(s.begin());
    return s;
}

void mPutFactorTable(const GlmModel& model, bool typeColumn) {
    std::vector<INT4> mainTerms;
    std::vector<INT4> order; // factors in the order of their main-effect terms
    for (std::size_t f = 0; f < model.levels.size(); ++f)
        order.push_back(static_cast<INT4>(f));
    std::stable_sort(order.begin(), order.end(), [&](INT4 a, INT4 b) {
        return std::abs(model.levels[static_cast<std::size_t>(a)].mainTerm) <
               std::abs(model.levels[static_cast<std::size_t>(b)].mainTerm);
    });
    for (INT4 f : order) {
        const INT4 t = std::abs(model.levels[static_cast<std::size_t>(f)].mainTerm);
        if (t > 0)
            mainTerms.push_back(t - 1);
    }
    const INT4 w = mGetTermNameWidth(model, mainTerms);
    mLinePageControl(static_cast<INT4>(model.levels.size()) + 4);
    mLineEnd();
    put("Factor");
    skip(w - 6);
    if (typeColumn)
        put("   Type");
    put(" Levels Values");
    mLineEnd();
    const INT4 room = g_OutputState.iOutputWidth - w - 14;
    for (INT4 f : order) {
        const GlmFactorLevels& L = model.levels[static_cast<std::size_t>(f)];
        const INT4 t = std::abs(L.mainTerm);
        if (t > 0) {
            mPutTermName(model, t - 1, w, 0);
        } else {
            put(mGlmColumnName(model, L.column));
            skip(w - static_cast<INT4>(mGlmColumnName(model, L.column).size()));
        }
        if (typeColumn)
            put(L.mainTerm > 0 ? "  fixed" : " random");
        mLinePutInteger(L.total(), 7);
        INT4 used = 0;
        for (INT4 code = 1; code <= L.total(); ++code) {
            const std::string v = mGlmLevelText(model, f, code);
            const INT4 n = static_cast<INT4>(v.size()) + 1;
            if (used > 0 && used + n > room) {
                mLineEnd();
                skip(w + 14);
                used = 0;
            }
            put(" " + v);
            used += n;
        }
        mLineEnd();
    }
    mLineEnd();
}

INT4 mPutGlmAnovaTable(const GlmModel& model, const GlmFit& fit, INT4 r, INT4 ssType, INT4& width) {
    const INT4 T = fit.terms, W = T + 2;
    const bool deficient = fit.aliased > 0;
    const std::size_t base = static_cast<std::size_t>((r - 1) * W);
    const double* seq = fit.seqSS.data() + base;
    const bool adjusted = ssType == 3 && !deficient;
    const double* adj =
        adjusted || !fit.adjSS.empty() ? (fit.adjSS.empty() ? seq : fit.adjSS.data() + base) : seq;
    const double* ms = (ssType == 3 && !fit.adjMS.empty() ? fit.adjMS.data() : fit.seqMS.data()) + base;
    const double* F = (ssType == 3 && !fit.adjF.empty() ? fit.adjF.data() : fit.seqF.data()) +
                      static_cast<std::size_t>((r - 1) * T);
    const INT4 w = mGetTermNameWidth(model, {});
    width = w;
    // the DF column widens for counts of more than 4 digits
    INT4 dfWidth = 4;
    for (INT4 row = 0; row < T + 2; ++row)
        dfWidth = std::max(dfWidth,
                           static_cast<INT4>(std::to_string(fit.df[static_cast<std::size_t>(row)]).size()));
    mLinePageControl(T + 7);
    put("Analysis of Variance for " + aovtext::fullName(model.responses[static_cast<std::size_t>(r - 1)]));
    put(ssType == 1 ? ", using Sequential SS for Tests" : ", using Adjusted SS for Tests");
    mLineEnd();
    mLineEnd();
    put("Source");
    skip(w - 6);
    skip(1);
    if (deficient) {
        put(" Model DF   Reduced DF     Seq SS");
    } else {
        skip(dfWidth - 4);
        put("  DF");
        skip(2);
        put("   Seq SS     Adj SS");
        skip(2);
        put(ssType == 1 ? "   Seq MS" : "   Adj MS");
        put("       F      P");
    }
    mLineEnd();
    const INT4 dfe = fit.reducedDf[static_cast<std::size_t>(T)];
    const INT4 dft = fit.reducedDf[static_cast<std::size_t>(T + 1)];
    const double ssm = seq[T + 1] - seq[T];
    const INT4 dfm = dft - dfe;
    const double mse = deficient ? 0.0 : ms[T];
    double ref = mse;
    if (dfm > 0)
        ref = std::max(ref, ssm / dfm / 10.0);
    ref = std::max(ref, ssm / 1000.0);
    const INT4 d = std::min<INT4>(regline::decimalsFor(ref, 4), 7);
    bool notExact = false, zeroDenominator = false, negative = false;
    for (INT4 row = 0; row < T + 2; ++row) {
        if (row == T) {
            put("Error");
            skip(w - 5);
        } else if (row == T + 1) {
            put("Total");
            skip(w - 5);
        } else {
            mPutTermName(model, row, w, 0);
        }
        skip(1);
        if (seq[row] < 0.0 || (!deficient && row <= T && adj[row] < 0.0))
            negative = true;
        if (deficient) {
            const INT4 modelDf = fit.df[static_cast<std::size_t>(row)];
            const INT4 reduced = fit.reducedDf[static_cast<std::size_t>(row)];
            mLinePutCount(modelDf, 9);
            mLinePutCount(reduced, 13);
            mLinePutChar(row != T && modelDf != reduced ? '+' : ' ');
            mLinePutNonzero(seq[row], 10, d);
            mLineEnd();
            continue;
        }
        // the sums of squares and mean squares end under their headings
        mLinePutCount(fit.df[static_cast<std::size_t>(row)], dfWidth);
        skip(1);
        mLinePutNonzero(seq[row], 10, d);
        if (row <= T) {
            skip(1);
            mLinePutNonzero(adj[row], 10, d);
            skip(1);
            mLinePutNonzero(ms[row], 10, d);
        }
        if (row < T) {
            double f = F[row];
            bool mark = false;
            if (f == kMissingValue) {
                skip(2);
                put("    **");
                zeroDenominator = true;
            } else {
                if (f < 0.0) {
                    mark = true;
                    notExact = true;
                    f = -f;
                }
                skip(1);
                mLinePutFixed(f, 7, 2);
                const INT4 df1 = fit.df[static_cast<std::size_t>(row)];
                const double df2 = fit.testDf.empty()
                                       ? static_cast<double>(dfe)
                                       : fit.testDf[static_cast<std::size_t>((r - 1) * T + row)];
                if (df1 > 0 && df2 > 0.0) {
                    skip(1);
                    mLinePutFixed(1.0 - mFProbability(f, df1, df2), 6, 3);
                } else {
                    skip(1);
                    put("    **");
                }
            }
            if (mark)
                put(" x");
        }
        mLineEnd();
    }
    mLineEnd();
    if (deficient) {
        put("+ Rank deficiency due to empty cells or collinearity.");
        mLineEnd();
        put("  No storage of results or further analysis will be done.");
        mLineEnd();
        mLineEnd();
    }
    if (notExact) {
        put("x Not an exact F-test.");
        mLineEnd();
        mLineEnd();
    }
    if (zeroDenominator) {
        put("** Denominator of F-test is zero.");
        mLineEnd();
        GlmComparisonRequests& c = g_GlmState.comparisons;
        if (c.bPairwise == 1 || c.bVsControl == 1) {
            c.bPairwise = 0;
            c.bVsControl = 0;
            put("** Unable to do multiple comparisons.");
            mLineEnd();
        }
        mLineEnd();
    }
    if (negative) {
        put(std::string("* NOTE * ") + mStringText(MSG_NOTE_THERE_IS_A_NEGATIVE_SS_SO_DESIGN_IS_NOT));
        mLineEnd();
        mLineEnd();
    }
    return d;
}

std::vector<std::vector<INT4>> mTermColumnLevels(const GlmModel& model, INT4 term) {
    const GlmTerm& t = model.terms[static_cast<std::size_t>(term)];
    LabelBlock b{{std::vector<INT4>(model.levels.size(), 0)}};
    for (INT4 f : t.own)
        b = productOf(b, levelBlock(model, f, false));
    for (std::size_t k = 0; k < t.powers.size(); ++k) {
        if (t.powers[k] == 0)
            continue;
        for (std::size_t f = 0; f < model.levels.size(); ++f)
            if ((model.covariateNesting[k] >> f) & 1)
                b = productOf(b, levelBlock(model, static_cast<INT4>(f), true));
    }
    std::vector<std::vector<INT4>> out;
    for (const auto& cell : b)
        for (const auto& codes : cell)
            out.push_back(codes);
    return out;
}

void mPutGlmCoefficients(const GlmModel& model, const GlmFit& fit, INT4 r, INT4 brief) {
    const INT4 p = fit.p, T = fit.terms;
    const double* coef = fit.coef.data() + static_cast<std::size_t>((r - 1) * p);
    const double* se = fit.se.data() + static_cast<std::size_t>((r - 1) * p);
    const INT4 dfe = fit.df[static_cast<std::size_t>(T)];
    std::vector<INT4> widths(model.levels.size());
    for (std::size_t f = 0; f < model.levels.size(); ++f)
        widths[f] = factorLabelWidth(model, static_cast<INT4>(f));
    // A term's label items: covariate part, "*", nesting "(" ... ")", own factors by "*".
    struct Item {
        std::string text;
        INT4 factor = -1; // the factor whose values stand under it; -1: a separator or covariate
    };
    auto labelOf = [&](const GlmTerm& t) {
        std::vector<Item> items;
        bool first = true;
        for (std::size_t k = 0; k < t.powers.size(); ++k)
            for (INT4 i = 0; i < t.powers[k]; ++i) {
                if (!first)
                    items.push_back({"*", -1});
                items.push_back({mGlmColumnName(model, model.covariates[k]), -2});
                first = false;
            }
        if (!first && !t.own.empty())
            items.push_back({"*", -1});
        const std::vector<INT4> nest = nestingFactors(model, t);
        for (std::size_t i = 0; i < nest.size(); ++i) {
            items.push_back({i == 0 ? "(" : " ", -1});
            const INT4 f = nest[i];
            items.push_back(
                {glmTablesRightIn(mGlmColumnName(model, model.factors[static_cast<std::size_t>(f)]),
                                  widths[static_cast<std::size_t>(f)]),
                 f});
        }
        if (!nest.empty())
            items.push_back({")", -1});
        for (std::size_t i = 0; i < t.own.size(); ++i) {
            if (i > 0)
                items.push_back({"*", -1});
            const INT4 f = t.own[i];
            items.push_back(
                {glmTablesRightIn(mGlmColumnName(model, model.factors[static_cast<std::size_t>(f)]),
                                  widths[static_cast<std::size_t>(f)]),
                 f});
        }
        return items;
    };
    INT4 longest = 8;
    for (const GlmTerm& t : model.terms) {
        INT4 n = 0;
        for (const Item& it : labelOf(t))
            n += static_cast<INT4>(it.text.size());
        longest = std::max(longest, n);
    }
    const INT4 W = std::min(longest + 1, 36);
    // at most 6 decimals, unless the coefficient and its standard error are so small that 6
    // would show them as 0: they then keep their digits (in the exponent form where needed)
    auto decimals = [&](INT4 j) {
        const double b = coef[j], s = se[j];
        const INT4 all = regline::decimalsFor(std::max(s, std::fabs(b) / 100.0), 4);
        return all > 6 && std::max(s, std::fabs(b)) < 5E-7 ? all : std::min<INT4>(all, 6);
    };
    // A coefficient whose fixed form is too wide for the 9 columns (the constant of a response
    // near 1E9) prints whole, widening the column; one that needs more than 11 (10 digits and a sign) keeps
    // the exponent form.
    INT4 wc = 9;
    for (INT4 j = 0; j < p; ++j) {
        if (decimals(j) > 6)
            continue; // a tiny coefficient keeps its exponent form
        char field[16];
        for (INT4 w = wc; w <= 11; ++w) {
            INT4 status = 0;
            mFixedField(coef[j], w, decimals(j), field, status);
            if (status == 0) {
                wc = w;
                break;
            }
        }
    }
    mLinePageControl(T + 2);
    put("Term");
    skip(W + wc - 9);
    put(" Coef   SE Coef        T      P");
    mLineEnd();
    auto numbers = [&](INT4 j) {
        const double b = coef[j], s = se[j];
        const INT4 c = decimals(j);
        mLinePutFixed(b, wc, c);
        skip(1);
        mLinePutFixed(s, 9, c);
        skip(1);
        if (mUsableStandardError(b, s)) {
            const double tv = b / s;
            mLinePutFixed(tv, 8, 2);
            skip(1);
            mLinePutFixed(mFUpperTail(1, dfe, tv * tv), 6, 3);
        } else {
            put("       *      *");
        }
        mLineEnd();
    };
    put("Constant");
    skip(W - 8);
    numbers(0);
    for (INT4 term = 0; term < T; ++term) {
        const GlmTerm& t = model.terms[static_cast<std::size_t>(term)];
        if (brief <= 2 && !t.hasCovariate())
            continue;
        const std::vector<Item> items = labelOf(t);
        INT4 used = 0;
        for (const Item& it : items) {
            const INT4 n = static_cast<INT4>(it.text.size());
            if (used > 0 && used + n > W) {
                mLineEnd();
                used = 0;
            }
            put(it.text);
            used += n;
        }
        if (t.own.empty() && t.hasCovariate() && t.columns == 1) {
            skip(W - used);
            numbers(t.first - 1);
            continue;
        }
        mLineEnd();
        const std::vector<std::vector<INT4>> combos = mTermColumnLevels(model, term);
        for (std::size_t c = 0; c < combos.size(); ++c) {
            INT4 col = 0;
            for (const Item& it : items) {
                const INT4 n = static_cast<INT4>(it.text.size());
                if (it.factor >= 0) {
                    const std::string v =
                        mGlmLevelText(model, it.factor, combos[c][static_cast<std::size_t>(it.factor)]);
                    put(glmTablesRightIn(v, n));
                    col += std::max(n, static_cast<INT4>(v.size()));
                } else {
                    skip(n);
                    col += n;
                }
            }
            skip(W - col);
            numbers(t.first - 1 + static_cast<INT4>(c));
        }
    }
    mLineEnd();
}
