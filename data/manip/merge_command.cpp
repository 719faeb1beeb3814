#include "data/manip/merge_command.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "command/cdl/cdl_callbacks.h"
#include "command/cdl/cdl_command.h"
#include "data/manip/standard_command_run.h"
#include "data/manip/worksheet_columns.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/grouping.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <string>

namespace {

// The most rows a column of the store can hold.
constexpr int64_t kMaxOutputRows = 2147000000 / 8;

// The options of one input worksheet of MERGE (one per WORKSHEET subcommand, in the order typed),
// then what the merge works out for it. It points to columns of its worksheet and owns none.
struct CmMergeInput {
    std::vector<CmVariable*> m_vpcmByColumns;
    std::vector<CmVariable*> m_vpcmIncludeColumns;
    bool m_bNoMultiples = false;
    bool m_bNoUnmatched = false;
    CmString m_cmWorksheetName;

    CmWorksheet* worksheet = nullptr;
    std::vector<INT4> validRows;      // with BY columns
    std::vector<TakenColumn> outputs; // the output columns with their values
    std::size_t width = 0;            // keys per row: one per BY column
    std::vector<double> keys;         // per valid row, its `width` keys
    std::vector<INT4> order;          // indexes of validRows sorted by key, then row

    const double* key(std::size_t i) const { return keys.data() + i * width; }
    const double* sortedKey(std::size_t k) const { return key(static_cast<std::size_t>(order[k])); }

    bool read(const CDLKSXCommand& worksheetSubcommand);
};

bool CmMergeInput::read(const CDLKSXCommand& sub) {
    sub.mGetInputArgWholeText(0, m_cmWorksheetName);
    bool ok = true;
    for (const auto& object : sub.mGetSubcommands()) {
        const auto* nested = dynamic_cast<const CDLKSXCommand*>(object.get());
        const std::string name = object->mGetName().str();
        if (name == "NOMULTIPLES") {
            m_bNoMultiples = true;
        } else if (name == "NOUNMATCHED") {
            m_bNoUnmatched = true;
        } else if (nested != nullptr && (name == "BY" || name == "INCLUDE")) {
            std::vector<CmVariable*>& list = name == "BY" ? m_vpcmByColumns : m_vpcmIncludeColumns;
            if (nested->mGetInputColumnsFrom(0, list) < 1)
                ok = false;
        } else {
            mAssert("false", "Merge", 0);
            ok = false;
        }
    }
    return ok;
}

void queueError(UINT4 id) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG, {});
}

void queueNote(UINT4 id, INT4 count) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, NOTE_MSG, {count});
}

bool isText(const CmVariable* v) {
    return v->cmVarData.mGeteDataType() == TEXT_DATA;
}

bool keyLess(const double* x, const double* y, std::size_t width) {
    for (std::size_t c = 0; c < width; ++c) {
        if (x[c] < y[c])
            return true;
        if (y[c] < x[c])
            return false;
    }
    return false;
}

bool keyEqual(const double* x, const double* y, std::size_t width) {
    return !keyLess(x, y, width) && !keyLess(y, x, width);
}

class CmMergeCommand {
public:
    bool read(const CDLKSXCommand& command);
    bool execute();

private:
    bool prepareSource(CmMergeInput& source, bool withBy);
    void buildKeys();
    int64_t countRows() const;
    bool writeJoined(int64_t rows);
    std::vector<CmString> outputNames() const;

    CmString outputName_;
    bool useMissing_ = false;
    std::vector<CmMergeInput> sources_;
};

bool CmMergeCommand::read(const CDLKSXCommand& command) {
    for (const auto& object : command.mGetSubcommands()) {
        const auto* sub = dynamic_cast<const CDLKSXCommand*>(object.get());
        const std::string name = object->mGetName().str();
        if (name == "NAME" && sub != nullptr) {
            sub->mGetInputArgWholeText(0, outputName_);
        } else if (name == "MISSINGS") {
            useMissing_ = true;
        } else if (name == "WORKSHEET" && sub != nullptr) {
            if (sources_.size() >= 2) {
                queueError(MSG_MERGE_TOO_MANY_WORKSHEETS);
                return false;
            }
            sources_.emplace_back();
            if (!sources_.back().read(*sub))
                return false;
        } else {
            mAssert("false", "Merge", 0);
            return false;
        }
    }
    return true;
}

