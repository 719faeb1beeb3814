#include "host/qt/qt_session_widget.h"

#include <QGridLayout>
#include <QScrollBar>

namespace host::qt {

SessionWidget::SessionWidget(front::WindowModelAccess& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    canvas_ = new CanvasWidget(this);
    canvas_->setObjectName("sessionText");
    auto* vertical = new QScrollBar(Qt::Vertical, this);
    auto* horizontal = new QScrollBar(Qt::Horizontal, this);
    canvas_->attachScrollBars(vertical, horizontal);
    canvas_->setInputHandler([this](const front::ViewInput& input) {
        if (input.kind == front::ViewInput::KeyDown && input.key == 0x0D && onEnter)
            onEnter();
        model_.sessionInput(input);
    });
    canvas_->setContextMenuHandler([this](int32_t x, int32_t y) {
        if (front::FrameModelAccess* frames = model_.frames())
            frames->sessionContextMenu(x, y);
    });
    layout->addWidget(canvas_, 0, 0);
    layout->addWidget(vertical, 0, 1);
    layout->addWidget(horizontal, 1, 0);
    setFocusProxy(canvas_);
}

QString SessionWidget::text() const {
    return QString::fromStdString(model_.sessionWindowText());
}

} // namespace host::qt
