#include "stats/basic/simple/one_proportion.h"

#include "base/cmstring.h"
#include "command/cdl/cdl_command.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/output_functions.h"
#include "stats/basic/simple/simple_common.h"
#include "stats/basic/simple/simple_math.h"
#include "worksheet/cell_store.h"
#include "worksheet/grouping.h"
#include "worksheet/variable.h"

#include <cmath>

using namespace simple;

namespace {

void errorLine(INT4 id) {
    CmString text;
    text.mLoadString(id);
    mPutErrMsg(text.str().c_str());
}

// One value of a two-valued column: its number or text, and how the column shows it.
struct EventValue {
    bool text = false;
    double number = 0.0;
    std::string word;
    bool operator==(const EventValue& o) const { return text ? word == o.word : number == o.number; }
};

EventValue valueAt(CmGroupColumn& distinct, INT4 index) {
    EventValue v;
    v.text = distinct.mGetDataType() == TEXT_DATA;
    if (v.text)
        v.word = distinct.mGetTextValue(index).str();
    else
        v.number = distinct.mGetNumericValue(index);
    return v;
}

std::string shownValue(const CmVariable& column, const EventValue& v) {
    if (v.text)
        return v.word.substr(0, 80);
    std::string s = column.mFormatValue(v.number);
    const std::size_t first = s.find_first_not_of(' ');
    const std::size_t last = s.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1).substr(0, 80);
}
} // namespace

namespace simple {

void mPrintProportionIntervalHeader(INT4 alternative, double percent) {
    putIntervalHeader(percent, alternative, true);
}

void mPrintProportionInterval(INT4 alternative, double lower, double upper, INT4 decimals) {
    putInterval(lower, upper, decimals, alternative, true);
}

bool mCheckCounts(INT4 trials, INT4 successes) {
    if (trials < 1) {
        errorLine(MSG_TRIALS_NOT_POSITIVE);
        return false;
    }
    if (successes > trials) {
        errorLine(MSG_SUCCESSES_ABOVE_TRIALS);
        return false;
    }
    return true;
}

bool mCountEvents(const std::vector<CmVariable*>& columns, bool eventIsHigher, std::string& event,
                  std::vector<INT4>& successes, std::vector<INT4>& trials) {
    std::vector<CmGroupColumn> distinct(columns.size());
    std::vector<std::vector<INT4>> rows(columns.size());
    bool havePair = false;
    EventValue low, high;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        rows[c] = presentRows(*columns[c]);
        distinct[c].mLoadValues(columns[c], rows[c], false);
        const INT4 count = distinct[c].mGetValueCt();
        if (count > 2) {
            errorLine(MSG_ONE_P_MORE_THAN_TWO_VALUES);
            return false;
        }
        if (count == 2) {
            const EventValue a = valueAt(distinct[c], 0), b = valueAt(distinct[c], 1);
            if (!havePair) {
                havePair = true;
                low = a;
                high = b;
            } else if (!(a == low && b == high)) {
                errorLine(MSG_DIFFERENT_EVENT_PAIRS);
                return false;
            }
        }
    }
    EventValue chosen;
    std::size_t shownBy = 0;
    if (havePair) {
        chosen = eventIsHigher ? high : low;
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (distinct[c].mGetValueCt() == 2)
                shownBy = c;
    } else {
        bool found = false;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (distinct[c].mGetValueCt() == 0)
                continue;
            const EventValue v = valueAt(distinct[c], 0);
            if (found && !(v == chosen)) {
                errorLine(MSG_AMBIGUOUS_EVENT);
                return false;
            }
            if (!found)
                shownBy = c;
            found = true;
            chosen = v;
        }
        if (!found) {
            errorLine(MSG_AMBIGUOUS_EVENT);
            return false;
        }
    }
    successes.assign(columns.size(), 0);
    trials.assign(columns.size(), 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        trials[c] = static_cast<INT4>(rows[c].size());
        for (INT4 i = 0; i < distinct[c].mGetValueCt(); ++i) {
            const EventValue v = valueAt(distinct[c], i);
            if (havePair && !(v == low) && !(v == high)) {
                errorLine(MSG_EVENTS_DIFFER);
                return false;
            }
        }
        for (INT4 r : rows[c]) {
            const INT4 index = distinct[c].mGetValueIndex(r);
            if (index != SEL_XINT && valueAt(distinct[c], index) == chosen)
                ++successes[c];
        }
    }
    event = shownValue(*columns[shownBy], chosen);
    return true;
}

} // namespace simple

