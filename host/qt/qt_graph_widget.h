// A graph window: the graph's picture as the program draws it at the window's size, asked again
// when the window's size changes or the mouse or keys changed the graph. The left button's
// presses, moves, releases and double clicks, Enter, Escape and Delete, and the context menu
// (also Shift+F10) go to the program, which edits, selects or brushes the graph in its mode, and
// so does the button held still for a moment after a press. The pointer is the program's: a cross
// while a drawing tool is chosen, a hand while the graph is brushed or a rectangle dragged, arrows
// while the selection moves or an object is reshaped by its handle, and while the pointer, with
// no button down, is over a selected object's handle (the program is asked at each move, and
// nothing is drawn again for a plain move). In view mode a drag
// of the left button carries the graph out to other programs in every desktop type of its Copy
// Graph.
#pragma once
#include "host/front/front_end.h"

#include <QAbstractSlider>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QMimeData;
class QScrollBar;

namespace host::qt {

class GraphWidget : public QWidget {
public:
    GraphWidget(front::WindowModelAccess& model, uint32_t graph, QWidget* parent = nullptr);
    uint32_t graph() const { return graph_; }
    const QImage& picture() const { return picture_; }
    // Asks for the picture again at the window's size (less the scroll bars the graph shows).
    void redraw();
    // The graph's aspect ratio (height over width), which its picture keeps in the window: the
    // picture is drawn at the window's top left, at the largest size of that ratio that fits
    // when the window becomes smaller than it or larger both ways; a window made larger one way
    // only keeps it. A graph with scroll bars (a response-optimizer plot) fills its window.
    void setAspect(double aspect);
    // The scroll bars (a response-optimizer plot's view): horizontal (false) or vertical.
    QScrollBar* scrollBar(bool vertical) const { return vertical ? vbar_ : hbar_; }
    // What dragging the graph out carries (a new object the caller owns); null when the model
    // gives nothing.
    QMimeData* dragData() const;
    // A scripted run has no pointer for the window system's drag: when this is set, a drag out
    // hands its data (which the hook then owns) here instead.
    static std::function<void(GraphWidget&, QMimeData*)>& scriptedDrag();
    // The graph window whose context menu the model is showing, while it shows it: the menu's
    // point is of its view.
    static QPointer<GraphWidget>& menuAsker();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The model shows the graph's context menu at `at` of the window ((-1, -1): asked from the
    // keyboard).
    void askForMenu(QPoint at);
    // Sends a mouse event of the left button; false when it is another button's.
    bool mouse(front::ViewInput::Kind kind, QMouseEvent* event);
    // The pointer's shape for the graph's mode, tool, the drag going on and what lies under the
    // pointer; set only when it changes.
    void updateCursor();
    // The button stayed down since the press: the program is told (once for each press).
    void held();
    // The scroll bars as the model gives them, placed at the right and bottom edges.
    void updateScrollBars();
    // A scroll bar's action or its box let go, sent to the model.
    void scrolled(bool vertical, int code, int position);
    // The picture's size: the window less the scroll bars shown, fitted to the aspect ratio.
    int pictureWidth() const;
    int pictureHeight() const;
    // The drawing area follows a new size of the window.
    void fitDrawing();

    front::WindowModelAccess& model_;
    uint32_t graph_;
    QImage picture_;
    bool pressed_ = false;          // the left button went down here
    std::optional<QPoint> pointer_; // where the pointer is over the window (none: not over it)
    int32_t cursorShown_ = -1;      // the shape set last (-1: none yet)
    QTimer holdTimer_;              // runs from a press while the button stays down
    // A press in view mode, where a drag carries the graph out: the point it went down at.
    bool dragCandidate_ = false;
    QPoint dragFrom_;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    double aspect_ = 0; // height over width; 0: the picture fills the window
    QSize drawing_;     // the drawing area's size, while the aspect ratio is kept
};

} // namespace host::qt
