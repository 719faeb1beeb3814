// The panes of a window made of controls: the tree, the report-style list and the rich-text
// window, each showing its control as the model holds it and handing what the user does back to
// the model as the control's actions.
#pragma once
#include "host/front/front_end.h"

#include <QAbstractTableModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>

#include <map>

namespace host::qt {

class LabelEditing;

// What every pane has: the control it shows.
class ControlPane {
public:
    ControlPane(front::ControlModelAccess& model, uint32_t control) : model_(model), control_(control) {}
    virtual ~ControlPane() = default;
    uint32_t control() const { return control_; }
    virtual int kind() const = 0;
    // Reads the control again; cheap when nothing changed.
    virtual void refresh() = 0;
    virtual QWidget* widget() = 0;

protected:
    void act(front::ControlAction::Kind kind, int32_t item = 0, int32_t value = 0,
             const std::string& text = {});
    // The same for another window of the pane (a form's field).
    void actOn(uint32_t window, front::ControlAction::Kind kind, int32_t item = 0, int32_t value = 0,
               const std::string& text = {});
    // An action with the keys the user holds given (a click with Shift or Ctrl).
    void actHolding(front::ControlAction::Kind kind, int32_t item, bool shift, bool control);
    // A key the control handles itself (moving, expanding, Enter, Delete, F2, Tab): true when it
    // went to the model.
    bool actKey(const QKeyEvent& event);
    // The open label edit's editor: what is typed in it goes to the model's edit as it is typed.
    void followTyping(QObject& pane, QLineEdit* editor, const LabelEditing& editing);

    front::ControlModelAccess& model_;
    uint32_t control_;
    bool updating_ = false; // set while the pane shows the model: its own signals are not actions
};

// The label edit of a tree or list: the model opens and ends it; here the editor is shown while
// it is open, and Enter (the new label), Escape (cancel) or leaving it goes back to the model.
class LabelEditing {
public:
    bool open() const { return open_; }
    int32_t item() const { return item_; }
    // The editor was opened for the model's edit of `item`.
    void opened(int32_t item) {
        open_ = true;
        item_ = item;
        closing_ = false;
    }
    // The user ended the edit: true when the model is to hear of it (once per edit).
    bool end() {
        const bool tell = open_ && !closing_;
        open_ = false;
        return tell;
    }
    // The model ended the edit itself: the editor closes without telling it.
    void closeQuietly() { closing_ = true; }
    bool closing() const { return closing_; }
    void closed() {
        open_ = false;
        closing_ = false;
    }
    // A key with which the editor ends the edit, passed on by it to the pane while it is open.
    bool endingKey(const QKeyEvent& event) const;

private:
    bool open_ = false;
    bool closing_ = false;
    int32_t item_ = 0;
};

class TreePane : public QTreeWidget, public ControlPane {
public:
    TreePane(front::ControlModelAccess& model, uint32_t control);
    int kind() const override { return front::PaneSpec::Tree; }
    void refresh() override;
    QWidget* widget() override { return this; }
    // The first item with this text, searched depth first (collapsed branches too), or null.
    QTreeWidgetItem* findText(const QString& text) const;

    // The node's item, or null.
    QTreeWidgetItem* findNode(uint32_t node) const;
    // The open label edit's editor, or null.
    QLineEdit* labelEditor() const;
    // A click on the label of the selected node: the model is asked to begin an edit.
    void clickLabel(QTreeWidgetItem* item);
    // The rectangle of the node's label text in the viewport (empty for none).
    QRect labelRect(QTreeWidgetItem* item) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // Tab goes to the model, which moves to the next pane.
    bool focusNextPrevChild(bool) override { return false; }

private:
    void showLabelEdit();
    // The context menu asked for from the keyboard (the menu key, Shift+F10): the caret node's.
    void keyboardMenu();

