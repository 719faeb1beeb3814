#include "doe/mixture/mixregress_command.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "base/size_index.h"
#include "columns/levels.h"
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_model.h"
#include "command/session_loop.h"
#include "doe/core/coefficient_field.h"
#include "doe/mixture/mixture_regression.h"
#include "host/exports/exports.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/output_variables.h"
#include "worksheet/text_cells.h"
#include "worksheet/variable.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr INT4 kTitleVersus = 29079;
constexpr INT4 kTitleBlock = 29122;
constexpr INT4 kTitleAmount = 29123;
constexpr INT4 kTitleBlockAmount = 29124;

INT4 numberOf(const CmVariable* v) {
    return v != nullptr ? v->cmVarId.mGetNumber() : 0;
}

bool cellMissing(INT4 column, INT4 row) {
    if (row > mGetRCRowCtByRef(COLUMN_VARIABLE, column))
        return true;
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0) {
        INT4 blank = 0;
        mCompareTextRowWithBlank(column, row, blank, g_CellStore);
        return blank == 0;
    }
    return mIsMissingValue(g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + row));
}

std::vector<double> numericValues(INT4 column, INT4 n) {
    std::vector<double> v(mSizeIndex(n), kMissingValue);
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0)
        return v;
    const INT4 rows = std::min(n, mGetRCRowCtByRef(COLUMN_VARIABLE, column));
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (INT4 r = 1; r <= rows; ++r)
        v[mSizeIndex(r - 1)] = g_CellStore.real(offset + r);
    return v;
}

// Level numbers (1..count) of a column over the rows in `rows` (from 1); 0 elsewhere.
std::vector<INT4> levelNumbers(INT4 column, INT4 n, const std::vector<INT4>& rows, INT4& count) {
    std::vector<INT4> out(mSizeIndex(n), 0);
    count = 0;
    if (rows.empty())
        return out;
    std::vector<INT4> codes(rows.size(), 1);
    INT4 table = 0;
    const INT4 one = 1;
    mGetLevels(mGetVarOffsetByRef(COLUMN_VARIABLE, column), static_cast<INT4>(rows.size()), column, one,
               rows.data(), one, one, codes.data(), count, table, g_CellStore);
    for (std::size_t i = 0; i < rows.size(); ++i)
        out[mSizeIndex(rows[i] - 1)] = codes[i];
    return out;
}

// A column's name as the output shows it (up to 31 characters).
std::string fullName(INT4 column) {
    return mTrimmed(mFormatVarNameText(COLUMN_VARIABLE, column, PUTVAR_LONG));
}

// A column's name cut to 8 characters.
std::string shortName(INT4 column) {
    std::string s = mFormatVarNameText(COLUMN_VARIABLE, column, 0);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    while (!s.empty() && s.front() == ' ')
        s.erase(s.begin());
    if (s.size() > 8)
        s.resize(8);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

struct Names {
    std::vector<INT4> components, process;
    INT4 amount = 0;
};

std::string termLabel(const MixTerm& t, const Names& names) {
    std::string s;
    auto comp = [&](INT4 i) { return shortName(names.components[mSizeIndex(i - 1)]); };
    if (t[0] < 0) {
        s = "1 / ";
        s += comp(-t[0]);
    } else if (t[0] > 0) {
        s = comp(t[0]);
        for (INT4 k = 1; k <= 3; ++k)
            if (t[mSizeIndex(k)] >= 1) {
                s += '*';
                s += comp(t[mSizeIndex(k)]);
            }
        if (t[3] == -1)
            s += "*(-)";
        else if (t[3] == -2)
            s += "*(-)2";
    }
    if (t[4] > 0) {
        if (names.amount != 0 && names.process.empty()) {
            if (!s.empty())
                s += '*';
            s += t[4] == 1 ? "Amount" : "Amount sq";
        } else {
            INT4 mask = t[4];
            for (std::size_t j = 0; j < names.process.size() && mask > 0; ++j, mask /= 10)
                if (mask % 10 != 0) {
                    if (!s.empty())
                        s += '*';
                    s += shortName(names.process[j]);
                }
        }
    }
    return s;
}

// Decimals for a column of values: the largest shown with 6 significant digits, the smallest
// with 4, the fewer of the two and at most 6.
INT4 columnDecimals(const std::vector<double>& values) {
    double lo = kMissingValue, hi = 0.0;
    bool any = false;
    for (double v : values) {
        if (mIsMissingValue(v))
            continue;
        const double a = std::fabs(v);
        lo = any ? std::min(lo, a) : a;
        hi = any ? std::max(hi, a) : a;
        any = true;
    }
    if (!any)
        return 0;
    INT4 whole = 0, d1 = 0, d2 = 0;
    mFormatNumberEngine(hi, 6, whole, d1);
    mFormatNumberEngine(lo, 4, whole, d2);
    return std::min({d1, d2, 6});
}

void putValue(double v, INT4 width, INT4 decimals) {
    mLineSkip(1);
    mLinePutFixed(v, width, decimals);
}

void putStatistic(double v, INT4 width, INT4 decimals) {
    mLineSkip(1);
    mPutDesignStatistic(v, width, decimals);
}

void putLine(const std::string& text) {
    mLinePutText(text);
    mLineEnd();
}

std::string padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.resize(width, ' ');
    return s;
}

std::string blockLabel(INT4 number, INT4 blocks) {
    std::string s = "Block";
    if (blocks >= 3) {
        std::string n = std::to_string(number);
        const std::size_t w = blocks <= 10 ? 2 : 3;
        s += std::string(w > n.size() ? w - n.size() : 0, ' ') + n;
    }
    return s;
}

