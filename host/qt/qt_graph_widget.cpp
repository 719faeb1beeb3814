#include "host/qt/qt_graph_widget.h"

#include "host/qt/qt_main_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <vector>

namespace host::qt {

GraphWidget::GraphWidget(front::WindowModelAccess& model, uint32_t graph, QWidget* parent)
    : QWidget(parent), model_(model), graph_(graph) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(60, 40);
    // The pointer's moves without a button come too: over a selected object's handle the pointer
    // shows that a press there reshapes it.
    setMouseTracking(true);
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(front::ViewInput::kButtonHoldMilliseconds);
    connect(&holdTimer_, &QTimer::timeout, this, [this] { held(); });
    // Keys pressed here may be the main frame's shortcuts.
    setFocusPolicy(Qt::StrongFocus);
    for (bool vertical : {false, true}) {
        auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, this);
        bar->hide();
        bar->setFocusPolicy(Qt::NoFocus);
        // A line or page step goes to the model, which says where the bar stands.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, vertical](int action) {
            int code = -1;
            switch (action) {
            case QAbstractSlider::SliderSingleStepSub:
                code = 0;
                break;
            case QAbstractSlider::SliderSingleStepAdd:
                code = 1;
                break;
            case QAbstractSlider::SliderPageStepSub:
                code = 2;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                code = 3;
                break;
            default:
                return; // dragging the box moves nothing until it is let go
            }
            scrolled(vertical, code, bar->value());
            front::WindowModelAccess::GraphScrollBar h, v;
            model_.graphScrollBars(graph_, h, v);
            bar->setSliderPosition(vertical ? v.position : h.position);
        });
        connect(bar, &QAbstractSlider::sliderReleased, this,
                [this, bar, vertical] { scrolled(vertical, 4, bar->sliderPosition()); });
        (vertical ? vbar_ : hbar_) = bar;
    }
}

int GraphWidget::pictureWidth() const {
    if (drawing_.isValid())
        return drawing_.width();
    return std::max(1, width() - (vbar_->isVisible() ? vbar_->sizeHint().width() : 0));
}

int GraphWidget::pictureHeight() const {
    if (drawing_.isValid())
        return drawing_.height();
    return std::max(1, height() - (hbar_->isVisible() ? hbar_->sizeHint().height() : 0));
}

void GraphWidget::setAspect(double aspect) {
    aspect_ = aspect > 0 ? aspect : 0;
    drawing_ = QSize();
    fitDrawing();
}

void GraphWidget::fitDrawing() {
    if (aspect_ <= 0 || vbar_->isVisible() || hbar_->isVisible()) {
        drawing_ = QSize();
        return;
    }
    const int w = std::max(1, width()), h = std::max(1, height());
    // Larger one way only: the drawing keeps its size.
    if (drawing_.isValid() && !(w < drawing_.width() || h < drawing_.height()) &&
        !(w > drawing_.width() && h > drawing_.height()))
        return;
    // The one side that is too long for the ratio is shortened (square pixels).
    if (w * aspect_ > h)
        drawing_ = QSize(std::max(1, static_cast<int>(h / aspect_ + 0.5)), h);
    else
        drawing_ = QSize(w, std::max(1, static_cast<int>(w * aspect_ + 0.5)));
}

void GraphWidget::updateScrollBars() {
    front::WindowModelAccess::GraphScrollBar h, v;
    model_.graphScrollBars(graph_, h, v);
    const int thick = vbar_->sizeHint().width(), high = hbar_->sizeHint().height();
    auto place = [](QScrollBar* bar, const front::WindowModelAccess::GraphScrollBar& spec, QRect where) {
        bar->setVisible(spec.shown);
        if (!spec.shown)
            return;
        const QSignalBlocker blocker(bar);
        bar->setRange(0, spec.maximum);
        bar->setPageStep(spec.page);
        bar->setSingleStep(1);
        bar->setValue(spec.position);
        bar->setGeometry(where);
    };
    place(hbar_, h, QRect(0, height() - high, width() - (v.shown ? thick : 0), high));
    place(vbar_, v, QRect(width() - thick, 0, thick, height() - (h.shown ? high : 0)));
}

void GraphWidget::scrolled(bool vertical, int code, int position) {
    front::ViewInput input;
    input.kind = vertical ? front::ViewInput::VScroll : front::ViewInput::HScroll;
    input.code = code;
    input.position = position;
    if (model_.graphInput(graph_, pictureWidth(), pictureHeight(), input))
        redraw();
    else
        updateScrollBars();
}

