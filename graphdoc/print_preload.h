// The graph library's print module, loaded ahead of its first use when the general preferences
// ask for preloading and released at exit. Printing is part of this library, so loading it only
// marks it held: a held module stays ready for the whole run.
#pragma once

namespace ged {

// Loads the print module; true when it is loaded (a second load changes nothing).
bool mPreloader_Load_KSXPrint();
// Releases a preloaded print module.
void mPreloader_Unload_KSXPrint();
bool mIsKSXPrintPreloaded();

} // namespace ged
