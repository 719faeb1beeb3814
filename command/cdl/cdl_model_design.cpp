// What the fitting commands take from a model: the rows in use, means and standard deviations,
// design rows with effect-coded blocks, predictor types, pure error and the matrix that turns
// coded coefficients into uncoded ones.
#include "base/assert.h"
#include "command/cdl/cdl_model.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/user_break.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr double kTiny = 1e-12;

bool missingAt(const CmVariable* column, INT4 row) {
    return column && column->cmVarData.mIsMissing(row, 1);
}

double valueAt(const CmVariable* column, INT4 row) {
    return column ? column->cmVarData.mGetNumeric(row, 1) : 0.0;
}

bool sameVariable(const CmVariable* a, const CmVariable* b) {
    return a && b && a->cmVarId.mGetOwner() == b->cmVarId.mGetOwner() &&
           a->cmVarId.mGetNumber() == b->cmVarId.mGetNumber() &&
           a->cmVarId.mGeteVariable() == b->cmVarId.mGeteVariable();
}

// The worksheet rows a fit looks at: the rows of the first response, else of the first fixed
// factor; a model with neither is an assertion and has none.
INT4 designRowCount(const CDLModel& model) {
    if (!model.m_vpcmRespCols.empty() && model.m_vpcmRespCols.front())
        return model.m_vpcmRespCols.front()->cmVarData.mGetRowCt();
    if (!model.m_vpcmFixedFactorCols.empty() && model.m_vpcmFixedFactorCols.front())
        return model.m_vpcmFixedFactorCols.front()->cmVarData.mGetRowCt();
    mAssert("false", "CDLModel", 0);
    return 0;
}

// Both the response-surface and the mixture model build their design rows alike.
bool buildDesignRow(const CDLModel& model, const CmGroupColumn& blocks, INT4 coded, INT4 row,
                    std::vector<double>& responses, std::vector<double>& designRow) {
    responses.clear();
    designRow.clear();
    const CmRowSet& mask = model.m_cmRowMask;
    if (row <= mask.mGetLength() && !mask.mContains(row))
        return false;
    designRow.push_back(1.0);
    if (model.mGetBlocksColumn()) {
        const INT4 g = blocks.mGetValueCt();
        if (g < 2)
            return false;
        const INT4 v = blocks.mGetValueIndex(row);
        for (INT4 c = 0; c <= g - 2; ++c)
            designRow.push_back(v == c ? 1.0 : v == g - 1 ? -1.0 : 0.0);
    }
    for (const CmModelTerm* term : model.m_vpModelTerms) {
        double product = 1.0;
        for (const CmVariable* column : term->m_vpCrossed) {
            double x = valueAt(column, row);
            if (coded == 1) {
                INT4 f = -1;
                if (!model.mFindColumnIndex(column ? column->cmVarId.mGetNumber() : 0, f) ||
                    static_cast<size_t>(f) >= model.m_vdFactorMeans.size() ||
                    static_cast<size_t>(f) >= model.m_vdFactorStdDevs.size())
                    mAssert("false", "CDLModel", 0);
                else
                    x = (x - model.m_vdFactorMeans[static_cast<size_t>(f)]) /
                        model.m_vdFactorStdDevs[static_cast<size_t>(f)];
            }
            product *= x;
        }
        designRow.push_back(product);
    }
    for (INT4 i = 0; i < model.mGetNumRespCols(); ++i) {
        double y = valueAt(model.m_vpcmRespCols[static_cast<size_t>(i)], row);
        if (coded == 1)
            y = (y - model.mGetResponseMean(i)) / model.mGetResponseStdDev(i);
        responses.push_back(y);
    }
    return true;
}
} // namespace

namespace {

// Whether cells of one column are missing, read from its one block of cells where it has one;
// rows past the block, and columns without one, are asked of the column (mIsMissing).
class MissingCells {
public:
    explicit MissingCells(const CmVariable* column) : m_column(column) {
        if (column != nullptr)
            m_cells = column->cmVarData.mGetColumnCells(1, m_held);
    }
    bool at(INT4 row) const {
        if (m_cells != nullptr && row >= 1 && row <= m_held)
            return mIsMissingNumber(m_cells[row - 1]);
        return missingAt(m_column, row);
    }

private:
    const CmVariable* m_column;
    const double* m_cells = nullptr;
    INT4 m_held = 0;
};

} // namespace

