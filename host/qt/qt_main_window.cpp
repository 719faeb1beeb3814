#include "host/qt/qt_main_window.h"

#include "host/qt/qt_palette_icons.h"

#include "host/qt/qt_dialogs.h"
#include "host/qt/qt_toolbar_icons.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace host::qt {
namespace {

// A palette's window: where the user moves it goes to the program, which keeps it as the
// palette's place.
class ToolWindow : public QWidget {
public:
    ToolWindow(QWidget* parent, std::function<void(QPoint)> moved, std::function<void()> closed)
        : QWidget(parent, Qt::Tool), moved_(std::move(moved)), closed_(std::move(closed)) {}

protected:
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        if (isVisible() && moved_)
            moved_(pos());
    }
    // The close box closes the palette in the program, which hides it (and says so for the
    // graph that asked for it), rather than only on the screen.
    void closeEvent(QCloseEvent* event) override {
        if (closed_)
            closed_();
        QWidget::closeEvent(event);
    }

private:
    std::function<void(QPoint)> moved_;
    std::function<void()> closed_;
};

bool sameMenus(const std::vector<front::MenuEntry>& a, const std::vector<front::MenuEntry>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].text != b[i].text || a[i].separator != b[i].separator ||
            !sameMenus(a[i].items, b[i].items))
            return false;
    return true;
}

// A menu text without its access-key marks and accelerator hint: the label of a toolbar button.
QString plainLabel(const std::string& text) {
    QString label = QString::fromStdString(text);
    label = label.left(label.indexOf('\t') < 0 ? label.size() : label.indexOf('\t'));
    label.remove('&');
    if (label.endsWith("..."))
        label.chop(3);
    return label;
}

// The Window menu's commands that arrange the windows, and its list of windows (the model's
// placeholder items from the first window's id on).
enum : uint32_t {
    kCascade = 45010,
    kTile = 45015,
    kMinimizeAll = 45020,
    kRestoreIcons = 45025,
    kFirstWindowItem = 0xFF00,
    kMoreWindows = 0xFEFF,
};

// The commands that act inside a cell being typed in (Delete, Copy, Cut, Paste, Select All,
// Undo), and the one that always passes, by the values the program uses.
bool actsInsideTheEditor(uint32_t id) {
    return id == 42015 || id == 48702 || id == 57634 || id == 57635 || id == 57637 || id == 57642 ||
           id == 57643;
}

// Separators with no shown entry after them are hidden (the entry they led to is hidden or gone).
void hideTrailingSeparators(QMenu* menu) {
    const QList<QAction*> actions = menu->actions();
    for (auto it = actions.rbegin(); it != actions.rend() && !((*it)->isVisible() && !(*it)->isSeparator());
         ++it)
        if ((*it)->isSeparator())
            (*it)->setVisible(false);
}

// The system-menu entry that closes a child window (the one with the standard close keys), or
// null.
QAction* systemMenuClose(QMdiSubWindow* sub) {
    QMenu* menu = sub->systemMenu();
    const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    if (menu == nullptr || closeKeys.isEmpty())
        return nullptr;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->shortcuts() == closeKeys)
            return action;
    return nullptr;
}

// A window the user may not close (the project manager): its title bar has no close box and its
// system menu no Close entry, nor the separator that stood before it.
void makeUnclosable(QMdiSubWindow* sub) {
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    if (QMenu* menu = sub->systemMenu())
        hideTrailingSeparators(menu);
}

// The session window keeps its close box (which minimises it), but its system menu offers no
// Close: the entry (the one with the standard close keys) is taken out with its separator.
void dropSystemMenuClose(QMdiSubWindow* sub) {
    QMenu* menu = sub->systemMenu();
    if (menu == nullptr)
        return;
    if (QAction* close = systemMenuClose(sub))
        menu->removeAction(close);
    hideTrailingSeparators(menu);
}

// True when a point of a child window (in its coordinates) lies on its caption's system-menu icon.
bool onSystemMenuIcon(const QMdiSubWindow& sub, const QPoint& at) {
    const QStyleOptionTitleBar option = captionOption(sub);
    return sub.style()
        ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarSysMenu, &sub)
        .contains(at);
}

} // namespace

QStyleOptionTitleBar captionOption(const QMdiSubWindow& frame) {
    QStyleOptionTitleBar option;
    option.initFrom(&frame);
    option.text = frame.windowTitle();
    option.icon = frame.windowIcon();
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = frame.windowFlags();
    option.titleBarState = static_cast<int>(frame.windowState());
    const int height = frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &frame);
    // The frame's border lies around the caption (none when the style draws no frame).
    const int border = frame.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &frame);
    option.rect = QRect(border, border, frame.width() - 2 * border, height - border);
    return option;
}

MainWindow::MainWindow(front::WindowModelAccess& model) : model_(model) {
    setObjectName("mainFrame");
    mdi_ = new QMdiArea(this);
    // Windows that reach past the area (the main window made smaller) are scrolled to.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    // Graph windows placed before the area had its size go where they belong once it has one.
    mdi_->installEventFilter(this);
    setAcceptDrops(true);
    session_ = new SessionWidget(model_);
    session_->onEnter = [this] { freshWindows_.clear(); };
    if (model_.sessionWindowShown()) {
        QMdiSubWindow* sub = mdi_->addSubWindow(session_);
        sub->setObjectName("sessionWindow");
        sub->setWindowTitle(QString::fromStdString(model_.sessionTitle()));
        // The session window is never closed: its close box minimises it (eventFilter), and its
        // system menu has no Close.
        dropSystemMenuClose(sub);
        sub->setGeometry(0, 0, 860, 260);
        sub->show();
        sessionWindow_ = sub;
        sub->installEventFilter(this);
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this, sub](Qt::WindowStates, Qt::WindowStates) { childMoved(sub); });
    } else {
        // The session still draws its text on the widget's canvas, which is never shown.
        session_->setParent(this);
        session_->hide();
    }
    // The model learns which window the user made active once the windows are done changing
    // (queued: a window may be activated while the windows show the model's state).
    connect(
        mdi_, &QMdiArea::subWindowActivated, this,
        [this](QMdiSubWindow* window) {
            front::FrameModelAccess* frames = model_.frames();
            if (window == nullptr || frames == nullptr || window != mdi_->activeSubWindow())
                return;
            const QVariant graph = window->property("graph");
            if (graph.isValid())
                frames->windowActivated(front::FrameModelAccess::kActivatedGraph, graph.toUInt());
            else
                frames->windowActivated(window == sessionWindow_ ? front::FrameModelAccess::kActivatedSession
                                                                 : front::FrameModelAccess::kActivatedOther,
                                        0);
        },
        Qt::QueuedConnection);
    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);
    // Tall enough for the session window and a worksheet window below it (the window area shows
    // scroll bars when a window reaches past it).
    resize(900, 648);
    refresh();
    started_ = true;
    session_->setFocus();
}

QString MainWindow::commandLabel(uint32_t id) const {
    const auto it = labels_.find(id);
    return it != labels_.end() ? it->second : QString::number(id);
}