void printCoefficients(INT4 mode, const MixRegFit& f, const MixRegResponse& R, INT4 response,
                       const Names& names, INT4 blockCount) {
    const INT4 K = static_cast<INT4>(f.sources.size());
    const INT4 dfE = f.df[mSizeIndex(K)];
    if (mode == -2) {
        mLineEnd();
        putLine(std::string("* NOTE * ") + mStringText(MSG_NOTE_AMOUNT_UNIT_COEFFICIENTS_ARE_NOT));
        mLineEnd();
        return;
    }
    mLineEnd();
    mLinePutText("Estimated Regression Coefficients for " + fullName(response));
    putLine(mode == -1  ? " (component amounts)"
            : mode == 0 ? " (component proportions)"
                        : " (pseudocomponents)");
    mLineEnd();
    const INT4 b = blockCount >= 2 ? blockCount - 1 : 0;
    std::size_t w = 10;
    for (const MixTerm& t : f.keptTerms)
        w = std::max(w, termLabel(t, names).size());
    w = std::min<std::size_t>(w, 22);
    std::string header = padded("Term", w) + (mode == -1 ? "    " : "") + "        Coef";
    if (mode != -1)
        header += "     SE Coef      T      P         VIF";
    putLine(header);
    const std::vector<double>& coef = mode == -1 ? R.converted : R.coef;
    const INT4 dc = columnDecimals(coef), ds = columnDecimals(R.se), dv = columnDecimals(f.vif);
    double scale = 0.0;
    for (double v : coef)
        if (!mIsMissingValue(v))
            scale = std::max(scale, std::fabs(v));
    for (std::size_t j = 0; j < coef.size(); ++j) {
        const bool block = static_cast<INT4>(j) < b;
        const MixTerm* term = block ? nullptr : &f.keptTerms[j - static_cast<std::size_t>(b)];
        std::string label =
            block ? blockLabel(static_cast<INT4>(j) + 1, blockCount) : termLabel(*term, names);
        // A label wider than its column continues on the next line, broken before a "*".
        while (label.size() > w) {
            std::size_t cut = label.rfind('*', w);
            if (cut == std::string::npos || cut == 0)
                cut = w;
            putLine(label.substr(0, cut));
            label = label.substr(cut);
        }
        mLinePutText(padded(label, w));
        if (mode == -1) {
            INT4 whole = 0, d = 0;
            mFormatNumberEngine(coef[j], 6, whole, d);
            putValue(coef[j], 15, std::min(d, 9));
            mLineEnd();
            continue;
        }
        mLineSkip(1);
        mPutDesignCoefficient(coef[j], R.se[j], scale, 11, dc);
        putValue(R.se[j], 11, ds);
        const bool pureLinear = !block && mMixTermCode(*term) == 2;
        if (pureLinear) {
            mLineSkip(14);
        } else {
            double t = kMissingValue, p = kMissingValue;
            if (!mIsMissingValue(R.se[j]) && R.se[j] > 0.0 && dfE > 0) {
                t = coef[j] / R.se[j];
                mStudentTProbability(t, static_cast<double>(dfE), 0, p);
            }
            putStatistic(t, 6, 2);
            putValue(p, 6, 3);
        }
        putValue(f.vif[j], 11, dv);
        mLineEnd();
    }
    if (mode != -1) {
        // The fit summary that follows starts with the empty line after the note.
        if (!names.process.empty()) {
            mLineEnd();
            putLine(std::string("* NOTE * ") + mStringText(MSG_NOTE_COEFFICIENTS_ARE_CALCULATED_FOR_CODED));
        } else if (names.amount != 0) {
            mLineEnd();
            putLine(std::string("* NOTE * ") + mStringText(MSG_NOTE_COEFFICIENTS_ARE_CALCULATED_FOR));
        }
    }
}

const char* sourceLabel(INT4 kind) {
    static const char* const kLabels[] = {"   No component  ", "Blocks           ", "   Linear        ",
                                          "   Quadratic     ", "   Special Cubic ", "   Full Cubic    ",
                                          "   Special Quart ", "   Full Quartic1 ", "   Full Quartic2 ",
                                          "   Inverse       "};
    return kind >= 0 && kind <= 9 ? kLabels[kind] : "                 ";
}

