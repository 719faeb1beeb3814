#include "stats/glm/glm_coding.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "columns/levels.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "stats/model_terms/glm_state.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/text_cells.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr INT4 kGlmCodingColumnLimit = 2147000000;

INT4 rowCount(INT4 column) {
    return mGetRCRowCtByRef(COLUMN_VARIABLE, column);
}

INT4 offsetOf(INT4 column) {
    return mGetVarOffsetByRef(COLUMN_VARIABLE, column);
}

double valueAt(INT4 offset, INT4 row) {
    return g_CellStore.real(offset + row);
}

bool factorMissing(const GlmModel& model, std::size_t f, INT4 row) {
    const INT4 column = model.factors[f];
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0) {
        INT4 result = 0;
        mCompareTextRowWithBlank(column, row, result, g_CellStore);
        return result == 0;
    }
    return valueAt(model.levels[f].offset, row) == kMissingValue;
}

bool anyCovariateMissing(const GlmModel& model, INT4 row) {
    for (INT4 offset : model.covariateOffsets)
        if (valueAt(offset, row) == kMissingValue)
            return true;
    return false;
}

bool anyFactorMissing(const GlmModel& model, INT4 row) {
    for (std::size_t f = 0; f < model.factors.size(); ++f)
        if (factorMissing(model, f, row))
            return true;
    return false;
}

// A block of design entries: one group of entries per nesting cell.
using Block = std::vector<std::vector<double>>;

Block product(const Block& a, const Block& b) {
    Block out;
    out.reserve(a.size() * b.size());
    for (const auto& ai : a)
        for (const auto& bj : b) {
            std::vector<double> cell;
            cell.reserve(ai.size() * bj.size());
            for (double u : ai)
                for (double v : bj)
                    cell.push_back(u * v);
            out.push_back(std::move(cell));
        }
    return out;
}

// Effects (coding 1) or reference (coding 0) entries of level `level` among L levels.
std::vector<double> codedEntries(INT4 level, INT4 L, INT4 coding) {
    std::vector<double> e(static_cast<std::size_t>(std::max<INT4>(L - 1, 0)), 0.0);
    if (level < 1 || L < 2)
        return e;
    if (coding == 1) {
        if (level < L)
            e[static_cast<std::size_t>(level - 1)] = 1.0;
        else
            std::fill(e.begin(), e.end(), -1.0);
    } else if (level > 1) {
        e[static_cast<std::size_t>(level - 2)] = 1.0;
    }
    return e;
}

Block factorBlock(const GlmFactorLevels& f, INT4 code, INT4 coding) {
    INT4 cell = -1, level = 0;
    if (code > 0)
        f.locate(code, cell, level);
    Block b(f.cellLevels.size());
    for (std::size_t c = 0; c < f.cellLevels.size(); ++c)
        b[c] = codedEntries(static_cast<INT4>(c) == cell ? level : 0, f.cellLevels[c], coding);
    return b;
}

Block indicatorBlock(const GlmFactorLevels& f, INT4 code) {
    Block b(f.cellLevels.size());
    for (std::size_t c = 0; c < f.cellLevels.size(); ++c) {
        b[c].assign(static_cast<std::size_t>(f.cellLevels[c]), 0.0);
        const INT4 k = code - f.cellStart[c];
        if (k >= 1 && k <= f.cellLevels[c])
            b[c][static_cast<std::size_t>(k - 1)] = 1.0;
    }
    return b;
}

INT4 sumLevels(const GlmFactorLevels& f, INT4 less) {
    INT4 s = 0;
    for (INT4 L : f.cellLevels)
        s += std::max<INT4>(L - less, 0);
    return s;
}

} // namespace

INT4 GlmFactorLevels::total() const {
    INT4 s = 0;
    for (INT4 L : cellLevels)
        s += L;
    return s;
}

void GlmFactorLevels::locate(INT4 code, INT4& cell, INT4& level) const {
    cell = -1;
    level = 0;
    for (std::size_t c = 0; c < cellLevels.size(); ++c)
        if (code > cellStart[c] && code <= cellStart[c] + cellLevels[c]) {
            cell = static_cast<INT4>(c);
            level = code - cellStart[c];
            return;
        }
}

