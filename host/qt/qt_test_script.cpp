#include "host/qt/qt_test_script.h"

#include "host/qt/qt_fonts.h"
#include "host/qt/qt_main_window.h"
#include "host/qt/qt_real_input.h"
#include "host/qt/qt_script_stall_watch.h"
#include "host/qt/qt_table_control.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

#include <chrono>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace host::qt {
namespace {

// The pictures of a scripted run are for a person to look at: written with the fastest compression
// (the quality 80 of Qt's PNG writer is zlib's level 1: about a third of the default level's time,
// files about 7% larger).
constexpr int kShotQuality = 80;

QString environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? QString::fromLocal8Bit(value) : QString();
}

// Types a line into a widget as key events, then presses Enter.
void typeInto(QWidget* widget, const QString& line) {
    for (const QChar ch : line) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(widget, &enter);
}

// The menu item of command `id` in the menu bar, searched through the popups.
QAction* findCommand(const QList<QAction*>& actions, uint32_t id) {
    for (QAction* action : actions) {
        if (action->menu() != nullptr) {
            if (QAction* found = findCommand(action->menu()->actions(), id))
                return found;
        } else if (!action->isSeparator() && action->data().isValid() && action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

const char* const kKindNames[] = {"button", "check", "radio", "list", "edit", "static", "trackbar"};

} // namespace

TestScript::TestScript() {
    const QString script = environment("KSX13_GUI_SCRIPT");
    if (script.isEmpty())
        return;
    active_ = true;
    // A graph dragged out of its window: its types are logged and each is written beside the
    // program ("dragged.bin", "dragged.png", "dragged.svg", "dragged.pdf").
    GraphWidget::scriptedDrag() = [this](GraphWidget& graph, QMimeData* data) {
        QStringList types;
        for (const QString& type : data->formats()) {
            types << type;
            const QString suffix = type == "application/x-kestrix-graph" ? "bin"
                                   : type == "image/svg+xml"             ? "svg"
                                                                         : type.section('/', 1);
            QFile out("dragged." + suffix);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write(data->data(type));
        }
        const auto* sub = qobject_cast<QMdiSubWindow*>(graph.parentWidget());
        log_ << QString("DRAG OUT %1: %2")
                    .arg(sub != nullptr ? sub->windowTitle() : QString(), types.join(' '));
        delete data;
    };
    textFile_ = environment("KSX13_GUI_TEXT");
    shotFile_ = environment("KSX13_GUI_SHOT");
    dialogFile_ = environment("KSX13_GUI_DIALOGS");
    benchFile_ = environment("KSX13_GUI_BENCH");
    windowFile_ = environment("KSX13_GUI_WINDOWS");
    QFile file(script);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString all = QString::fromUtf8(file.readAll());
        lines_ = all.split('\n');
        if (!lines_.isEmpty() && lines_.back().isEmpty())
            lines_.removeLast();
    } else {
        std::fprintf(stderr, "cannot read %s\n", script.toLocal8Bit().constData());
    }
    if (const int stall = environment("KSX13_GUI_STALL").toInt(); stall > 0) {
        std::vector<std::string> lines;
        for (const QString& line : lines_)
            lines.push_back(line.toStdString());
        stallWatch_ = std::make_unique<ScriptStallWatch>(std::move(lines), next_, stall);
    }
}

TestScript::~TestScript() = default;

void TestScript::step(MainWindow& window) {
    if (finished_)
        return;
    front::FrameModelAccess* frames = window.model().frames();
    if (!later_.isEmpty()) {
        // A "#later" line whose time came: it acts now, whatever the program is doing.
        const QString line = later_;
        later_.clear();
        act(window, line);
        return;
    }
    if (waiting_ && waitTimer_.elapsed() < waitMilliseconds_) {
        // The wait goes on. What came meanwhile (input sent through the display server) goes to
        // the program as it comes: each event ends this turn, and the next turn waits on.
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(static_cast<int>(std::max<qint64>(0, waitMilliseconds_ - waitTimer_.elapsed())));
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return;
    }
    if (waiting_ && frames != nullptr) {
        // The program's clock moved while the windows waited (the engine has waited since).
        waiting_ = false;
        const uint32_t moved = frames->clock() - waitClock_;
        log_ << QString("WAITED: clock %1")
                    .arg(static_cast<int64_t>(moved) * 2 >= waitMilliseconds_ ? "moved" : "still");
        log_ << QString("CARET: %1")
                    .arg(window.session()->canvas()->caretBlinks() > waitBlinks_ ? "blinks" : "steady");
    }
    const auto boxLine = [](const QString& line) { return line.startsWith("#box "); };
    if (next_ < lines_.size() && !std::all_of(lines_.begin() + next_.load(), lines_.end(), boxLine)) {
        const QString line = lines_[next_++];
        if (line.startsWith("#later ")) {
            // "#later MS LINE": LINE acts after MS milliseconds of real time, while the windows
            // wait or while a command computes (then as the program takes its messages).
            const QString rest = line.mid(7).trimmed();
            const int milliseconds = rest.section(' ', 0, 0).toInt();
            const QString later = rest.section(' ', 1).trimmed();
            QTimer::singleShot(milliseconds, &window, [this, &window, later] {
                if (finished_)
                    return;
                const bool waiting = waiting_;
                waiting_ = false;
                later_ = later;
                step(window);
                waiting_ = waiting;
            });
            return;
        }
        act(window, line);
        return;
    }
    writeResults(window);
    window.close();
}

// Script lines for waits, and graph windows closed, compared or activated: true when the line was one of
// them.
bool TestScript::actOnWaitOrGraphWindowLine(MainWindow& window, const QString& line) {
    front::FrameModelAccess* frames = window.model().frames();
    if (line.startsWith("#wait ")) {
        // Real time goes by while the windows process their events.
        waitMilliseconds_ = line.mid(6).trimmed().toInt();
        waitClock_ = frames != nullptr ? frames->clock() : 0;
        waitBlinks_ = window.session()->canvas()->caretBlinks();
        waiting_ = true;
        waitTimer_.start();
        step(window);
        return true;
    }
    if (line.startsWith("#graph close ")) {
        // The close box of graph window N (as numbered in its title).
        QMdiSubWindow* sub = window.graphWindow(line.mid(13).trimmed().toUInt() - 1);
        if (sub != nullptr)
            sub->close();
        else
            std::fprintf(stderr, "no graph window: %s\n", line.toLocal8Bit().constData());
        return true;
    }
    if (line.startsWith("#graph same ")) {
        // "#graph same A B": whether graph windows A and B (as numbered in their titles) show
        // the same picture: pixel for pixel, or but for the edges of a few letters (under 1 in
        // 100 pixels: a graph drawn again in a shown window measures its texts there).
        const QStringList words = line.mid(12).split(' ', Qt::SkipEmptyParts);
        QMdiSubWindow* a = window.graphWindow(words.value(0).toUInt() - 1);
        QMdiSubWindow* b = window.graphWindow(words.value(1).toUInt() - 1);
        if (a == nullptr || b == nullptr) {
            std::fprintf(stderr, "no graph window: %s\n", line.toLocal8Bit().constData());
            return true;
        }
        const QImage first = a->widget()->grab().toImage();
        const QImage second = b->widget()->grab().toImage();
        QString verdict = "sizes differ";
        if (first.size() == second.size()) {
            qint64 differing = 0;
            for (int y = 0; y < first.height(); ++y)
                for (int x = 0; x < first.width(); ++x)
                    differing += first.pixel(x, y) != second.pixel(x, y) ? 1 : 0;
            const qint64 all = static_cast<qint64>(first.width()) * first.height();
            verdict = differing == 0          ? "same picture"
                      : differing * 100 < all ? "same picture but for letters' edges"
                                              : "pictures differ";
        }
        log_ << QString("GRAPHS %1 %2: %3").arg(words.value(0), words.value(1), verdict);
        return true;
    }
    if (line.startsWith("#graph diff ")) {
        // "#graph diff A B": where graph windows A and B differ, pixel for pixel: the rectangle
        // that holds every differing pixel, as per cent of the picture (so that a text drawn a
        // few pixels off its place shows, which "#graph same" lets pass as a letter's edge).
        const QStringList words = line.mid(12).split(' ', Qt::SkipEmptyParts);
        QMdiSubWindow* a = window.graphWindow(words.value(0).toUInt() - 1);
        QMdiSubWindow* b = window.graphWindow(words.value(1).toUInt() - 1);
        if (a == nullptr || b == nullptr) {
            std::fprintf(stderr, "no graph window: %s\n", line.toLocal8Bit().constData());
            return true;
        }
        const QImage first = a->widget()->grab().toImage();
        const QImage second = b->widget()->grab().toImage();
        QString verdict = "sizes differ";
        if (first.size() == second.size()) {
            const QRect d = differingPixels(first, second);
            const auto per = [](int at, int whole) { return at * 100 / std::max(whole, 1); };
            verdict = d.isNull() ? "same picture"
                                 : QString("differ in %1-%2 across, %3-%4 down")
                                       .arg(per(d.left(), first.width()))
                                       .arg(per(d.right(), first.width()))
                                       .arg(per(d.top(), first.height()))
                                       .arg(per(d.bottom(), first.height()));
        }
        log_ << QString("GRAPHS %1 %2: %3").arg(words.value(0), words.value(1), verdict);
        return true;
    }
    if (line.startsWith("#graph activate ")) {
        // A click on graph window N (as numbered in its title) makes it the active window.
        QMdiSubWindow* sub = window.graphWindow(line.mid(16).trimmed().toUInt() - 1);
        if (sub != nullptr) {
            window.mdiArea()->setActiveSubWindow(sub);
            sub->widget()->setFocus();
        } else {
            std::fprintf(stderr, "no graph window: %s\n", line.toLocal8Bit().constData());
        }
        return true;
    }
    if (line.startsWith("#activate ")) {
        // A click on the window of that title makes it the active window, its contents taking
        // the focus (a worksheet's data window makes its worksheet current).
        const QString title = line.mid(10).trimmed();
        QMdiSubWindow* found = nullptr;
        for (QMdiSubWindow* sub : window.childWindows())
            if (sub->windowTitle() == title)
                found = sub;
        if (found != nullptr) {
            window.mdiArea()->setActiveSubWindow(found);
            QWidget* target = found->widget();
            target->setFocus(Qt::MouseFocusReason);
            // The focus reaches the window's contents as a click gives it, also while the
            // virtual display has no active window to deliver it.
            if (QApplication::focusWidget() != target) {
                QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
                QApplication::sendEvent(target, &in);
            }
        } else {
            std::fprintf(stderr, "no window to activate: %s\n", line.toLocal8Bit().constData());
        }
        return true;
    }
    return false;
}

// Script lines for the graph tool and attribute palettes, and input to a graph window: true when the line was
// one of them.
bool TestScript::actOnGraphToolLine(MainWindow& window, const QString& line) {
    if (line.startsWith("#graph tool ")) {
        // Button N (from 0, in the palette's order) of the graph tool palette pressed.
        const int wanted = line.mid(12).trimmed().toInt();
        bool pressed = false;
        for (QWidget* tool : window.toolWindows()) {
            if (tool->windowTitle() != "Tools")
                continue;
            const QList<QPushButton*> buttons = tool->findChildren<QPushButton*>();
            if (wanted >= 0 && wanted < buttons.size() && buttons[wanted]->isEnabled()) {
                buttons[wanted]->click();
                pressed = true;
            }
        }
        if (!pressed)
            std::fprintf(stderr, "no tool button: %s\n", line.toLocal8Bit().constData());
        return true;
    }
    if (line == "#graph tools") {
        // The tool palette's buttons that show pressed ("TOOLS PRESSED TOOLTIP ...").
        QStringList pressed;
        for (QWidget* tool : window.toolWindows())
            if (tool->windowTitle() == "Tools")
                for (const QPushButton* button : tool->findChildren<QPushButton*>())
                    if (button->isChecked())
                        pressed << button->toolTip();
        log_ << "TOOLS PRESSED " + pressed.join(" | ");
        return true;
    }
    if (line == "#palettes shown") {
        // The palettes shown on the screen now ("PALETTES SHOWN TITLE | ...").
        QStringList shown;
        for (QWidget* tool : window.toolWindows())
            if (tool->isVisible())
                shown << tool->windowTitle();
        shown.sort();
        log_ << "PALETTES SHOWN " + shown.join(" | ");
        return true;
    }
    if (line.startsWith("#palette close ")) {
        // The close box of the palette titled so, as the user clicks it.
        const QString title = line.mid(15).trimmed();
        bool closed = false;
        for (QWidget* tool : window.toolWindows())
            if (tool->windowTitle() == title && tool->isVisible())
                closed = tool->close();
        if (!closed)
            std::fprintf(stderr, "no palette to close: %s\n", line.toLocal8Bit().constData());
        return true;
    }
    if (line == "#graph attributes") {
        // The attribute palette's buttons that can be pressed now ("ATTRIBUTES ENABLED TOOLTIP ...").
        QStringList enabled;
        for (QWidget* tool : window.toolWindows())
            if (tool->windowTitle() == "Attributes")
                for (const QPushButton* button : tool->findChildren<QPushButton*>())
                    if (button->isEnabled())
                        enabled << button->toolTip();
        log_ << "ATTRIBUTES ENABLED " + enabled.join(" | ");
        return true;
    }
    if (line == "#palettes shot") {
        // A picture of each shown palette, and its title and whether its buttons all show.
        for (QWidget* tool : window.toolWindows()) {
            bool whole = true;
            for (const QPushButton* button : tool->findChildren<QPushButton*>())
                whole = whole && tool->rect().contains(button->geometry());
            logLine(
                QString("PALETTE %1: %2").arg(tool->windowTitle(), whole ? "all buttons shown" : "cut off"));
            shootDialog(*tool);
        }
        return true;
    }
    if (line.startsWith("#graph palette ")) {
        // Button N (from 0, in the palette's order) of the attribute palette pressed; its
        // menu is answered by the "#popup" line that follows.
        const int wanted = line.mid(15).trimmed().toInt();
        bool pressed = false;
        for (QWidget* tool : window.toolWindows()) {
            if (tool->windowTitle() != "Attributes")
                continue;
            const QList<QPushButton*> buttons = tool->findChildren<QPushButton*>();
            if (wanted >= 0 && wanted < buttons.size() && buttons[wanted]->isEnabled()) {
                buttons[wanted]->click();
                pressed = true;
            }
        }
        if (!pressed)
            std::fprintf(stderr, "no attribute button: %s\n", line.toLocal8Bit().constData());
        return true;
    }
    if (line.startsWith("#graph click ") || line.startsWith("#graph drag ") ||
        line.startsWith("#graph dblclick ") || line.startsWith("#graph menu ") ||
        line.startsWith("#graph shiftclick ") || line.startsWith("#graph shiftdrag ")) {
        graphMouse(window, line);
        return true;
    }
    if (line.startsWith("#graph scroll ")) {
        // "#graph scroll h|v line+|line-|page+|page-": the newest graph window's scroll bar
        // steps as its arrow or its trough was clicked.
        const QStringList words = line.mid(14).split(' ', Qt::SkipEmptyParts);
        GraphWidget* graph = nullptr;
        for (QMdiSubWindow* sub : window.childWindows())
            if (sub->property("graph").isValid())
                graph = dynamic_cast<GraphWidget*>(sub->widget());
        QScrollBar* bar = graph != nullptr && words.size() == 2 ? graph->scrollBar(words[0] == "v") : nullptr;
        const QString how = words.value(1);
        if (bar == nullptr || !bar->isVisible())
            std::fprintf(stderr, "no scroll bar: %s\n", line.toLocal8Bit().constData());
        else
            bar->triggerAction(how == "line+"   ? QAbstractSlider::SliderSingleStepAdd
                               : how == "line-" ? QAbstractSlider::SliderSingleStepSub
                               : how == "page+" ? QAbstractSlider::SliderPageStepAdd
                                                : QAbstractSlider::SliderPageStepSub);
        return true;
    }
    if (line.startsWith("#graph keys ")) {
        // A shortcut pressed in the newest graph window.
        QMdiSubWindow* newest = nullptr;
        for (QMdiSubWindow* sub : window.childWindows())
            if (sub->property("graph").isValid())
                newest = sub;
        if (newest != nullptr)
            pressKeys(newest->widget(), line.mid(12).trimmed());
        return true;
    }
    return false;
}

// Script lines for frame places, fonts, menu commands, programs run, files and tool buttons: true when the
// line was one of them.
bool TestScript::actOnFrameOrCommandLine(MainWindow& window, const QString& line) {
    if (line.startsWith("#frame ")) {
        // "#frame WIDTH HEIGHT": the main window sized as the user drags its border; the
        // windows file gets which of the window area's scroll bars show ("FRAME ...").
        const QStringList words = line.mid(7).split(' ', Qt::SkipEmptyParts);
        window.resize(words.value(0).toInt(), words.value(1).toInt());
        QApplication::processEvents();
        const QMdiArea* area = window.mdiArea();
        const bool across = area->horizontalScrollBar()->isVisible();
        const bool down = area->verticalScrollBar()->isVisible();
        log_ << QString("FRAME %1x%2: scroll bars %3")
                    .arg(window.width())
                    .arg(window.height())
                    .arg(across && down ? "across and down"
                         : across       ? "across"
                         : down         ? "down"
                                        : "none");
        return true;
    }
    if (line.startsWith("#place ") || line.startsWith("#where ")) {
        placeAction(window, line);
        return true;
    }
    if (line == "#fonts") {
        // The faces the program names, as the installed fonts stand in for them.
        for (const char* face : {"Courier New", "Arial", "Times New Roman"}) {
            const QFontInfo info(systemFont(face, 10));
            log_ << QString("FONT %1 -> %2 %3")
                        .arg(face, info.family(), info.fixedPitch() ? "fixed" : "proportional");
        }
        return true;
    }
    if (line == "#context") {
        // The context menu of the session window, asked for from the keyboard.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
        QApplication::sendEvent(window.session()->canvas(), &event);
        return true;
    }
    if (line.startsWith("#popup "))
        return true; // no context menu is open to choose from
    if (line.startsWith("#command ")) {
        // "#command ID shift ctrl": the item chosen with those keys held.
        const QStringList words = line.mid(9).split(' ', Qt::SkipEmptyParts);
        QAction* action = findCommand(window.menuBar()->actions(), words.value(0).toUInt());
        if (words.size() > 1) {
            Qt::KeyboardModifiers keys;
            if (words.contains("shift"))
                keys |= Qt::ShiftModifier;
            if (words.contains("ctrl"))
                keys |= Qt::ControlModifier;
            window.holdKeysForNextCommand(keys);
        }
        if (action != nullptr) {
            // The menu opens first, as a user opens it: its items take their states then. A
            // disabled item does nothing, which is written to standard error.
            for (QObject* holder : action->associatedObjects())
                if (auto* menu = qobject_cast<QMenu*>(holder))
                    emit menu->aboutToShow();
            // opening the menu may have made its items again (the recent files)
            action = findCommand(window.menuBar()->actions(), words.value(0).toUInt());
            if (action == nullptr) {
                std::fprintf(stderr, "no menu item: %s\n", line.toLocal8Bit().constData());
                return true;
            }
            if (!action->isEnabled())
                std::fprintf(stderr, "disabled menu item: %s\n", line.toLocal8Bit().constData());
            action->trigger();
        } else
            std::fprintf(stderr, "no menu item: %s\n", line.toLocal8Bit().constData());
        return true;
    }
    if (line.startsWith("#run ")) {
        window.model().runCommand(line.mid(5).trimmed().toUInt());
        return true;
    }
    if (line.startsWith("#exists ")) {
        const QFileInfo file(line.mid(8));
        log_ << QString("FILE %1 %2")
                    .arg(line.mid(8), file.isFile() && file.size() > 0 ? "written" : "missing");
        return true;
    }
    if (line.startsWith("#toolbutton ")) {
        // Presses the shown toolbar button of a command, as a click does; a disabled or
        // missing one is written to standard error.
        const uint32_t id = line.mid(12).trimmed().toUInt();
        QAction* pressed = nullptr;
        for (QToolBar* bar : window.findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (bar->isVisible() && !action->isSeparator() && action->data().toUInt() == id)
                    pressed = action;
        if (pressed == nullptr || !pressed->isEnabled())
            std::fprintf(stderr, "%s toolbar button: %s\n", pressed == nullptr ? "no" : "disabled",
                         line.toLocal8Bit().constData());
        else
            pressed->trigger();
        return true;
    }
    if (line == "#screen") {
        shootScreen();
        return true;
    }
    return false;
}

// Script lines for tool bars, menus, dropped files, graph sizes, the window list and the clipboard: true when
// the line was one of them.
bool TestScript::actOnMenuOrWindowListLine(MainWindow& window, const QString& line) {
    if (line == "#toolbars made") {
        log_ << QString("TOOLBARS MADE %1").arg(window.toolbarsMade());
        return true;
    }
    if (line == "#toolbar") {
        // Each shown button: its tooltip, "+" when it has a picture, "*" when checked,
        // "[...]" when disabled, " (not shown)" when the bar leaves it out.
        for (QToolBar* bar : window.findChildren<QToolBar*>()) {
            if (!bar->isVisible())
                continue;
            QStringList buttons;
            const auto* extension = bar->findChild<QWidget*>("qt_toolbar_ext_button");
            const bool overflowed = extension != nullptr && extension->isVisible();
            for (QAction* action : bar->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                QString text = (action->icon().isNull() ? "" : "+") + action->toolTip();
                // a button left out of a bar that has room for it (the buttons past the end
                // of a bar too short for them go to its extension menu)
                if (const QWidget* button = bar->widgetForAction(action);
                    button != nullptr && !button->isVisible() && !overflowed)
                    text += " (not shown)";
                if (action->isChecked())
                    text = "*" + text;
                buttons << (action->isEnabled() ? text : "[" + text + "]");
            }
            log_ << "TOOLBAR " + bar->windowTitle() + ": " + buttons.join(" | ");
        }
        return true;
    }
    if (line.startsWith("#menuitem ")) {
        // One menu item as its menu shows it when opened: "*" when checked, in brackets when
        // disabled.
        QAction* action = findCommand(window.menuBar()->actions(), line.mid(10).trimmed().toUInt());
        if (action == nullptr) {
            std::fprintf(stderr, "no menu item: %s\n", line.toLocal8Bit().constData());
            return true;
        }
        const uint32_t id = line.mid(10).trimmed().toUInt();
        for (QObject* holder : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                emit menu->aboutToShow();
        // opening the menu may have made its items again (the recent files)
        action = findCommand(window.menuBar()->actions(), id);
        if (action == nullptr) {
            std::fprintf(stderr, "no menu item: %s\n", line.toLocal8Bit().constData());
            return true;
        }
        const QString text = (action->isChecked() ? "*" : "") + action->text();
        log_ << "MENU ITEM " + (action->isEnabled() ? text : "(" + text + ")");
        return true;
    }
    if (line == "#menubar") {
        // Each popup of the menu bar with its items (submenus in brackets), as opened.
        for (QAction* top : window.menuBar()->actions()) {
            if (top->menu() == nullptr)
                continue;
            emit top->menu()->aboutToShow();
            log_ << "MENU " + top->text() + ": " + menuItems(top->menu());
        }
        return true;
    }
    if (line.startsWith("#drop ")) {
        dropAction(window, line.mid(6));
        return true;
    }
    if (line.startsWith("#graph size ")) {
        // "#graph size N": the size of graph window N's drawing area and of its picture.
        QMdiSubWindow* sub = window.graphWindow(line.mid(12).trimmed().toUInt() - 1);
        const auto* graph = sub != nullptr ? dynamic_cast<GraphWidget*>(sub->widget()) : nullptr;
        if (graph == nullptr) {
            std::fprintf(stderr, "no graph window: %s\n", line.toLocal8Bit().constData());
            return true;
        }
        const QSize picture = graph->picture().deviceIndependentSize().toSize();
        log_ << QString("GRAPH SIZE %1: window %2x%3, picture %4x%5")
                    .arg(sub->windowTitle())
                    .arg(graph->width())
                    .arg(graph->height())
                    .arg(picture.width())
                    .arg(picture.height());
        return true;
    }
    if (line.startsWith("#graph where ")) {
        // Where graph window N (as numbered in its title) stands in the window area.
        QMdiSubWindow* sub = window.graphWindow(line.mid(13).trimmed().toUInt() - 1);
        if (sub == nullptr) {
            std::fprintf(stderr, "no graph window: %s\n", line.toLocal8Bit().constData());
            return true;
        }
        const QRect r = sub->geometry();
        const QSize area = window.mdiArea()->size();
        const bool inside =
            r.left() >= 0 && r.top() >= 0 && r.right() < area.width() && r.bottom() < area.height();
        log_ << QString("GRAPH PLACE %1: %2")
                    .arg(sub->windowTitle(), inside ? "inside the area" : "outside the area");
        return true;
    }
    if (line.startsWith("#help ")) {
        helpAction(line.mid(6).trimmed());
        return true;
    }
    if (line == "#front") {
        // The window in front of the others now, as the end of the run writes it.
        const QList<QMdiSubWindow*> stacked = window.mdiArea()->subWindowList(QMdiArea::StackingOrder);
        for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
            if ((*it)->isVisible()) {
                log_ << "FRONT " + (*it)->windowTitle();
                break;
            }
        return true;
    }
    if (line == "#stack") {
        // The shown windows from the back to the front.
        QStringList shown;
        for (QMdiSubWindow* sub : window.mdiArea()->subWindowList(QMdiArea::StackingOrder))
            if (sub->isVisible())
                shown << sub->windowTitle();
        log_ << "STACK " + shown.join(" | ");
        return true;
    }
    if (line.startsWith("#window choose ")) {
        // Item N (from 1) of the Window menu's list of windows chosen, as a click on it does.
        const int wanted = line.mid(15).trimmed().toInt();
        int seen = 0;
        for (QAction* top : window.menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (menu == nullptr || !menu->property("windowList").toBool())
                continue;
            emit menu->aboutToShow();
            for (QAction* item : menu->actions())
                if (item->property("windowItem").toBool() && ++seen == wanted) {
                    item->trigger();
                    return true;
                }
        }
        std::fprintf(stderr, "no window item: %s\n", line.toLocal8Bit().constData());
        return true;
    }
    if (line == "#window menu") {
        // The Window menu's list of windows as it opens ("*" before the checked item; the key
        // that reaches a window after a tab, written as " / ").
        QStringList items;
        for (QAction* top : window.menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (menu == nullptr || !menu->property("windowList").toBool())
                continue;
            emit menu->aboutToShow();
            for (QAction* item : menu->actions())
                if (item->property("windowItem").toBool())
                    items << (item->isChecked() ? "*" : "") + item->text().replace('\t', " / ");
        }
        log_ << "WINDOW MENU " + items.join(" | ");
        return true;
    }
    if (line == "#title") {
        log_ << "TITLE " + window.windowTitle();
        return true;
    }
    if (line == "#clipboard types") {
        // The types the clipboard offers now, as another program asks for them.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        log_ << "CLIPBOARD TYPES " + (data != nullptr ? data->formats().join(' ') : QString());
        return true;
    }
    if (line == "#clipboard") {
        log_ << "CLIPBOARD " + QGuiApplication::clipboard()->text().replace('\t', "|").replace('\n', "/");
        return true;
    }
    if (line.startsWith("#modeless ")) {
        modelessAction(window, line.mid(10));
        return true;
    }
    return false;
}

// Script lines for modeless dialogs, grids, real input, the project manager's controls and the session
// window: true when the line was one of them.
bool TestScript::actOnDialogOrSessionLine(MainWindow& window, const QString& line) {
    const auto boxLine = [](const QString& line) { return line.startsWith("#box "); };
    // No modal dialog is open: a dialog line acts on the newest modeless dialog.
    if (line.startsWith("#dialog ") && !window.modelessDialogs().empty()) {
        actOnLine(*window.modelessDialogs().back(), line.mid(8).split(' '));
        return true;
    }
    if (line.startsWith("#dialog ") || line.startsWith("#font ") || line.startsWith("#popup ") ||
        boxLine(line))
        return true; // no dialog or menu is open to act on
    if (line.startsWith("#grid ")) {
        gridAction(window, line.mid(6));
        return true;
    }
    if (line.startsWith("#real ")) {
        realAction(window, line.mid(6));
        return true;
    }
    if (line.startsWith("#tree ") || line.startsWith("#list ") || line.startsWith("#report ") ||
        line.startsWith("#label ") || line.startsWith("#form ") || line == "#pane show") {
        controlAction(window, line);
        return true;
    }
    if (line == "#session last") {
        // The session's last line that holds more than blanks, as the window shows it now.
        const QStringList shown = window.session()->text().split('\n');
        QString last;
        for (const QString& text : shown)
            if (!text.trimmed().isEmpty())
                last = text;
        log_ << "SESSION LAST " + last;
        return true;
    }
    if (line.startsWith("#session keys ")) {
        // A key combination ("Ctrl+C", "Ctrl+Pause", "Shift+End") pressed in the session
        // window and let go as a person does: the key, then the keys held with it.
        QWidget* canvas = window.session()->canvas();
        const QKeySequence sequence = QKeySequence::fromString(line.mid(14).trimmed());
        if (sequence.isEmpty())
            return true;
        const QKeyCombination combination = sequence[0];
        Qt::KeyboardModifiers held = combination.keyboardModifiers();
        // The text the display server's keyboard gives the key (Backspace "\b", Tab "\t",
        // Escape "\x1b", a letter or digit itself) when neither Ctrl nor Alt is held.
        QString text;
        if ((held & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
            switch (combination.key()) {
            case Qt::Key_Backspace:
                text = "\b";
                break;
            case Qt::Key_Tab:
                text = "\t";
                break;
            case Qt::Key_Escape:
                text = "\x1b";
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                text = "\r";
                break;
            default:
                if (combination.key() >= Qt::Key_Space && combination.key() <= Qt::Key_AsciiTilde) {
                    const QChar c(static_cast<char16_t>(combination.key()));
                    text = (held & Qt::ShiftModifier) != 0 ? QString(c) : QString(c).toLower();
                }
                break;
            }
        }
        canvas->setFocus();
        QKeyEvent press(QEvent::KeyPress, combination.key(), held, text);
        QApplication::sendEvent(canvas, &press);
        QKeyEvent release(QEvent::KeyRelease, combination.key(), held, text);
        QApplication::sendEvent(canvas, &release);
        for (const auto& [modifier, key] : {std::pair{Qt::ShiftModifier, Qt::Key_Shift},
                                            {Qt::ControlModifier, Qt::Key_Control},
                                            {Qt::AltModifier, Qt::Key_Alt}})
            if ((held & modifier) != 0) {
                held &= ~modifier;
                QKeyEvent up(QEvent::KeyRelease, key, held);
                QApplication::sendEvent(canvas, &up);
            }
        return true;
    }
    if (line.startsWith("#session type ")) {
        // "#session type TEXT": each character typed into the session window, a key pressed
        // and let go, where its caret is.
        QWidget* canvas = window.session()->canvas();
        canvas->setFocus();
        for (const QChar c : line.mid(14)) {
            const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
            const Qt::KeyboardModifiers held = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            QKeyEvent press(QEvent::KeyPress, key, held, QString(c));
            QApplication::sendEvent(canvas, &press);
            QKeyEvent release(QEvent::KeyRelease, key, held, QString(c));
            QApplication::sendEvent(canvas, &release);
        }
        return true;
    }
    if (line.startsWith("#session drag ")) {
        // "#session drag X0 Y0 X1 Y1 [alt|middle]": the left button (with Alt held) or the
        // middle button dragged across the session window's text, in pixels.
        const QStringList words = line.mid(14).split(' ', Qt::SkipEmptyParts);
        QWidget* canvas = window.session()->canvas();
        const bool middle = words.value(4) == "middle";
        const Qt::KeyboardModifiers keys = words.value(4) == "alt" ? Qt::AltModifier : Qt::NoModifier;
        const Qt::MouseButton button = middle ? Qt::MiddleButton : Qt::LeftButton;
        const QPointF from(words.value(0).toInt(), words.value(1).toInt());
        const QPointF to(words.value(2).toInt(), words.value(3).toInt());
        const auto send = [canvas, keys](QEvent::Type type, QPointF at, Qt::MouseButton which,
                                         Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, canvas->mapToGlobal(at), which, buttons, keys);
            QApplication::sendEvent(canvas, &event);
        };
        send(QEvent::MouseButtonPress, from, button, button);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, from + (to - from) * step / 4.0, Qt::NoButton, button);
        send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
        return true;
    }
    return false;
}

bool TestScript::actOnPaneFontOrSystemMenuLine(MainWindow& window, const QString& line) {
    if (line.startsWith("#sysmenu ")) {
        // The system menu of the window of that title as it opens: its shown entries, "-" a
        // separator, "(...)" a disabled entry.
        const QString title = line.mid(9).trimmed();
        for (QMdiSubWindow* sub : window.mdiArea()->subWindowList())
            if (sub->windowTitle() == title && sub->systemMenu() != nullptr) {
                QMenu* menu = sub->systemMenu();
                emit menu->aboutToShow();
                QStringList entries;
                for (QAction* action : menu->actions()) {
                    if (!action->isVisible())
                        continue;
                    QString text = action->text();
                    text.remove('&');
                    entries << (action->isSeparator() ? QString("-")
                                : action->isEnabled() ? text
                                                      : "(" + text + ")");
                }
                log_ << "SYSTEM MENU " + title + ": " + entries.join(" | ");
                return true;
            }
        log_ << "SYSTEM MENU " + title + ": none";
        return true;
    }
    if (line == "#pane focus") {
        const std::vector<ControlWindow*> controls = window.controlWindows();
        log_ << "FOCUS " + (controls.empty() ? QString("none") : describeFocusedPane(*controls.front()));
        return true;
    }
    if (line != "#grid fonts")
        return false;
    if (GridWidget* grid = window.currentGrid())
        log_ << grid->describeFonts();
    else
        std::fprintf(stderr, "no data window for: %s\n", line.toLocal8Bit().constData());
    return true;
}

QRect TestScript::differingPixels(const QImage& a, const QImage& b) {
    int left = a.width(), top = a.height(), right = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void TestScript::act(MainWindow& window, const QString& line) {
    // (The data window's font line before the other "#grid " lines, which take the rest.)
    if (actOnPaneFontOrSystemMenuLine(window, line) || actOnWaitOrGraphWindowLine(window, line) ||
        actOnGraphToolLine(window, line) || actOnGraphEditLine(window, line) ||
        actOnFrameOrCommandLine(window, line) || actOnMenuOrWindowListLine(window, line) ||
        actOnWindowStateLine(window, line) || actOnCaptionOrMenuBarLine(window, line) ||
        actOnDialogOrSessionLine(window, line))
        return;
    // Any other line is typed into the session window.
    typeInto(window.session()->canvas(), line);
}

QString TestScript::menuItems(QMenu* menu) {
    QStringList items;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            items << "-";
            continue;
        }
        if (action->menu() != nullptr) {
            emit action->menu()->aboutToShow();
            items << action->text() + " [" + menuItems(action->menu()) + "]";
            continue;
        }
        QString text = action->text();
        if (action->isChecked())
            text = "*" + text;
        items << (action->isEnabled() ? text : "(" + text + ")");
    }
    return items.join(" | ").replace('\t', ' ');
}

// "#drop file PATH" drops the file (as a file manager drags it); "#drop graph PATH" drops the
// bytes of PATH in the program's own graph type (as another program's graph window drags it).
void TestScript::dropAction(MainWindow& window, const QString& what) {
    const QString kind = what.section(' ', 0, 0);
    const QString path = what.section(' ', 1);
    auto* data = new QMimeData;
    if (kind == "file") {
        data->setUrls({QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())});
    } else {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            data->setData("application/x-kestrix-graph", file.readAll());
    }
    // The drop reaches the main window as the window system delivers one.
    const QPoint at = window.mdiArea()->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    if (enter.isAccepted()) {
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
    }
    log_ << QString("DROP %1 %2: %3")
                .arg(kind, QFileInfo(path).fileName(), enter.isAccepted() ? "taken" : "refused");
    delete data;
}

