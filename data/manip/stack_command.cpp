#include "data/manip/stack_command.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_stack_unstack.h"
#include "data/manip/row_groups.h"
#include "data/manip/worksheet_columns.h"
#include "host/resource/strings.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable.h"
#include "worksheet/variable_data.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr INT4 kMaxColumns = 4000;
constexpr std::size_t kNameLength = 31;

bool fail(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    mQueueMessageArgsUnique(g_MessageCollector, id, MSG_TO_SESSION, ERROR_MSG, args);
    return false;
}

bool hasOption(const CDLCommandBase& sub, const char* name) {
    for (const auto& option : sub.mGetSubcommands())
        if (option->mGetName().str() == name)
            return true;
    return false;
}

bool isStoredConstant(const CmVariable* v) {
    return v != nullptr && v->cmVarId.mGeteVariable() == CONSTANT_VARIABLE;
}

// The variable's name as the worksheet shows it (at most 31 characters); empty when unnamed.
std::string nameOf(const CmVariable* v) {
    if (v == nullptr)
        return std::string();
    return v->mGetName(false).str().substr(0, kNameLength);
}

// A column's name, or C and its number.
std::string shownColumnName(const CmVariable* v) {
    std::string name = nameOf(v);
    if (name.empty() && v != nullptr) {
        name.assign(1, 'C');
        name.append(std::to_string(v->cmVarId.mGetNumber()));
    }
    return name;
}

// A source of STACK read where it lies: a numeric column's cells as one block when they are
// (rows past the `held` ones read as missing), otherwise its values copied.
struct StackSource {
    const CmVariable* variable = nullptr;
    const double* cells = nullptr;
    INT4 held = 0;
    INT4 count = 0;
    ColumnValues values;

    INT4 rows() const { return cells != nullptr ? count : values.rows(); }
    bool isText() const { return values.isText(); }
    // The number in row r (from 1) of a numeric source; missing past its rows.
    double numberAt(INT4 r) const {
        if (cells != nullptr)
            return r >= 1 && r <= held ? cells[r - 1] : kMissingValue;
        return r >= 1 && r <= values.rows() ? values.numbers[static_cast<std::size_t>(r - 1)] : kMissingValue;
    }
    // The values of the listed rows (from 1) in the order listed, as mRowsOf gives them.
    ColumnValues rowsOf(const std::vector<INT4>& list) const {
        if (cells == nullptr)
            return mRowsOf(values, list);
        ColumnValues out;
        out.numbers.reserve(list.size());
        for (const INT4 r : list)
            out.numbers.push_back(numberAt(r));
        return out;
    }
};

StackSource readStackSource(const CmVariable* variable) {
    StackSource source;
    source.variable = variable;
    if (variable == nullptr)
        return source;
    const CmVariableData& data = variable->cmVarData;
    if (!data.mIsEmpty() && data.mGeteDataType() != TEXT_DATA) {
        INT4 held = 0;
        if (const double* cells = data.mGetColumnCells(1, held); cells != nullptr) {
            source.cells = cells;
            source.count = std::max<INT4>(data.mGetRowCt(), 0);
            source.held = std::min(held, source.count);
            return source;
        }
    }
    source.values = mVariableValues(*variable);
    return source;
}

// A source with its values copied, for a command that moves the store before it has read them.
StackSource readCopiedSource(const CmVariable* variable) {
    StackSource source;
    source.variable = variable;
    if (variable != nullptr)
        source.values = mVariableValues(*variable);
    return source;
}

bool isSource(const CmVariable* variable, const std::vector<StackSource>& sources) {
    return std::any_of(sources.begin(), sources.end(),
                       [variable](const StackSource& s) { return s.variable == variable; });
}

// A run of a numeric destination: `count` numbers from `cells`, or `count` times `value`.
struct NumberRun {
    const double* cells;
    INT4 count;
    double value;
};

