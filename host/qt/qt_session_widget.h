// The session window: the session's text drawn by the program on a canvas (the view paints it,
// places the caret and sets the scroll bars); keys and mouse go to the program's view, so commands
// are typed at the prompt in the text itself.
#pragma once
#include "host/front/front_end.h"
#include "host/qt/qt_canvas.h"

#include <QWidget>

#include <functional>

namespace host::qt {

class SessionWidget : public QWidget {
public:
    explicit SessionWidget(front::WindowModelAccess& model, QWidget* parent = nullptr);
    // The text as the session holds it.
    QString text() const;
    CanvasWidget* canvas() const { return canvas_; }
    // Called when Enter is pressed in the window, before the program reads the line.
    std::function<void()> onEnter;

private:
    front::WindowModelAccess& model_;
    CanvasWidget* canvas_ = nullptr;
};

} // namespace host::qt
