// Registers the simple-statistics commands: the command objects of the command-definition layer
// under their executors' exported names, and the two-sample t engine commands with the
// dispatcher.
#pragma once

void mRegisterSimpleStatisticsCommands();
