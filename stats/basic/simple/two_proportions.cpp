#include "stats/basic/simple/two_proportions.h"

#include "base/cmstring.h"
#include "base/plain_text.h"
#include "command/cdl/cdl_command.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/output_functions.h"
#include "stats/basic/simple/one_proportion.h"
#include "stats/basic/simple/simple_common.h"
#include "stats/basic/simple/simple_math.h"
#include "worksheet/cell_store.h"
#include "worksheet/grouping.h"
#include "worksheet/variable.h"

#include <cmath>
#include <cstdio>

using namespace simple;

namespace {

void twoProportionsErrorLine(INT4 id) {
    CmString text;
    text.mLoadString(id);
    mPutErrMsg(text.str().c_str());
}

// The value with that index as its column shows it.
std::string twoProportionsShownValue(CmGroupColumn& distinct, INT4 index) {
    if (distinct.mGetDataType() == TEXT_DATA)
        return distinct.mGetTextValue(index).str().substr(0, 80);
    return mTrimmed(distinct.mGetColumn()->mFormatValue(distinct.mGetNumericValue(index))).substr(0, 80);
}

// The width of a number printed with 2 decimals in free width.
INT4 fixedWidth(double value) {
    if (!(value < kMissingValue))
        return 1;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return static_cast<INT4>(std::string(buffer).size());
}
} // namespace

bool CmTestTwoProportions::mReadArguments(const CDLKSXCommand& command) {
    for (const CDLKSXCommand* sub : subcommands(command)) {
        const std::string name = commandName(*sub);
        if (readTestSubcommand(*sub, name, confidence, alternative, testDifference))
            continue;
        if (name == "STACKED")
            stacked = true;
        else if (name == "POOLED")
            pooled = true;
        else if (name == "REVERSE")
            eventIsHigher = false;
        else
            definitionError("false");
    }
    const CmVariable* first = command.mGetInputVariable(0);
    if (first == nullptr || first->cmVarId.mGeteVariable() != COLUMN_VARIABLE) {
        summarized = true;
        trials = {command.mGetInputArgInt(0), command.mGetInputArgInt(2)};
        successes = {command.mGetInputArgInt(1), command.mGetInputArgInt(3)};
        return mCheckCounts(trials[0], successes[0]) && mCheckCounts(trials[1], successes[1]);
    }
    rawData = true;
    columns = {command.mGetInputColumn(0), command.mGetInputColumn(1)};
    for (CmVariable* column : columns) {
        if (presentRows(*column).empty()) {
            queueMessage(MSG_ALL_MISSING, ERROR_MSG);
            return false;
        }
    }
    if (!stacked && columns[0]->cmVarData.mGeteDataType() != columns[1]->cmVarData.mGeteDataType()) {
        twoProportionsErrorLine(MSG_MIXED_DATA_TYPES);
        return false;
    }
    if (stacked && rowCount(*columns[0]) != rowCount(*columns[1])) {
        queueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return false;
    }
    return true;
}

bool CmTestTwoProportions::countStacked(std::string& event, std::string labels[2]) {
    CmVariable& response = *columns[0];
    CmVariable& subscripts = *columns[1];
    std::vector<INT4> rows;
    for (INT4 r = 1; r <= rowCount(response); ++r)
        if (rowInSet(r) && !isMissingCell(response, r) && !isMissingCell(subscripts, r))
            rows.push_back(r);
    CmGroupColumn responseValues, subscriptValues;
    responseValues.mLoadValues(&response, rows, false);
    subscriptValues.mLoadValues(&subscripts, rows, false);
    if (subscriptValues.mGetValueCt() != 2) {
        twoProportionsErrorLine(MSG_TWO_SUBSCRIPTS_REQUIRED);
        return false;
    }
    const INT4 values = responseValues.mGetValueCt();
    if (values < 1 || values > 2) {
        twoProportionsErrorLine(MSG_TWO_P_MORE_THAN_TWO_VALUES);
        return false;
    }
    const INT4 eventIndex = values == 1 ? 0 : (eventIsHigher ? 1 : 0);
    event = twoProportionsShownValue(responseValues, eventIndex);
    trials.assign(2, 0);
    successes.assign(2, 0);
    for (INT4 r : rows) {
        const INT4 s = subscriptValues.mGetValueIndex(r);
        if (s != 0 && s != 1)
            continue;
        ++trials[static_cast<std::size_t>(s)];
        if (responseValues.mGetValueIndex(r) == eventIndex)
            ++successes[static_cast<std::size_t>(s)];
    }
    for (INT4 s = 0; s < 2; ++s)
        labels[s] = twoProportionsShownValue(subscriptValues, s).substr(0, 12);
    return true;
}

