#include "app/command_registry.h"

#include "app/addins.h"
#include "app/directory_commands.h"
#include "command/cdl/cdl_command_control.h"
#include "data/manip/register_manip_commands.h"
#include "data/matrix/register_matrix_commands.h"
#include "data/register_data_commands.h"
#include "data/sort/sort_command.h"
#include "data/typechange/register_type_change_commands.h"
#include "dde/dde_commands.h"
#include "doe/register_doe_commands.h"
#include "files/file_commands.h"
#include "graph/graph_commands.h"
#include "graph/graph_file_commands.h"
#include "graph/graph_regions.h"
#include "graph/graph_type_drivers.h"
#include "graph/scale_command.h"
#include "host/exports/exports.h"
#include "stats/anova/register_anova.h"
#include "stats/basic/register.h"
#include "stats/basic/simple/register.h"
#include "stats/cluster/register.h"
#include "stats/control_charts/chart_commands.h"
#include "stats/correspondence/register.h"
#include "stats/dist/register.h"
#include "stats/eda/register_eda.h"
#include "stats/multivariate/register.h"
#include "stats/nonparametric/register.h"
#include "stats/regression/regress.h"
#include "stats/reliability/dist_analysis.h"
#include "stats/timeseries/register.h"

void mRegisterAllCommands() {
    mRegisterCDLCommandRoutines();
    mRegisterDataCommands();
    mRegisterDistributionCommands();
    mRegisterBasicStatisticsCommands();
    mRegisterMatrixCommands();
    mRegisterTypeChangeCommands();
    mRegisterFileCommands();
    mRegisterSortCommands();
    mRegisterManipCommands();
    mRegisterSimpleStatisticsCommands();
    mRegisterRegressionCommands();
    mRegisterAnovaCommands();
    mRegisterNonparametricCommands();
    mRegisterReliabilityCommands();
    mRegisterTimeSeriesCommands();
    mRegisterMultivariateCommands();
    mRegisterClusterCommands();
    mRegisterControlChartCommands();
    mRegisterEdaCommands();
    mRegisterCorrespondenceCommands();
    mRegisterDirectoryCommands();
    mRegisterLayoutCommands();
    mRegisterGraphCommands();
    mRegisterGraphTypeCommands();
    mRegisterGraphFileCommands();
    mRegisterScaleCommands();
    mRegisterDesignCommands();
    mRegisterDDECommands();
    // BACK hands its arguments to the add-in libraries.
    host::registerExport("mExecAddInCommand", reinterpret_cast<host::ExportedFunction>(&mExecAddInCommand));
}
