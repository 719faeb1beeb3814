// The test hook's lines that follow the graph editor one step at a time and read back what it
// holds: a drag of the mouse in its single steps (so that a key can come in the middle of it),
// the context menu asked for from the keyboard and where it opened, the selected objects and
// their boxes, the pointer's shape, whether the picture is the one kept before, text another
// program puts on the clipboard, and the answers of the colour dialog.
#include "host/qt/qt_graph_widget.h"
#include "host/qt/qt_main_window.h"
#include "host/qt/qt_test_script.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace host::qt {
namespace {

// The newest graph window, as the other "#graph" lines take it.
QMdiSubWindow* newestGraphWindow(MainWindow& window) {
    QMdiSubWindow* newest = nullptr;
    for (QMdiSubWindow* sub : window.childWindows())
        if (sub->property("graph").isValid())
            newest = sub;
    return newest;
}

// A point given in percent of the graph's picture (of the window for a plot that fills it).
QPointF pointInGraph(const QMdiSubWindow& sub, const QString& x, const QString& y) {
    QSizeF area = sub.widget()->size();
    if (const auto* view = dynamic_cast<const GraphWidget*>(sub.widget());
        view != nullptr && !view->picture().isNull() && !sub.property("fills").toBool())
        area = view->picture().deviceIndependentSize();
    return {area.width() * x.toDouble() / 100.0, area.height() * y.toDouble() / 100.0};
}

// The editor's name of an object kind.
QString graphObjectKindName(int32_t kind) {
    switch (kind) {
    case 1:
        return "marker";
    case 3:
        return "polygon";
    case 4:
        return "polyline";
    case 5:
        return "ellipse";
    case 6:
        return "text";
    case 7:
        return "mesh";
    case 9:
        return "3-D text";
    default:
        return QString("kind %1").arg(kind);
    }
}

// "#RRGGBB" of a colour held as red in the low byte.
QString graphColourName(uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF))
        .name()
        .toUpper();
}

} // namespace

