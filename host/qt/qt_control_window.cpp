#include "host/qt/qt_control_window.h"

#include <QApplication>

namespace host::qt {

ControlWindow::ControlWindow(front::ControlModelAccess& model, uint32_t window)
    : QSplitter(Qt::Horizontal), model_(model), window_(window) {
    setChildrenCollapsible(true);
    // A dragged bar sets the width of the column left of it in the model's splitter.
    connect(this, &QSplitter::splitterMoved, this, [this](int, int index) {
        const QList<int> shown = sizes();
        if (index < 1 || index > shown.size())
            return;
        front::ControlAction action;
        action.kind = front::ControlAction::PaneWidth;
        action.window = window_;
        action.item = index - 1;
        action.value = shown[index - 1];
        model_.act(action);
    });
}

ControlPane* ControlWindow::makePane(const front::PaneSpec& spec) {
    switch (spec.kind) {
    case front::PaneSpec::Tree:
        return new TreePane(model_, spec.window);
    case front::PaneSpec::List:
        return new ListPane(model_, spec.window);
    case front::PaneSpec::RichText:
        return new RichTextPane(model_, spec.window);
    case front::PaneSpec::Form:
        return new FormPane(model_, spec.window);
    case front::PaneSpec::Text:
        return new TextPane(model_, spec.window);
    default:
        return new BlankPane(model_, spec.window);
    }
}

void ControlWindow::followActivePane(const front::ControlWindowSpec& spec) {
    int active = -1;
    for (std::size_t i = 0; i < spec.panes.size(); ++i)
        if (spec.panes[i].active)
            active = static_cast<int>(i);
    if (active == active_)
        return;
    active_ = active;
    // The model moved the focus to another of its panes (Tab, a toolbar button): the focus here
    // follows it, when it is in this window at all.
    QWidget* focus = QApplication::focusWidget();
    if (active < 0 || active >= static_cast<int>(panes_.size()) || focus == nullptr || !isAncestorOf(focus))
        return;
    QWidget* pane = panes_[static_cast<std::size_t>(active)]->widget();
    if (focus != pane && !pane->isAncestorOf(focus))
        pane->setFocus(Qt::TabFocusReason);
}

void ControlWindow::refresh(const front::ControlWindowSpec& spec) {
    for (std::size_t i = 0; i < spec.panes.size(); ++i) {
        const front::PaneSpec& paneSpec = spec.panes[i];
        if (i < panes_.size() && panes_[i]->control() == paneSpec.window &&
            panes_[i]->kind() == paneSpec.kind)
            continue;
        ControlPane* pane = makePane(paneSpec);
        if (i < panes_.size()) {
            QWidget* old = replaceWidget(static_cast<int>(i), pane->widget());
            if (old != nullptr) {
                old->hide();
                old->deleteLater();
            }
            panes_[i] = pane;
        } else {
            addWidget(pane->widget());
            panes_.push_back(pane);
        }
    }
    while (panes_.size() > spec.panes.size()) {
        QWidget* old = panes_.back()->widget();
        panes_.pop_back();
        old->hide();
        old->deleteLater();
    }
    for (ControlPane* pane : panes_)
        pane->refresh();
    followActivePane(spec);
    // The model's column widths, when they changed there (a width the user dragged here stays).
    std::vector<int32_t> widths;
    for (const front::PaneSpec& pane : spec.panes)
        widths.push_back(pane.width);
    if (widths != widths_) {
        widths_ = widths;
        QList<int> sizes;
        for (int32_t width : widths)
            sizes.push_back(std::max(0, width));
        // The last column takes the rest of the window's width.
        if (!sizes.isEmpty())
            sizes.back() = std::max(sizes.back(), 200);
        setSizes(sizes);
    }
}

} // namespace host::qt