void TestScript::endedByProgram(MainWindow& window) {
    if (!active_ || finished_)
        return;
    // The session ended before the script did (STOP typed in it): what it shows is written now.
    writeResults(window);
}

void TestScript::writeResults(MainWindow& window) {
    finished_ = true;
    if (!textFile_.isEmpty()) {
        QFile out(textFile_);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(window.session()->text().toUtf8());
    }
    if (!windowFile_.isEmpty())
        writeWindows(window);
    if (!windowFile_.isEmpty() && !log_.isEmpty()) {
        QFile out(windowFile_);
        if (out.open(QIODevice::WriteOnly | QIODevice::Append))
            out.write((log_.join('\n') + "\n").toUtf8());
    }
    if (!shotFile_.isEmpty() && !window.grab().save(shotFile_, "PNG", kShotQuality))
        std::fprintf(stderr, "cannot write %s\n", shotFile_.toLocal8Bit().constData());
}

void TestScript::graphMouse(MainWindow& window, const QString& line) {
    QMdiSubWindow* newest = nullptr;
    for (QMdiSubWindow* sub : window.childWindows())
        if (sub->property("graph").isValid())
            newest = sub;
    QWidget* graph = newest != nullptr ? newest->widget() : nullptr;
    const QStringList words = line.mid(7).split(' ', Qt::SkipEmptyParts);
    if (graph == nullptr || words.size() < 3) {
        std::fprintf(stderr, "no graph window: %s\n", line.toLocal8Bit().constData());
        return;
    }
    window.mdiArea()->setActiveSubWindow(newest);
    // The points are of the graph's picture (which keeps the graph's aspect ratio at the window's
    // top left), of the window for a plot that fills it.
    QSizeF area = graph->size();
    if (const auto* view = dynamic_cast<GraphWidget*>(graph);
        view != nullptr && !view->picture().isNull() && !newest->property("fills").toBool())
        area = view->picture().deviceIndependentSize();
    auto at = [area](const QString& x, const QString& y) {
        return QPointF(area.width() * x.toDouble() / 100.0, area.height() * y.toDouble() / 100.0);
    };
    // "shiftclick" and "shiftdrag" are a click and a drag with Shift held.
    QString action = words[0];
    const Qt::KeyboardModifiers modifiers = action.startsWith("shift") ? Qt::ShiftModifier : Qt::NoModifier;
    if (action.startsWith("shift"))
        action = action.mid(5);
    auto send = [graph, modifiers](QEvent::Type type, QPointF point, Qt::MouseButton button,
                                   Qt::MouseButtons held) {
        QMouseEvent event(type, point, graph->mapToGlobal(point), button, held, modifiers);
        QApplication::sendEvent(graph, &event);
    };
    const QPointF a = at(words[1], words[2]);
    if (action == "menu") {
        QContextMenuEvent event(QContextMenuEvent::Mouse, a.toPoint(), graph->mapToGlobal(a.toPoint()));
        QApplication::sendEvent(graph, &event);
        return;
    }
    send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    if (action == "drag" && words.size() >= 5) {
        const QPointF b = at(words[3], words[4]);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, a + (b - a) * step / 4.0, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
        return;
    }
    send(QEvent::MouseButtonRelease, a, Qt::LeftButton, Qt::NoButton);
    if (action == "dblclick") {
        send(QEvent::MouseButtonDblClick, a, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, a, Qt::LeftButton, Qt::NoButton);
    }
}