bool CmTestTwoProportions::mCompute() {
    std::string event;
    std::string labels[2] = {"1", "2"};
    if (rawData && stacked) {
        if (!countStacked(event, labels))
            return false;
    } else if (rawData) {
        if (!mCountEvents(columns, eventIsHigher, event, successes, trials))
            return false;
        labels[0] = columnName(*columns[0]).substr(0, 12);
        labels[1] = columnName(*columns[1]).substr(0, 12);
    }
    const TwoProportions r = mTwoProportions(successes[0], trials[0], successes[1], trials[1], testDifference,
                                             pooled, confidence, alternative);
    if (rawData)
        setTitle(STR_TITLE_TWO_PROPORTIONS_OF, columns, 80);
    else
        setTitle(STR_TITLE_TWO_PROPORTIONS, {}, 80);
    mReadyOutputWithKind(guideTopic);
    mPutImportant();
    if (rawData) {
        mPutResourceString(STR_SUCCESS_IS);
        mPutCString(event);
        mPutLine();
        mPutLine();
    }
    const INT4 labelWidth = rawData ? 12 : 6;
    if (rawData && stacked) {
        putLeft(columnName(*columns[1]), 18);
    } else {
        CmString word;
        word.mLoadString(static_cast<int>(rawData ? STR_VARIABLE : STR_SAMPLE));
        putLeft(word.str(), labelWidth + 6);
    }
    mPutResourceString(STR_X_N_SAMPLE_P_HEADER);
    mPutLine();
    for (INT4 i = 0; i < 2; ++i) {
        putLeft(labels[i], labelWidth);
        mPutSpace(1);
        mPutInteger(successes[static_cast<std::size_t>(i)], 6);
        mPutSpace(1);
        mPutInteger(trials[static_cast<std::size_t>(i)], 6);
        mPutSpace(2);
        mFPutData(i == 0 ? r.p1 : r.p2, 8, 6);
        mPutLine();
    }
    mPutLine();
    const std::string difference = "p(" + labels[0] + ") - p(" + labels[1] + ")";
    mPutResourceString(STR_ESTIMATE_FOR);
    mPutCString(difference + ":  ");
    // six significant digits, like the bounds below: a difference of 0.1 reads -0.1
    putFree(r.difference);
    mPutLine();
    putFree(confidence * 100.0);
    mPutCString("% ");
    putBoundWord(alternative);
    mPutResourceString(STR_FOR);
    mPutCString(difference + ":  ");
    putIntervalText(r.bounds.lower, r.bounds.upper, -1, alternative);
    mPutLine();
    mPutResourceString(STR_TEST_FOR);
    mPutCString(difference + " = ");
    putFree(testDifference);
    mPutResourceString(STR_VS);
    putComparison(alternative);
    putFree(testDifference);
    mPutCString("):");
    if (!mLineCheck(fixedWidth(r.z) + 23))
        mPutLine();
    mPutResourceString(STR_Z_IS);
    putFixedFree(r.z, 2);
    mPutResourceString(STR_P_VALUE_INDENTED);
    mFPutData(r.pValue, 5, 3);
    mPutLine();
    mPutLine();
    if (mIsSmallSample(trials[0], r.p1) || mIsSmallSample(trials[1], r.p2)) {
        mPutResourceString(MSG_SMALL_SAMPLE_NOTE);
        mPutLine();
        mPutLine();
    }
    if (r.pooledRefused) {
        mPutResourceString(MSG_POOLED_NOTE_1);
        mPutLine();
        mPutResourceString(MSG_POOLED_NOTE_2);
        mPutLine();
        mPutLine();
    }
    return true;
}

bool mExecTwoProportions(CDLCommandBase* command) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    CmTestTwoProportions options;
    return options.mReadArguments(*standard) && options.mCompute();
}