void printAnova(INT4 mode, const MixRegFit& f, const MixRegResponse& R, INT4 response, const Names& names,
                INT4 blockCount) {
    const INT4 K = static_cast<INT4>(f.sources.size());
    mLineEnd();
    mLinePutText("Analysis of Variance for " + fullName(response));
    putLine(mode == 0 ? " (component proportions)" : " (pseudocomponents)");
    mLineEnd();
    putLine("Source              DF      Seq SS      Adj SS      Adj MS      F      P");
    const INT4 dSeq = columnDecimals(R.seqSS);
    const INT4 dAdj = columnDecimals(std::vector<double>(R.adjSS.begin(), R.adjSS.begin() + K + 3));
    const INT4 dMs = columnDecimals(std::vector<double>(R.adjMS.begin(), R.adjMS.begin() + K + 3));
    const double msE = R.adjMS[mSizeIndex(K)];
    const INT4 dfE = f.df[mSizeIndex(K)];
    auto fAndP = [&](double ms, INT4 df1, double msDen, INT4 df2, bool condition) {
        double F = kMissingValue, P = kMissingValue;
        if (condition) {
            F = ms / msDen;
            if (df2 >= 1)
                P = mFUpperTail(df1, df2, F);
        }
        putStatistic(F, 6, 2);
        putValue(P, 6, 3);
    };
    auto row = [&](const char* label, INT4 e) {
        mLinePutText(label);
        mLinePutInteger(f.df[mSizeIndex(e)], 5);
        const bool none = f.df[mSizeIndex(e)] <= 0;
        putValue(none ? kMissingValue : R.seqSS[mSizeIndex(e)], 11, dSeq);
        if (e == K + 3) {
            mLineEnd();
            return;
        }
        putValue(none ? kMissingValue : R.adjSS[mSizeIndex(e)], 11, dAdj);
        putValue(none ? kMissingValue : R.adjMS[mSizeIndex(e)], 11, dMs);
        if (e < K)
            fAndP(R.adjMS[mSizeIndex(e)], f.df[mSizeIndex(e)], msE, dfE,
                  R.adjMS[mSizeIndex(e)] >= 0.0 && msE > 0.0);
        else if (e == K + 1)
            fAndP(R.adjMS[mSizeIndex(K + 1)], f.df[mSizeIndex(K + 1)], R.adjMS[mSizeIndex(K + 2)],
                  f.df[mSizeIndex(K + 2)],
                  R.adjMS[mSizeIndex(K + 2)] > 0.0 && R.adjMS[mSizeIndex(K + 1)] > 0.0);
        mLineEnd();
    };
    auto regression = [&]() {
        mLinePutText("Regression       ");
        mLinePutInteger(f.df[mSizeIndex(K + 4)], 5);
        putValue(R.seqSS[mSizeIndex(K + 4)], 11, dSeq);
        putValue(R.adjSS[mSizeIndex(K + 4)], 11, dAdj);
        putValue(R.adjMS[mSizeIndex(K + 4)], 11, dMs);
        if (msE > 0.0 && R.adjMS[mSizeIndex(K + 4)] >= 0.0)
            fAndP(R.adjMS[mSizeIndex(K + 4)], f.df[mSizeIndex(K + 4)], msE, dfE, true);
        mLineEnd();
    };
    const bool blocks = blockCount >= 2;
    if (!blocks)
        regression();
    INT4 lastPart = -1;
    for (INT4 e = 0; e < K + 4; ++e) {
        if (blocks && e == 1)
            regression();
        if (e < K) {
            if (f.df[mSizeIndex(e)] == 0)
                continue;
            const INT4 code = f.sources[mSizeIndex(e)];
            const INT4 part = code / 10, kind = code % 10;
            if (kind != 1 && part != lastPart && (names.amount != 0 || !names.process.empty())) {
                if (part == 0) {
                    putLine("  Component Only");
                } else if (names.process.empty()) {
                    putLine(part == 1 ? "  Component * Amount" : "  Component * Amount Squared");
                } else {
                    std::string text = "  Component * ";
                    INT4 mask = part;
                    bool first = true;
                    for (std::size_t j = 0; j < names.process.size() && mask > 0; ++j, mask /= 10)
                        if (mask % 10 != 0) {
                            if (!first)
                                text += '*';
                            text += shortName(names.process[j]);
                            first = false;
                        }
                    putLine(text);
                }
                lastPart = part;
            }
            row(sourceLabel(kind), e);
            continue;
        }
        if ((e == K + 1 || e == K + 2) && (f.df[mSizeIndex(K + 1)] == 0 || f.df[mSizeIndex(K + 2)] == 0))
            continue;
        static const char* const kRest[] = {"Residual Error   ", "   Lack-of-Fit   ", "   Pure Error    ",
                                            "Total            "};
        row(kRest[e - K], e);
    }
}

void printFitSummary(const MixRegResponse& R) {
    mLineEnd();
    mLinePutText("S = ");
    mLinePutFitted(R.s, 0, 5);
    mLineSetPosition(24);
    mLinePutText("PRESS = ");
    mLinePutFitted(R.press, 0, 5);
    mLineEnd();
    if (mIsMissingValue(R.s))
        return;
    auto percent = [](double v) {
        mLinePutFixed(v, 0, 2);
        mLinePutText("%");
    };
    mLinePutText("R-Sq = ");
    percent(R.rsq);
    mLineSetPosition(24);
    mLinePutText("R-Sq(pred) = ");
    percent(R.rsqPred);
    mLineSetPosition(48);
    mLinePutText("R-Sq(adj) = ");
    percent(R.rsqAdj);
    mLineEnd();
}

void printUnusual(const MixRegFit& f, const MixRegResponse& R, const std::vector<double>& y, INT4 response,
                  INT4 printLevel) {
    const INT4 n = f.n;
    const INT4 p = static_cast<INT4>(R.coef.size());
    const INT4 used = n - f.leftOut;
    const double limit = p < used ? std::min(3.0 * p / used, 0.99) : 0.0;
    bool header = false, anyR = false, anyX = false;
    for (INT4 r = 0; r < n; ++r) {
        if (mIsMissingValue(R.fit[mSizeIndex(r)]))
            continue;
        const bool markR =
            !mIsMissingValue(R.sresid[mSizeIndex(r)]) && std::fabs(R.sresid[mSizeIndex(r)]) > 2.0;
        const bool markX = !mIsMissingValue(R.leverage[mSizeIndex(r)]) && R.leverage[mSizeIndex(r)] > limit;
        anyR = anyR || markR;
        anyX = anyX || markX;
        if (printLevel < 3 && !markR && !markX)
            continue;
        if (!header) {
            mLineEnd();
            if (printLevel < 3) {
                putLine("Unusual Observations for " + fullName(response));
                mLineEnd();
            }
            putLine("Observation   " + padded(shortName(response), 8) +
                    "         Fit        SE Fit   Residual    St Resid");
            header = true;
        }
        mLinePutInteger(r + 1, 11);
        putValue(y[mSizeIndex(r)], 10, 3);
        putValue(R.fit[mSizeIndex(r)], 11, 3);
        putValue(R.seFit[mSizeIndex(r)], 13, 3);
        putValue(R.residual[mSizeIndex(r)], 10, 3);
        putValue(R.sresid[mSizeIndex(r)], 11, 2);
        mLinePutText(markR ? "R" : " ");
        mLinePutText(markX ? "X" : "");
        mLineEnd();
    }
    if (anyR) {
        mLineEnd();
        putLine("R denotes an observation with a large standardized residual");
    }
    if (anyX) {
        mLineEnd();
        putLine("X denotes an observation whose X value gives it large influence.");
    }
}

void warnMissingPatterns() {
    mLineEnd();
    putLine("* Warning * Not all response variables have the same missing value ");
    putLine("          * pattern. You would get different univariate results if ");
    putLine("          * you ran this command separately for each of these response ");
    putLine("          * variables. See the Help topic \"missing values\" for details.");
}

std::vector<INT4> predictorsOf(const Names& names) {
    std::vector<INT4> predictors = names.components;
    predictors.insert(predictors.end(), names.process.begin(), names.process.end());
    return predictors;
}

// The first input value of a sub-subcommand of a selection subcommand, or -1 when not given.
double selectionValue(CDLCommandBase& selection, const char* name) {
    auto* object = dynamic_cast<CDLKSXCommand*>(selection.mFindObject(name));
    if (object == nullptr || object->m_vInputArgs.empty())
        return -1.0;
    return object->mGetInputArgValue(0);
}

