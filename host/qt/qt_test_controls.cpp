// The test hook's lines for the windows made of controls, and what it writes of them.
#include "host/qt/qt_control_window.h"
#include "host/qt/qt_main_window.h"
#include "host/qt/qt_popup_menu.h"
#include "host/qt/qt_real_input.h"
#include "host/qt/qt_swatch_menu.h"
#include "host/qt/qt_test_script.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

#include <cstdio>
#include <map>

namespace host::qt {
namespace {

// A node's or row's image indices as "[IMAGE SELECTED] " ("[IMAGE] " for a row), none when -1.
QString images(int image, int selected = -2) {
    if (image < 0)
        return {};
    return selected == -2 ? QString("[%1] ").arg(image) : QString("[%1 %2] ").arg(image).arg(selected);
}

void describeTree(const QTreeWidgetItem* item, int depth, const QTreeWidgetItem* current, QString& out) {
    out += "    " + QString(depth * 2, ' ') +
           images(item->data(0, Qt::UserRole + 1).toInt(), item->data(0, Qt::UserRole + 2).toInt()) +
           item->text(0);
    if (item->isExpanded())
        out += " +";
    if (item == current)
        out += " *";
    out += '\n';
    for (int i = 0; i < item->childCount(); ++i)
        describeTree(item->child(i), depth + 1, current, out);
}

void describeList(ListPane& list, QString& out) {
    QAbstractItemModel* rows = list.model();
    QStringList titles;
    for (int c = 0; c < rows->columnCount(); ++c)
        titles << rows->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    out += "  PANE list" + (titles.isEmpty() ? QString() : " " + titles.join(" | ")) + '\n';
    const QModelIndexList selected = list.selectionModel()->selectedRows();
    for (int r = 0; r < rows->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows->columnCount(); ++c)
            cells << rows->data(rows->index(r, c), Qt::DisplayRole).toString();
        if (!cells.isEmpty())
            cells[0] = images(static_cast<ListRowsModel*>(rows)->image(r)) + cells[0];
        const bool isSelected = std::any_of(selected.begin(), selected.end(),
                                            [r](const QModelIndex& index) { return index.row() == r; });
        out += "    " + cells.join(" | ") + (isSelected ? " *" : "") + '\n';
    }
}

// Each paragraph's runs as "[FORMAT]text": the format's size, then b, i, u as set.
void describeRichText(RichTextPane& pane, QString& out) {
    out += "  PANE rich text\n";
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
        QString line;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat picture = format.toImageFormat();
                const QImage image = pane.document()
                                         ->resource(QTextDocument::ImageResource, QUrl(picture.name()))
                                         .value<QImage>();
                line += QString("[picture %1x%2%3]")
                            .arg(picture.width())
                            .arg(picture.height())
                            .arg(image.isNull() ? QString(" none") : QString());
                continue;
            }
            QString tags = QString::number(format.fontPointSize());
            if (format.fontWeight() >= QFont::Bold)
                tags += " b";
            if (format.fontItalic())
                tags += " i";
            if (format.fontUnderline())
                tags += " u";
            line += "[" + tags + "]" + fragment.text();
        }
        const Qt::Alignment align = block.blockFormat().alignment();
        const QString where = (align & Qt::AlignHCenter) ? " centre"
                              : (align & Qt::AlignRight) ? " right"
                                                         : "";
        out += "    |" + line + "|" + where + '\n';
    }
    const QTextCursor cursor = pane.textCursor();
    out += QString("    caret %1 %2\n").arg(cursor.anchor()).arg(cursor.position());
}

void pressKey(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Gives the pane the focus as a click does; the focus event is sent as well, since a window the
// virtual display has not activated gets none.
void focusPane(QWidget* pane) {
    pane->setFocus(Qt::MouseFocusReason);
    if (!pane->hasFocus()) {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(pane, &in);
    }
}

// A right click at `at` in the widget: the context-menu request it makes.
void rightClick(QWidget* widget, const QPoint& at) {
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &menu);
}

// Presses a key by name: backspace, delete, enter, home, end, left, right, up, down, tab, f2, space.
bool pressNamedKey(QWidget* widget, const QString& name) {
    static const std::map<QString, int> keys = {
        {"backspace", Qt::Key_Backspace},
        {"delete", Qt::Key_Delete},
        {"enter", Qt::Key_Return},
        {"home", Qt::Key_Home},
        {"end", Qt::Key_End},
        {"left", Qt::Key_Left},
        {"right", Qt::Key_Right},
        {"up", Qt::Key_Up},
        {"down", Qt::Key_Down},
        {"tab", Qt::Key_Tab},
        {"f2", Qt::Key_F2},
        {"space", Qt::Key_Space},
    };
    const auto it = keys.find(name);
    if (it == keys.end())
        return false;
    pressKey(widget, it->second, it->second == Qt::Key_Return ? QString("\r") : QString());
    return true;
}

