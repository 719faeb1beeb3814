#include "stats/model_terms/model_storage.h"

#include "base/resource_text.h"
#include "columns/field_formats.h"
#include "columns/levels.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "stats/model_terms/design_columns.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/term_names.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable_id.h"

#include <cmath>
#include <string>
#include <vector>

ModelTerms g_ModelTerms{};

namespace {

constexpr INT4 kWidestLevelText = 80;

void internalError(const char* label) {
    mPutInternalError("LINUTIL ", label);
}

// A set parse error stops the command.
void raiseOnParseError() {
    if (g_ModelTerms.parseError != 0)
        mQueueMessage(0, ERROR_MSG);
}

// The label text of level `level` of factor `factor`, trailing blanks dropped.
std::string levelText(INT4 factor, INT4 level, CellStore& store) {
    const ModelTerms& m = g_ModelTerms;
    const INT4 column = mModelInteger(m.factorTable, factor);
    const INT4 L = mModelInteger(m.levelTables, factor);
    if (L == 0)
        return {};
    CmFieldFormat format{};
    mGetVariableFormat(column, format, store);
    char field[kWidestLevelText + 1];
    mPutFormattedValue(column, level, L - 1, field, kWidestLevelText, JUSTIFY_LEFT, 0, format, store);
    const INT4 n = mTrimmedLength(field, kWidestLevelText);
    if (n >= kWidestLevelText)
        internalError("407300");
    return std::string(field, static_cast<std::size_t>(n));
}

} // namespace

void mResetModelTerms() {
    g_ModelTerms = ModelTerms{};
    g_ModelText = ModelText{};
}

void mResetModelParseState() {
    ModelTerms& m = g_ModelTerms;
    const FitTolerances tolerances = m.tolerances;
    m = ModelTerms{};
    m.tolerances = tolerances;
    // The model text starts over under the likelihood models' rules; a model command that reads
    // under other rules sets its own afterwards.
    g_ModelText = ModelText{};
}

INT4 mModelInteger(INT4 index, INT4 i) {
    if (index <= 0 || i < 1)
        return 0;
    return g_CellStore.integer(index + i - 1);
}

INT4 mTermCrossedMask(INT4 term) {
    return term >= 1 && term <= g_ModelTerms.termCount ? mModelInteger(g_ModelTerms.crossedMasks, term) : 0;
}

INT4 mTermFullMask(INT4 term) {
    return term >= 1 && term <= g_ModelTerms.termCount ? mModelInteger(g_ModelTerms.fullMasks, term) : 0;
}

void mGetModelLimits(INT4& a, INT4& b, INT4& c, INT4& d) {
    a = 59;
    b = 9;
    c = 50;
    d = 32000;
}

void mIsInList(const INT4& first, const INT4& n, const INT4& value, INT4& found, CellStore& store) {
    found = 0;
    for (INT4 i = 0; i < n && found == 0; ++i)
        if (store.integer(first + i) == value)
            found = 1;
}

void mReadPredictorList(INT4& npred, INT4& listIndex, const INT4& capacity, const INT4& maxTokens,
                        CellStore& store) {
    ModelTerms& m = g_ModelTerms;
    npred = 0;
    listIndex = 0;
    const INT4 room = std::max<INT4>(capacity, 0);
    INT4 list = 0, nesting = 0;
    mAllocWorkArea(room, WORK_INTEGER, list);
    mAllocWorkArea(room, WORK_INTEGER, nesting);
    if (list == 0 || nesting == 0)
        return;
    INT4 nnest = 0;
    bool inside = false;
    for (INT4 t = 0; t < maxTokens; ++t) {
        mScanModelToken(store);
        if (m.parseError != 0 || m.scan.atEnd != 0)
            break;
        if (m.scan.isVariable == 0) {
            if (m.scan.value == '(')
                inside = true;
            else if (m.scan.value == ')')
                inside = false;
            continue;
        }
        const INT4 column = m.scan.value;
        INT4 found = 0;
        mIsInList(list, npred, column, found, store);
        if (found == 0)
            mIsInList(nesting, nnest, column, found, store);
        if (found != 0)
            continue;
        INT4& count = inside ? nnest : npred;
        if (count >= room) {
            mPutErrorLine(mStringText(MSG_TOO_MANY_PREDICTORS));
            m.parseError = 1;
            return;
        }
        store.setInteger((inside ? nesting : list) + count, column);
        ++count;
    }
    // Columns seen only inside parentheses follow all others.
    for (INT4 i = 0; i < nnest; ++i) {
        const INT4 column = store.integer(nesting + i);
        INT4 found = 0;
        mIsInList(list, npred, column, found, store);
        if (found != 0)
            continue;
        if (npred >= room) {
            mPutErrorLine(mStringText(MSG_TOO_MANY_PREDICTORS));
            m.parseError = 1;
            return;
        }
        store.setInteger(list + npred, column);
        ++npred;
    }
    listIndex = list;
}

