// Registration of the nonparametric commands with the dispatcher.
#pragma once

// Registers STES, SINT, the other nonparametric tests, WSLO, SAMP and the cross tabulation
// command TABL; called once at start-up.
void mRegisterNonparametricCommands();
