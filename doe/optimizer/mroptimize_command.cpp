#include "doe/optimizer/mroptimize_command.h"

#include "base/assert.h"
#include "command/cdl/cdl_command.h"
#include "command/output_section.h"
#include "doe/optimizer/fact_mr_optimizer.h"
#include "doe/optimizer/mix_mr_opt_plot.h"
#include "doe/optimizer/mix_mr_optimizer.h"
#include "doe/optimizer/model_lists.h"
#include "doe/optimizer/model_merge.h"
#include "doe/optimizer/mr_opt_plot.h"
#include "doe/optimizer/mr_optimizer.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/user_break.h"

#include <memory>

namespace {
struct ModelKind {
    const char* keyword;
    INT4 kind;
    INT4 sectionKind;
    INT4 helpId;
};
constexpr ModelKind kModelKinds[] = {
    {"QUADRATICS", 0, 21050, 21051},
    {"FACTORIALS", 1, 21000, 21001},
    {"MODELS", 2, 21100, 21101},
};

} // namespace

bool mExecMROptimize(CDLCommandBase* command) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    INT4 kind = -1;
    bool keep = false;
    for (const auto& sub : standard->mGetSubcommands()) {
        const std::string& name = sub->mGetName().str();
        for (const ModelKind& entry : kModelKinds)
            if (name == entry.keyword) {
                kind = entry.kind;
                mSetOutputSectionKind(entry.sectionKind);
                mSetLucidoraGraphId(entry.helpId);
            }
        if (name == "OPTIPLOT")
            keep = true;
    }
    std::unique_ptr<CmMROptimizer> optimizer;
    if (kind == 0)
        optimizer = std::make_unique<CmMROptimizer>();
    else if (kind == 1)
        optimizer = std::make_unique<CmFactMROptimizer>();
    else if (kind == 2)
        optimizer = std::make_unique<CmMixMROptimizer>();
    if (!optimizer) {
        mAssert("false", "DOEMROptCLG", 0);
        g_vi4FactorColumns.clear();
        g_vi4CovariateColumns.clear();
        return false;
    }
    // the factor lists go however the command ends, a break included
    struct FactorLists {
        ~FactorLists() {
            g_vi4FactorColumns.clear();
            g_vi4CovariateColumns.clear();
        }
    } lists;
    optimizer->mReadCommand(*standard);
    bool result = false;
    {
        // The user's break may stop the search: the command's results are staged, and go.
        const CmBreakableWork breakable;
        result = optimizer->mOptimize();
    }
    // OPTIPLOT: the plot takes the optimizer and keeps it alive while its window is open.
    if (keep &&
        optimizer->mGetOptimum().size() == static_cast<std::size_t>(optimizer->mGetPlotFactorCount()) &&
        optimizer->mGetResponseCount() > 0) {
        CmMROptPlot* plot = nullptr;
        if (auto* mixture = dynamic_cast<CmMixMROptimizer*>(optimizer.get())) {
            optimizer.release();
            plot = new CmMixMROptPlot(mixture);
        } else {
            plot = new CmMROptPlot(optimizer.release());
        }
        mKeepOptiPlot(plot);
        plot->mCreateSettingsList();
        plot->mDraw(true, true);
    }
    return result;
}