// One flag per exported term (component terms first, then the others in model order) for the
// model terms equal to a term of `listed`.
std::vector<bool> termFlags(const CDLModel& model, const std::vector<CmModelTerm*>& listed,
                            const Names& names) {
    auto isComponent = [&names](const CmModelTerm& t) {
        return t.i4Type != TERM_INVERSE && t.m_vpCrossed.size() == 1 && t.m_vpNesting.size() <= 1 &&
               std::find(names.components.begin(), names.components.end(), numberOf(t.m_vpCrossed[0])) !=
                   names.components.end();
    };
    std::vector<bool> first, rest;
    for (const CmModelTerm* t : model.m_vpModelTerms) {
        const bool named = std::any_of(listed.begin(), listed.end(),
                                       [t](const CmModelTerm* l) { return l != nullptr && t->mIsEqual(*l); });
        (isComponent(*t) ? first : rest).push_back(named);
    }
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

void readSelection(CDLModel& model, CDLCommandBase& command, const Names& names, MixRegData& d) {
    CDLCommandBase* selection = nullptr;
    if ((selection = command.mFindObject("STEPWISE")) != nullptr) {
        d.method = 1;
        const double enter = selectionValue(*selection, "AENTER"),
                     remove = selectionValue(*selection, "AREMOVE");
        d.alphaEnter = enter >= 0.0 ? enter : remove >= 0.0 ? remove : 0.15;
        d.alphaRemove = remove >= 0.0 ? remove : enter >= 0.0 ? enter : 0.15;
    } else if ((selection = command.mFindObject("FORWARD")) != nullptr) {
        d.method = 2;
        const double enter = selectionValue(*selection, "AENTER");
        d.alphaEnter = enter >= 0.0 ? enter : 0.25;
        d.alphaRemove = 1.0;
    } else if ((selection = command.mFindObject("BACKWARD")) != nullptr) {
        d.method = 3;
        const double remove = selectionValue(*selection, "AREMOVE");
        d.alphaEnter = 0.0;
        d.alphaRemove = remove >= 0.0 ? remove : 0.1;
    }
    if (selection == nullptr)
        return;
    const double best = selectionValue(*selection, "BEST");
    d.best = best > 0.0 ? static_cast<INT4>(best) : 0;
    if (auto* enter = dynamic_cast<CDLModel*>(selection->mFindObject("ENTER")))
        d.enter = termFlags(model, enter->m_vpModelTerms, names);
    if (auto* force = dynamic_cast<CDLModel*>(selection->mFindObject("FORCE"))) {
        d.forced = termFlags(model, force->m_vpModelTerms, names);
        // Every linear component term is forced: name the ones the list left out.
        std::string text;
        for (std::size_t k = 0; k < d.forced.size() && k < d.terms.size(); ++k)
            if (mMixTermCode(d.terms[k]) == 2 && !d.forced[k]) {
                text += (text.empty() ? "" : ", ");
                text += fullName(names.components[mSizeIndex(d.terms[k][0] - 1)]);
            }
        if (!text.empty())
            mQueueMessageArgsUnique(g_MessageCollector, MSG_MIXREG_COMPONENTS_FORCED, MSG_TO_SESSION,
                                    NOTE_MSG, {text});
    }
}

// Decimals that show x with s significant digits.
INT4 significantDecimals(double x, INT4 s) {
    INT4 whole = 0, d = 0;
    mFormatNumberEngine(std::fabs(x), s, whole, d);
    return d;
}

// The best alternative terms of the steps first..last-1: a column per step as wide as its widest
// label (at least 9), the steps in groups that fit the line after a 10-character label column;
// for each rank a Term, a T-Value and a P-Value row.
void printAlternatives(const MixSelection& sel, const MixRegData& d, const Names& names, std::size_t first,
                       std::size_t last) {
    mLineEnd();
    putLine("Best alternative terms");
    mLineEnd();
    std::vector<std::size_t> width(last - first, 9);
    for (std::size_t s = first; s < last; ++s)
        for (const auto& [term, t] : sel.steps[s].alternatives)
            width[s - first] = std::max(width[s - first], termLabel(d.terms[term], names).size());
    std::size_t from = first;
    while (from < last) {
        std::size_t to = from, used = 10;
        while (to < last && (to == from || used + 1 + width[to - first] <= 79))
            used += 1 + width[to++ - first];
        mLinePutText(padded("Step", 10));
        for (std::size_t s = from; s < to; ++s)
            mLinePutText(
                " " +
                std::string(width[s - first] - std::min(width[s - first], std::to_string(s + 1).size()),
                            ' ') +
                std::to_string(s + 1));
        mLineEnd();
        for (std::size_t k = 0; k < static_cast<std::size_t>(d.best); ++k) {
            const bool any = std::any_of(
                sel.steps.begin() + static_cast<long>(from), sel.steps.begin() + static_cast<long>(to),
                [k](const MixSelectionStep& st) { return k < st.alternatives.size(); });
            if (!any)
                break;
            mLinePutText(padded("Term", 10));
            for (std::size_t s = from; s < to; ++s) {
                const std::size_t w = width[s - first];
                const auto& alt = sel.steps[s].alternatives;
                const std::string label = k < alt.size() ? termLabel(d.terms[alt[k].first], names) : "";
                mLinePutText(" " + std::string(w - std::min(w, label.size()), ' ') + label);
            }
            mLineEnd();
            mLinePutText("T-Value   ");
            for (std::size_t s = from; s < to; ++s) {
                const auto& alt = sel.steps[s].alternatives;
                if (k < alt.size())
                    putValue(alt[k].second, static_cast<INT4>(width[s - first]), 2);
                else
                    mLineSkip(static_cast<INT4>(width[s - first]) + 1);
            }
            mLineEnd();
            mLinePutText("P-Value   ");
            for (std::size_t s = from; s < to; ++s) {
                const auto& alt = sel.steps[s].alternatives;
                const INT4 df = sel.rows - sel.steps[s].size;
                if (k < alt.size()) {
                    double p = kMissingValue;
                    if (alt[k].second < kMissingValue && df >= 1)
                        mStudentTProbability(alt[k].second, static_cast<double>(df), 0, p);
                    putValue(p, static_cast<INT4>(width[s - first]), 3);
                } else {
                    mLineSkip(static_cast<INT4>(width[s - first]) + 1);
                }
            }
            mLineEnd();
            mLineEnd();
        }
        from = to;
    }
}

void printSelection(const MixRegFit& f, const MixRegData& d, INT4 response, const Names& names, bool blocks,
                    const std::vector<INT4>& predictors) {
    const MixSelection& sel = f.selection;
    const INT4 titleId = blocks && names.amount != 0 ? 29127
                         : blocks                    ? 29125
                         : names.amount != 0         ? 29126
                                                     : 29119;
    mSetTitleTwoLists(titleId, &response, 1, predictors.data(), static_cast<INT4>(predictors.size()));
    mEchoPendingCommand();
    const std::size_t terms = d.terms.size();
    INT4 constant = 0;
    for (INT4 st : sel.status)
        constant += st == -2 ? 1 : 0;
    mLineEnd();
    if (constant > 0) {
        putLine("The values of the following terms are constant and the terms were left out for model "
                "selection.");
        for (std::size_t k = 0; k < terms; ++k)
            if (sel.status[k] == -2)
                putLine(termLabel(d.terms[k], names));
        mLineEnd();
    }
    putLine(d.method == 1   ? "Stepwise model selection"
            : d.method == 2 ? "Forward model selection"
                            : "Backward model selection");
    mLineEnd();
    putLine("Response: " + fullName(response));
    mLinePutText("Number of terms considered = ");
    mLinePutInteger(static_cast<INT4>(terms) - constant, 0);
    mLineSkip(4);
    mLinePutText("Number of cases used = ");
    mLinePutInteger(sel.rows, 0);
    mLineEnd();
    if (f.leftOut > 0) {
        putLine("Number of cases with missing values = ");
        mLinePutInteger(f.leftOut, 0);
        mLineEnd();
    }
    auto alpha = [](const char* label, double v) {
        mLinePutText(label);
        mLinePutFitted(v, 0, 4);
    };
    if (d.method == 1) {
        alpha("Alpha-to-Enter = ", d.alphaEnter);
        alpha("    Alpha-to-Remove = ", d.alphaRemove);
    } else if (d.method == 2) {
        alpha("Alpha-to-Enter = ", d.alphaEnter);
    } else {
        alpha("Alpha-to-Remove = ", d.alphaRemove);
    }
    mLineEnd();
    mLineEnd();
    // Forced terms.
    std::string forced = "Forced terms:";
    if (blocks)
        forced += "   Block";
    for (std::size_t k = 0; k < terms; ++k)
        if (sel.status[k] == 11)
            forced += "   " + termLabel(d.terms[k], names);
    putLine(forced);
    mLineEnd();
    if (sel.steps.empty()) {
        putLine("No terms entered or removed.");
        return;
    }
    // Displayed terms: those in the model at some step, in model order.
    std::vector<std::size_t> shown;
    std::size_t w = 10;
    for (std::size_t k = 0; k < terms; ++k) {
        const bool any = std::any_of(sel.steps.begin(), sel.steps.end(),
                                     [k](const MixSelectionStep& s) { return s.in[k]; });
        if (any) {
            shown.push_back(k);
            w = std::max(w, termLabel(d.terms[k], names).size());
        }
    }
    w = std::min<std::size_t>(w, 22);
    const INT4 n = sel.rows;
    const std::size_t perPage = std::min<std::size_t>(12, (79 - std::min<std::size_t>(w, 35)) / 9);
    for (std::size_t first = 0; first < sel.steps.size(); first += perPage) {
        const std::size_t last = std::min(sel.steps.size(), first + perPage);
        mLinePutText(padded("Step", w));
        for (std::size_t s = first; s < last; ++s)
            mLinePutInteger(static_cast<INT4>(s + 1), 9);
        mLineEnd();
        for (std::size_t k : shown) {
            const bool linear = mMixTermCode(d.terms[k]) == 2;
            INT4 decimals = 0;
            for (std::size_t s = first; s < last; ++s) {
                const auto& st = sel.steps[s];
                if (st.in[k] && st.t[k] < kMissingValue && st.t[k] != 0.0)
                    decimals = std::max(decimals, std::min(significantDecimals(st.coef[k], 6),
                                                           significantDecimals(st.coef[k] / st.t[k], 4)));
            }
            decimals = std::min(decimals, 4);
            mLinePutText(padded(termLabel(d.terms[k], names), w));
            for (std::size_t s = first; s < last; ++s) {
                if (sel.steps[s].in[k])
                    putValue(sel.steps[s].coef[k], 8, decimals);
                else
                    mLineSkip(9);
            }
            mLineEnd();
            mLinePutText(padded("T-Value", w));
            for (std::size_t s = first; s < last; ++s) {
                if (sel.steps[s].in[k])
                    putValue(linear ? kMissingValue : sel.steps[s].t[k], 8, 2);
                else
                    mLineSkip(9);
            }
            mLineEnd();
            mLinePutText(padded("P-Value", w));
            for (std::size_t s = first; s < last; ++s) {
                const auto& st = sel.steps[s];
                if (!st.in[k]) {
                    mLineSkip(9);
                    continue;
                }
                double p = kMissingValue;
                if (!linear && st.t[k] < kMissingValue && n - st.size >= 1)
                    mStudentTProbability(st.t[k], static_cast<double>(n - st.size), 0, p);
                mLinePutFixed(p, 9, 3);
            }
            mLineEnd();
            mLineEnd();
        }
        mLinePutText(padded("S", w));
        for (std::size_t s = first; s < last; ++s) {
            const double S = std::sqrt(std::max(0.0, sel.steps[s].mse));
            putValue(S, 8, std::min(significantDecimals(S, 3), 4));
        }
        mLineEnd();
        mLinePutText(padded("R-Sq", w));
        for (std::size_t s = first; s < last; ++s)
            mLinePutFixed(100.0 * sel.steps[s].rsq, 9, 2);
        mLineEnd();
        mLinePutText(padded("R-Sq(adj)", w));
        for (std::size_t s = first; s < last; ++s) {
            const double mse = std::max(0.0, sel.steps[s].mse);
            const double adj = n > 1 && sel.sst > 0.0 ? 100.0 * (1.0 - mse / (sel.sst / (n - 1))) : 0.0;
            putValue(std::max(0.0, adj), 8, 2);
        }
        mLineEnd();
        if (sel.fullMse > 0.0) {
            mLinePutText(padded("C-p", w));
            for (std::size_t s = first; s < last; ++s) {
                const auto& st = sel.steps[s];
                putValue(std::max(0.0, st.mse) * (n - st.size) / sel.fullMse + 2.0 * st.size - n, 8, 1);
            }
            mLineEnd();
        }
        const bool press = std::all_of(sel.steps.begin() + static_cast<long>(first),
                                       sel.steps.begin() + static_cast<long>(last),
                                       [](const MixSelectionStep& st) { return st.press < kMissingValue; });
        if (press) {
            mLinePutText(padded("PRESS", w));
            for (std::size_t s = first; s < last; ++s)
                putValue(sel.steps[s].press, 8, std::min(significantDecimals(sel.steps[s].press, 6), 6));
            mLineEnd();
            mLinePutText(padded("R-Sq(pred)", w));
            for (std::size_t s = first; s < last; ++s) {
                const double v = sel.sst > 1e-12 ? std::max(0.0, 100.0 * (1.0 - sel.steps[s].press / sel.sst))
                                                 : kMissingValue;
                putValue(v, 8, 2);
            }
            mLineEnd();
        }
        if (std::any_of(sel.steps.begin() + static_cast<long>(first),
                        sel.steps.begin() + static_cast<long>(last),
                        [](const MixSelectionStep& st) { return !st.alternatives.empty(); }))
            printAlternatives(sel, d, names, first, last);
        mLineEnd();
    }
}

const CDLKSXCommand* findSubcommand(const CDLCommandBase& command, const char* name) {
    for (const auto& object : command.mGetSubcommands()) {
        const auto* sub = dynamic_cast<const CDLKSXCommand*>(object.get());
        if (sub != nullptr && sub->mGetName() == name)
            return sub;
    }
    return nullptr;
}

std::vector<CmVariable*> outputColumns(const CDLCommandBase& command, const char* name) {
    std::vector<CmVariable*> columns;
    if (const CDLKSXCommand* sub = findSubcommand(command, name))
        sub->mGetOutputColumnsFrom(0, columns);
    return columns;
}

void storeColumn(CmVariable* column, const std::vector<double>& values) {
    if (column != nullptr)
        column->cmVarData.mSetNumericValues(static_cast<INT4>(values.size()), 1, values.data(), false);
}

// XMATRIX: the design matrix of the kept columns, one row per worksheet row (missing outside the
// fit), in pseudocomponents for a model that is not hierarchical, in proportions with an amount
// variable, else in the component values as given.
void storeDesignMatrix(CmVariable* matrix, const MixRegData& d, const MixRegFit& f, const Names& names) {
    if (matrix == nullptr)
        return;
    INT4 units = 0;
    if (!f.hierarchical) {
        mLineEnd();
        putLine(std::string("* NOTE * ") + mStringText(MSG_NOTE_MODEL_IS_NOT_HIERARCHICAL_MATRIX_IN));
        units = 2;
    } else if (names.amount != 0) {
        mLineEnd();
        putLine(std::string("* NOTE * ") + mStringText(MSG_NOTE_MULTIPLE_TOTALS_MATRIX_IN_PROPORTION_IS));
        units = 1;
    }
    const std::size_t columns = f.codes.size();
    const std::size_t rows = static_cast<std::size_t>(f.n);
    std::vector<double> values(rows * columns, kMissingValue);
    std::vector<double> row;
    for (INT4 r = 0; r < f.n; ++r) {
        if (!f.inFit[mSizeIndex(r)] || !mMixDesignRow(d, f, r, units, f.keptTerms, row))
            continue;
        for (std::size_t j = 0; j < columns && j < row.size(); ++j)
            values[j * rows + mSizeIndex(r)] = row[j];
    }
    matrix->cmVarData.mSetNumericValues(f.n, static_cast<INT4>(columns), values.data(), false);
}

// Reads the model and the subcommands: the process variables, amount and blocks, the terms, the
// responses and predictors in the worksheet's rows, the process variables and blocks coded by
// their levels, the selection and the tolerances; false after the error.
bool readMixRegData(CDLModel& model, CDLCommandBase& command, const std::vector<INT4>& responses,
                    Names& names, INT4& blockColumn, MixRegData& d) {
    if (const CDLKSXCommand* sub = findSubcommand(command, "PROC")) {
        std::vector<CmVariable*> columns;
        sub->mGetInputColumnsFrom(0, columns);
        for (CmVariable* v : columns)
            names.process.push_back(numberOf(v));
    }
    if (const CDLKSXCommand* sub = findSubcommand(command, "PROCESS")) {
        std::vector<CmVariable*> columns;
        sub->mGetInputColumnsFrom(0, columns);
        for (CmVariable* v : columns)
            names.process.push_back(numberOf(v));
    }
    if (const CDLKSXCommand* sub = findSubcommand(command, "AMOUNT"))
        names.amount = numberOf(sub->mGetInputColumn(0));
    blockColumn = 0;
    if (const CDLKSXCommand* sub = findSubcommand(command, "BLOCKS"))
        blockColumn = numberOf(sub->mGetInputColumn(0));
    const bool pseudo = findSubcommand(command, "PSEUDO") != nullptr;
    INT4 termCount = 0, componentCount = 0, componentArea = 0;
    std::vector<INT4> areas;
    if (!model.mExportTermTable(names.process, termCount, areas, componentCount, componentArea))
        return false;
    for (INT4 i = 0; i < componentCount; ++i)
        names.components.push_back(g_CellStore.integer(componentArea + i));
    for (INT4 t = 0; t < termCount; ++t) {
        MixTerm term{};
        for (std::size_t k = 0; k < 5; ++k)
            term[k] = g_CellStore.integer(areas[k] + t);
        d.terms.push_back(term);
    }
    const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, responses[0]);
    for (INT4 c : responses)
        d.responses.push_back(numericValues(c, n));
    for (INT4 c : names.components)
        d.components.push_back(numericValues(c, n));
    if (names.amount != 0)
        d.amount = numericValues(names.amount, n);
    // Rows whose responses and predictors are all present give the levels of the process
    // variables and blocks.
    // The levels come from the rows of the fit (every response and predictor present); rows
    // that lack only a response are coded with the same levels, so that they still get fits.
    std::vector<INT4> complete, predictorsPresent;
    for (INT4 r = 1; r <= n; ++r) {
        bool ok = true;
        for (INT4 c : names.components)
            ok = ok && !cellMissing(c, r);
        for (INT4 c : names.process)
            ok = ok && !cellMissing(c, r);
        if (names.amount != 0)
            ok = ok && !cellMissing(names.amount, r);
        if (blockColumn != 0)
            ok = ok && !cellMissing(blockColumn, r);
        if (!ok)
            continue;
        predictorsPresent.push_back(r);
        for (INT4 c : responses)
            ok = ok && !cellMissing(c, r);
        if (ok)
            complete.push_back(r);
    }
    // Level numbers over the rows of the fit, extended to the other rows with their predictors
    // when those rows bring no new level.
    auto levelsOf = [&](INT4 column, INT4& count) {
        std::vector<INT4> levels = levelNumbers(column, n, complete, count);
        INT4 wider = 0;
        std::vector<INT4> all = levelNumbers(column, n, predictorsPresent, wider);
        return wider == count ? all : levels;
    };
    for (INT4 c : names.process) {
        INT4 count = 0;
        const std::vector<INT4> levels = levelsOf(c, count);
        if (mGetErrorCount() > 0)
            return false;
        if (count != 2 && !complete.empty()) {
            mQueueMessage(MSG_PROCESS_LEVELS, ERROR_MSG);
            return false;
        }
        std::vector<double> coded(mSizeIndex(n), kMissingValue);
        for (INT4 r = 0; r < n; ++r)
            if (levels[mSizeIndex(r)] > 0)
                coded[mSizeIndex(r)] = levels[mSizeIndex(r)] == 1 ? -1.0 : 1.0;
        d.processCoded.push_back(coded);
    }
    if (blockColumn != 0) {
        d.blockLevel = levelsOf(blockColumn, d.blockCount);
        if (mGetErrorCount() > 0)
            return false;
        if (d.blockCount < 2)
            d.blockCount = std::max(d.blockCount, 1);
    }
    d.pseudo = pseudo;
    readSelection(model, command, names, d);
    if (const CDLKSXCommand* sub = findSubcommand(command, "TOLERANCE")) {
        std::vector<double> values;
        sub->mGetInputArgValuesFrom(0, values);
        if (!values.empty())
            d.dependence = values[0];
        if (values.size() > 1)
            d.constant = values[1];
    }
    return true;
}

