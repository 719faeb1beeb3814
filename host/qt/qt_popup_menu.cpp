#include "host/qt/qt_popup_menu.h"

#include "host/qt/qt_swatch_menu.h"

#include <QAction>
#include <QColor>
#include <QCursor>
#include <QMenu>

namespace host::qt {

front::CommandState entryState(front::WindowModelAccess& model, const front::MenuEntry& entry) {
    if (!entry.fixedState)
        return model.commandState(entry.id);
    front::CommandState state;
    state.enabled = entry.enabled;
    return state;
}

namespace {

std::optional<QPoint> g_anchor;

void fill(front::WindowModelAccess& model, QMenu& menu, const std::vector<front::MenuEntry>& items) {
    for (const front::MenuEntry& entry : items) {
        if (entry.separator) {
            menu.addSeparator();
            continue;
        }
        if (!entry.items.empty()) {
            QMenu* sub = menu.addMenu(QString::fromStdString(entry.text));
            fill(model, *sub, entry.items);
            continue;
        }
        const front::CommandState state = entryState(model, entry);
        const QString label = QString::fromStdString(state.hasText ? state.text : entry.text);
        QAction* action = menu.addAction(label.section('\t', 0, 0));
        if (label.contains('\t'))
            action->setShortcut(QKeySequence(label.section('\t', 1)));
        action->setShortcutVisibleInContextMenu(true);
        action->setData(entry.id);
        action->setEnabled(state.enabled);
        if (state.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

} // namespace

void setPopupAnchor(std::optional<QPoint> anchor) {
    g_anchor = anchor;
}

std::optional<QPoint> popupAnchor() {
    return g_anchor;
}

uint32_t showPopupMenu(front::WindowModelAccess& model, const std::vector<front::MenuEntry>& items,
                       QWidget* parent, const std::optional<QPoint>& at) {
    if (hasSwatches(items))
        return showSwatchMenu(model, items, parent);
    QMenu menu(parent);
    fill(model, menu, items);
    if (menu.isEmpty())
        return 0;
    QAction* chosen = menu.exec(at.value_or(QCursor::pos()));
    return chosen != nullptr ? chosen->data().toUInt() : 0;
}

QString plainMenuText(const std::string& text) {
    QString plain = QString::fromStdString(text).section('\t', 0, 0);
    plain.replace("&&", QString(QChar(0x1)));
    plain.remove('&');
    plain.replace(QChar(0x1), "&");
    return plain;
}

QString describePopupMenu(front::WindowModelAccess& model, const std::vector<front::MenuEntry>& items) {
    QStringList parts;
    for (const front::MenuEntry& entry : items) {
        if (entry.separator) {
            parts << "-";
            continue;
        }
        if (!entry.items.empty()) {
            parts << plainMenuText(entry.text) + " >";
            continue;
        }
        const front::CommandState state = entryState(model, entry);
        QString text = plainMenuText(state.hasText ? state.text : entry.text);
        if (entry.swatch) // its colour, as "#RRGGBB"
            text = QColor(static_cast<int>(entry.rgb & 0xFF), static_cast<int>((entry.rgb >> 8) & 0xFF),
                          static_cast<int>((entry.rgb >> 16) & 0xFF))
                       .name()
                       .toUpper();
        if (!entry.picture.empty()) // a picture, with its name
            text += QString(" (picture %1x%2)").arg(entry.pictureWidth).arg(entry.pictureHeight);
        if (state.checked)
            text = "*" + text;
        parts << (state.enabled ? text : "[" + text + "]");
    }
    return "POPUP " + parts.join(" | ");
}

uint32_t popupCommand(front::WindowModelAccess& model, const std::vector<front::MenuEntry>& items,
                      const QString& text) {
    for (const front::MenuEntry& entry : items) {
        if (entry.separator)
            continue;
        if (!entry.items.empty()) {
            if (const uint32_t id = popupCommand(model, entry.items, text))
                return id;
            continue;
        }
        const front::CommandState state = entryState(model, entry);
        if (plainMenuText(state.hasText ? state.text : entry.text) == text)
            return state.enabled ? entry.id : 0;
    }
    return 0;
}

} // namespace host::qt
