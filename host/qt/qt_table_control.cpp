#include "host/qt/qt_table_control.h"

#include "host/qt/qt_canvas.h"

namespace host::qt {
namespace {

class DialogTable : public CanvasWidget {
public:
    DialogTable(QWidget* parent, front::WindowModelAccess& model, uint32_t dialog, uint32_t id)
        : CanvasWidget(parent), model_(model), dialog_(dialog), id_(id) {
        setCursor(Qt::ArrowCursor);
        setInputHandler([this](const front::ViewInput& input) {
            if (input.kind != front::ViewInput::Resize)
                model_.dialogTableInput(dialog_, id_, input);
            repaintFromModel();
        });
    }

    void repaintFromModel() {
        if (picture().isNull())
            return;
        model_.paintDialogTable(dialog_, id_, *this);
        update();
    }

protected:
    // Tab leaves the table for the dialog's next control, as in any dialog.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    front::WindowModelAccess& model_;
    uint32_t dialog_, id_;
};

} // namespace

QWidget* createDialogTable(QWidget* parent, front::WindowModelAccess& model, uint32_t dialog,
                           const front::ControlSpec& control) {
    auto* table = new DialogTable(parent, model, dialog, control.id);
    table->setFixedSize(std::max(control.width, 40), std::max(control.height, 20));
    return table;
}

void refreshDialogTable(QWidget* table) {
    if (auto* shown = dynamic_cast<DialogTable*>(table))
        shown->repaintFromModel();
}

} // namespace host::qt