void MainWindow::fillMenu(QMenu* menu, const std::vector<front::MenuEntry>& entries) {
    for (const front::MenuEntry& entry : entries) {
        if (entry.separator) {
            menu->addSeparator();
        } else if (!entry.items.empty()) {
            QMenu* sub = menu->addMenu(QString::fromStdString(entry.text));
            fillMenu(sub, entry.items);
            connect(sub, &QMenu::aboutToShow, this, [this, sub] { updateMenuStates(sub); });
        } else {
            if (entry.id >= kFirstWindowItem) {
                // The list of windows is made as the menu opens.
                if (!menu->property("windowList").toBool()) {
                    menu->setProperty("windowList", true);
                    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillWindowList(menu); });
                }
                continue;
            }
            QAction* action = menu->addAction(QString::fromStdString(entry.text));
            const uint32_t id = entry.id;
            action->setData(id);
            labels_[id] = plainLabel(entry.text);
            connect(action, &QAction::triggered, this, [this, id] { command(id); });
        }
    }
}

void MainWindow::updateMenuStates(QMenu* menu) {
    applyMenuStates(menu);
    // An update handler may change the items of its menu (the File menu lists the recent files
    // as it opens): a menu of the menu bar then takes the program's items before it shows.
    const QList<QAction*> tops = menuBar()->actions();
    for (qsizetype k = 0; k < tops.size(); ++k) {
        if (tops[k]->menu() != menu)
            continue;
        std::vector<front::MenuEntry> menus = model_.menuBar();
        const std::size_t at = static_cast<std::size_t>(k);
        if (menus.size() != menus_.size() || at >= menus.size() ||
            sameMenus(menus[at].items, menus_[at].items))
            return;
        menu->clear();
        fillMenu(menu, menus[at].items);
        menus_[at] = std::move(menus[at]);
        applyMenuStates(menu);
        return;
    }
}

void MainWindow::applyMenuStates(QMenu* menu) {
    // The update handlers decide each item's state as the menu opens.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu() != nullptr || !action->data().isValid())
            continue;
        const front::CommandState state = model_.commandState(action->data().toUInt());
        action->setEnabled(state.enabled);
        action->setCheckable(state.checked || state.radio);
        action->setChecked(state.checked);
        if (state.hasText)
            action->setText(QString::fromStdString(state.text));
    }
}

void MainWindow::buildMenus(const std::vector<front::MenuEntry>& entries) {
    menuBar()->clear();
    labels_.clear();
    for (const front::MenuEntry& entry : entries) {
        if (entry.items.empty() && !entry.separator) {
            QAction* action = menuBar()->addAction(QString::fromStdString(entry.text));
            const uint32_t id = entry.id;
            connect(action, &QAction::triggered, this, [this, id] { runMenuCommand(id); });
            continue;
        }
        QMenu* menu = menuBar()->addMenu(QString::fromStdString(entry.text));
        fillMenu(menu, entry.items);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenuStates(menu); });
    }
}

void MainWindow::buildToolbars(const std::vector<front::ToolbarSpec>& bars) {
    // Each bar is made once and kept, by its title: a bar that comes and goes with a window (the
    // optimization plot's) is hidden meanwhile, and the others keep their places and buttons. A
    // bar is never deleted here: the click on one of its buttons may be what changed the bars.
    std::vector<QToolBar*> shown;
    for (const front::ToolbarSpec& spec : bars) {
        const QString title = QString::fromStdString(spec.title);
        const auto kept = std::find_if(toolbars_.begin(), toolbars_.end(),
                                       [&title](const QToolBar* bar) { return bar->objectName() == title; });
        QToolBar* bar = kept != toolbars_.end() ? *kept : nullptr;
        if (bar == nullptr) {
            bar = addToolBar(title);
            ++toolbarsMade_;
            bar->setObjectName(title);
            toolbars_.push_back(bar);
        }
        shown.push_back(bar);
    }
    for (QToolBar* bar : toolbars_)
        if (std::find(shown.begin(), shown.end(), bar) == shown.end())
            bar->setVisible(false);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        QToolBar* bar = shown[i];
        const front::ToolbarSpec& spec = bars[i];
        // Rebuilt only when the buttons changed (a window of another kind became active).
        std::vector<uint32_t> shown;
        for (QAction* action : bar->actions())
            shown.push_back(action->isSeparator() ? 0 : action->data().toUInt());
        const bool rebuilt = shown != spec.commands;
        if (rebuilt) {
            bar->clear();
            for (uint32_t id : spec.commands) {
                if (id == 0) {
                    bar->addSeparator();
                    continue;
                }
                // The button shows its picture (its text when it has none) and its tooltip.
                const QIcon icon = toolbarIcon(id);
                const QString label = commandLabel(id);
                // A number stands for a command the menus do not name: a picture shows it alone.
                const bool named = label != QString::number(id);
                QAction* action =
                    icon.isNull() ? bar->addAction(label) : bar->addAction(icon, named ? label : QString());
                action->setData(id);
                connect(action, &QAction::triggered, this, [this, id] { command(id); });
            }
        }
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            const front::CommandState state = model_.commandState(action->data().toUInt());
            action->setEnabled(state.enabled);
            // A button that is checked (the active window's, a graph's mode) shows pressed.
            action->setCheckable(state.checked || state.radio);
            action->setChecked(state.checked);
            const QString tip = QString::fromStdString(state.tip);
            if (!tip.isEmpty()) {
                if (action->toolTip() != tip)
                    action->setToolTip(tip);
                if (action->icon().isNull() && action->text() == QString::number(action->data().toUInt()))
                    action->setText(tip);
            }
        }
        bar->setVisible(spec.visible);
        // The new buttons are laid out now: a bar refilled while it was hidden, or at the size it
        // had, kept them all hidden (the layout is redone only when asked for).
        if (rebuilt && spec.visible)
            if (QLayout* layout = bar->layout()) {
                layout->invalidate();
                layout->activate();
            }
    }
}

void MainWindow::refresh() {
    const QString title = QString::fromStdString(model_.frameTitle());
    if (windowTitle() != title)
        setWindowTitle(title);
    std::vector<front::MenuEntry> menus = model_.menuBar();
    if (!sameMenus(menus, menus_)) {
        buildMenus(menus);
        menus_ = std::move(menus);
    }
    buildToolbars(model_.toolbars());
    const QString status = QString::fromStdString(model_.statusText());
    if (status_->text() != status)
        status_->setText(status);
    // The program's placements first: opening new windows below may move these (an MDI area
    // hands its maximised state to the window activated), and those moves are the windows' own.
    syncChildPlacements(false);
    syncGrids();
    syncGraphs();
    syncControls();
    syncToolWindows();
    syncModelessDialogs();
    syncChildPlacements(true);
    applySessionActivation();
    arranged_ = false;
}

