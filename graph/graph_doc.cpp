#include "graph/graph_doc.h"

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
