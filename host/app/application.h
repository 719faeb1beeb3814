// The application object: the document templates, the main frame, the last stop of command
// routing, idle processing, and the queries that tests and update passes use to learn a
// command's state.
#pragma once
#include "host/app/frame.h"
#include "host/win/message_queue.h"

#include <memory>
#include <vector>

namespace host::app {

class Application : public CmdTarget {
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    MDIFrameWnd* mainFrame() const { return mainFrame_; }
    void setMainFrame(MDIFrameWnd* frame);
    DocTemplate* addDocTemplate(std::unique_ptr<DocTemplate> tmpl);
    const std::vector<std::unique_ptr<DocTemplate>>& docTemplates() const { return templates_; }

    // Runs command `id` through the chain: active view, its frame, the main frame, the
    // application. False when nobody handles it.
    bool routeCommand(uint32_t id);
    // The state of command `id` after the update chain; a command without an update handler is
    // enabled exactly when some target handles it (as menus show it).
    CommandUI commandState(uint32_t id);
    // Applies the update chain to every command item of a popup menu.
    void updateMenu(MenuHandle menu);

    // Idle work with a counter from 0; true while more is wanted. The base frees window objects
    // whose windows are gone.
    virtual bool OnIdle(int count);
    // Gives the windows a look at a message before it is dispatched: from the message's window
    // up through its parents to the main window, each window object's PreTranslateMessage (its
    // accelerators, for a frame). True when one of them handled it; the message is then not
    // dispatched.
    virtual bool PreTranslateMessage(const Message& message);
    // A message loop with this application's idle processing.
    WaitResult runLoop(const std::function<bool()>& keepGoing);

    bool onCmdMsg(uint32_t id, CmdCode code, CommandUI* ui) override;

private:
    MDIFrameWnd* mainFrame_ = nullptr;
    std::vector<std::unique_ptr<DocTemplate>> templates_;
};

// The one application object, or null.
Application* theApp();

} // namespace host::app
