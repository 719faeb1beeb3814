#include "doe/mixture/mixregress_command.h"

#include "base/missing_value.h"
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_model.h"
#include "command/session_loop.h"
#include "doe/mixture/mixture_regression.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "numeric/levels.h"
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

std::size_t at(INT4 i) {
    return static_cast<std::size_t>(i);
}

bool missing(double v) {
    return v >= kMissingValue;
}

constexpr INT4 kTitleVersus = 55200;
constexpr INT4 kTitleBlock = 55201;
constexpr INT4 kTitleAmount = 55202;
constexpr INT4 kTitleBlockAmount = 55203;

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
    return missing(g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + row));
}

std::vector<double> numericValues(INT4 column, INT4 n) {
    std::vector<double> v(at(n), kMissingValue);
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0)
        return v;
    const INT4 rows = std::min(n, mGetRCRowCtByRef(COLUMN_VARIABLE, column));
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (INT4 r = 1; r <= rows; ++r)
        v[at(r - 1)] = g_CellStore.real(offset + r);
    return v;
}

// Level numbers (1..count) of a column over the rows in `rows` (from 1); 0 elsewhere.
std::vector<INT4> levelNumbers(INT4 column, INT4 n, const std::vector<INT4>& rows, INT4& count) {
    std::vector<INT4> out(at(n), 0);
    count = 0;
    if (rows.empty())
        return out;
    std::vector<INT4> codes(rows.size(), 1);
    INT4 table = 0;
    const INT4 one = 1;
    mGetLevels(mGetVarOffsetByRef(COLUMN_VARIABLE, column), static_cast<INT4>(rows.size()), column, one,
               rows.data(), one, one, codes.data(), count, table, g_CellStore);
    for (std::size_t i = 0; i < rows.size(); ++i)
        out[at(rows[i] - 1)] = codes[i];
    return out;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    while (!s.empty() && s.front() == ' ')
        s.erase(s.begin());
    return s;
}