bool GlmTerm::hasCovariate() const {
    return std::any_of(powers.begin(), powers.end(), [](INT4 v) { return v != 0; });
}

bool mCheckGlmColumns(GlmModel& model) {
    const ModelTerms& m = g_ModelTerms;
    model = GlmModel{};
    for (INT4 i = 1; i <= m.responseCount; ++i)
        model.responses.push_back(mModelInteger(m.responseTable, i));
    for (INT4 i = 1; i <= m.factorCount; ++i)
        model.factors.push_back(mModelInteger(m.factorTable, i));
    for (INT4 i = 1; i <= m.covariateCount; ++i)
        model.covariates.push_back(mModelInteger(m.covariateTable, i));
    model.weight = g_GlmState.i4WeightColumn;
    for (std::size_t i = 0; i < model.responses.size(); ++i) {
        const INT4 n = rowCount(model.responses[i]);
        if (n == 0) {
            mPutErrorLine(mStringText(MSG_NO_DATA_IN_COLUMN));
            return false;
        }
        if (i == 0)
            model.rows = n;
        else if (n != model.rows) {
            mPutErrorLine(mStringText(MSG_COLUMN_LENGTHS_NOT_EQUAL));
            return false;
        }
        model.responseOffsets.push_back(offsetOf(model.responses[i]));
    }
    model.levels.resize(model.factors.size());
    for (std::size_t f = 0; f < model.factors.size(); ++f) {
        if (rowCount(model.factors[f]) != model.rows) {
            mPutErrorLine(mStringText(MSG_COLUMN_LENGTHS_NOT_EQUAL));
            return false;
        }
        model.levels[f].column = model.factors[f];
        model.levels[f].offset = offsetOf(model.factors[f]);
    }
    for (INT4 c : model.covariates) {
        if (rowCount(c) != model.rows) {
            mPutErrorLine(mStringText(MSG_COLUMN_LENGTHS_NOT_EQUAL));
            return false;
        }
        model.covariateOffsets.push_back(offsetOf(c));
    }
    if (model.weight != 0) {
        if (rowCount(model.weight) != model.rows) {
            mPutErrorLine(mStringText(MSG_COLUMN_LENGTHS_NOT_EQUAL));
            return false;
        }
        model.weightOffset = offsetOf(model.weight);
    }
    g_GlmState.i4RowCt = model.rows;
    return true;
}

bool mCheckResponseMissingPatterns(const GlmModel& model, INT4 row, INT4 position) {
    if (position == 0) {
        if (model.responses.size() < 2)
            return false;
        bool allMissing = true;
        for (std::size_t j = 1; j < model.responses.size(); ++j)
            allMissing = allMissing && valueAt(model.responseOffsets[j], row) == kMissingValue;
        if (allMissing)
            return false;
    }
    if (anyCovariateMissing(model, row) || anyFactorMissing(model, row))
        return false;
    if (model.weight == 0)
        return true;
    const double w = valueAt(model.weightOffset, row);
    return w != 0.0 && w != kMissingValue;
}

