// The syntax check of variable names typed by users: shorter than 32 characters, no control
// characters, no "#" or apostrophe, and not starting with "*".
#pragma once

// 1 for a valid name; else shows why in a warning box and returns 0 (a null name or one of 32
// characters or more fails without a box).
int mCheckVarNameSyntax(const char* name);
// The same test without a box.
int mCheckVarNameSyntaxNoSignal(const char* name);