void appendRunsOf(const StackSource& v, std::vector<NumberRun>& runs) {
    if (v.isText()) {
        runs.push_back({nullptr, v.rows(), kMissingValue});
    } else if (v.cells != nullptr) {
        runs.push_back({v.cells, v.held, 0.0});
        if (v.count > v.held)
            runs.push_back({nullptr, v.count - v.held, kMissingValue});
    } else {
        runs.push_back({v.values.numbers.data(), v.rows(), 0.0});
    }
}

INT4 rowsOfRuns(const std::vector<NumberRun>& runs) {
    INT4 rows = 0;
    for (const NumberRun& run : runs)
        rows += run.count;
    return rows;
}

// Copies the runs into `out` in blocks; `next` and `done` say where the copy stopped, so that the
// runs may be copied a piece of `count` numbers at a time.
void copyRuns(const std::vector<NumberRun>& runs, std::size_t& next, INT4& done, double* out, INT4 count) {
    while (count > 0 && next < runs.size()) {
        const NumberRun& run = runs[next];
        const INT4 take = std::min(count, run.count - done);
        if (run.cells != nullptr)
            std::copy_n(run.cells + done, take, out);
        else
            std::fill_n(out, take, run.value);
        out += take;
        count -= take;
        done += take;
        if (done == run.count) {
            ++next;
            done = 0;
        }
    }
}

ColumnValues numbersOfRuns(const std::vector<NumberRun>& runs) {
    ColumnValues values;
    values.numbers.resize(static_cast<std::size_t>(rowsOfRuns(runs)));
    std::size_t next = 0;
    INT4 done = 0;
    copyRuns(runs, next, done, values.numbers.data(), static_cast<INT4>(values.numbers.size()));
    return values;
}

// Gives the variable the runs as one numeric column, copied straight into its own cells.
bool putRuns(CmVariable& variable, const std::vector<NumberRun>& runs) {
    std::size_t next = 0;
    INT4 done = 0;
    return variable.cmVarData.mSetNumericValuesFrom(
        rowsOfRuns(runs), 1,
        [&runs, &next, &done](double* cells, INT4 count) {
            copyRuns(runs, next, done, cells, count);
            return true;
        },
        true);
}

// Gives the staged column the runs as one numeric column when the command's outputs are committed,
// written straight into its new cells; `kept` holds what the runs point into until then, and the
// store cells they point into stay put until then. Where the column cannot wait (it is no output
// column of the current worksheet, or has no rows), they go into its own cells now.
bool putRunsAtCommit(CmVariable& variable, const std::vector<NumberRun>& runs,
                     std::shared_ptr<const void> kept) {
    const auto write = [runs, kept = std::move(kept), next = std::size_t{0},
                        done = INT4{0}](double* cells, INT4 count) mutable {
        copyRuns(runs, next, done, cells, count);
        return true;
    };
    if (g_pCurrentWorksheet != nullptr &&
        g_pCurrentWorksheet->mDeferOutputColumnCells(variable, rowsOfRuns(runs), write))
        return true;
    return putRuns(variable, runs);
}

// The STACK command's options and working counts, built for one command.
struct CmStackColumns {
    bool m_bOwnsDstGroup = false;
    bool m_bName = false;
    bool m_bNew = false;
    bool m_bNewWorksheet = false;
    bool m_bSubscripts = false;
    bool m_bUseNames = false;
    INT4 m_i4ColsPerGroup = 0;
    INT4 m_i4GeneratedNameCt = 0;
    CmString m_cmWorksheetName;
    CmVariable* m_pcmSubscriptsColumn = nullptr;
    std::vector<CDLParenGroup*> m_vpSourceGroups;
    CDLParenGroup* m_pDestinationGroup = nullptr;
    // The empty destination group made when the command names none: owned here and freed once,
    // when the command ends.
    std::unique_ptr<CDLParenGroup> ownedDestination;