// "#tree keys SEQ" and "#list keys SEQ": the pane takes the focus as a click gives it, then the
// key combination ("Shift+F2", "Ctrl+F2", "Shift+F10", "Tab") is pressed as the keyboard presses
// it: through the display server when it takes input (the toolkit then delivers it as any key, a
// shortcut before the focused pane), else as the events the toolkit would deliver to the pane.
bool pressPaneKeys(QWidget& pane, const QString& keys) {
    focusPane(&pane);
    if (real::available()) {
        pane.window()->activateWindow();
        real::settle(40);
        real::key(keys);
        real::settle();
        return true;
    }
    const QKeySequence sequence = QKeySequence::fromString(keys);
    if (sequence.isEmpty())
        return false;
    const QKeyCombination combination = sequence[0];
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &pane;
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
    QApplication::sendEvent(target, &release);
    return true;
}

QString signedNumber(int n) {
    return (n >= 0 ? "+" : "") + QString::number(n);
}

// Where a context menu asked for from the keyboard opens: by the node of the tree under it
// ("POPUP AT \"LABEL\" +DX +DY" from the label's top-left corner), by the row of the list under
// it ("POPUP AT ROW N +DX +DY" from the row's top-left corner) or in the list beside its rows
// ("POPUP AT LIST +DX +DY" from the pane's top-left corner), else at a screen point.
QString describePopupAnchor(const QPoint& anchor) {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* list = dynamic_cast<ListPane*>(widget);
        const QPoint at = list != nullptr ? list->viewport()->mapFromGlobal(anchor) : QPoint();
        if (list == nullptr || !list->isVisible() || !list->viewport()->rect().contains(at))
            continue;
        const QModelIndex index = list->indexAt(at);
        if (!index.isValid())
            return QString("POPUP AT LIST %1 %2").arg(signedNumber(at.x()), signedNumber(at.y()));
        const QRect row = list->rowRect(index.row());
        return QString("POPUP AT ROW %1 %2 %3")
            .arg(index.row())
            .arg(signedNumber(at.x() - row.left()), signedNumber(at.y() - row.top()));
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* tree = dynamic_cast<TreePane*>(widget);
        const QPoint at = tree != nullptr ? tree->viewport()->mapFromGlobal(anchor) : QPoint();
        if (tree == nullptr || !tree->isVisible() || !tree->viewport()->rect().contains(at))
            continue;
        if (QTreeWidgetItem* item = tree->itemAt(0, at.y())) {
            const QRect label = tree->labelRect(item);
            return QString("POPUP AT \"%1\" %2%3 %4%5")
                .arg(item->text(0))
                .arg(at.x() >= label.left() ? "+" : "")
                .arg(at.x() - label.left())
                .arg(at.y() >= label.top() ? "+" : "")
                .arg(at.y() - label.top());
        }
    }
    return QString("POPUP AT %1 %2").arg(anchor.x()).arg(anchor.y());
}

} // namespace

QString describeControls(const ControlWindow& window) {
    QString out;
    for (ControlPane* pane : window.panes()) {
        if (auto* tree = dynamic_cast<TreePane*>(pane)) {
            out += "  PANE tree\n";
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                describeTree(tree->topLevelItem(i), 0, tree->currentItem(), out);
        } else if (auto* list = dynamic_cast<ListPane*>(pane)) {
            describeList(*list, out);
        } else if (auto* rich = dynamic_cast<RichTextPane*>(pane)) {
            describeRichText(*rich, out);
        } else if (auto* form = dynamic_cast<FormPane*>(pane)) {
            out += "  PANE form\n";
            for (const front::FieldSpec& field : form->shown())
                out += QString("    %1%2\n")
                           .arg(field.edit ? QString("[%1] ").arg(field.id) : QString())
                           .arg(QString::fromStdString(field.text).replace("\r\n", "|"));
        } else if (auto* text = dynamic_cast<TextPane*>(pane)) {
            out += "  PANE text\n";
            for (const QString& line : text->toPlainText().split('\n'))
                out += "    |" + line + "|\n";
        } else {
            out += "  PANE other\n";
        }
    }
    return out;
}

