// Registration of the distribution commands with the dispatcher.
#pragma once

// Registers CDF, PDF, INVCDF and RANDOM (session-command group); called once at start-up.
void mRegisterDistributionCommands();
