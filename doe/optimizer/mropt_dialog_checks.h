// The checks of the Response Optimizer's Setup and Options sub-dialogs, on the texts typed into
// their tables. Each gives the first refusal: the row and column of the cell that gets the focus
// and the message to show, or no refusal (row -1).
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

struct OptDialogRefusal {
    INT4 row = -1;
    INT4 column = 0;
    INT4 message = 0;    // a message id of the string table
    bool second = false; // mixture starting points: the cell is in the second table
    bool refused() const { return row >= 0; }
};

// One row of the Setup table: the goal's name ("Minimize", "Target", "Maximize") and the texts
// of the Lower, Target, Upper, Weight and Importance cells.
struct OptSetupRow {
    std::string goal, lower, target, upper, weight, importance;
};
// The goal code of a goal name (1, 2, 3); a name that matches none gives 2.
INT4 mOptGoalCode(const std::string& name);
// Weights and importances 0.1..10; per goal the values it needs and their order (the columns are
// the table's: 2 Lower, 3 Target, 4 Upper, 5 Weight, 6 Importance).
OptDialogRefusal mCheckOptSetupRows(const std::vector<OptSetupRow>& rows);

// One row of the Options dialog's starting-point table: the text typed, whether the factor is a
// text factor (no range test), and its range.
struct OptStartRow {
    std::string text;
    bool textFactor = false;
    double low = 0, high = 0;
};
// Every value a number within its range (1e-12 either side), and either every row filled or none
// (the refusal of an incomplete point has row 0 and column 1 when no cell is to blame).
OptDialogRefusal mCheckOptStartRows(const std::vector<OptStartRow>& rows);
// The mixture family's two starting-point tables: the components, then the second table with one
// row per process variable or, when `amountTotal`, the single amount total (a number within its
// row's range, bounds included and without tolerance). Each table is checked as above; then a
// table left entirely empty while the other one has values is refused (focus on the empty
// table's first row). An empty second table (no rows) takes no part.
OptDialogRefusal mCheckOptMixtureStart(const std::vector<OptStartRow>& components,
                                       const std::vector<OptStartRow>& second, bool amountTotal);
