// A graph window: the graph's picture as the program draws it at the window's size, asked again
// when the window's size changes.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    front::WindowModelAccess& model_;
    uint32_t graph_;
    QImage picture_;
};

} // namespace host::qt