    bool read(CDLStackUnstack& command);
    bool execute();
    // Whether every column written is a staged column (own cells) that is none of the sources.
    bool directDestinations(const std::vector<std::vector<StackSource>>& sources) const;
    std::vector<std::string> groupNames();
    bool sameValueOrders(std::size_t position) const;
};

bool CmStackColumns::read(CDLStackUnstack& command) {
    for (const auto& group : command.m_vpSrcGroups)
        m_vpSourceGroups.push_back(group.get());
    if (command.m_vpDstGroups.empty()) {
        ownedDestination = std::make_unique<CDLParenGroup>();
        m_pDestinationGroup = ownedDestination.get();
        m_bOwnsDstGroup = true;
    } else {
        m_pDestinationGroup = command.m_vpDstGroups.front().get();
    }
    for (const auto& object : command.mGetSubcommands()) {
        const std::string name = object->mGetName().str();
        const auto* sub = dynamic_cast<const CDLKSXCommand*>(object.get());
        if (name == "SUBSCRIPTS" && sub != nullptr) {
            m_bSubscripts = true;
            m_pcmSubscriptsColumn = sub->mGetOutputColumn(0);
        } else if (name == "NEW") {
            m_bNew = m_bNewWorksheet = true;
        } else if (name == "NAME" && sub != nullptr) {
            m_bName = m_bNewWorksheet = true;
            sub->mGetInputArgWholeText(0, m_cmWorksheetName);
        } else {
            mAssert("false", "Stack", 0);
            return false;
        }
        for (const auto& option : object->mGetSubcommands())
            if (option->mGetName().str() != "USENAMES") {
                mAssert("false", "Stack", 0);
                return false;
            }
        m_bUseNames = m_bUseNames || hasOption(*object, "USENAMES");
    }
    return true;
}

// The subscripts by name: each source group's first variable's name, "SK%d" for an unnamed
// constant; names that occur more than once take "_" and a number.
std::vector<std::string> CmStackColumns::groupNames() {
    std::vector<std::string> names;
    for (const CDLParenGroup* group : m_vpSourceGroups) {
        const CmVariable* first = group->m_vParenArgs.front().m_pcmWorksheetVar;
        std::string name = nameOf(first);
        if (name.empty() && (first == nullptr || first->cmVarId.mGeteVariable() == CONSTANT_VARIABLE)) {
            name = "SK";
            name.append(std::to_string(++m_i4GeneratedNameCt));
        } else if (name.empty()) {
            name = shownColumnName(first);
        }
        names.push_back(name);
    }
    std::set<std::string> present(names.begin(), names.end());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string base = names[i];
        if (std::count(names.begin(), names.end(), base) < 2 || base.find('_') != std::string::npos)
            continue;
        INT4 number = 1;
        for (std::size_t j = i; j < names.size(); ++j) {
            if (names[j] != base)
                continue;
            std::string candidate;
            do {
                candidate = base;
                candidate.append(1, '_').append(std::to_string(number++));
            } while (present.count(candidate) != 0 && number < 100000);
            present.insert(candidate);
            names[j] = candidate;
        }
    }
    return names;
}

