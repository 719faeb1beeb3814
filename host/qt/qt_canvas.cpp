#include "host/qt/qt_canvas.h"

#include "host/qt/qt_fonts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace host::qt {
namespace {

QColor colourOf(uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// Scroll bar actions by the codes of the system's scroll messages.
enum : int { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbTrack = 5, kEndScroll = 8 };

} // namespace

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setMouseTracking(false);
    setCursor(Qt::IBeamCursor);
    // The caret blinks at the system's rate while the area has the focus.
    blink_ = new QTimer(this);
    const int flash = QApplication::cursorFlashTime();
    blink_->setInterval(flash > 0 ? flash / 2 : 500);
    connect(blink_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        ++blinks_;
        update(caret_);
    });
    if (flash > 0)
        blink_->start();
}

void CanvasWidget::attachScrollBars(QScrollBar* vertical, QScrollBar* horizontal) {
    vertical_ = vertical;
    horizontal_ = horizontal;
    for (QScrollBar* bar : {vertical, horizontal}) {
        const bool isVertical = bar == vertical;
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, isVertical](int action) { scrollAction(isVertical, action); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, isVertical] {
            front::ViewInput input;
            input.kind = isVertical ? front::ViewInput::VScroll : front::ViewInput::HScroll;
            input.code = kEndScroll;
            send(input);
        });
    }
}

void CanvasWidget::scrollAction(bool vertical, int action) {
    QScrollBar* bar = vertical ? vertical_ : horizontal_;
    front::ViewInput input;
    input.kind = vertical ? front::ViewInput::VScroll : front::ViewInput::HScroll;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        input.code = kLineUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        input.code = kLineDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        input.code = kPageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        input.code = kPageDown;
        break;
    case QAbstractSlider::SliderMove:
        input.code = kThumbTrack;
        input.position = bar->sliderPosition();
        break;
    default:
        return;
    }
    send(input);
    // The program places the bar itself (setScroll) once it has scrolled.
    if (action != QAbstractSlider::SliderMove)
        bar->setSliderPosition(bar->value());
}

void CanvasWidget::send(front::ViewInput input) {
    if (input_)
        input_(input);
}

int32_t CanvasWidget::dotsPerInch() {
    return std::max(logicalDpiY(), 1);
}

void CanvasWidget::clientSize(int32_t& width, int32_t& height) {
    width = this->width();
    height = this->height();
}

bool CanvasWidget::fontFamily(const std::string& face, bool& fixedPitch) {
    const QString name = QString::fromStdString(face);
    if (!QFontDatabase::hasFamily(name) && QFont::substitutes(name).isEmpty())
        return false;
    fixedPitch = QFontInfo(systemFont(name, 10)).fixedPitch();
    return true;
}

int32_t CanvasWidget::createFont(const std::string& face, int32_t pixelHeight, unsigned style) {
    QFont font = systemFont(QString::fromStdString(face), 10);
    font.setPixelSize(std::max(pixelHeight, 1));
    font.setUnderline((style & 0x01) != 0);
    font.setBold((style & 0x02) != 0);
    font.setItalic((style & 0x04) != 0);
    font.setStrikeOut((style & 0x08) != 0);
    // Characters are placed by the sum of their widths, as the program lays them out.
    font.setKerning(false);
    const int32_t handle = nextFont_++;
    fonts_.emplace(handle, font);
    return handle;
}

void CanvasWidget::deleteFont(int32_t font) {
    fonts_.erase(font);
}

bool CanvasWidget::fontMetrics(int32_t font, front::CanvasFontMetrics& out) {
    const auto it = fonts_.find(font);
    if (it == fonts_.end())
        return false;
    const QFontMetrics metrics(it->second, this);
    out.height = metrics.height();
    out.ascent = metrics.ascent();
    out.externalLeading = std::max(metrics.leading(), 0);
    out.averageWidth = metrics.averageCharWidth();
    out.internalLeading = std::max(metrics.height() - it->second.pixelSize(), 0);
    return true;
}

int32_t CanvasWidget::charWidth(int32_t font, const std::string& character) {
    const auto it = fonts_.find(font);
    if (it == fonts_.end())
        return 0;
    const QString text = QString::fromStdString(character);
    return text.isEmpty() ? 0 : QFontMetrics(it->second, this).horizontalAdvance(text.front());
}

void CanvasWidget::drawText(int32_t x, int32_t y, const std::string& text, int32_t font, uint32_t ink,
                            uint32_t background) {
    const auto it = fonts_.find(font);
    if (it == fonts_.end() || image_.isNull())
        return;
    // Each character at the place the program's layout gives it (the sum of the widths before
    // it): the font's own spacing of a run can differ from the sum of rounded widths.
    const QString shown = QString::fromStdString(text);
    QPainter painter(&image_);
    painter.setFont(it->second);
    const QFontMetrics metrics = painter.fontMetrics();
    std::vector<int> widths;
    widths.reserve(static_cast<std::size_t>(shown.size()));
    int total = 0;
    for (const QChar ch : shown) {
        widths.push_back(metrics.horizontalAdvance(ch));
        total += widths.back();
    }
    painter.fillRect(QRect(x, y, total, metrics.height()), colourOf(background));
    painter.setPen(colourOf(ink));
    int at = x;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (!shown[i].isSpace())
            painter.drawText(QPoint(at, y + metrics.ascent()), QString(shown[i]));
        at += widths[static_cast<std::size_t>(i)];
    }
}