bool mCheckGlmRows(GlmModel& model, INT4 mode) {
    const std::size_t r = model.responses.size(), c = model.covariates.size();
    model.leftOut = 0;
    model.patternsDiffer = false;
    model.used.assign(static_cast<std::size_t>(model.rows), 0);
    model.responseMeans.assign(r, 0.0);
    model.responseSS.assign(r, 0.0);
    model.covariateMeans.assign(c, 0.0);
    model.covariateSds.assign(c, 0.0);
    for (INT4 row = 1; row <= model.rows; ++row) {
        mBreakPoint(static_cast<int64_t>(r + c + model.factors.size()));
        bool out = false;
        for (std::size_t j = 0; j < r && !out; ++j)
            if (valueAt(model.responseOffsets[j], row) == kMissingValue) {
                out = true;
                if (!model.patternsDiffer && r >= 2)
                    model.patternsDiffer = mCheckResponseMissingPatterns(model, row, static_cast<INT4>(j));
            }
        out = out || anyCovariateMissing(model, row) || anyFactorMissing(model, row);
        if (!out && model.weight != 0) {
            const double w = valueAt(model.weightOffset, row);
            if (w == 0.0 || w == kMissingValue) {
                out = true;
            } else if (w < 0.0) {
                char number[16];
                std::snprintf(number, sizeof number, "%5d", row);
                const std::string text = std::string(" * ERROR * Negative weight in row ") + number;
                mLinePutText(text);
                mLineEndAsError();
                mQueueMessage(0, ERROR_GRADE_MSG);
                return false;
            }
        }
        if (out) {
            ++model.leftOut;
            continue;
        }
        model.used[static_cast<std::size_t>(row - 1)] = 1;
        for (std::size_t j = 0; j < r; ++j)
            model.responseMeans[j] += valueAt(model.responseOffsets[j], row);
        for (std::size_t k = 0; k < c; ++k)
            model.covariateMeans[k] += valueAt(model.covariateOffsets[k], row);
    }
    g_GlmState.i4MissingRowCt = model.leftOut;
    const INT4 m = model.usedRows();
    if (mode == 1 && m <= 2) {
        mPutErrorLine(mStringText(MSG_NOT_ENOUGH_DATA_2));
        return false;
    }
    if (m < 1)
        return true;
    for (double& v : model.responseMeans)
        v /= m;
    for (double& v : model.covariateMeans)
        v /= m;
    // A second pass corrects the means by the mean of the deviations from them: the sums of a
    // first pass lose the digits of responses far from 0 (values near 1e13 spread by 0.1), and
    // the fit folds the deviations from these means.
    for (std::size_t j = 0; j < r; ++j) {
        mBreakPoint(model.rows);
        double d = 0.0;
        for (INT4 row = 1; row <= model.rows; ++row)
            if (model.used[static_cast<std::size_t>(row - 1)])
                d += valueAt(model.responseOffsets[j], row) - model.responseMeans[j];
        model.responseMeans[j] += d / m;
    }
    std::vector<double> deviationSums(r, 0.0);
    for (INT4 row = 1; row <= model.rows; ++row) {
        mBreakPoint(static_cast<int64_t>(r + c));
        if (!model.used[static_cast<std::size_t>(row - 1)])
            continue;
        const double w = mRowWeight(model, row);
        for (std::size_t j = 0; j < r; ++j) {
            const double d = valueAt(model.responseOffsets[j], row) - model.responseMeans[j];
            model.responseSS[j] += w * d * d;
            deviationSums[j] += d;
        }
        for (std::size_t k = 0; k < c; ++k) {
            const double d = valueAt(model.covariateOffsets[k], row) - model.covariateMeans[k];
            model.covariateSds[k] += d * d;
        }
    }
    // The mean nearest in doubles can still differ from the exact one (by up to half a unit in
    // its last place): the total about the exact mean drops the square of that difference.
    if (model.weight == 0)
        for (std::size_t j = 0; j < r; ++j)
            model.responseSS[j] -= deviationSums[j] * deviationSums[j] / m;
    for (double& v : model.covariateSds)
        v = m > 1 ? std::sqrt(v / (m - 1)) : 0.0;
    return true;
}

void mWarnMissingPatterns() {
    static const char* const kLines[4][2] = {
        {"* Warning * Not all response variables ", "have the same missing value "},
        {"          * pattern. You would get different ", "univariate results if "},
        {"          * you ran this command separately ", "for each of these response "},
        {"          * variables. See the Help topic ", "\"missing values\" for details."},
    };
    mLineEnd();
    for (const auto& line : kLines) {
        mLinePutText(line[0]);
        mLinePutText(line[1]);
        mLineEndAsError();
    }
    mLineEnd();
}

