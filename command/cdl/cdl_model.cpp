#include "command/cdl/cdl_model.h"

#include "base/assert.h"
#include "command/column_list.h"
#include "services/ksx_message.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <algorithm>

namespace {
// A copy of a column that belongs to a term: same identity, name and data.
std::unique_ptr<CmVariable> copyColumn(CmVariable* source) {
    auto copy = std::make_unique<CmColumnVariable>();
    copy->cmVarId.mSet(0, source->cmVarId.mGetNumber(), COLUMN_VARIABLE, false);
    source->mCopyTo(*copy, false);
    return copy;
}

std::vector<INT4> sortedNumbers(const std::vector<CmVariable*>& columns) {
    std::vector<INT4> numbers;
    for (const CmVariable* c : columns)
        numbers.push_back(c ? c->cmVarId.mGetNumber() : 0);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

CmString nameOf(const CmVariable* column, bool shortNames, INT4 flags) {
    CmString name;
    if (column)
        column->mFormatName(shortNames ? 8 : 80, name, flags, 0);
    name.mTrimTrailingBlanks();
    return name;
}
} // namespace

CmModelTerm::CmModelTerm() = default;

CmModelTerm::CmModelTerm(const CmModelTerm& other) {
    mCopyFrom(other);
}

CmModelTerm& CmModelTerm::operator=(const CmModelTerm& other) {
    if (this != &other) {
        m_vpNestingMaps.clear();
        m_vpCrossedMaps.clear();
        mCopyFrom(other);
    }
    return *this;
}

// The own columns go with the term; the worksheet columns of the lists are not touched (their
// worksheet may be gone already).
CmModelTerm::~CmModelTerm() = default;

CmVariable* CmModelTerm::mAdoptColumn(std::unique_ptr<CmVariable> column) {
    m_vpOwnColumns.push_back(std::move(column));
    return m_vpOwnColumns.back().get();
}

bool CmModelTerm::mOwnsColumn(const CmVariable* column) const {
    return column && std::any_of(m_vpOwnColumns.begin(), m_vpOwnColumns.end(),
                                 [column](const auto& own) { return own.get() == column; });
}

CmVariable* CmModelTerm::mTakeColumnOf(const CmModelTerm& from, CmVariable* column) {
    return from.mOwnsColumn(column) ? mAdoptColumn(copyColumn(column)) : column;
}

void CmModelTerm::mCopyFrom(const CmModelTerm& other) {
    // Built aside first: `other` may be a term whose own columns this one holds.
    std::vector<std::unique_ptr<CmVariable>> own;
    std::vector<std::pair<const CmVariable*, CmVariable*>> copies;
    const auto take = [&](CmVariable* c) {
        if (!other.mOwnsColumn(c))
            return c;
        for (const auto& [from, to] : copies)
            if (from == c)
                return to;
        own.push_back(copyColumn(c));
        copies.emplace_back(c, own.back().get());
        return own.back().get();
    };
    std::vector<CmVariable*> nesting, crossed;
    for (CmVariable* c : other.m_vpNesting)
        nesting.push_back(take(c));
    for (CmVariable* c : other.m_vpCrossed)
        crossed.push_back(take(c));
    m_vpNesting = std::move(nesting);
    m_vpCrossed = std::move(crossed);
    m_vpOwnColumns = std::move(own);
    i4Type = other.i4Type;
    i4Multiplicity = other.i4Multiplicity;
}

void CmModelTerm::mBuildValueMaps(const std::vector<INT4>& rows) {
    const auto build = [&rows](const std::vector<CmVariable*>& columns,
                               std::vector<std::unique_ptr<CmGroupColumn>>& maps) {
        maps.clear();
        for (CmVariable* column : columns) {
            auto map = std::make_unique<CmGroupColumn>();
            if (column)
                map->mLoadValues(column, rows, false);
            maps.push_back(std::move(map));
        }
    };
    build(m_vpCrossed, m_vpCrossedMaps);
    build(m_vpNesting, m_vpNestingMaps);
}

void CDLModel::mBuildTermValueMaps() {
    for (CmModelTerm* term : m_vpModelTerms)
        term->mBuildValueMaps(m_vi4RowsInUse);
}

bool CmModelTerm::mUsesVariable(const CmVariable* column) const {
    return std::find(m_vpCrossed.begin(), m_vpCrossed.end(), column) != m_vpCrossed.end();
}

bool CmModelTerm::mIsNestedIn(const CmVariable* column) const {
    return std::find(m_vpNesting.begin(), m_vpNesting.end(), column) != m_vpNesting.end();
}

bool CmModelTerm::mIsEqual(const CmModelTerm& other) const {
    if (m_vpCrossed.size() != other.m_vpCrossed.size() || m_vpNesting.size() != other.m_vpNesting.size())
        return false;
    bool bothPlain = i4Type <= TERM_GENERATED && other.i4Type <= TERM_GENERATED;
    if (i4Type != other.i4Type && !bothPlain)
        return false;
    return sortedNumbers(m_vpCrossed) == sortedNumbers(other.m_vpCrossed) &&
           sortedNumbers(m_vpNesting) == sortedNumbers(other.m_vpNesting);
}

void CmModelTerm::mGetText(CmString& text, bool shortNames, bool crossedFirst, INT4 nameFlags,
                           bool commandForm) const {
    CmString crossed;
    if (i4Type > TERM_INVERSE) {
        mAssert("i4Type <= 4", "CmModelTerm", 0);
    } else {
        for (size_t k = 0; k < m_vpCrossed.size(); ++k) {
            bool generatedThird = k == 2 && (i4Type == TERM_DIFFERENCE || i4Type == TERM_SQ_DIFFERENCE);
            if (generatedThird) {
                CmString a = nameOf(m_vpCrossed[0], shortNames, nameFlags);
                CmString b = nameOf(m_vpCrossed[1], shortNames, nameFlags);
                if (commandForm)
                    crossed += i4Type == TERM_DIFFERENCE ? "(-)" : "(-)2";
                else
                    crossed += "(" + a + "-" + b + (i4Type == TERM_DIFFERENCE ? ")" : ")sq");
                continue;
            }
            if (k > 0)
                crossed += "*";
            CmString name = nameOf(m_vpCrossed[k], shortNames, nameFlags);
            if (k == 0 && i4Type == TERM_INVERSE)
                crossed += commandForm ? "%" + name : "(1/" + name + ")";
            else
                crossed += name;
        }
    }
    CmString nesting;
    if (!m_vpNesting.empty()) {
        nesting = "(";
        for (size_t k = 0; k < m_vpNesting.size(); ++k) {
            if (k > 0)
                nesting += " ";
            nesting += nameOf(m_vpNesting[k], shortNames, 1);
        }
        nesting += ")";
    }
    text = crossedFirst ? crossed + nesting : nesting + crossed;
}

void CDLModel::mClear() {
    m_vpcmFixedFactorCols.clear();
    m_vpcmSecondCols.clear();
    m_vpcmThirdCols.clear();
    m_vpModelTerms.clear();
    m_vi4TermIndices.clear();
    m_vpcmRespCols.clear();
    m_vi4RowsInUse.clear();
    m_vdResponseMeans.clear();
    m_vdResponseStdDevs.clear();
    m_vdFactorMeans.clear();
    m_vdFactorStdDevs.clear();
    mReleaseSubcommands();
}

namespace {
bool findByNumber(const std::vector<CmVariable*>& columns, INT4 number, INT4& index) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] && columns[i]->cmVarId.mGetNumber() == number) {
            index = static_cast<INT4>(i);
            return true;
        }
    index = -1;
    return false;
}
} // namespace

