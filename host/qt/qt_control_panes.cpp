#include "host/qt/qt_control_panes.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace host::qt {
namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QColor colourOf(uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

Qt::Alignment alignmentOf(int align) {
    switch (align) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    case 3:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

void ControlPane::act(front::ControlAction::Kind kind, int32_t item, int32_t value, const std::string& text) {
    front::ControlAction action;
    action.kind = kind;
    action.window = control_;
    action.item = item;
    action.value = value;
    action.text = text;
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    action.shift = (modifiers & Qt::ShiftModifier) != 0;
    action.control = (modifiers & Qt::ControlModifier) != 0;
    model_.act(action);
}

bool ControlPane::actKey(const QKeyEvent& event) {
    // Virtual key codes of host/win.
    static const std::map<int, int32_t> keys = {
        {Qt::Key_Up, 0x26},     {Qt::Key_Down, 0x28},   {Qt::Key_Left, 0x25},   {Qt::Key_Right, 0x27},
        {Qt::Key_Home, 0x24},   {Qt::Key_End, 0x23},    {Qt::Key_PageUp, 0x21}, {Qt::Key_PageDown, 0x22},
        {Qt::Key_Delete, 0x2E}, {Qt::Key_Return, 0x0D}, {Qt::Key_Enter, 0x0D},  {Qt::Key_Tab, 0x09},
        {Qt::Key_F2, 0x71},     {Qt::Key_Space, 0x20},  {Qt::Key_Escape, 0x1B}, {Qt::Key_F10, 0x79},
    };
    const auto it = keys.find(event.key());
    if (it == keys.end())
        return false;
    front::ControlAction action;
    action.kind = front::ControlAction::KeyDown;
    action.window = control_;
    action.item = it->second;
    action.shift = (event.modifiers() & Qt::ShiftModifier) != 0;
    action.control = (event.modifiers() & Qt::ControlModifier) != 0;
    model_.act(action);
    return true;
}

// ---- tree

TreePane::TreePane(front::ControlModelAccess& model, uint32_t control) : ControlPane(model, control) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        if (!updating_ && current != nullptr)
            act(front::ControlAction::TreeSelect, current->data(0, Qt::UserRole).toInt());
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!updating_)
            act(front::ControlAction::TreeExpand, item->data(0, Qt::UserRole).toInt(), 1);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!updating_)
            act(front::ControlAction::TreeExpand, item->data(0, Qt::UserRole).toInt(), 0);
    });
}

void TreePane::refresh() {
    front::TreeSpec spec = model_.tree(control_);
    if (spec == shown_)
        return;
    updating_ = true;
    clear();
    std::map<uint32_t, QTreeWidgetItem*> items;
    for (const front::TreeItemSpec& node : spec.items) {
        const auto parent = items.find(node.parent);
        auto* item = parent != items.end() ? new QTreeWidgetItem(parent->second) : new QTreeWidgetItem(this);
        item->setText(0, text(node.text));
        item->setData(0, Qt::UserRole, static_cast<int>(node.node));
        item->setChildIndicatorPolicy(node.hasChildren ? QTreeWidgetItem::ShowIndicator
                                                       : QTreeWidgetItem::DontShowIndicator);
        items[node.node] = item;
    }
    for (const front::TreeItemSpec& node : spec.items)
        items[node.node]->setExpanded(node.expanded);
    const auto caret = items.find(spec.caret);
    setCurrentItem(caret != items.end() ? caret->second : nullptr);
    updating_ = false;
    shown_ = std::move(spec);
}

QTreeWidgetItem* TreePane::findText(const QString& wanted) const {
    std::vector<QTreeWidgetItem*> pending;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        pending.push_back(topLevelItem(i));
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        if (item->text(0) == wanted)
            return item;
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.push_back(item->child(i));
    }
    return nullptr;
}

void TreePane::keyPressEvent(QKeyEvent* event) {
    // The tree's own keys are the model's; the panes show the result when the windows refresh.
    if (!actKey(*event))
        QTreeWidget::keyPressEvent(event);
}

void TreePane::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    act(front::ControlAction::PaneActivated);
}

// ---- list

void ListRowsModel::setSpec(const front::ListSpec& spec) {
    const bool shape = spec.rows != spec_.rows || spec.columns != spec_.columns;
    if (shape)
        beginResetModel();
    spec_ = spec;
    rows_.clear();
    if (shape) {
        endResetModel();
    } else if (spec_.rows > 0 && !spec_.columns.empty()) {
        emit dataChanged(index(0, 0), index(spec_.rows - 1, static_cast<int>(spec_.columns.size()) - 1));
    }
}

int ListRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : spec_.rows;
}

int ListRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(spec_.columns.size());
}

QVariant ListRowsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    auto it = rows_.find(index.row());
    if (it == rows_.end())
        it = rows_.emplace(index.row(), model_.listRow(control_, index.row())).first;
    const auto column = static_cast<std::size_t>(index.column());
    return column < it->second.size() ? QVariant(text(it->second[column])) : QVariant();
}