void GraphWidget::redraw() {
    // The picture is drawn at the screen's own pixels (twice the widget's size on a screen of
    // double density), so that lines and text stay sharp.
    updateScrollBars();
    fitDrawing();
    std::vector<uint8_t> rgb;
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatioF());
    const int w = static_cast<int>(std::lround(pictureWidth() * ratio)),
              h = static_cast<int>(std::lround(pictureHeight() * ratio));
    if (w <= 0 || h <= 0 || !model_.graphPicture(graph_, w, h, rgb) ||
        rgb.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {
        picture_ = QImage();
        return;
    }
    picture_ = QImage(rgb.data(), w, h, w * 3, QImage::Format_RGB888).copy();
    picture_.setDevicePixelRatio(ratio);
    update();
}

void GraphWidget::resizeEvent(QResizeEvent*) {
    redraw();
}

void GraphWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Around the drawing area the window shows the window area's background, never the graph.
    const auto* area = parentWidget() != nullptr ? qobject_cast<QMdiSubWindow*>(parentWidget()) : nullptr;
    const QBrush around =
        area != nullptr && area->mdiArea() != nullptr ? area->mdiArea()->background() : QBrush(Qt::gray);
    painter.fillRect(rect(), drawing_.isValid() ? around : QBrush(Qt::white));
    if (drawing_.isValid())
        painter.fillRect(QRect(QPoint(0, 0), drawing_), Qt::white);
    if (!picture_.isNull())
        painter.drawImage(0, 0, picture_);
}

bool GraphWidget::mouse(front::ViewInput::Kind kind, QMouseEvent* event) {
    front::ViewInput input;
    input.kind = kind;
    const QPoint point = event->position().toPoint();
    pointer_ = point;
    input.x = point.x();
    input.y = point.y();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    input.shift = (modifiers & Qt::ShiftModifier) != 0;
    input.control = (modifiers & Qt::ControlModifier) != 0;
    input.alt = (modifiers & Qt::AltModifier) != 0;
    if (model_.graphInput(graph_, pictureWidth(), pictureHeight(), input))
        redraw();
    updateCursor();
    // A click may have changed what the palettes offer (the selection's attribute sections).
    if (kind != front::ViewInput::MouseMove)
        if (auto* main = dynamic_cast<MainWindow*>(window()))
            main->refresh();
    return true;
}

void GraphWidget::updateCursor() {
    const int32_t shape = model_.graphCursor(graph_, pointer_ ? pointer_->x() : -1,
                                             pointer_ ? pointer_->y() : -1, pictureWidth(), pictureHeight());
    if (shape == cursorShown_)
        return;
    cursorShown_ = shape;
    switch (shape) {
    case front::WindowModelAccess::kGraphCursorDraw:
        setCursor(Qt::CrossCursor);
        break;
    case front::WindowModelAccess::kGraphCursorBrush:
        setCursor(Qt::PointingHandCursor);
        break;
    case front::WindowModelAccess::kGraphCursorMove:
        setCursor(Qt::SizeAllCursor);
        break;
    case front::WindowModelAccess::kGraphCursorHandle:
        setCursor(Qt::SizeFDiagCursor);
        break;
    default:
        unsetCursor();
        break;
    }
}

void GraphWidget::held() {
    if (!pressed_)
        return;
    front::ViewInput input;
    input.kind = front::ViewInput::Held;
    if (model_.graphInput(graph_, pictureWidth(), pictureHeight(), input))
        redraw();
    updateCursor();
}

void GraphWidget::enterEvent(QEnterEvent* event) {
    pointer_ = event->position().toPoint();
    updateCursor();
    QWidget::enterEvent(event);
}

void GraphWidget::leaveEvent(QEvent* event) {
    pointer_.reset();
    QWidget::leaveEvent(event);
}

void GraphWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressed_ = true;
    dragCandidate_ = model_.graphDragsOut(graph_);
    dragFrom_ = event->position().toPoint();
    holdTimer_.start();
    mouse(front::ViewInput::MouseDown, event);
}

QMimeData* GraphWidget::dragData() const {
    const std::vector<std::pair<std::string, std::string>> typed = model_.graphDragData(graph_);
    if (typed.empty())
        return nullptr;
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : typed)
        data->setData(QString::fromStdString(type), QByteArray(bytes.data(), qsizetype(bytes.size())));
    return data;
}

