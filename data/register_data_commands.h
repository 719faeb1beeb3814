// Registers the data entry and calculation commands with the dispatcher.
#pragma once

void mRegisterDataCommands();