// Finds the source's worksheet, its valid rows and its output columns (with their values).
bool CmMergeCommand::prepareSource(CmMergeInput& s, bool withBy) {
    const OwnerId owner = mGetWorkBook().mFindByTitle(s.m_cmWorksheetName.str().c_str());
    s.worksheet = owner != 0 ? mGetWorkBook().mFind(owner) : nullptr;
    if (s.worksheet == nullptr || !mMakeWorksheetCurrent(*s.worksheet)) {
        queueError(MSG_INPUT_WORKSHEET_NOT_OPEN);
        return false;
    }
    std::vector<INT4> columns;
    for (const CmVariable* v : s.m_vpcmIncludeColumns)
        columns.push_back(v->cmVarId.mGetNumber());
    if (columns.empty())
        columns = mColumnsInUse();
    if (!withBy) {
        s.outputs = mTakeColumns(columns);
        return true;
    }
    std::vector<INT4> by;
    for (const CmVariable* v : s.m_vpcmByColumns)
        by.push_back(v->cmVarId.mGetNumber());
    const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, by.front());
    bool equal = true;
    for (const INT4 c : by)
        equal = equal && mGetRCRowCtByRef(COLUMN_VARIABLE, c) == n;
    std::vector<ColumnValues> byValues;
    for (const INT4 c : by)
        byValues.push_back(mReadColumnValues(c));
    if (equal) {
        for (INT4 r = 0; r < n; ++r) {
            bool missing = false;
            for (const ColumnValues& v : byValues) {
                const auto row = static_cast<std::size_t>(r);
                missing = missing ||
                          (v.isText() ? mTrimText(v.texts[row]).empty() : v.numbers[row] == kMissingValue);
            }
            if (useMissing_ || !missing)
                s.validRows.push_back(r + 1);
        }
    }
    if (s.validRows.empty()) {
        queueError(MSG_MERGE_NO_VALID_ROWS);
        return false;
    }
    if (static_cast<INT4>(s.validRows.size()) < n)
        queueNote(MSG_ROWS_EXCLUDED_MISSING_BY, n - static_cast<INT4>(s.validRows.size()));
    std::vector<INT4> kept;
    INT4 dropped = 0;
    for (const INT4 c : columns) {
        if (mGetRCRowCtByRef(COLUMN_VARIABLE, c) == n)
            kept.push_back(c);
        else
            ++dropped;
    }
    if (dropped > 0)
        queueNote(MSG_COLUMNS_EXCLUDED_LENGTH, dropped);
    s.outputs = mTakeColumns(kept);
    // Numeric BY values are their own keys; text values are numbered below.
    s.width = by.size();
    s.keys.assign(s.validRows.size() * s.width, 0.0);
    for (std::size_t i = 0; i < s.validRows.size(); ++i)
        for (std::size_t c = 0; c < by.size(); ++c)
            if (!byValues[c].isText())
                s.keys[i * s.width + c] = byValues[c].numbers[static_cast<std::size_t>(s.validRows[i] - 1)];
    return true;
}

// Text BY values are numbered over the values of both worksheets in the by-group service's
// order; then each source's rows are sorted by their keys (the first BY column slowest).
void CmMergeCommand::buildKeys() {
    CmMergeInput& a = sources_[0];
    CmMergeInput& b = sources_[1];
    for (std::size_t c = 0; c < a.m_vpcmByColumns.size(); ++c) {
        if (!isText(a.m_vpcmByColumns[c]))
            continue;
        CmGroupColumn first, second;
        mMakeWorksheetCurrent(*a.worksheet);
        first.mLoadValues(a.m_vpcmByColumns[c], a.validRows, false);
        mMakeWorksheetCurrent(*b.worksheet);
        second.mLoadValues(b.m_vpcmByColumns[c], b.validRows, false);
        first.mMerge(second);
        second.mAdoptValues(first);
        mMakeWorksheetCurrent(*a.worksheet);
        for (std::size_t i = 0; i < a.validRows.size(); ++i)
            a.keys[i * a.width + c] = first.mGetValueIndex(a.validRows[i]);
        mMakeWorksheetCurrent(*b.worksheet);
        for (std::size_t i = 0; i < b.validRows.size(); ++i)
            b.keys[i * b.width + c] = second.mGetValueIndex(b.validRows[i]);
    }
    for (CmMergeInput* s : {&a, &b}) {
        s->order.resize(s->validRows.size());
        std::iota(s->order.begin(), s->order.end(), 0);
        const auto less = [s](INT4 x, INT4 y) {
            return keyLess(s->key(static_cast<std::size_t>(x)), s->key(static_cast<std::size_t>(y)),
                           s->width);
        };
        // Rows often come in key order already; then there is nothing to sort.
        if (!std::is_sorted(s->order.begin(), s->order.end(), less))
            std::stable_sort(s->order.begin(), s->order.end(), less);
    }
}

