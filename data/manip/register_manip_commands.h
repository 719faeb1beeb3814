// The data manipulation commands and their places in the dispatcher.
#pragma once

void mRegisterManipCommands();
