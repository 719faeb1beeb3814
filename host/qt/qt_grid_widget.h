// A worksheet's data window: a grid painted from the model, one page at a time. Only the rows and
// columns in view are asked of the model (texts of those cells, headers of those columns), so a
// column of any length scrolls at the cost of one page. The header shows each column's label
// ("C1") above its name; the row numbers run down the left. Cells are drawn in the worksheet's data
// font, labels, names and row numbers in its label font, and the rows are as high as they need. Keys move the
// current cell (arrows, Home, Page Up and Down, Tab and Shift+Tab), typing opens the cell editor, Enter
// stores the value through the model (which checks it as the data entry commands do) and Escape drops it; a
// moving key stores it too and moves from the edited cell (Left and Right only while a value is typed over
// the cell: an editor opened by F2 or a double click keeps them for its text); an editor opened on a cell's
// value and left unchanged stores nothing. Delete empties the selected cells. The names form a row above row
// 1: a click on a column's name cell (below its label) or Up from row 1 makes it current, and the editor
// opened there (by the click, by typing or F2) names the column through the model (Enter then moves to row 1
// of the column). Enter after cells moved across with Tab goes to the next row below the first of them.
// Dragging a column's right edge in the header sets its width in the model. A right click (or the menu key)
// shows the cell menu: cut, copy, paste and clear the selected cells, and name the column.
#pragma once
#include "host/front/front_end.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QLineEdit>
#include <QPainter>

#include <functional>
#include <optional>

