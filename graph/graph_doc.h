// The graph documents as the worksheet data model concerns them: the list of open graphs and the
// re-brushing of the graphs drawn from a worksheet when that worksheet is renamed. Graphs keep
// the title of the worksheet they were drawn from.
#pragma once
#include "base/cmstring.h"

#include <vector>

struct CmChangeNotice;

class CmGraphDoc {
public:
    explicit CmGraphDoc(const CmString& worksheetTitle);
    ~CmGraphDoc();
    CmGraphDoc(const CmGraphDoc&) = delete;
    CmGraphDoc& operator=(const CmGraphDoc&) = delete;

    const CmString& mGetWorksheetTitle() const { return sWorksheetTitle; }

    // Every open graph drawn from the worksheet titled `oldTitle` follows it to `newTitle` and
    // shows that worksheet's brushed rows again.
    static void mSynchBrushedGraphs(const CmString& newTitle, const CmString& oldTitle);
    // The graphs' listener of the worksheet change notices: a retitled worksheet's graphs follow
    // it.
    static void mOnChangeNotice(const CmChangeNotice& notice, void* context);

    // The open graphs, in the order they were opened.
    static std::vector<CmGraphDoc*> vcmGraphs;

private:
    CmString sWorksheetTitle;
};
