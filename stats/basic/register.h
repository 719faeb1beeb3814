// Registration of the basic statistics commands with the dispatcher.
#pragma once

// Registers DESC, the column, row and arithmetic commands, RUNS, MSSD, CENT, COVA, INDI, WALS
// and WDIF; called once at start-up.
void mRegisterBasicStatisticsCommands();
