// The one place where the program registers the commands of its subsystems with the dispatcher
// and the command-definition layer, once, at start-up.
#pragma once

void mRegisterAllCommands();