bool CDLModel::mFindRowsInUse(INT4 extraParams, INT4 firstResponse, bool allResponses,
                              bool& differentPatterns, std::vector<INT4>& rows, INT4& excluded) {
    differentPatterns = false;
    rows.clear();
    excluded = 0;
    const INT4 n = designRowCount(*this);
    const CmWorksheet* worksheet =
        m_vpcmRespCols.empty() || !m_vpcmRespCols.front() ? nullptr : m_vpcmRespCols.front()->mGetWorksheet();
    if (!m_vpcmRespCols.empty() && !worksheet)
        mAssert("false", "CDLModel", 0);
    const CmRowSet noSelection;
    const CmRowSet& selection = worksheet ? worksheet->mGetRowSet() : noSelection;
    const INT4 responses = mGetNumRespCols();
    const INT4 from = allResponses ? 0 : firstResponse;
    const INT4 to = allResponses ? responses - 1 : std::min(firstResponse, responses - 1);
    CmRowSet mask(n, false);
    std::vector<MissingCells> tested; // the responses from..to
    for (INT4 i = from; i <= to; ++i)
        tested.emplace_back(m_vpcmRespCols[static_cast<size_t>(i)]);
    std::vector<const CmVariable*> others;
    mRowCheckColumns(responses - 1, others);
    std::vector<MissingCells> rest(others.begin(), others.end());
    for (INT4 r = 1; r <= n; ++r) {
        mBreakPoint(static_cast<int64_t>(m_vpcmRespCols.size() + m_vpcmFixedFactorCols.size()) + 1);
        bool out = false;
        for (INT4 i = from; i <= to && !out; ++i) {
            if (r <= selection.mGetLength() && !selection.mContains(r)) {
                out = true;
            } else if (tested[static_cast<size_t>(i - from)].at(r)) {
                out = true;
                if (!differentPatterns && responses > 1)
                    differentPatterns = !mIsRowMissing(r, i);
            }
        }
        for (std::size_t c = 0; c < rest.size() && !out; ++c)
            out = rest[c].at(r);
        mask.mSetRow(r, !out);
        if (out)
            ++excluded;
        else
            rows.push_back(r);
    }
    if (n - excluded < extraParams + static_cast<INT4>(m_vpcmFixedFactorCols.size())) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_NOT_ENOUGH_DATA, MSG_TO_SESSION, ERROR_MSG, {});
        return false;
    }
    m_vi4RowsInUse = rows;
    m_cmRowMask = mask;
    return true;
}

namespace {
void meansOf(const std::vector<CmVariable*>& columns, INT4 first, bool all, const std::vector<INT4>& rows,
             std::vector<double>& means, std::vector<double>& sds, bool unitForConstant) {
    means.clear();
    sds.clear();
    const INT4 count = static_cast<INT4>(columns.size());
    for (INT4 i = all ? 0 : first; i < (all ? count : std::min(first + 1, count)); ++i) {
        double mean = 0, sd = 0;
        if (const CmVariable* column = columns[static_cast<size_t>(i)])
            column->cmVarData.mGetMeanStdDevOfRows(1, mean, sd, rows);
        means.push_back(mean);
        sds.push_back(unitForConstant && !(sd > kTiny) ? 1.0 : sd);
    }
}
} // namespace

void CDLModel::mComputeResponseMeans(INT4 firstResponse, bool allResponses, const std::vector<INT4>& rows) {
    meansOf(m_vpcmRespCols, firstResponse, allResponses, rows, m_vdResponseMeans, m_vdResponseStdDevs, true);
}

void CDLModel::mComputeFactorMeans(INT4 firstFactor, bool allFactors, const std::vector<INT4>& rows) {
    meansOf(m_vpcmFixedFactorCols, firstFactor, allFactors, rows, m_vdFactorMeans, m_vdFactorStdDevs, false);
}

