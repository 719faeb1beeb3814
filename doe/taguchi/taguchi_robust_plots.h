// The plots of the Taguchi analysis (%ROBUST): the main-effects plots of the runs' S/N ratios,
// means, standard deviations (or their natural logs) and slopes, the interaction plots of chosen
// pairs of factors (all on one page, or a page each) and, for dynamic designs, each run's
// responses against the signal with the run's fitted line. The plotted values go into free
// columns of the worksheet; the graph commands that draw them form the text of a macro that the
// invocation runs once the analysis returns, after which those columns are erased.
#pragma once
#include "base/types.h"

#include <string>
#include <utility>
#include <vector>

class CmWorksheet;

namespace taguchi {

// The mean of `statistic` over the runs present, for each combination of a level of `first`
// (x, levels ascending) and a level of `second` (the lines, levels ascending; x changing
// fastest within a line). Combinations that no run holds are left out.
struct CellMeans {
    std::vector<double> x, line, mean;
};
CellMeans mInteractionMeans(const std::vector<double>& first, const std::vector<double>& second,
                            const std::vector<double>& statistic, const std::vector<bool>& present);

// One characteristic to plot: its values per run (a value counts only where `present` is set)
// and its name in titles; `tag` ends the names of its saved pages (MainSN, IntSN); `axis` labels
// the response axis ("Mean of " and the name when empty).
struct RobustCharacteristic {
    std::string name, tag;
    std::vector<double> values;
    std::vector<bool> present;
    std::string axis;
};

// A dynamic run's points and fitted line.
struct RobustScatterRun {
    std::vector<double> signal, response;
    double slope = 0, intercept = 0;
    bool fitted = false;
};

struct RobustPlots {
    std::vector<std::string> factorNames;             // the inner factors, in order
    std::vector<std::vector<double>> runFactors;      // per factor: its level in each run
    std::vector<std::vector<std::string>> levelNames; // per text factor: its levels' texts (level k
                                                      // is k - 1), named on the ticks; else empty
    std::vector<RobustCharacteristic> mainEffects;    // one main-effects page each
    std::vector<std::pair<INT4, INT4>> pairs;         // 0-based factor positions: x, lines
    bool separatePages = false;                       // Intsep: each interaction plot on its own page
    std::vector<RobustScatterRun> scatter;            // Scatter: one panel per run
    std::string gsave;                                // file stem of the saved pages, empty for none
};

// Writes the plotted values into the free columns `first` to `last` of `w` and returns the macro
// text that draws them; false (the error line written, nothing stored) when the worksheet has too
// few free columns. A characteristic that no run has is left out with a note; `text` is empty
// when nothing is left to draw.
bool mBuildRobustPlots(CmWorksheet& w, const RobustPlots& plots, std::vector<std::string>& text, INT4& first,
                       INT4& last);

} // namespace taguchi
