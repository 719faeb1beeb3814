#include "host/qt/qt_table_control.h"

#include "host/qt/qt_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace host::qt {
namespace {

// The program's cell cursor resource, shown as a cross.
constexpr uint32_t kCellCursor = 301;

class DialogTable : public CanvasWidget {
public:
    DialogTable(QWidget* parent, front::WindowModelAccess& model, uint32_t dialog, uint32_t id,
                DialogTableHooks hooks)
        : CanvasWidget(parent), model_(model), dialog_(dialog), id_(id), hooks_(std::move(hooks)) {
        setCursor(Qt::ArrowCursor);
        // The pointer's moves set the cursor over the cells and headers.
        setMouseTracking(true);
        vbar_ = new QScrollBar(Qt::Vertical, this);
        hbar_ = new QScrollBar(Qt::Horizontal, this);
        vbar_->setObjectName("tableVScroll");
        hbar_->setObjectName("tableHScroll");
        vbar_->hide();
        hbar_->hide();
        attachScrollBars(vbar_, hbar_);
        setInputHandler([this](const front::ViewInput& input) {
            // The focus arriving or a press may take the focus from another control.
            const bool focusing =
                input.kind == front::ViewInput::FocusIn || input.kind == front::ViewInput::MouseDown;
            if (focusing && hooks_.before)
                hooks_.before();
            if (input.kind != front::ViewInput::Resize)
                model_.dialogTableInput(dialog_, id_, input);
            repaintFromModel();
            if (focusing && hooks_.after)
                hooks_.after();
        });
        placeBars();
    }

    void repaintFromModel() {
        placeBars();
        if (picture().isNull())
            return;
        model_.paintDialogTable(dialog_, id_, *this);
        update();
    }

protected:
    // Tab and Shift+Tab go through the dialog's key handling, which may keep the focus here.
    bool focusNextPrevChild(bool next) override {
        const bool moves = model_.dialogTableTab(dialog_, id_, !next);
        repaintFromModel();
        return moves ? QWidget::focusNextPrevChild(next) : true;
    }

    // Esc reaches the program (its dialogs hear it first) and then the dialog, which closes as
    // cancelled, as it does from any other control; F3 goes on to the dialog (Reset Defaults).
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F3) {
            event->ignore();
            return;
        }
        // Esc on an open drop-down list only closes the list.
        const bool listOpen = model_.dialogTableListOpen(dialog_, id_);
        CanvasWidget::keyPressEvent(event);
        if (event->key() == Qt::Key_Escape && !listOpen)
            event->ignore();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        CanvasWidget::mouseMoveEvent(event);
        const QPoint at = event->position().toPoint();
        const uint32_t shape = model_.dialogTableCursor(dialog_, id_, at.x(), at.y());
        setCursor(shape == kCellCursor ? Qt::CrossCursor : Qt::ArrowCursor);
    }

private:
    // The bars where the model has them, standing where the model's scroll positions are.
    void placeBars() {
        bool vertical = false, horizontal = false;
        for (const auto& bar : model_.dialogTableScrollBars(dialog_, id_)) {
            QScrollBar* shown = bar.vertical ? vbar_ : hbar_;
            (bar.vertical ? vertical : horizontal) = true;
            shown->setGeometry(bar.left, bar.top, std::max(bar.right - bar.left, 1),
                               std::max(bar.bottom - bar.top, 1));
            const QSignalBlocker quiet(shown);
            // The thumb covers a page: its last position shows the last page.
            const int page = std::max(bar.page, 1);
            shown->setRange(bar.minimum, std::max(bar.minimum, bar.maximum - page + 1));
            shown->setPageStep(page);
            shown->setSingleStep(1);
            shown->setValue(bar.position);
            shown->show();
        }
        vbar_->setVisible(vertical);
        hbar_->setVisible(horizontal);
    }

    front::WindowModelAccess& model_;
    uint32_t dialog_, id_;
    DialogTableHooks hooks_;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
};

} // namespace

QWidget* createDialogTable(QWidget* parent, front::WindowModelAccess& model, uint32_t dialog,
                           const front::ControlSpec& control, DialogTableHooks hooks) {
    auto* table = new DialogTable(parent, model, dialog, control.id, std::move(hooks));
    table->setFixedSize(std::max(control.width, 40), std::max(control.height, 20));
    return table;
}

void refreshDialogTable(QWidget* table) {
    if (auto* shown = dynamic_cast<DialogTable*>(table))
        shown->repaintFromModel();
}

} // namespace host::qt