bool CDLModel::mIsRowMissing(INT4 row, INT4 responseIndex) const {
    std::vector<const CmVariable*> columns;
    mRowCheckColumns(responseIndex, columns);
    return std::any_of(columns.begin(), columns.end(),
                       [row](const CmVariable* c) { return missingAt(c, row); });
}

void CDLModel::mRowCheckColumns(INT4 responseIndex, std::vector<const CmVariable*>& columns) const {
    columns.clear();
    for (size_t i = static_cast<size_t>(std::max(responseIndex + 1, 0)); i < m_vpcmRespCols.size(); ++i)
        columns.push_back(m_vpcmRespCols[i]);
    columns.insert(columns.end(), m_vpcmFixedFactorCols.begin(), m_vpcmFixedFactorCols.end());
    columns.insert(columns.end(), m_vpcmThirdCols.begin(), m_vpcmThirdCols.end());
}

INT4 CDLModel::mSetNumColsInDesignMatrix() {
    const INT4 values = m_pcmBlocksCol ? m_cmBlockValues.mGetValueCt() : 0;
    const INT4 blockColumns = values >= 1 ? values - 1 : 0;
    m_i4ColsInDesignMatrix = mGetNumTerms() + 1 + blockColumns;
    return blockColumns;
}

INT4 CDLModel::mGetLeadCount() const {
    return m_pcmBlocksCol && m_cmBlockValues.mGetValueCt() > 0 ? m_cmBlockValues.mGetValueCt() : 1;
}

void CDLModel::mComputePureError(INT4 index, std::vector<double>& df,
                                 std::vector<std::vector<double>>& ss) const {
    const size_t responses = m_vpcmRespCols.size();
    const size_t size = static_cast<size_t>(std::max(index, 0)) + 4;
    df.assign(size, 0.0);
    ss.assign(size, std::vector<double>(responses, 0.0));
    struct Point {
        std::vector<double> at;
        std::vector<double> count, sum, sumSq;
    };
    std::vector<Point> points;
    const auto matches = [](double x, double s) {
        const double a = s * (1 - kTiny), b = s * (1 + kTiny);
        return x >= std::min(a, b) && x <= std::max(a, b);
    };
    for (INT4 r : m_vi4RowsInUse) {
        std::vector<double> at;
        for (const CmVariable* column : m_vpcmFixedFactorCols)
            at.push_back(valueAt(column, r));
        if (m_pcmBlocksCol)
            at.push_back(m_cmBlockValues.mGetValueIndex(r) + 1.0);
        Point* point = nullptr;
        for (Point& p : points) {
            bool same = true;
            for (size_t k = 0; k < at.size() && same; ++k)
                same = matches(at[k], p.at[k]);
            if (same) {
                point = &p;
                break;
            }
        }
        if (!point) {
            points.push_back({at, std::vector<double>(responses, 0.0), std::vector<double>(responses, 0.0),
                              std::vector<double>(responses, 0.0)});
            point = &points.back();
        }
        for (size_t i = 0; i < responses; ++i) {
            const double z = (valueAt(m_vpcmRespCols[i], r) - mGetResponseMean(static_cast<INT4>(i))) /
                             mGetResponseStdDev(static_cast<INT4>(i));
            point->count[i] += 1;
            point->sum[i] += z;
            point->sumSq[i] += z * z;
        }
    }
    const size_t at = static_cast<size_t>(std::max(index, 0)) + 2;
    df[at] = static_cast<double>(m_vi4RowsInUse.size()) - static_cast<double>(points.size());
    for (size_t i = 0; i < responses; ++i) {
        double total = 0;
        for (const Point& p : points)
            if (std::lround(p.count[i]) > 1)
                total += p.sumSq[i] - p.sum[i] * p.sum[i] / p.count[i];
        ss[at][i] = std::fabs(total) < kTiny ? 0.0 : total;
    }
}

// ---- the response-surface model ----

void CDLRSModelCommand::mRowCheckColumns(INT4 responseIndex, std::vector<const CmVariable*>& columns) const {
    CDLModel::mRowCheckColumns(responseIndex, columns);
    columns.push_back(m_pcmBlocksCol);
}