// A column's name as the output shows it (up to 31 characters).
std::string fullName(INT4 column) {
    return trimmed(mFormatVarNameText(COLUMN_VARIABLE, column, PUTVAR_LONG));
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
    auto comp = [&](INT4 i) { return shortName(names.components[at(i - 1)]); };
    if (t[0] < 0) {
        s = "1 / ";
        s += comp(-t[0]);
    } else if (t[0] > 0) {
        s = comp(t[0]);
        for (INT4 k = 1; k <= 3; ++k)
            if (t[at(k)] >= 1) {
                s += '*';
                s += comp(t[at(k)]);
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
        if (missing(v))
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
    const INT4 dfE = f.df[at(K)];
    if (mode == -2) {
        mLineEnd();
        putLine("* NOTE * Amount unit coefficients are not available for multiple totals.");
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
    for (std::size_t j = 0; j < coef.size(); ++j) {
        const bool block = static_cast<INT4>(j) < b;
        const MixTerm* term = block ? nullptr : &f.keptTerms[j - static_cast<std::size_t>(b)];
        std::string label =
            block ? blockLabel(static_cast<INT4>(j) + 1, blockCount) : termLabel(*term, names);
        mLinePutText(padded(label, w));
        if (mode == -1) {
            INT4 whole = 0, d = 0;
            mFormatNumberEngine(coef[j], 6, whole, d);
            putValue(coef[j], 15, std::min(d, 9));
            mLineEnd();
            continue;
        }
        putValue(coef[j], 11, dc);
        putValue(R.se[j], 11, ds);
        const bool pureLinear = !block && mMixTermCode(*term) == 2;
        if (pureLinear) {
            mLineSkip(14);
        } else {
            double t = kMissingValue, p = kMissingValue;
            if (!missing(R.se[j]) && R.se[j] > 0.0 && dfE > 0) {
                t = coef[j] / R.se[j];
                mStudentTProbability(t, static_cast<double>(dfE), 0, p);
            }
            putValue(t, 6, 2);
            putValue(p, 6, 3);
        }
        putValue(f.vif[j], 11, dv);
        mLineEnd();
    }
    if (mode != -1) {
        // The fit summary that follows starts with the empty line after the note.
        if (!names.process.empty()) {
            mLineEnd();
            putLine("* NOTE * Coefficients are calculated for coded process variables.");
        } else if (names.amount != 0) {
            mLineEnd();
            putLine("* NOTE * Coefficients are calculated for centered amount values.");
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
    const double msE = R.adjMS[at(K)];
    const INT4 dfE = f.df[at(K)];
    auto fAndP = [&](double ms, INT4 df1, double msDen, INT4 df2, bool condition) {
        double F = kMissingValue, P = kMissingValue;
        if (condition) {
            F = ms / msDen;
            if (df2 >= 1)
                P = mFUpperTail(df1, df2, F);
        }
        putValue(F, 6, 2);
        putValue(P, 6, 3);
    };
    auto row = [&](const char* label, INT4 e) {
        mLinePutText(label);
        mLinePutInteger(f.df[at(e)], 5);
        const bool none = f.df[at(e)] <= 0;
        putValue(none ? kMissingValue : R.seqSS[at(e)], 11, dSeq);
        if (e == K + 3) {
            mLineEnd();
            return;
        }
        putValue(none ? kMissingValue : R.adjSS[at(e)], 11, dAdj);
        putValue(none ? kMissingValue : R.adjMS[at(e)], 11, dMs);
        if (e < K)
            fAndP(R.adjMS[at(e)], f.df[at(e)], msE, dfE, R.adjMS[at(e)] >= 0.0 && msE > 0.0);
        else if (e == K + 1)
            fAndP(R.adjMS[at(K + 1)], f.df[at(K + 1)], R.adjMS[at(K + 2)], f.df[at(K + 2)],
                  R.adjMS[at(K + 2)] > 0.0 && R.adjMS[at(K + 1)] > 0.0);
        mLineEnd();
    };
    auto regression = [&]() {
        mLinePutText("Regression       ");
        mLinePutInteger(f.df[at(K + 4)], 5);
        putValue(R.seqSS[at(K + 4)], 11, dSeq);
        putValue(R.adjSS[at(K + 4)], 11, dAdj);
        putValue(R.adjMS[at(K + 4)], 11, dMs);
        if (msE > 0.0 && R.adjMS[at(K + 4)] >= 0.0)
            fAndP(R.adjMS[at(K + 4)], f.df[at(K + 4)], msE, dfE, true);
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
            if (f.df[at(e)] == 0)
                continue;
            const INT4 code = f.sources[at(e)];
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
        if ((e == K + 1 || e == K + 2) && (f.df[at(K + 1)] == 0 || f.df[at(K + 2)] == 0))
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
    if (missing(R.s))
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
        if (missing(R.fit[at(r)]))
            continue;
        const bool markR = !missing(R.sresid[at(r)]) && std::fabs(R.sresid[at(r)]) > 2.0;
        const bool markX = !missing(R.leverage[at(r)]) && R.leverage[at(r)] > limit;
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
        putValue(y[at(r)], 10, 3);
        putValue(R.fit[at(r)], 11, 3);
        putValue(R.seFit[at(r)], 13, 3);
        putValue(R.residual[at(r)], 10, 3);
        putValue(R.sresid[at(r)], 11, 2);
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

bool run(CDLModel& model, const CDLCommandBase& command) {
    Names names;
    std::vector<INT4> responses;
    for (CmVariable* v : model.m_vpcmRespCols)
        responses.push_back(numberOf(v));
    if (responses.empty())
        return true;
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
    INT4 blockColumn = 0;
    if (const CDLKSXCommand* sub = findSubcommand(command, "BLOCKS"))
        blockColumn = numberOf(sub->mGetInputColumn(0));
    const bool pseudo = findSubcommand(command, "PSEUDO") != nullptr;
    INT4 termCount = 0, componentCount = 0, componentArea = 0;
    std::vector<INT4> areas;
    if (!model.mExportTermTable(names.process, termCount, areas, componentCount, componentArea))
        return false;
    MixRegData d;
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
    std::vector<INT4> complete;
    for (INT4 r = 1; r <= n; ++r) {
        bool ok = true;
        for (INT4 c : responses)
            ok = ok && !cellMissing(c, r);
        for (INT4 c : names.components)
            ok = ok && !cellMissing(c, r);
        for (INT4 c : names.process)
            ok = ok && !cellMissing(c, r);
        if (names.amount != 0)
            ok = ok && !cellMissing(names.amount, r);
        if (blockColumn != 0)
            ok = ok && !cellMissing(blockColumn, r);
        if (ok)
            complete.push_back(r);
    }
    for (INT4 c : names.process) {
        INT4 count = 0;
        const std::vector<INT4> levels = levelNumbers(c, n, complete, count);
        if (mGetErrorCount() > 0)
            return false;
        if (count != 2 && !complete.empty()) {
            mQueueMessage(MSG_PROCESS_LEVELS, ERROR_MSG);
            return false;
        }
        std::vector<double> coded(at(n), kMissingValue);
        for (INT4 r = 0; r < n; ++r)
            if (levels[at(r)] > 0)
                coded[at(r)] = levels[at(r)] == 1 ? -1.0 : 1.0;
        d.processCoded.push_back(coded);
    }
    if (blockColumn != 0) {
        d.blockLevel = levelNumbers(blockColumn, n, complete, d.blockCount);
        if (mGetErrorCount() > 0)
            return false;
        if (d.blockCount < 2)
            d.blockCount = std::max(d.blockCount, 1);
    }
    d.pseudo = pseudo;
    std::vector<std::string> componentNames;
    for (INT4 c : names.components)
        componentNames.push_back(fullName(c));
    const INT4 printLevel = g_OutputState.iDetailLevel;
    if (printLevel > 0)
        mImportantOutput();
    MixRegFit f;
    if (!mFitMixtureRegression(d, f, &componentNames))
        return false;
    std::vector<INT4> predictors = names.components;
    predictors.insert(predictors.end(), names.process.begin(), names.process.end());
    const INT4 titleId = blockColumn != 0 && names.amount != 0 ? kTitleBlockAmount
                         : blockColumn != 0                    ? kTitleBlock
                         : names.amount != 0                   ? kTitleAmount
                                                               : kTitleVersus;
    const INT4 k = static_cast<INT4>(responses.size());
    if (k == 1)
        mSetTitleTwoLists(titleId, responses.data(), 1, predictors.data(),
                          static_cast<INT4>(predictors.size()));
    else
        mSetTitleFirstList(titleId, responses.data(), k);
    mEchoPendingCommand();
    if (printLevel > 0) {
        if (f.missingPattern)
            warnMissingPatterns();
        if (!f.removedTerms.empty()) {
            mLineEnd();
            putLine("The following terms cannot be estimated and were removed:");
            for (const MixTerm& t : f.removedTerms)
                putLine("   " + termLabel(t, names));
        }
    }
    const std::vector<CmVariable*> fits = outputColumns(command, "FITS"),
                                   resid = outputColumns(command, "RESIDUALS"),
                                   sresid = outputColumns(command, "SRESIDUALS"),
                                   tresid = outputColumns(command, "TRESIDUALS"),
                                   cookd = outputColumns(command, "COOKD"),
                                   dfits = outputColumns(command, "DFITS"),
                                   coefficients = outputColumns(command, "COEFFICIENTS"),
                                   hi = outputColumns(command, "HI");
    for (INT4 i = 0; i < k; ++i) {
        const MixRegResponse& R = f.responses[at(i)];
        if (printLevel > 0) {
            if (k > 1) {
                mSetTitleTwoLists(titleId, &responses[at(i)], 1, predictors.data(),
                                  static_cast<INT4>(predictors.size()));
                mEchoPendingCommand();
            }
            const INT4 mode = f.pseudo ? 1 : 0;
            printCoefficients(mode, f, R, responses[at(i)], names, d.blockCount);
            printFitSummary(R);
            printAnova(mode, f, R, responses[at(i)], names, d.blockCount);
            if (!f.hierarchical) {
                mLineEnd();
                putLine("* NOTE * Model is not hierarchical, amount unit coefficients are not available.");
            } else if (f.pseudo || f.total != 1.0) {
                printCoefficients(names.amount != 0 ? -2 : -1, f, R, responses[at(i)], names, d.blockCount);
            }
            if (printLevel > 1)
                printUnusual(f, R, d.responses[at(i)], responses[at(i)], printLevel);
        }
        auto pick = [&](const std::vector<CmVariable*>& list) {
            return at(i) < list.size() ? list[at(i)] : nullptr;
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
    mLineEnd();
    if (!coefficients.empty()) {
        if (!f.hierarchical) {
            mLineEnd();
            putLine("* NOTE * Model is not hierarchical, coefficients for pseudocomponents are stored.");
        } else if (names.amount != 0) {
            mLineEnd();
            putLine("* NOTE * Multiple totals, coefficients for proportions are stored.");
        }
        for (INT4 i = 0; i < k && at(i) < coefficients.size(); ++i)
            storeColumn(coefficients[at(i)],
                        f.hierarchical ? f.responses[at(i)].converted : f.responses[at(i)].coef);
    }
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