QVariant ListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(spec_.columns.size()))
        return {};
    return text(spec_.columns[static_cast<std::size_t>(section)].title);
}

ListPane::ListPane(front::ControlModelAccess& model, uint32_t control)
    : ControlPane(model, control), rows_(model, control) {
    setModel(&rows_);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list's headers do not sort: sorting is the items' menu commands.
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (!updating_)
                    act(front::ControlAction::ListClick, current.isValid() ? current.row() : -1);
            });
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!updating_ && index.isValid())
            act(front::ControlAction::ListDoubleClick, index.row());
    });
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!updating_)
            act(front::ControlAction::ListColumnWidth, column, width);
    });
}

void ListPane::refresh() {
    front::ListSpec spec = model_.list(control_);
    if (spec == shown_ && !first_) {
        // The cells may have changed under the same shape (a rename): asked again as shown.
        rows_.setSpec(spec);
        return;
    }
    first_ = false;
    updating_ = true;
    rows_.setSpec(spec);
    for (std::size_t i = 0; i < spec.columns.size(); ++i)
        header()->resizeSection(static_cast<int>(i), std::max(0, spec.columns[i].width));
    QItemSelection selection;
    for (int32_t row : spec.selected)
        selection.select(rows_.index(row, 0), rows_.index(row, std::max(0, rows_.columnCount() - 1)));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (spec.focused >= 0 && spec.focused < spec.rows)
        selectionModel()->setCurrentIndex(rows_.index(spec.focused, 0), QItemSelectionModel::NoUpdate);
    updating_ = false;
    shown_ = std::move(spec);
}

void ListPane::clickRow(int row) {
    setCurrentIndex(rows_.index(row, 0));
}

void ListPane::openRow(int row) {
    clickRow(row);
    emit doubleClicked(rows_.index(row, 0));
}

void ListPane::keyPressEvent(QKeyEvent* event) {
    if (!actKey(*event))
        QTreeView::keyPressEvent(event);
}

void ListPane::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    act(front::ControlAction::PaneActivated);
}

// ---- rich text

RichTextPane::RichTextPane(front::ControlModelAccess& model, uint32_t control) : ControlPane(model, control) {
    setUndoRedoEnabled(false);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (updating_)
            return;
        const QTextCursor cursor = textCursor();
        act(front::ControlAction::RichTextSelect, cursor.anchor(), cursor.position());
    });
}

void RichTextPane::showText(const front::RichTextSpec& spec) {
    clear();
    QTextCursor cursor(document());
    bool firstParagraph = true;
    for (const front::RichParagraphSpec& paragraph : spec.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(alignmentOf(paragraph.align));
        if (firstParagraph)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        firstParagraph = false;
        for (const front::RichRunSpec& run : paragraph.runs) {
            QTextCharFormat format;
            if (!run.face.empty())
                format.setFontFamilies({text(run.face)});
            format.setFontPointSize(std::max(1, run.pointTenths) / 10.0);
            format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(run.italic);
            format.setFontUnderline(run.underline);
            if (run.colour != 0xFF000000u)
                format.setForeground(colourOf(run.colour));
            // A picture is one object character, as the control counts it.
            cursor.insertText(run.picture ? QString(QChar(0xFFFC)) : text(run.text), format);
        }
    }
}

void RichTextPane::showSelection(int32_t start, int32_t end) {
    QTextCursor cursor(document());
    const int last = std::max(0, document()->characterCount() - 1);
    cursor.setPosition(std::clamp<int>(start, 0, last));
    cursor.setPosition(std::clamp<int>(end, 0, last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void RichTextPane::refresh() {
    front::RichTextSpec spec = model_.richText(control_);
    if (spec == shown_ && !first_)
        return;
    updating_ = true;
    if (first_ || spec.paragraphs != shown_.paragraphs || spec.changes != shown_.changes)
        showText(spec);
    showSelection(spec.selectionStart, spec.selectionEnd);
    ensureCursorVisible();
    updating_ = false;
    first_ = false;
    shown_ = std::move(spec);
}

void RichTextPane::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The caret moves here; the model hears of it as a change of the selection.
        QTextEdit::keyPressEvent(event);
        return;
    case Qt::Key_Backspace:
        act(front::ControlAction::RichTextErase, 0, 0);
        refresh();
        return;
    case Qt::Key_Delete:
        act(front::ControlAction::RichTextErase, 0, 1);
        refresh();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        act(front::ControlAction::RichTextType, 0, 0, "\r");
        refresh();
        return;
    default:
        break;
    }
    // Commands with Ctrl or Alt are the menus' (their accelerators); the text holds what is typed.
    const QString typed = event->text();
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier)) != 0 || typed.isEmpty() ||
        !typed[0].isPrint()) {
        event->ignore();
        return;
    }
    act(front::ControlAction::RichTextType, 0, 0, typed.toStdString());
    refresh();
}

void RichTextPane::insertFromMimeData(const QMimeData*) {
    // Pasting is the model's Paste command, which takes the program's clipboard.
}

void RichTextPane::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    act(front::ControlAction::PaneActivated);
}

} // namespace host::qt