QString describeFocusedPane(const ControlWindow& window) {
    const QWidget* focus = QApplication::focusWidget();
    for (ControlPane* pane : window.panes()) {
        QWidget* widget = pane->widget();
        if (focus == nullptr || (focus != widget && !widget->isAncestorOf(focus)))
            continue;
        return dynamic_cast<TreePane*>(pane) != nullptr       ? "tree"
               : dynamic_cast<ListPane*>(pane) != nullptr     ? "list"
               : dynamic_cast<RichTextPane*>(pane) != nullptr ? "rich text"
               : dynamic_cast<FormPane*>(pane) != nullptr     ? "form"
               : dynamic_cast<TextPane*>(pane) != nullptr     ? "text"
                                                              : "other";
    }
    return "none";
}

void TestScript::controlAction(MainWindow& window, const QString& line) {
    const std::vector<ControlWindow*> windows = window.controlWindows();
    const int space = line.indexOf(' ');
    const QString target = line.mid(1, space - 1);
    const QString rest = line.mid(space + 1);
    const QString verb = rest.section(' ', 0, 0);
    const QString argument = rest.section(' ', 1);
    ControlWindow* controls = windows.empty() ? nullptr : windows.front();
    bool done = false;
    if (controls != nullptr && target == "pane" && verb == "show") {
        // The right-hand panes as they are shown now (the tree left out), as the end of the run
        // writes them.
        QString shown = describeControls(*controls);
        const int tree = shown.indexOf("  PANE tree\n");
        if (tree >= 0) {
            const int next = shown.indexOf("  PANE ", tree + 1);
            shown.remove(tree, (next < 0 ? shown.size() : next) - tree);
        }
        shown.chop(1);
        if (!shown.isEmpty())
            log_ << shown.split('\n');
        done = true;
    } else if (controls != nullptr && target == "label") {
        // The open label edit of the tree or the list.
        QLineEdit* editor = nullptr;
        if (TreePane* tree = controls->pane<TreePane>())
            editor = tree->labelEditor();
        if (ListPane* list = controls->pane<ListPane>(); editor == nullptr && list != nullptr)
            editor = list->labelEditor();
        if (editor != nullptr) {
            done = true;
            if (verb == "type")
                editor->setText(argument);
            else if (verb == "enter")
                pressKey(editor, Qt::Key_Return, "\r");
            else if (verb == "escape")
                pressKey(editor, Qt::Key_Escape);
            else
                done = false;
        }
    } else if (controls != nullptr && target == "form") {
        // "#form text ID TEXT": the field takes the focus, gets the text and loses the focus.
        if (FormPane* form = controls->pane<FormPane>(); form != nullptr && verb == "text") {
            QWidget* field = form->field(argument.section(' ', 0, 0).toUInt());
            const QString value = argument.section(' ', 1);
            if (auto* line = qobject_cast<QLineEdit*>(field)) {
                focusPane(line);
                line->setText(value);
            } else if (auto* lines = qobject_cast<QPlainTextEdit*>(field)) {
                focusPane(lines);
                lines->setPlainText(value);
            }
            if (field != nullptr) {
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(field, &out);
                // The focus really goes, as when the user clicks elsewhere: the field no longer
                // keeps its text when the form is refilled for another item.
                if (field->hasFocus())
                    field->clearFocus();
                done = true;
            }
        }
    } else if (controls != nullptr && target == "tree") {
        if (TreePane* tree = controls->pane<TreePane>()) {
            if (verb == "keys") {
                done = pressPaneKeys(*tree, argument);
            } else if (verb == "key") {
                focusPane(tree);
                done = pressNamedKey(tree, argument);
            } else if (verb == "menukey") {
                focusPane(tree);
                QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                       tree->mapToGlobal(QPoint(0, 0)));
                QApplication::sendEvent(tree->viewport(), &menu);
                done = true;
            } else if (QTreeWidgetItem* item = tree->findText(argument); item != nullptr && verb == "label") {
                focusPane(tree);
                tree->clickLabel(item);
                done = true;
            } else if (QTreeWidgetItem* item = tree->findText(argument); item != nullptr && verb == "menu") {
                focusPane(tree);
                rightClick(tree->viewport(), tree->visualItemRect(item).center());
                done = true;
            } else if (QTreeWidgetItem* item = tree->findText(argument)) {
                focusPane(tree);
                if (verb == "select")
                    tree->setCurrentItem(item);
                else
                    item->setExpanded(verb == "expand");
                done = verb == "select" || verb == "expand" || verb == "collapse";
            }
        }
    } else if (controls != nullptr && target == "list") {
        if (ListPane* list = controls->pane<ListPane>(); list != nullptr && verb == "show") {
            // The list as it is shown now, as the end of the run writes it.
            QString shown;
            describeList(*list, shown);
            shown.chop(1);
            log_ << shown.split('\n');
            done = true;
        } else if (list != nullptr && verb == "keys") {
            done = pressPaneKeys(*list, argument);
        } else if (list != nullptr) {
            focusPane(list);
            const int row = argument.section(' ', 0, 0).toInt();
            if (verb == "select")
                list->clickRow(row, argument.section(' ', 1, 1) == "shift",
                               argument.section(' ', 1, 1) == "ctrl");
            else if (verb == "open")
                list->openRow(row);
            else if (verb == "label")
                list->clickLabel(row);
            else if (verb == "menu")
                rightClick(list->viewport(), row >= 0
                                                 ? list->visualRect(list->model()->index(row, 0)).center()
                                                 : QPoint(4, list->viewport()->height() - 4));
            else if (verb == "menukey") {
                QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                       list->mapToGlobal(QPoint(0, 0)));
                QApplication::sendEvent(list->viewport(), &menu);
            }
            done = verb == "select" || verb == "open" || verb == "menu" || verb == "menukey" ||
                   verb == "label" || (verb == "key" && pressNamedKey(list, argument));
        }
    } else if (controls != nullptr && target == "report") {
        if (RichTextPane* rich = controls->pane<RichTextPane>()) {
            focusPane(rich);
            done = true;
            if (verb == "type") {
                for (const QChar ch : argument)
                    pressKey(rich, 0, QString(ch));
            } else if (verb == "key") {
                done = pressNamedKey(rich, argument);
            } else if (verb == "select") {
                QTextCursor cursor = rich->textCursor();
                cursor.setPosition(argument.section(' ', 0, 0).toInt());
                cursor.setPosition(argument.section(' ', 1, 1).toInt(), QTextCursor::KeepAnchor);
                rich->setTextCursor(cursor);
            } else {
                done = false;
            }
        }
    }
    if (!done)
        std::fprintf(stderr, "cannot act: %s\n", line.toLocal8Bit().constData());
}