bool mFindFactorNesting(GlmModel& model) {
    const INT4 nf = static_cast<INT4>(model.factors.size());
    const INT4 nc = static_cast<INT4>(model.covariates.size());
    model.terms.clear();
    for (INT4 t = 1; t <= g_ModelTerms.termCount; ++t) {
        const ModelTermRow row = mModelTermRow(t);
        GlmTerm term;
        term.crossed = row.crossed;
        term.full = row.full | row.crossed;
        term.powers = row.powers;
        term.powers.resize(static_cast<std::size_t>(nc), 0);
        for (INT4 f = 0; f < nf; ++f)
            if ((term.crossed >> f) & 1)
                term.own.push_back(f);
        model.terms.push_back(term);
    }
    std::vector<INT4> fullNest(static_cast<std::size_t>(nf), 0);
    model.covariateNesting.assign(static_cast<std::size_t>(nc), 0);
    for (std::size_t t = 0; t < model.terms.size(); ++t) {
        const GlmTerm& term = model.terms[t];
        if (std::popcount(static_cast<UINT4>(term.crossed)) == 1 && !term.hasCovariate()) {
            const INT4 f = std::countr_zero(static_cast<UINT4>(term.crossed));
            model.levels[static_cast<std::size_t>(f)].mainTerm = static_cast<INT4>(t) + 1;
            fullNest[static_cast<std::size_t>(f)] |= term.full & ~term.crossed;
        }
        if (term.crossed == 0) {
            INT4 named = 0, which = -1;
            for (INT4 k = 0; k < nc; ++k)
                if (term.powers[static_cast<std::size_t>(k)] != 0) {
                    ++named;
                    which = k;
                }
            if (named == 1)
                model.covariateNesting[static_cast<std::size_t>(which)] = term.full;
        }
    }
    // Direct nesting: a factor nested in B, which is nested in A, keeps only B.
    auto direct = [&](INT4 mask) {
        INT4 out = mask;
        for (INT4 f = 0; f < nf; ++f)
            if (((mask >> f) & 1) && fullNest[static_cast<std::size_t>(f)] != 0)
                out &= ~fullNest[static_cast<std::size_t>(f)];
        return out;
    };
    for (INT4 f = 0; f < nf; ++f) {
        GlmFactorLevels& L = model.levels[static_cast<std::size_t>(f)];
        L.nestMask = direct(fullNest[static_cast<std::size_t>(f)]);
        L.nesting.clear();
        for (INT4 g = 0; g < nf; ++g)
            if ((L.nestMask >> g) & 1)
                L.nesting.push_back(g);
    }
    for (INT4& mask : model.covariateNesting)
        mask = direct(mask);
    return true;
}

bool mCodeFactorLevels(GlmModel& model) {
    const std::size_t nf = model.factors.size();
    std::vector<char> done(nf, 0);
    std::vector<INT4> usedRows;
    for (INT4 row = 1; row <= model.rows; ++row)
        if (model.used[static_cast<std::size_t>(row - 1)])
            usedRows.push_back(row);
    for (bool deferred = true; deferred;) {
        deferred = false;
        bool progress = false;
        for (std::size_t f = 0; f < nf; ++f) {
            if (done[f])
                continue;
            GlmFactorLevels& L = model.levels[f];
            bool ready = true;
            for (INT4 g : L.nesting)
                ready = ready && done[static_cast<std::size_t>(g)];
            if (!ready) {
                deferred = true;
                continue;
            }
            progress = true;
            // The nesting cell of every used row.
            INT4 cells = 1;
            for (INT4 g : L.nesting)
                cells *= model.levels[static_cast<std::size_t>(g)].total();
            std::vector<std::vector<INT4>> members(static_cast<std::size_t>(cells));
            for (INT4 row : usedRows) {
                mBreakPoint(static_cast<int64_t>(L.nesting.size()) + 1);
                INT4 cell = 1;
                for (INT4 g : L.nesting) {
                    const GlmFactorLevels& G = model.levels[static_cast<std::size_t>(g)];
                    cell = G.codes[static_cast<std::size_t>(row - 1)] + (cell - 1) * G.total();
                }
                members[static_cast<std::size_t>(cell - 1)].push_back(row);
            }
            L.codes.assign(static_cast<std::size_t>(model.rows), 0);
            L.cellLevels.assign(static_cast<std::size_t>(cells), 0);
            L.cellTables.assign(static_cast<std::size_t>(cells), 0);
            L.cellStart.assign(static_cast<std::size_t>(cells), 0);
            INT4 before = 0, largest = 0;
            for (INT4 c = 0; c < cells; ++c) {
                const std::vector<INT4>& list = members[static_cast<std::size_t>(c)];
                L.cellStart[static_cast<std::size_t>(c)] = before;
                if (list.empty())
                    continue;
                std::vector<INT4> code(list.size(), 1);
                INT4 k = 0, table = 0;
                const INT4 one = 1;
                mGetLevels(L.offset, static_cast<INT4>(list.size()), L.column, one, list.data(), one, one,
                           code.data(), k, table, g_CellStore);
                if (mGetErrorCount() > 0)
                    return false;
                L.cellLevels[static_cast<std::size_t>(c)] = k;
                L.cellTables[static_cast<std::size_t>(c)] = table;
                for (std::size_t i = 0; i < list.size(); ++i)
                    L.codes[static_cast<std::size_t>(list[i] - 1)] = code[i] + before;
                before += k;
                largest = std::max(largest, k);
            }
            if (L.nesting.empty() && largest < 2) {
                mPutErrorLine(mStringText(MSG_MUST_HAVE_AT_LEAST_2_FACTOR_LEVELS_2));
                return false;
            }
            if (!L.nesting.empty() && largest < 2) {
                mPutErrorLine("A nested factor must have at least 2 levels");
                mLinePutText("        * at some level of the nesting factor.");
                mLineEndAsError();
                return false;
            }
            done[f] = 1;
        }
        if (deferred && !progress) {
            mPutInternalError("GLM     ", "NESTNG");
            return false;
        }
    }
    return true;
}