// Script lines for a window's close box and the active window: true when the line was one of them.
bool TestScript::actOnWindowStateLine(MainWindow& window, const QString& line) {
    if (line.startsWith("#close ")) {
        // "#close TITLE": the close box of the window of that title pressed ("NO CLOSE BOX TITLE"
        // when its title bar has none).
        const QString title = line.mid(7).trimmed();
        for (QMdiSubWindow* sub : window.childWindows())
            if (sub->windowTitle() == title) {
                if (sub->windowFlags().testFlag(Qt::WindowCloseButtonHint))
                    sub->close();
                else
                    log_ << "NO CLOSE BOX " + title;
                return true;
            }
        std::fprintf(stderr, "no window to close: %s\n", line.toLocal8Bit().constData());
        return true;
    }
    if (line == "#active") {
        // The active window inside the main window, and whether the keyboard is in it.
        const QMdiSubWindow* active = window.mdiArea()->activeSubWindow();
        // (the main window's focus: the virtual display has no window manager to make the main
        // window itself the active one)
        const QWidget* focus = window.focusWidget();
        log_ << (active == nullptr
                     ? QString("ACTIVE none")
                     : QString("ACTIVE %1, keyboard %2")
                           .arg(active->windowTitle(),
                                focus != nullptr && active->isAncestorOf(focus) ? "in it" : "elsewhere"));
        return true;
    }
    return false;
}