// Fits the model at the print level of BRIEF (or the session's); false after the error.
bool fitMixReg(CDLCommandBase& command, const Names& names, const MixRegData& d, INT4& printLevel,
               MixRegFit& f) {
    std::vector<std::string> componentNames;
    for (INT4 c : names.components)
        componentNames.push_back(fullName(c));
    printLevel = g_OutputState.iDetailLevel;
    if (const CDLKSXCommand* sub = findSubcommand(command, "BRIEF"))
        printLevel = sub->mGetInputArgInt(0);
    if (printLevel > 0)
        mImportantOutput();
    return mFitMixtureRegression(d, f, &componentNames);
}

// Prints the selection's steps, then the title and the terms the fit removed; gives the
// predictors and the title's form, which each response's output takes again.
void printMixRegHeading(const std::vector<INT4>& responses, const Names& names, INT4 blockColumn,
                        const MixRegData& d, const MixRegFit& f, INT4 printLevel,
                        std::vector<INT4>& predictors, INT4& titleId) {
    if (f.selection.ran && printLevel > 0)
        printSelection(f, d, responses[0], names, blockColumn != 0, predictorsOf(names));
    predictors = names.components;
    predictors.insert(predictors.end(), names.process.begin(), names.process.end());
    titleId = blockColumn != 0 && names.amount != 0 ? kTitleBlockAmount
              : blockColumn != 0                    ? kTitleBlock
              : names.amount != 0                   ? kTitleAmount
                                                    : kTitleVersus;
    const INT4 k = static_cast<INT4>(responses.size());
    if (printLevel > 0) {
        if (k == 1)
            mSetTitleTwoLists(titleId, responses.data(), 1, predictors.data(),
                              static_cast<INT4>(predictors.size()));
        else
            mSetTitleFirstList(titleId, responses.data(), k);
        mEchoPendingCommand();
        if (f.missingPattern)
            warnMissingPatterns();
        if (!f.removedTerms.empty()) {
            mLineEnd();
            putLine("The following terms cannot be estimated and were removed:");
            for (const MixTerm& t : f.removedTerms)
                putLine("   " + termLabel(t, names));
        }
    }
}

