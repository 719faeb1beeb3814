#include "host/qt/qt_control_panes.h"

#include "host/qt/qt_node_icons.h"
#include "host/qt/qt_popup_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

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

void ControlPane::followTyping(QObject& pane, QLineEdit* editor, const LabelEditing& editing) {
    // The model's edit holds what is typed, so that an edit the program ends itself (open edits
    // are committed before a project or worksheet is saved) ends with the typed label.
    QObject::connect(editor, &QLineEdit::textChanged, &pane, [this, &editing](const QString& typed) {
        if (editing.open() && !editing.closing())
            act(front::ControlAction::LabelEditText, editing.item(), 0, typed.toStdString());
    });
}

void ControlPane::act(front::ControlAction::Kind kind, int32_t item, int32_t value, const std::string& text) {
    actOn(control_, kind, item, value, text);
}

void ControlPane::actHolding(front::ControlAction::Kind kind, int32_t item, bool shift, bool control) {
    front::ControlAction action;
    action.kind = kind;
    action.window = control_;
    action.item = item;
    action.shift = shift;
    action.control = control;
    model_.act(action);
}

void ControlPane::actOn(uint32_t window, front::ControlAction::Kind kind, int32_t item, int32_t value,
                        const std::string& text) {
    front::ControlAction action;
    action.kind = kind;
    action.window = window;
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
    setEditTriggers(QAbstractItemView::SelectedClicked);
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
    if (spec == shown_) {
        showLabelEdit();
        return;
    }
    // The nodes are made again: an open editor goes with them and is opened again after.
    if (editing_.open()) {
        QWidget* editor = labelEditor();
        editing_.closeQuietly();
        if (editor != nullptr)
            QTreeWidget::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        editing_.closed();
    }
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
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setIcon(0, nodeIcon(node.image, node.selectedImage));
        item->setData(0, Qt::UserRole + 1, node.image);
        item->setData(0, Qt::UserRole + 2, node.selectedImage);
        items[node.node] = item;
    }
    for (const front::TreeItemSpec& node : spec.items)
        items[node.node]->setExpanded(node.expanded);
    const auto caret = items.find(spec.caret);
    setCurrentItem(caret != items.end() ? caret->second : nullptr);
    updating_ = false;
    shown_ = std::move(spec);
    showLabelEdit();
}

QTreeWidgetItem* TreePane::findNode(uint32_t node) const {
    std::vector<QTreeWidgetItem*> pending;
    for (int i = 0; i < topLevelItemCount(); ++i)
        pending.push_back(topLevelItem(i));
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        if (item->data(0, Qt::UserRole).toUInt() == node)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            pending.push_back(item->child(i));
    }
    return nullptr;
}

QLineEdit* TreePane::labelEditor() const {
    if (!editing_.open())
        return nullptr;
    QTreeWidgetItem* item = findNode(static_cast<uint32_t>(editing_.item()));
    return item != nullptr ? qobject_cast<QLineEdit*>(indexWidget(indexFromItem(item))) : nullptr;
}

// The editor follows the model's label edit: opened on its node with its text, closed when the
// model ended the edit.
void TreePane::showLabelEdit() {
    const front::LabelEditSpec spec = model_.labelEdit(control_);
    if (editing_.open() && (!spec.open || spec.item != editing_.item())) {
        QWidget* editor = labelEditor();
        editing_.closeQuietly();
        if (editor != nullptr)
            QTreeWidget::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        editing_.closed();
    }
    if (!spec.open || editing_.open())
        return;
    QTreeWidgetItem* item = findNode(static_cast<uint32_t>(spec.item));
    if (item == nullptr)
        return;
    updating_ = true;
    setCurrentItem(item);
    updating_ = false;
    editing_.opened(spec.item);
    opening_ = true;
    editItem(item, 0);
    opening_ = false;
    if (QLineEdit* editor = labelEditor()) {
        editor->setText(text(spec.text));
        editor->selectAll();
        editor->setFocus(Qt::OtherFocusReason);
        followTyping(*this, editor, editing_);
    }
}

void TreePane::clickLabel(QTreeWidgetItem* item) {
    if (item != nullptr && item == currentItem())
        edit(indexFromItem(item), SelectedClicked, nullptr);
}

