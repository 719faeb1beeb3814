// Appending lines of the session window to the report pad ("Append Section to Report").
#pragma once
#include "base/types.h"

// Appends session lines `first` to `last` to the report, one paragraph each.
void mAppendSessionToReport(INT4 first, INT4 last);