bool CDLRSModelCommand::mGetDesignRow(INT4 coded, INT4 row, std::vector<double>& responses,
                                      std::vector<double>& designRow) {
    return buildDesignRow(*this, m_cmBlockValues, coded, row, responses, designRow);
}

bool CDLModelCommand::mGetDesignRow(INT4 coded, INT4 row, std::vector<double>& responses,
                                    std::vector<double>& designRow) {
    return buildDesignRow(*this, m_cmBlockValues, coded, row, responses, designRow);
}

void CDLRSModelCommand::mSetPredictorTypes() {
    const INT4 columns = mGetNumColsInDesignMatrix();
    const INT4 lead = columns - mGetNumTerms();
    m_vePredictorTypes.assign(static_cast<size_t>(std::max(lead, 0)), PRED_LEAD);
    for (const CmModelTerm* t : m_vpModelTerms) {
        if (t->i4Type != TERM_INVERSE && t->m_vpCrossed.size() == 1 && t->m_vpNesting.size() <= 1)
            m_vePredictorTypes.push_back(PRED_LINEAR);
        else if (t->m_vpCrossed.size() == 2 && t->m_vpNesting.empty() &&
                 sameVariable(t->m_vpCrossed[0], t->m_vpCrossed[1]))
            m_vePredictorTypes.push_back(PRED_SQUARE);
        else
            m_vePredictorTypes.push_back(PRED_OTHER);
    }
}

void CDLRSModelCommand::mRemoveDroppedTerms() {
    const INT4 columns = m_i4ColsInDesignMatrix;
    if (static_cast<INT4>(m_vePredictorTypes.size()) != columns)
        return;
    const INT4 lead = columns - mGetNumTerms();
    for (INT4 c = columns - 1; c >= lead && c >= 0; --c)
        if (m_vePredictorTypes[static_cast<size_t>(c)] == PRED_DROPPED)
            mRemoveTerm(c - lead);
}

INT4 CDLRSModelCommand::mGetDesignPosition(INT4 column) const {
    const INT4 columns = mGetNumColsInDesignMatrix();
    if (column < 0 || column >= columns || static_cast<size_t>(column) >= m_vePredictorTypes.size()) {
        mAssert("false", "CDLModel", 0);
        return 0;
    }
    if (m_vePredictorTypes[static_cast<size_t>(column)] == PRED_LEAD)
        return column;
    const INT4 lead = mGetLeadCount();
    const INT4 term = column - lead;
    if (term < 0 || static_cast<size_t>(term) >= m_vi4TermIndices.size()) {
        mAssert("false", "CDLModel", 0);
        return 0;
    }
    return lead + m_vi4TermIndices[static_cast<size_t>(term)];
}

