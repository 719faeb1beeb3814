// A graph window: the graph's picture as the program draws it at the window's size, asked again
// when the window's size changes or the mouse or keys changed the graph. The left button's
// presses, moves, releases and double clicks, Enter, Escape and Delete, and the context menu go to the
// program, which edits, selects or brushes the graph in its mode; the pointer is a cross while
// a drawing tool is chosen or the graph is brushed.
#pragma once
#include "host/front/front_end.h"

#include <QImage>
#include <QWidget>

namespace host::qt {

class GraphWidget : public QWidget {
public:
    GraphWidget(front::WindowModelAccess& model, uint32_t graph, QWidget* parent = nullptr);
    uint32_t graph() const { return graph_; }
    const QImage& picture() const { return picture_; }
    // Asks for the picture again at the window's size.
    void redraw();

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

private:
    // Sends a mouse event of the left button; false when it is another button's.
    bool mouse(front::ViewInput::Kind kind, QMouseEvent* event);
    // The pointer's shape for the graph's mode and tool.
    void updateCursor();

    front::WindowModelAccess& model_;
    uint32_t graph_;
    QImage picture_;
    bool pressed_ = false; // the left button went down here
};

} // namespace host::qt
