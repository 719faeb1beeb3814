// The standard column width preference of new columns, in column-width units.
#pragma once

// The preference as a real number; a value below 0.25 is replaced by 0.25 (and kept).
double mGetPrefColumnWidth();
// Replaces the preference (the data window's preference page; tests).
void mSetPrefColumnWidth(double width);
// The width a fresh process has (8), before any preference is read (the engine reset).
void mResetPrefColumnWidth();
