#include "stats/basic/simple/tally.h"

#include "base/cmstring.h"
#include "base/plain_text.h"
#include "command/cdl/cdl_command.h"
#include "messages/message_ids.h"
#include "session/output_functions.h"
#include "stats/basic/simple/one_proportion.h"
#include "stats/basic/simple/simple_common.h"
#include "worksheet/grouping.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable.h"

#include <algorithm>

using namespace simple;

namespace {
constexpr INT4 kBandGap = 3;

std::string loaded(UINT4 id) {
    CmString text;
    text.mLoadString(static_cast<int>(id));
    return text.str();
}

std::string rightIn(const std::string& text, INT4 width) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
    const std::string cut = text.substr(0, w);
    return std::string(w - cut.size(), ' ') + cut;
}

// A count right-justified in `width` columns; a wider one prints whole (a count is never cut).
std::string integerIn(INT4 value, INT4 width) {
    const std::string digits = std::to_string(value);
    return digits.size() >= static_cast<std::size_t>(std::max(width, 0)) ? digits : rightIn(digits, width);
}

// "N= " or "*= " and the count in 6 columns, starting `start` columns into the column's block so
// that the count ends under the counts. When the label is too narrow for the text to start before
// the count field, the count's own leading blanks give way, so that it still ends there.
std::string totalLine(const char* label, INT4 value, INT4 start) {
    std::string text = std::string(label) + ' ' + integerIn(value, 6);
    if (start >= 0)
        return std::string(static_cast<std::size_t>(start), ' ') + text;
    for (INT4 drop = -start; drop > 0 && text.size() > 4 && text[3] == ' '; --drop)
        text.erase(3, 1);
    return text;
}

std::string fixedIn(double value, INT4 width, INT4 decimals) {
    std::string out;
    mFormatFixedToCString(value, width, decimals, out);
    return out;
}

// One column's distinct values (rows of the row set with present values) and counts.
struct ColumnTally {
    CmVariable* column = nullptr;
    CmGroupColumn distinct;
    std::vector<INT4> counts;
    std::vector<std::string> shown;
    INT4 n = 0;
    INT4 missing = 0;
    INT4 labelWidth = 0;
};

void tallyColumn(ColumnTally& t) {
    // the values are shown as the column shows them: its format is brought up to date first
    mRefreshChangedColumns(false, t.column->cmVarId.mGetNumber());
    const std::vector<INT4> rows = presentRows(*t.column);
    t.distinct.mLoadValues(t.column, rows, false);
    t.counts.assign(static_cast<std::size_t>(t.distinct.mGetValueCt()), 0);
    for (INT4 r : rows) {
        const INT4 i = t.distinct.mGetValueIndex(r);
        if (i >= 0 && i < t.distinct.mGetValueCt())
            ++t.counts[static_cast<std::size_t>(i)];
    }
    for (INT4 i = 0; i < t.distinct.mGetValueCt(); ++i)
        t.shown.push_back(t.distinct.mGetDataType() == TEXT_DATA
                              ? t.distinct.mGetTextValue(i).str()
                              : mTrimmed(t.column->mFormatValue(t.distinct.mGetNumericValue(i))));
    t.n = static_cast<INT4>(rows.size());
    for (INT4 r = 1; r <= rowCount(*t.column); ++r)
        if (rowInSet(r) && isMissingCell(*t.column, r))
            ++t.missing;
}
INT4 labelWidthOf(const ColumnTally& t, INT4 widest) {
    INT4 width = static_cast<INT4>(columnName(*t.column).size());
    for (const std::string& s : t.shown)
        width = std::max(width, static_cast<INT4>(s.size()));
    return std::min(width, widest);
}
} // namespace