// Prints each response's tables (at the print level) and stores its columns.
void reportMixRegResponses(CDLCommandBase& command, const std::vector<INT4>& responses, const Names& names,
                           const MixRegData& d, const MixRegFit& f, INT4 printLevel,
                           const std::vector<INT4>& predictors, INT4 titleId) {
    const INT4 k = static_cast<INT4>(responses.size());
    const std::vector<CmVariable*> fits = outputColumns(command, "FITS"),
                                   resid = outputColumns(command, "RESIDUALS"),
                                   sresid = outputColumns(command, "SRESIDUALS"),
                                   tresid = outputColumns(command, "TRESIDUALS"),
                                   cookd = outputColumns(command, "COOKD"),
                                   dfits = outputColumns(command, "DFITS"), hi = outputColumns(command, "HI");
    for (INT4 i = 0; i < k; ++i) {
        const MixRegResponse& R = f.responses[mSizeIndex(i)];
        if (printLevel > 0) {
            if (k > 1) {
                mSetTitleTwoLists(titleId, &responses[mSizeIndex(i)], 1, predictors.data(),
                                  static_cast<INT4>(predictors.size()));
                mEchoPendingCommand();
            }
            const INT4 mode = f.pseudo ? 1 : 0;
            printCoefficients(mode, f, R, responses[mSizeIndex(i)], names, d.blockCount);
            printFitSummary(R);
            printAnova(mode, f, R, responses[mSizeIndex(i)], names, d.blockCount);
            if (!f.hierarchical) {
                mLineEnd();
                putLine(std::string("* NOTE * ") +
                        mStringText(MSG_NOTE_MODEL_IS_NOT_HIERARCHICAL_AMOUNT_UNIT));
            } else if (f.pseudo || f.total != 1.0) {
                printCoefficients(names.amount != 0 ? -2 : -1, f, R, responses[mSizeIndex(i)], names,
                                  d.blockCount);
            }
            if (printLevel > 1)
                printUnusual(f, R, d.responses[mSizeIndex(i)], responses[mSizeIndex(i)], printLevel);
        }
        auto pick = [&](const std::vector<CmVariable*>& list) {
            return mSizeIndex(i) < list.size() ? list[mSizeIndex(i)] : nullptr;
        };
        storeColumn(pick(fits), R.fit);
        storeColumn(pick(resid), R.residual);
        storeColumn(pick(sresid), R.sresid);
        storeColumn(pick(tresid), R.tresid);
        storeColumn(pick(cookd), R.cook);
        storeColumn(pick(dfits), R.dfits);
        if (i == 0 && !hi.empty())
            storeColumn(hi[0], R.leverage);
    }
}