bool CmStackColumns::execute() {
    m_i4ColsPerGroup = m_vpSourceGroups.empty() ? 0 : m_vpSourceGroups.front()->mGetSize();
    const auto k = static_cast<std::size_t>(m_i4ColsPerGroup);
    // Every source is read before anything is written: numeric columns where their cells lie.
    // Held in shared memory, so that numbers written when the outputs are committed can still be
    // read from the copied values.
    const auto kept = std::make_shared<std::vector<std::vector<StackSource>>>();
    std::vector<std::vector<StackSource>>& sources = *kept;
    for (const CDLParenGroup* group : m_vpSourceGroups) {
        std::vector<StackSource> values;
        for (const CDLCommandArg& arg : group->m_vParenArgs)
            values.push_back(readStackSource(arg.m_pcmWorksheetVar));
        sources.push_back(std::move(values));
    }
    const std::vector<std::string> names = m_bUseNames ? groupNames() : std::vector<std::string>();
    // The destination columns take the type of the first group whose first variable has data:
    // a text destination gathers its texts, a numeric one the runs of numbers it is made of.
    std::vector<ColumnValues> stacked(k);
    std::vector<std::vector<NumberRun>> runs(k);
    std::vector<NumberRun> subscriptRuns;
    bool typed = false;
    ColumnValues subscripts;
    for (std::size_t g = 0; g < sources.size(); ++g) {
        const std::vector<StackSource>& group = sources[g];
        const bool firstHasData = !group.empty() && group.front().rows() > 0;
        if (firstHasData && !typed) {
            typed = true;
            for (std::size_t j = 0; j < k && j < group.size(); ++j)
                stacked[j].width = group[j].isText() ? 1 : 0;
        }
        for (std::size_t j = 0; j < k && j < group.size(); ++j) {
            const StackSource& v = group[j];
            if (v.rows() == 0)
                continue;
            if (stacked[j].isText()) {
                stacked[j].width = std::max(stacked[j].width, v.values.width);
                for (INT4 r = 0; r < v.rows(); ++r)
                    stacked[j].texts.push_back(v.isText() ? v.values.texts[static_cast<std::size_t>(r)]
                                                          : std::string());
            } else {
                appendRunsOf(v, runs[j]);
            }
        }
        if (!firstHasData)
            continue;
        const INT4 rows = group.front().rows();
        if (m_bUseNames)
            subscripts.texts.insert(subscripts.texts.end(), static_cast<std::size_t>(rows), names[g]);
        else
            subscriptRuns.push_back({nullptr, rows, static_cast<double>(g + 1)});
    }
    if (m_bUseNames) {
        for (const std::string& n : names)
            subscripts.width = std::max<INT4>(subscripts.width, static_cast<INT4>(n.size()));
        subscripts.width = std::max<INT4>(subscripts.width, 1);
        for (std::string& t : subscripts.texts)
            t = mPadText(t, subscripts.width);
    }
    // Each destination column takes the display attributes of the first source column at its
    // position that has rows.
    std::vector<TakenColumn> likes(k);
    for (std::size_t j = 0; j < k; ++j)
        for (std::size_t g = 0; g < sources.size(); ++g) {
            if (j < sources[g].size() && sources[g][j].rows() > 0) {
                const CmVariable* v = m_vpSourceGroups[g]->m_vParenArgs[j].m_pcmWorksheetVar;
                if (v != nullptr && v->cmVarId.mGeteVariable() == COLUMN_VARIABLE &&
                    v->cmVarId.mGetNumber() > 0)
                    likes[j].attributes =
                        std::make_shared<SavedColumnAttributes>(std::vector<INT4>{v->cmVarId.mGetNumber()});
                break;
            }
        }
    // A text destination keeps a value order only when the variables at its position in all
    // groups agree on one; otherwise it gets none, with a note.
    std::vector<bool> dropOrder(k, false);
    for (std::size_t j = 0; j < k; ++j) {
        if (!stacked[j].isText() || sameValueOrders(j))
            continue;
        dropOrder[j] = true;
        std::string shown;
        if (m_bNewWorksheet) {
            shown.assign(1, 'C').append(std::to_string(j + 2));
        } else if (j < m_pDestinationGroup->m_vParenArgs.size() &&
                   m_pDestinationGroup->m_vParenArgs[j].m_pcmWorksheetVar != nullptr) {
            CmString name;
            m_pDestinationGroup->m_vParenArgs[j].m_pcmWorksheetVar->mFormatName(31, name, 0, 0);
            shown = name.str();
        }
        // Written at once: a queued note would stand for all the columns under the last one's name.
        mWriteMessageArgs(g_MessageCollector, MSG_STACK_VALUE_ORDERS, MSG_TO_SESSION, NOTE_MSG, {shown});
    }
    // Numbers go straight from where the sources lie into the destinations' new cells, as the
    // command's outputs are committed, when every destination is a staged column apart from the
    // sources: the store, and so the sources' cells, stay as they are until then (the commit
    // takes new blocks at the top and moves nothing before all outputs are in). Otherwise the
    // numbers are gathered first.
    const bool direct = !m_bNewWorksheet && directDestinations(sources);
    if (!direct) {
        for (std::size_t j = 0; j < k; ++j)
            if (!stacked[j].isText())
                stacked[j] = numbersOfRuns(runs[j]);
        if (!m_bUseNames)
            subscripts = numbersOfRuns(subscriptRuns);
    }
    if (m_bNewWorksheet) {
        if (mOpenNewWorksheet() == 0 || g_pCurrentWorksheet == nullptr)
            return false;
        if (m_bName) {
            g_pCurrentWorksheet->mSetTitle(m_cmWorksheetName, false);
            g_pCurrentWorksheet->mUpdateCurrentTitle();
        }
        const TakenColumn plain;
        std::string subscriptsName;
        if (!m_bSubscripts)
            host::loadString(STR_STACK_SUBSCRIPTS, subscriptsName);
        if (!mPutColumn(1, plain, subscripts, CmString(subscriptsName)))
            return false;
        for (std::size_t j = 0; j < k; ++j) {
            const INT4 number = static_cast<INT4>(j) + 2;
            if (!mPutColumn(number, likes[j], stacked[j], CmString()))
                return false;
            if (dropOrder[j])
                mClearValueOrder(*g_pCurrentWorksheet->mGetVariable(number, COLUMN_VARIABLE));
        }
        return true;
    }
    if (m_pcmSubscriptsColumn != nullptr &&
        !(direct && !m_bUseNames ? putRunsAtCommit(*m_pcmSubscriptsColumn, subscriptRuns, nullptr)
                                 : mPutValuesIntoVariable(*m_pcmSubscriptsColumn, subscripts)))
        return false;
    for (std::size_t j = 0; j < k && j < m_pDestinationGroup->m_vParenArgs.size(); ++j) {
        CmVariable* destination = m_pDestinationGroup->m_vParenArgs[j].m_pcmWorksheetVar;
        if (destination == nullptr ||
            !(direct && !stacked[j].isText() ? putRunsAtCommit(*destination, runs[j], kept)
                                             : mPutValuesIntoVariable(*destination, stacked[j])))
            return false;
        mGiveAttributes(likes[j], *destination);
        if (dropOrder[j])
            mClearValueOrder(*destination);
    }
    return true;
}

