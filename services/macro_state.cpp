#include "services/macro_state.h"

INT4 g_iMacroLevel = -99;
MacroSwitches g_MacroSwitches;
MacroAreaTable g_MacroAreas;

void mResetMacroState() {
    g_iMacroLevel = -99;
    g_MacroSwitches = MacroSwitches{};
    g_MacroAreas = MacroAreaTable{};
}
