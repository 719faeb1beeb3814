// The graph documents as the worksheet data model concerns them: the list of open graphs and the
// re-brushing of the graphs drawn from a worksheet when that worksheet is renamed. Graphs keep
// the title of the worksheet they were drawn from.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"
#include "host/win/window.h"

#include <vector>

struct CmChangeNotice;
struct CmSessionSection;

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
    // The open graph at `position` of that order, or null.
    static CmGraphDoc* mGetGraphDocByPosition(INT4 position);

    // The session sections linked to the graph: linking stores the section when none is stored
    // and counts one more; unlinking counts one less and forgets the section at 0.
    void mSetSessionSection(CmSessionSection* section, bool link);
    CmSessionSection* mGetSessionSection() const { return m_pSessionSection; }
    INT4 mGetSessionSectionCount() const { return m_nSessionSections; }
    // The session line of the graph's title, recorded with the graph (-1 when none).
    INT4 mGetSessionLineNumber() const { return m_iSessionLine; }
    void mSetSessionLineNumber(INT4 line) { m_iSessionLine = line; }
    // The frame window that shows the graph (0 while it has none).
    host::WindowId mGetFrameWindow() const { return m_frameWindow; }
    void mSetFrameWindow(host::WindowId frame) { m_frameWindow = frame; }
    // Whether `doc` is an open graph (a section's pointer may outlive its graph).
    static bool mIsOpen(const CmGraphDoc* doc);

private:
    CmString sWorksheetTitle;
    CmSessionSection* m_pSessionSection = nullptr;
    INT4 m_nSessionSections = 0;
    INT4 m_iSessionLine = -1;
    host::WindowId m_frameWindow = 0;
};