bool CmStackColumns::directDestinations(const std::vector<std::vector<StackSource>>& sources) const {
    std::vector<const CmVariable*> written;
    if (m_pcmSubscriptsColumn != nullptr)
        written.push_back(m_pcmSubscriptsColumn);
    const auto k = static_cast<std::size_t>(m_i4ColsPerGroup);
    for (std::size_t j = 0; j < k && j < m_pDestinationGroup->m_vParenArgs.size(); ++j)
        written.push_back(m_pDestinationGroup->m_vParenArgs[j].m_pcmWorksheetVar);
    for (const CmVariable* v : written) {
        if (v == nullptr || v->cmVarId.mGeteVariable() != COLUMN_VARIABLE || !v->cmVarData.mOwnsBuffers())
            return false;
        for (const std::vector<StackSource>& group : sources)
            if (isSource(v, group))
                return false;
    }
    return true;
}

bool CmStackColumns::sameValueOrders(std::size_t position) const {
    const CmVariable* reference = nullptr;
    for (const CDLParenGroup* group : m_vpSourceGroups) {
        if (position >= group->m_vParenArgs.size())
            continue;
        const CmVariable* v = group->m_vParenArgs[position].m_pcmWorksheetVar;
        if (v == nullptr)
            continue;
        if (reference == nullptr)
            reference = v;
        else if (!reference->cmVarData.mHasSameOrder(v->cmVarData))
            return false;
    }
    return true;
}