void MainWindow::tellFrameMargins() {
    front::FrameModelAccess* frames = model_.frames();
    if (frames == nullptr)
        return;
    // Measured on a window shown normal with the title bar every window inside the main window
    // has (the session window's; a graph window's in the graph editor).
    QMdiSubWindow* measured = sessionWindow_;
    if (measured == nullptr || !measured->isVisible() || measured->isMinimized() || measured->isMaximized())
        for (const auto& [graph, sub] : graphs_)
            if (sub->isVisible() && !sub->isMinimized() && !sub->isMaximized()) {
                measured = sub;
                break;
            }
    if (measured == nullptr || !measured->isVisible() || measured->isMinimized() || measured->isMaximized())
        return;
    const QMargins margins = measured->contentsMargins();
    if (margins.top() > 0 && margins != toldMargins_) {
        toldMargins_ = margins;
        frames->childFrameMargins(margins.left(), margins.top(), margins.right(), margins.bottom());
    }
}

void MainWindow::syncChildPlacements(bool gridsSynced) {
    front::FrameModelAccess* frames = model_.frames();
    if (frames == nullptr)
        return;
    tellFrameMargins();
    if (sessionWindow_ != nullptr) {
        sessionWindow_->setProperty("frame", frames->sessionFrame());
        syncChildPlacement(sessionWindow_, frames->sessionFrame());
    }
    for (auto& [id, child] : controls_)
        syncChildPlacement(child.window, id);
    for (auto& [graph, sub] : graphs_)
        if (const uint32_t frame = sub->property("frame").toUInt(); frame != 0)
            syncChildPlacement(sub, frame);
    // the back one first, so that the one the model has in front ends in front (a graph put into
    // the browse place before the one it replaces there goes back to its own place)
    std::vector<std::pair<int32_t, QPointer<QMdiSubWindow>>> order;
    for (const auto& [sub, frame] : placedGraphs_)
        if (sub != nullptr)
            order.emplace_back(frames->childStackPosition(frame), sub);
    placedGraphs_.clear();
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [position, sub] : order)
        if (sub != nullptr)
            sub->raise();
    followRestacking(gridsSynced);
}

void MainWindow::followRestacking(bool withGrids) {
    front::FrameModelAccess* frames = model_.frames();
    if (frames == nullptr)
        return;
    // The frames the windows show, by the model's order from the front, and the place of the
    // backmost one the program restacked since the last look (a frame seen the first time keeps
    // the place the windows gave it).
    std::vector<std::pair<int32_t, QMdiSubWindow*>> shown;
    int32_t deepest = -1;
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        const uint32_t frame = sub->property("frame").toUInt();
        if (frame == 0 || !sub->isVisible() || (!withGrids && sub->property("grid").isValid()))
            continue;
        const int32_t position = frames->childStackPosition(frame);
        const uint64_t restacked = frames->childRestacked(frame);
        const auto known = restacks_.find(frame);
        if (known != restacks_.end() && known->second != restacked)
            deepest = std::max(deepest, position);
        restacks_[frame] = restacked;
        if (position >= 0)
            shown.emplace_back(position, sub);
    }
    if (deepest < 0)
        return;
    // That frame and the ones in front of it come to the front of the screen in the model's
    // order (a graph brought forward stays behind the project manager that brought it), the
    // back one raised first; the windows behind it keep their order.
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [position, sub] : shown)
        if (position <= deepest)
            sub->raise();
}

front::FrameModelAccess::ChildPlacement
MainWindow::shownPlacement(QMdiSubWindow* sub, front::FrameModelAccess::ChildPlacement p) const {
    p.show = sub->isMinimized() ? 1 : sub->isMaximized() ? 2 : 0;
    if (p.show == 0 || p.right <= p.left || p.bottom <= p.top) {
        const QRect r = sub->geometry();
        p.left = r.left();
        p.top = r.top();
        p.right = r.left() + r.width();
        p.bottom = r.top() + r.height();
    }
    return p;
}

void MainWindow::syncChildPlacement(QMdiSubWindow* sub, uint32_t frame) {
    front::FrameModelAccess* frames = model_.frames();
    front::FrameModelAccess::ChildPlacement wanted;
    if (frames == nullptr || sub == nullptr || frame == 0 || !frames->childPlacement(frame, wanted))
        return;
    ChildSync& sync = childSync_[frame];
    // A frame the window layout preferences placed is first shown there.
    if (!sync.known && !arranged_ && frames->childPlacementSaved(frame)) {
        sync.known = true;
        sync.last = front::FrameModelAccess::ChildPlacement{-1, 0, 0, 0, 0};
    }
    if (!sync.known || arranged_) {
        // A minimised or maximised window keeps the model's normal rectangle.
        sync.known = true;
        sync.last = shownPlacement(sub, wanted);
        if (!(sync.last == wanted))
            frames->childPlaced(frame, sync.last);
        return;
    }
    if (wanted == sync.last)
        return;
    placing_ = true;
    if (sub->isMinimized() || sub->isMaximized())
        sub->showNormal();
    sub->setGeometry(wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top);
    if (wanted.show == 1)
        sub->showMinimized();
    else if (wanted.show == 2)
        sub->showMaximized();
    // A graph the program placed is to be seen there (beside the browsing project manager),
    // raised after the pass in the order the model stacks the graphs placed in it.
    if (sub->property("graph").isValid() && wanted.show != 1)
        placedGraphs_.emplace_back(sub, frame);
    placing_ = false;
    sync.last = wanted;
}

void MainWindow::childMoved(QMdiSubWindow* sub) {
    front::FrameModelAccess* frames = model_.frames();
    if (placing_ || frames == nullptr || !sub->property("frame").isValid())
        return;
    const uint32_t frame = sub->property("frame").toUInt();
    const auto it = childSync_.find(frame);
    if (frame == 0 || it == childSync_.end() || !it->second.known)
        return;
    const front::FrameModelAccess::ChildPlacement now = shownPlacement(sub, it->second.last);
    if (now == it->second.last)
        return;
    it->second.last = now;
    frames->childPlaced(frame, now);
}

void MainWindow::applySessionActivation() {
    front::FrameModelAccess* frames = model_.frames();
    if (frames == nullptr)
        return;
    // A graph the program brought to the front.
    uint32_t frame = 0;
    if (const uint32_t request = frames->frontRequest(frame); request != frontRequest_) {
        frontRequest_ = request;
        for (auto& [graph, sub] : graphs_)
            if (frame != 0 && sub->property("frame").toUInt() == frame) {
                if (sub->isMinimized())
                    sub->showNormal();
                mdi_->setActiveSubWindow(sub);
                sub->raise();
                sub->widget()->setFocus();
            }
    }
    if (sessionWindow_ == nullptr)
        return;
    const uint32_t asked = frames->sessionActivation();
    if (asked == sessionActivation_)
        return;
    sessionActivation_ = asked;
    // A graph window the program made active after it brought the session window forward (its
    // graph completed after the command's first errors) stays the active one.
    if (const uint32_t active = frames->activeFrame(); active != 0)
        for (const auto& [graph, sub] : graphs_)
            if (sub->property("frame").toUInt() == active && mdi_->activeSubWindow() == sub)
                return;
    if (sessionWindow_->isMinimized())
        sessionWindow_->showNormal();
    sessionWindow_->show();
    mdi_->setActiveSubWindow(sessionWindow_);
    sessionWindow_->raise();
    session_->setFocus();
    for (const QPointer<QMdiSubWindow>& fresh : freshWindows_)
        if (fresh != nullptr)
            fresh->raise();
}

