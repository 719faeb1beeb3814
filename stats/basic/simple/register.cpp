#include "stats/basic/simple/register.h"

#include "command/command_dictionary.h"
#include "command/dispatcher.h"
#include "host/exports/exports.h"
#include "stats/basic/simple/correlation.h"
#include "stats/basic/simple/macro_title.h"
#include "stats/basic/simple/one_proportion.h"
#include "stats/basic/simple/one_sample.h"
#include "stats/basic/simple/paired.h"
#include "stats/basic/simple/tally.h"
#include "stats/basic/simple/two_proportions.h"
#include "stats/basic/simple/two_sample.h"
#include "stats/basic/simple/two_variances.h"

namespace {

// Numbers of the two-sample words in the session-command table.
enum : INT4 { CMD_TWOSAMPLE = 122, CMD_TWOT = 123 };

template <typename F> host::ExportedFunction exported(F* fn) {
    return reinterpret_cast<host::ExportedFunction>(fn);
}

} // namespace

void mRegisterSimpleStatisticsCommands() {
    // The names under which the command table finds each executor.
    host::registerExport("mExecCorrelation", exported(&mExecCorrelation));
    host::registerExport("mExecOneSampleTZ", exported(&mExecOneSample));
    host::registerExport("mExecTZIntervalTest", exported(&mExecOneSampleShort));
    host::registerExport("mExecPairedT", exported(&mExecPairedT));
    host::registerExport("mExecOneProportion", exported(&mExecOneProportion));
    host::registerExport("mExecTwoProportions", exported(&mExecTwoProportions));
    host::registerExport("mExecTally", exported(&mExecTally));
    host::registerExport("mExecTwoVariances", exported(&mExecTwoVariances));
    host::registerExport("mExecTitleLine", exported(&mExecMacroTitle));

    const CommandRoutines routines{mParseTwoSample, mExecTwoSample};
    for (const INT4 number : {CMD_TWOSAMPLE, CMD_TWOT})
        mRegisterCommand(GROUP_SESSION, number, routines);
}
