// Frames, documents, views and document templates. A view shows a document inside a frame; an
// MDI child frame lives in the MDI client of the main frame. Commands are routed from the active
// view to its frame, then to the main frame and last to the application.
#pragma once
#include "host/app/wnd.h"
#include "host/win/accel.h"
#include "host/win/menu.h"

#include <functional>
#include <string>
#include <vector>

namespace host::app {

class Document;
class DocTemplate;
class View;

class FrameWnd : public Wnd {
public:
    View* activeView() const { return activeView_; }
    void setActiveView(View* view);
    Document* activeDocument() const;
    // The view first, then the frame's own entries.
    bool onCmdMsg(uint32_t id, CmdCode code, CommandUI* ui) override;
    LRESULT windowProc(const Message& message) override;
    // The platform's handling of WM_CLOSE: the frame's window is destroyed. Frames that refuse
    // to close, or close another way, handle WM_CLOSE themselves and call this when they do close.
    virtual void OnClose();
    // The frame's accelerator table (0: none), translated for its windows' key messages.
    void setAccelTable(AccelHandle table) { accel_ = table; }
    AccelHandle accelTable() const { return accel_; }
    bool PreTranslateMessage(const Message& message) override;

private:
    View* activeView_ = nullptr;
    AccelHandle accel_ = 0;
};

class MDIChildWnd : public FrameWnd {
public:
    // Creates the frame in the MDI client `client`.
    bool createChild(WindowId client, const std::string& title, bool visible);
    void activate();
};

class MDIFrameWnd : public FrameWnd {
public:
    // Creates the top-level frame and its MDI client.
    bool createFrame(const std::string& title, uint32_t style);
    WindowId mdiClient() const { return client_; }
    // The active MDI child frame, or null.
    MDIChildWnd* activeChild() const;
    // The active child's chain, then the frame's own entries.
    bool onCmdMsg(uint32_t id, CmdCode code, CommandUI* ui) override;

private:
    WindowId client_ = 0;
};

// The keyboard interface of the MDI windows: Ctrl+F4 closes the active child (SC_CLOSE), Ctrl+F6
// and Ctrl+Tab activate the next child, with Shift the previous one. True when the key message
// was one of these and an active child of `client` took it.
bool TranslateMDISysAccel(WindowId client, const Message& message);

class View : public Wnd {
public:
    Document* document() const { return document_; }
    FrameWnd* frame() const { return frame_; }
    virtual void onInitialUpdate() {}
    // What kind of view this is, by the program's own numbering (0 when it does not say).
    int kindTag() const { return kindTag_; }
    void setKindTag(int tag) { kindTag_ = tag; }
    // Creates the view's window in `frame`.
    bool createView(FrameWnd* frame, Document* document);

private:
    Document* document_ = nullptr;
    FrameWnd* frame_ = nullptr;
    int kindTag_ = 0;
};

class Document : public CmdTarget {
public:
    ~Document() override = default;
    const std::string& title() const { return title_; }
    // Sets the title and the text of the frames of its views.
    void setTitle(const std::string& title);
    const std::string& pathName() const { return pathName_; }
    void setPathName(const std::string& path) { pathName_ = path; }
    const std::vector<View*>& views() const { return views_; }
    View* firstView() const { return views_.empty() ? nullptr : views_.front(); }
    DocTemplate* docTemplate() const { return template_; }
    virtual bool onNewDocument() { return true; }
    // Destroys the frames of its views; the template then forgets the document.
    void closeDocument();

private:
    friend class DocTemplate;
    friend class View;
    std::string title_, pathName_;
    std::vector<View*> views_;
    DocTemplate* template_ = nullptr;
};

// Makes the three objects of one document window.
struct DocTemplateClasses {
    std::function<std::unique_ptr<Document>()> document;
    std::function<FrameWnd*()> frame; // a frame made with makeWnd
    std::function<View*()> view;      // a view made with makeWnd
};

class DocTemplate {
public:
    // `multi`: many documents, each in an MDI child; otherwise one document in a top-level frame.
    DocTemplate(uint32_t resourceId, std::string docString, bool multi, DocTemplateClasses classes);
    uint32_t resourceId() const { return resourceId_; }
    bool isMulti() const { return multi_; }
    // Part `index` of the document string ("\n"-separated: window title, document name, file-new
    // name, filter name, filter extension, type id, type name).
    std::string docString(int index) const;
    // A new document with its frame and view; null when a part cannot be made. MDI children are
    // made in `mdiClient`.
    Document* openDocumentFile(const char* path, bool visible, WindowId mdiClient);
    const std::vector<std::unique_ptr<Document>>& documents() const { return documents_; }
    void closeAllDocuments(bool endSession);
    void removeDocument(Document* document);

private:
    uint32_t resourceId_;
    std::string docString_;
    bool multi_;
    DocTemplateClasses classes_;
    std::vector<std::unique_ptr<Document>> documents_;
    int untitledCount_ = 0;
};

} // namespace host::app