void TestScript::placeAction(MainWindow& window, const QString& line) {
    QStringList words = line.mid(7).split(' ', Qt::SkipEmptyParts);
    const bool where = line.startsWith("#where ");
    const int numbers = where ? 0
                        : (words.value(0) == "min" || words.value(0) == "max" || words.value(0) == "normal")
                            ? 1
                            : 4;
    const QString title = words.mid(numbers).join(' ');
    QMdiSubWindow* found = nullptr;
    for (QMdiSubWindow* sub : window.childWindows())
        if (sub->windowTitle() == title)
            found = sub;
    // A palette (a tool window over the main window): where it is, or moved as the user drags it.
    for (QWidget* tool : window.findChildren<QWidget*>())
        if (found == nullptr && tool->isWindow() && tool->isVisible() &&
            tool->objectName().startsWith("toolWindow") && tool->windowTitle() == title &&
            (where || numbers == 4)) {
            if (!where)
                tool->move(words[0].toInt(), words[1].toInt());
            else
                log_ << QString("PLACE %1: %2 %3").arg(title).arg(tool->x()).arg(tool->y());
            return;
        }
    if (found == nullptr || words.size() <= numbers) {
        std::fprintf(stderr, "no window to place: %s\n", line.toLocal8Bit().constData());
        return;
    }
    if (where) {
        const QRect r = found->geometry();
        log_ << (found->isMinimized()   ? QString("PLACE %1: minimized").arg(title)
                 : found->isMaximized() ? QString("PLACE %1: maximized").arg(title)
                                        : QString("PLACE %1: %2 %3 %4 %5")
                                              .arg(title)
                                              .arg(r.left())
                                              .arg(r.top())
                                              .arg(r.width())
                                              .arg(r.height()));
        return;
    }
    // As the user moves, sizes, minimises or maximises the window.
    if (words[0] == "min")
        found->showMinimized();
    else if (words[0] == "max")
        found->showMaximized();
    else if (words[0] == "normal")
        found->showNormal();
    else
        found->setGeometry(words[0].toInt(), words[1].toInt(), words[2].toInt(), words[3].toInt());
}

void TestScript::writeWindows(MainWindow& window) {
    QFile out(windowFile_);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    for (QMdiSubWindow* sub : window.childWindows()) {
        QString line = "WINDOW " + sub->windowTitle();
        if (const auto* graph = dynamic_cast<const GraphWidget*>(sub->widget())) {
            const QImage& picture = graph->picture();
            bool drawn = false;
            for (int y = 0; y < picture.height() && !drawn; ++y)
                for (int x = 0; x < picture.width() && !drawn; ++x)
                    drawn = picture.pixel(x, y) != qRgb(255, 255, 255);
            line += drawn ? " (drawn)" : " (blank)";
        }
        out.write((line + "\n").toUtf8());
        if (const auto* controls = dynamic_cast<const ControlWindow*>(sub->widget()))
            out.write(describeControls(*controls).toUtf8());
    }
    // The window in front of the others (the last in stacking order that is shown).
    const QList<QMdiSubWindow*> stacked = window.mdiArea()->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
        if ((*it)->isVisible()) {
            out.write(("FRONT " + (*it)->windowTitle() + "\n").toUtf8());
            break;
        }
    // The tool windows (the graph palettes) with their buttons that can be pressed.
    for (QWidget* tool : window.toolWindows()) {
        int enabled = 0, buttons = 0;
        for (const QPushButton* button : tool->findChildren<QPushButton*>()) {
            ++buttons;
            enabled += button->isEnabled() ? 1 : 0;
        }
        out.write(QString("TOOL WINDOW %1 (%2 buttons, %3 enabled)\n")
                      .arg(tool->windowTitle())
                      .arg(buttons)
                      .arg(enabled)
                      .toUtf8());
    }
    // The modeless dialogs still shown.
    for (QDialog* dialog : window.modelessDialogs())
        if (dialog->isVisible())
            out.write(("MODELESS DIALOG " + dialog->windowTitle() + "\n").toUtf8());
    // The Window menu lists the same windows.
    for (QAction* action : window.menuBar()->actions()) {
        QMenu* menu = action->menu();
        if (menu == nullptr || !menu->property("windowList").toBool())
            continue;
        QMetaObject::invokeMethod(menu, "aboutToShow");
        for (QAction* item : menu->actions())
            if (item->property("windowItem").toBool())
                out.write(("MENU " + item->text() + "\n").toUtf8());
    }
}

