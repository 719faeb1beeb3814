#include "host/qt/qt_file_dialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <map>

namespace host::qt {
namespace {

// host::ControlKind's values of the extra controls.
enum : int { kButton = 0, kCheckBox = 1, kRadioButton = 2 };

// The name field's list of completions closes at a press of the mouse outside it, and a press on
// the dialog then goes on to what is under the mouse (Merge, the type list, Cancel): the completer
// alone closes its list and drops the press, so that a click on Merge right after a name was typed
// did nothing and the file opened instead. Watches the list ahead of the completer.
class CompletionClickThrough : public QObject {
public:
    CompletionClickThrough(QWidget* list, QWidget* dialog) : QObject(list), list_(list), dialog_(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != list_ || event->type() != QEvent::MouseButtonPress)
            return false;
        auto* press = static_cast<QMouseEvent*>(event);
        const QPoint global = press->globalPosition().toPoint();
        if (list_->rect().contains(list_->mapFromGlobal(global)))
            return false;
        list_->hide();
        // Only a press on the dialog itself: the windows behind it are blocked while it is open.
        // The press is delivered at once, not posted: the button's release follows it, and a
        // release that came first would leave the button held down.
        QWidget* under = QApplication::widgetAt(global);
        QWindow* window = under != nullptr && under->window() == dialog_ ? dialog_->windowHandle() : nullptr;
        if (window != nullptr) {
            const QPointF local = window->mapFromGlobal(press->globalPosition());
            QMouseEvent replay(QEvent::MouseButtonPress, local, local, press->globalPosition(),
                               press->button(), press->buttons(), press->modifiers());
            QCoreApplication::sendEvent(window, &replay);
        }
        return true;
    }

private:
    QWidget* list_;
    QWidget* dialog_;
};

// Lets clicks on the dialog through every completion list of its fields (the file dialog's name,
// the print dialog's output file). Asking for a list makes it and the completer's watch on it
// now; a watch put on later is asked first.
void passClicksThroughCompletions(QDialog& dialog) {
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
        if (QCompleter* completer = field->completer(); completer != nullptr && completer->popup() != nullptr)
            completer->popup()->installEventFilter(new CompletionClickThrough(completer->popup(), &dialog));
}

class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget* parent, const front::FileDialogSpec& spec, front::FileDialogEvents& events)
        : QFileDialog(parent, spec.title.empty() ? QString(spec.save ? "Save As" : "Open")
                                                 : QString::fromStdString(spec.title)),
          events_(events) {
        setOption(QFileDialog::DontUseNativeDialog);
        setAcceptMode(spec.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        setFileMode(spec.save || !spec.fileMustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // The program asks before a file is replaced when it wants to.
        setOption(QFileDialog::DontConfirmOverwrite, !spec.overwritePrompt);
        for (const auto& [description, patterns] : spec.filters)
            filters_.append(nameFilter(description, patterns));
        if (filters_.isEmpty())
            filters_.append("All Files (*)");
        setNameFilters(filters_);
        const int index = spec.filterIndex >= 1 && spec.filterIndex <= filters_.size() ? spec.filterIndex : 1;
        selectNameFilter(filters_.at(index - 1));
        if (!spec.defaultExtension.empty())
            setDefaultSuffix(QString::fromStdString(spec.defaultExtension));
        if (!spec.folder.empty())
            setDirectory(QString::fromStdString(spec.folder));
        // A name with wildcards ("*.kgf") is a pattern for the list, which the type list shows
        // already: the name field stays empty rather than offer it as a name.
        if (!spec.fileName.empty() && spec.fileName.find_first_of("*?") == std::string::npos)
            selectFile(QString::fromStdString(spec.fileName));
        connect(this, &QFileDialog::filterSelected, [this](const QString& filter) {
            apply(events_.typeChanged(static_cast<int>(filters_.indexOf(filter)) + 1));
        });
        addControls(spec.controls);
        // The file chosen in the list and the name typed go to the program as they change, so
        // that its buttons (Preview, Options, Description) act on that file.
        connect(this, &QFileDialog::currentChanged, [this](const QString& path) {
            if (!QFileInfo(path).isDir())
                apply(events_.fileSelected(path.toStdString()));
        });
        if (QLineEdit* name = findChild<QLineEdit*>("fileNameEdit"))
            connect(name, &QLineEdit::textEdited, [this](const QString& text) { tellName(text); });
        passClicksThroughCompletions(*this);
        fitColumns();
    }

    void done(int result) override {
        if (result == QDialog::Accepted) {
            const QStringList files = selectedFiles();
            if (files.isEmpty())
                return;
            const int index = static_cast<int>(filters_.indexOf(selectedNameFilter())) + 1;
            if (!events_.accepted(files.first().toStdString(), index < 1 ? 1 : index))
                return; // refused: the program said why, the dialog stays
            accepted_ = true;
        }
        QFileDialog::done(result);
    }

    bool wasAccepted() const { return accepted_; }

private:
    // The detailed list shows its size, type and date whole: each of those columns is made as
    // wide as its texts whenever a folder's files are read, and the name takes the rest of the
    // list's width (the user may still drag the columns' edges). The dialog is made wide enough
    // for a name of some length beside them, as far as the screen allows.
    void fitColumns() {
        auto* tree = findChild<QTreeView*>("treeView");
        if (tree == nullptr)
            return;
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        const auto fit = [tree] {
            for (int c = 1; c < tree->header()->count(); ++c)
                tree->resizeColumnToContents(c);
        };
        if (auto* files = qobject_cast<QFileSystemModel*>(tree->model())) {
            connect(files, &QFileSystemModel::directoryLoaded, tree, [fit](const QString&) { fit(); });
            // The sizes and types come in after the names (a large file's "1.18 MiB"), and files
            // appear later: a column is widened, never narrowed, for them once they have come.
            auto* widen = new QTimer(tree);
            widen->setSingleShot(true);
            widen->setInterval(0);
            connect(widen, &QTimer::timeout, tree, [tree] {
                QHeaderView* columns = tree->header();
                for (int c = 1; c < columns->count(); ++c) {
                    const int before = columns->sectionSize(c);
                    tree->resizeColumnToContents(c);
                    if (columns->sectionSize(c) < before)
                        columns->resizeSection(c, before);
                }
            });
            const auto later = [widen] { widen->start(); };
            connect(files, &QAbstractItemModel::dataChanged, widen, later);
            connect(files, &QAbstractItemModel::rowsInserted, widen, later);
            connect(files, &QAbstractItemModel::layoutChanged, widen, later);
        }
        fit();
        int wanted = 820;
        if (const QScreen* shown = parentWidget() != nullptr ? parentWidget()->screen() : screen())
            wanted = std::min(wanted, shown->availableGeometry().width() - 40);
        if (width() < wanted)
            resize(wanted, height());
    }

    // The program's extra controls in a row below the dialog's own.
    void addControls(const std::vector<front::FileDialogControlSpec>& controls) {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (controls.empty() || grid == nullptr)
            return;
        auto* row = new QHBoxLayout;
        for (const front::FileDialogControlSpec& c : controls) {
            const QString text = QString::fromStdString(c.text);
            QAbstractButton* button = nullptr;
            if (c.kind == kCheckBox)
                button = new QCheckBox(text);
            else if (c.kind == kRadioButton)
                button = new QRadioButton(text);
            else
                button = new QPushButton(text);
            button->setObjectName(QString("control%1").arg(c.id));
            if (auto* push = qobject_cast<QPushButton*>(button))
                push->setAutoDefault(false);
            row->addWidget(button);
            buttons_[c.id] = button;
            const uint32_t id = c.id;
            connect(button, &QAbstractButton::clicked, [this, id] {
                // The name in the field is the program's before the button acts on it.
                if (const QLineEdit* name = findChild<QLineEdit*>("fileNameEdit"))
                    tellName(name->text());
                apply(events_.clicked(id));
            });
        }
        row->addStretch(1);
        grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
        apply(controls);
    }

    void tellName(const QString& text) {
        apply(events_.nameTyped(directory().absolutePath().toStdString(), text.toStdString()));
    }

    void apply(const std::vector<front::FileDialogControlSpec>& controls) {
        for (const front::FileDialogControlSpec& c : controls) {
            const auto found = buttons_.find(c.id);
            if (found == buttons_.end())
                continue;
            found->second->setEnabled(c.enabled);
            found->second->setVisible(c.visible);
            if (found->second->isCheckable())
                found->second->setChecked(c.checked);
        }
    }

    front::FileDialogEvents& events_;
    QStringList filters_;
    std::map<uint32_t, QAbstractButton*> buttons_;
    bool accepted_ = false;
};

} // namespace

