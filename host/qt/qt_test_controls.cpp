// The test hook's lines for the windows made of controls, and what it writes of them.
#include "host/qt/qt_control_window.h"
#include "host/qt/qt_main_window.h"
#include "host/qt/qt_test_script.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTextBlock>

#include <cstdio>
#include <map>

namespace host::qt {
namespace {

void describeTree(const QTreeWidgetItem* item, int depth, const QTreeWidgetItem* current, QString& out) {
    out += "    " + QString(depth * 2, ' ') + item->text(0);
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
        } else {
            out += "  PANE other\n";
        }
    }
    return out;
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
    if (controls != nullptr && target == "tree") {
        if (TreePane* tree = controls->pane<TreePane>()) {
            if (verb == "key") {
                focusPane(tree);
                done = pressNamedKey(tree, argument);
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
        if (ListPane* list = controls->pane<ListPane>()) {
            focusPane(list);
            const int row = argument.toInt();
            if (verb == "select")
                list->clickRow(row);
            else if (verb == "open")
                list->openRow(row);
            done = verb == "select" || verb == "open" || (verb == "key" && pressNamedKey(list, argument));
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

} // namespace host::qt