void MainWindow::command(uint32_t id) {
    switch (id) {
    case kCascade:
        cascade();
        break;
    case kTile:
        mdi_->tileSubWindows();
        break;
    case kMinimizeAll:
        for (QMdiSubWindow* sub : mdi_->subWindowList())
            sub->showMinimized();
        break;
    case kRestoreIcons:
        for (QMdiSubWindow* sub : mdi_->subWindowList())
            if (sub->isMinimized())
                sub->showNormal();
        break;
    default:
        break;
    }
    // The model arranges its own windows too: where they went here is what it keeps.
    if (id == kCascade || id == kTile || id == kMinimizeAll || id == kRestoreIcons)
        arranged_ = true;
    runMenuCommand(id);
}

void MainWindow::runMenuCommand(uint32_t id) {
    // A cell being typed in is stored first, as the program ends its own cell editing before a
    // command, so that the command sees the value (the current cell then moves as after Enter);
    // a value the worksheet refuses drops the command (the editor stays open with the message).
    if (GridWidget* grid = currentGrid();
        grid != nullptr && !actsInsideTheEditor(id) && !grid->commitOpenEdit())
        return;
    const Qt::KeyboardModifiers keys =
        heldForCommand_ ? *heldForCommand_ : QGuiApplication::queryKeyboardModifiers();
    heldForCommand_.reset();
    model_.commandKeys((keys & Qt::ShiftModifier) != 0, (keys & Qt::ControlModifier) != 0);
    model_.runCommand(id);
}

void MainWindow::cascade() {
    // The shown windows, each a title bar's height right of and below the one before, all of one
    // size that leaves room for the steps (at least two thirds of the area each way); the
    // window in front stays in front.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && !sub->isMinimized())
            windows.append(sub);
    if (windows.isEmpty())
        return;
    const QRect area = mdi_->viewport()->rect();
    const int step = std::max(16, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4);
    const int steps = static_cast<int>(windows.size()) - 1;
    const int width = std::max(area.width() * 2 / 3, area.width() - step * steps);
    const int height = std::max(area.height() * 2 / 3, area.height() - step * steps);
    int offset = 0;
    for (QMdiSubWindow* sub : windows) {
        if (sub->isMaximized())
            sub->showNormal();
        // Past the room left, the steps start again from the top left.
        if (offset + width > area.width() || offset + height > area.height())
            offset = 0;
        sub->setGeometry(offset, offset, width, height);
        sub->raise();
        offset += step;
    }
}

QList<QMdiSubWindow*> MainWindow::childWindows() const {
    return mdi_->subWindowList(QMdiArea::CreationOrder);
}

QList<QMdiSubWindow*> MainWindow::menuWindows() const {
    QList<QMdiSubWindow*> shown;
    const QList<QMdiSubWindow*> stacked = mdi_->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
        if ((*it)->isVisible() || (*it)->isMinimized())
            shown.append(*it);
    // The project manager, then the session window, move to the front.
    front::FrameModelAccess* frames = model_.frames();
    const uint32_t projectManager = frames != nullptr ? frames->projectManagerFrame() : 0;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (projectManager != 0 && shown[i] != sessionWindow_ &&
            shown[i]->property("frame").toUInt() == projectManager) {
            shown.move(i, 0);
            break;
        }
    if (const qsizetype at = shown.indexOf(sessionWindow_); at > 0)
        shown.move(at, 0);
    return shown;
}

void MainWindow::activateChosen(QMdiSubWindow* sub) {
    if (sub == nullptr || !mdi_->subWindowList().contains(sub))
        return;
    if (sub->isMinimized())
        sub->showNormal();
    mdi_->setActiveSubWindow(sub);
    sub->widget()->setFocus();
    tellChosen(sub);
}

void MainWindow::tellChosen(QMdiSubWindow* sub) {
    // The program learns of the window chosen as of one clicked into (its worksheet made current,
    // its frame the one the commands go to), also when the focus does not reach its contents.
    front::FrameModelAccess* frames = model_.frames();
    if (const QVariant grid = sub->property("grid"); grid.isValid())
        model_.gridActivated(grid.toUInt());
    else if (const QVariant frame = sub->property("frame");
             frames != nullptr && frame.isValid() && sub->property("graph").isNull() && sub != sessionWindow_)
        frames->windowActivated(front::FrameModelAccess::kActivatedOther, frame.toUInt());
}

void MainWindow::fillWindowList(QMenu* menu) {
    for (QAction* action : menu->actions())
        if (action->property("windowItem").toBool())
            delete action;
    // The first nine windows, then the dialog that lists them all when there are nine or more.
    const QList<QMdiSubWindow*> windows = menuWindows();
    for (qsizetype i = 0; i < windows.size() && i < 9; ++i) {
        QMdiSubWindow* sub = windows[i];
        const std::string label =
            model_.windowMenuItem(static_cast<int32_t>(i + 1), sub->windowTitle().toStdString());
        QAction* action = menu->addAction(QString::fromStdString(label));
        action->setProperty("windowItem", true);
        action->setCheckable(true);
        action->setChecked(sub == mdi_->activeSubWindow());
        const QPointer<QMdiSubWindow> chosen = sub;
        connect(action, &QAction::triggered, this, [this, chosen] { activateChosen(chosen); });
    }
    if (windows.size() >= 9) {
        QAction* more = menu->addAction(QString::fromStdString(model_.windowMenuItem(0, std::string())));
        more->setProperty("windowItem", true);
        more->setData(kMoreWindows);
        connect(more, &QAction::triggered, this, [this] { runMenuCommand(kMoreWindows); });
    }
}