void CDLRSModelCommand::mGetUncodingMatrix(INT4 entries, std::vector<double>& out) const {
    out.assign(static_cast<size_t>(std::max(entries, 0)), 0.0);
    const INT4 lead = mGetLeadCount();
    std::vector<INT4> kept;
    for (size_t c = 0; c < m_vePredictorTypes.size(); ++c)
        if (m_vePredictorTypes[c] != PRED_DROPPED)
            kept.push_back(static_cast<INT4>(c));
    // Mean and standard deviation of the term's n-th crossed column's factor, and its index.
    const auto factor = [this](const CmModelTerm* term, size_t n, double& m, double& s, INT4& index) {
        index = -1;
        m = 0;
        s = 1;
        const CmVariable* column = term && n < term->m_vpCrossed.size() ? term->m_vpCrossed[n] : nullptr;
        if (!column || !mFindColumnIndex(column->cmVarId.mGetNumber(), index) ||
            static_cast<size_t>(index) >= m_vdFactorMeans.size() ||
            static_cast<size_t>(index) >= m_vdFactorStdDevs.size()) {
            mAssert("false", "CDLModel", 0);
            return false;
        }
        m = m_vdFactorMeans[static_cast<size_t>(index)];
        s = m_vdFactorStdDevs[static_cast<size_t>(index)];
        return true;
    };
    size_t entry = 0, nextTerm = 0;
    for (size_t ki = 0; ki < kept.size(); ++ki) {
        const INT4 k = kept[ki];
        const INT4 code = m_vePredictorTypes[static_cast<size_t>(k)];
        const CmModelTerm* term = nullptr;
        if (code != PRED_LEAD) {
            term = nextTerm < m_vpModelTerms.size() ? m_vpModelTerms[nextTerm] : nullptr;
            ++nextTerm;
        }
        double m1 = 0, s1 = 1, m2 = 0, s2 = 1;
        INT4 p1 = -1, p2 = -1;
        if (code == PRED_LINEAR || code == PRED_SQUARE || code == PRED_OTHER)
            factor(term, 0, m1, s1, p1);
        if (code == PRED_OTHER)
            factor(term, 1, m2, s2, p2);
        if (code < PRED_LEAD || code > PRED_OTHER)
            mAssert("false", "CDLModel", 0);
        for (size_t li = 0; li <= ki; ++li, ++entry) {
            const INT4 l = kept[li];
            const bool diagonal = l == k, intercept = li == 0 && l == 0;
            const INT4 p = l - lead; // the factor whose linear column l is
            double v = 0;
            switch (code) {
            case PRED_LEAD:
                v = diagonal ? 1 : 0;
                break;
            case PRED_LINEAR:
                v = diagonal ? 1 / s1 : intercept ? -m1 / s1 : 0;
                break;
            case PRED_SQUARE:
                v = diagonal    ? 1 / (s1 * s1)
                    : intercept ? (m1 / s1) * (m1 / s1)
                    : p == p1   ? -2 * m1 / (s1 * s1)
                                : 0;
                break;
            case PRED_OTHER:
                v = diagonal    ? 1 / (s1 * s2)
                    : intercept ? m1 * m2 / (s1 * s2)
                    : p == p2   ? -m1 / (s1 * s2)
                    : p == p1   ? -m2 / (s1 * s2)
                                : 0;
                break;
            default:
                break;
            }
            if (entry < out.size())
                out[entry] = v;
        }
    }
}

void CDLRSModelCommand::mStoreDesignMatrix(CmVariable* matrix, INT4 columns) {
    if (!matrix || columns < 1) {
        mAssert("pcmMatrix != NULL && i4NumCols > 0", "CDLModel", 0);
        return;
    }
    const INT4 n = designRowCount(*this);
    const INT4 designColumns = mGetNumColsInDesignMatrix();
    std::vector<INT4> positions; // design-row position of each matrix column that gets values
    for (INT4 c = 0; c < designColumns && static_cast<INT4>(positions.size()) < columns; ++c)
        if (static_cast<size_t>(c) < m_vePredictorTypes.size() &&
            m_vePredictorTypes[static_cast<size_t>(c)] != PRED_DROPPED)
            positions.push_back(mGetDesignPosition(c));
    // Column-major, as the variable keeps its cells.
    std::vector<double> cells(static_cast<size_t>(n) * static_cast<size_t>(columns), kMissingValue);
    std::vector<double> responses, designRow;
    for (INT4 r = 1; r <= n; ++r) {
        if (!mGetDesignRow(0, r, responses, designRow))
            continue;
        for (size_t k = 0; k < positions.size(); ++k) {
            const INT4 p = positions[k];
            if (p < 0 || static_cast<size_t>(p) >= designRow.size()) {
                mAssert("i4Pos >= 0 && i4Pos < vdDesignRow.size()", "CDLModel", 0);
                continue;
            }
            cells[k * static_cast<size_t>(n) + static_cast<size_t>(r - 1)] =
                designRow[static_cast<size_t>(p)];
        }
    }
    matrix->cmVarData.mAllocate(NUMERIC_DATA, n, columns, 0, false);
    matrix->cmVarData.mSetNumericVector(n, columns, cells, false);
}

// ---- the engine's term table ----

