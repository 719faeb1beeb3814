#include "app/command_registry.h"

#include "command/cdl/cdl_command_control.h"
#include "data/register_data_commands.h"
#include "stats/basic/register.h"
#include "stats/basic/simple/register.h"
#include "stats/dist/register.h"

void mRegisterAllCommands() {
    mRegisterCDLCommandRoutines();
    mRegisterDataCommands();
    mRegisterDistributionCommands();
    mRegisterBasicStatisticsCommands();
    mRegisterSimpleStatisticsCommands();
}
