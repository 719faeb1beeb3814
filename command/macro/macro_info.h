// INFO in a local macro: the running routine's constants, columns and matrices, each with the
// worksheet variable that holds it, its suffix range, its position and its value or size.
#pragma once
#include "command/macro/macro_binding.h"

#include <vector>

void mMacroInfo(const std::vector<MacroBinding>& bindings);