void TestScript::gridAction(MainWindow& window, const QString& action) {
    GridWidget* grid = window.currentGrid();
    const QStringList words = action.split(' ');
    if (grid == nullptr || words.isEmpty()) {
        std::fprintf(stderr, "no data window for: #grid %s\n", action.toLocal8Bit().constData());
        return;
    }
    if (words[0] == "cell" && words.size() >= 3) {
        // Selects the cell as a click does, then types the text into it and presses Enter.
        grid->setFocus();
        if (!grid->selectCell(words[1].toInt(), words[2].toInt()))
            return;
        grid->startEdit(QString());
        typeInto(grid->editor(), words.mid(3).join(' '));
    } else if (words[0] == "name" && words.size() >= 2) {
        // Clicks the column's name cell, types the name (it may be empty) and presses Enter.
        grid->setFocus();
        const QRect cell = grid->nameCellRect(words[1].toInt());
        if (cell.isEmpty())
            return;
        QWidget* viewport = grid->viewport();
        const QPointF at = cell.center();
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
        if (!grid->editor()->isVisible())
            return;
        grid->editor()->clear();
        typeInto(grid->editor(), words.mid(2).join(' '));
    } else if (words[0] == "menu" && words.size() >= 2) {
        // The cell menu's entry of that text (without its access key) is chosen.
        const QStringList entries = GridWidget::contextEntries();
        QStringList shown;
        int chosen = -1;
        for (int i = 0; i < entries.size(); ++i) {
            QString plain = entries[i];
            plain.remove('&');
            shown << (plain.isEmpty() ? "-" : plain);
            if (!plain.isEmpty() && plain == words.mid(1).join(' '))
                chosen = i;
        }
        log_ << "GRID MENU " + shown.join(" | ");
        if (chosen >= 0)
            grid->contextAction(chosen);
    } else if (words[0] == "show" && words.size() >= 2) {
        log_ << grid->describe(words[1].toInt());
    } else if (words[0] == "widths" && words.size() >= 2) {
        log_ << grid->describeWidths(words[1].toInt());
    } else if (words[0] == "current") {
        // The current cell: "CURRENT ROW COL", or "CURRENT NAME COL" on the name row, and
        // " editing" while its editor is open.
        const front::GridInfo info = window.model().gridInfo(grid->grid());
        log_ << QString("CURRENT %1 %2%3")
                    .arg(grid->onNameRow() ? QString("NAME") : QString::number(info.currentRow))
                    .arg(info.currentColumn)
                    .arg(grid->editor()->isVisible() ? " editing" : "");
    } else if (words[0] == "select" && words.size() >= 3) {
        grid->selectCell(words[1].toInt(), words[2].toInt());
    } else if (words[0] == "key" && words.size() >= 2) {
        const QString name = words[1];
        const int key = name == "down"       ? Qt::Key_Down
                        : name == "up"       ? Qt::Key_Up
                        : name == "right"    ? Qt::Key_Right
                        : name == "left"     ? Qt::Key_Left
                        : name == "pagedown" ? Qt::Key_PageDown
                        : name == "delete"   ? Qt::Key_Delete
                        : name == "escape"   ? Qt::Key_Escape
                                             : 0;
        // While the cell editor is open the key goes to it, as a typed key does.
        QWidget* target = grid->editor()->isVisible() ? static_cast<QWidget*>(grid->editor()) : grid;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    } else if (words[0] == "keys" && words.size() >= 2) {
        pressKeys(grid, words[1]);
    } else if (words[0] == "copy") {
        grid->copyCells();
        log_ << "CLIPBOARD " + QGuiApplication::clipboard()->text().replace('\t', "|").replace('\n', "/");
    } else if (words[0] == "paste" && words.size() >= 2) {
        // The text ("|" between cells, "/" between rows) is put on the clipboard, then pasted.
        QGuiApplication::clipboard()->setText(words.mid(1).join(' ').replace('|', '\t').replace('/', '\n'));
        grid->pasteCells();
    } else if (words[0] == "width" && words.size() >= 3) {
        // Drags the right edge of the column's header by the given pixels.
        grid->dragColumnEdge(words[1].toInt(), words[2].toInt());
    } else if (words[0] == "bench" && words.size() >= 2) {
        benchScroll(*grid, words[1].toInt());
    } else if (words[0] == "close") {
        // Presses the data window's close box.
        QWidget* frame = grid;
        while (frame != nullptr && qobject_cast<QMdiSubWindow*>(frame) == nullptr)
            frame = frame->parentWidget();
        if (frame != nullptr)
            frame->close();
    } else {
        std::fprintf(stderr, "unknown grid action: %s\n", action.toLocal8Bit().constData());
    }
}

void TestScript::realAction(MainWindow& window, const QString& action) {
    const QStringList words = action.split(' ');
    if (!real::available()) {
        std::fprintf(stderr, "no display server input for: #real %s\n", action.toLocal8Bit().constData());
        return;
    }
    if (words[0] == "type") {
        real::type(action.mid(5));
        return;
    }
    if (words[0] == "key" && words.size() > 1) {
        real::key(words[1]);
        return;
    }
    if (words[0] == "session" && words.size() > 2) {
        // A click into the session window at pixel (X, Y) of its text.
        CanvasWidget* canvas = window.session()->canvas();
        real::click(canvas->mapToGlobal(QPoint(words[1].toInt(), words[2].toInt())));
        return;
    }
    if (words[0] == "toolbutton" && words.size() > 1) {
        // A real click on the shown toolbar button of a command.
        const uint32_t id = words[1].toUInt();
        for (QToolBar* bar : window.findChildren<QToolBar*>())
            for (QAction* button : bar->actions())
                if (bar->isVisible() && !button->isSeparator() && button->data().toUInt() == id)
                    if (QWidget* widget = bar->widgetForAction(button);
                        widget != nullptr && widget->isVisible()) {
                        real::click(widget->mapToGlobal(widget->rect().center()));
                        return;
                    }
        std::fprintf(stderr, "no toolbar button: #real %s\n", action.toLocal8Bit().constData());
        return;
    }
    if (words[0] == "graph" && words.size() > 5 && words[1] == "drag") {
        // A real drag over the newest graph window, its corners in percent of the window.
        realGraphDrag(window, words.mid(2));
        return;
    }
    GridWidget* grid = window.currentGrid();
    if (words[0] == "grid" && grid != nullptr && words.size() > 2) {
        if (words[1] == "name") {
            const QRect cell = grid->nameCellRect(words[2].toInt());
            if (!cell.isEmpty())
                real::click(grid->viewport()->mapToGlobal(cell.center()));
            return;
        }
        if (words[1] == "drag" && words.size() > 5) {
            // "#real grid drag R1 C1 R2 C2": the left button pressed on one cell, moved to the
            // other and released there.
            const QRect from = grid->dataCellRect(words[2].toInt(), words[3].toInt());
            const QRect to = grid->dataCellRect(words[4].toInt(), words[5].toInt());
            if (!from.isEmpty() && !to.isEmpty())
                real::drag(grid->viewport()->mapToGlobal(from.center()),
                           grid->viewport()->mapToGlobal(to.center()));
            return;
        }
        if (words[1] == "cell" && words.size() > 3) {
            const QRect cell = grid->dataCellRect(words[2].toInt(), words[3].toInt());
            if (!cell.isEmpty())
                real::click(grid->viewport()->mapToGlobal(cell.center()), 1, words.value(4, "1").toInt());
            return;
        }
    }
    std::fprintf(stderr, "unknown real action: %s\n", action.toLocal8Bit().constData());
}

void TestScript::realGraphDrag(MainWindow& window, const QStringList& corners) {
    QMdiSubWindow* newest = nullptr;
    for (QMdiSubWindow* sub : window.childWindows())
        if (sub->property("graph").isValid())
            newest = sub;
    if (newest == nullptr || newest->widget() == nullptr) {
        std::fprintf(stderr, "no graph window for a real drag\n");
        return;
    }
    QWidget* graph = newest->widget();
    auto at = [graph](const QString& x, const QString& y) {
        return graph->mapToGlobal(QPoint(static_cast<int>(graph->width() * x.toDouble() / 100.0),
                                         static_cast<int>(graph->height() * y.toDouble() / 100.0)));
    };
    real::drag(at(corners[0], corners[1]), at(corners[2], corners[3]));
}

void TestScript::pressKeys(QWidget* target, const QString& keys) {
    const QKeySequence sequence = QKeySequence::fromString(keys);
    if (sequence.isEmpty() || target == nullptr)
        return;
    const QKeyCombination combination = sequence[0];
    target->setFocus();
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QApplication::sendEvent(target, &press);
}

void TestScript::logHelp(const QString& title, const QString& text) {
    log_ << "HELP " + title;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
        log_ << "  " + line;
    // Help asked for in a dialog is told among the dialog's doings too.
    if (QApplication::activeModalWidget() != nullptr)
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
            logLine("HELP " + line);
}

void TestScript::helpAction(const QString& action) {
    QWidget* help = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "helpBookWindow" && widget->isVisible())
            help = widget;
    if (help == nullptr) {
        log_ << "HELPWINDOW none";
        return;
    }
    const QString verb = action.section(' ', 0, 0);
    const QString rest = action.section(' ', 1).trimmed();
    auto button = [help](const char* name) { return help->findChild<QPushButton*>(name); };
    if (verb == "show") {
        auto* tabs = help->findChild<QTabWidget*>("helpTabs");
        log_ << "HELPWINDOW " + help->windowTitle();
        log_ << QString("HELPWINDOW tab %1, back %2, forward %3")
                    .arg(tabs != nullptr ? tabs->tabText(tabs->currentIndex()) : QString("?"),
                         button("helpBack")->isEnabled() ? "on" : "off",
                         button("helpForward")->isEnabled() ? "on" : "off");
    } else if (verb == "contents") {
        auto* tree = help->findChild<QTreeWidget*>("helpContents");
        const QList<QTreeWidgetItem*> found = tree->findItems(rest, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) {
            log_ << "HELPCONTENTS no entry " + rest;
            return;
        }
        tree->setCurrentItem(found.front());
        emit tree->itemClicked(found.front(), 0);
    } else if (verb == "index") {
        auto* word = help->findChild<QLineEdit*>("helpIndexWord");
        word->setText(rest);
        emit word->returnPressed();
    } else if (verb == "search") {
        auto* words = help->findChild<QLineEdit*>("helpSearchWords");
        auto* results = help->findChild<QListWidget*>("helpSearchResults");
        words->setText(rest);
        emit words->returnPressed();
        for (int row = 0; row < results->count(); ++row)
            log_ << "HELPSEARCH " + results->item(row)->text();
        if (results->count() > 0)
            emit results->itemActivated(results->item(0));
    } else if (verb == "back" || verb == "forward" || verb == "home") {
        button(verb == "back" ? "helpBack" : verb == "forward" ? "helpForward" : "helpHome")->click();
    } else {
        std::fprintf(stderr, "unknown help action: %s\n", action.toLocal8Bit().constData());
    }
}

void TestScript::benchScroll(GridWidget& grid, int pages) {
    // Pages one after another down the grid, each drawn at once: the time of each redraw.
    using Clock = std::chrono::steady_clock;
    grid.viewport()->repaint(); // the first draw also loads the fonts: not counted
    double total = 0, longest = 0;
    const int step = std::max(1, grid.verticalScrollBar()->maximum() / std::max(1, pages));
    for (int i = 0; i < pages; ++i) {
        const auto start = Clock::now();
        grid.verticalScrollBar()->setValue(i * step);
        grid.viewport()->repaint();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total += ms;
        longest = std::max(longest, ms);
    }
    const std::string last = grid.lastPage().empty() ? std::string() : grid.lastPage().front();
    const QString report = QString("pages %1 rows %2 mean_ms %3 max_ms %4 first_cell %5\n")
                               .arg(pages)
                               .arg(grid.verticalScrollBar()->maximum() + grid.pageRows())
                               .arg(pages > 0 ? total / pages : 0.0, 0, 'f', 3)
                               .arg(longest, 0, 'f', 3)
                               .arg(QString::fromStdString(last));
    if (benchFile_.isEmpty()) {
        std::fprintf(stderr, "%s", report.toLocal8Bit().constData());
        return;
    }
    QFile out(benchFile_);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(report.toUtf8());
}

} // namespace host::qt

