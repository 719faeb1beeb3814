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

CmGraphDoc* CmGraphDoc::mGetGraphDocByPosition(INT4 position) {
    if (position < 0 || static_cast<std::size_t>(position) >= vcmGraphs.size())
        return nullptr;
    return vcmGraphs[static_cast<std::size_t>(position)];
}

bool CmGraphDoc::mIsOpen(const CmGraphDoc* doc) {
    return doc && std::find(vcmGraphs.begin(), vcmGraphs.end(), doc) != vcmGraphs.end();
}

void CmGraphDoc::mSetSessionSection(CmSessionSection* section, bool link) {
    if (link) {
        if (!m_pSessionSection)
            m_pSessionSection = section;
        ++m_nSessionSections;
        return;
    }
    if (m_nSessionSections > 0 && --m_nSessionSections == 0)
        m_pSessionSection = nullptr;
}
