#include "app/hooks/hook_groups.h"
#include "graph/graph_file_commands.h"
#include "graph/graph_steps.h"
#include "graph/plot_elements.h"
#include "stats/control_charts/chart_line_code.h"

void mInstallGraphHooks() {
    mInstallGraphRecordSteps();
    mInstallGraphFileSteps();
    g_ChartLineRecordCode = mGetChartLineRecordCode;
}