// Walks the groups of both sources in key order: `visit(firstRows, secondRows)` for each group
// that holds a row, with the group's rows (indexes into validRows) of each side.
template <typename Visit> void forEachGroup(const CmMergeInput& a, const CmMergeInput& b, Visit visit) {
    std::size_t i = 0, j = 0;
    const std::size_t w = a.width;
    while (i < a.order.size() || j < b.order.size()) {
        const bool takeA =
            i < a.order.size() && (j >= b.order.size() || !keyLess(b.sortedKey(j), a.sortedKey(i), w));
        const bool takeB =
            j < b.order.size() && (i >= a.order.size() || !keyLess(a.sortedKey(i), b.sortedKey(j), w));
        const std::size_t i0 = i, j0 = j;
        if (takeA)
            while (i < a.order.size() && keyEqual(a.sortedKey(i), a.sortedKey(i0), w))
                ++i;
        if (takeB)
            while (j < b.order.size() && keyEqual(b.sortedKey(j), b.sortedKey(j0), w))
                ++j;
        visit(i0, i, j0, j);
    }
}

// How many rows a side gives in a group of `rows` rows.
int64_t sideCount(int64_t rows, bool m_bNoMultiples, bool otherKeepsUnmatched) {
    if (rows == 0)
        return otherKeepsUnmatched ? 1 : 0;
    return m_bNoMultiples ? 1 : rows;
}

int64_t CmMergeCommand::countRows() const {
    const CmMergeInput& a = sources_[0];
    const CmMergeInput& b = sources_[1];
    int64_t total = 0;
    forEachGroup(a, b, [&](std::size_t i0, std::size_t i1, std::size_t j0, std::size_t j1) {
        const int64_t x = sideCount(static_cast<int64_t>(i1 - i0), a.m_bNoMultiples, !b.m_bNoUnmatched);
        const int64_t y = sideCount(static_cast<int64_t>(j1 - j0), b.m_bNoMultiples, !a.m_bNoUnmatched);
        // Both counts are at most 2^31, so their product fits; the sum stops growing at the limit.
        if (total <= kMaxOutputRows)
            total += x * y;
    });
    return total;
}

bool CmMergeCommand::writeJoined(int64_t rows) {
    const CmMergeInput& a = sources_[0];
    const CmMergeInput& b = sources_[1];
    // For each output row, the row (from 1) of each side, 0 for the unmatched side.
    std::vector<INT4> rowsA, rowsB;
    rowsA.reserve(static_cast<std::size_t>(rows));
    rowsB.reserve(static_cast<std::size_t>(rows));
    forEachGroup(a, b, [&](std::size_t i0, std::size_t i1, std::size_t j0, std::size_t j1) {
        if (i0 == i1 && b.m_bNoUnmatched)
            return;
        if (j0 == j1 && a.m_bNoUnmatched)
            return;
        const std::size_t iEnd = i0 == i1 ? i0 + 1 : a.m_bNoMultiples ? i0 + 1 : i1;
        const std::size_t jEnd = j0 == j1 ? j0 + 1 : b.m_bNoMultiples ? j0 + 1 : j1;
        for (std::size_t i = i0; i < iEnd; ++i)
            for (std::size_t j = j0; j < jEnd; ++j) {
                rowsA.push_back(i0 == i1 ? 0 : a.validRows[static_cast<std::size_t>(a.order[i])]);
                rowsB.push_back(j0 == j1 ? 0 : b.validRows[static_cast<std::size_t>(b.order[j])]);
            }
    });
    const std::vector<CmString> names = outputNames();
    INT4 number = 0;
    for (const CmMergeInput* s : {&a, &b}) {
        const std::vector<INT4>& rowList = s == &a ? rowsA : rowsB;
        // Rows that keep their places (a side already in key order, every row matched) are
        // written as they are, without a copy.
        bool inPlace = true;
        for (std::size_t i = 0; inPlace && i < rowList.size(); ++i)
            inPlace = rowList[i] == static_cast<INT4>(i) + 1;
        for (const TakenColumn& column : s->outputs) {
            ++number;
            const CmString& name = names[static_cast<std::size_t>(number - 1)];
            const bool whole = inPlace && static_cast<std::size_t>(column.values.rows()) == rowList.size();
            const ColumnValues picked = whole ? ColumnValues() : mRowsOf(column.values, rowList);
            if (!mPutColumn(number, column, whole ? column.values : picked, name))
                return false;
        }
    }
    return true;
}