namespace host::qt {

void TestScript::logDialog(const front::DialogSpec& spec) {
    if (dialogFile_.isEmpty())
        return;
    QFile out(dialogFile_);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QString text = "DIALOG \"" + QString::fromStdString(spec.caption) + "\"\n";
    for (const front::ControlSpec& control : spec.controls) {
        const bool known = control.kind >= 0 && control.kind < 7;
        text += QString("  %1 %2 \"%3\"")
                    .arg(control.dropDown                          ? "dropdown"
                         : known                                   ? kKindNames[control.kind]
                         : control.kind == front::kDialogTableKind ? "table"
                                                                   : "?")
                    .arg(control.id)
                    .arg(QString::fromStdString(control.text));
        if (!control.visible)
            text += " hidden";
        if (!control.enabled)
            text += " disabled";
        if (control.checked)
            text += " checked";
        if (control.maxLength > 0)
            text += QString(" limit %1").arg(control.maxLength);
        text += '\n';
        for (std::size_t i = 0; i < control.items.size(); ++i)
            text += QString("    %1%2\n")
                        .arg(std::find(control.selected.begin(), control.selected.end(),
                                       static_cast<int>(i)) != control.selected.end()
                                 ? "* "
                                 : "  ")
                        .arg(QString::fromStdString(control.items[i]));
    }
    out.write(text.toUtf8());
}

// A real press of the mouse on a part of a scroll bar, as the user clicks it: "LineDown",
// "LineUp", "PageDown" or "PageUp" press the arrow button or the page area on that side of the
// thumb and release it at once; with `drag` the thumb is pressed, moved by `part` pixels along the
// bar (a number) and released there. The parts are found where the style draws them.
void TestScript::pressScrollBar(QScrollBar& bar, bool drag, const QString& part) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = false;
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    const auto rect = [&](QStyle::SubControl sub) {
        return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, sub, &bar);
    };
    const QRect thumb = rect(QStyle::SC_ScrollBarSlider);
    QPoint at, to;
    if (drag) {
        at = thumb.center();
        const int by = part.toInt();
        to = at + (bar.orientation() == Qt::Vertical ? QPoint(0, by) : QPoint(by, 0));
    } else {
        static const std::map<QString, QStyle::SubControl> parts = {{"LineDown", QStyle::SC_ScrollBarAddLine},
                                                                    {"LineUp", QStyle::SC_ScrollBarSubLine},
                                                                    {"PageDown", QStyle::SC_ScrollBarAddPage},
                                                                    {"PageUp", QStyle::SC_ScrollBarSubPage}};
        const auto it = parts.find(part);
        if (it == parts.end())
            return;
        const QRect area = rect(it->second);
        // Next to the thumb, so that a held page press would stop there.
        at = it->second == QStyle::SC_ScrollBarAddPage   ? QPoint(area.center().x(), area.top() + 1)
             : it->second == QStyle::SC_ScrollBarSubPage ? QPoint(area.center().x(), area.bottom() - 1)
                                                         : area.center();
        if (bar.orientation() == Qt::Horizontal &&
            (it->second == QStyle::SC_ScrollBarAddPage || it->second == QStyle::SC_ScrollBarSubPage))
            at = it->second == QStyle::SC_ScrollBarAddPage ? QPoint(area.left() + 1, area.center().y())
                                                           : QPoint(area.right() - 1, area.center().y());
        to = at;
    }
    QMouseEvent press(QEvent::MouseButtonPress, at, bar.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &press);
    if (to != at) {
        QMouseEvent move(QEvent::MouseMove, to, bar.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, bar.mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &release);
}

// "#dialog table ID type TEXT", "#dialog table ID key NAME" (Down, Up, Left, Right, Tab, Backtab,
// PageUp, PageDown, F4, F5, Delete, Backspace, Escape, Return, AltDown, AltUp), "#dialog table ID
// click X Y", "#dialog table ID
// hover X Y" (logs "CURSOR ID cross|arrow"), "#dialog table ID scroll V|H ACTION" (LineDown,
// LineUp, PageDown, PageUp, or a number: the thumb dragged there), "#dialog table ID barclick
// V|H PART" (a real mouse click on the bar's LineDown, LineUp, PageDown or PageUp part), "#dialog
// table ID bardrag V|H PIXELS" (the thumb pressed, moved by PIXELS and released) and "#dialog
// table ID bars"
// (logs each shown bar: "BAR ID V|H value minimum..maximum page PAGE"): keys, presses, the
// pointer and the scroll bars on a dialog's table. Tab logs "FOCUS ID table|other" after it.
// While a drop-down cell's list is open its window has the keyboard and the mouse, as for a
// person: keys and typed letters go to the list, a click on it chooses the item under it and a
// click elsewhere dismisses the list before it lands.
namespace {

// The key of a "#dialog table ID key NAME" line and its modifiers; false for an unknown name.
bool tableKey(const QString& name, int& key, Qt::KeyboardModifiers& modifiers) {
    static const std::map<QString, int> keys = {{"Down", Qt::Key_Down},     {"Up", Qt::Key_Up},
                                                {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},
                                                {"F4", Qt::Key_F4},         {"F5", Qt::Key_F5},
                                                {"Delete", Qt::Key_Delete}, {"Backspace", Qt::Key_Backspace},
                                                {"Tab", Qt::Key_Tab},       {"Backtab", Qt::Key_Backtab},
                                                {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown},
                                                {"Escape", Qt::Key_Escape}, {"Return", Qt::Key_Return},
                                                {"AltDown", Qt::Key_Down},  {"AltUp", Qt::Key_Up}};
    const auto it = keys.find(name);
    if (it == keys.end())
        return false;
    key = it->second;
    modifiers = key == Qt::Key_Backtab   ? Qt::ShiftModifier
                : name.startsWith("Alt") ? Qt::AltModifier
                                         : Qt::NoModifier;
    return true;
}

int letterKey(QChar c) {
    return c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
}

} // namespace

void TestScript::actOnTableList(QWidget& list, QWidget& table, const QStringList& words) {
    auto* items = list.findChild<QListWidget*>("tableDropListItems");
    if (items == nullptr)
        return;
    if (words[0] == "type") {
        for (const QChar c : words.mid(1).join(' ')) {
            QKeyEvent press(QEvent::KeyPress, letterKey(c), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(items, &press);
        }
    } else if (words[0] == "key" && words.size() > 1) {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        if (tableKey(words[1], key, modifiers)) {
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QCoreApplication::sendEvent(items, &press);
        }
    } else if (words[0] == "click" && words.size() > 2) {
        const QPoint at = table.mapToGlobal(QPoint(words[1].toInt(), words[2].toInt()));
        QWidget* target = &list;
        if (list.geometry().contains(at))
            target = items->viewport();
        const QPointF local = target->mapFromGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        if (target == &list) {
            // The press outside closed the list; it lands where it was unless it was on the cell.
            if (!list.testAttribute(Qt::WA_NoMouseReplay))
                actOnTable(table, words);
            return;
        }
        QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }
}

void TestScript::logTableList() {
    QWidget* list = openTableList();
    auto* items = list != nullptr ? list->findChild<QListWidget*>("tableDropListItems") : nullptr;
    if (items == nullptr) {
        logLine("DROPLIST none");
        return;
    }
    // Each item, "*" before the highlighted one; then how many can be seen without scrolling.
    QStringList texts;
    int seen = 0;
    for (int i = 0; i < items->count(); ++i) {
        texts << (items->currentRow() == i ? "*" : "") + items->item(i)->text();
        if (items->viewport()->rect().contains(items->visualItemRect(items->item(i))))
            ++seen;
    }
    logLine(QString("DROPLIST %1 (%2 of %3 seen)").arg(texts.join(" | ")).arg(seen).arg(items->count()));
}

void TestScript::logLayout(QDialog& dialog) {
    const bool placed = dialog.property("placedByDefinition").toBool();
    logLine(QString("LAYOUT %1: %2").arg(dialog.windowTitle(), placed ? "placed" : "stacked"));
    if (!placed)
        return;
    // The controls shown, by id: none may stand over another (by more than the edge a control
    // draws around its face) or reach past the dialog's edge.
    constexpr int kEdge = 2;
    std::vector<QWidget*> shown;
    for (QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control->objectName().startsWith("control") && control->isVisible() && control->width() > 0) {
            // A label without text draws nothing.
            if (const auto* label = qobject_cast<const QLabel*>(control);
                label != nullptr && label->text().isEmpty())
                continue;
            shown.push_back(control);
        }
    const QRect inside = dialog.rect();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QString id = shown[i]->objectName().mid(7);
        if (!inside.contains(shown[i]->geometry()))
            logLine("CUT " + id);
        // A label of one line whose letters reach past its top or bottom, drawn as the label
        // draws them (the line centred in its height): their tops or descenders are cut.
        if (const auto* label = qobject_cast<const QLabel*>(shown[i]);
            label != nullptr && !label->wordWrap()) {
            const QFontMetrics metrics = label->fontMetrics();
            const QRect ink = metrics.tightBoundingRect(QString(label->text()).remove('&'));
            const int baseline = (label->height() - metrics.height()) / 2 + metrics.ascent();
            // or whose text is wider than it: its end is cut
            QString shownText = QString(label->text()).replace("&&", QString(QChar(1))).remove('&');
            const int wide = metrics.horizontalAdvance(shownText.replace(QChar(1), "&"));
            if (baseline + ink.top() < 0 || baseline + ink.bottom() >= label->height() ||
                wide > label->contentsRect().width())
                logLine(QString("TEXT CUT %1 \"%2\"").arg(id, label->text()));
        }
        // A check box or radio button narrower than its box and text cuts the text's end.
        if (const auto* button = qobject_cast<const QAbstractButton*>(shown[i]);
            button != nullptr && qobject_cast<const QPushButton*>(button) == nullptr &&
            button->width() < button->sizeHint().width())
            logLine(QString("TEXT CUT %1 \"%2\"").arg(id, button->text()));
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersected(shown[j]->geometry()).height() > kEdge &&
                shown[i]->geometry().intersected(shown[j]->geometry()).width() > kEdge)
                logLine(QString("OVERLAP %1 %2").arg(id, shown[j]->objectName().mid(7)));
    }
}

