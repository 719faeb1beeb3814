#include "stats/basic/register.h"

#include "command/command_dictionary.h"
#include "command/dispatcher.h"
#include "host/exports/exports.h"
#include "services/statement_state.h"
#include "stats/basic/arithmetic.h"
#include "stats/basic/center.h"
#include "stats/basic/chi_square_table.h"
#include "stats/basic/column_functions.h"
#include "stats/basic/column_stats.h"
#include "stats/basic/covariance.h"
#include "stats/basic/cutpoint_coding.h"
#include "stats/basic/describe.h"
#include "stats/basic/indicator.h"
#include "stats/basic/ks_two_sample.h"
#include "stats/basic/mssd.h"
#include "stats/basic/normal_scores.h"
#include "stats/basic/rank.h"
#include "stats/basic/row_stats.h"
#include "stats/basic/runs_test.h"
#include "stats/basic/session_commands.h"
#include "stats/basic/stats_by_groups.h"
#include "stats/basic/walsh.h"
#include "stats/basic/worksheet/name_variables.h"
#include "stats/basic/worksheet/worksheet_info.h"
#include "stats/eda/stem_and_leaf.h"
#include "stats/power/power_calculation.h"
#include "worksheet/cell_store.h"

namespace {

// Operation classes of the arithmetic group.
enum : INT4 { CLASS_ARITHMETIC = 1, CLASS_COLUMN_STATISTIC = 2, CLASS_FUNCTION = 3, CLASS_ROW_STATISTIC = 4 };
// Numbers of the words in the session-command table.
enum : INT4 {
    CMD_CENT = 13,
    CMD_CHIS = 14,
    CMD_COVA = 22,
    CMD_DESC = 28,
    CMD_ERAS = 38,
    CMD_INDI = 48,
    CMD_INFO = 49,
    CMD_MEDI = 62,
    CMD_MSSD = 65,
    CMD_NAME = 66,
    CMD_NSCO = 78,
    CMD_PARP = 85,
    CMD_PARS = 86,
    CMD_RANK = 92,
    CMD_RUNS = 101,
    CMD_STEM = 108,
    CMD_SUBL = 113,
    CMD_WALS = 127,
    CMD_WDIF = 128,
    CMD_YESN = 134
};
// Numbers of the words of the special group.
enum : INT4 { CMD_STAT = 14, CMD_KSTW = 19, CMD_CATE = 22, CMD_XDTY = 58 };

INT4 operation() {
    return g_StatementState.iCommandSubcode;
}

template <INT4 (*Routine)(CellStore&)> void run(INT4&) {
    Routine(g_CellStore);
}

template <INT4 (*Routine)()> void runPlain(INT4&) {
    Routine();
}

template <INT4 (*Routine)(INT4, CellStore&)> void runOperation(INT4&) {
    Routine(operation(), g_CellStore);
}

} // namespace

void mRegisterBasicStatisticsCommands() {
    // The power command object is found by its executor's name in the command table.
    host::registerExport("mExecPower", reinterpret_cast<host::ExportedFunction>(&mExecPower));
    mRegisterCommand(GROUP_ARITHMETIC, CLASS_ARITHMETIC, {runOperation<mExecArithmetic>, nullptr});
    mRegisterCommand(GROUP_ARITHMETIC, CLASS_COLUMN_STATISTIC, {runOperation<mExecColumnStatistic>, nullptr});
    mRegisterCommand(GROUP_ARITHMETIC, CLASS_FUNCTION, {runOperation<mExecColumnFunction>, nullptr});
    mRegisterCommand(GROUP_ARITHMETIC, CLASS_ROW_STATISTIC, {runOperation<mExecRowStatistic>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_DESC, {run<mParseDescribe>, run<mExecDescribe>});
    mRegisterCommand(GROUP_SESSION, CMD_MEDI, {run<mExecMedian>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_PARP, {run<mExecPartialSums>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_PARS, {run<mExecPartialSums>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_RANK, {run<mExecRank>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_NSCO, {run<mNormalScores>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_RUNS, {run<mParseRuns>, run<mExecRunsCommand>});
    mRegisterCommand(GROUP_SESSION, CMD_CENT, {run<mParseCenter>, run<mExecCenter>});
    mRegisterCommand(GROUP_SESSION, CMD_COVA, {run<mParseCovariance>, run<mPrintCovariances>});
    mRegisterCommand(GROUP_SESSION, CMD_INDI, {run<mExecIndicator>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_MSSD, {run<mExecMSSD>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_WALS, {run<mExecWalshAverages>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_WDIF, {run<mExecWalshDifferences>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_CHIS, {run<mParseChiSquareTable>, run<mExecChiSquareTable>});
    mRegisterCommand(GROUP_SESSION, CMD_INFO, {run<mExecWorksheetInfo>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_NAME, {run<mExecNameVariables>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_STEM, {run<mReadStemAndLeaf>, run<mExecStemAndLeaf>});
    mRegisterCommand(GROUP_SESSION, CMD_ERAS, {run<mExecEraseVariables>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_YESN, {runPlain<mExecYesNoQuestion>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_SUBL, {runPlain<mExecReservedCommand>, nullptr});
    mRegisterCommand(GROUP_SPECIAL, CMD_XDTY, {runPlain<mExecNotImplemented>, nullptr});
    mRegisterCommand(GROUP_SPECIAL, CMD_STAT, {run<mParseStatsByGroups>, run<mExecStatsByGroups>});
    mRegisterCommand(GROUP_SPECIAL, CMD_KSTW, {run<mParseTwoSampleKS>, run<mExecTwoSampleKS>});
    mRegisterCommand(GROUP_SPECIAL, CMD_CATE, {run<mParseCutpointCoding>, run<mExecCutpointCoding>});
}
