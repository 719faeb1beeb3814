// The open list of a drop-down cell, shown by the window front end as a list window of its own
// over the other windows, where every item can be seen whatever room the cell's control has. The
// control asks the installed opener (the window front end's) to show it; the user's choice comes
// back to the control later, as the front end reports it. Without an opener (the console, tests)
// the control shows the list itself.
#pragma once
#include "host/win/window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

struct DropListRequest {
    WindowId owner = 0; // the control whose cell opens the list
    Rect cell;          // the cell, in the owner's client coordinates: the list opens below it
    std::vector<std::string> items;
    int32_t selection = -1; // the item the cell shows (-1: none)
};

// Shows the list; true when it is shown (the choice comes later), false when it cannot be.
using DropListOpener = std::function<bool(const DropListRequest&)>;
void setDropListOpener(DropListOpener opener);
bool hasDropListOpener();
// Asks the installed opener to show the list; false without one or when it refused.
bool openDropList(const DropListRequest& request);

namespace detail {
void resetDropLists();
}

} // namespace host