void MainWindow::syncGraphs() {
    const std::vector<front::GraphWindowSpec> shown = model_.graphWindows();
    for (auto it = graphs_.begin(); it != graphs_.end();) {
        const bool kept = std::any_of(shown.begin(), shown.end(), [&](const front::GraphWindowSpec& spec) {
            return spec.graph == it->first;
        });
        if (kept) {
            ++it;
            continue;
        }
        if (const uint32_t frame = it->second->property("frame").toUInt(); frame != 0)
            childSync_.erase(frame);
        mdi_->removeSubWindow(it->second);
        it->second->deleteLater();
        it = graphs_.erase(it);
    }
    QMdiSubWindow* added = nullptr; // the newest graph window made here
    for (const front::GraphWindowSpec& spec : shown) {
        if (const auto it = graphs_.find(spec.graph); it != graphs_.end()) {
            // A renamed graph's window takes its new title.
            const QString title = QString::fromStdString(spec.title);
            if (it->second->windowTitle() != title)
                it->second->setWindowTitle(title);
            // A graph that became a response-optimizer plot fills its window from now on.
            if (spec.fillsWindow && !it->second->property("fills").toBool()) {
                it->second->setProperty("fills", true);
                if (auto* graph = dynamic_cast<GraphWidget*>(it->second->widget())) {
                    graph->setAspect(0);
                    graph->redraw();
                }
            }
            // A graph changed by a command (not by the mouse in its window) is drawn again.
            if (it->second->property("version").toULongLong() != spec.version) {
                it->second->setProperty("version", QVariant::fromValue<qulonglong>(spec.version));
                if (auto* graph = dynamic_cast<GraphWidget*>(it->second->widget()))
                    graph->redraw();
            }
            continue;
        }
        auto* graph = new GraphWidget(model_, spec.graph);
        QMdiSubWindow* sub = mdi_->addSubWindow(graph);
        sub->setObjectName(QString("graphWindow%1").arg(spec.graph));
        // the system menu's button shows the kind of window, not the toolkit's own emblem
        sub->setWindowIcon(QIcon(":/icons/graphs-folder.svg"));
        sub->setProperty("graph", spec.graph);
        sub->setProperty("version", QVariant::fromValue<qulonglong>(spec.version));
        // The model's frame of the graph follows the window, and the window the model's
        // placements (syncChildPlacements).
        if (spec.frame != 0) {
            sub->setProperty("frame", spec.frame);
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this, sub](Qt::WindowStates, Qt::WindowStates) { childMoved(sub); });
        }
        // The close box asks the model, which owns the graph: the window goes when the graph
        // goes (the next refresh).
        sub->installEventFilter(this);
        graph->installEventFilter(this);
        sub->setWindowTitle(QString::fromStdString(spec.title));
        const double aspect = spec.aspect > 0.1 && spec.aspect < 10 ? spec.aspect : 0.75;
        sub->setProperty("aspect", aspect);
        graph->setAspect(spec.fillsWindow ? 0 : aspect);
        sub->setProperty("fills", spec.fillsWindow);
        const int index = static_cast<int>(graphs_.size());
        sub->setProperty("index", index);
        front::FrameModelAccess* frames = model_.frames();
        front::FrameModelAccess::ChildPlacement placed;
        if (spec.frame != 0 && frames != nullptr && frames->childPlacement(spec.frame, placed) &&
            placed.right > placed.left && placed.bottom > placed.top) {
            // Where the program placed the graph's frame: the cascade of new graph windows
            // (each a title bar further right and down, back at the edge of the window area
            // they would pass), from the place the window layout preferences saved.
            sub->setGeometry(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top);
            if (placed.show == 2)
                sub->showMaximized();
            else
                sub->show();
        } else {
            // Until the area has been laid out its size is not the window's: the graph is placed
            // again when the area gets its size.
            if (!mdi_->isVisible() || mdi_->width() < 200 || mdi_->height() < 150)
                unplacedGraphs_.emplace_back(sub);
            sub->setGeometry(newGraphPlace(mdi_->size(), aspect, index));
            sub->show();
        }
        graphs_.emplace(spec.graph, sub);
        freshWindows_.emplace_back(sub);
        added = sub;
    }
    if (added == nullptr)
        return;
    // A graph window becomes the active window once its graph is complete, as the program
    // activates its frame then; one the program left behind another (the session window brought
    // forward by the command's errors) shows in front of it while the other keeps the keyboard.
    front::FrameModelAccess* frames = model_.frames();
    const uint32_t frame = added->property("frame").toUInt();
    if (sessionWindow_ == nullptr || (frames != nullptr && frame != 0 && frames->activeFrame() == frame)) {
        mdi_->setActiveSubWindow(added);
        added->raise();
        added->widget()->setFocus();
    } else {
        mdi_->setActiveSubWindow(sessionWindow_);
        session_->setFocus();
        added->raise();
    }
}

namespace {

// The smallest graph window placed in the room beside or below the session window: one smaller
// would not be read, and goes over the session window instead.
constexpr int kLeastGraphWidth = 320, kLeastGraphHeight = 240;
constexpr int kCascadeStep = 24;

// A graph window of `aspect` (height over width, without the 30 pixels of its title bar) as wide
// as `width` at most, inside `room` less an 8-pixel edge and `slack` pixels each way for the
// windows cascading after it; empty when it would be smaller than the least.
QSize graphSizeIn(const QRect& room, int width, double aspect, int slack) {
    width = std::min(width, room.width() - 16 - slack);
    int height = static_cast<int>(width * aspect) + 30;
    if (height > room.height() - 16 - slack) {
        height = room.height() - 16 - slack;
        width = static_cast<int>((height - 30) / aspect);
    }
    if (width < kLeastGraphWidth || height < kLeastGraphHeight)
        return {};
    return {width, height};
}

} // namespace

QRect MainWindow::newGraphPlace(const QSize& area, double aspect, int index) const {
    // Beside or below the session window when the area has room for a graph there (the larger
    // place of the two), so that the session's output stays in sight; each later graph cascades
    // down and to the left inside that room, along its one free side when the room is too tight
    // for both.
    const bool session = sessionWindow_ != nullptr && sessionWindow_->isVisible() &&
                         !sessionWindow_->isMinimized() && !sessionWindow_->isMaximized();
    if (session) {
        const QRect s = sessionWindow_->geometry();
        const int half = std::max(kLeastGraphWidth, area.width() / 2);
        const QRect rooms[] = {QRect(QPoint(s.right() + 1, 0), QPoint(area.width() - 1, area.height() - 1)),
                               QRect(QPoint(0, s.bottom() + 1), QPoint(area.width() - 1, area.height() - 1))};
        QRect best;
        for (const QRect& room : rooms) {
            if (room.width() <= 0 || room.height() <= 0)
                continue;
            int stepX = kCascadeStep, stepY = kCascadeStep;
            QSize size = graphSizeIn(room, half, aspect, 2 * kCascadeStep);
            if (size.isEmpty()) {
                size = graphSizeIn(room, half, aspect, 0);
                if (size.isEmpty())
                    continue;
                // the room's tight side takes no steps
                const int slackX = room.width() - 16 - size.width(),
                          slackY = room.height() - 16 - size.height();
                (slackX >= slackY ? stepY : stepX) = 0;
            }
            const int slackX = room.width() - 16 - size.width(), slackY = room.height() - 16 - size.height();
            const int fitting = std::min(stepX > 0 ? slackX / stepX : 8, stepY > 0 ? slackY / stepY : 8);
            const int step = index % std::clamp(fitting + 1, 1, 8);
            const QRect place(room.right() - 7 - size.width() - step * stepX + 1,
                              room.top() + 8 + step * stepY, size.width(), size.height());
            if (place.width() * place.height() > best.width() * best.height())
                best = place;
        }
        if (!best.isEmpty())
            return best;
    }
    // Without room beside the session window a graph window is half as wide as the area, at its
    // top right; without the session window (the graph editor) two thirds, from the top left.
    // Each later one cascades.
    const bool editor = sessionWindow_ == nullptr;
    const int offset = kCascadeStep * (index % 8);
    int width = std::max(240, editor ? area.width() * 2 / 3 : area.width() / 2);
    int height = static_cast<int>(width * aspect) + 30;
    // The window fits the area: a tall graph is made narrower rather than cut off.
    const int room = area.height() - 16 - offset;
    if (room > 100 && height > room) {
        height = room;
        width = std::max(120, static_cast<int>((height - 30) / aspect));
    }
    int left = editor ? 8 + offset : area.width() - width - 8 - offset;
    left = std::max(0, std::min(left, area.width() - width));
    return QRect(left, 8 + offset, width, height);
}

