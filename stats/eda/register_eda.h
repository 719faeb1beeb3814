// Registers the exploratory commands and the character graphs of this folder with the
// dispatcher.
#pragma once

void mRegisterEdaCommands();
