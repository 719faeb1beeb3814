#include "command/command_dictionary.h"
#include "command/dispatcher.h"
#include "stats/control_charts/chart_commands.h"
#include "stats/control_charts/chart_settings.h"

namespace {

template <INT4 Kind> void read(INT4&) {
    mReadControlChart(Kind);
}
template <INT4 Kind> void run(INT4&) {
    mExecControlChart(Kind);
}
void testDefaults(INT4&) {
    mExecTestDefaults();
}

// The command numbers of each chart in the graphics and the character tables.
template <INT4 Kind> void both(INT4 graphics, INT4 character) {
    mRegisterCommand(GROUP_PRO_GRAPH, graphics, {read<Kind>, run<Kind>});
    mRegisterCommand(GROUP_CHAR_GRAPH, character, {read<Kind>, run<Kind>});
}

} // namespace

void mRegisterControlChartCommands() {
    both<CHART_XBAR>(25, 19);
    both<CHART_S>(22, 15);
    both<CHART_R>(21, 14);
    both<CHART_P>(19, 12);
    both<CHART_NP>(18, 11);
    both<CHART_U>(24, 18);
    both<CHART_C>(2, 2);
    both<CHART_MA>(16, 7);
    both<CHART_I>(14, 5);
    both<CHART_MR>(17, 9);
    both<CHART_EWMA>(5, 3);
    mRegisterCommand(GROUP_SPECIAL, 57, {testDefaults, nullptr});
}
