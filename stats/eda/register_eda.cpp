#include "stats/eda/register_eda.h"

#include "command/command_dictionary.h"
#include "command/dispatcher.h"
#include "stats/eda/char_boxplot.h"
#include "stats/eda/char_contour.h"
#include "stats/eda/char_dotplot.h"
#include "stats/eda/char_histogram.h"
#include "stats/eda/char_scatter.h"
#include "stats/eda/char_tsplot.h"
#include "stats/eda/coded_table.h"
#include "stats/eda/condensed_plot.h"
#include "stats/eda/letter_values.h"
#include "stats/eda/median_polish.h"
#include "stats/eda/resistant_line.h"
#include "stats/eda/resistant_smooth.h"
#include "stats/eda/rootogram.h"
#include "worksheet/cell_store.h"

namespace {

// Numbers of the words in the session-command table and in the character-graph table.
enum : INT4 {
    CMD_CPLO = 23,
    CMD_CTAB = 24,
    CMD_DOTP = 32,
    CMD_GRID = 45,
    CMD_LVAL = 60,
    CMD_MPOL = 64,
    CMD_RLIN = 97,
    CMD_ROOT = 98,
    CMD_RSMO = 100
};
// The character contour plot is number 39 of the special group.
enum : INT4 { SPECIAL_CHAR_CONTOUR = 39 };
enum : INT4 {
    CHAR_BOXP = 1,
    CHAR_HIST = 4,
    CHAR_LPLO = 6,
    CHAR_MPLO = 8,
    CHAR_MTSP = 10,
    CHAR_PLOT_WORD = 13,
    CHAR_TPLO = 16,
    CHAR_TSPL = 17
};

template <INT4 (*Routine)(CellStore&)> void run(INT4&) {
    Routine(g_CellStore);
}

template <INT4 Kind> void readPlot(INT4&) {
    mReadCharPlot(Kind);
}
void execPlot(INT4&) {
    mExecCharPlot();
}
template <bool Multiple> void readTSPlot(INT4&) {
    mReadCharTSPlot(Multiple);
}
void execTSPlot(INT4&) {
    mExecCharTSPlot();
}

} // namespace

void mRegisterEdaCommands() {
    mRegisterCommand(GROUP_SESSION, CMD_CPLO, {run<mReadCondensedPlot>, run<mExecCondensedPlot>});
    mRegisterCommand(GROUP_SESSION, CMD_CTAB, {run<mReadCodedTable>, run<mExecCodedTable>});
    mRegisterCommand(GROUP_SESSION, CMD_DOTP, {run<mReadDotplot>, run<mExecDotplot>});
    mRegisterCommand(GROUP_CHAR_GRAPH, CHAR_BOXP, {run<mReadCharBoxplot>, run<mExecCharBoxplot>});
    mRegisterCommand(GROUP_CHAR_GRAPH, CHAR_HIST, {run<mReadCharHistogram>, run<mExecCharHistogram>});
    mRegisterCommand(GROUP_CHAR_GRAPH, CHAR_PLOT_WORD, {readPlot<CHAR_PLOT>, execPlot});
    mRegisterCommand(GROUP_CHAR_GRAPH, CHAR_LPLO, {readPlot<CHAR_LETTER_PLOT>, execPlot});
    mRegisterCommand(GROUP_CHAR_GRAPH, CHAR_MPLO, {readPlot<CHAR_MULTIPLE_PLOT>, execPlot});
    mRegisterCommand(GROUP_CHAR_GRAPH, CHAR_TPLO, {readPlot<CHAR_THREE_VARIABLE_PLOT>, execPlot});
    mRegisterCommand(GROUP_CHAR_GRAPH, CHAR_TSPL, {readTSPlot<false>, execTSPlot});
    mRegisterCommand(GROUP_CHAR_GRAPH, CHAR_MTSP, {readTSPlot<true>, execTSPlot});
    mRegisterCommand(GROUP_SESSION, CMD_GRID, {run<mMakeContourGrid>, nullptr});
    mRegisterCommand(GROUP_SPECIAL, SPECIAL_CHAR_CONTOUR, {run<mReadCharContour>, run<mExecCharContour>});
    mRegisterCommand(GROUP_SESSION, CMD_LVAL, {run<mExecLetterValues>, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_MPOL, {run<mReadMedianPolish>, run<mExecMedianPolish>});
    mRegisterCommand(GROUP_SESSION, CMD_RLIN, {run<mReadResistantLine>, run<mExecResistantLine>});
    mRegisterCommand(GROUP_SESSION, CMD_ROOT, {run<mReadRootogram>, run<mExecRootogram>});
    mRegisterCommand(GROUP_SESSION, CMD_RSMO, {run<mReadResistantSmooth>, run<mExecResistantSmooth>});
}
