// What the report takes from the rest of the program: session sections and graphs, appended at
// its end through the clipboard, as the user would paste them.
#include "files/projman/report_doc.h"

#include "graph/files/graph_clipboard.h"
#include "host/exports/exports.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "session/line_store.h"

namespace {

// The main window is disabled while an append uses the clipboard, and enabled again however the
// append ends.
class DisabledMainWindow {
public:
    DisabledMainWindow() : m_window(host::mainWindow()) {
        if (m_window != 0)
            host::enableWindow(m_window, false);
    }
    ~DisabledMainWindow() {
        if (m_window != 0)
            host::enableWindow(m_window, true);
    }
    DisabledMainWindow(const DisabledMainWindow&) = delete;
    DisabledMainWindow& operator=(const DisabledMainWindow&) = delete;

private:
    host::WindowId m_window;
};

// Whether a line of the section after its first carries text (anything but blanks).
bool sectionHasText(const CmSession& session, INT4 first, INT4 last) {
    for (INT4 i = first + 1; i <= last && i < session.lineCount(); ++i)
        if (session.line(i).text.find_first_not_of(' ') != std::string::npos)
            return true;
    return false;
}

} // namespace

void CmReportDoc::mPasteAtEnd(bool atEnd, bool blankLines) {
    if (atEnd)
        m_edit.moveToEnd();
    m_edit.paste();
    if (blankLines) {
        m_edit.moveToEnd();
        m_edit.replaceSelection("\r\n\r\n");
    }
}

void CmReportDoc::mAppendSection(INT4 first, INT4 last) {
    CmSession& session = mSessionView();
    if (first < 0 || first >= session.lineCount())
        return;
    last = std::clamp(last, first, session.lineCount() - 1);
    DisabledMainWindow disabled;
    const CmSessionSection* section = session.mSectionAt(first);
    CmGraphDoc* graph = section != nullptr ? section->graphDoc : nullptr;
    if (graph == nullptr || sectionHasText(session, first, session.mSectionEnd(first))) {
        session.mCopySections({{first, last}});
        mPasteAtEnd(true, false);
        return;
    }
    if (mCopyGraphToClipboard(graph))
        mPasteAtEnd(true, true);
}

void CmReportDoc::mAppendGraph(CmGraphDoc* graph, INT4 first) {
    if (graph == nullptr)
        return;
    CmSession& session = mSessionView();
    DisabledMainWindow disabled;
    if (first < 0) {
        first = -1;
        for (INT4 i = 0; i < session.lineCount(); ++i) {
            const CmSessionSection* s = session.mSectionAt(i);
            if (s != nullptr && s->graphDoc == graph) {
                first = i;
                break;
            }
        }
    }
    if (first >= 0 && first < session.lineCount()) {
        const INT4 last = session.mSectionEnd(first);
        if (sectionHasText(session, first, last)) {
            session.mCopySections({{first, last}});
            mPasteAtEnd(true, false);
        }
    }
    if (mCopyGraphToClipboard(graph))
        mPasteAtEnd(true, true);
}

namespace {

void appendGraphToReport(CmGraphDoc* graph) {
    mGetReportDoc().mAppendGraph(graph, -1);
}

} // namespace

void mRegisterReportExports() {
    host::registerExport("mAppendGraphToReport",
                         reinterpret_cast<host::ExportedFunction>(&appendGraphToReport));
}