bool CDLModel::mFindColumnIndex(INT4 columnNumber, INT4& index) const {
    return findByNumber(m_vpcmFixedFactorCols, columnNumber, index);
}

bool CDLModel::mRemoveFixedFactor(INT4 columnNumber) {
    INT4 index;
    if (!mFindColumnIndex(columnNumber, index))
        return false;
    m_vpcmFixedFactorCols.erase(m_vpcmFixedFactorCols.begin() + index);
    return true;
}

bool CDLModel::mFindResponseIndex(INT4 columnNumber, INT4& index) const {
    return findByNumber(m_vpcmRespCols, columnNumber, index);
}

bool CDLModel::mGetTermText(INT4 termNumber, CmString& text, bool shortNames, bool crossedFirst,
                            INT4 nameFlags, bool commandForm) const {
    text.Empty();
    if (termNumber < 1 || termNumber > mGetNumTerms())
        return mAssert("i4TermNum >= 1 && i4TermNum <= m_vpModelTerms.size()", "CDLModel", 0);
    m_vpModelTerms[static_cast<size_t>(termNumber) - 1]->mGetText(text, shortNames, crossedFirst, nameFlags,
                                                                  commandForm);
    return true;
}

void CDLModel::mGetModelText(CmString& text) const {
    text.Empty();
    for (INT4 t = 1; t <= mGetNumTerms(); ++t) {
        CmString term;
        mGetTermText(t, term, true, true, NAME_KIND_NUMBER, true);
        text += term;
        text += t < mGetNumTerms() ? " &\n   " : ";\n";
    }
}

void CDLModel::mAppendFixedFactors(CmString& text, bool quoteNames) const {
    std::vector<INT4> numbers;
    for (const CmVariable* column : m_vpcmFixedFactorCols)
        if (column)
            numbers.push_back(column->cmVarId.mGetNumber());
    CmString list;
    mAppendColumnList(numbers, list, quoteNames);
    text += list;
}

