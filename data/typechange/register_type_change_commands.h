// Registers the column type-change commands with the dispatcher.
#pragma once

void mRegisterTypeChangeCommands();