bool CmFrequencyTally::mReadSubcommands(const CDLKSXCommand& command) {
    command.mGetInputColumnsFrom(0, inputColumns);
    const auto choose = [this](INT4 code) {
        if (std::find(statistics.begin(), statistics.end(), code) == statistics.end())
            statistics.push_back(code);
    };
    for (const CDLKSXCommand* sub : subcommands(command)) {
        const std::string name = commandName(*sub);
        if (name == "COUNTS")
            choose(TALLY_COUNTS);
        else if (name == "PERCENTS")
            choose(TALLY_PERCENTS);
        else if (name == "CUMCOUNTS")
            choose(TALLY_CUMCOUNTS);
        else if (name == "CUMPERCENTS")
            choose(TALLY_CUMPERCENTS);
        else if (name == "ALL")
            statistics = {TALLY_COUNTS, TALLY_CUMCOUNTS, TALLY_PERCENTS, TALLY_CUMPERCENTS};
        else if (name == "DECIMALS")
            decimals = subcommandInt(*sub);
        else if (name == "STORE") {
            store = true;
            sub->mGetOutputColumnsFrom(0, storageColumns);
        } else
            definitionError("false");
    }
    const bool others =
        std::any_of(statistics.begin(), statistics.end(), [](INT4 c) { return c != TALLY_COUNTS; });
    if (!others)
        statistics = {TALLY_COUNTS};
    if (store && storageColumns.size() != (statistics.size() + 1) * inputColumns.size()) {
        mPutErrMsg(loaded(MSG_WRONG_STORAGE_COUNT).c_str());
        return false;
    }
    return true;
}

INT4 CmFrequencyTally::statisticWidth(INT4 code) const {
    switch (code) {
    case TALLY_PERCENTS:
        return 1 + std::max(8, decimals + 4);
    case TALLY_CUMPERCENTS:
        return 1 + std::max(6, decimals + 4);
    default:
        return 7;
    }
}

INT4 CmFrequencyTally::mLabelWidth(CmVariable& column) const {
    ColumnTally t;
    t.column = &column;
    tallyColumn(t);
    return labelWidthOf(t, widestLabel);
}

