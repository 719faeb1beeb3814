// Registration of the time series commands with the dispatcher.
#pragma once

// Registers ACF, PACF, CCF, LAG and DIFF; called once at start-up.
void mRegisterTimeSeriesCommands();
