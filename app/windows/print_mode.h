// The data window's Print Window command (41020) while a data window is active: the current
// worksheet's cells printed as text. In print mode (the program started to print a file) the
// printer used without asking prints it; otherwise the print dialog chooses the printer.
#pragma once

// True when something was printed.
bool mPrintDataWindow();
