// The panes of a window made of controls: the tree, the report-style list and the rich-text
// window, each showing its control as the model holds it and handing what the user does back to
// the model as the control's actions.
#pragma once
#include "host/front/front_end.h"

#include <QAbstractTableModel>
#include <QKeyEvent>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>

#include <map>

namespace host::qt {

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
    // A key the control handles itself (moving, expanding, Enter, Delete, F2, Tab): true when it
    // went to the model.
    bool actKey(const QKeyEvent& event);

    front::ControlModelAccess& model_;
    uint32_t control_;
    bool updating_ = false; // set while the pane shows the model: its own signals are not actions
};

class TreePane : public QTreeWidget, public ControlPane {
public:
    TreePane(front::ControlModelAccess& model, uint32_t control);
    int kind() const override { return front::PaneSpec::Tree; }
    void refresh() override;
    QWidget* widget() override { return this; }
    // The first item with this text, searched depth first (collapsed branches too), or null.
    QTreeWidgetItem* findText(const QString& text) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab goes to the model, which moves to the next pane.
    bool focusNextPrevChild(bool) override { return false; }

private:
    front::TreeSpec shown_;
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

private:
    front::ControlModelAccess& model_;
    uint32_t control_;
    front::ListSpec spec_;
    mutable std::map<int, std::vector<std::string>> rows_;
};

class ListPane : public QTreeView, public ControlPane {
public:
    ListPane(front::ControlModelAccess& model, uint32_t control);
    int kind() const override { return front::PaneSpec::List; }
    void refresh() override;
    QWidget* widget() override { return this; }
    // What the user does with a row: a click and a double click.
    void clickRow(int row);
    void openRow(int row);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab goes to the model, which moves to the next pane.
    bool focusNextPrevChild(bool) override { return false; }

private:
    ListRowsModel rows_;
    front::ListSpec shown_;
    bool first_ = true;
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

    front::RichTextSpec shown_;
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
