// The program's menus, accelerator table and toolbars, as written in app/windows/menu_resources.cpp:
// the main menu bar 14000 with its "E&ditor" placeholder, the five editor menus, the session window's two
// popups (5211, 5230), the main accelerator table 14000 and the two toolbars.
#pragma once
#include "base/types.h"
#include "host/win/accel.h"
#include "host/win/menu.h"

#include <vector>

// The main menu bar as its template (the designed-experiment popup included).
host::MenuTemplate mMainMenuTemplate();
// A new menu built from menu resource `id`; 0 when the program has none.
host::MenuHandle mLoadMenuResource(UINT4 id);
// The entries of accelerator table 14000.
const std::vector<host::Accel>& mMainAcceleratorEntries();
// The buttons of toolbar resource 14000 (main) or 5239 (project manager); 0 is a separator.
const std::vector<UINT4>& mToolbarResource(UINT4 id);