QString nameFilter(const std::string& description, const std::string& patterns) {
    QString text = QString::fromStdString(description).trimmed();
    // A description that shows its patterns already ("Project (*.KPJ)") shows them once.
    if (text.endsWith(')') && text.contains('(') && text.mid(text.lastIndexOf('(')).contains('*'))
        text = text.left(text.lastIndexOf('(')).trimmed();
    QString list = QString::fromStdString(patterns);
    list.replace(';', ' ');
    return QString("%1 (%2)").arg(text, list.simplified());
}

bool runFileDialog(QWidget* parent, const front::FileDialogSpec& spec, front::FileDialogEvents& events,
                   const std::function<void(QFileDialog&)>& script) {
    FileDialog dialog(parent, spec, events);
    if (!script) {
        dialog.exec();
        return dialog.wasAccepted();
    }
    dialog.show();
    script(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.wasAccepted();
}

bool runPrintDialog(QWidget* parent, bool selectionAllowed, front::PrintDialogChoice& choice) {
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selectionAllowed);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    passClicksThroughCompletions(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.outputFile = printer.outputFileName().toStdString();
    choice.printer = choice.outputFile.empty() ? printer.printerName().toStdString() : std::string();
    choice.selectionOnly = printer.printRange() == QPrinter::Selection;
    choice.copies = std::max(1, printer.copyCount());
    return true;
}

} // namespace host::qt