bool TreePane::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (opening_)
        return QTreeWidget::edit(index, trigger, event);
    // A click on the selected label asks the model to begin an edit; the editor opens when it has.
    if (trigger == SelectedClicked && index.isValid() && !updating_)
        act(front::ControlAction::LabelEditBegin, index.data(Qt::UserRole).toInt());
    return false;
}

void TreePane::commitData(QWidget* editor) {
    // The new label goes to the model, which keeps or refuses it; the tree shows what it keeps.
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line != nullptr && !editing_.closing() && editing_.end())
        act(front::ControlAction::LabelEditEnd, editing_.item(), 0, line->text().toStdString());
}

void TreePane::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint) {
    const bool tell = !editing_.closing() && editing_.end();
    QTreeWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (tell)
        act(front::ControlAction::LabelEditEnd, editing_.item(), 1);
}

QRect TreePane::labelRect(QTreeWidgetItem* item) const {
    if (item == nullptr)
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualItemRect(item);
    option.text = item->text(0);
    option.icon = item->icon(0);
    option.features |= QStyleOptionViewItem::HasDisplay;
    if (!option.icon.isNull())
        option.features |= QStyleOptionViewItem::HasDecoration;
    return style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
}

void TreePane::keyboardMenu() {
    // The caret node's menu opens at its label's top-left corner plus 10 pixels each way, wherever
    // the pointer is.
    if (QTreeWidgetItem* caret = currentItem(); caret != nullptr && isVisible())
        setPopupAnchor(viewport()->mapToGlobal(labelRect(caret).topLeft() + QPoint(10, 10)));
    act(front::ControlAction::ContextMenu, 0, 1);
    setPopupAnchor(std::nullopt);
}

void TreePane::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        keyboardMenu();
        return;
    }
    QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(event->globalPos()));
    if (item != nullptr)
        act(front::ControlAction::ContextMenu, item->data(0, Qt::UserRole).toInt(), 0);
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

bool LabelEditing::endingKey(const QKeyEvent& event) const {
    // Enter and Escape end the edit in its editor, which passes them on to the pane: they are
    // the edit's, not the control's (Enter in a list would also open the row).
    const int key = event.key();
    return open_ && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape);
}

namespace {

// Shift+F10 asks for the context menu, as the menu key does.
bool asksForMenu(const QKeyEvent& event) {
    return event.key() == Qt::Key_F10 && (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                               Qt::AltModifier)) == Qt::ShiftModifier;
}

} // namespace

void TreePane::keyPressEvent(QKeyEvent* event) {
    if (editing_.endingKey(*event))
        return;
    if (asksForMenu(*event)) {
        keyboardMenu();
        return;
    }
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
    images_.clear();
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

int32_t ListRowsModel::image(int row) const {
    auto it = images_.find(row);
    if (it == images_.end())
        it = images_.emplace(row, model_.listRowImage(control_, row)).first;
    return it->second;
}

Qt::ItemFlags ListRowsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant ListRowsModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::DecorationRole && index.isValid() && index.column() == 0) {
        const QPixmap picture = nodeImage(image(index.row()));
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid())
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
    setEditTriggers(QAbstractItemView::SelectedClicked);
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
        // The cells may have changed under the same shape (a rename): asked again as shown
        // (unless a label is being edited, whose editor stays).
        if (!editing_.open())
            rows_.setSpec(spec);
        showLabelEdit();
        return;
    }
    if (editing_.open()) {
        QWidget* editor = labelEditor();
        editing_.closeQuietly();
        if (editor != nullptr)
            QTreeView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        editing_.closed();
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
    showLabelEdit();
}

QLineEdit* ListPane::labelEditor() const {
    return editing_.open() ? qobject_cast<QLineEdit*>(indexWidget(rows_.index(editing_.item(), 0))) : nullptr;
}