INT4 CDLModel::mGetEngineCode(INT4 column, const std::vector<INT4>& components,
                              const std::vector<INT4>& processVars, INT4& processCode) const {
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i] == column)
            return static_cast<INT4>(i) + 1;
    if (column <= 0)
        return -1;
    int64_t code = processCode;
    if (processVars.empty()) {
        ++code;
    } else {
        // A 32-bit code holds the digits of ten positions; a column further down the list
        // cannot be coded.
        constexpr size_t kCodedPositions = 10;
        int64_t power = 1; // 10^p
        for (size_t p = 0; p < processVars.size(); ++p) {
            if (processVars[p] == column) {
                if (p < kCodedPositions)
                    code += power;
                else
                    mAssert("i4Position < 10", "CDLModel", 0);
            }
            if (p < kCodedPositions)
                power *= 10;
        }
    }
    processCode = static_cast<INT4>(std::clamp<int64_t>(code, INT32_MIN, INT32_MAX));
    return -1;
}

namespace {
INT4 designColumnNumber(const CmVariable* column) {
    return column ? column->cmVarId.mGetNumber() : 0;
}

// One integer work area holding `values`; false when the store refused it.
bool storeWorkArea(const std::vector<INT4>& values, INT4& index) {
    index = 0;
    if (mGetErrorCount() > 0)
        return false;
    const INT4 count = static_cast<INT4>(values.size());
    mAllocWorkArea(count, WORK_INTEGER, index);
    if (mGetErrorCount() > 0 || index <= 0)
        return false;
    for (INT4 i = 0; i < count; ++i)
        g_CellStore.setInteger(index + i, values[static_cast<size_t>(i)]);
    return true;
}
} // namespace

bool CDLModel::mExportTermTable(const std::vector<INT4>& processVars, INT4& termCount,
                                std::vector<INT4>& workAreas, INT4& componentCount,
                                INT4& componentArea) const {
    termCount = mGetNumTerms();
    workAreas.clear();
    componentCount = 0;
    componentArea = 0;
    const auto isComponent = [this](const CmModelTerm& t) {
        INT4 index = -1;
        return t.i4Type != TERM_INVERSE && t.m_vpCrossed.size() == 1 && t.m_vpNesting.size() <= 1 &&
               mFindColumnIndex(designColumnNumber(t.m_vpCrossed[0]), index);
    };
    std::vector<INT4> components;
    std::vector<std::array<INT4, 5>> rows;
    for (const CmModelTerm* t : m_vpModelTerms)
        if (isComponent(*t)) {
            components.push_back(designColumnNumber(t->m_vpCrossed[0]));
            rows.push_back({static_cast<INT4>(components.size()), 0, 0, 0, 0});
        }
    for (const CmModelTerm* t : m_vpModelTerms) {
        if (isComponent(*t))
            continue;
        INT4 processCode = 0;
        std::vector<INT4> codes; // 0 for a column that is no component
        for (const CmVariable* column : t->m_vpCrossed) {
            INT4 number = designColumnNumber(column);
            if (t->i4Type == TERM_INVERSE)
                number = std::abs(number);
            codes.push_back(std::max(mGetEngineCode(number, components, processVars, processCode), 0));
        }
        codes.resize(std::max<size_t>(codes.size(), 4), 0);
        std::array<INT4, 5> row{};
        switch (t->i4Type) {
        case TERM_WRITTEN:
        case TERM_GENERATED:
            row = {codes[0], codes[1], codes[2], codes[3], processCode};
            break;
        case TERM_INVERSE:
            row = {-codes[0], 0, 0, 0, processCode};
            break;
        case TERM_DIFFERENCE:
        case TERM_SQ_DIFFERENCE:
            row = {codes[0], codes[1], 0, t->i4Type == TERM_DIFFERENCE ? -1 : -2, processCode};
            break;
        default:
            mAssert("false", "CDLModel", 0);
            break;
        }
        rows.push_back(row);
    }
    componentCount = static_cast<INT4>(components.size());
    if (!storeWorkArea(components, componentArea))
        return false;
    for (size_t k = 0; k < 5; ++k) {
        std::vector<INT4> column;
        for (const auto& row : rows)
            column.push_back(row[k]);
        INT4 index = 0;
        if (!storeWorkArea(column, index))
            return false;
        workAreas.push_back(index);
    }
    return true;
}
