#include "stats/basic/simple/two_variances.h"

#include "command/cdl/cdl_command.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/output_functions.h"
#include "stats/basic/simple/one_proportion.h"
#include "stats/basic/simple/simple_common.h"
#include "stats/basic/simple/simple_math.h"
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
        // The stacked form is not computed: refuse it rather than print a result for a layout
        // that was not asked.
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
    if (isTextColumn(*columns[0]) || isTextColumn(*columns[1])) {
        queueMessage(MSG_ILLEGAL_TEXT_DATA, ERROR_MSG);
        return false;
    }
    return true;
}

bool CmTestTwoVariances::mCompute() {
    const SampleSummary a = mSummarize(columnValues(*columns[0]));
    const SampleSummary b = mSummarize(columnValues(*columns[1]));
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
