#include "graph/graph_doc.h"

#include "worksheet/change_notices.h"
#include "worksheet/worksheet.h"

#include <algorithm>

std::vector<CmGraphDoc*> CmGraphDoc::vcmGraphs;

CmGraphDoc::CmGraphDoc(const CmString& worksheetTitle) : sWorksheetTitle(worksheetTitle) {
    vcmGraphs.push_back(this);
}

CmGraphDoc::~CmGraphDoc() {
    std::erase(vcmGraphs, this);
}

void CmGraphDoc::mSynchBrushedGraphs(const CmString& newTitle, const CmString& oldTitle) {
    for (CmGraphDoc* graph : vcmGraphs) {
        if (graph->sWorksheetTitle.CompareNoCase(oldTitle.c_str()) == 0)
            graph->sWorksheetTitle = newTitle;
    }
}

void CmGraphDoc::mOnChangeNotice(const CmChangeNotice& notice, void*) {
    if (notice.kind == CmChangeKind::GraphsRetitled && !vcmGraphs.empty())
        mSynchBrushedGraphs(notice.worksheet->mGetTitle(), *notice.previousTitle);
}