bool CDLModel::mRemoveTerm(INT4 index) {
    if (index < 0 || index >= mGetNumTerms())
        return mAssert("i4Index >= 0 && i4Index < m_vpModelTerms.size()", "CDLModel", 0);
    CmModelTerm* term = m_vpModelTerms[static_cast<size_t>(index)];
    m_vpModelTerms.erase(m_vpModelTerms.begin() + index);
    if (pTermPool) {
        auto& pool = *pTermPool;
        auto it =
            std::find_if(pool.begin(), pool.end(), [term](const auto& owned) { return owned.get() == term; });
        if (it != pool.end()) {
            pool.erase(it);
            return true;
        }
    }
    delete term;
    return true;
}

void CDLModel::mAdoptTerm(std::unique_ptr<CmModelTerm> term) {
    if (!pTermPool)
        pTermPool = std::make_shared<std::vector<std::unique_ptr<CmModelTerm>>>();
    m_vpModelTerms.push_back(term.get());
    pTermPool->push_back(std::move(term));
}

std::vector<INT4> CDLModel::mGetRowsForChecks(const CmVariable& column) const {
    if (!m_vi4RowsInUse.empty())
        return m_vi4RowsInUse;
    std::vector<INT4> rows;
    rows.reserve(static_cast<size_t>(std::max(column.cmVarData.mGetRowCt(), 0)));
    mAnyRowForChecks(column, [&rows](INT4 r) {
        rows.push_back(r);
        return false;
    });
    return rows;
}

bool CDLModel::mAnyRowForChecks(const CmVariable& column, const std::function<bool(INT4)>& stop) const {
    if (!m_vi4RowsInUse.empty())
        return std::any_of(m_vi4RowsInUse.begin(), m_vi4RowsInUse.end(), stop);
    const CmWorksheet* worksheet = column.mGetWorksheet();
    const CmRowSet* selection = worksheet ? &worksheet->mGetRowSet() : nullptr;
    const INT4 n = column.cmVarData.mGetRowCt();
    for (INT4 r = 1; r <= n; ++r)
        if ((!selection || selection->mContains(r)) && stop(r))
            return true;
    return false;
}

bool CDLModel::mLoadBlocks(INT4 messageMode) {
    if (!m_pcmBlocksCol)
        return true;
    m_cmBlockValues.mLoadValues(m_pcmBlocksCol, mGetRowsForChecks(*m_pcmBlocksCol), false);
    const INT4 count = m_cmBlockValues.mGetValueCt();
    if (count < 2) {
        mQueueMessageArgsUnique(g_MessageCollector, 335, messageMode, ERROR_MSG, {});
        return false;
    }
    if (count > 64) {
        mQueueMessageArgsUnique(g_MessageCollector, 334, messageMode, ERROR_MSG, {int64_t{64}});
        return false;
    }
    return true;
}

void CDLModel::mOrderTerms() {
    auto orderOf = [](const CmModelTerm* t) { return t->m_vpCrossed.size() + t->m_vpNesting.size(); };
    std::vector<size_t> positions(m_vpModelTerms.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = i;
    std::stable_sort(positions.begin(), positions.end(), [&](size_t a, size_t b) {
        return orderOf(m_vpModelTerms[a]) < orderOf(m_vpModelTerms[b]);
    });
    m_vi4TermIndices.assign(m_vpModelTerms.size(), -1);
    std::vector<CmModelTerm*> placed;
    for (size_t p : positions) {
        m_vi4TermIndices[p] = static_cast<INT4>(placed.size());
        placed.push_back(m_vpModelTerms[p]);
    }
    m_vpModelTerms = std::move(placed);
}

bool CDLModel::mGetDesignRow(INT4, INT4, std::vector<double>& responses, std::vector<double>& designRow) {
    responses.clear();
    designRow.clear();
    return false;
}

INT4 CDLModel::mGetFitRowCount() const {
    if (!m_vpcmRespCols.empty() && m_vpcmRespCols.front())
        return m_vpcmRespCols.front()->cmVarData.mGetRowCt();
    if (!m_vpcmSecondCols.empty() && m_vpcmSecondCols.front())
        return m_vpcmSecondCols.front()->cmVarData.mGetRowCt();
    mAssert("false", "CDLModel", 720);
    return 0;
}

INT4 CDLModel::mGetNumColsInDesignMatrix() const {
    if (!(m_i4ColsInDesignMatrix > 0))
        mAssert("m_i4ColsInDesignMatrix > 0", "CDLModel", 755);
    return m_i4ColsInDesignMatrix;
}

double CDLModel::mGetResponseMean(INT4 i) const {
    if (!(i >= 0 && static_cast<size_t>(i) < m_vdResponseMeans.size())) {
        mAssert("i4Response>=0 && i4Response < m_vdResponseMeans.size()", "CDLModel", 764);
        return 0.0;
    }
    return m_vdResponseMeans[i];
}

double CDLModel::mGetResponseStdDev(INT4 i) const {
    if (!(i >= 0 && static_cast<size_t>(i) < m_vdResponseStdDevs.size())) {
        mAssert("i4Response>=0 && i4Response < m_vdResponseStdDevs.size()", "CDLModel", 770);
        return 1.0;
    }
    return m_vdResponseStdDevs[i];
}