void ListPane::showLabelEdit() {
    const front::LabelEditSpec spec = model_.labelEdit(control_);
    if (editing_.open() && (!spec.open || spec.item != editing_.item())) {
        QWidget* editor = labelEditor();
        editing_.closeQuietly();
        if (editor != nullptr)
            QTreeView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        editing_.closed();
    }
    if (!spec.open || editing_.open() || spec.item < 0 || spec.item >= rows_.rowCount())
        return;
    editing_.opened(spec.item);
    opening_ = true;
    QTreeView::edit(rows_.index(spec.item, 0));
    opening_ = false;
    if (QLineEdit* editor = labelEditor()) {
        editor->setText(text(spec.text));
        editor->selectAll();
        editor->setFocus(Qt::OtherFocusReason);
        followTyping(*this, editor, editing_);
    }
}

void ListPane::clickLabel(int row) {
    const QModelIndex index = rows_.index(row, 0);
    if (index.isValid() && selectionModel()->isSelected(index))
        edit(index, SelectedClicked, nullptr);
}

bool ListPane::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (opening_)
        return QTreeView::edit(index, trigger, event);
    if (trigger == SelectedClicked && index.isValid() && !updating_)
        act(front::ControlAction::LabelEditBegin, index.row());
    return false;
}

void ListPane::commitData(QWidget* editor) {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line != nullptr && !editing_.closing() && editing_.end())
        act(front::ControlAction::LabelEditEnd, editing_.item(), 0, line->text().toStdString());
}

void ListPane::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint) {
    const bool tell = !editing_.closing() && editing_.end();
    QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (tell)
        act(front::ControlAction::LabelEditEnd, editing_.item(), 1);
}

QRect ListPane::rowRect(int row) const {
    return row >= 0 && row < rows_.rowCount() ? visualRect(rows_.index(row, 0)) : QRect();
}

void ListPane::keyboardMenu() {
    // The first selected row's menu opens at the row's top-left corner plus 10 pixels each way,
    // the row scrolled into view first; without a selected row the tree's caret node's menu opens
    // at the pane's top-left corner plus 10 pixels each way. Either way the pointer plays no part.
    if (isVisible()) {
        QPoint corner;
        if (!shown_.selected.empty()) {
            scrollTo(rows_.index(shown_.selected.front(), 0));
            corner = rowRect(shown_.selected.front()).topLeft();
        }
        setPopupAnchor(viewport()->mapToGlobal(corner + QPoint(10, 10)));
    }
    act(front::ControlAction::ContextMenu, -1, 1);
    setPopupAnchor(std::nullopt);
}

// A right click on a row or beside the rows (the header too), or the menu key.
void ListPane::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        keyboardMenu();
        return;
    }
    // From the viewport or passed on by the header: placed by the pointer's screen position.
    const QPoint at = viewport()->mapFromGlobal(event->globalPos());
    const QModelIndex index = at.y() >= 0 ? indexAt(at) : QModelIndex();
    act(front::ControlAction::ContextMenu, index.isValid() ? index.row() : -1, 0);
}

void ListPane::clickRow(int row, bool shift, bool control) {
    if (!shift && !control) {
        setCurrentIndex(rows_.index(row, 0));
        return;
    }
    // The model keeps the selection: it hears of the click with the keys held and the pane then
    // shows what it selected.
    updating_ = true;
    selectionModel()->setCurrentIndex(rows_.index(row, 0), QItemSelectionModel::NoUpdate);
    updating_ = false;
    actHolding(front::ControlAction::ListClick, row, shift, control);
    refresh();
}

void ListPane::openRow(int row) {
    clickRow(row);
    emit doubleClicked(rows_.index(row, 0));
}

void ListPane::keyPressEvent(QKeyEvent* event) {
    if (editing_.endingKey(*event))
        return;
    if (event->matches(QKeySequence::SelectAll)) {
        // The model keeps the selection (the view's own select-all would show rows that Copy
        // and the menus never see): a click on the first row and Shift and a click on the last.
        if (const int rows = rows_.rowCount(); rows > 0) {
            actHolding(front::ControlAction::ListClick, 0, false, false);
            actHolding(front::ControlAction::ListClick, rows - 1, true, false);
            refresh();
        }
        return;
    }
    if (asksForMenu(*event)) {
        keyboardMenu();
        return;
    }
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
    // The caret or the selection's other end moved: a word double-clicked at the caret or a
    // selection drawn back to the caret moves only the anchor.
    const auto tellSelection = [this] {
        if (updating_)
            return;
        const QTextCursor cursor = textCursor();
        act(front::ControlAction::RichTextSelect, cursor.anchor(), cursor.position());
    };
    connect(this, &QTextEdit::cursorPositionChanged, this, tellSelection);
    connect(this, &QTextEdit::selectionChanged, this, tellSelection);
}