// Stores MODEL: the model description and the fitted coefficients, for the plots of a fitted
// mixture model.
void storeModelColumns(CDLCommandBase& command, const Names& names, INT4 blockColumn, const MixRegData& d,
                       const MixRegFit& f, INT4 k) {
    const std::vector<CmVariable*> modelColumns = outputColumns(command, "MODEL");
    for (INT4 i = 0; i < k && mSizeIndex(i) < modelColumns.size(); ++i) {
        std::vector<double> v = {static_cast<double>(names.components.size()),
                                 static_cast<double>(names.process.size()),
                                 static_cast<double>(f.keptTerms.size()),
                                 static_cast<double>(d.blockCount),
                                 static_cast<double>(blockColumn),
                                 static_cast<double>(names.amount),
                                 f.pseudo ? 1.0 : 0.0};
        for (INT4 c : names.components)
            v.push_back(c);
        for (INT4 c : names.process)
            v.push_back(c);
        for (std::size_t part = 0; part < 5; ++part)
            for (const MixTerm& t : f.keptTerms)
                v.push_back(t[part]);
        const auto& coef = f.responses[mSizeIndex(i)].coef;
        v.insert(v.end(), coef.begin(), coef.end());
        storeColumn(modelColumns[mSizeIndex(i)], v);
    }
}