void mReadModelEquation(const INT4& textOk, const INT4& unequalOk, INT4& respIds, INT4& respOffsets,
                        INT4& respWidths, INT4& nresp, INT4& nrows, INT4& npred, INT4& predIds,
                        const INT4& capacity, const INT4& maxTokens, CellStore& store) {
    ModelTerms& m = g_ModelTerms;
    nresp = 0;
    npred = 0;
    mResetModelParseState();
    mReadModelTerms(5, store);
    INT4 list = 0;
    const INT4 room = std::max<INT4>(capacity, 0);
    mAllocWorkArea(room, WORK_INTEGER, list);
    if (list == 0)
        return;
    if (m.parseError == 0)
        mReadModelResponses(room, list, nresp, store);
    if (m.parseError != 0) {
        raiseOnParseError();
        return;
    }
    if (m.repeatedColumn != 0) {
        mPutErrorLine(mStringText(MSG_REPEATED_COLUMN));
        return;
    }
    if (nresp == 0) {
        m.parseError = 1;
        mPutErrorLine(m.scan.atEnd != 0 ? "= and arguments needed." : "Arguments needed after = .");
        raiseOnParseError();
        return;
    }
    const bool sawEquals = m.scan.atEnd == 0; // the responses ended at "="

    INT4 ids = 0, rows = 0, offsets = 0, widths = 0;
    mAllocWorkArea(nresp, WORK_INTEGER, ids);
    mAllocWorkArea(nresp, WORK_INTEGER, rows);
    mAllocWorkArea(nresp, WORK_INTEGER, offsets);
    mAllocWorkArea(nresp, WORK_INTEGER, widths);
    if (ids == 0 || rows == 0 || offsets == 0 || widths == 0)
        return;
    for (INT4 i = 0; i < nresp; ++i) {
        const INT4 column = store.integer(list + i);
        store.setInteger(ids + i, column);
        store.setInteger(rows + i, mGetRCRowCtByRef(COLUMN_VARIABLE, column));
        store.setInteger(offsets + i, mGetVarOffsetByRef(COLUMN_VARIABLE, column));
        store.setInteger(widths + i, mGetRCCharCtByRef(COLUMN_VARIABLE, column));
    }
    respIds = ids;
    respOffsets = offsets;
    respWidths = widths;
    for (INT4 i = 0; i < nresp; ++i)
        if (textOk == 0 && store.integer(widths + i) > 0) {
            mPutErrorLine(mStringText(MSG_VARIABLE_S_CANNOT_BE_A_TEXT_COLUMN));
            return;
        }
    const INT4 first = store.integer(rows);
    for (INT4 i = 0; i < nresp; ++i) {
        const INT4 n = store.integer(rows + i);
        if (n <= 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return;
        }
        if (unequalOk == 0 && n != first) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return;
        }
    }
    if (unequalOk != 0) {
        nrows = rows;
        return;
    }
    // Something must follow the responses.
    const INT4 resume = g_FreeReadState.scanPosition;
    mScanModelToken(store);
    const bool nothing = m.scan.atEnd != 0 && m.parseError == 0;
    g_FreeReadState.scanPosition = resume;
    m.scan = ModelScanState{};
    if (nothing) {
        m.parseError = 1;
        mPutErrorLine(sawEquals ? "Arguments needed after = ." : "= and arguments needed.");
        raiseOnParseError();
        return;
    }
    mReadPredictorList(npred, predIds, capacity, maxTokens, store);
    if (m.parseError != 0) {
        raiseOnParseError();
        return;
    }
    for (INT4 i = 1; i <= npred; ++i) {
        const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, store.integer(predIds + i - 1));
        if (n <= 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return;
        }
        if (n != first) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return;
        }
    }
    nrows = first;
}

void mReadModelTermPart(const INT4& n, const INT4& ncov, const INT4& covList, INT4& nterms,
                        INT4& crossedOffset, INT4& fullOffset, INT4& covariateOffset, INT4& nfactors,
                        INT4& tableSize, CellStore& store) {
    ModelTerms& m = g_ModelTerms;
    nterms = 0;
    m.responseCount = n + 1;
    m.covariateCount = std::max<INT4>(ncov, 0);
    m.covariateTable = covList;
    m.factorsPerTerm = kMaxFactorsPerTerm;
    mBuildModelTerms(store);
    if (m.parseError != 0) {
        raiseOnParseError();
        return;
    }
    nterms = m.termCount;
    crossedOffset = m.crossedMasks - 1;
    fullOffset = m.fullMasks - 1;
    covariateOffset = m.termCovariates - 1;
    nfactors = m.factorCount;
    // The next even number strictly above the term count.
    const double half = nterms / 2.0;
    const bool odd = std::fabs(half - std::round(half)) > 1E-12;
    tableSize = odd ? nterms + 1 : nterms + 2;
}