void CanvasWidget::fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
    if (image_.isNull() || right <= left || bottom <= top)
        return;
    QPainter painter(&image_);
    painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), colourOf(colour));
}

void CanvasWidget::invalidate(bool whole, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (whole)
        update();
    else
        update(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void CanvasWidget::setCaret(int32_t x, int32_t y, int32_t width, int32_t height, bool visible) {
    update(caret_);
    caret_ = QRect(x, y, std::max(width, 2), std::max(height, 1));
    caretVisible_ = visible && width >= 0 && height > 0;
    // A moved caret shows at once and blinks from there.
    caretOn_ = true;
    if (blink_->isActive())
        blink_->start();
    update(caret_);
}

void CanvasWidget::setScroll(bool vertical, int32_t position, int32_t minimum, int32_t maximum) {
    QScrollBar* bar = vertical ? vertical_ : horizontal_;
    if (bar == nullptr)
        return;
    const QSignalBlocker quiet(bar);
    bar->setRange(minimum, std::max(minimum, maximum));
    bar->setValue(position);
}

void CanvasWidget::beep() {
    QApplication::beep();
}

void CanvasWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (image_.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawImage(0, 0, image_);
    if (caretVisible_ && caretOn_ && hasFocus())
        painter.fillRect(caret_, Qt::black);
}

void CanvasWidget::resizeEvent(QResizeEvent*) {
    if (width() <= 0 || height() <= 0)
        return;
    QImage resized(size(), QImage::Format_RGB32);
    resized.fill(Qt::white);
    if (!image_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image_);
    }
    image_ = std::move(resized);
    front::ViewInput input;
    input.kind = front::ViewInput::Resize;
    input.x = width();
    input.y = height();
    send(input);
}

uint32_t CanvasWidget::virtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<uint32_t>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70u + static_cast<uint32_t>(qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Pause:
        return (modifiers & Qt::ControlModifier) != 0 ? 0x03 : 0x13;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    default:
        return 0;
    }
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
    front::ViewInput input;
    input.kind = front::ViewInput::KeyDown;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    input.key = virtualKey(event->key(), modifiers);
    input.shift = (modifiers & Qt::ShiftModifier) != 0;
    input.control = (modifiers & Qt::ControlModifier) != 0;
    input.alt = (modifiers & Qt::AltModifier) != 0;
    // Keys that move or delete type no character.
    const bool typesText = input.key < 0x21 || input.key > 0x2E;
    if (typesText && (input.key < 0x70 || input.key > 0x87)) {
        QString text = event->text();
        text.remove(QChar(0x7F));
        if (input.key == 0x0D)
            text = "\r";
        input.text = text.toStdString();
    }
    if (input.key == 0 && input.text.empty())
        return QWidget::keyPressEvent(event);
    send(input);
}

void CanvasWidget::keyReleaseEvent(QKeyEvent* event) {
    front::ViewInput input;
    input.kind = front::ViewInput::KeyUp;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    input.key = virtualKey(event->key(), modifiers);
    // The modifier keys still held.
    input.shift = (modifiers & Qt::ShiftModifier) != 0;
    input.control = (modifiers & Qt::ControlModifier) != 0;
    input.alt = (modifiers & Qt::AltModifier) != 0;
    if (input.key == 0)
        return QWidget::keyReleaseEvent(event);
    send(input);
}

void CanvasWidget::mouse(front::ViewInput::Kind kind, QMouseEvent* event) {
    front::ViewInput input;
    input.kind = kind;
    const QPoint point = event->position().toPoint();
    input.x = point.x();
    input.y = point.y();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    input.shift = (modifiers & Qt::ShiftModifier) != 0;
    input.control = (modifiers & Qt::ControlModifier) != 0;
    input.alt = (modifiers & Qt::AltModifier) != 0;
    input.middle = event->button() == Qt::MiddleButton || (event->buttons() & Qt::MiddleButton) != 0;
    send(input);
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)
        mouse(front::ViewInput::MouseDown, event);
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)
        mouse(front::ViewInput::MouseUp, event);
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & (Qt::LeftButton | Qt::MiddleButton)) != 0)
        mouse(front::ViewInput::MouseMove, event);
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        mouse(front::ViewInput::DoubleClick, event);
}

void CanvasWidget::wheelEvent(QWheelEvent* event) {
    front::ViewInput input;
    input.kind = front::ViewInput::Wheel;
    input.delta = event->angleDelta().y();
    if (input.delta != 0)
        send(input);
}

void CanvasWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    front::ViewInput input;
    input.kind = front::ViewInput::FocusIn;
    send(input);
    update(caret_);
}

void CanvasWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (!contextMenu_)
        return QWidget::contextMenuEvent(event);
    contextPoint_ = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        contextPoint_ = mapToGlobal(QPoint(50, 50));
        contextMenu_(-1, -1);
    } else {
        contextMenu_(event->pos().x(), event->pos().y());
    }
}

void CanvasWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    front::ViewInput input;
    input.kind = front::ViewInput::FocusOut;
    send(input);
    update(caret_);
}

} // namespace host::qt