uint32_t TestScript::answerPopup(front::WindowModelAccess& model,
                                 const std::vector<front::MenuEntry>& items) {
    logLine(describePopupMenu(model, items));
    if (const std::optional<QPoint> anchor = popupAnchor())
        logLine(describePopupAnchor(*anchor));
    if (next_ >= lines_.size() || !lines_[next_].startsWith("#popup "))
        return 0;
    const QString wanted = lines_[next_++].mid(7).trimmed();
    if (wanted == "cancel")
        return 0;
    // "real N": the colour menu or a picture menu opens on the screen and the mouse clicks the
    // swatch or picture of command N. The pictures shown (buttons with an image and the entry's
    // name as tooltip) are counted.
    if (wanted.startsWith("real ")) {
        const uint32_t asked = wanted.mid(5).trimmed().toUInt();
        if (!hasSwatches(items)) {
            std::fprintf(stderr, "no swatches: %s\n", wanted.toLocal8Bit().constData());
            return 0;
        }
        return showSwatchMenu(model, items, QApplication::activeWindow(), [this, asked](QMenu& menu) {
            real::settle(100);
            logLine(QString("POPUP SHOWN %1x%2").arg(menu.width()).arg(menu.height()));
            int pictures = 0;
            for (const QToolButton* button : menu.findChildren<QToolButton*>())
                if (button->objectName().startsWith("picture") && !button->icon().isNull() &&
                    !button->toolTip().isEmpty() && button->accessibleName() == button->toolTip())
                    ++pictures;
            if (pictures > 0)
                logLine(QString("POPUP PICTURES %1").arg(pictures));
            shootDialog(menu);
            auto* button = menu.findChild<QToolButton*>(QString("swatch%1").arg(asked));
            if (button == nullptr)
                button = menu.findChild<QToolButton*>(QString("picture%1").arg(asked));
            if (button != nullptr)
                real::click(button->mapToGlobal(button->rect().center()));
            else
                menu.close();
        });
    }
    // "id N": the entry of command N (owner-drawn entries have no text to name them by).
    if (wanted.startsWith("id ")) {
        const uint32_t asked = wanted.mid(3).trimmed().toUInt();
        for (const front::MenuEntry& entry : items)
            if (!entry.separator && entry.id == asked)
                return asked;
        std::fprintf(stderr, "no menu entry: %s\n", wanted.toLocal8Bit().constData());
        return 0;
    }
    const uint32_t id = popupCommand(model, items, wanted);
    if (id == 0)
        std::fprintf(stderr, "no menu entry: %s\n", wanted.toLocal8Bit().constData());
    return id;
}

} // namespace host::qt