bool TestScript::actOnGraphEditLine(MainWindow& window, const QString& line) {
    if (line.startsWith("#graph press ") || line.startsWith("#graph move ") ||
        line.startsWith("#graph release ") || line.startsWith("#graph hover ")) {
        // "#graph press X Y", "#graph move X Y", "#graph release X Y" and "#graph hover X Y" (each
        // with "shift" after it: Shift held): the left button goes down, the mouse moves with it
        // held, the button comes up, the mouse moves with no button down, one line each.
        const QStringList words = line.mid(7).split(' ', Qt::SkipEmptyParts);
        QMdiSubWindow* newest = newestGraphWindow(window);
        if (newest == nullptr || words.size() < 3) {
            std::fprintf(stderr, "no graph window: %s\n", line.toLocal8Bit().constData());
            return true;
        }
        window.mdiArea()->setActiveSubWindow(newest);
        QWidget* graph = newest->widget();
        const QPointF at = pointInGraph(*newest, words[1], words[2]);
        const Qt::KeyboardModifiers keys = words.contains("shift") ? Qt::ShiftModifier : Qt::NoModifier;
        const bool hover = words[0] == "hover";
        const QEvent::Type type = words[0] == "press"           ? QEvent::MouseButtonPress
                                  : words[0] == "move" || hover ? QEvent::MouseMove
                                                                : QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, graph->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease || hover ? Qt::NoButton : Qt::LeftButton, keys);
        QApplication::sendEvent(graph, &event);
        return true;
    }
    if (line == "#graph menukey") {
        // The context menu of the newest graph window asked for from the keyboard (its menu key).
        QMdiSubWindow* newest = newestGraphWindow(window);
        if (newest == nullptr) {
            std::fprintf(stderr, "no graph window: %s\n", line.toLocal8Bit().constData());
            return true;
        }
        window.mdiArea()->setActiveSubWindow(newest);
        QWidget* graph = newest->widget();
        graph->setFocus();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(0, 0), graph->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(graph, &menu);
        return true;
    }
    if (line == "#graph menuat") {
        // Where the last context menu opened, in pixels from the newest graph window's top-left
        // corner ("GRAPH MENU AT X Y"; "at the pointer" for a menu placed at the pointer).
        QMdiSubWindow* newest = newestGraphWindow(window);
        if (!popupShown_ || newest == nullptr) {
            log_ << "GRAPH MENU none";
        } else if (!popupPlace_) {
            log_ << "GRAPH MENU at the pointer";
        } else {
            const QPoint at = newest->widget()->mapFromGlobal(*popupPlace_);
            log_ << QString("GRAPH MENU AT %1 %2").arg(at.x()).arg(at.y());
        }
        return true;
    }
    if (line == "#graph cursor") {
        // The pointer's shape over the newest graph window ("GRAPH CURSOR arrow", "draw",
        // "brush", "move" or "handle").
        QMdiSubWindow* newest = newestGraphWindow(window);
        const QWidget* graph = newest != nullptr ? newest->widget() : nullptr;
        const Qt::CursorShape shape = graph != nullptr && graph->testAttribute(Qt::WA_SetCursor)
                                          ? graph->cursor().shape()
                                          : Qt::ArrowCursor;
        const QString name = shape == Qt::CrossCursor          ? "draw"
                             : shape == Qt::PointingHandCursor ? "brush"
                             : shape == Qt::SizeAllCursor      ? "move"
                             : shape == Qt::SizeFDiagCursor    ? "handle"
                                                               : "arrow";
        log_ << "GRAPH CURSOR " + name;
        return true;
    }
    if (line == "#graph keep" || line == "#graph kept") {
        // "#graph keep" keeps the newest graph window's picture; "#graph kept" writes whether it
        // shows the same one now, pixel for pixel ("GRAPH KEPT same picture"), or the rectangle
        // of the pixels that differ, in the picture's pixels ("GRAPH KEPT differs in
        // LEFT-RIGHT across, TOP-BOTTOM down").
        QMdiSubWindow* newest = newestGraphWindow(window);
        const auto* graph = newest != nullptr ? dynamic_cast<const GraphWidget*>(newest->widget()) : nullptr;
        if (graph == nullptr) {
            std::fprintf(stderr, "no graph window: %s\n", line.toLocal8Bit().constData());
            return true;
        }
        const QImage now = graph->picture().convertToFormat(QImage::Format_RGB32);
        if (line == "#graph keep") {
            keptPicture_ = now;
            return true;
        }
        QString verdict = "sizes differ";
        if (now.size() == keptPicture_.size()) {
            const QRect d = differingPixels(now, keptPicture_);
            verdict = d.isNull() ? QString("same picture")
                                 : QString("differs in %1-%2 across, %3-%4 down")
                                       .arg(d.left())
                                       .arg(d.right())
                                       .arg(d.top())
                                       .arg(d.bottom());
        }
        log_ << "GRAPH KEPT " + verdict;
        return true;
    }
    if (line == "#graph selection") {
        // The objects selected in the newest graph window, in the order selected, each with its
        // box in the graph's own pixels ("SELECTION KIND LEFT,TOP-RIGHT,BOTTOM | ...", "SELECTION
        // none").
        QMdiSubWindow* newest = newestGraphWindow(window);
        const auto* graph = newest != nullptr ? dynamic_cast<const GraphWidget*>(newest->widget()) : nullptr;
        QStringList objects;
        if (graph != nullptr)
            for (const front::WindowModelAccess::GraphObjectBox& box :
                 window.model().graphSelection(graph->graph()))
                objects << QString("%1 %2,%3-%4,%5")
                               .arg(graphObjectKindName(box.kind))
                               .arg(std::lround(box.left))
                               .arg(std::lround(box.top))
                               .arg(std::lround(box.right))
                               .arg(std::lround(box.bottom));
        log_ << "SELECTION " + (objects.isEmpty() ? QString("none") : objects.join(" | "));
        return true;
    }
    if (line.startsWith("#graph around ")) {
        // "#graph around N": what graph window N shows beside and below its picture, and whether
        // the picture itself shows untouched ("GRAPH AROUND TITLE: right ..., below ..., picture
        // ...").
        QMdiSubWindow* sub = window.graphWindow(line.mid(14).trimmed().toUInt() - 1);
        auto* graph = sub != nullptr ? dynamic_cast<GraphWidget*>(sub->widget()) : nullptr;
        if (graph == nullptr || graph->picture().isNull()) {
            std::fprintf(stderr, "no graph window: %s\n", line.toLocal8Bit().constData());
            return true;
        }
        const QImage shown = graph->grab().toImage();
        const QImage& picture = graph->picture();
        const QRgb area = window.mdiArea()->background().color().rgb();
        const auto strip = [&shown, area](const QRect& r) -> QString {
            if (r.isEmpty())
                return "none";
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (shown.pixel(x, y) != area)
                        return "not the window area's colour";
            return "the window area's colour";
        };
        bool untouched = shown.width() >= picture.width() && shown.height() >= picture.height();
        for (int y = 0; untouched && y < picture.height(); ++y)
            for (int x = 0; untouched && x < picture.width(); ++x)
                untouched = shown.pixel(x, y) == picture.pixel(x, y);
        log_ << QString("GRAPH AROUND %1: right %2, below %3, picture %4")
                    .arg(
                        sub->windowTitle(),
                        strip(QRect(picture.width(), 0, shown.width() - picture.width(), shown.height())),
                        strip(QRect(0, picture.height(), picture.width(), shown.height() - picture.height())),
                        untouched ? "untouched" : "painted over");
        return true;
    }
    if (line.startsWith("#clipboard put ") || line.startsWith("#clipboard fill ")) {
        // Another program puts text on the clipboard: "#clipboard put TEXT" ("\n" in TEXT is a
        // line end, as a text of several lines copied there has), or "#clipboard fill N TEXT",
        // TEXT repeated to N characters.
        QString text;
        if (line.startsWith("#clipboard put ")) {
            text = line.mid(15).replace("\\n", "\n");
        } else {
            const int count = line.mid(16).section(' ', 0, 0).toInt();
            const QString piece = line.mid(16).section(' ', 1);
            while (!piece.isEmpty() && text.size() < count)
                text += piece;
            text.truncate(count);
        }
        QGuiApplication::clipboard()->setText(text);
        return true;
    }
    return false;
}

