// The check of a macro's invoking statement before anything is compiled: quotes must close,
// variables written literally must lie within the worksheet, and a through range ("C1-C4") must
// join two variables of one kind.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// Checks the operands of the invoking statement's lines (the main line first, its continuation
// and subcommand lines after it); false after the first error (reported with severity 6).
bool mMacroCheckInvocation(const std::vector<std::string>& lines);
