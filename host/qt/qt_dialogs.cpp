#include "host/qt/qt_dialogs.h"

#include "host/qt/qt_fonts.h"
#include "host/qt/qt_table_control.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace host::qt {
namespace {

// Values of host/win (msgbox.h, dialog.h), repeated here because the module sees only the
// front-end interface.
enum : unsigned { kButtonsMask = 0xF, kIconMask = 0xF0, kDefaultSecond = 0x100 };
enum : int { kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };
// The button of a design dialog that puts its controls back to their defaults (F3 presses it).
constexpr uint32_t kResetDefaults = 10000;
// The Escape key's code as the model's key messages have it.
constexpr uint32_t kEscapeKey = 0x1B, kF2Key = 0x71, kF3Key = 0x72, kEnterKey = 0x0D;
// A key given to the model with Ctrl held.
constexpr uint32_t kWithCtrl = 0x10000;
enum ControlKind { kButton, kCheckBox, kRadioButton, kListBox, kEdit, kStatic, kTrackBar };

struct BoxButton {
    int answer;
    QMessageBox::StandardButton button;
};

std::vector<BoxButton> boxButtons(unsigned type) {
    switch (type & kButtonsMask) {
    case 1:
        return {{kOk, QMessageBox::Ok}, {kCancel, QMessageBox::Cancel}};
    case 2:
        return {{kAbort, QMessageBox::Abort}, {kRetry, QMessageBox::Retry}, {kIgnore, QMessageBox::Ignore}};
    case 3:
        return {{kYes, QMessageBox::Yes}, {kNo, QMessageBox::No}, {kCancel, QMessageBox::Cancel}};
    case 4:
        return {{kYes, QMessageBox::Yes}, {kNo, QMessageBox::No}};
    case 5:
        return {{kRetry, QMessageBox::Retry}, {kCancel, QMessageBox::Cancel}};
    default:
        return {{kOk, QMessageBox::Ok}};
    }
}

QMessageBox::Icon boxIcon(unsigned type) {
    switch (type & kIconMask) {
    case 0x10:
        return QMessageBox::Critical;
    case 0x20:
        return QMessageBox::Question;
    case 0x30:
        return QMessageBox::Warning;
    case 0x40:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The text of a control without its access-key marks ("&&" stays one "&").
QString withoutMnemonics(const QString& text) {
    QString plain = text;
    plain.replace("&&", QString(QChar(0x1)));
    plain.remove('&');
    plain.replace(QChar(0x1), "&");
    return plain;
}

// The height of a drop-down list's field, the line it shows closed.
constexpr int kDropDownFieldHeight = 20;
// The height the definitions give a one-line field.
constexpr int kOneLineFieldHeight = 12;

// Whether the definition places every control inside the dialog: then the controls go where it
// puts them, else they are laid out in their declared order.
bool placedByDefinition(const front::DialogSpec& spec) {
    if (spec.width <= 0 || spec.height <= 0 || spec.controls.empty())
        return false;
    for (const front::ControlSpec& c : spec.controls) {
        // An empty label (a drop-down list's left blank) shows nothing, wherever it stands, nor
        // does a hidden control the dialog has put out of the way.
        if ((c.kind == kStatic && c.text.empty() && c.right <= c.left) ||
            (!c.visible && (c.left < 0 || c.top < 0)))
            continue;
        if (c.right <= c.left || c.bottom <= c.top)
            return false;
        // A drop-down list's place includes the room its items open into, which may reach past
        // the dialog: it shows its one line.
        const int bottom = c.dropDown ? std::min(c.bottom, c.top + kDropDownFieldHeight) : c.bottom;
        if (c.left < 0 || c.top < 0 || c.right > spec.width + 4 || bottom > spec.height + 4)
            return false;
    }
    return true;
}

// The dialog font's average character width and line height at which the definitions' units are
// its pixels (Arial 9 points on a screen of 96 dots an inch).
constexpr double kUnitCharWidth = 6.0;
constexpr double kUnitLineHeight = 12.0;

// The rows of a control's edge that a label beside it may cover: a frame or a button's face draws
// nothing there.
constexpr int kSharedEdge = 2;

// The message boxes shown so far.
int g_messageBoxes = 0;

// Buttons side by side in the automatic layout: a longer run wraps.
constexpr int kButtonsPerRow = 8;
// Room around the controls placed by the definition.
constexpr int kMargin = 8;
// The most items an open drop-down list shows at once; more scroll.
constexpr int kDropDownLines = 9;

// The widgets of one dialog by control id, and their exchange with the model.
class ModelDialog : public QDialog {
public:
    ModelDialog(QWidget* parent, front::WindowModelAccess& model, uint32_t dialog,
                const front::DialogSpec& spec, bool modeless = false)
        : QDialog(parent), model_(model), dialog_(dialog), modeless_(modeless) {
        setWindowTitle(QString::fromStdString(spec.caption));
        placed_ = placedByDefinition(spec);
        setProperty("placedByDefinition", placed_);
        if (placed_) {
            takeUnitScale();
            setFixedSize(scaledX(spec.width) + 2 * kMargin, scaledY(spec.height) + 2 * kMargin);
        } else {
            // The controls scroll when they need more room than the screen has.
            auto* outer = new QVBoxLayout(this);
            outer->setContentsMargins(0, 0, 0, 0);
            scroll_ = new QScrollArea(this);
            scroll_->setFrameShape(QFrame::NoFrame);
            // Tab and Shift+Tab go round the controls only: the area itself never holds the focus.
            scroll_->setFocusPolicy(Qt::NoFocus);
            scroll_->setWidgetResizable(true);
            auto* inner = new QWidget(scroll_);
            layout_ = new QVBoxLayout(inner);
            scroll_->setWidget(inner);
            outer->addWidget(scroll_);
        }
        QGridLayout* buttonRow = nullptr;
        // The widgets in the order of the controls (several labels may share the id 0).
        std::vector<QWidget*> made;
        for (std::size_t i = 0; i < spec.controls.size(); ++i) {
            const front::ControlSpec& control = spec.controls[i];
            if (control.kind != kRadioButton || control.groupStart)
                radios_ = nullptr;
            QWidget* widget = makeWidget(control);
            made.push_back(widget);
            if (placed_) {
                place(widget, control);
            } else if (control.kind == kButton) {
                if (buttonRow == nullptr || buttonRow->count() >= kButtonsPerRow * 8) {
                    buttonRow = new QGridLayout;
                    layout_->addLayout(buttonRow);
                }
                const int n = buttonRow->count();
                buttonRow->addWidget(widget, n / kButtonsPerRow, n % kButtonsPerRow);
            } else {
                buttonRow = nullptr;
                layout_->addWidget(widget);
            }
        }
        // A label's access key moves the focus to the control declared after it; an empty label
        // between them (a drop-down list's own label left blank) does not count.
        for (std::size_t i = 0; i + 1 < spec.controls.size(); ++i) {
            if (spec.controls[i].kind != kStatic || spec.controls[i].text.empty())
                continue;
            std::size_t n = i + 1;
            while (n + 1 < spec.controls.size() && spec.controls[n].kind == kStatic &&
                   spec.controls[n].text.empty())
                ++n;
            auto* label = qobject_cast<QLabel*>(made[i]);
            QWidget* next = made[n];
            if (label != nullptr && next != nullptr && next->focusPolicy() != Qt::NoFocus &&
                spec.controls[n].kind != kButton)
                label->setBuddy(next);
        }
        // A box declared right after a radio button or check box ("Number:" and its field), and
        // the boxes declared in a row after it (a matrix plot's four drop-down lists), are named
        // by that button's text, which is their label on the screen.
        QString namer;
        for (std::size_t i = 1; i < spec.controls.size(); ++i) {
            const auto isBox = [&made](std::size_t k) {
                return qobject_cast<QLineEdit*>(made[k]) != nullptr ||
                       qobject_cast<QComboBox*>(made[k]) != nullptr;
            };
            const int kind = spec.controls[i - 1].kind;
            if (kind == kRadioButton || kind == kCheckBox) {
                const auto* button = qobject_cast<const QAbstractButton*>(made[i - 1]);
                namer = button != nullptr ? withoutMnemonics(button->text()) : QString();
            } else if (const auto* label = i >= 2 ? qobject_cast<const QLabel*>(made[i - 2]) : nullptr;
                       label != nullptr && qobject_cast<QComboBox*>(made[i - 1]) != nullptr &&
                       label->buddy() == made[i - 1] && qobject_cast<QLineEdit*>(made[i]) != nullptr) {
                // A field right after a labelled drop-down list (the axis of "Ticks on: [X axis] [0:10/2]")
                // is named by that label.
                namer = withoutMnemonics(label->text()).trimmed();
            } else if (!isBox(i - 1)) {
                namer.clear();
            }
            if (isBox(i) && !namer.isEmpty() && made[i]->accessibleName().isEmpty())
                made[i]->setAccessibleName(namer);
        }
        // The one box of a dialog that has no label for it is named by the dialog's title.
        std::vector<QWidget*> boxes;
        for (QWidget* widget : made)
            if (qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QComboBox*>(widget) != nullptr)
                boxes.push_back(widget);
        if (boxes.size() == 1) {
            bool labelled = false;
            for (const QWidget* widget : made)
                if (const auto* label = qobject_cast<const QLabel*>(widget))
                    labelled = labelled || label->buddy() == boxes.front();
            if (!labelled)
                boxes.front()->setAccessibleName(withoutMnemonics(QString::fromStdString(spec.caption)));
        }
        for (const auto& [id, entry] : widgets_)
            if (auto* label = qobject_cast<QLabel*>(entry.second);
                label != nullptr && label->buddy() == nullptr)
                label->setText(withoutMnemonics(label->text()));
        applySpec(spec);
        // (after the model's texts and lists are in: a drop-down list takes its height from them)
        if (placed_) {
            fitTextWidths(made);
            keepRowsApart(made);
            fitLabelHeights(made);
        }
        if (scroll_ != nullptr)
            fitScreen();
        // A dialog that keeps its place opens where the user left it.
        keepsPlace_ = spec.keepsPlace;
        if (keepsPlace_ && spec.placeRight > spec.placeLeft && spec.placeBottom > spec.placeTop)
            setGeometry(spec.placeLeft, spec.placeTop, spec.placeRight - spec.placeLeft,
                        spec.placeBottom - spec.placeTop);
    }

    bool endedByModel() const { return ended_; }

    // What the model changed in its lists and labels since (a list it filled) shows; fields and
    // buttons stay as the user left them (typed text not yet told to the model stays), and so
    // does the focus.
    void showModelChanges() {
        if (ended_ || applying_)
            return;
        front::DialogSpec spec = model_.dialogSpec(dialog_);
        std::erase_if(spec.controls, [this](const front::ControlSpec& control) {
            const auto it = widgets_.find(control.id);
            return it == widgets_.end() || (qobject_cast<QListWidget*>(it->second.second) == nullptr &&
                                            qobject_cast<QLabel*>(it->second.second) == nullptr);
        });
        applying_ = true;
        applyControls(spec);
        applying_ = false;
    }

    // The dialog takes the size its controls want, within the screen's free area.
    void fitScreen() {
        QSize want = scroll_->widget()->sizeHint();
        want += QSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4, 4);
        if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
            const QRect area = screen->availableGeometry();
            // Room for the window's frame and title bar.
            want = want.boundedTo(QSize(area.width() - 16, area.height() - 48));
        }
        resize(want);
    }

protected:
    // F3 presses a dialog's Reset Defaults button (id 10000) when it has an enabled one, and goes
    // to a dialog that has none as its key, as F2 does; F1 asks the dialog for its help.
    // Offers a key to the dialog's own handling: true when it took it (the dialog ended, and is
    // cancelled, or it kept the key and its controls are shown anew).
    bool dialogTakesKey(uint32_t key) {
        bool ended = false;
        const bool kept = model_.dialogKey(dialog_, key, ended);
        if (ended) {
            ended_ = true;
            done(kCancel);
            return true;
        }
        if (kept) {
            applySpec(model_.dialogSpec(dialog_));
            return true;
        }
        return false;
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
            notify(0, front::kNotifyHelp);
            return;
        }
        // Escape reaches the dialog's own key handling first (the dialog is closing: no field
        // complains on the way out), as it does from a table; then it cancels.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !ended_ &&
            dialogTakesKey(kEscapeKey))
            return;
        if ((event->key() == Qt::Key_F3 || event->key() == Qt::Key_F2) &&
            event->modifiers() == Qt::NoModifier && !ended_) {
            const auto it = widgets_.find(kResetDefaults);
            if (event->key() == Qt::Key_F3 && it != widgets_.end() && it->second.second->isEnabled() &&
                it->second.second->isVisible()) {
                press(kResetDefaults);
                return;
            }
            // A dialog without the button (its Reset Defaults is a system-menu item, which these
            // windows do not show) is given the key itself, with the fields as the user left them;
            // so is F2 (between a field and the variable list).
            if (it == widgets_.end()) {
                deliverPosted();
                if (ended_)
                    return;
                model_.dialogAnswers(dialog_, answers());
                if (dialogTakesKey(event->key() == Qt::Key_F3 ? kF3Key : kF2Key))
                    return;
            }
        }
        QDialog::keyPressEvent(event);
    }

    // Where a dialog that keeps its place is goes to the model as it shows, moves or changes size.
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        tellPlace();
    }
    void moveEvent(QMoveEvent* event) override {
        QDialog::moveEvent(event);
        tellPlace();
    }
    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        tellPlace();
    }
    void tellPlace() {
        if (!keepsPlace_ || !isVisible() || ended_)
            return;
        const QRect r = geometry();
        model_.dialogPlaced(dialog_, r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }

    void reject() override {
        // Escape and the close box act as the Cancel button does.
        // A modeless dialog the model keeps open stays: the model decides when it goes.
        press(kCancel);
        if (!ended_ && !modeless_)
            QDialog::reject();
    }

private:
    QWidget* makeWidget(const front::ControlSpec& control) {
        QWidget* widget = nullptr;
        const QString text = QString::fromStdString(control.text);
        switch (control.kind) {
        case kButton: {
            auto* button = new QPushButton(text, this);
            // Enter presses the button that has the focus (Cancel, Help or a sub-dialog's button
            // tabbed to), and OK while the focus is anywhere else.
            button->setAutoDefault(true);
            if (control.id == kOk)
                button->setDefault(true);
            // A button takes the focus when it is clicked or tabbed to, and the model hears it as
            // it hears a field's: the field the focus leaves is checked on the way to the button.
            button->setFocusPolicy(Qt::StrongFocus);
            button->installEventFilter(this);
            const uint32_t id = control.id;
            connect(button, &QPushButton::clicked, this, [this, id] { clicked(id); });
            widget = button;
            break;
        }
        case kCheckBox: {
            auto* box = new QCheckBox(text, this);
            box->installEventFilter(this);
            const uint32_t id = control.id;
            connect(box, &QCheckBox::clicked, this, [this, id] { toggled(id); });
            widget = box;
            break;
        }
        case kRadioButton: {
            auto* radio = new QRadioButton(text, this);
            radio->installEventFilter(this);
            if (radios_ == nullptr)
                radios_ = new QButtonGroup(this);
            radios_->addButton(radio);
            const uint32_t id = control.id;
            connect(radio, &QRadioButton::clicked, this, [this, id] { toggled(id); });
            widget = radio;
            break;
        }
        case kListBox: {
            if (control.dropDown) {
                widget = makeDropDown(control.id);
                break;
            }
            auto* list = new QListWidget(this);
            list->installEventFilter(this);
            list->setSelectionMode(control.multiSelect ? QAbstractItemView::ExtendedSelection
                                                       : QAbstractItemView::SingleSelection);
            const uint32_t id = control.id;
            connect(list, &QListWidget::itemSelectionChanged, this, [this, id] {
                if (!applying_)
                    notify(id, front::kNotifySelectionChange);
            });
            connect(list, &QListWidget::itemDoubleClicked, this,
                    [this, id](QListWidgetItem*) { notify(id, front::kNotifyDoubleClick); });
            widget = list;
            break;
        }
        case kEdit:
            if (control.multiLine) {
                // Several lines: Enter inserts a line unless the dialog takes it (eventFilter).
                auto* edit = new QPlainTextEdit(this);
                edit->setLineWrapMode(QPlainTextEdit::NoWrap);
                edit->setTabChangesFocus(true);
                edit->setReadOnly(control.readOnly);
                connect(edit, &QPlainTextEdit::textChanged, this, [this, id = control.id] {
                    if (!applying_)
                        notify(id, front::kNotifyEdited);
                });
                widget = edit;
            } else {
                auto* edit = new QLineEdit(this);
                connect(edit, &QLineEdit::textEdited, this, [this, id = control.id](const QString&) {
                    if (!applying_)
                        notify(id, front::kNotifyEdited);
                });
                widget = edit;
            }
            widget->installEventFilter(this);
            break;
        case kTrackBar: {
            // A track bar taller than wide stands upright, its least value at the top. Moved by
            // the user, it tells the model its new position (the dialog scrolls by it).
            const bool upright = control.bottom - control.top > control.right - control.left;
            auto* slider = new QSlider(upright ? Qt::Vertical : Qt::Horizontal, this);
            slider->setInvertedAppearance(upright);
            slider->setInvertedControls(upright);
            connect(slider, &QSlider::valueChanged, this, [this, id = control.id](int) {
                if (!applying_)
                    notify(id, front::kNotifySelectionChange);
            });
            widget = slider;
            break;
        }
        case front::kDialogTableKind:
            // The table tells the model of its focus itself; the other controls' states go to
            // the model first, and what the model changed is shown afterwards.
            widget = createDialogTable(
                this, model_, dialog_, control,
                {[this] { handOverAnswers(); }, [this, id = control.id] { followTableFocus(id); }});
            break;
        default: {
            auto* label = new QLabel(text, this);
            label->setWordWrap(placed_ &&
                               control.bottom - control.top > label->fontMetrics().height() * 3 / 2);
            widget = label;
            break;
        }
        }
        // Entries that line up in columns need characters of one width.
        if (control.fixedPitch)
            widget->setFont(systemFont("Courier New", font().pointSize() > 0 ? font().pointSize() : 9));
        widget->setObjectName(QString("control%1").arg(control.id));
        widgets_[control.id] = {control.kind, widget};
        return widget;
    }

    // A drop-down list: one line showing the chosen item; a click, Alt+Down or F4 opens the items,
    // the arrow keys and a typed letter change the choice. The model hears a choice as a list
    // box's selection change.
    QComboBox* makeDropDown(uint32_t id) {
        auto* combo = new QComboBox(this);
        combo->setEditable(false);
        combo->setFocusPolicy(Qt::StrongFocus);
        combo->setMaxVisibleItems(kDropDownLines);
        combo->installEventFilter(this);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, id](int) {
            if (!applying_)
                notify(id, front::kNotifySelectionChange);
        });
        return combo;
    }

    // The definitions' units are pixels of the dialog font they were laid out with (characters
    // kUnitCharWidth wide on average, lines kUnitLineHeight high); a larger font (a desktop's
    // larger font or screen resolution) scales the places with it, so that its texts keep their
    // room. A smaller font keeps the places as defined.
    void takeUnitScale() {
        const QFontMetricsF metrics(font());
        scaleX_ = std::max(1.0, metrics.averageCharWidth() / kUnitCharWidth);
        scaleY_ = std::max(1.0, metrics.height() / kUnitLineHeight);
    }
    int scaledX(int units) const { return static_cast<int>(std::lround(units * scaleX_)); }
    int scaledY(int units) const { return static_cast<int>(std::lround(units * scaleY_)); }

    void place(QWidget* widget, const front::ControlSpec& control) {
        const int left = scaledX(control.left), top = scaledY(control.top);
        int height = scaledY(control.bottom) - top;
        // A one-line control is at least as tall as its text needs.
        // (a check box or radio button needs its line of text, its box stands beside it)
        if (control.kind == kEdit || control.kind == kButton)
            height = std::max(height, widget->sizeHint().height() - 2);
        else if (control.kind == kCheckBox || control.kind == kRadioButton)
            height = std::max(height, widget->fontMetrics().height() + 2);
        // A drop-down list's place includes the room its items open into: it shows one line.
        if (qobject_cast<QComboBox*>(widget) != nullptr)
            height = std::min(height, widget->sizeHint().height());
        widget->setGeometry(left + kMargin, top + kMargin, scaledX(control.right) - left, height);
        // (a drop-down list's definition includes the room its items open into: its field is a
        // line as high as a one-line field's)
        const int bottom =
            control.dropDown ? std::min(control.bottom, control.top + kOneLineFieldHeight) : control.bottom;
        defined_[widget] =
            QRect(left + kMargin, top + kMargin, scaledX(control.right) - left, scaledY(bottom) - top);
    }

    // A field or button made taller than its definition (its text needs the height) must not
    // run into the controls defined below it: every control from that row down moves down as far
    // as it runs into them, and the dialog grows by as much. Controls whose definitions overlap
    // (one shown in another's place) are left as they are.
    void keepRowsApart(const std::vector<QWidget*>& made) {
        std::vector<QWidget*> placed;
        for (QWidget* widget : made)
            if (widget != nullptr && defined_.count(widget) != 0)
                placed.push_back(widget);
        std::sort(placed.begin(), placed.end(),
                  [this](QWidget* a, QWidget* b) { return defined_[a].top() < defined_[b].top(); });
        int grown = 0;
        for (QWidget* upper : placed)
            for (QWidget* lower : placed) {
                const QRect& a = defined_[upper];
                const QRect& b = defined_[lower];
                const QRect up = upper->geometry(), down = lower->geometry();
                const bool apart = b.top() >= a.bottom() + 1 - kSharedEdge;
                const bool side =
                    std::min(up.right(), down.right()) - std::max(up.left(), down.left()) > kSharedEdge;
                const int into = up.bottom() + 1 - down.top();
                if (!apart || !side || into <= kSharedEdge)
                    continue;
                for (QWidget* moved : placed)
                    if (defined_[moved].top() >= b.top())
                        moved->move(moved->x(), moved->y() + into);
                grown += into;
            }
        if (grown > 0) {
            int bottom = 0;
            for (const QWidget* widget : placed)
                bottom = std::max(bottom, widget->geometry().bottom() + 1);
            setFixedSize(width(), std::max(height(), bottom + kMargin));
        }
    }

    // The width a one-line label, check box or radio button needs for its whole text; 0 for
    // other controls.
    static int textWidthNeeded(const QWidget* widget) {
        if (const auto* label = qobject_cast<const QLabel*>(widget);
            label != nullptr && !label->wordWrap() && !label->text().isEmpty())
            return label->fontMetrics().horizontalAdvance(withoutMnemonics(label->text())) +
                   2 * label->margin() + 2;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
            button != nullptr && qobject_cast<const QPushButton*>(widget) == nullptr)
            return button->sizeHint().width();
        return 0;
    }

    // A one-line label, check box or radio button narrower than its text would cut it: it widens
    // to the right as far as the next control on its line allows, and past the dialog's right
    // edge the dialog widens with it. Where a control on its line leaves too little room, its
    // text is written smaller (down to 80% of its size) to fit.
    void fitTextWidths(const std::vector<QWidget*>& made) {
        for (QWidget* widget : made) {
            if (widget == nullptr)
                continue;
            const int need = textWidthNeeded(widget);
            const QRect at = widget->geometry();
            if (need <= at.width())
                continue;
            int limit = std::numeric_limits<int>::max(); // the next control to the right
            for (const QWidget* other : made) {
                if (other == nullptr || other == widget)
                    continue;
                const QRect near = other->geometry();
                if (near.left() >= at.right() - 1 && near.top() < at.bottom() && near.bottom() > at.top())
                    limit = std::min(limit, near.left() - 2);
            }
            if (limit == std::numeric_limits<int>::max()) {
                const int right = at.left() + need + kMargin;
                if (right > width())
                    setFixedSize(right, height());
                widget->setGeometry(at.left(), at.top(), need, at.height());
                continue;
            }
            const int room = std::max(at.width(), limit - at.left());
            widget->setGeometry(at.left(), at.top(), std::min(need, room), at.height());
            const double size = widget->font().pointSizeF() > 0 ? widget->font().pointSizeF() : 9.0;
            for (double share = 0.95; share >= 0.8 && textWidthNeeded(widget) > room; share -= 0.05) {
                QFont smaller = widget->font();
                smaller.setPointSizeF(size * share);
                widget->setFont(smaller);
            }
        }
    }

    // A label of one line that the definition makes lower than its font's line would cut its
    // letters' tops and descenders: it is made as tall as the line, about its own middle, but kept
    // clear of the controls above and below it (a label over its field ends where the field
    // starts). Where there is not room for the whole line it takes what room there is.
    void fitLabelHeights(const std::vector<QWidget*>& made) {
        for (QWidget* widget : made) {
            auto* label = qobject_cast<QLabel*>(widget);
            if (label == nullptr || label->wordWrap() || label->text().isEmpty())
                continue;
            const QRect at = label->geometry();
            const int need = label->fontMetrics().height();
            if (at.height() >= need)
                continue;
            int top = at.top() - (need - at.height()) / 2;
            int bottom = top + need; // one past the last row
            int floor = height(), ceiling = 0;
            for (const QWidget* other : made) {
                if (other == nullptr || other == widget)
                    continue;
                const QRect near = other->geometry();
                if (near.right() < at.left() || near.left() > at.right())
                    continue;
                // (a label may reach the rows of a neighbour's edge, which draw nothing of it)
                if (near.top() > at.center().y())
                    floor = std::min(floor, near.top() + kSharedEdge);
                else if (near.bottom() < at.center().y())
                    ceiling = std::max(ceiling, near.bottom() + 1 - kSharedEdge);
            }
            if (bottom > floor) {
                top -= bottom - floor;
                bottom = floor;
            }
            if (top < ceiling) {
                bottom = std::min(floor, bottom + ceiling - top);
                top = ceiling;
            }
            if (bottom - top > at.height())
                label->setGeometry(at.left(), top, at.width(), bottom - top);
        }
    }

    // The model's text of a field of several lines ends its lines with "\r\n"; the field shows
    // them ended by line feeds.
    static QString shownLines(const std::string& text) {
        return QString::fromStdString(text).replace("\r\n", "\n");
    }
    static std::string modelLines(const QPlainTextEdit& edit) {
        return edit.toPlainText().replace('\n', "\r\n").toStdString();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Enter in a field of several lines: the dialog hears it first, with the field's text as
        // the user left it (the Command Line Editor submits with it); kept there, it inserts
        // nothing.
        if (auto* lines = qobject_cast<QPlainTextEdit*>(watched);
            lines != nullptr && event->type() == QEvent::KeyPress && !ended_) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                model_.dialogAnswers(dialog_, answers());
                const bool ctrl = (key->modifiers() & Qt::ControlModifier) != 0;
                if (dialogTakesKey(kEnterKey | (ctrl ? kWithCtrl : 0)))
                    return true;
                if (ctrl) {
                    // (Ctrl+Enter the dialog did not take: a line end as Enter gives)
                    lines->insertPlainText("\n");
                    return true;
                }
            }
        }
        // A field keeps its selection when the focus leaves it (the toolkit clears it): Select
        // in a design dialog puts the chosen variables in its place.
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit != nullptr) {
            if (event->type() == QEvent::FocusOut && edit->hasSelectedText())
                leftSelection_[edit] = {edit->text(), edit->selectionStart(),
                                        static_cast<int>(edit->selectedText().size())};
            else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
                leftSelection_.erase(edit);
        }
        if (event->type() == QEvent::FocusIn && !applying_)
            for (const auto& [id, entry] : widgets_)
                if (entry.second == watched) {
                    notify(id, front::kNotifyFocus);
                    // What the focus change made the dialog post to itself (a field's check
                    // message) is delivered once this event is over.
                    if (!postedPending_ && !ended_) {
                        postedPending_ = true;
                        QTimer::singleShot(0, this, [this] { deliverPosted(); });
                    }
                    break;
                }
        return QDialog::eventFilter(watched, event);
    }

    // `clicked`: a check box or radio button whose click is being handled; the model hears it
    // as it was before the click, since the click itself changes it in the model afterwards.
    void deliverPosted(uint32_t clicked = 0) {
        if (!postedPending_ || ended_ || notifying_)
            return;
        postedPending_ = false;
        const int boxes = g_messageBoxes;
        notify(0, front::kNotifyPosted, clicked);
        // A message the focus change left (a field refused to let the focus go) takes the click
        // of the button being pressed: the button is let go without clicking.
        if (g_messageBoxes != boxes)
            for (const auto& [id, entry] : widgets_)
                if (auto* button = qobject_cast<QAbstractButton*>(entry.second);
                    button != nullptr && button->isDown())
                    button->setDown(false);
    }

    // A push button clicked: when what the focus change on the way to it left is shown only now
    // and it is a message, the message takes the click.
    void clicked(uint32_t button) {
        const int boxes = g_messageBoxes;
        deliverPosted();
        if (ended_)
            return;
        if (g_messageBoxes != boxes) {
            applySpec(model_.dialogSpec(dialog_));
            return;
        }
        press(button);
    }

    // A check box or radio button clicked. A click that takes the focus from a field leaves the
    // field's check posted; it is delivered before the click reaches the model, with the box as
    // it was, so that the click changes it once. A message from that check takes the click, as it
    // does a push button's.
    void toggled(uint32_t box) {
        const int boxes = g_messageBoxes;
        deliverPosted(box);
        if (ended_)
            return;
        if (g_messageBoxes != boxes) {
            applySpec(model_.dialogSpec(dialog_));
            return;
        }
        press(box);
    }

    // A table is taking the focus: the model hears the fields' present texts first.
    void handOverAnswers() {
        if (!ended_ && !applying_ && !notifying_)
            model_.dialogAnswers(dialog_, answers());
    }

    // After a table took the focus: the controls as the model now has them, and the focus where
    // the model put it when that is not the table (a field whose check failed took it back).
    void followTableFocus(uint32_t table) {
        if (ended_ || applying_ || notifying_)
            return;
        const front::DialogSpec spec = model_.dialogSpec(dialog_);
        applying_ = true;
        applyControls(spec);
        if (const auto it = widgets_.find(spec.focus);
            spec.focus != 0 && spec.focus != table && it != widgets_.end() &&
            it->second.second->isEnabled() && !it->second.second->hasFocus())
            it->second.second->setFocus(Qt::OtherFocusReason);
        applying_ = false;
    }

    // The focus entered a control, or a list's selection changed or it was double-clicked.
    // `clicked`: a box whose click the model has not heard yet, left out of the states it hears.
    void notify(uint32_t id, uint32_t code, uint32_t clicked = 0) {
        if (code != front::kNotifyPosted)
            deliverPosted();
        if (ended_ || notifying_)
            return;
        notifying_ = true;
        std::vector<front::ControlAnswer> states = answers();
        if (clicked != 0)
            std::erase_if(states, [clicked](const front::ControlAnswer& a) { return a.id == clicked; });
        const bool ended = model_.dialogNotify(dialog_, states, id, code);
        notifying_ = false;
        if (ended) {
            ended_ = true;
            done(kOk);
            return;
        }
        applySpec(model_.dialogSpec(dialog_));
    }

    void applySpec(const front::DialogSpec& spec) {
        applying_ = true;
        applyControls(spec);
        // The focus goes where the model put it (a chosen variable moves it on to the next box).
        if (const auto it = widgets_.find(spec.focus); spec.focus != 0 && it != widgets_.end() &&
                                                       it->second.second->isEnabled() &&
                                                       !it->second.second->hasFocus())
            it->second.second->setFocus(Qt::OtherFocusReason);
        else if (spec.focusOnBox)
            setFocus(Qt::OtherFocusReason);
        applying_ = false;
    }

    void applyControls(const front::DialogSpec& spec) {
        for (const front::ControlSpec& control : spec.controls) {
            auto it = widgets_.find(control.id);
            if (it == widgets_.end()) {
                // A control the model added since (a list for choosing several variables).
                QWidget* added = makeWidget(control);
                if (placed_)
                    place(added, control);
                else
                    layout_->addWidget(added);
                it = widgets_.find(control.id);
            }
            QWidget* widget = it->second.second;
            widget->setEnabled(control.enabled);
            widget->setVisible(control.visible);
            switch (control.kind) {
            case kCheckBox:
                static_cast<QAbstractButton*>(widget)->setChecked(control.checked);
                break;
            case kRadioButton: {
                // An exclusive group keeps its checked button checked; the model may uncheck it
                // (one choice whose radios lists split into groups of their own).
                auto* radio = static_cast<QAbstractButton*>(widget);
                QButtonGroup* group = radio->group();
                if (group != nullptr && !control.checked && radio->isChecked()) {
                    group->setExclusive(false);
                    radio->setChecked(false);
                    group->setExclusive(true);
                } else {
                    radio->setChecked(control.checked);
                }
                break;
            }
            case kListBox: {
                if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                    applyDropDown(*combo, control);
                    break;
                }
                // The items are rebuilt only when they changed, so that the list keeps its place
                // and the anchor of a selection the user is making with Shift or Ctrl.
                auto* list = static_cast<QListWidget*>(widget);
                bool same = list->count() == static_cast<int>(control.items.size());
                for (int i = 0; same && i < list->count(); ++i)
                    same = list->item(i)->text() ==
                           QString::fromStdString(control.items[static_cast<std::size_t>(i)]);
                if (!same) {
                    list->clear();
                    for (const std::string& item : control.items)
                        list->addItem(QString::fromStdString(item));
                    fitListScrollBars(*list, control);
                }
                for (int i = 0; i < list->count(); ++i) {
                    const bool chosen = std::find(control.selected.begin(), control.selected.end(), i) !=
                                        control.selected.end();
                    if (list->item(i)->isSelected() != chosen)
                        list->item(i)->setSelected(chosen);
                }
                break;
            }
            case kEdit: {
                if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
                    const QString text = shownLines(control.text);
                    if (lines->toPlainText() != text) {
                        lines->setPlainText(text);
                        // the caret at the start, in view
                        lines->moveCursor(QTextCursor::Start);
                    }
                    break;
                }
                auto* edit = static_cast<QLineEdit*>(widget);
                // The user types no more than the limit; a longer text the program put there stays whole.
                edit->setMaxLength(
                    control.maxLength > 0
                        ? std::max<int>(control.maxLength, QString::fromStdString(control.text).size())
                        : 32767);
                if (edit->text() != QString::fromStdString(control.text))
                    edit->setText(QString::fromStdString(control.text));
                // The model's caret or selection (a field whose check failed has its text selected).
                if (control.selectionStart >= 0) {
                    const int start =
                        std::min<int>(control.selectionStart, static_cast<int>(edit->text().size()));
                    const int length =
                        std::min<int>(control.selectionLength, static_cast<int>(edit->text().size()) - start);
                    if (length > 0)
                        edit->setSelection(start, length);
                    else if (edit->hasSelectedText() || edit->cursorPosition() != start)
                        edit->setCursorPosition(start);
                }
                break;
            }
            case kTrackBar: {
                auto* slider = static_cast<QSlider*>(widget);
                slider->setRange(control.minimum, control.maximum);
                slider->setValue(control.position);
                break;
            }
            case front::kDialogTableKind:
                refreshDialogTable(widget);
                break;
            case kStatic: {
                // A label the program writes anew (the column numbers over a table scrolled
                // sideways) shows its new text; labels without an id of their own are one entry.
                auto* label = qobject_cast<QLabel*>(widget);
                if (control.id == 0 || label == nullptr)
                    break;
                QString text = QString::fromStdString(control.text);
                if (label->buddy() == nullptr)
                    text = withoutMnemonics(text);
                if (label->text() != text)
                    label->setText(text);
                break;
            }
            default:
                static_cast<void>(0);
            }
        }
    }

    // The model's items and choice shown in a drop-down list (no notice goes back: applying_).
    // A list's scroll bars as the dialog asks for them; a list that never shows one takes the
    // room its items need that way (its frame included), so that none is out of reach.
    static void fitListScrollBars(QListWidget& list, const front::ControlSpec& control) {
        auto policy = [](int bars) {
            return bars == 1   ? Qt::ScrollBarAlwaysOn
                   : bars == 2 ? Qt::ScrollBarAlwaysOff
                               : Qt::ScrollBarAsNeeded;
        };
        list.setVerticalScrollBarPolicy(policy(control.scrollDown));
        list.setHorizontalScrollBarPolicy(policy(control.scrollAcross));
        const int frame = 2 * list.frameWidth() + 4;
        if (control.scrollDown == 2 && list.count() > 0) {
            int height = 0;
            for (int i = 0; i < list.count(); ++i)
                height += list.sizeHintForRow(i);
            if (control.scrollAcross != 2)
                height += list.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            list.setMinimumHeight(height + frame);
        }
        if (control.scrollAcross == 2 && list.count() > 0)
            list.setMinimumWidth(
                list.sizeHintForColumn(0) + frame +
                (control.scrollDown != 2 ? list.style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0));
    }

    static void applyDropDown(QComboBox& combo, const front::ControlSpec& control) {
        combo.setMaxVisibleItems(control.dropRows > 0 ? control.dropRows : kDropDownLines);
        bool same = combo.count() == static_cast<int>(control.items.size());
        for (int i = 0; same && i < combo.count(); ++i)
            same = combo.itemText(i) == QString::fromStdString(control.items[static_cast<std::size_t>(i)]);
        if (!same) {
            combo.clear();
            for (const std::string& item : control.items)
                combo.addItem(QString::fromStdString(item));
        }
        const int chosen = control.selected.empty() ? -1 : control.selected.front();
        if (combo.currentIndex() != chosen)
            combo.setCurrentIndex(chosen < combo.count() ? chosen : -1);
    }

    std::vector<front::ControlAnswer> answers() const {
        std::vector<front::ControlAnswer> result;
        for (const auto& [id, entry] : widgets_) {
            front::ControlAnswer answer;
            answer.id = id;
            QWidget* widget = entry.second;
            switch (entry.first) {
            case kCheckBox:
            case kRadioButton:
                answer.checked = static_cast<QAbstractButton*>(widget)->isChecked();
                break;
            case kListBox: {
                if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
                    if (combo->currentIndex() >= 0)
                        answer.selected.push_back(combo->currentIndex());
                    break;
                }
                auto* list = static_cast<QListWidget*>(widget);
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->isSelected())
                        answer.selected.push_back(i);
                break;
            }
            case kEdit: {
                if (const auto* lines = qobject_cast<const QPlainTextEdit*>(widget)) {
                    answer.text = modelLines(*lines);
                    answer.selectionStart = -1;
                    break;
                }
                auto* edit = static_cast<QLineEdit*>(widget);
                answer.text = edit->text().toStdString();
                answer.selectionStart =
                    edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
                answer.selectionLength =
                    edit->hasSelectedText() ? static_cast<int>(edit->selectedText().size()) : 0;
                if (const auto kept = leftSelection_.find(edit);
                    kept != leftSelection_.end() && !edit->hasFocus() && kept->second.text == edit->text()) {
                    answer.selectionStart = kept->second.start;
                    answer.selectionLength = kept->second.length;
                }
                break;
            }
            case kTrackBar:
                answer.position = static_cast<QSlider*>(widget)->value();
                break;
            default:
                continue;
            }
            result.push_back(std::move(answer));
        }
        return result;
    }

    void press(uint32_t button) {
        deliverPosted();
        if (ended_)
            return;
        if (model_.dialogButton(dialog_, answers(), button)) {
            ended_ = true;
            done(static_cast<int>(button));
            return;
        }
        applySpec(model_.dialogSpec(dialog_));
        // What the click made the dialog post to itself (a sub-dialog opened after a message) is
        // delivered now, as the dialog's own message loop would take it next; the controls show
        // what the click changed first, so that the model hears them as they now are.
        postedPending_ = true;
        deliverPosted();
    }

    front::WindowModelAccess& model_;
    uint32_t dialog_;
    bool modeless_;
    bool placed_ = false;
    double scaleX_ = 1.0, scaleY_ = 1.0;      // pixels per unit of the definition
    std::map<const QWidget*, QRect> defined_; // each placed control's place as its definition gives it
    bool keepsPlace_ = false;
    QVBoxLayout* layout_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QButtonGroup* radios_ = nullptr;
    std::map<uint32_t, std::pair<int, QWidget*>> widgets_;
    bool ended_ = false;
    bool applying_ = false, notifying_ = false, postedPending_ = false;
    struct KeptSelection {
        QString text;
        int start = 0, length = 0;
    };
    std::map<const QLineEdit*, KeptSelection> leftSelection_;
};

} // namespace