bool mCountDesignColumns(GlmModel& model) {
    const ModelTerms& m = g_ModelTerms;
    // Random terms: those holding a random factor, crossed or as a nesting factor.
    for (INT4 i = 1; i <= m.randomCount; ++i) {
        const INT4 term = mModelInteger(m.randomList, i);
        if (term < 1 || term > static_cast<INT4>(model.terms.size()))
            continue;
        const INT4 bit = model.terms[static_cast<std::size_t>(term - 1)].crossed;
        for (GlmTerm& t : model.terms)
            if (!t.hasCovariate() && (t.full & bit) != 0)
                t.random = true;
    }
    for (std::size_t f = 0; f < model.levels.size(); ++f) {
        GlmFactorLevels& L = model.levels[f];
        if (L.mainTerm > 0 && model.terms[static_cast<std::size_t>(L.mainTerm - 1)].random)
            L.mainTerm = -L.mainTerm;
    }
    double p = 1.0;
    for (GlmTerm& t : model.terms) {
        double df = 1.0;
        for (INT4 f : t.own)
            df *= sumLevels(model.levels[static_cast<std::size_t>(f)], 1);
        for (std::size_t k = 0; k < t.powers.size(); ++k) {
            if (t.powers[k] == 0)
                continue;
            for (std::size_t f = 0; f < model.levels.size(); ++f)
                if ((model.covariateNesting[k] >> f) & 1)
                    df *= model.levels[f].total();
        }
        t.first = static_cast<INT4>(p) + 1;
        if (p + df >= kGlmCodingColumnLimit) {
            mPutErrorLine(mStringText(MSG_DESIGN_MATRIX_HAS_TOO_MANY_COLUMNS));
            return false;
        }
        t.columns = static_cast<INT4>(df);
        p += df;
    }
    model.p = static_cast<INT4>(p);
    model.errorDf = model.usedRows() - model.p;
    model.totalDf = model.usedRows() - 1;
    return true;
}