// The UNSTACK command's options, built for one command.
struct CmUnstackCommand {
    bool afterLastColumn = false;
    bool nameGiven = false;
    bool newWorksheet = false;
    bool subscriptsGiven = false;
    bool varNames = false;
    bool missingsGroup = false;
    bool toNewWorksheet = false;
    INT4 argumentCount = 0;
    INT4 groupCount = 0;
    INT4 lastUsedColumn = 0;
    std::vector<CmVariable*> subscriptsColumns;
    CmString worksheetName;
    std::vector<CDLParenGroup*> destinations;
    CDLParenGroup* source = nullptr;
    RowGroups grouping;

    bool read(CDLStackUnstack& command);
    bool execute();
    RowGroups groupBySubscripts(bool withMissing) const;
    // Whether every destination is a staged variable (own cells) that is none of the sources.
    bool viewsHold(const std::vector<StackSource>& sources) const;
};

RowGroups CmUnstackCommand::groupBySubscripts(bool withMissing) const {
    return mGroupColumnRows(subscriptsColumns, withMissing, 0);
}

bool CmUnstackCommand::read(CDLStackUnstack& command) {
    if (command.m_vpSrcGroups.empty())
        return false;
    source = command.m_vpSrcGroups.front().get();
    for (const auto& group : command.m_vpDstGroups)
        destinations.push_back(group.get());
    for (const auto& object : command.mGetSubcommands()) {
        const std::string name = object->mGetName().str();
        const auto* sub = dynamic_cast<const CDLKSXCommand*>(object.get());
        if (name == "SUBSCRIPTS" && sub != nullptr) {
            subscriptsGiven = true;
            if (sub->mGetInputColumnsFrom(0, subscriptsColumns) < 1) {
                mAssert("false", "Unstack", 0);
                return false;
            }
            for (const auto& option : object->mGetSubcommands()) {
                if (option->mGetName().str() != "MISSINGS") {
                    mAssert("false", "Unstack", 0);
                    return false;
                }
                missingsGroup = true;
            }
        } else if (name == "VARNAMES") {
            varNames = true;
        } else if (name == "AFTER") {
            afterLastColumn = true;
            lastUsedColumn = g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mGetLastColumnInUse() : 0;
        } else if (name == "NEW") {
            newWorksheet = toNewWorksheet = true;
        } else if (name == "NAME" && sub != nullptr) {
            nameGiven = toNewWorksheet = true;
            sub->mGetInputArgWholeText(0, worksheetName);
        } else {
            mAssert("false", "Unstack", 0);
            return false;
        }
    }
    argumentCount = source->mGetSize();
    if (subscriptsGiven && (toNewWorksheet || afterLastColumn)) {
        grouping = groupBySubscripts(missingsGroup);
        groupCount = static_cast<INT4>(grouping.rows.size());
    } else if (subscriptsGiven) {
        const auto wanted = destinations.size();
        grouping = groupBySubscripts(true);
        if (grouping.rows.size() != wanted && !missingsGroup)
            grouping = groupBySubscripts(false);
        if (grouping.rows.size() != wanted)
            return fail(MSG_UNSTACK_GROUP_COUNT);
        groupCount = static_cast<INT4>(wanted);
    } else {
        const CmVariable* first = source->m_vParenArgs.front().m_pcmWorksheetVar;
        groupCount = first != nullptr ? first->cmVarData.mGetRowCt() : 0;
    }
    if (static_cast<int64_t>(lastUsedColumn) + static_cast<int64_t>(argumentCount) * groupCount > kMaxColumns)
        return fail(MSG_TOO_MANY_COLUMNS);
    return true;
}

