#include "host/app/application.h"

namespace host::app {
namespace {
Application* s_app = nullptr;
}

Application::Application() {
    s_app = this;
}

Application::~Application() {
    if (s_app == this)
        s_app = nullptr;
}

Application* theApp() {
    return s_app;
}

void Application::setMainFrame(MDIFrameWnd* frame) {
    mainFrame_ = frame;
    setMainWindow(frame ? frame->window() : 0);
}

DocTemplate* Application::addDocTemplate(std::unique_ptr<DocTemplate> tmpl) {
    templates_.push_back(std::move(tmpl));
    return templates_.back().get();
}

bool Application::onCmdMsg(uint32_t id, CmdCode code, CommandUI* ui) {
    if (mainFrame_ && isWindow(mainFrame_->window()) && mainFrame_->onCmdMsg(id, code, ui))
        return true;
    return handleOwn(id, code, ui);
}

bool Application::routeCommand(uint32_t id) {
    return onCmdMsg(id, CmdCode::Command, nullptr);
}

CommandUI Application::commandState(uint32_t id) {
    CommandUI ui;
    ui.id = id;
    if (!onCmdMsg(id, CmdCode::Update, &ui))
        ui.enabled = onCmdMsg(id, CmdCode::Probe, nullptr);
    return ui;
}

void Application::updateMenu(MenuHandle menu) {
    int n = menuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        auto item = menuItem(menu, static_cast<uint32_t>(i), MF_BYPOSITION);
        if (!item || item->popup != 0 || item->isSeparator())
            continue;
        CommandUI ui = commandState(item->id);
        uint32_t pos = static_cast<uint32_t>(i);
        enableMenuItem(menu, pos, MF_BYPOSITION, ui.enabled);
        checkMenuItem(menu, pos, MF_BYPOSITION, ui.check != 0, ui.radio);
        if (ui.text)
            setMenuItemText(menu, pos, MF_BYPOSITION, *ui.text);
    }
}

bool Application::OnIdle(int count) {
    if (count == 0)
        collectWnds();
    return false;
}

bool Application::PreTranslateMessage(const Message& message) {
    const WindowId top = mainFrame_ ? mainFrame_->window() : 0;
    for (WindowId w = message.window; w != 0 && isWindow(w); w = parentWindow(w)) {
        if (Wnd* wnd = fromWindow(w); wnd != nullptr && wnd->PreTranslateMessage(message))
            return true;
        if (w == top)
            return false;
    }
    // A message of a window outside the main frame still gets the main frame's accelerators.
    return top != 0 && mainFrame_->PreTranslateMessage(message);
}

WaitResult Application::runLoop(const std::function<bool()>& keepGoing) {
    return runMessageLoop(keepGoing, [this](int count) { return OnIdle(count); });
}

} // namespace host::app
