#include "host/app/frame.h"

#include "host/app/application.h"
#include "host/win/message_queue.h"

#include <algorithm>

namespace host::app {

void FrameWnd::setActiveView(View* view) {
    activeView_ = view;
}

Document* FrameWnd::activeDocument() const {
    return activeView_ ? activeView_->document() : nullptr;
}

bool FrameWnd::onCmdMsg(uint32_t id, CmdCode code, CommandUI* ui) {
    if (activeView_ && isWindow(activeView_->window()) && activeView_->onCmdMsg(id, code, ui))
        return true;
    return handleOwn(id, code, ui);
}

LRESULT FrameWnd::windowProc(const Message& message) {
    if (message.message == WM_COMMAND) {
        uint32_t id = message.wParam & 0xFFFF;
        Application* app = theApp();
        if (app && app->mainFrame() == this)
            app->routeCommand(id);
        else
            onCmdMsg(id, CmdCode::Command, nullptr);
        return 0;
    }
    if (message.message == WM_INITMENUPOPUP) {
        if (Application* app = theApp())
            app->updateMenu(static_cast<MenuHandle>(message.wParam));
        return 0;
    }
    if (message.message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    if (message.message == WM_DESTROY && activeView_ && !isWindow(activeView_->window()))
        activeView_ = nullptr;
    return Wnd::windowProc(message);
}

void FrameWnd::OnClose() {
    destroyWindow(window());
}

bool FrameWnd::PreTranslateMessage(const Message& message) {
    if (accel_ == 0 || (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN))
        return false;
    return translateAccelerator(window(), accel_, message);
}

bool TranslateMDISysAccel(WindowId client, const Message& message) {
    if ((message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) || !isKeyDown(VK_CONTROL) ||
        isKeyDown(VK_MENU))
        return false;
    const WindowId active = activeMdiChild(client);
    if (active == 0)
        return false;
    switch (message.wParam) {
    case VK_F4:
        if (isKeyDown(VK_SHIFT))
            return false;
        sendMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    case VK_F6:
    case VK_TAB: {
        // The children in z-order, the active one first. Next: the active one goes to the
        // bottom and the one under it becomes active; previous: the bottom one is activated.
        // Hidden children are passed over.
        const std::vector<WindowId> all = childWindows(client);
        std::vector<WindowId> children;
        for (WindowId child : all)
            if (isWindowShown(child))
                children.push_back(child);
        if (children.size() < 2)
            return true;
        if (isKeyDown(VK_SHIFT)) {
            sendMessage(client, WM_MDIACTIVATE, children.back(), 0);
        } else {
            setWindowZOrder(active, all.back());
            sendMessage(client, WM_MDIACTIVATE, children[1], 0);
        }
        return true;
    }
    default:
        return false;
    }
}

bool MDIChildWnd::createChild(WindowId client, const std::string& title, bool visible) {
    WindowSpec spec;
    spec.kind = WindowKind::MdiChild;
    spec.parent = client;
    spec.className = "MDIChild";
    spec.text = title;
    spec.visible = visible;
    spec.rect = windowRect(client);
    return createWindowFor(spec);
}

void MDIChildWnd::activate() {
    sendMessage(parentWindow(window()), WM_MDIACTIVATE, window(), 0);
}

bool MDIFrameWnd::createFrame(const std::string& title, uint32_t style) {
    WindowSpec spec;
    spec.kind = WindowKind::TopLevel;
    spec.className = "MDIFrame";
    spec.text = title;
    spec.style = style;
    spec.rect = {0, 0, 1024, 768};
    spec.visible = false;
    if (!createWindowFor(spec))
        return false;
    WindowSpec client;
    client.kind = WindowKind::MdiClient;
    client.parent = window();
    client.className = "MDIClient";
    client.rect = {0, 0, 1024, 700};
    client_ = createWindow(client);
    return client_ != 0;
}

MDIChildWnd* MDIFrameWnd::activeChild() const {
    return dynamic_cast<MDIChildWnd*>(fromWindow(activeMdiChild(client_)));
}

bool MDIFrameWnd::onCmdMsg(uint32_t id, CmdCode code, CommandUI* ui) {
    if (MDIChildWnd* child = activeChild(); child && child->onCmdMsg(id, code, ui))
        return true;
    return handleOwn(id, code, ui);
}

bool View::createView(FrameWnd* frame, Document* document) {
    WindowSpec spec;
    spec.kind = WindowKind::View;
    spec.parent = frame->window();
    spec.className = "View";
    spec.rect = windowRect(frame->window());
    frame_ = frame;
    document_ = document;
    if (!createWindowFor(spec))
        return false;
    document->views_.push_back(this);
    frame->setActiveView(this);
    return true;
}

void Document::setTitle(const std::string& title) {
    title_ = title;
    for (View* v : views_)
        if (v->frame() && isWindow(v->frame()->window()))
            setWindowText(v->frame()->window(), title);
}

void Document::closeDocument() {
    for (View* v : std::vector<View*>(views_))
        if (v->frame())
            destroyWindow(v->frame()->window());
    views_.clear();
    if (template_)
        template_->removeDocument(this);
}

DocTemplate::DocTemplate(uint32_t resourceId, std::string docString, bool multi, DocTemplateClasses classes)
    : resourceId_(resourceId), docString_(std::move(docString)), multi_(multi), classes_(std::move(classes)) {
}

std::string DocTemplate::docString(int index) const {
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = docString_.find('\n', start);
        if (start == std::string::npos)
            return std::string();
        ++start;
    }
    size_t end = docString_.find('\n', start);
    return docString_.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

Document* DocTemplate::openDocumentFile(const char* path, bool visible, WindowId mdiClient) {
    std::unique_ptr<Document> doc = classes_.document();
    FrameWnd* frame = classes_.frame();
    View* view = classes_.view();
    if (!doc || !frame || !view)
        return nullptr;
    doc->template_ = this;
    std::string name = docString(1);
    if (multi_)
        name += std::to_string(++untitledCount_);
    else if (name.empty())
        name = "Untitled";
    bool made = false;
    if (auto* child = dynamic_cast<MDIChildWnd*>(frame); child && mdiClient != 0) {
        made = child->createChild(mdiClient, name, visible);
    } else {
        WindowSpec spec;
        spec.className = "Frame";
        spec.text = name;
        spec.visible = visible;
        made = frame->createWindowFor(spec);
    }
    if (!made || !view->createView(frame, doc.get())) {
        if (isWindow(frame->window()))
            destroyWindow(frame->window());
        return nullptr;
    }
    Document* d = doc.get();
    documents_.push_back(std::move(doc));
    if (path)
        d->setPathName(path);
    if (!d->onNewDocument()) {
        d->closeDocument();
        return nullptr;
    }
    d->setTitle(name);
    view->onInitialUpdate();
    if (visible)
        if (auto* child = dynamic_cast<MDIChildWnd*>(frame))
            child->activate();
    return d;
}

void DocTemplate::closeAllDocuments(bool) {
    while (!documents_.empty())
        documents_.back()->closeDocument();
}

void DocTemplate::removeDocument(Document* document) {
    std::erase_if(documents_, [document](const std::unique_ptr<Document>& d) { return d.get() == document; });
}

} // namespace host::app
