// Registration of the design commands with the dispatcher.
#pragma once

void mRegisterDesignCommands();
