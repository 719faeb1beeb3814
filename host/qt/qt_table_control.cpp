#include "host/qt/qt_table_control.h"

#include "host/qt/qt_canvas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <vector>

namespace host::qt {
namespace {

// The most items an open list shows at once; more scroll.
constexpr int kListLines = 9;

// The items of an open list: the keys move the highlight or end the choice.
class DropListItems : public QListWidget {
public:
    using Finish = std::function<void(int)>;
    DropListItems(QWidget* parent, Finish finish) : QListWidget(parent), finish_(std::move(finish)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
        switch (event->key()) {
        case Qt::Key_Escape:
            finish_(-1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F4:
            finish_(currentRow());
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (alt) {
                finish_(currentRow());
                return;
            }
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // The focus stays in the list while it is open.
            return;
        default:
            break;
        }
        QListWidget::keyPressEvent(event);
    }

private:
    Finish finish_;
};

// The open list of a drop-down cell: a window of its own over the others, closed by the choice,
// by Esc or by a click outside it.
class DropList : public QFrame {
public:
    DropList(QWidget* owner, const QRect& cell, const QStringList& items, int selection,
             std::function<void(int)> answer)
        : QFrame(owner, Qt::Popup), cell_(cell), answer_(std::move(answer)) {
        setObjectName("tableDropList");
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameShape(QFrame::Box);
        setLineWidth(1);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        list_ = new DropListItems(this, [this](int index) { finish(index); });
        list_->setObjectName("tableDropListItems");
        list_->setFrameShape(QFrame::NoFrame);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list_->setUniformItemSizes(true);
        // The list is as tall as its items, however few.
        list_->setMinimumSize(1, 1);
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        list_->setMouseTracking(true);
        list_->addItems(items);
        // Every item one line of text high, as the list's height counts them.
        const int line = list_->fontMetrics().height() + 2;
        for (int i = 0; i < list_->count(); ++i)
            list_->item(i)->setSizeHint(QSize(list_->sizeHintForColumn(0), line));
        layout->addWidget(list_);
        if (selection >= 0 && selection < items.size())
            list_->setCurrentRow(selection);
        // The item under the pointer is highlighted; a click chooses it.
        connect(list_, &QListWidget::itemEntered, list_,
                [this](QListWidgetItem* item) { list_->setCurrentItem(item); });
        connect(list_, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { finish(list_->row(item)); });
        placeAt(items.size());
        setFocusProxy(list_);
    }

    QListWidget* items() const { return list_; }

protected:
    void showEvent(QShowEvent* event) override {
        QFrame::showEvent(event);
        list_->setFocus(Qt::PopupFocusReason);
        if (list_->currentItem() != nullptr)
            list_->scrollToItem(list_->currentItem());
    }
    // A press outside the list dismisses it; one on the cell it opened from goes no further (it
    // would open the list again).
    void mousePressEvent(QMouseEvent* event) override {
        if (!rect().contains(event->position().toPoint())) {
            if (cell_.contains(event->globalPosition().toPoint()))
                setAttribute(Qt::WA_NoMouseReplay);
            finish(-1);
            return;
        }
        QFrame::mousePressEvent(event);
    }
    void hideEvent(QHideEvent* event) override {
        QFrame::hideEvent(event);
        finish(-1);
    }

private:
    // Below the cell, as wide as the cell or the longest item; above it when the screen has no
    // room below.
    void placeAt(qsizetype count) {
        const int lines = static_cast<int>(std::clamp<qsizetype>(count, 1, kListLines));
        const int row = list_->fontMetrics().height() + 2;
        int width = std::max(cell_.width(), list_->sizeHintForColumn(0) + 8);
        if (count > kListLines)
            width += list_->verticalScrollBar()->sizeHint().width();
        const int height = lines * row + 2 * 2;
        QRect place(cell_.left(), cell_.bottom() + 1, width, height);
        if (const QScreen* screen = QGuiApplication::screenAt(cell_.center()); screen != nullptr) {
            const QRect area = screen->availableGeometry();
            if (place.bottom() > area.bottom() && cell_.top() - height >= area.top())
                place.moveBottom(cell_.top() - 1);
            if (place.right() > area.right())
                place.moveRight(area.right());
            place.moveLeft(std::max(place.left(), area.left()));
        }
        setGeometry(place);
    }

    void finish(int index) {
        if (answered_)
            return;
        answered_ = true;
        if (isVisible())
            close();
        if (answer_)
            answer_(index);
    }

    QRect cell_; // in screen coordinates
    DropListItems* list_ = nullptr;
    std::function<void(int)> answer_;
    bool answered_ = false;
};

// The program's cell cursor resource, shown as a cross.
constexpr uint32_t kCellCursor = 301;

class DialogTable;
// The tables shown, to find the one whose cell opens a list.
std::vector<DialogTable*>& shownTables() {
    static std::vector<DialogTable*> tables;
    return tables;
}

class DialogTable : public CanvasWidget {
public:
    DialogTable(QWidget* parent, front::WindowModelAccess& model, uint32_t dialog, uint32_t id,
                DialogTableHooks hooks)
        : CanvasWidget(parent), model_(model), dialog_(dialog), id_(id), hooks_(std::move(hooks)) {
        shownTables().push_back(this);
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
            // What the input did may reach the dialog's other tables too (an answer to a
            // question about them empties their cells): all of them are drawn again.
            for (DialogTable* table : shownTables())
                if (table->dialog_ == dialog_)
                    table->repaintFromModel();
            if (focusing && hooks_.after)
                hooks_.after();
        });
        placeBars();
    }

    ~DialogTable() override { std::erase(shownTables(), this); }

    bool isTable(uint32_t dialog, uint32_t id) const { return dialog == dialog_ && id == id_; }

    QStringList rows() const {
        QStringList texts;
        for (const front::ControlSpec& control : model_.dialogSpec(dialog_).controls)
            if (control.id == id_) {
                for (const std::string& row : control.items)
                    texts << QString::fromStdString(row);
                break;
            }
        return texts;
    }

    void repaintFromModel() {
        placeBars();
        if (picture().isNull())
            return;
        model_.paintDialogTable(dialog_, id_, *this);
        update();
    }

    // The list of the cell `cell` (in the table's pixels), its choice told to the model.
    void openList(const QRect& cell, const QStringList& items, int selection) {
        const QRect shown(mapToGlobal(cell.topLeft()), cell.size());
        auto* list = new DropList(this, shown, items, selection, [this](int index) {
            model_.dialogTableListChosen(dialog_, id_, index);
            repaintFromModel();
        });
        list->show();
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

QStringList dialogTableRows(QWidget* table) {
    if (auto* shown = dynamic_cast<DialogTable*>(table))
        return shown->rows();
    return {};
}

bool openDialogTableList(uint32_t dialog, uint32_t id, const QRect& cell, const QStringList& items,
                         int selection) {
    for (DialogTable* table : shownTables())
        if (table->isTable(dialog, id) && table->isVisible() && !items.isEmpty()) {
            table->openList(cell, items, selection);
            return true;
        }
    return false;
}

QWidget* openTableList() {
    QWidget* popup = QApplication::activePopupWidget();
    return popup != nullptr && popup->objectName() == "tableDropList" ? popup : nullptr;
}

} // namespace host::qt