void TestScript::notePopupPlace(const std::optional<QPoint>& at) {
    popupShown_ = true;
    popupPlace_ = at;
}

bool TestScript::answerColor(uint32_t initial, std::array<uint32_t, 16>& custom, uint32_t& chosen) {
    QStringList shown;
    for (const uint32_t colour : custom)
        shown << graphColourName(colour);
    logLine(QString("COLOR DIALOG %1 custom %2").arg(graphColourName(initial), shown.join(' ')));
    // "#color custom N RRGGBB" puts a colour at custom place N (from 0); "#color pick RRGGBB"
    // picks a colour and presses OK; "#color cancel", or no line, cancels.
    while (next_ < lines_.size() && lines_[next_].startsWith("#color ")) {
        const QStringList words = lines_[next_++].mid(7).split(' ', Qt::SkipEmptyParts);
        const auto colourOf = [](const QString& text, bool& ok) {
            const QColor c(text.startsWith('#') ? text : "#" + text);
            ok = c.isValid();
            return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
                   (static_cast<uint32_t>(c.blue()) << 16);
        };
        bool ok = false;
        if (words.value(0) == "custom" && words.size() == 3) {
            const int place = words[1].toInt();
            const uint32_t colour = colourOf(words[2], ok);
            if (ok && place >= 0 && place < 16) {
                custom[static_cast<size_t>(place)] = colour;
                continue;
            }
        } else if (words.value(0) == "pick" && words.size() == 2) {
            chosen = colourOf(words[1], ok);
            if (ok)
                return true;
        } else if (words.value(0) == "cancel") {
            return false;
        }
        std::fprintf(stderr, "bad colour line: #color %s\n", words.join(' ').toLocal8Bit().constData());
    }
    return false;
}

} // namespace host::qt
