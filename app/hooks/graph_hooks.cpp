#include "app/hooks/hook_groups.h"
#include "graph/graph_doc.h"
#include "graph/graph_file_commands.h"
#include "graph/graph_steps.h"
#include "graph/plot_elements.h"
#include "session/line_store.h"
#include "stats/control_charts/chart_line_code.h"

namespace {

// A section's pointer may outlive its graph; only open graphs count their sections.
void linkSection(CmGraphDoc* doc, CmSessionSection* section, bool link) {
    if (CmGraphDoc::mIsOpen(doc))
        doc->mSetSessionSection(section, link);
}

INT4 sessionLine(const CmGraphDoc* doc) {
    return doc->mGetSessionLineNumber();
}

} // namespace

void mInstallGraphHooks() {
    mInstallGraphRecordSteps();
    mInstallGraphFileSteps();
    g_ChartLineRecordCode = mGetChartLineRecordCode;
    mSetSessionGraphHooks({&linkSection, &CmGraphDoc::mGetGraphDocByPosition, &sessionLine});
}