bool CmFrequencyTally::mCompute() {
    std::vector<ColumnTally> tallies(inputColumns.size());
    for (std::size_t c = 0; c < inputColumns.size(); ++c) {
        tallies[c].column = inputColumns[c];
        tallyColumn(tallies[c]);
        tallies[c].labelWidth = labelWidthOf(tallies[c], widestLabel);
    }
    setTitle(STR_TITLE_TALLY, inputColumns);
    mReadyOutputWithKind(guideTopic);
    mPutImportant();

    INT4 statsWidth = 0;
    for (INT4 code : statistics)
        statsWidth += statisticWidth(code);
    const bool withCounts = std::find(statistics.begin(), statistics.end(), TALLY_COUNTS) != statistics.end();
    INT4 beforeCounts = 0;
    for (INT4 code : statistics) {
        if (code == TALLY_COUNTS)
            break;
        beforeCounts += statisticWidth(code);
    }

    std::size_t start = 0;
    while (start < tallies.size()) {
        // The band: columns while the total stays within the output width plus the gap.
        std::size_t end = start;
        INT4 total = 0;
        while (end < tallies.size()) {
            const INT4 block = tallies[end].labelWidth + statsWidth + kBandGap;
            if (end > start && total + block > mGetOutputWidth() + kBandGap)
                break;
            total += block;
            ++end;
        }
        mPutLine();
        std::string line;
        for (std::size_t c = start; c < end; ++c) {
            if (c > start)
                line += std::string(kBandGap, ' ');
            line += rightIn(columnName(*tallies[c].column), tallies[c].labelWidth);
            for (INT4 code : statistics) {
                switch (code) {
                case TALLY_COUNTS:
                    line += loaded(STR_COUNT);
                    break;
                case TALLY_CUMCOUNTS:
                    line += loaded(STR_CUMCNT);
                    break;
                case TALLY_PERCENTS:
                    line += std::string(static_cast<std::size_t>(2 + std::max(decimals - 4, 0)), ' ') +
                            loaded(STR_PERCENT);
                    break;
                default:
                    line += std::string(static_cast<std::size_t>(1 + std::max(decimals - 2, 0)), ' ') +
                            loaded(STR_CUMPCT);
                    break;
                }
            }
        }
        mPutCString(line);
        mPutLine();
        INT4 lines = 0;
        for (std::size_t c = start; c < end; ++c) {
            const INT4 values = static_cast<INT4>(tallies[c].counts.size());
            lines = std::max(lines, withCounts ? values + 1 + (tallies[c].missing > 0 ? 1 : 0) : values);
        }
        for (INT4 r = 0; r < lines; ++r) {
            line.clear();
            for (std::size_t c = start; c < end; ++c) {
                const ColumnTally& t = tallies[c];
                if (c > start)
                    line += std::string(kBandGap, ' ');
                const INT4 values = static_cast<INT4>(t.counts.size());
                const INT4 block = t.labelWidth + statsWidth;
                std::string part;
                if (r < values) {
                    part = rightIn(t.shown[static_cast<std::size_t>(r)], t.labelWidth);
                    INT4 cumulative = 0;
                    for (INT4 i = 0; i <= r; ++i)
                        cumulative += t.counts[static_cast<std::size_t>(i)];
                    const INT4 count = t.counts[static_cast<std::size_t>(r)];
                    for (INT4 code : statistics) {
                        part += ' ';
                        const INT4 w = statisticWidth(code) - 1;
                        switch (code) {
                        case TALLY_COUNTS:
                            part += integerIn(count, w);
                            break;
                        case TALLY_CUMCOUNTS:
                            part += integerIn(cumulative, w);
                            break;
                        case TALLY_PERCENTS:
                            part += fixedIn(100.0 * count / t.n, w, decimals);
                            break;
                        default:
                            part += fixedIn(100.0 * cumulative / t.n, w, decimals);
                            break;
                        }
                    }
                } else if (withCounts && r == values) {
                    part = totalLine("N=", t.n, t.labelWidth + beforeCounts - 2);
                } else if (withCounts && r == values + 1 && t.missing > 0) {
                    part = totalLine("*=", t.missing, t.labelWidth + beforeCounts - 2);
                }
                part.resize(static_cast<std::size_t>(std::max(block, static_cast<INT4>(part.size()))), ' ');
                line += part;
            }
            mPutCString(line.substr(0, line.find_last_not_of(' ') + 1));
            mPutLine();
        }
        mPutLine();
        start = end;
    }

    if (store) {
        std::size_t next = 0;
        for (ColumnTally& t : tallies) {
            const INT4 values = static_cast<INT4>(t.counts.size());
            CmVariable* valueColumn = storageColumns[next++];
            valueColumn->mClearData(false);
            for (INT4 i = 0; i < values; ++i)
                t.distinct.mStoreValue(i, *valueColumn);
            for (INT4 code : statistics) {
                std::vector<double> stat;
                INT4 cumulative = 0;
                for (INT4 i = 0; i < values; ++i) {
                    const INT4 count = t.counts[static_cast<std::size_t>(i)];
                    cumulative += count;
                    switch (code) {
                    case TALLY_COUNTS:
                        stat.push_back(count);
                        break;
                    case TALLY_CUMCOUNTS:
                        stat.push_back(cumulative);
                        break;
                    case TALLY_PERCENTS:
                        stat.push_back(100.0 * count / t.n);
                        break;
                    default:
                        stat.push_back(100.0 * cumulative / t.n);
                        break;
                    }
                }
                CmVariable* out = storageColumns[next++];
                out->mClearData(false);
                out->cmVarData.mSetNumericVector(values, 1, stat, true);
            }
        }
    }
    return true;
}

bool mExecTally(CDLCommandBase* command) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    CmFrequencyTally options;
    return options.mReadSubcommands(*standard) && options.mCompute();
}
