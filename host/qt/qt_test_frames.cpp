// The test hook's lines for the frames of the windows inside the main window (their captions and
// system-menu icons) and for the menu bar, clicked through the display server as a person clicks
// them, and the menus those clicks open.
#include "host/qt/qt_main_window.h"
#include "host/qt/qt_real_input.h"
#include "host/qt/qt_test_script.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>

#include <cstdio>

namespace host::qt {
namespace {

// A menu item's text as the user reads it: without its "&" marks and the keys after a tab.
QString readMenuText(const QAction* action) {
    QString text = action->text().section('\t', 0, 0);
    text.remove('&');
    return text.trimmed();
}

} // namespace

// "#menubar rightclick X": the right button clicked on the menu bar X pixels from its left edge.
// "#caption menu TITLE": the right button clicked on the caption of the window of that title
// ("#caption click TITLE": the left button);
// "#caption icon menu TITLE" and "#caption icon dblclick TITLE" on its system-menu icon (a right
// click, a double click of the left button). Each click is written to the dialogs file ("RIGHT
// CLICK menu bar at X", "RIGHT CLICK caption TITLE", "DOUBLE CLICK icon TITLE" ...), then a menu
// the click opens ("MENU POPUP ITEM | ..." for the windows' own, "POPUP ..." for the program's,
// which it shows once it took the click), answered by the next line when it starts "#popup ":
// "#popup TEXT" chooses the item (named without its "&"), "#popup cancel" closes it; without one
// it is closed.
bool TestScript::actOnCaptionOrMenuBarLine(MainWindow& window, const QString& line) {
    QPoint target;
    int button = 3, count = 1;
    QString what;
    if (line.startsWith("#menubar rightclick ")) {
        const QMenuBar* bar = window.menuBar();
        const int x = line.mid(20).trimmed().toInt();
        target = bar->mapToGlobal(QPoint(x, bar->height() / 2));
        what = QString("RIGHT CLICK menu bar at %1").arg(x);
    } else if (line.startsWith("#caption ")) {
        QStringList words = line.mid(9).split(' ', Qt::SkipEmptyParts);
        const bool icon = words.value(0) == "icon";
        if (icon)
            words.removeFirst();
        const QString action = words.value(0);
        const QString title = words.mid(1).join(' ');
        QMdiSubWindow* frame = nullptr;
        for (QMdiSubWindow* sub : window.childWindows())
            if (sub->isVisible() && sub->windowTitle() == title)
                frame = sub;
        if (frame == nullptr || (action != "menu" && action != "dblclick" && action != "click") ||
            (action == "dblclick" && !icon)) {
            std::fprintf(stderr, "cannot act: %s\n", line.toLocal8Bit().constData());
            return true;
        }
        const QStyleOptionTitleBar option = captionOption(*frame);
        const QRect caption = option.rect;
        const QRect iconRect =
            frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarSysMenu, frame);
        target = frame->mapToGlobal(icon ? iconRect.center() : caption.center());
        if (action != "menu")
            button = 1, count = action == "dblclick" ? 2 : 1;
        what = QString("%1 %2 %3")
                   .arg(action == "dblclick" ? "DOUBLE CLICK"
                        : action == "click"  ? "CLICK"
                                             : "RIGHT CLICK",
                        icon ? "icon" : "caption", title);
    } else {
        return false;
    }
    // A menu the click opens may run its own loop until it closes: it is answered from a timer
    // while the click's events are taken, or once they are when it stays open without one.
    bool answered = false;
    const auto answer = [this, &answered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (answered || menu == nullptr)
            return;
        answered = true;
        QStringList items;
        for (const QAction* action : menu->actions())
            if (action->isVisible())
                items << (action->isSeparator() ? QString("-")
                          : action->isEnabled() ? readMenuText(action)
                                                : "[" + readMenuText(action) + "]");
        logLine("MENU POPUP " + items.join(" | "));
        const QString wanted = next_ < lines_.size() && lines_[next_].startsWith("#popup ")
                                   ? lines_[next_++].mid(7).trimmed()
                                   : "";
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (!wanted.isEmpty() && action->isVisible() && !action->isSeparator() &&
                readMenuText(action) == wanted)
                chosen = action;
        if (chosen == nullptr || !chosen->isEnabled()) {
            if (!wanted.isEmpty() && wanted != "cancel")
                std::fprintf(stderr, "no menu entry: %s\n", wanted.toLocal8Bit().constData());
            menu->close();
            return;
        }
        // Chosen as the keyboard chooses it: the menu closes, then the item acts.
        menu->setActiveAction(chosen);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    };
    logLine(what);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, answer);
    watch.start(50);
    real::click(target, button, count);
    real::settle();
    answer();
    watch.stop();
    return true;
}

} // namespace host::qt