INT4 mSetTermColumnCounts(const INT4& n, const INT4& total, const INT4& m, const INT4& counts,
                          const INT4& positions, const INT4& columns, CellStore& store) {
    for (INT4 i = 1; i < n; ++i)
        store.setInteger(counts + i - 1, 1);
    INT4 sum = total - 1;
    for (INT4 i = 1; i <= m; ++i) {
        const INT4 position = store.integer(positions + i - 1);
        const INT4 c = store.integer(columns + i - 1);
        if (position < 1 || position >= n) {
            internalError("357100");
            continue;
        }
        store.setInteger(counts + position - 1, c);
        sum += c;
    }
    return sum;
}

void mMarkUsedRows(const INT4& nused, const INT4& usedIndex, const INT4& n, const INT4& rowIndex,
                   CellStore& store) {
    for (INT4 r = 1; r <= n; ++r)
        store.setReal(rowIndex + r - 1, kMissingValue);
    for (INT4 i = 1; i <= nused; ++i) {
        const INT4 row = store.integer(usedIndex + i - 1);
        if (row >= 1 && row <= n)
            store.setReal(rowIndex + row - 1, 0.0);
    }
}

void mSetUpModelStorage(const INT4& nfactors, const INT4& ncov, const INT4& rows, INT4& ncolumns,
                        CellStore& store) {
    ModelTerms& m = g_ModelTerms;
    ncolumns = 0;
    if (m.factorCount != nfactors) {
        internalError("331200");
        return;
    }
    if (m.covariateCount != ncov) {
        internalError("332200");
        return;
    }
    if (!mFindModelLevels(rows, store)) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return;
    }
    mCodeModelTerms(store);
    if (m.designTable == 0)
        return;
    ncolumns = 1;
    for (INT4 t = 1; t <= m.termCount; ++t) {
        const INT4 c = mModelInteger(m.designTable, t);
        if (c <= 0 || ncolumns > 2000000000 - c) {
            mQueueMessage(MSG_WORKSHEET_TOO_LARGE, ERROR_MSG); // too large
            ncolumns = 0;
            return;
        }
        ncolumns += c;
    }
    m.designCapacity = rows;
}

void mBuildModelColumns(const INT4& mode, const INT4& design, const INT4& given, INT4& ncolumns,
                        CellStore& store) {
    ncolumns = 0;
    INT4 rows = 0;
    if (mode == 0)
        rows = g_ModelTerms.designCapacity;
    else if (mode == 1)
        rows = given;
    else {
        internalError("359000");
        return;
    }
    if (rows < 1 || (g_ModelTerms.levelCounts == 0 && g_ModelTerms.factorCount > 0)) {
        internalError("359100");
        return;
    }
    mBuildDesignColumns(design, rows, ncolumns, store);
}

void mPutFactorInformation(CellStore& store) {
    if (g_ModelTerms.factorCount <= 0)
        return;
    mLineEnd();
    mLinePutText("Factor Information");
    mLineEnd();
    mPutFactorTable(store);
}

void mCodeModelTerms(CellStore& store) {
    mCodeAnovaTerms(3, store);
}

void mPutModelTermName(const INT4& mask, CellStore& store) {
    const ModelTerms& m = g_ModelTerms;
    INT4 term = 1;
    while (term <= m.termCount && mTermFullMask(term) != mask)
        ++term;
    mPutAnovaTermName(term, store);
}

INT4 mTermFactorList(const INT4& crossed, const INT4& full, const INT4& nfactors, TermFactor* list) {
    const ModelTerms& m = g_ModelTerms;
    INT4 count = 0;
    INT4 first = 1;
    for (INT4 f = 1; f <= nfactors && f <= kMaxModelFactors; ++f) {
        const bool inCrossed = (crossed >> (f - 1)) & 1;
        const bool inFull = (full >> (f - 1)) & 1;
        const INT4 k = mModelInteger(m.levelCounts, f);
        if (inCrossed && !inFull)
            internalError("427700");
        if (inCrossed || inFull) {
            list[count].column = mModelInteger(m.factorTable, f);
            list[count].firstLevel = first;
            list[count].pastLevel = first + k;
            list[count].nesting = inFull && !inCrossed ? 1 : 0;
            ++count;
        }
        first += k;
    }
    return count;
}