namespace {

// Whether a term's design entries are the plain Kronecker product of its factors' coded entries:
// each of its factors has one cell (is nested in nothing) and none of its covariates is nested.
bool plainTerm(const GlmModel& model, const GlmTerm& t) {
    for (INT4 f : t.own)
        if (model.levels[static_cast<std::size_t>(f)].cellLevels.size() != 1)
            return false;
    for (std::size_t k = 0; k < t.powers.size(); ++k)
        if (t.powers[k] != 0 && model.covariateNesting[k] != 0)
            return false;
    return true;
}

// The design entries of a plain term written in place at `out`, with the products taken in the
// same order as the blocks of the general path: the entries so far times each factor's entries,
// then times the covariates' product v, then times scale.
void plainTermRow(const GlmModel& model, const GlmTerm& t, const INT4* codes, double v, INT4 coding,
                  double scale, double* out) {
    std::size_t length = 1;
    out[0] = 1.0;
    for (INT4 f : t.own) {
        const GlmFactorLevels& L = model.levels[static_cast<std::size_t>(f)];
        const INT4 levels = L.cellLevels[0];
        const INT4 code = codes[f];
        const INT4 level =
            code > 0 && code > L.cellStart[0] && code <= L.cellStart[0] + levels ? code - L.cellStart[0] : 0;
        const std::size_t m = static_cast<std::size_t>(std::max<INT4>(levels - 1, 0));
        // the entries of codedEntries(level, levels, coding): `fill` everywhere but `one` at `hot`
        double fill = 0.0;
        std::size_t hot = m;
        if (level >= 1 && levels >= 2) {
            if (coding == 1) {
                if (level < levels)
                    hot = static_cast<std::size_t>(level - 1);
                else
                    fill = -1.0;
            } else if (level > 1) {
                hot = static_cast<std::size_t>(level - 2);
            }
        }
        // from the last entry back, so that out[i] is read before its place is written
        for (std::size_t i = length; i-- > 0;) {
            const double u = out[i];
            for (std::size_t k = m; k-- > 0;)
                out[i * m + k] = u * (k == hot ? 1.0 : fill);
        }
        length *= m;
    }
    for (std::size_t i = 0; i < length; ++i)
        out[i] = out[i] * v * scale;
}

} // namespace

void mBuildDesignRow(const GlmModel& model, const INT4* codes, const double* cov, INT4 coding, double scale,
                     double* x) {
    x[0] = scale;
    for (const GlmTerm& t : model.terms) {
        double v = 1.0;
        for (std::size_t k = 0; k < t.powers.size(); ++k)
            if (t.powers[k] != 0)
                v *= t.powers[k] == 1 ? cov[k] : std::pow(cov[k], t.powers[k]);
        if (plainTerm(model, t)) {
            plainTermRow(model, t, codes, v, coding, scale, x + (t.first - 1));
            continue;
        }
        Block b{{1.0}};
        for (INT4 f : t.own) {
            const GlmFactorLevels& L = model.levels[static_cast<std::size_t>(f)];
            b = product(b, factorBlock(L, codes[f], coding));
        }
        for (std::size_t k = 0; k < t.powers.size(); ++k) {
            if (t.powers[k] == 0)
                continue;
            for (std::size_t f = 0; f < model.levels.size(); ++f)
                if ((model.covariateNesting[k] >> f) & 1)
                    b = product(b, indicatorBlock(model.levels[f], codes[f]));
        }
        INT4 j = t.first - 1;
        for (const auto& cell : b)
            for (double e : cell)
                x[j++] = e * v * scale;
    }
}

double mRowWeight(const GlmModel& model, INT4 row) {
    return model.weight == 0 ? 1.0 : valueAt(model.weightOffset, row);
}

void mBuildDataRow(const GlmModel& model, INT4 row, INT4 coding, double* x, double* y) {
    // the codes and covariate values on the stack for the usual few factors and covariates
    constexpr std::size_t kFew = 32;
    INT4 fewCodes[kFew];
    double fewCov[kFew];
    std::vector<INT4> manyCodes;
    std::vector<double> manyCov;
    INT4* codes = fewCodes;
    double* cov = fewCov;
    if (model.levels.size() > kFew) {
        manyCodes.resize(model.levels.size());
        codes = manyCodes.data();
    }
    if (model.covariates.size() > kFew) {
        manyCov.resize(model.covariates.size());
        cov = manyCov.data();
    }
    for (std::size_t f = 0; f < model.levels.size(); ++f)
        codes[f] = model.levels[f].codes[static_cast<std::size_t>(row - 1)];
    for (std::size_t k = 0; k < model.covariates.size(); ++k)
        cov[k] = valueAt(model.covariateOffsets[k], row);
    const double s = model.weight == 0 ? 1.0 : std::sqrt(mRowWeight(model, row));
    mBuildDesignRow(model, codes, cov, coding, s, x);
    if (y != nullptr)
        for (std::size_t j = 0; j < model.responses.size(); ++j)
            y[j] = valueAt(model.responseOffsets[j], row);
}
