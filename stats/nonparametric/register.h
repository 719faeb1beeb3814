// Registration of the nonparametric commands with the dispatcher.
#pragma once

// Registers STES, SINT and the other nonparametric tests; called once at start-up.
void mRegisterNonparametricCommands();
