// The graph documents' listener of the worksheet change notices: graphs follow a retitled
// worksheet. It lives with the engine, which knows worksheets; the documents themselves are the
// graph document library's.
#include "graphdoc/graph_doc.h"

#include "worksheet/change_notices.h"
#include "worksheet/worksheet.h"

void CmGraphDoc::mOnChangeNotice(const CmChangeNotice& notice, void*) {
    if (notice.kind == CmChangeKind::GraphsRetitled && !vcmGraphs.empty())
        mSynchBrushedGraphs(notice.worksheet->mGetTitle(), *notice.previousTitle);
}
