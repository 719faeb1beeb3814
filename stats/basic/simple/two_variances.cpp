#include "stats/basic/simple/two_variances.h"

#include "base/cmstring.h"
#include "command/cdl/cdl_command.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/output_functions.h"
#include "stats/basic/simple/one_proportion.h"
#include "stats/basic/simple/simple_common.h"
#include "stats/basic/simple/simple_math.h"
#include "worksheet/grouping.h"
#include "worksheet/variable.h"

using namespace simple;

bool CmTestTwoVariances::mReadArguments(const CDLKSXCommand& command) {
    for (const CDLKSXCommand* sub : subcommands(command)) {
        const std::string name = commandName(*sub);
        if (name == "ALTERNATIVE") {
            alternative = subcommandInt(*sub);
            continue;
        }
        // The confidence level is kept with the options; the report has no interval to use it.
        if (name == "CONFIDENCE") {
            confidence = subcommandValue(*sub);
            continue;
        }
        if (name == "STACKED") {
            stacked = true;
            continue;
        }
        mQueueMessageArgsUnique(g_MessageCollector, MSG_SUBCOMMAND_NOT_HONOURED, MSG_TO_SESSION, ERROR_MSG,
                                {name.c_str()});
        return false;
    }
    columns = {command.mGetInputColumn(0), command.mGetInputColumn(1)};
    for (CmVariable* column : columns) {
        if (column == nullptr)
            return false;
        if (presentRows(*column).empty()) {
            queueMessage(MSG_ALL_MISSING, ERROR_MSG);
            return false;
        }
    }
    // Stacked, the second column holds the subscripts, which may be text.
    if (isTextColumn(*columns[0]) || (!stacked && isTextColumn(*columns[1]))) {
        queueMessage(MSG_ILLEGAL_TEXT_DATA, ERROR_MSG);
        return false;
    }
    if (stacked && rowCount(*columns[0]) != rowCount(*columns[1])) {
        queueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return false;
    }
    return true;
}

// The two samples of the stacked form: the data of the rows (of the row set) where both the data
// and the subscript are present, split by the subscript's two values in their sorted order.
bool CmTestTwoVariances::splitStacked(std::vector<double>& first, std::vector<double>& second) const {
    CmVariable& data = *columns[0];
    CmVariable& subscripts = *columns[1];
    std::vector<INT4> rows;
    for (INT4 r = 1; r <= rowCount(data); ++r)
        if (rowInSet(r) && !isMissingCell(data, r) && !isMissingCell(subscripts, r))
            rows.push_back(r);
    CmGroupColumn groups;
    groups.mLoadValues(&subscripts, rows, false);
    if (groups.mGetValueCt() != 2) {
        CmString text;
        text.mLoadString(MSG_TWO_SUBSCRIPTS_REQUIRED);
        mPutErrMsg(text.str().c_str());
        return false;
    }
    for (INT4 r : rows)
        (groups.mGetValueIndex(r) == 0 ? first : second).push_back(data.cmVarData.mGetNumeric(r, 1));
    return true;
}

bool CmTestTwoVariances::mCompute() {
    std::vector<double> first, second;
    if (stacked) {
        if (!splitStacked(first, second))
            return false;
    } else {
        first = columnValues(*columns[0]);
        second = columnValues(*columns[1]);
    }
    const SampleSummary a = mSummarize(first);
    const SampleSummary b = mSummarize(second);
    const VarianceRatio r = mVarianceRatio(a, b, alternative);
    mReadyOutput();
    putFree(r.s1);
    mPutLine();
    putFree(r.s2);
    mPutLine();
    putFree(r.f);
    mPutLine();
    mFPutData(r.pValue, 5, 3);
    mPutLine();
    return true;
}

bool mExecTwoVariances(CDLCommandBase* command) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    CmTestTwoVariances options;
    return options.mReadArguments(*standard) && options.mCompute();
}