void MainWindow::fillToolWindow(QWidget& tool, uint32_t id, const front::DialogSpec& spec) {
    auto* layout = new QGridLayout(&tool);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    int next = 0; // the row of a button without a place of its own
    for (const front::ControlSpec& control : spec.controls) {
        if (control.kind != 0) // buttons only: a palette is made of buttons
            continue;
        const QString text = QString::fromStdString(control.text);
        const QIcon icon = paletteIcon(control.id);
        // A button with a picture shows it alone; its text is its tooltip.
        auto* button = new QPushButton(icon.isNull() ? text : QString(), &tool);
        button->setObjectName(QString("control%1").arg(control.id));
        button->setFocusPolicy(Qt::NoFocus); // the graph keeps the keyboard
        button->setToolTip(text);
        button->setAccessibleName(text);
        if (!icon.isNull()) {
            button->setIcon(icon);
            button->setIconSize(QSize(24, 24));
            button->setFixedSize(32, 32);
        }
        const uint32_t buttonId = control.id;
        connect(button, &QPushButton::clicked, this, [this, id, buttonId] {
            model_.dialogButton(id, {}, buttonId);
            refresh();
        });
        if (paletteRow(control.id) >= 0)
            layout->addWidget(button, paletteRow(control.id), paletteColumn(control.id));
        else
            layout->addWidget(button, next++, 0);
    }
    // Wide enough for the palette's whole title.
    tool.setMinimumWidth(QFontMetrics(font()).horizontalAdvance(tool.windowTitle()) + 80);
}

void MainWindow::syncToolWindows() {
    const std::vector<uint32_t> shown = model_.toolWindows();
    for (auto it = tools_.begin(); it != tools_.end();) {
        if (std::find(shown.begin(), shown.end(), it->first) == shown.end()) {
            it->second->deleteLater();
            it = tools_.erase(it);
        } else {
            ++it;
        }
    }
    for (const uint32_t id : shown) {
        const front::DialogSpec spec = model_.dialogSpec(id);
        auto it = tools_.find(id);
        if (it == tools_.end()) {
            // The program's own rectangle of the palette: its size there goes with each move told.
            const int modelWidth = spec.placeRight - spec.placeLeft,
                      modelHeight = spec.placeBottom - spec.placeTop;
            const bool placed = spec.keepsPlace && modelWidth > 0 && modelHeight > 0;
            auto* tool = new ToolWindow(
                this,
                [this, id, modelWidth, modelHeight](QPoint at) {
                    if (modelWidth > 0 && modelHeight > 0)
                        model_.dialogPlaced(id, at.x(), at.y(), at.x() + modelWidth, at.y() + modelHeight);
                },
                [this, id] {
                    model_.toolWindowClosed(id);
                    refresh();
                });
            tool->setObjectName(QString("toolWindow%1").arg(id));
            tool->setWindowTitle(QString::fromStdString(spec.caption));
            fillToolWindow(*tool, id, spec);
            tool->adjustSize();
            if (placed) {
                // Where the program keeps the palette (its saved place, which the program has
                // brought onto the screen); the window, larger than the program's rectangle, is
                // kept on it whole.
                QPoint at(spec.placeLeft, spec.placeTop);
                if (const QScreen* screen = QGuiApplication::screenAt(at) != nullptr
                                                ? QGuiApplication::screenAt(at)
                                                : QGuiApplication::primaryScreen();
                    screen != nullptr) {
                    const QRect area = screen->availableGeometry();
                    const QSize size = tool->frameGeometry().size();
                    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
                    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height())));
                }
                tool->move(at);
            } else {
                // Palettes stand at the main window's right edge, one below the other.
                int below = 60;
                for (const auto& [other, shownTool] : tools_)
                    below = std::max(below, mapFromGlobal(shownTool->frameGeometry().bottomLeft()).y() + 8);
                tool->move(mapToGlobal(QPoint(width() - tool->width() - 40, below)));
            }
            tool->show();
            it = tools_.emplace(id, tool).first;
        }
        for (const front::ControlSpec& control : spec.controls) {
            if (control.kind != 0)
                continue;
            if (auto* button = it->second->findChild<QPushButton*>(QString("control%1").arg(control.id))) {
                button->setEnabled(control.enabled);
                button->setVisible(control.visible);
                // A pressed button of the palette (the current tool) shows pressed.
                if (control.checked)
                    button->setCheckable(true);
                if (button->isCheckable())
                    button->setChecked(control.checked);
            }
        }
    }
}

void MainWindow::syncModelessDialogs() {
    const std::vector<uint32_t> shown = model_.modelessDialogs();
    for (auto it = modeless_.begin(); it != modeless_.end();) {
        if (std::find(shown.begin(), shown.end(), it->first) == shown.end()) {
            it->second->hide();
            it->second->deleteLater();
            it = modeless_.erase(it);
        } else {
            ++it;
        }
    }
    for (const uint32_t id : shown) {
        if (const auto it = modeless_.find(id); it != modeless_.end()) {
            refreshModelessDialog(it->second);
            continue;
        }
        const front::DialogSpec spec = model_.dialogSpec(id);
        QDialog* dialog = createModelessDialog(this, model_, id, spec);
        dialog->setObjectName(QString("modelessDialog%1").arg(id));
        // Ended by the model (Close, or a press that opened another in its place): it goes now.
        connect(dialog, &QDialog::finished, this, [this, id] {
            const auto it = modeless_.find(id);
            if (it == modeless_.end())
                return;
            it->second->deleteLater();
            modeless_.erase(it);
        });
        modeless_.emplace(id, dialog);
        if (modelessShown_)
            modelessShown_(spec);
        // Over the main window's top right corner, each later one a little lower.
        dialog->adjustSize();
        const int offset = 24 * static_cast<int>((modeless_.size() - 1) % 8);
        dialog->move(mapToGlobal(QPoint(std::max(0, width() - dialog->width() - 40), 80 + offset)));
        dialog->show();
    }
}

std::vector<QDialog*> MainWindow::modelessDialogs() const {
    std::vector<QDialog*> shown;
    for (const auto& [id, dialog] : modeless_)
        shown.push_back(dialog);
    return shown;
}

std::vector<QWidget*> MainWindow::toolWindows() const {
    std::vector<QWidget*> shown;
    for (const auto& [id, tool] : tools_)
        shown.push_back(tool);
    return shown;
}

