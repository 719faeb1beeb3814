// Registration of the analysis-of-variance commands with the dispatcher.
#pragma once

void mRegisterAnovaCommands();
