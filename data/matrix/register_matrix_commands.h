// Registers the matrix commands with the dispatcher.
#pragma once

void mRegisterMatrixCommands();