// The destination's name: the source's name, "_", then the group's values (or RowN) joined by
// "-", the longest part shortened until the whole fits in 31 characters.
std::string destinationName(const std::string& sourceName, const std::vector<std::string>& values) {
    std::vector<std::string> parts{sourceName};
    parts.insert(parts.end(), values.begin(), values.end());
    const auto length = [&parts] {
        std::size_t total = 0;
        std::size_t kept = 0;
        for (const std::string& p : parts)
            if (!p.empty()) {
                total += p.size();
                ++kept;
            }
        return total + (kept > 0 ? kept - 1 : 0);
    };
    while (length() > kNameLength) {
        std::size_t longest = 0;
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].size() >= parts[longest].size())
                longest = i;
        parts[longest].pop_back();
    }
    std::string rest;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].empty())
            continue;
        if (!rest.empty())
            rest.append(1, '-');
        rest += parts[i];
    }
    std::string name = parts.front();
    if (!name.empty())
        name.append(1, '_');
    return name.append(rest);
}

bool CmUnstackCommand::viewsHold(const std::vector<StackSource>& sources) const {
    if (toNewWorksheet || afterLastColumn)
        return false;
    for (const CDLParenGroup* group : destinations)
        for (const CDLCommandArg& arg : group->m_vParenArgs)
            if (arg.m_pcmWorksheetVar == nullptr || !arg.m_pcmWorksheetVar->cmVarData.mOwnsBuffers() ||
                isSource(arg.m_pcmWorksheetVar, sources))
                return false;
    return true;
}

// Gives the variable the numbers of the listed rows of a numeric source as one column, gathered
// straight into its own cells.
bool putRowsOf(CmVariable& variable, const StackSource& source, const std::vector<INT4>& rows) {
    std::size_t next = 0;
    return variable.cmVarData.mSetNumericValuesFrom(
        static_cast<INT4>(rows.size()), 1,
        [&source, &rows, &next](double* cells, INT4 count) {
            for (INT4 i = 0; i < count; ++i)
                cells[i] = source.numberAt(rows[next++]);
            return true;
        },
        true);
}

// Gives the variable the numbers of group g's rows of a numeric source read where it lies when
// the command's outputs are committed, written straight into its new cells (the store, and so the
// source's cells, stay put until then); now, into its own cells, where the column cannot wait.
bool putRowsAtCommit(CmVariable& variable, const StackSource& source,
                     std::shared_ptr<const std::vector<std::vector<INT4>>> groups, std::size_t g) {
    const std::vector<INT4>& rows = (*groups)[g];
    const auto write = [source, groups, g, next = std::size_t{0}](double* cells, INT4 count) mutable {
        const std::vector<INT4>& list = (*groups)[g];
        for (INT4 i = 0; i < count; ++i)
            cells[i] = source.numberAt(list[next++]);
        return true;
    };
    if (g_pCurrentWorksheet != nullptr &&
        g_pCurrentWorksheet->mDeferOutputColumnCells(variable, static_cast<INT4>(rows.size()), write))
        return true;
    return putRowsOf(variable, source, rows);
}

