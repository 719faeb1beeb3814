// The optimization plot's state saved beside its graph: the response optimizer (a layer above)
// installs two functions at start-up. When a graph is written into a project's storage, the
// writer gives the bytes of the plot shown in that graph window (empty for an ordinary graph),
// kept in the storage's stream "MROptPlot"; when such a graph is opened again, the rebuilder
// makes the plot again in the new window from those bytes.
#pragma once
#include "base/types.h"

#include <string>

struct OptiPlotStreamHooks {
    std::string (*write)(INT4 windowNumber) = nullptr;
    void (*rebuild)(INT4 windowNumber, const std::string& bytes) = nullptr;
};
void mSetOptiPlotStreamHooks(const OptiPlotStreamHooks& hooks);
const OptiPlotStreamHooks& mGetOptiPlotStreamHooks();