bool CmOneProportionTest::mReadArguments(const CDLKSXCommand& command) {
    const CmVariable* first = command.mGetInputVariable(0);
    if (first != nullptr && first->cmVarId.mGeteVariable() == COLUMN_VARIABLE) {
        rawData = true;
        command.mGetInputColumnsFrom(0, columns);
        for (CmVariable* column : columns) {
            if (column->cmVarData.mGeteDataType() != columns.front()->cmVarData.mGeteDataType()) {
                errorLine(MSG_MIXED_DATA_TYPES);
                return false;
            }
            if (presentRows(*column).empty()) {
                queueMessage(MSG_ALL_MISSING, ERROR_MSG);
                return false;
            }
        }
    } else {
        summarized = true;
        summarizedTrials = command.mGetInputArgInt(0);
        command.mGetInputArgIntsFrom(1, successes);
        for (INT4 x : successes) {
            if (!mCheckCounts(summarizedTrials, x))
                return false;
            trials.push_back(summarizedTrials);
        }
    }
    for (const CDLKSXCommand* sub : subcommands(command)) {
        const std::string name = commandName(*sub);
        if (readTestSubcommand(*sub, name, confidence, alternative, testProportion))
            continue;
        if (name == "USEZ")
            exact = false;
        else if (name == "REVERSE")
            eventIsHigher = false;
        else
            definitionError("false");
    }
    return true;
}

bool CmOneProportionTest::mCompute() {
    std::string event;
    if (rawData && !mCountEvents(columns, eventIsHigher, event, successes, trials))
        return false;
    const double percent = confidence * 100.0;
    if (rawData)
        setTitle(STR_TITLE_ONE_PROPORTION_OF, columns, 80);
    else
        setTitle(STR_TITLE_ONE_PROPORTION, {}, 80);
    mReadyOutputWithKind(guideTopic);
    mPutImportant();
    mPutResourceString(STR_TEST_OF_P);
    putFree(testProportion);
    mPutResourceString(STR_VS_P);
    putComparison(alternative);
    putFree(testProportion);
    mPutLine();
    mPutLine();
    if (rawData) {
        mPutResourceString(STR_SUCCESS_IS);
        mPutCString(event);
        mPutLine();
        mPutLine();
    }
    if (exact) {
        mPutSpace((alternative == 0 ? 3 : 0) + 55 - (summarized ? 6 : 0) + 4);
        mPutResourceString(STR_EXACT);
        mPutLine();
    }
    if (rawData) {
        mPutResourceString(STR_VARIABLE);
        mPutSpace(10);
    } else {
        mPutResourceString(STR_SAMPLE_HEADING);
    }
    mPutResourceString(STR_X_N_SAMPLE_P_HEADER);
    mPrintProportionIntervalHeader(alternative, percent);
    if (!exact) {
        mPutSpace(2);
        mPutResourceString(STR_Z_VALUE);
    }
    mPutSpace(2);
    mPutResourceString(STR_P_VALUE);
    mPutLine();
    bool small = false;
    for (std::size_t i = 0; i < successes.size(); ++i) {
        const INT4 x = successes[i], n = trials[i];
        const double p = n > 0 ? static_cast<double>(x) / n : kMissingValue;
        if (rawData) {
            putLeft(columnName(*columns[i]), 12);
        } else {
            putLeft(std::to_string(i + 1), 6);
        }
        mPutSpace(1);
        mPutInteger(x, 6);
        mPutSpace(1);
        mPutInteger(n, 6);
        mPutSpace(2);
        mFPutData(p, 8, 6);
        const Interval b = exact ? mExactProportionBounds(x, n, confidence, alternative)
                                 : mNormalProportionBounds(x, n, confidence, alternative);
        mPrintProportionInterval(alternative, b.lower, b.upper, 6);
        if (exact) {
            mPutSpace(4);
            mFPutData(n > 0 ? mBinomialExactPValue(x, n, testProportion, alternative) : kMissingValue, 5, 3);
        } else {
            const double z =
                n > 0 ? (p - testProportion) / std::sqrt(testProportion * (1.0 - testProportion) / n)
                      : kMissingValue;
            mPutSpace(1);
            mFPutData(z, 8, 2);
            mPutSpace(4);
            mFPutData(mNormalPValueFor(z, alternative), 5, 3);
            small = small || mIsSmallSample(n, p);
        }
        mPutLine();
    }
    mPutLine();
    if (small) {
        mPutResourceString(MSG_SMALL_SAMPLE_NOTE);
        mPutLine();
        mPutLine();
    }
    return true;
}

bool mExecOneProportion(CDLCommandBase* command) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    CmOneProportionTest options;
    return options.mReadArguments(*standard) && options.mCompute();
}