void RichTextPane::showText(const front::RichTextSpec& spec) {
    clear();
    QTextCursor cursor(document());
    bool firstParagraph = true;
    int32_t position = 0;
    for (const front::RichParagraphSpec& paragraph : spec.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(alignmentOf(paragraph.align));
        if (firstParagraph)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        if (!firstParagraph)
            ++position; // the paragraph mark before this paragraph
        firstParagraph = false;
        for (const front::RichRunSpec& run : paragraph.runs) {
            if (run.picture) {
                insertPicture(cursor, run, position);
                ++position;
                continue;
            }
            position += static_cast<int32_t>(text(run.text).size());
            QTextCharFormat format;
            if (!run.face.empty())
                format.setFontFamilies({text(run.face)});
            format.setFontPointSize(std::max(1, run.pointTenths) / 10.0);
            format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(run.italic);
            format.setFontUnderline(run.underline);
            if (run.colour != 0xFF000000u)
                format.setForeground(colourOf(run.colour));
            cursor.insertText(text(run.text), format);
        }
    }
}

namespace {

// A bitmap without its file header, as a text carries it: the header the image readers want is
// put before it (where the pixels start follows from the info header and the colour table).
QImage dibImage(const std::string& bytes) {
    if (bytes.size() < 40)
        return QImage();
    auto word = [&bytes](std::size_t at, int size) {
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return value;
    };
    const uint32_t infoSize = word(0, 4);
    const uint32_t bitCount = word(14, 2);
    const uint32_t compression = word(16, 4);
    uint32_t colours = word(32, 4);
    if (colours == 0 && bitCount <= 8)
        colours = 1u << bitCount;
    uint32_t offset = 14 + infoSize + colours * 4;
    if (infoSize == 40 && compression == 3)
        offset += 12; // the three colour masks
    if (infoSize < 12 || infoSize > bytes.size() || colours > 256)
        return QImage();
    std::string file = "BM";
    const auto total = static_cast<uint32_t>(bytes.size() + 14);
    for (uint32_t value : {total, 0u, offset})
        for (int i = 0; i < 4; ++i)
            file.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    file += bytes;
    return QImage::fromData(reinterpret_cast<const uchar*>(file.data()), static_cast<int>(file.size()),
                            "BMP");
}

// A picture the windows cannot decode (a metafile, a device bitmap) is shown as a framed box.
QImage placeholderImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(235, 235, 235));
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 0, width - 1, height - 1);
    painter.drawLine(0, 0, width - 1, height - 1);
    painter.drawLine(0, height - 1, width - 1, 0);
    painter.end();
    return image;
}

} // namespace

void RichTextPane::insertPicture(QTextCursor& cursor, const front::RichRunSpec& run, int32_t position) {
    front::PictureSpec picture;
    QImage image;
    if (model_.richPicture(control_, position, picture)) {
        const auto* data = reinterpret_cast<const uchar*>(picture.bytes.data());
        const int size = static_cast<int>(picture.bytes.size());
        switch (picture.kind) {
        case front::PictureSpec::Png:
            image = QImage::fromData(data, size, "PNG");
            break;
        case front::PictureSpec::Jpeg:
            image = QImage::fromData(data, size, "JPEG");
            break;
        case front::PictureSpec::Dib:
            image = dibImage(picture.bytes);
            break;
        default:
            break;
        }
    }
    const int width = std::max(1, run.pictureWidth), height = std::max(1, run.pictureHeight);
    if (image.isNull())
        image = placeholderImage(width, height);
    const QString name = QString("picture:%1").arg(position);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    cursor.insertImage(format);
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

// ---- form

FormPane::FormPane(front::ControlModelAccess& model, uint32_t control) : ControlPane(model, control) {
    new QGridLayout(this);
}

QString FormPane::fieldText(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->text();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(field))
        return lines->toPlainText().replace('\n', "\r\n");
    return {};
}

