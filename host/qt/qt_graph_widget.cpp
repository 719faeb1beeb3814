#include "host/qt/qt_graph_widget.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace host::qt {

GraphWidget::GraphWidget(front::WindowModelAccess& model, uint32_t graph, QWidget* parent)
    : QWidget(parent), model_(model), graph_(graph) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(60, 40);
    // Keys pressed here may be the main frame's shortcuts.
    setFocusPolicy(Qt::StrongFocus);
}

void GraphWidget::resizeEvent(QResizeEvent*) {
    // The picture is drawn at the screen's own pixels (twice the widget's size on a screen of
    // double density), so that lines and text stay sharp.
    std::vector<uint8_t> rgb;
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatioF());
    const int w = static_cast<int>(std::lround(width() * ratio)),
              h = static_cast<int>(std::lround(height() * ratio));
    if (w <= 0 || h <= 0 || !model_.graphPicture(graph_, w, h, rgb) ||
        rgb.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {
        picture_ = QImage();
        return;
    }
    picture_ = QImage(rgb.data(), w, h, w * 3, QImage::Format_RGB888).copy();
    picture_.setDevicePixelRatio(ratio);
    update();
}

void GraphWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!picture_.isNull())
        painter.drawImage(0, 0, picture_);
}

} // namespace host::qt