void noteMessageBox() {
    ++g_messageBoxes;
}

int runMessageBox(QWidget* parent, const front::MessageBoxSpec& box) {
    QMessageBox message(boxIcon(box.type), QString::fromStdString(box.caption),
                        QString::fromStdString(box.text), QMessageBox::NoButton, parent);
    const std::vector<BoxButton> buttons = boxButtons(box.type);
    for (const BoxButton& button : buttons)
        message.addButton(button.button);
    const std::size_t defaultIndex = (box.type & kDefaultSecond) != 0 && buttons.size() > 1 ? 1 : 0;
    message.setDefaultButton(buttons[defaultIndex].button);
    const int chosen = message.exec();
    for (const BoxButton& button : buttons)
        if (chosen == button.button)
            return button.answer;
    // Closed without a button: Cancel when the box has one, else its default.
    for (const BoxButton& button : buttons)
        if (button.answer == kCancel)
            return kCancel;
    return buttons[defaultIndex].answer;
}

bool runModelDialog(QWidget* parent, front::WindowModelAccess& model, uint32_t dialog,
                    const front::DialogSpec& spec, const std::function<void(QDialog&)>& shown) {
    ModelDialog window(parent, model, dialog, spec);
    if (shown)
        QTimer::singleShot(0, &window, [&window, &shown] { shown(window); });
    window.exec();
    return window.endedByModel();
}

QDialog* createModelessDialog(QWidget* parent, front::WindowModelAccess& model, uint32_t dialog,
                              const front::DialogSpec& spec) {
    auto* window = new ModelDialog(parent, model, dialog, spec, true);
    window->setModal(false);
    return window;
}

void refreshModelessDialog(QDialog* dialog) {
    if (auto* made = dynamic_cast<ModelDialog*>(dialog))
        made->showModelChanges();
}

} // namespace host::qt
