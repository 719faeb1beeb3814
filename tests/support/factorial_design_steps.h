// The dialogs a test answers to make a factorial design through Create Factorial Design: the main
// dialog (type and number of factors), its Designs page (the design of the list, the replicates),
// the Factors page when names are given and, when the runs are not randomised, the Options page. Each step
// answers the next dialog that opens, pages included, in the order they open.
#pragma once
#include "doe/dialogs/design_factors_dialog.h"
#include "doe/dialogs/design_options_pages.h"
#include "doe/dialogs/factorial_design_dialog.h"
#include "doe/dialogs/factorial_design_pages.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "support/dialog_table_cells.h"

#include <functional>
#include <string>
#include <vector>

namespace ksxtest {

struct FactorialChoice {
    int factors = 2;
    int design = 0;     // line of the two-level designs list (fewest runs first)
    int replicates = 1; // 1 to 10
    bool randomize = true;
    std::string names; // typed on the Factors page when not empty
};

inline std::vector<std::function<void(host::WindowId)>>
factorialDesignSteps(int factors, int design, int replicates, bool randomize, const std::string& names = {}) {
    const FactorialChoice c{factors, design, replicates, randomize, names};
    std::vector<std::function<void(host::WindowId)>> steps;
    steps.emplace_back([c](host::WindowId d) {
        host::listSetSelection(d, kFDFactorCount, c.factors - 2);
        host::clickButton(d, kFDDesigns);
        if (!c.names.empty())
            host::clickButton(d, kFDFactors);
        if (!c.randomize)
            host::clickButton(d, kFDOptions);
        host::clickButton(d, host::IDOK);
    });
    steps.emplace_back([c](host::WindowId d) {
        host::listSetSelection(d, kFPDesignList, c.design);
        host::sendMessage(d, host::WM_COMMAND, (1u << 16) | kFPDesignList, 0);
        host::listSetSelection(d, kFPReplicateList, c.replicates - 1);
        host::sendMessage(d, host::WM_COMMAND, (1u << 16) | kFPReplicateList, 0);
        host::clickButton(d, host::IDOK);
    });
    if (!c.names.empty())
        steps.emplace_back([c](host::WindowId d) {
            ksxtest::typeTableColumn(d, kDFTable, kDFNameColumn, c.names);
            host::clickButton(d, host::IDOK);
        });
    if (!c.randomize)
        steps.emplace_back([](host::WindowId d) {
            host::clickButton(d, kDORandomize);
            host::clickButton(d, host::IDOK);
        });
    return steps;
}

} // namespace ksxtest