void FormPane::build(const std::vector<front::FieldSpec>& fields) {
    auto* grid = static_cast<QGridLayout*>(layout());
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    windows_.clear();
    fields_.clear();
    int row = 0;
    QLabel* caption = nullptr;
    for (const front::FieldSpec& field : fields) {
        QWidget* shown = nullptr;
        if (!field.edit) {
            auto* label = new QLabel(text(field.text), this);
            // A caption (no id) stands left of what follows it; a value label right of it.
            if (field.id == 0) {
                caption = label;
                grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
                continue;
            }
            shown = label;
        } else if (field.multiLine) {
            auto* lines = new QPlainTextEdit(this);
            lines->setTabChangesFocus(true);
            shown = lines;
        } else {
            shown = new QLineEdit(this);
        }
        if (field.edit) {
            shown->setEnabled(!field.readOnly);
            shown->installEventFilter(this);
            windows_[shown] = field.window;
            if (caption != nullptr)
                caption->setBuddy(shown);
        }
        if (field.id != 0)
            fields_[field.id] = shown;
        grid->addWidget(shown, row, 1);
        caption = nullptr;
        ++row;
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
}

void FormPane::refresh() {
    std::vector<front::FieldSpec> fields = model_.fields(control_);
    if (fields == shown_)
        return;
    const bool sameShape = fields.size() == shown_.size() &&
                           std::equal(fields.begin(), fields.end(), shown_.begin(),
                                      [](const front::FieldSpec& a, const front::FieldSpec& b) {
                                          return a.window == b.window && a.edit == b.edit;
                                      });
    if (!sameShape)
        build(fields);
    updating_ = true;
    for (const front::FieldSpec& field : fields) {
        const auto it = fields_.find(field.id);
        if (it == fields_.end())
            continue;
        QWidget* shown = it->second;
        // The field being typed in keeps what the user typed.
        if (shown->hasFocus() && sameShape)
            continue;
        const QString value = text(field.text);
        if (auto* label = qobject_cast<QLabel*>(shown))
            label->setText(value);
        else if (auto* line = qobject_cast<QLineEdit*>(shown); line != nullptr && line->text() != value)
            line->setText(value);
        else if (auto* lines = qobject_cast<QPlainTextEdit*>(shown)) {
            QString plain = value;
            plain.replace("\r\n", "\n");
            if (lines->toPlainText() != plain)
                lines->setPlainText(plain);
        }
    }
    updating_ = false;
    shown_ = std::move(fields);
}

QWidget* FormPane::field(uint32_t id) const {
    const auto it = fields_.find(id);
    return it != fields_.end() ? it->second : nullptr;
}

bool FormPane::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QWidget*>(watched);
    const auto it = field != nullptr ? windows_.find(field) : windows_.end();
    if (it != windows_.end() && !updating_) {
        if (event->type() == QEvent::FocusIn) {
            actOn(it->second, front::ControlAction::PaneActivated);
        } else if (event->type() == QEvent::FocusOut) {
            // The form stores a field when it loses the focus.
            actOn(it->second, front::ControlAction::FieldText, 0, 1, fieldText(field).toStdString());
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- text pane

TextPane::TextPane(front::ControlModelAccess& model, uint32_t control) : ControlPane(model, control) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void TextPane::refresh() {
    const std::vector<front::FieldSpec> fields = model_.fields(control_);
    front::FieldSpec field = fields.empty() ? front::FieldSpec{} : fields.front();
    if (field == shown_ && !first_)
        return;
    first_ = false;
    QString value = text(field.text);
    value.replace("\r\n", "\n");
    if (toPlainText() != value)
        setPlainText(value);
    setViewportMargins(std::max(0, field.leftMargin), 0, 0, 0);
    shown_ = std::move(field);
}

void TextPane::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    act(front::ControlAction::PaneActivated);
}

void TextPane::keyPressEvent(QKeyEvent* event) {
    // Tab moves to the next pane as the model does it; other keys move and select here.
    if (event->key() == Qt::Key_Tab && actKey(*event))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace host::qt