// Output column names: a name that occurs more than once among the output columns, and every
// unnamed column, take ":" and their worksheet's name.
std::vector<CmString> CmMergeCommand::outputNames() const {
    std::map<std::string, INT4> census;
    for (const CmMergeInput& s : sources_)
        for (const TakenColumn& c : s.outputs)
            ++census[c.name.str()];
    std::vector<CmString> names;
    for (const CmMergeInput& s : sources_)
        for (const TakenColumn& c : s.outputs) {
            const std::string suffix = ":" + s.m_cmWorksheetName.str();
            if (c.name.IsEmpty()) {
                std::string text(1, 'C');
                text.append(std::to_string(c.number)).append(suffix);
                names.emplace_back(std::move(text));
            } else if (census[c.name.str()] > 1)
                names.emplace_back(c.name.str() + suffix);
            else
                names.push_back(c.name);
        }
    return names;
}

bool CmMergeCommand::execute() {
    if (sources_.size() < 2) {
        queueError(MSG_MERGE_TWO_WORKSHEETS);
        return false;
    }
    CmMergeInput& a = sources_[0];
    CmMergeInput& b = sources_[1];
    if (a.m_cmWorksheetName.str() == b.m_cmWorksheetName.str()) {
        queueError(MSG_DUPLICATE_WORKSHEET_NAME);
        return false;
    }
    if (a.m_vpcmByColumns.size() != b.m_vpcmByColumns.size()) {
        queueError(MSG_MERGE_BY_COUNT);
        return false;
    }
    const bool withBy = !a.m_vpcmByColumns.empty();
    if (!withBy && useMissing_)
        mQueueMessageArgsUnique(g_MessageCollector, MSG_MERGE_MISSINGS_NO_BY, MSG_TO_SESSION, NOTE_MSG, {});
    for (std::size_t c = 0; c < a.m_vpcmByColumns.size(); ++c) {
        if (isText(a.m_vpcmByColumns[c]) != isText(b.m_vpcmByColumns[c])) {
            queueError(MSG_MERGE_BY_TYPE);
            return false;
        }
        if (a.m_vpcmByColumns[c]->cmVarData.mGetValueOrder() !=
            b.m_vpcmByColumns[c]->cmVarData.mGetValueOrder()) {
            queueError(MSG_MERGE_BY_ORDER);
            return false;
        }
    }
    // The worksheet that is current already (the last one named) is read first: each worksheet
    // made current moves all its data into the cell store.
    const bool secondIsCurrent =
        mGetWorkBook().mFindByTitle(b.m_cmWorksheetName.str().c_str()) ==
        (g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mGetOwner() : OwnerId{0});
    for (CmMergeInput* s :
         secondIsCurrent ? std::vector<CmMergeInput*>{&b, &a} : std::vector<CmMergeInput*>{&a, &b})
        if (!prepareSource(*s, withBy))
            return false;
    int64_t rows = 0;
    if (withBy) {
        buildKeys();
        rows = countRows();
        if (rows > kMaxOutputRows) {
            queueError(MSG_WORKSHEET_TOO_LARGE);
            return false;
        }
    }
    if (!mOpenTitledWorksheet(outputName_.IsEmpty() ? CmString("MERGE Worksheet") : outputName_))
        return false;
    if (withBy)
        return writeJoined(rows);
    const std::vector<CmString> names = outputNames();
    INT4 number = 0;
    for (const CmMergeInput& s : sources_)
        for (const TakenColumn& column : s.outputs) {
            ++number;
            if (!mPutColumn(number, column, column.values, names[static_cast<std::size_t>(number - 1)]))
                return false;
        }
    return true;
}

} // namespace

bool mExecMerge(CDLCommandBase* command) {
    return mReadAndExecute<CmMergeCommand>(command);
}

bool mMergeWrkshtSwap(CDLCommandBase* subcommand, CDLCommandBase*) {
    const auto* sub = dynamic_cast<const CDLKSXCommand*>(subcommand);
    if (sub == nullptr || sub->mGetName().str() != "WORKSHEET")
        return true;
    CmString title;
    sub->mGetInputArgWholeText(0, title);
    const OwnerId owner = mGetWorkBook().mFindByTitle(title.str().c_str());
    if (owner != 0)
        mGetWorkBook().mSetCurrentWorksheet(owner, false);
    return true;
}

void mRegisterMergeDefinitionHooks() {
    mRegisterCDLCallback("mMergeWrkshtSwap", &mMergeWrkshtSwap);
}