void mPutCoefficientLabel(const INT4& crossed, const INT4& full, INT4* levels, INT4& width,
                          CellStore& store) {
    const INT4 nf = g_ModelTerms.factorCount;
    TermFactor list[kMaxModelFactors];
    const INT4 count = mTermFactorList(crossed, full, nf, list);
    // Factor numbers, crossed first, then nesting.
    std::vector<INT4> order;
    for (INT4 pass = 0; pass < 2; ++pass)
        for (INT4 f = 1, i = 0; f <= nf && f <= kMaxModelFactors && i < count; ++f)
            if (((crossed | full) >> (f - 1)) & 1) {
                if (list[i].nesting == pass)
                    order.push_back(f);
                ++i;
            }
    std::string label;
    bool nesting = false;
    for (INT4 f : order) {
        const bool isCrossed = (crossed >> (f - 1)) & 1;
        const std::string text = levelText(f, std::max<INT4>(levels[f - 1], 1), store);
        if (!isCrossed) {
            label += nesting ? " " : "(";
            nesting = true;
        } else if (!label.empty()) {
            label += "*";
        }
        label += text;
    }
    if (nesting)
        label += ")";
    mLinePutText(label);
    width -= static_cast<INT4>(label.size());
    // Next combination, the first factor fastest; crossed factors run to k-1, nesting ones to k.
    for (INT4 f : order) {
        const INT4 k = mModelInteger(g_ModelTerms.levelCounts, f);
        const INT4 last = ((crossed >> (f - 1)) & 1) ? k - 1 : k;
        if (levels[f - 1] < last) {
            ++levels[f - 1];
            return;
        }
        levels[f - 1] = 1;
    }
}

INT4 mGetMaxTermLabelWidth(CellStore& store) {
    const ModelTerms& m = g_ModelTerms;
    std::vector<INT4> widest(static_cast<std::size_t>(std::max<INT4>(m.factorCount, 0)), 0);
    for (INT4 f = 1; f <= m.factorCount; ++f)
        for (INT4 j = 1; j <= mModelInteger(m.levelCounts, f); ++j)
            widest[f - 1] = std::max<INT4>(widest[f - 1], static_cast<INT4>(levelText(f, j, store).size()));
    INT4 result = 0;
    for (INT4 t = 1; t <= m.termCount; ++t) {
        const INT4 crossed = mTermCrossedMask(t);
        const INT4 full = mTermFullMask(t);
        INT4 w = 0, nc = 0, nn = 0;
        for (INT4 f = 1; f <= m.factorCount && f <= kMaxModelFactors; ++f) {
            if (!(((crossed | full) >> (f - 1)) & 1))
                continue;
            w += widest[f - 1];
            ((crossed >> (f - 1)) & 1) ? ++nc : ++nn;
        }
        // "*" between crossed values; parentheses and separating blanks around nesting values.
        w += std::max<INT4>(nc - 1, 0) + (nn > 0 ? nn + 1 : 0);
        result = std::max(result, w);
    }
    return result;
}

void mRowHasMissing(const INT4& row, const INT4& n, const INT4& listIndex, const INT4& m, const INT4& idIndex,
                    INT4& flag, CellStore& store) {
    flag = 0;
    auto missingIn = [&](INT4 column) {
        if (row < 1 || row > mGetRCRowCtByRef(COLUMN_VARIABLE, column))
            return true;
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0)
            return false; // a text row has no missing value
        return store.real(offset + row) == kMissingValue;
    };
    for (INT4 i = 1; i <= n && flag == 0; ++i)
        flag = missingIn(store.integer(listIndex + i - 1)) ? 1 : 0;
    for (INT4 i = 1; i <= m && flag == 0; ++i)
        flag = missingIn(store.integer(idIndex + i - 1)) ? 1 : 0;
}

void mMapMatchedRows(const INT4& n, const INT4* a, const INT4& m, const INT4* b, const INT4* c, INT4* out) {
    INT4 k = 0;
    for (INT4 i = 0; i < n && k < m; ++i)
        if (a[i] == b[k]) {
            out[k] = c[i] + 1;
            ++k;
        }
}

bool mFindFactorLevels(const INT4& factor, const INT4& n, const double* values, INT4* level,
                       CellStore& store) {
    const INT4 L = mModelInteger(g_ModelTerms.levelTables, factor);
    if (factor < 1 || factor > g_ModelTerms.factorCount || L == 0) {
        internalError("361000");
        return false;
    }
    for (INT4 i = 0; i < n; ++i) {
        INT4 found = -1;
        mFindLevel(1, values[i], found, L, store);
        if (found < 1) {
            mPutErrorLine(mStringText(MSG_FACTOR_VALUE_NOT_IN_DATA));
            return false;
        }
        level[i] = found;
    }
    return true;
}