void MainWindow::syncGrids() {
    const std::vector<uint32_t> ids = model_.grids();
    for (auto it = grids_.begin(); it != grids_.end();) {
        if (std::find(ids.begin(), ids.end(), it->first) == ids.end()) {
            mdi_->removeSubWindow(it->second.window);
            it->second.window->deleteLater();
            it = grids_.erase(it);
        } else {
            ++it;
        }
    }
    QMdiSubWindow* added = nullptr; // the newest data window made here
    for (uint32_t id : ids) {
        auto it = grids_.find(id);
        if (it == grids_.end()) {
            auto* grid = new GridWidget(model_, id);
            QMdiSubWindow* sub = mdi_->addSubWindow(grid);
            sub->setObjectName(QString("gridWindow%1").arg(id));
            sub->setWindowIcon(QIcon(":/icons/data-window.svg"));
            // A worksheet window is closed through the model (its worksheet may need saving).
            sub->setProperty("grid", id);
            sub->installEventFilter(this);
            // Its system menu closes the worksheet, and says so with the main window's key.
            if (QAction* close = systemMenuClose(sub))
                close->setText("&Close Worksheet\tCtrl+W");
            // Minimising and restoring are told to the model, which answers whether it is iconic.
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this, id](Qt::WindowStates, Qt::WindowStates now) {
                        if (front::FrameModelAccess* frames = model_.frames())
                            frames->gridShown(id, (now & Qt::WindowMinimized)   ? 1
                                                  : (now & Qt::WindowMaximized) ? 2
                                                                                : 0);
                    });
            grid->setFrameKeys([this](QKeyEvent* event) { return frameKey(event); });
            // The model's rectangle (a project put it back) or the next cascade place.
            const int offset = 24 * static_cast<int>(grids_.size());
            int32_t left = 0, top = 0, right = 0, bottom = 0;
            front::FrameModelAccess* frames = model_.frames();
            if (frames != nullptr && frames->gridRect(id, left, top, right, bottom))
                sub->setGeometry(left, top, right - left, bottom - top);
            else
                sub->setGeometry(offset, 265 + offset, 860, 300);
            sub->show();
            it = grids_.emplace(id, GridWindow{sub, grid}).first;
            added = sub;
        }
        const QString title = it->second.grid->refresh();
        if (it->second.window->windowTitle() != title)
            it->second.window->setWindowTitle(title);
        // The data window in front of the others carries the model's frame of the data windows,
        // so that it follows the program's restacking of that frame (followRestacking).
        QMdiSubWindow* sub = it->second.window;
        if (const uint32_t frame = it->second.grid->info().frame; frame != 0)
            sub->setProperty("frame", frame);
        else if (sub->property("frame").isValid())
            sub->setProperty("frame", QVariant());
    }
    // Typed commands still go to the session window; a worksheet a command or a file opened
    // shows in front of the other windows (graphs cover the place data windows open at). One the
    // program activates (a new worksheet) becomes the active window below (applyGridRequests).
    if (added != nullptr && sessionWindow_ != nullptr) {
        mdi_->setActiveSubWindow(sessionWindow_);
        session_->setFocus();
        if (started_) {
            added->raise();
            freshWindows_.emplace_back(added);
        }
    }
    if (front::FrameModelAccess* frames = model_.frames()) {
        frames->gridArea(mdi_->viewport()->width(), mdi_->viewport()->height());
        // Activations are applied in the order they were asked, each raising its window: the
        // frame asked last (a project's current worksheet) ends in front of the others, whatever
        // the order of the windows' numbers.
        std::vector<std::pair<uint32_t, uint32_t>> order;
        order.reserve(grids_.size());
        for (const auto& [id, window] : grids_)
            order.emplace_back(frames->gridFrameRequest(id).activated, id);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [activated, id] : order)
            applyGridRequests(id, grids_.at(id));
    }
}

void MainWindow::applyGridRequests(uint32_t id, GridWindow& window) {
    front::FrameModelAccess* frames = model_.frames();
    if (frames == nullptr)
        return;
    const front::FrameModelAccess::GridFrameRequest request = frames->gridFrameRequest(id);
    if (request.serial <= window.applied)
        return;
    QMdiSubWindow* sub = window.window;
    if (request.placed > window.applied && request.right > request.left && request.bottom > request.top) {
        if (sub->isMinimized() || sub->isMaximized())
            sub->showNormal();
        sub->setGeometry(request.left, request.top, request.right - request.left,
                         request.bottom - request.top);
    }
    if (request.show == 1 && !sub->isMinimized())
        sub->showMinimized();
    else if (request.show == 2 && !sub->isMaximized())
        sub->showMaximized();
    else if (request.show == 0 && (sub->isMinimized() || sub->isMaximized()))
        sub->showNormal();
    if (request.activated > window.applied) {
        mdi_->setActiveSubWindow(sub);
        window.grid->setFocus();
    }
    window.applied = request.serial;
}

void MainWindow::syncControls() {
    front::ControlModelAccess* access = model_.controls();
    if (access == nullptr)
        return;
    const std::vector<front::ControlWindowSpec> shown = access->controlWindows();
    for (auto it = controls_.begin(); it != controls_.end();) {
        const bool kept = std::any_of(shown.begin(), shown.end(), [&](const front::ControlWindowSpec& spec) {
            return spec.window == it->first;
        });
        if (kept) {
            ++it;
            continue;
        }
        mdi_->removeSubWindow(it->second.window);
        it->second.window->deleteLater();
        childSync_.erase(it->first);
        it = controls_.erase(it);
    }
    bool added = false;
    for (const front::ControlWindowSpec& spec : shown) {
        auto it = controls_.find(spec.window);
        if (it == controls_.end()) {
            auto* controls = new ControlWindow(*access, spec.window);
            QMdiSubWindow* sub = mdi_->addSubWindow(controls);
            sub->setObjectName(QString("controlWindow%1").arg(spec.window));
            // The project manager is not closed by the user.
            makeUnclosable(sub);
            const int offset = 24 * static_cast<int>(controls_.size());
            sub->setGeometry(40 + offset, 120 + offset, 620, 320);
            sub->setProperty("frame", spec.window);
            sub->installEventFilter(this);
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this, sub](Qt::WindowStates, Qt::WindowStates) { childMoved(sub); });
            it = controls_.emplace(spec.window, ControlChild{sub, controls}).first;
            if (spec.minimized)
                sub->showMinimized();
            else
                sub->show();
            added = true;
        }
        const QString title = QString::fromStdString(spec.title);
        if (it->second.window->windowTitle() != title)
            it->second.window->setWindowTitle(title);
        it->second.controls->refresh(spec);
    }
    // Typed commands still go to the session window.
    if (added && sessionWindow_ != nullptr) {
        mdi_->setActiveSubWindow(sessionWindow_);
        session_->setFocus();
    }
}

std::vector<ControlWindow*> MainWindow::controlWindows() const {
    std::vector<ControlWindow*> windows;
    for (const auto& [id, child] : controls_)
        windows.push_back(child.controls);
    return windows;
}

GridWidget* MainWindow::currentGrid() const {
    GridWidget* first = nullptr;
    for (const auto& [id, window] : grids_) {
        if (first == nullptr)
            first = window.grid;
        if (model_.gridInfo(id).current)
            return window.grid;
    }
    return first;
}

QMdiSubWindow* MainWindow::graphWindow(uint32_t number) const {
    const auto it = graphs_.find(number);
    return it != graphs_.end() ? it->second : nullptr;
}