bool CmUnstackCommand::execute() {
    const auto k = static_cast<std::size_t>(argumentCount);
    // The sources are read where they lie: the store stays as it is until the outputs are
    // committed, unless the columns are made here.
    std::vector<StackSource> sources;
    std::vector<std::string> sourceNames;
    for (const CDLCommandArg& arg : source->m_vParenArgs) {
        sources.push_back(readStackSource(arg.m_pcmWorksheetVar));
        sourceNames.push_back(shownColumnName(arg.m_pcmWorksheetVar));
    }
    // Each group: its rows and the values that name it. The rows are held in shared memory, so
    // that numbers written as the outputs are committed can still read them then.
    const auto groupRows = std::make_shared<std::vector<std::vector<INT4>>>();
    std::vector<std::vector<std::string>> groupValues;
    if (subscriptsGiven) {
        for (auto& [key, rows] : grouping.rows) {
            groupRows->push_back(std::move(rows));
            groupValues.push_back(grouping.values.at(key));
        }
        grouping.rows.clear();
    } else {
        for (INT4 r = 1; r <= groupCount; ++r) {
            groupRows->push_back({r});
            std::string row = "Row";
            groupValues.push_back({row.append(std::to_string(r))});
        }
    }
    const bool madeHere = toNewWorksheet || afterLastColumn;
    // Destination columns take the display attributes of their source columns.
    std::vector<TakenColumn> likes(k);
    for (std::size_t j = 0; j < k; ++j) {
        const CmVariable* v = source->m_vParenArgs[j].m_pcmWorksheetVar;
        if (v != nullptr && v->cmVarId.mGeteVariable() == COLUMN_VARIABLE && v->cmVarId.mGetNumber() > 0)
            likes[j].attributes =
                std::make_shared<SavedColumnAttributes>(std::vector<INT4>{v->cmVarId.mGetNumber()});
    }
    // The sources are read where they lie only while every destination is a staged column apart
    // from them: other writes may move the store or replace a source's cells, so the sources are
    // copied before them.
    if (!viewsHold(sources))
        for (std::size_t j = 0; j < k; ++j)
            if (sources[j].cells != nullptr)
                sources[j] = readCopiedSource(source->m_vParenArgs[j].m_pcmWorksheetVar);
    if (toNewWorksheet) {
        if (mOpenNewWorksheet() == 0 || g_pCurrentWorksheet == nullptr)
            return false;
        if (nameGiven) {
            g_pCurrentWorksheet->mSetTitle(worksheetName, false);
            g_pCurrentWorksheet->mUpdateCurrentTitle();
        }
    }
    const INT4 first =
        madeHere ? (g_pCurrentWorksheet != nullptr ? (toNewWorksheet ? 0 : lastUsedColumn) : 0) + 1 : 0;
    for (std::size_t g = 0; g < groupRows->size(); ++g) {
        const std::vector<INT4>& rows = (*groupRows)[g];
        for (std::size_t j = 0; j < k; ++j) {
            const CmString name =
                varNames ? CmString(destinationName(sourceNames[j], groupValues[g])) : CmString();
            if (madeHere) {
                if (!mPutColumn(first + static_cast<INT4>(g * k + j), likes[j], sources[j].rowsOf(rows),
                                name))
                    return false;
                continue;
            }
            if (g >= destinations.size() || j >= destinations[g]->m_vParenArgs.size())
                return false;
            CmVariable* destination = destinations[g]->m_vParenArgs[j].m_pcmWorksheetVar;
            if (destination == nullptr)
                return false;
            if (isStoredConstant(destination) && rows.size() > 1) {
                CmString shown;
                destination->mFormatName(31, shown, 0, 0);
                return fail(MSG_UNSTACK_INTO_CONSTANT, {shown.str()});
            }
            // A staged column takes its numbers straight from where the source lies, as the
            // outputs are committed.
            const bool direct =
                sources[j].cells != nullptr && destination->cmVarId.mGeteVariable() == COLUMN_VARIABLE;
            if (!(direct ? putRowsAtCommit(*destination, sources[j], groupRows, g)
                         : mPutValuesIntoVariable(*destination, sources[j].rowsOf(rows))))
                return false;
            mGiveAttributes(likes[j], *destination);
            if (!name.IsEmpty())
                destination->mSetLabel(name, false, true, false, false);
        }
    }
    return true;
}

} // namespace

bool mExecStack(CDLCommandBase* command) {
    auto* object = dynamic_cast<CDLStackUnstack*>(command);
    if (object == nullptr)
        return false;
    CmStackColumns stack;
    return stack.read(*object) && stack.execute();
}

bool mExecUnstack(CDLCommandBase* command) {
    auto* object = dynamic_cast<CDLStackUnstack*>(command);
    if (object == nullptr)
        return false;
    CmUnstackCommand unstack;
    return unstack.read(*object) && unstack.execute();
}
