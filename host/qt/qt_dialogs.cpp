#include "host/qt/qt_dialogs.h"

#include "host/qt/qt_table_control.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <map>

namespace host::qt {
namespace {

// Values of host/win (msgbox.h, dialog.h), repeated here because the module sees only the
// front-end interface.
enum : unsigned { kButtonsMask = 0xF, kIconMask = 0xF0, kDefaultSecond = 0x100 };
enum : int { kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };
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

// The widgets of one dialog by control id, and their exchange with the model.
class ModelDialog : public QDialog {
public:
    ModelDialog(QWidget* parent, front::WindowModelAccess& model, uint32_t dialog,
                const front::DialogSpec& spec, bool modeless = false)
        : QDialog(parent), model_(model), dialog_(dialog), modeless_(modeless) {
        setWindowTitle(QString::fromStdString(spec.caption));
        auto* layout = new QVBoxLayout(this);
        QHBoxLayout* buttonRow = nullptr;
        QButtonGroup* radios = nullptr;
        for (const front::ControlSpec& control : spec.controls) {
            if (control.kind != kRadioButton || control.groupStart)
                radios = nullptr;
            if (control.kind != kButton)
                buttonRow = nullptr;
            QWidget* widget = nullptr;
            switch (control.kind) {
            case kButton: {
                if (buttonRow == nullptr) {
                    buttonRow = new QHBoxLayout;
                    buttonRow->addStretch(1);
                    layout->addLayout(buttonRow);
                }
                auto* button = new QPushButton(QString::fromStdString(control.text), this);
                button->setAutoDefault(false);
                if (control.id == kOk)
                    button->setDefault(true);
                const uint32_t id = control.id;
                connect(button, &QPushButton::clicked, this, [this, id] { press(id); });
                buttonRow->addWidget(button);
                widget = button;
                break;
            }
            case kCheckBox: {
                auto* box = new QCheckBox(QString::fromStdString(control.text), this);
                const uint32_t id = control.id;
                connect(box, &QCheckBox::clicked, this, [this, id] { press(id); });
                widget = box;
                break;
            }
            case kRadioButton: {
                auto* radio = new QRadioButton(QString::fromStdString(control.text), this);
                if (radios == nullptr)
                    radios = new QButtonGroup(this);
                radios->addButton(radio);
                const uint32_t id = control.id;
                connect(radio, &QRadioButton::clicked, this, [this, id] { press(id); });
                widget = radio;
                break;
            }
            case kListBox: {
                auto* list = new QListWidget(this);
                list->setSelectionMode(control.multiSelect ? QAbstractItemView::MultiSelection
                                                           : QAbstractItemView::SingleSelection);
                widget = list;
                break;
            }
            case kEdit:
                widget = new QLineEdit(this);
                break;
            case kTrackBar:
                widget = new QSlider(Qt::Horizontal, this);
                break;
            case front::kDialogTableKind:
                widget = createDialogTable(this, model_, dialog_, control);
                break;
            default:
                widget = new QLabel(QString::fromStdString(control.text), this);
                break;
            }
            widget->setObjectName(QString("control%1").arg(control.id));
            if (control.kind != kButton)
                layout->addWidget(widget);
            widgets_[control.id] = {control.kind, widget};
        }
        applySpec(spec);
    }

    bool endedByModel() const { return ended_; }

protected:
    void reject() override {
        // Escape and the close box act as the Cancel button does.
        // A modeless dialog the model keeps open stays: the model decides when it goes.
        press(kCancel);
        if (!ended_ && !modeless_)
            QDialog::reject();
    }

private:
    void applySpec(const front::DialogSpec& spec) {
        for (const front::ControlSpec& control : spec.controls) {
            const auto it = widgets_.find(control.id);
            if (it == widgets_.end())
                continue;
            QWidget* widget = it->second.second;
            widget->setEnabled(control.enabled);
            widget->setVisible(control.visible);
            switch (control.kind) {
            case kCheckBox:
            case kRadioButton:
                static_cast<QAbstractButton*>(widget)->setChecked(control.checked);
                break;
            case kListBox: {
                auto* list = static_cast<QListWidget*>(widget);
                list->clear();
                for (const std::string& item : control.items)
                    list->addItem(QString::fromStdString(item));
                for (int index : control.selected)
                    if (index >= 0 && index < list->count())
                        list->item(index)->setSelected(true);
                break;
            }
            case kEdit: {
                auto* edit = static_cast<QLineEdit*>(widget);
                if (edit->text() != QString::fromStdString(control.text))
                    edit->setText(QString::fromStdString(control.text));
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
            default:
                static_cast<void>(0);
            }
        }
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
                auto* list = static_cast<QListWidget*>(widget);
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->isSelected())
                        answer.selected.push_back(i);
                break;
            }
            case kEdit:
                answer.text = static_cast<QLineEdit*>(widget)->text().toStdString();
                break;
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
        if (ended_)
            return;
        if (model_.dialogButton(dialog_, answers(), button)) {
            ended_ = true;
            done(static_cast<int>(button));
            return;
        }
        applySpec(model_.dialogSpec(dialog_));
    }

    front::WindowModelAccess& model_;
    uint32_t dialog_;
    bool modeless_;
    std::map<uint32_t, std::pair<int, QWidget*>> widgets_;
    bool ended_ = false;
};

} // namespace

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

} // namespace host::qt