    front::TreeSpec shown_;
    LabelEditing editing_;
    bool opening_ = false;
};

// The list's rows as Qt reads them: the cells of a row are asked of the model when the row is
// in view and kept until the list changes.
class ListRowsModel : public QAbstractTableModel {
public:
    ListRowsModel(front::ControlModelAccess& model, uint32_t control) : model_(model), control_(control) {}
    void setSpec(const front::ListSpec& spec);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Labels (column 0) are edited through the model's label edit only.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex&, const QVariant&, int) override { return false; }
    // The row's image index (-1: none), asked of the model once per row shown.
    int32_t image(int row) const;

private:
    front::ControlModelAccess& model_;
    uint32_t control_;
    front::ListSpec spec_;
    mutable std::map<int, std::vector<std::string>> rows_;
    mutable std::map<int, int32_t> images_;
};

class ListPane : public QTreeView, public ControlPane {
public:
    ListPane(front::ControlModelAccess& model, uint32_t control);
    int kind() const override { return front::PaneSpec::List; }
    void refresh() override;
    QWidget* widget() override { return this; }
    // What the user does with a row: a click (with Shift or Ctrl held: the range from the anchor,
    // or the row's selection toggled) and a double click.
    void clickRow(int row, bool shift = false, bool control = false);
    void openRow(int row);
    QLineEdit* labelEditor() const;
    // A click on the label of a selected row.
    void clickLabel(int row);
    // The rectangle of the row in the viewport (empty for none).
    QRect rowRect(int row) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // Tab goes to the model, which moves to the next pane.
    bool focusNextPrevChild(bool) override { return false; }

private:
    void showLabelEdit();
    // The context menu asked for from the keyboard (the menu key, Shift+F10): the first selected
    // row's, else the tree's caret node's.
    void keyboardMenu();

    ListRowsModel rows_;
    front::ListSpec shown_;
    bool first_ = true;
    LabelEditing editing_;
    bool opening_ = false;
};

class RichTextPane : public QTextEdit, public ControlPane {
public:
    RichTextPane(front::ControlModelAccess& model, uint32_t control);
    int kind() const override { return front::PaneSpec::RichText; }
    void refresh() override;
    QWidget* widget() override { return this; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void showText(const front::RichTextSpec& spec);
    void showSelection(int32_t start, int32_t end);
    // The picture run at `position` as a document image of its screen size.
    void insertPicture(QTextCursor& cursor, const front::RichRunSpec& run, int32_t position);

    front::RichTextSpec shown_;
    bool first_ = true;
};

// A form: its labels and edit fields one under the other, each label beside its field. A field's
// text goes to the model when the field loses the focus, where the form stores it.
class FormPane : public QWidget, public ControlPane {
public:
    FormPane(front::ControlModelAccess& model, uint32_t control);
    int kind() const override { return front::PaneSpec::Form; }
    void refresh() override;
    QWidget* widget() override { return this; }
    // The field of the control with this id, or null.
    QWidget* field(uint32_t id) const;
    // The labels' and fields' texts, in the form's order.
    const std::vector<front::FieldSpec>& shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const std::vector<front::FieldSpec>& fields);
    static QString fieldText(QWidget* field);

    std::vector<front::FieldSpec> shown_;
    std::map<QWidget*, uint32_t> windows_; // each field's edit control
    std::map<uint32_t, QWidget*> fields_;  // by control id
};

// A text pane: one edit control's text (a design's summary), which the user reads and selects.
class TextPane : public QPlainTextEdit, public ControlPane {
public:
    TextPane(front::ControlModelAccess& model, uint32_t control);
    int kind() const override { return front::PaneSpec::Text; }
    void refresh() override;
    QWidget* widget() override { return this; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    front::FieldSpec shown_;
    bool first_ = true;
};

// A pane the windows do not show yet.
class BlankPane : public QWidget, public ControlPane {
public:
    BlankPane(front::ControlModelAccess& model, uint32_t control) : ControlPane(model, control) {}
    int kind() const override { return front::PaneSpec::Other; }
    void refresh() override {}
    QWidget* widget() override { return this; }
};

} // namespace host::qt
