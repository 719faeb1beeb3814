#include "app/hooks/hook_groups.h"
#include "doe/design_temp_column.h"
#include "graph/graph_doc.h"
#include "graph/graph_file_commands.h"
#include "graph/graph_request.h"
#include "graph/graph_steps.h"
#include "graph/graph_type_drivers.h"
#include "graph/plot_elements.h"
#include "session/line_store.h"
#include "session/output_titles.h"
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

// Default graph titles go through the request text scanner into the graph request being built.
void scanTitle(const std::string& requestText) {
    mScanRequestText(requestText);
}

} // namespace

void mInstallGraphHooks() {
    mInstallGraphRecordSteps();
    mInstallGraphFileSteps();
    mSetDesignTempColumnEraser(&mEraseDesignTempColumn);
    g_ChartLineRecordCode = mGetChartLineRecordCode;
    mSetGraphTitleSink(&scanTitle);
    mSetSessionGraphHooks({&linkSection, &CmGraphDoc::mGetGraphDocByPosition, &sessionLine});
}
