// A window's drawing area realising the front end's Canvas: the program draws into a picture
// kept at the area's size, which a paint shows (with the caret); keys, mouse, wheel, size and
// focus go to the program as ViewInput. The scroll bars beside it are the program's: it sets
// their ranges, and their moves go back as scroll actions.
#pragma once
#include "host/front/front_end.h"

#include <QFont>
#include <QImage>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>

namespace host::qt {

class CanvasWidget : public QWidget, public front::Canvas {
public:
    using InputHandler = std::function<void(const front::ViewInput&)>;
    // Asked for the context menu at a point of the area (-1, -1 from the keyboard).
    using ContextMenuHandler = std::function<void(int32_t x, int32_t y)>;
    explicit CanvasWidget(QWidget* parent = nullptr);
    void setInputHandler(InputHandler handler) { input_ = std::move(handler); }
    void setContextMenuHandler(ContextMenuHandler handler) { contextMenu_ = std::move(handler); }
    // Where the last context menu was asked for, in screen coordinates.
    QPoint contextMenuPoint() const { return contextPoint_; }
    // Whether the caret is drawn now (it blinks while the area has the focus), and how many
    // times it has blinked.
    bool caretShown() const { return caretVisible_ && caretOn_; }
    int caretBlinks() const { return blinks_; }
    // The scroll bars the program's setScroll moves; their actions become VScroll and HScroll.
    void attachScrollBars(QScrollBar* vertical, QScrollBar* horizontal);
    const QImage& picture() const { return image_; }

    int32_t dotsPerInch() override;
    void clientSize(int32_t& width, int32_t& height) override;
    bool fontFamily(const std::string& face, bool& fixedPitch) override;
    int32_t createFont(const std::string& face, int32_t pixelHeight, unsigned style) override;
    void deleteFont(int32_t font) override;
    bool fontMetrics(int32_t font, front::CanvasFontMetrics& out) override;
    int32_t charWidth(int32_t font, const std::string& character) override;
    void drawText(int32_t x, int32_t y, const std::string& text, int32_t font, uint32_t ink,
                  uint32_t background) override;
    void fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) override;
    void invalidate(bool whole, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void setCaret(int32_t x, int32_t y, int32_t width, int32_t height, bool visible) override;
    void setScroll(bool vertical, int32_t position, int32_t minimum, int32_t maximum) override;
    void beep() override;

    // The virtual key code of a key (0 for keys the program does not know).
    static uint32_t virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Tab is a key of the text, not a move to the next control.
    bool focusNextPrevChild(bool) override { return false; }

private:
    void send(front::ViewInput input);
    void mouse(front::ViewInput::Kind kind, QMouseEvent* event);
    void scrollAction(bool vertical, int action);

    InputHandler input_;
    QImage image_;
    std::map<int32_t, QFont> fonts_;
    int32_t nextFont_ = 1;
    QRect caret_;
    bool caretVisible_ = false;
    bool caretOn_ = true; // the blink's phase
    int blinks_ = 0;
    QTimer* blink_ = nullptr;
    ContextMenuHandler contextMenu_;
    QPoint contextPoint_;
    QScrollBar* vertical_ = nullptr;
    QScrollBar* horizontal_ = nullptr;
};

} // namespace host::qt
