// The boxes that the dialog table widget's keyword menu opens for a cell: "&More" opens the
// dialog's chooser box listing the column's full choice list, "&Use " its entry box (the column
// editor). Each running dialog installs this runner for its table widgets.
#pragma once
#include <string>
#include <vector>

// Runs box `box` of the running dialog for a cell: the chooser box gives the entry picked from
// `entries`, the entry box the text typed there. False when the box was cancelled, is neither
// box, or no dialog is running.
bool mRunTableBox(int box, const std::vector<std::string>& entries, std::string& result);
