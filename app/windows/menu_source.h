// The readable source of the main menu bar (resources/menus/main.menu) and its reading into a
// menu template. A source holds, one statement a line ("#" starts a comment line):
//
//   menu "<text>" ... end    a popup and its items; popups nest
//   item "<text>" <command>  an item and the command it sends ("\t" in a text is a tab)
//   separator                a separating line
//   include <name>           a popup the program supplies under that name
#pragma once
#include "host/win/menu.h"

#include <functional>
#include <optional>
#include <string>

// The popups a source may include, by name; none when the name is unknown.
using MenuIncludes = std::function<std::optional<host::MenuTemplate>(const std::string&)>;

// Reads `source` into `menu` (its items are the top-level popups); false with `error`
// ("line N: ...") when the source is not sound: unknown statements, an unclosed or unopened
// popup, a missing or non-numeric command, an unknown include, an item outside every popup.
bool mReadMenuSource(const std::string& source, const MenuIncludes& includes, host::MenuTemplate& menu,
                     std::string& error);
// The main menu bar's source as compiled into the program.
const std::string& mMainMenuSource();
