#include "stats/regression/regress_storage.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_model.h"
#include "worksheet/variable.h"

#include <utility>

namespace {

// Reports a failed check under this file's name.
bool check(bool condition, const char* expression, unsigned line) {
    return condition || mAssert(expression, "RegressStorage", line);
}

// Writes `value` into row `row` of `column`, growing it.
void store(CmVariable* column, INT4 row, double value) {
    if (column != nullptr)
        column->cmVarData.mSetNumeric(row, 1, value, false);
}

// Whether the fit keeps design column `column`: a response-surface model tells it by the column's
// predictor type; other models keep every design column.
bool keepsColumn(const CDLModel& model, INT4 column) {
    const auto* surface = dynamic_cast<const CDLRSModelCommand*>(&model);
    if (surface == nullptr ||
        surface->m_vePredictorTypes.size() != static_cast<size_t>(model.m_i4ColsInDesignMatrix))
        return true;
    return surface->m_vePredictorTypes[static_cast<size_t>(column)] != PRED_DROPPED;
}

void deleteOwned(std::vector<CmVariable*>& columns, bool& owned) {
    if (!owned)
        return;
    for (CmVariable* column : columns)
        delete column;
    columns.clear();
    owned = false;
}

// One new column object of no worksheet per response.
void makeOwned(std::vector<CmVariable*>& columns, bool& owned, INT4 count) {
    owned = true;
    for (INT4 i = 0; i < count; ++i)
        columns.push_back(new CmColumnVariable());
}

} // namespace

CmRegressStorage::~CmRegressStorage() {
    mReleaseTempResiduals();
    mReleaseTempFits();
}

bool CmRegressStorage::mBindSubcommands(const CDLCommandBase& command) {
    // Columns of no worksheet made before would be lost by a new binding.
    mReleaseTempResiduals();
    mReleaseTempFits();
    const std::pair<const char*, std::vector<CmVariable*>*> lists[] = {
        {"FITS", &m_vpcmFits},
        {"RESIDUALS", &m_vpcmResiduals},
        {"SRESIDUALS", &m_vpcmSResiduals},
        {"TRESIDUALS", &m_vpcmTResiduals},
        {"COOKD", &m_vpcmCookd},
        {"DFITS", &m_vpcmDfits},
        {"COEFFICIENTS", &m_vpcmCoefficients},
    };
    for (const auto& object : command.mGetSubcommands()) {
        const auto* sub = dynamic_cast<const CDLKSXCommand*>(object.get());
        if (sub == nullptr)
            continue;
        if (sub->mGetName() == "HI") {
            m_pcmHi = sub->mGetOutputColumn(0);
            continue;
        }
        for (const auto& [name, columns] : lists) {
            if (sub->mGetName() == name && sub->mGetOutputColumnsFrom(0, *columns) == 0)
                return check(false, "false", __LINE__);
        }
    }
    return true;
}

void CmRegressStorage::mStoreRowResults(INT4 i4Response, INT4 i4Row, double fit, double residual,
                                        double sResidual, double tResidual, double cookd, double dfits,
                                        double hi) {
    if (!check(i4Row >= 1, "i4Row>=1", __LINE__))
        return;
    struct Target {
        const std::vector<CmVariable*>& columns;
        double value;
        const char* assertion;
    };
    const Target targets[] = {
        {m_vpcmFits, fit, "i4Response < m_vpcmFits.size()"},
        {m_vpcmResiduals, residual, "i4Response < m_vpcmResiduals.size()"},
        {m_vpcmSResiduals, sResidual, "i4Response < m_vpcmSResiduals.size()"},
        {m_vpcmTResiduals, tResidual, "i4Response < m_vpcmTResiduals.size()"},
        {m_vpcmCookd, cookd, "i4Response < m_vpcmCookd.size()"},
        {m_vpcmDfits, dfits, "i4Response < m_vpcmDfits.size()"},
    };
    for (const Target& t : targets) {
        if (t.columns.empty())
            continue;
        if (check(i4Response >= 0 && static_cast<size_t>(i4Response) < t.columns.size(), t.assertion,
                  __LINE__))
            store(t.columns[static_cast<size_t>(i4Response)], i4Row, t.value);
    }
    if (m_pcmHi != nullptr)
        store(m_pcmHi, i4Row, hi);
}

void CmRegressStorage::mStoreCoefficients(const std::vector<double>& values, const CDLModel& model,
                                          INT4 i4Count) {
    if (m_vpcmCoefficients.empty())
        return;
    const INT4 i4NumResponses = model.mGetNumRespCols();
    const INT4 designColumns = model.m_i4ColsInDesignMatrix;
    if (!check(m_vpcmCoefficients.size() == static_cast<size_t>(i4NumResponses),
               "m_vpcmCoefficients.size() == i4NumResponses", __LINE__) ||
        !check(designColumns > 0, "m_i4ColsInDesignMatrix > 0", __LINE__) ||
        !check(i4Count >= designColumns, "i4Count >= m_i4ColsInDesignMatrix", __LINE__) ||
        !check(values.size() >= static_cast<size_t>(i4Count) * static_cast<size_t>(i4NumResponses),
               "values.size() >= i4Count * i4NumResponses", __LINE__))
        return;
    for (INT4 i = 0; i < i4NumResponses; ++i) {
        const double* first = values.data() + static_cast<size_t>(i) * static_cast<size_t>(i4Count);
        std::vector<double> column(static_cast<size_t>(i4Count), kMissingValue);
        size_t row = 0;
        for (INT4 c = 0; c < designColumns; ++c)
            if (keepsColumn(model, c))
                column[row++] = first[c];
        if (CmVariable* target = m_vpcmCoefficients[static_cast<size_t>(i)])
            target->cmVarData.mSetNumericValues(i4Count, 1, column.data(), false);
    }
}

void CmRegressStorage::mEnsureResidualColumns(INT4 i4Type, INT4 i4NumResponses) {
    std::vector<CmVariable*>* columns = nullptr;
    bool* owned = nullptr;
    switch (i4Type) {
    case 1:
        columns = &m_vpcmResiduals;
        owned = &m_bOwnsResiduals;
        break;
    case 2:
        columns = &m_vpcmSResiduals;
        owned = &m_bOwnsSResiduals;
        break;
    case 3:
        columns = &m_vpcmTResiduals;
        owned = &m_bOwnsTResiduals;
        break;
    default:
        check(false, "false", __LINE__);
        return;
    }
    if (columns->empty())
        makeOwned(*columns, *owned, i4NumResponses);
}

void CmRegressStorage::mEnsureFitColumns(INT4 i4NumResponses) {
    if (m_vpcmFits.empty())
        makeOwned(m_vpcmFits, m_bOwnsFits, i4NumResponses);
}

void CmRegressStorage::mReleaseTempResiduals() {
    deleteOwned(m_vpcmResiduals, m_bOwnsResiduals);
    deleteOwned(m_vpcmSResiduals, m_bOwnsSResiduals);
    deleteOwned(m_vpcmTResiduals, m_bOwnsTResiduals);
}

void CmRegressStorage::mReleaseTempFits() {
    deleteOwned(m_vpcmFits, m_bOwnsFits);
}