void TestScript::shootScreen() {
    const QString folder = qEnvironmentVariable("KSX13_GUI_DIALOG_SHOTS");
    QScreen* screen = QGuiApplication::primaryScreen();
    if (folder.isEmpty() || screen == nullptr)
        return;
    QApplication::processEvents();
    screen->grabWindow(0).save(QString("%1/screen%2.png").arg(folder).arg(++screenShots_), "PNG",
                               kShotQuality);
}
void TestScript::actOnTable(QWidget& table, const QStringList& words) {
    if (QWidget* list = openTableList();
        list != nullptr && (words[0] == "type" || words[0] == "key" || words[0] == "click")) {
        actOnTableList(*list, table, words);
        return;
    }
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(&table, &focus);
    const QString id = table.objectName().mid(7);
    if (words[0] == "hover" && words.size() > 2) {
        const QPointF at(words[1].toInt(), words[2].toInt());
        QMouseEvent move(QEvent::MouseMove, at, table.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&table, &move);
        logLine(
            QString("CURSOR %1 %2").arg(id, table.cursor().shape() == Qt::CrossCursor ? "cross" : "arrow"));
        return;
    }
    if (words[0] == "scroll" && words.size() > 2) {
        auto* bar = table.findChild<QScrollBar*>(words[1] == "V" ? "tableVScroll" : "tableHScroll");
        static const std::map<QString, QAbstractSlider::SliderAction> actions = {
            {"LineDown", QAbstractSlider::SliderSingleStepAdd},
            {"LineUp", QAbstractSlider::SliderSingleStepSub},
            {"PageDown", QAbstractSlider::SliderPageStepAdd},
            {"PageUp", QAbstractSlider::SliderPageStepSub}};
        const auto it = actions.find(words[2]);
        if (bar == nullptr || !bar->isVisible())
            logLine(QString("NO BAR %1 %2").arg(id, words[1]));
        else if (it != actions.end())
            bar->triggerAction(it->second);
        else
            bar->setSliderPosition(words[2].toInt());
        return;
    }
    if ((words[0] == "barclick" || words[0] == "bardrag") && words.size() > 2) {
        auto* bar = table.findChild<QScrollBar*>(words[1] == "V" ? "tableVScroll" : "tableHScroll");
        if (bar == nullptr || !bar->isVisible()) {
            logLine(QString("NO BAR %1 %2").arg(id, words[1]));
            return;
        }
        pressScrollBar(*bar, words[0] == "bardrag", words[2]);
        return;
    }
    if (words[0] == "bars") {
        for (auto* bar : table.findChildren<QScrollBar*>())
            if (bar->isVisible())
                logLine(QString("BAR %1 %2 %3 %4..%5 page %6")
                            .arg(id, bar->orientation() == Qt::Vertical ? "V" : "H")
                            .arg(bar->value())
                            .arg(bar->minimum())
                            .arg(bar->maximum())
                            .arg(bar->pageStep()));
        return;
    }
    if (words[0] == "type") {
        for (const QChar c : words.mid(1).join(' ')) {
            QKeyEvent press(QEvent::KeyPress, letterKey(c), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&table, &press);
        }
    } else if (words[0] == "key" && words.size() > 1) {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        if (tableKey(words[1], key, modifiers)) {
            const bool back = key == Qt::Key_Backtab;
            if (key == Qt::Key_Tab || back)
                table.setFocus(Qt::OtherFocusReason);
            QKeyEvent press(QEvent::KeyPress, key, modifiers,
                            key == Qt::Key_Backspace ? QString(QChar(8)) : QString());
            QCoreApplication::sendEvent(&table, &press);
            if (key == Qt::Key_Tab || back) {
                QWidget* focused = table.window()->focusWidget();
                logLine(QString("FOCUS %1 %2").arg(id, focused == &table ? "table" : "other"));
            }
        }
    } else if (words[0] == "click" && words.size() > 2) {
        const QPointF at(words[1].toInt(), words[2].toInt());
        QMouseEvent press(QEvent::MouseButtonPress, at, table.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&table, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, table.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&table, &release);
    }
}

void TestScript::actOn(QDialog& dialog) {
    // The window system activates the dialog, giving a control the focus, in its own time; the
    // script acts once that has happened, so that the focus change (which the dialog hears) cannot
    // land between two scripted actions.
    QElapsedTimer waited;
    waited.start();
    while (!dialog.isActiveWindow() && dialog.isVisible() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    shootDialog(dialog);
    // A dialog must fit the screen it opens on.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        const QSize size = dialog.frameGeometry().size().expandedTo(dialog.sizeHint());
        const QRect area = screen->availableGeometry();
        if (size.width() > area.width() || size.height() > area.height())
            logLine(QString("DIALOG TOO LARGE %1x%2").arg(size.width()).arg(size.height()));
    }
    // Every control a user fills or presses is labelled: a button by its own text, a box by a label
    // whose access key leads to it or by its accessible name.
    QSet<const QWidget*> labelled;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() != nullptr && !label->text().trimmed().isEmpty())
            labelled.insert(label->buddy());
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
        // A box the user cannot change (it shows a value) needs no label of its own.
        if (!control->isVisibleTo(&dialog) || !control->isEnabled())
            continue;
        bool bare = false;
        if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            bare = button->text().trimmed().isEmpty() && button->icon().isNull() &&
                   button->accessibleName().isEmpty();
        else if (qobject_cast<const QLineEdit*>(control) != nullptr ||
                 qobject_cast<const QComboBox*>(control) != nullptr)
            bare = !labelled.contains(control) && control->accessibleName().isEmpty() &&
                   qobject_cast<const QComboBox*>(control->parentWidget()) == nullptr;
        if (bare)
            logLine(
                QString("UNLABELLED %1 %2 in \"%3\"")
                    .arg(control->metaObject()->className(), control->objectName(), dialog.windowTitle()));
    }
    // A box opened by "#dialog layout deep" is described and closed at once.
    if (deepLayouts_ > 0) {
        logLayout(dialog);
        dialog.reject();
        return;
    }
    while (dialog.isVisible() && next_ < lines_.size()) {
        if (lines_[next_].startsWith("#box ")) {
            // A question the last action raised may open with the next round of events, as the
            // user sees it over the dialog: it takes this line as its answer, and the dialog's
            // lines go on after it. A line no question took is passed over.
            const int line = next_;
            QElapsedTimer asked;
            asked.start();
            while (next_ == line && dialog.isVisible() && asked.elapsed() < 500)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
            if (next_ == line)
                ++next_;
            continue;
        }
        if (!lines_[next_].startsWith("#dialog "))
            break;
        actOnLine(dialog, lines_[next_++].mid(8).split(' '));
    }
    if (dialog.isVisible())
        dialog.reject();
}

void TestScript::modelessAction(MainWindow& window, const QString& rest) {
    // "CAPTION" in double quotes, then the action as a dialog line has it.
    const QString trimmed = rest.trimmed();
    const qsizetype end = trimmed.startsWith('"') ? trimmed.indexOf('"', 1) : -1;
    if (end < 0) {
        std::fprintf(stderr, "bad modeless line: #modeless %s\n", rest.toLocal8Bit().constData());
        return;
    }
    const QString caption = trimmed.mid(1, end - 1);
    QStringList words = trimmed.mid(end + 1).trimmed().split(' ');
    if (words.value(0) == "press")
        words[0] = "click";
    for (QDialog* dialog : window.modelessDialogs()) {
        if (dialog->isVisible() && dialog->windowTitle() == caption) {
            actOnLine(*dialog, words);
            return;
        }
    }
    std::fprintf(stderr, "no modeless dialog: %s\n", caption.toLocal8Bit().constData());
}

