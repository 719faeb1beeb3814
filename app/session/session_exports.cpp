#include "app/session/session_exports.h"

#include "app/session/app_shell.h"

#include "base/assert.h"
#include "command/output_section.h"
#include "files/projman/projman_notify.h"
#include "host/exports/exports.h"
#include "session/line_store.h"
#include "session/session_output.h"

namespace {

// Echoes a graph's title into the session as a title line whose section is linked to the graph.
// A graph opened while the session waits for input (from a menu, at its prompt) was made by no
// command: the prompt's line stays as it is.
void insertGraphTitle(CmGraphDoc* graph, int /*ignored*/, const char* title) {
    if (mWaitingForInput())
        return;
    const std::string text = title ? title : "";
    mStartSessionSection(text, mGetOutputSectionKind());
    CmSession& session = mSessionView();
    for (INT4 line = session.lineCount() - 1; line >= 0; --line) {
        if (CmSessionSection* section = session.mSectionAt(line)) {
            section->mLinkGraph(graph);
            return;
        }
    }
}

// The graph is closing: its section stays as a section of a closed graph.
void removeLinkToGraph(CmGraphDoc* graph, CmSessionSection* section) {
    if (!section)
        return;
    if (!section->graph)
        mAssert("m_bGraph", __FILE__, __LINE__);
    if (section->graphDoc != graph)
        mAssert("m_pcmGraphDoc == pcmGraphDoc", __FILE__, __LINE__);
    section->mLinkGraph(nullptr);
    mProjManNotifySessionChanged();
}

int lineFromSection(CmSessionSection* section) {
    return mSessionView().mLineOfSection(section);
}

void goToSection(CmSessionSection* section) {
    const INT4 line = mSessionView().mLineOfSection(section);
    if (line >= 0)
        mSessionView().mShowLine(line);
}

template <typename F> host::ExportedFunction exported(F* fn) {
    return reinterpret_cast<host::ExportedFunction>(fn);
}

} // namespace

void mRegisterSessionExports() {
    host::registerExport("mSessionInsertGraphTitle", exported(&insertGraphTitle));
    host::registerExport("mSessionRemoveLinkToGraph", exported(&removeLinkToGraph));
    host::registerExport("mSessionGetLineFromSection", exported(&lineFromSection));
    host::registerExport("mSessionGoToSection", exported(&goToSection));
    // The graph document library tells the project manager that its graphs changed (hint 12).
    host::registerExport("mProjManUpdateGraphInfo", exported(&mProjManNotifyGraphsChanged));
}
