#include "app/command_registry.h"

#include "command/cdl/cdl_command_control.h"
#include "data/register_data_commands.h"
#include "stats/dist/register.h"
#include "stats/regression/regress.h"

void mRegisterAllCommands() {
    mRegisterCDLCommandRoutines();
    mRegisterDataCommands();
    mRegisterDistributionCommands();
    mRegisterRegressionCommands();
}