// Stores COEFFICIENTS: each response's coefficients converted to proportions or amounts where
// the model is hierarchical, else those of the pseudocomponents.
void storeCoefficientColumns(CDLCommandBase& command, const Names& names, const MixRegFit& f, INT4 k) {
    const std::vector<CmVariable*> coefficients = outputColumns(command, "COEFFICIENTS");
    if (!coefficients.empty()) {
        if (!f.hierarchical) {
            mLineEnd();
            putLine(std::string("* NOTE * ") + mStringText(MSG_NOTE_MODEL_IS_NOT_HIERARCHICAL_COEFFICIENTS));
        } else if (names.amount != 0) {
            mLineEnd();
            putLine(std::string("* NOTE * ") + mStringText(MSG_NOTE_MULTIPLE_TOTALS_COEFFICIENTS_FOR));
        }
        for (INT4 i = 0; i < k && mSizeIndex(i) < coefficients.size(); ++i)
            storeColumn(coefficients[mSizeIndex(i)], f.hierarchical ? f.responses[mSizeIndex(i)].converted
                                                                    : f.responses[mSizeIndex(i)].coef);
    }
}

bool run(CDLModel& model, CDLCommandBase& command) {
    Names names;
    std::vector<INT4> responses;
    for (CmVariable* v : model.m_vpcmRespCols)
        responses.push_back(numberOf(v));
    if (responses.empty())
        return true;
    INT4 blockColumn = 0;
    MixRegData d;
    if (!readMixRegData(model, command, responses, names, blockColumn, d))
        return false;
    INT4 printLevel = 0;
    MixRegFit f;
    if (!fitMixReg(command, names, d, printLevel, f))
        return false;
    std::vector<INT4> predictors;
    INT4 titleId = 0;
    printMixRegHeading(responses, names, blockColumn, d, f, printLevel, predictors, titleId);
    reportMixRegResponses(command, responses, names, d, f, printLevel, predictors, titleId);
    const INT4 k = static_cast<INT4>(responses.size());
    if (printLevel > 0)
        mLineEnd();
    // The residual graphs belong to the regression layer above; it offers them by name.
    using DrawGraphs = bool (*)(CDLCommandBase*, const MixRegFit*);
    if (auto draw = host::findExportAs<DrawGraphs>("mDrawMixtureResidualGraphs"))
        draw(&command, &f);
    if (const CDLKSXCommand* sub = findSubcommand(command, "XMATRIX"))
        storeDesignMatrix(sub->mGetOutputMatrix(0), d, f, names);
    storeModelColumns(command, names, blockColumn, d, f, k);
    storeCoefficientColumns(command, names, f, k);
    return true;
}

} // namespace

bool mExecMixRegress(CDLCommandBase* command) {
    auto* model = dynamic_cast<CDLModel*>(command);
    if (model == nullptr)
        return true;
    run(*model, *command);
    if (mGetErrorCount() == 0)
        mCommitAllOutputs();
    return true;
}