std::function<void(GraphWidget&, QMimeData*)>& GraphWidget::scriptedDrag() {
    static std::function<void(GraphWidget&, QMimeData*)> hook;
    return hook;
}

void GraphWidget::mouseMoveEvent(QMouseEvent* event) {
    // Only a drag of the left button that began here goes to the program as input; any other
    // move only asks the pointer's shape there (nothing is drawn again).
    if (!pressed_ || (event->buttons() & Qt::LeftButton) == 0) {
        pointer_ = event->position().toPoint();
        updateCursor();
        return QWidget::mouseMoveEvent(event);
    }
    if (dragCandidate_ &&
        (event->position().toPoint() - dragFrom_).manhattanLength() >= QApplication::startDragDistance()) {
        // The graph leaves the window: the press the model saw ends where it began.
        dragCandidate_ = false;
        pressed_ = false;
        holdTimer_.stop();
        front::ViewInput release;
        release.kind = front::ViewInput::MouseUp;
        release.x = dragFrom_.x();
        release.y = dragFrom_.y();
        model_.graphInput(graph_, pictureWidth(), pictureHeight(), release);
        if (QMimeData* data = dragData(); data != nullptr && scriptedDrag()) {
            scriptedDrag()(*this, data);
        } else if (data != nullptr) {
            auto* drag = new QDrag(this);
            drag->setMimeData(data);
            if (!picture_.isNull())
                drag->setPixmap(QPixmap::fromImage(
                    picture_.scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            drag->exec(Qt::CopyAction);
        }
        return;
    }
    mouse(front::ViewInput::MouseMove, event);
}

void GraphWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    dragCandidate_ = false;
    holdTimer_.stop();
    mouse(front::ViewInput::MouseUp, event);
}

void GraphWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    mouse(front::ViewInput::DoubleClick, event);
}

void GraphWidget::keyPressEvent(QKeyEvent* event) {
    uint32_t key = 0;
    if (event->key() == Qt::Key_Escape)
        key = 0x1B;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = 0x0D;
    else if (event->key() == Qt::Key_Delete)
        key = 0x2E;
    else if (event->key() == Qt::Key_F6)
        key = 0x75;
    else if (event->key() >= Qt::Key_Left && event->key() <= Qt::Key_Down)
        key = 0x25 + static_cast<uint32_t>(event->key() - Qt::Key_Left); // left, up, right, down
    else if (event->key() == Qt::Key_Home)
        key = 0x24;
    else if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal)
        key = 0x6B; // the keypad's add
    else if (event->key() == Qt::Key_Minus)
        key = 0x6D; // the keypad's subtract
    // Shift+F10 asks for the context menu as the keyboard's menu key does.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        askForMenu(QPoint(-1, -1));
        return;
    }
    if (key == 0)
        return QWidget::keyPressEvent(event);
    front::ViewInput input;
    input.kind = front::ViewInput::KeyDown;
    input.key = key;
    input.shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    input.control = (event->modifiers() & Qt::ControlModifier) != 0;
    // A drag ended by Escape gets no release of its own.
    if (key == 0x1B) {
        pressed_ = false;
        holdTimer_.stop();
    }
    if (model_.graphInput(graph_, pictureWidth(), pictureHeight(), input)) {
        redraw();
        // A key may have changed what the palettes offer (Escape's selection, the tool it
        // gives back).
        if (auto* main = dynamic_cast<MainWindow*>(window()))
            main->refresh();
    } else {
        QWidget::keyPressEvent(event);
    }
    // (Escape ends a drag and its pointer.)
    updateCursor();
}

void GraphWidget::contextMenuEvent(QContextMenuEvent* event) {
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    askForMenu(keyboard ? QPoint(-1, -1) : event->pos());
}

void GraphWidget::askForMenu(QPoint at) {
    QPointer<GraphWidget> self(this);
    menuAsker() = self;
    model_.graphContextMenu(graph_, at.x(), at.y());
    menuAsker() = nullptr;
    if (!self)
        return;
    redraw();
    // The command chosen may have changed the mode, and with it the palettes shown.
    if (auto* main = dynamic_cast<MainWindow*>(window()))
        main->refresh();
}

QPointer<GraphWidget>& GraphWidget::menuAsker() {
    static QPointer<GraphWidget> asker;
    return asker;
}

} // namespace host::qt