namespace host::qt {

class GridWidget : public QAbstractScrollArea {
public:
    GridWidget(front::WindowModelAccess& model, uint32_t grid, QWidget* parent = nullptr);
    uint32_t grid() const { return grid_; }
    // Reads the grid's state again; redraws when it changed. Returns the window's title.
    QString refresh();
    // The grid's state as the last refresh read it.
    const front::GridInfo& info() const { return info_; }
    // Makes (row, column) the current cell, as a click does (rows and display positions from 1).
    bool selectCell(int row, int column, bool extend = false);
    // Opens the editor on the current cell with `text` typed so far; `shown`: the text is the
    // cell's own, so that Enter without a change stores nothing.
    void startEdit(const QString& text, bool shown = false);
    // Opens the editor on the name cell of display position `column`, as a click there does (the
    // name cell becomes current); `typed`: the first characters typed, replacing the name.
    void startNameEdit(int column, const QString* typed = nullptr);
    // Where the name cell of display position `column` is in the viewport (empty when not in view).
    QRect nameCellRect(int column) const;
    // Where cell (row, display position) is in the viewport (empty when not in view).
    QRect dataCellRect(int row, int column) const { return cellRect(row, column); }
    // Whether the current cell is the name cell of the current column.
    bool onNameRow() const { return nameRow_; }
    // The cell menu's entries (texts with "&" access keys; "" for a separator) and carrying out
    // entry `index` of it.
    static QStringList contextEntries();
    void contextAction(int index);
    // What the window shows: each column in view as "LABEL NAME" (text columns marked "text")
    // and the rows of cells, "|" between cells, a brushed row's number followed by "brushed"
    // (for tests).
    QStringList describe(int rows);
    // The widths of the first `columns` columns as the worksheet keeps them, in characters
    // ("WIDTHS C1 8 | C2 12.5 | ...").
    QString describeWidths(int columns);
    // The fonts the cells and the labels (column labels and names, row numbers) are drawn in, as
    // the display resolves them, with the height of a data row and of the name row and the
    // height of each font's text ("GRID FONTS cells FAMILY SIZEpt bold, row 20 (text 16) | labels
    // ...").
    QString describeFonts() const;
    QLineEdit* editor() const { return editor_; }
    // Stores the text of an open cell editor, as Enter does, before a menu or toolbar command
    // runs (a click there leaves the focus in the editor); false when the model refused it (the
    // editor stays open). True when no editor is open.
    bool commitOpenEdit() { return commitEdit(); }
    // Drags the right edge of the header of display position `column` by `dx` pixels, as the
    // mouse does (for tests).
    void dragColumnEdge(int column, int dx);
    // Scrolls so that `row` is the first row shown.
    void scrollToRow(int row);
    // The number of rows a page shows.
    int pageRows() const;
    // Keys with Control or Alt and function keys go first to `handler` (the main frame's
    // shortcuts); it returns true when it took the key.
    void setFrameKeys(std::function<bool(QKeyEvent*)> handler) { frameKeys_ = std::move(handler); }
    // Copies the selected cells to the clipboard as tab-separated text, and pastes such text
    // from the current cell on (through the model's checks).
    void copyCells();
    bool pasteCells();
    // The texts drawn by the last paint (row by row), for tests.
    const std::vector<std::string>& lastPage() const { return page_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Hit {
        int row = 0, column = 0; // 0: none
    };
    Hit hitTest(const QPoint& at) const;
    // The display position whose right edge in the header lies under `at` (0: none).
    int edgeAt(const QPoint& at) const;
    int columnPixels(double width) const;
    // The rectangle of cell (row, display position) in the viewport; empty when not in view.
    QRect cellRect(int row, int column) const;
    void updateScrollBars();
    void tellScrolled();
    void moveBy(int rows, int columns, bool extend);
    // Whether the key moves the current cell (arrows, Tab and Shift+Tab, Page Up and Down, Home).
    static bool movesCurrentCell(int key);
    bool commitEdit();
    void cancelEdit();
    void placeEditor();
    // Stores an empty value in each selected cell.
    void clearCells();
    int firstRow() const;
    int firstColumn() const;
    // Columns in view: with `partly`, also the last one cut by the edge.
    int visibleColumns(bool partly) const;
    // Reads the headers of the columns from the first visible one on.
    void fetchColumns();
    // Marks the row headers of brushed rows among `rows` rows from `top` on.
    void paintBrushedRowMarks(QPainter& painter, int top, int rows);
    // A number's or date's text right-aligned in its cell, never cut.
    void drawNumberText(QPainter& painter, const QRect& cell, const QString& text) const;
    static QFont fontOf(const front::GridFont& wanted);
    // Takes the worksheet's fonts (when they changed): the rows, the headers, the row numbers'
    // column and the column-width unit are sized to them. True when fonts already shown changed.
    bool applyFonts(const front::GridFont& data, const front::GridFont& labels);

    front::WindowModelAccess& model_;
    std::function<bool(QKeyEvent*)> frameKeys_;
    uint32_t grid_;
    front::GridInfo info_;
    std::vector<front::GridColumn> columns_; // headers of the columns in view
    std::vector<std::string> page_;
    QLineEdit* editor_ = nullptr;
    int editRow_ = 0, editColumn_ = 0;
    bool committing_ = false;
    // The text the editor opened with when it shows the cell's own value or name (Enter without
    // a change stores nothing); unset for an editor opened by typing.
    std::optional<QString> editOriginal_;
    bool nameRow_ = false;   // the name cell of the current column is current
    bool skipped_ = false;   // the last edit ended left a cell unchanged and stored nothing
    int tabStart_ = 0;       // the display position a row typed across with Tab began at (0: none)
    int resizing_ = 0;       // the display position whose width is being dragged
    bool selecting_ = false; // the left button went down on a cell: a drag extends the block
    int resizeLeft_ = 0;     // the left edge of that column
    int rowHeight_ = 18, headerHeight_ = 36, rowLabelWidth_ = 60, charWidth_ = 7;
    int labelRowHeight_ = 18; // each of the two header rows (labels, names)
    front::GridFont dataShown_, labelShown_;
    bool fontsKnown_ = false;
    QFont dataFont_, labelFont_;
};

} // namespace host::qt