bool MainWindow::frameKey(QKeyEvent* event) {
    front::FrameModelAccess* frames = model_.frames();
    if (frames == nullptr)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const uint32_t key = CanvasWidget::virtualKey(event->key(), modifiers);
    return key != 0 &&
           frames->frameKey(key, (modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::ControlModifier) != 0,
                            (modifiers & Qt::AltModifier) != 0);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Keys no window took (a graph window's, the main window's own) may be the frame's shortcuts.
    if (!frameKey(event))
        QMainWindow::keyPressEvent(event);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The menu bar and the toolbars have no menu of their own (the toolbars are shown and hidden
    // through the program, which keeps their state): a right click on the menu bar goes to the
    // program, which may show the menu of a maximised window's system-menu icon there.
    event->accept();
    const QMenuBar* bar = menuBar();
    if (event->reason() != QContextMenuEvent::Mouse || bar == nullptr)
        return;
    const QPoint at = bar->mapFromGlobal(event->globalPos());
    if (!bar->rect().contains(at))
        return;
    if (front::FrameModelAccess* frames = model_.frames())
        frames->menuBarRightClick(at.x(), at.y());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdi_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show) &&
        !unplacedGraphs_.empty() && mdi_->width() >= 200 && mdi_->height() >= 150) {
        for (const QPointer<QMdiSubWindow>& sub : unplacedGraphs_)
            if (sub != nullptr && !sub->isMinimized() && !sub->isMaximized()) {
                sub->setGeometry(newGraphPlace(mdi_->size(), sub->property("aspect").toDouble(),
                                               sub->property("index").toInt()));
                // Shown in front of the windows that opened with it, as a graph made later is.
                sub->raise();
            }
        unplacedGraphs_.clear();
    }
    if (event->type() == QEvent::ContextMenu) {
        // A right click on a window's system-menu icon is the program's: a window of the model
        // (the session window, the project manager, a graph window) shows its own menu there,
        // a data window none (its caption elsewhere still opens the system menu).
        auto* sub = qobject_cast<QMdiSubWindow*>(watched);
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        if (sub != nullptr && menu->reason() == QContextMenuEvent::Mouse &&
            onSystemMenuIcon(*sub, menu->pos())) {
            const QVariant frame = sub->property("frame");
            if (!sub->property("grid").isValid() && frame.isValid()) {
                // Told once the click's activation of the window reached the model (queued as
                // well), so that the menu's commands act on this window.
                const QPoint at = menu->globalPos();
                QMetaObject::invokeMethod(
                    this,
                    [this, id = frame.toUInt(), at] {
                        if (front::FrameModelAccess* frames = model_.frames())
                            frames->systemIconRightClick(id, at.x(), at.y());
                    },
                    Qt::QueuedConnection);
            }
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == sessionWindow_ &&
        onSystemMenuIcon(*sessionWindow_, static_cast<QMouseEvent*>(event)->position().toPoint())) {
        // A double click on the session window's system-menu icon leaves it as it is (only its
        // close box minimises it).
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Close) {
        auto* sub = qobject_cast<QMdiSubWindow*>(watched);
        if (sub != nullptr && sub == sessionWindow_) {
            // The session window is minimised instead (the program's frame is told so through
            // the window's state).
            event->ignore();
            sub->showMinimized();
            return true;
        }
        if (sub != nullptr && sub->property("graph").isValid()) {
            event->ignore();
            if (front::FrameModelAccess* frames = model_.frames())
                frames->closeGraph(sub->property("graph").toUInt());
            return true;
        }
        if (sub != nullptr && sub->property("grid").isValid()) {
            event->ignore();
            if (front::FrameModelAccess* frames = model_.frames())
                frames->closeGrid(sub->property("grid").toUInt());
            return true;
        }
    }
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        // A data window's normal rectangle goes to the model, which keeps it with the project.
        auto* sub = qobject_cast<QMdiSubWindow*>(watched);
        if (sub != nullptr && sub->property("frame").isValid())
            childMoved(sub);
        if (sub != nullptr && sub->property("grid").isValid() && !sub->isMinimized() && !sub->isMaximized()) {
            if (front::FrameModelAccess* frames = model_.frames()) {
                const QRect r = sub->geometry();
                frames->gridPlaced(sub->property("grid").toUInt(), r.left(), r.top(), r.left() + r.width(),
                                   r.top() + r.height());
            }
        }
    }
    if (event->type() == QEvent::KeyPress && dynamic_cast<GraphWidget*>(watched) != nullptr)
        return frameKey(static_cast<QKeyEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showHelp(const QString& title, const QString& text) {
    // Help asked for in a modal dialog opens in a window of that dialog: the dialog blocks every
    // other window, which could then be neither read past it, moved nor closed until it ends. The
    // window goes with the dialog, beside which it opens, leaving the dialog active.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != help_) {
        auto* window = modal->findChild<QDialog*>("dialogHelpWindow", Qt::FindDirectChildrenOnly);
        if (window == nullptr) {
            window = new QDialog(modal, Qt::Window);
            window->setObjectName("dialogHelpWindow");
            window->setAttribute(Qt::WA_ShowWithoutActivating);
            auto* layout = new QVBoxLayout(window);
            auto* browser = new QTextBrowser(window);
            browser->setObjectName("helpText");
            layout->addWidget(browser);
            window->resize(480, 320);
            const QRect beside = modal->frameGeometry();
            QPoint at(beside.right() + 8, beside.top());
            if (const QScreen* screen = modal->screen(); screen != nullptr) {
                const QRect area = screen->availableGeometry();
                if (at.x() + window->width() > area.right())
                    at.setX(std::max(area.left(), beside.left() - window->width() - 8));
                at.setY(
                    std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - window->height())));
            }
            window->move(at);
        }
        window->setWindowTitle(title);
        window->findChild<QTextBrowser*>("helpText")->setPlainText(text);
        window->show();
        window->raise();
        return;
    }
    if (help_ == nullptr) {
        auto* window = new QDialog(this, Qt::Window);
        window->setObjectName("helpWindow");
        auto* layout = new QVBoxLayout(window);
        auto* browser = new QTextBrowser(window);
        browser->setObjectName("helpText");
        layout->addWidget(browser);
        window->resize(480, 320);
        help_ = window;
    }
    help_->setWindowTitle(title);
    help_->findChild<QTextBrowser*>("helpText")->setPlainText(text);
    help_->show();
    help_->raise();
}

bool MainWindow::acceptsDrop(const QMimeData* data) const {
    if (data == nullptr)
        return false;
    if (data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                return true;
    for (const std::string& type : model_.droppedTypes())
        if (data->hasFormat(QString::fromStdString(type)))
            return true;
    return false;
}

bool MainWindow::dropped(const QMimeData* data) {
    if (data == nullptr)
        return false;
    std::vector<std::string> paths;
    if (data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                paths.push_back(url.toLocalFile().toStdString());
    if (!paths.empty()) {
        model_.filesDropped(paths);
        return true;
    }
    // The first type the model takes, in the model's order (its own graph type before pictures).
    for (const std::string& type : model_.droppedTypes()) {
        const QString wanted = QString::fromStdString(type);
        if (!data->hasFormat(wanted))
            continue;
        const QByteArray bytes = data->data(wanted);
        model_.dataDropped(type, std::string(bytes.constData(), std::size_t(bytes.size())));
        return true;
    }
    return false;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (dropped(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closeAllowed_) {
        event->accept();
        return;
    }
    // The session decides: it may ask about unsaved work before it ends.
    event->ignore();
    model_.closeRequested();
}

} // namespace host::qt