void TestScript::actOnLine(QDialog& dialog, const QStringList& words) {
    if (words[0] == "help") {
        helpAction(QStringList(words.mid(1)).join(' '));
        return;
    }
    {
        const QString name = words.size() > 1 ? "control" + words[1] : QString();
        if (words[0] == "close") {
            dialog.reject();
        } else if (words[0] == "click") {
            if (auto* button = dialog.findChild<QAbstractButton*>(name))
                button->click();
        } else if (words[0] == "press") {
            // The mouse pressed and released on a button as the user clicks it: the button takes
            // the focus first (the field it leaves is checked), and what the focus change left to
            // show comes while the mouse button is down.
            if (auto* button = dialog.findChild<QAbstractButton*>(name);
                button != nullptr && button->isEnabled() && button->isVisible()) {
                button->setFocus(Qt::MouseFocusReason);
                if (QApplication::focusWidget() != button) {
                    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
                    QApplication::sendEvent(button, &in);
                }
                const QPoint at = button->rect().center();
                QMouseEvent down(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(button, &down);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                QMouseEvent up(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton,
                               Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(button, &up);
            } else {
                logLine("PRESS REFUSED " + words.value(1));
            }
        } else if (words[0] == "select" && words.size() > 2) {
            // A drop-down list takes the choice as a click on its item does.
            if (auto* combo = dialog.findChild<QComboBox*>(name)) {
                combo->setCurrentIndex(words[2].toInt());
                emit combo->activated(words[2].toInt());
            } else if (auto* list = dialog.findChild<QListWidget*>(name)) {
                list->clearSelection();
                for (const QString& index : words.mid(2))
                    if (QListWidgetItem* item = list->item(index.toInt()))
                        item->setSelected(true);
            }
        } else if (words[0] == "text") {
            if (auto* edit = dialog.findChild<QLineEdit*>(name))
                edit->setText(words.mid(2).join(' '));
            else if (auto* lines = dialog.findChild<QPlainTextEdit*>(name))
                lines->setPlainText(words.mid(2).join(' '));
        } else if (words[0] == "focus") {
            // The focus enters the control as a click or Tab brings it.
            if (auto* control = dialog.findChild<QWidget*>(name);
                control != nullptr && !control->isEnabled()) {
                logLine("FOCUS REFUSED " + words[1]);
            } else if (control != nullptr) {
                control->setFocus(Qt::TabFocusReason);
                QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
                QApplication::sendEvent(control, &in);
                // What the focus change left to show afterwards (a field's check message) comes
                // before the next line acts.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        } else if (words[0] == "key" && words.size() > 1 &&
                   (words[1] == "F3" || words[1] == "F1" || words[1] == "Escape")) {
            // The key goes to the control with the focus, and on to the dialog when it has no use for it.
            QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
            const int key = words[1] == "F1" ? Qt::Key_F1 : words[1] == "F3" ? Qt::Key_F3 : Qt::Key_Escape;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
        } else if (words[0] == "caret" && words.size() > 2) {
            if (auto* edit = dialog.findChild<QLineEdit*>(name)) {
                if (words.size() > 3 && words[3].toInt() > 0)
                    edit->setSelection(words[2].toInt(), words[3].toInt());
                else
                    edit->setCursorPosition(words[2].toInt());
            }
        } else if (words[0] == "realclick" && words.size() > 3) {
            // The mouse clicked through the display server at a point of the control (pixels
            // from its top left).
            if (auto* control = dialog.findChild<QWidget*>(name))
                real::click(control->mapToGlobal(QPoint(words[2].toInt(), words[3].toInt())));
        } else if (words[0] == "wait" && words.size() > 1) {
            // Real time goes by while the dialog takes its events (an access key clicks its
            // button a moment later).
            real::settle(words[1].toInt());
        } else if (words[0] == "realtype") {
            real::type(words.mid(1).join(' '));
        } else if (words[0] == "realkey" && words.size() > 1) {
            real::key(words[1]);
        } else if (words[0] == "shot") {
            shootDialog(dialog);
        } else if (words[0] == "screen") {
            shootScreen();
        } else if (words[0] == "droplist") {
            logTableList();
        } else if (words[0] == "layout") {
            logLayout(dialog);
            // "deep": also each box the dialog's buttons open ("Options...", "Graphs..."), in the
            // order of the buttons
            if (words.value(1) == "deep") {
                ++deepLayouts_;
                for (QPushButton* button : dialog.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
                    if (button->isVisible() && button->isEnabled() && button->text().endsWith("...")) {
                        logLine("BOX " + QString(button->text()).remove('&'));
                        button->click();
                    }
                --deepLayouts_;
            }
        } else if (words[0] == "place" && words.size() > 4) {
            // Moved and sized as the user does it.
            dialog.setGeometry(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
        } else if (words[0] == "focused") {
            // Which control has the focus: "FOCUSED ID", or "FOCUSED none".
            const QWidget* focused = dialog.focusWidget();
            const QString name = focused != nullptr ? focused->objectName() : QString();
            logLine("FOCUSED " + (name.startsWith("control") ? name.mid(7) : QString("none")));
        } else if (words[0] == "where") {
            const QRect r = dialog.geometry();
            logLine(QString("PLACE %1: %2 %3 %4 %5")
                        .arg(dialog.windowTitle())
                        .arg(r.left())
                        .arg(r.top())
                        .arg(r.width())
                        .arg(r.height()));
        } else if (words[0] == "show" && words.size() > 1) {
            if (auto* control = dialog.findChild<QWidget*>(name))
                logControl(words[1], *control);
        } else if (words[0] == "rows" && words.size() > 1) {
            // How many items a drop-down list shows open at once: "ROWS ID SHOWN of COUNT".
            if (auto* combo = dialog.findChild<QComboBox*>(name))
                logLine(QString("ROWS %1 %2 of %3")
                            .arg(words[1])
                            .arg(std::min(combo->maxVisibleItems(), combo->count()))
                            .arg(combo->count()));
        } else if (words[0] == "bars" && words.size() > 1) {
            // Which scroll bars a list shows: "BARS ID down|- across|-".
            if (auto* area = dialog.findChild<QAbstractScrollArea*>(name))
                logLine(QString("BARS %1 %2 %3")
                            .arg(words[1], area->verticalScrollBar()->isVisible() ? "down" : "-",
                                 area->horizontalScrollBar()->isVisible() ? "across" : "-"));
        } else if (words[0] == "dblclick" && words.size() > 2) {
            if (auto* list = dialog.findChild<QListWidget*>(name))
                if (QListWidgetItem* item = list->item(words[2].toInt())) {
                    list->setCurrentItem(item);
                    emit list->itemDoubleClicked(item);
                }
        } else if (words[0] == "table" && words.size() > 2) {
            if (auto* table = dialog.findChild<QWidget*>(name))
                actOnTable(*table, words.mid(2));
        }
    }
}

} // namespace host::qt

namespace host::qt {

void TestScript::logControl(const QString& id, QWidget& control) {
    QString line = "SHOW " + id;
    if (auto* edit = qobject_cast<QLineEdit*>(&control))
        line += " edit \"" + edit->text() + "\"";
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(&control))
        line += " edit \"" + lines->toPlainText().replace('\n', '|') + "\"";
    else if (auto* button = qobject_cast<QAbstractButton*>(&control))
        line += QString(" button \"%1\"%2").arg(button->text(), button->isChecked() ? " checked" : "");
    else if (qobject_cast<QListWidget*>(&control) != nullptr)
        line += " list";
    else if (auto* combo = qobject_cast<QComboBox*>(&control))
        line += QString(" dropdown \"%1\"%2")
                    .arg(combo->currentText(), combo->view()->isVisible() ? " open" : "");
    else if (auto* label = qobject_cast<QLabel*>(&control))
        line += " static \"" + label->text() + "\"";
    if (!control.isEnabled())
        line += " disabled";
    if (auto* list = qobject_cast<QListWidget*>(&control))
        for (int i = 0; i < list->count(); ++i)
            line +=
                QString("\n    %1%2").arg(list->item(i)->isSelected() ? "* " : "  ", list->item(i)->text());
    for (const QString& row : dialogTableRows(&control))
        line += "\n      " + row;
    logLine(line);
}

void TestScript::logLine(const QString& line) {
    if (dialogFile_.isEmpty())
        return;
    QFile out(dialogFile_);
    if (out.open(QIODevice::WriteOnly | QIODevice::Append))
        out.write((line + '\n').toUtf8());
}

void TestScript::logScreen(int width, int height) {
    logLine(QString("SCREEN %1x%2").arg(width).arg(height));
}

bool TestScript::answerFont(const front::FontRequest& request, front::FontChoice& choice) {
    QString line =
        QString("FONT \"%1\" %2").arg(QString::fromStdString(request.face)).arg(request.pointTenths);
    if (request.bold)
        line += " bold";
    if (request.italic)
        line += " italic";
    if (request.underline)
        line += " underline";
    if (request.fixedPitchOnly)
        line += " fixed";
    logLine(line);
    choice = {request.face, request.pointTenths, request.bold, request.italic, request.underline};
    if (next_ >= lines_.size() || !lines_[next_].startsWith("#font "))
        return true;
    const QStringList words = lines_[next_++].mid(6).split(' ');
    if (words[0] == "cancel")
        return false;
    bool ok = false;
    const double points = words[0].toDouble(&ok);
    if (!ok || words.size() < 2) {
        std::fprintf(stderr, "bad font line: #font %s\n", words.join(' ').toLocal8Bit().constData());
        return false;
    }
    choice.face = words.mid(1).join(' ').toStdString();
    choice.pointTenths = static_cast<int32_t>(points * 10 + 0.5);
    return true;
}

void TestScript::shootDialog(QWidget& dialog) {
    const QString folder = qEnvironmentVariable("KSX13_GUI_DIALOG_SHOTS");
    if (folder.isEmpty())
        return;
    QApplication::processEvents();
    dialog.grab().save(QString("%1/dialog%2.png").arg(folder).arg(++dialogShots_), "PNG", kShotQuality);
}

void TestScript::answerFileDialog(QFileDialog& dialog, const front::FileDialogSpec& spec) {
    QString text = QString("FILE DIALOG %1 \"%2\"\n")
                       .arg(spec.save ? "save" : "open", QString::fromStdString(spec.title));
    const QStringList types = dialog.nameFilters();
    for (int i = 0; i < types.size(); ++i)
        text +=
            QString("  TYPE %1%2\n").arg(types[i] == dialog.selectedNameFilter() ? "* " : "").arg(types[i]);
    const QString folder = QDir(QString::fromStdString(spec.folder)).canonicalPath();
    text += QString("  FOLDER %1\n").arg(folder == QDir::current().canonicalPath() ? "." : folder);
    text += QString("  NAME \"%1\"\n").arg(QString::fromStdString(spec.fileName));
    if (!spec.defaultExtension.empty())
        text += QString("  EXTENSION %1\n").arg(QString::fromStdString(spec.defaultExtension));
    for (const front::FileDialogControlSpec& c : spec.controls) {
        text += QString("  %1 %2 \"%3\"")
                    .arg(c.kind >= 0 && c.kind < 3 ? kKindNames[c.kind] : "?")
                    .arg(c.id)
                    .arg(QString::fromStdString(c.text));
        text += QString(c.visible ? "" : " hidden") + (c.enabled ? "" : " disabled") +
                (c.checked ? " checked" : "") + "\n";
    }
    text.chop(1);
    logLine(text);
    shootDialog(dialog);
    QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    const auto press = [&](QDialogButtonBox::ButtonRole role) {
        if (buttons != nullptr)
            for (QAbstractButton* button : buttons->buttons())
                if (buttons->buttonRole(button) == role) {
                    button->click();
                    return;
                }
        static_cast<QDialog&>(dialog).done(role == QDialogButtonBox::AcceptRole ? QDialog::Accepted
                                                                                : QDialog::Rejected);
    };
    while (dialog.isVisible() && next_ < lines_.size() && lines_[next_].startsWith("#file ")) {
        const QString line = lines_[next_++].mid(6);
        if (line == "cancel") {
            press(QDialogButtonBox::RejectRole);
        } else if (line.startsWith("type ")) {
            auto* combo = dialog.findChild<QComboBox*>("fileTypeCombo");
            const int index = line.mid(5).toInt() - 1;
            if (combo != nullptr && index >= 0 && index < combo->count()) {
                // As the user's choice in the list: both of the list's signals (the dialog hears
                // the filter chosen from the second).
                combo->setCurrentIndex(index);
                emit combo->activated(index);
                emit combo->textActivated(combo->itemText(index));
            }
        } else if (line.startsWith("click ")) {
            if (auto* control = dialog.findChild<QAbstractButton*>("control" + line.mid(6)))
                control->click();
        } else if (line.startsWith("realtype ")) {
            // A click into the name field, its text selected and typed over, through the display
            // server.
            if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) {
                real::click(name->mapToGlobal(name->rect().center()));
                real::key("Ctrl+a");
                real::type(line.mid(9));
            }
        } else if (line.startsWith("realclick ")) {
            if (auto* control = dialog.findChild<QWidget*>("control" + line.mid(10)))
                real::click(control->mapToGlobal(control->rect().center()));
        } else if (line.startsWith("realkey ")) {
            real::key(line.mid(8));
        } else if (line == "columns") {
            // "#file columns": each column of the detailed list, once its folder is read, "whole"
            // when its heading and every row's text fit in it and it lies inside the list, else
            // "cut".
            auto* tree = dialog.findChild<QTreeView*>("treeView");
            QElapsedTimer waited;
            waited.start();
            while (tree != nullptr && tree->model() != nullptr &&
                   tree->model()->rowCount(tree->rootIndex()) == 0 && waited.elapsed() < 3000)
                QApplication::processEvents(QEventLoop::AllEvents, 50);
            QApplication::processEvents();
            QString columns = "FILE COLUMNS";
            if (tree != nullptr) {
                const QHeaderView* header = tree->header();
                for (int c = 0; c < header->count(); ++c) {
                    if (header->isSectionHidden(c))
                        continue;
                    int needed = header->sectionSizeHint(c);
                    QStyleOptionViewItem option;
                    option.initFrom(tree);
                    option.decorationSize = tree->iconSize();
                    for (int row = 0; row < tree->model()->rowCount(tree->rootIndex()); ++row) {
                        const QModelIndex index = tree->model()->index(row, c, tree->rootIndex());
                        needed = std::max(needed,
                                          tree->itemDelegateForIndex(index)->sizeHint(option, index).width());
                    }
                    const bool inside = header->sectionViewportPosition(c) >= 0 &&
                                        header->sectionViewportPosition(c) + header->sectionSize(c) <=
                                            tree->viewport()->width();
                    columns += QString(" | %1 %2")
                                   .arg(tree->model()->headerData(c, Qt::Horizontal).toString(),
                                        header->sectionSize(c) >= needed && inside ? "whole" : "cut");
                }
            }
            logLine(columns);
        } else {
            if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) {
                // A typed name replaces the file the dialog opened on (still selected in its
                // lists): the name typed is the one taken, as when the user types it.
                for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
                    if (view->selectionModel() != nullptr)
                        view->selectionModel()->clearSelection();
                name->setText(line);
            } else
                dialog.selectFile(line);
            press(QDialogButtonBox::AcceptRole);
            QApplication::processEvents();
            if (dialog.isVisible())
                logLine("FILE DIALOG STAYS OPEN");
        }
    }
}

bool TestScript::answerPrint(bool selectionAllowed, front::PrintDialogChoice& choice) {
    logLine(QString("PRINT DIALOG%1").arg(selectionAllowed ? " selection" : ""));
    if (next_ >= lines_.size() || !lines_[next_].startsWith("#print "))
        return false;
    const QString answer = lines_[next_++].mid(7);
    if (answer == "cancel")
        return false;
    choice.outputFile = QDir::current().absoluteFilePath(answer).toStdString();
    return true;
}

int TestScript::answerBox(const front::MessageBoxSpec& box) {
    static const std::map<QString, int> kAnswers = {{"ok", 1},     {"cancel", 2}, {"abort", 3}, {"retry", 4},
                                                    {"ignore", 5}, {"yes", 6},    {"no", 7}};
    const unsigned buttons = box.type & 0xF;
    if (next_ < lines_.size() && lines_[next_].startsWith("#box ")) {
        std::fprintf(stderr, "%s\n", box.text.c_str());
        const QString word = lines_[next_++].mid(5).trimmed().toLower();
        const auto found = kAnswers.find(word);
        if (found != kAnswers.end())
            return found->second;
        std::fprintf(stderr, "bad box line: #box %s\n", word.toLocal8Bit().constData());
        return 0;
    }
    if (finished_ && (buttons == 3 || buttons == 4))
        return 7;
    std::fprintf(stderr, "%s\n", box.text.c_str());
    return 0;
}

} // namespace host::qt
