#include "host/qt/qt_grid_widget.h"

#include "host/qt/qt_fonts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

namespace host::qt {
namespace {

// Headers asked for at most: more columns than any window shows side by side.
constexpr int kMaxColumnsInView = 128;
constexpr int kCellPadding = 4;
// The edited row while a column's name is edited.
constexpr int kNameRow = -1;
// The most cells the cell menu clears at once.
constexpr long long kClearLimit = 100000;
// The largest font size a data window draws in, in points.
constexpr int kLargestPoints = 72;

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

GridWidget::GridWidget(front::WindowModelAccess& model, uint32_t grid, QWidget* parent)
    : QAbstractScrollArea(parent), model_(model), grid_(grid) {
    setObjectName(QString("grid%1").arg(grid));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    editor_ = new QLineEdit(viewport());
    editor_->setObjectName("gridEditor");
    editor_->setFrame(false);
    editor_->hide();
    // Enter reaches keyPressEvent (the editor passes it on), which stores the value.
    editor_->installEventFilter(this);
    refresh();
}

QFont GridWidget::fontOf(const front::GridFont& wanted) {
    // A size past what a data window can show a row of is drawn at the largest it can.
    QFont font = systemFont(fromUtf8(wanted.face), std::clamp(wanted.points, 1, kLargestPoints));
    font.setBold((wanted.style & front::GridFont::kBold) != 0);
    font.setItalic((wanted.style & front::GridFont::kItalic) != 0);
    font.setUnderline((wanted.style & front::GridFont::kUnderline) != 0);
    font.setStrikeOut((wanted.style & front::GridFont::kStrikeOut) != 0);
    return font;
}

bool GridWidget::applyFonts(const front::GridFont& data, const front::GridFont& labels) {
    if (fontsKnown_ && data == dataShown_ && labels == labelShown_)
        return false;
    const bool changed = fontsKnown_;
    fontsKnown_ = true;
    dataShown_ = data;
    labelShown_ = labels;
    dataFont_ = fontOf(data);
    labelFont_ = fontOf(labels);
    setFont(dataFont_);
    viewport()->setFont(dataFont_);
    const QFontMetrics cells(dataFont_), headers(labelFont_);
    // A data row holds a cell's text and the row's number; the two header rows a label and a name.
    labelRowHeight_ = headers.height() + 4;
    rowHeight_ = std::max(cells.height(), headers.height()) + 4;
    headerHeight_ = 2 * labelRowHeight_;
    // Column widths count characters of the cells' font.
    charWidth_ = std::max(1, cells.horizontalAdvance('0'));
    rowLabelWidth_ = headers.horizontalAdvance("100000000") + 2 * kCellPadding;
    placeEditor();
    return changed;
}

void GridWidget::fetchColumns() {
    const int left = firstColumn();
    columns_ =
        model_.gridColumns(grid_, left, std::min(kMaxColumnsInView, std::max(1, info_.columns - left + 1)));
}

QString GridWidget::refresh() {
    info_ = model_.gridInfo(grid_);
    const bool resized = applyFonts(info_.dataFont, info_.labelFont);
    updateScrollBars();
    // Other fonts fit another number of rows and columns in the window.
    if (resized)
        tellScrolled();
    fetchColumns();
    viewport()->update();
    return fromUtf8(info_.title);
}

int GridWidget::firstRow() const {
    return verticalScrollBar()->value() + 1;
}

int GridWidget::firstColumn() const {
    return horizontalScrollBar()->value() + 1;
}

int GridWidget::pageRows() const {
    return std::max(1, (viewport()->height() - headerHeight_) / rowHeight_);
}

int GridWidget::columnPixels(double width) const {
    return std::max(3 * charWidth_, static_cast<int>(width * charWidth_ + 0.5) + 2 * kCellPadding);
}

int GridWidget::visibleColumns(bool partly) const {
    // Columns in view by the headers last read (at least one).
    int x = rowLabelWidth_, count = 0;
    for (const front::GridColumn& column : columns_) {
        const int right = x + (column.hidden ? 0 : columnPixels(column.width));
        if ((partly ? x : right) > viewport()->width())
            break;
        ++count;
        x = right;
    }
    return std::max(1, count);
}

void GridWidget::updateScrollBars() {
    const int rows = std::max(1, info_.rows);
    verticalScrollBar()->setRange(0, std::max(0, rows - pageRows()));
    verticalScrollBar()->setPageStep(pageRows());
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, std::max(0, info_.columns - 1));
    horizontalScrollBar()->setPageStep(visibleColumns(false));
    verticalScrollBar()->setValue(info_.firstRow - 1);
    horizontalScrollBar()->setValue(info_.firstColumn - 1);
}

void GridWidget::tellScrolled() {
    fetchColumns();
    model_.gridScrolled(grid_, firstRow(), firstColumn(), pageRows(), visibleColumns(false));
    info_.firstRow = firstRow();
    info_.firstColumn = firstColumn();
}

void GridWidget::scrollContentsBy(int, int) {
    tellScrolled();
    placeEditor();
    viewport()->update();
}

void GridWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    tellScrolled();
}

void GridWidget::scrollToRow(int row) {
    verticalScrollBar()->setValue(std::max(1, row) - 1);
}

QRect GridWidget::cellRect(int row, int column) const {
    const int top = row == kNameRow ? labelRowHeight_ : headerHeight_ + (row - firstRow()) * rowHeight_;
    const int height = row == kNameRow ? labelRowHeight_ : rowHeight_;
    if ((row != kNameRow && row < firstRow()) || top >= viewport()->height())
        return {};
    int x = rowLabelWidth_;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const int position = firstColumn() + static_cast<int>(i);
        const int width = columns_[i].hidden ? 0 : columnPixels(columns_[i].width);
        if (position == column)
            return width > 0 ? QRect(x, top, width, height) : QRect();
        x += width;
    }
    return {};
}

GridWidget::Hit GridWidget::hitTest(const QPoint& at) const {
    Hit hit;
    if (at.y() < headerHeight_ || at.x() < rowLabelWidth_)
        return hit;
    int x = rowLabelWidth_;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const int width = columns_[i].hidden ? 0 : columnPixels(columns_[i].width);
        if (at.x() >= x && at.x() < x + width) {
            hit.column = firstColumn() + static_cast<int>(i);
            hit.row = firstRow() + (at.y() - headerHeight_) / rowHeight_;
            return hit;
        }
        x += width;
    }
    return hit;
}

void GridWidget::drawNumberText(QPainter& painter, const QRect& cell, const QString& text) const {
    // A number or date is never shown cut: what was left of it could read as another value. One a
    // little too wide takes the cell's margins; one wider still shows as a row of "#".
    const QFontMetrics metrics(painter.font());
    const QRect inner = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
    const int width = metrics.horizontalAdvance(text);
    if (width <= inner.width()) {
        painter.drawText(inner, Qt::AlignVCenter | Qt::AlignRight, text);
        return;
    }
    const QRect wide = cell.adjusted(1, 0, -2, 0);
    if (width <= wide.width()) {
        painter.drawText(wide, Qt::AlignVCenter | Qt::AlignRight, text);
        return;
    }
    const int marks = std::max(1, inner.width() / std::max(1, metrics.horizontalAdvance('#')));
    painter.drawText(inner, Qt::AlignVCenter | Qt::AlignRight, QString(marks, '#'));
}

void GridWidget::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    painter.fillRect(area, Qt::white);
    const int top = firstRow(), left = firstColumn();
    const int rows = pageRows() + 1; // the last row may show in part
    fetchColumns();
    const int shown = visibleColumns(true);
    page_ = model_.gridCells(grid_, top, rows, left, shown);
    const QColor headerFill(236, 236, 236), lines(200, 200, 200), selected(204, 224, 255);

    // The header: labels above names.
    painter.fillRect(QRect(0, 0, area.width(), headerHeight_), headerFill);
    painter.fillRect(QRect(0, 0, rowLabelWidth_, area.height()), headerFill);
    const int selTop = std::min(info_.currentRow, info_.anchorRow),
              selBottom = std::max(info_.currentRow, info_.anchorRow);
    const int selLeft = std::min(info_.currentColumn, info_.anchorColumn),
              selRight = std::max(info_.currentColumn, info_.anchorColumn);
    int x = rowLabelWidth_;
    for (int i = 0; i < shown && i < static_cast<int>(columns_.size()); ++i) {
        const front::GridColumn& column = columns_[static_cast<std::size_t>(i)];
        if (column.hidden)
            continue;
        const int width = columnPixels(column.width);
        const int position = left + i;
        painter.setPen(Qt::black);
        painter.setFont(labelFont_);
        painter.drawText(QRect(x, 0, width, labelRowHeight_), Qt::AlignCenter, fromUtf8(column.label));
        painter.drawText(QRect(x + kCellPadding, labelRowHeight_, width - 2 * kCellPadding, labelRowHeight_),
                         Qt::AlignCenter, fromUtf8(column.name));
        painter.setFont(dataFont_);
        if (nameRow_ && position == info_.currentColumn) {
            painter.setPen(QPen(Qt::black, 2));
            painter.drawRect(QRect(x, labelRowHeight_, width, labelRowHeight_).adjusted(1, 1, -1, -1));
        }
        for (int r = 0; r < rows; ++r) {
            const int row = top + r;
            const QRect cell(x, headerHeight_ + r * rowHeight_, width, rowHeight_);
            if (row >= selTop && row <= selBottom && position >= selLeft && position <= selRight)
                painter.fillRect(cell, selected);
            const std::string& text = page_[static_cast<std::size_t>(r) * static_cast<std::size_t>(shown) +
                                            static_cast<std::size_t>(i)];
            if (!text.empty()) {
                painter.setPen(Qt::black);
                if (column.text)
                    painter.drawText(cell.adjusted(kCellPadding, 0, -kCellPadding, 0),
                                     Qt::AlignVCenter | Qt::AlignLeft, fromUtf8(text));
                else
                    drawNumberText(painter, cell, fromUtf8(text));
            }
            if (!nameRow_ && row == info_.currentRow && position == info_.currentColumn) {
                painter.setPen(QPen(Qt::black, 2));
                painter.drawRect(cell.adjusted(1, 1, -1, -1));
            }
        }
        painter.setPen(lines);
        painter.drawLine(x + width - 1, 0, x + width - 1, area.height());
        x += width;
    }
    paintBrushedRowMarks(painter, top, rows);
    painter.setPen(Qt::black);
    painter.setFont(labelFont_);
    for (int r = 0; r < rows; ++r) {
        const int y = headerHeight_ + r * rowHeight_;
        painter.drawText(QRect(0, y, rowLabelWidth_ - kCellPadding, rowHeight_),
                         Qt::AlignVCenter | Qt::AlignRight, QString::number(top + r));
    }
    painter.setPen(lines);
    for (int r = 0; r <= rows; ++r)
        painter.drawLine(0, headerHeight_ + r * rowHeight_ - 1, area.width(),
                         headerHeight_ + r * rowHeight_ - 1);
    painter.drawLine(rowLabelWidth_ - 1, 0, rowLabelWidth_ - 1, area.height());
    painter.drawLine(0, labelRowHeight_ - 1, area.width(), labelRowHeight_ - 1);
}

void GridWidget::paintBrushedRowMarks(QPainter& painter, int top, int rows) {
    uint32_t rgb = 0;
    const std::vector<uint8_t> brushed = model_.gridBrushedRows(grid_, top, rows, rgb);
    const QColor colour(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                        static_cast<int>((rgb >> 16) & 0xFF));
    // A brushed row's header carries a dot in the colour its points show in the graphs.
    const int size = std::max(5, rowHeight_ / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (int r = 0; r < rows && r < static_cast<int>(brushed.size()); ++r)
        if (brushed[static_cast<std::size_t>(r)] != 0)
            painter.drawEllipse(kCellPadding, headerHeight_ + r * rowHeight_ + (rowHeight_ - size) / 2, size,
                                size);
    painter.restore();
}

bool GridWidget::selectCell(int row, int column, bool extend) {
    if (!commitEdit())
        return false;
    nameRow_ = false;
    const bool moved = model_.gridSetCurrent(grid_, row, column, extend);
    refresh();
    return moved;
}

void GridWidget::moveBy(int rows, int columns, bool extend) {
    if (nameRow_) {
        // From the name row: down to row 1 (and on), across along the name row, up nowhere.
        if (rows > 0) {
            selectCell(rows, info_.currentColumn, false);
        } else if (columns != 0 && commitEdit()) {
            model_.gridSetCurrent(grid_, std::max(1, info_.currentRow),
                                  std::clamp(info_.currentColumn + columns, 1, std::max(1, info_.columns)),
                                  false);
            refresh();
        }
        return;
    }
    // Up from row 1 reaches the name row.
    if (rows < 0 && info_.currentRow + rows < 1 && info_.currentRow == 1 && !extend) {
        if (commitEdit()) {
            model_.gridSetCurrent(grid_, 1, info_.currentColumn, false);
            nameRow_ = true;
            refresh();
        }
        return;
    }
    selectCell(std::max(1, info_.currentRow + rows),
               std::clamp(info_.currentColumn + columns, 1, std::max(1, info_.columns)), extend);
}

void GridWidget::startEdit(const QString& text, bool shown) {
    if (nameRow_) {
        startNameEdit(info_.currentColumn, shown ? nullptr : &text);
        return;
    }
    editRow_ = info_.currentRow;
    editColumn_ = info_.currentColumn;
    editOriginal_ = shown ? std::optional<QString>(text) : std::nullopt;
    editor_->setText(text);
    placeEditor();
    editor_->show();
    editor_->setFocus();
    editor_->end(false);
}

QRect GridWidget::nameCellRect(int column) const {
    return cellRect(kNameRow, column);
}

void GridWidget::startNameEdit(int column, const QString* typed) {
    if (!commitEdit())
        return;
    const std::vector<front::GridColumn> header = model_.gridColumns(grid_, column, 1);
    if (header.empty())
        return;
    // The name cell becomes the current cell, so that whatever is typed after the edit ends
    // (Enter, or the focus gone elsewhere and back) goes to the name, never into a data cell.
    if (column != info_.currentColumn || !nameRow_) {
        model_.gridSetCurrent(grid_, std::max(1, info_.currentRow), column, false);
        info_ = model_.gridInfo(grid_);
        nameRow_ = true;
        viewport()->update();
    }
    editRow_ = kNameRow;
    editColumn_ = column;
    editor_->setMaxLength(31);
    const QString name = fromUtf8(header.front().name);
    editOriginal_ = typed == nullptr ? std::optional<QString>(name) : std::nullopt;
    editor_->setText(typed == nullptr ? name : *typed);
    placeEditor();
    editor_->show();
    editor_->setFocus();
    if (typed == nullptr)
        editor_->selectAll();
    else
        editor_->end(false);
}

void GridWidget::placeEditor() {
    if (editRow_ == 0)
        return;
    // The editor writes as the cell it is over shows its text: a name in the labels' font.
    editor_->setFont(editRow_ == kNameRow ? labelFont_ : dataFont_);
    const QRect cell = cellRect(editRow_, editColumn_);
    if (cell.isEmpty())
        editor_->move(-10000, -10000); // scrolled away: the edit stays open
    else
        editor_->setGeometry(cell.adjusted(2, 2, -2, -2));
}

bool GridWidget::movesCurrentCell(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

bool GridWidget::event(QEvent* event) {
    // Tab and Shift+Tab move the current cell right and left; they do not take the focus out of
    // the data window.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool GridWidget::eventFilter(QObject* watched, QEvent* event) {
    // In the cell editor Tab and Shift+Tab store the value and move across; so do Left and Right
    // while a value is being typed over the cell (an editor opened on the cell's own value, by
    // F2 or a double click, keeps them for moving in its text, as the name editor does).
    if (watched == editor_ && event->type() == QEvent::KeyPress && editRow_ != 0) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        const bool across = (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) &&
                            (key->modifiers() & Qt::ShiftModifier) == 0 && editRow_ > 0 &&
                            !editOriginal_.has_value();
        if (plain && (tab || across)) {
            keyPressEvent(key);
            return true;
        }
    }
    // Leaving the editor for another widget stores its value as Enter does (not a menu or a box
    // opening over it, nor another window of the desktop taking the focus).
    if (watched == editor_ && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && editRow_ != 0)
            commitEdit();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool GridWidget::commitEdit() {
    if (committing_ || editRow_ == 0)
        return true;
    committing_ = true;
    const std::string text = editor_->text().toStdString();
    // An editor that shows the cell's own value or name unchanged stores nothing: the text it
    // shows may be rounded, and storing it would change the value.
    const bool unchanged = editOriginal_.has_value() && *editOriginal_ == editor_->text();
    const bool stored = unchanged              ? true
                        : editRow_ == kNameRow ? model_.gridSetName(grid_, editColumn_, text)
                                               : model_.gridEnter(grid_, editRow_, editColumn_, text);
    committing_ = false;
    skipped_ = unchanged && editRow_ != kNameRow;
    if (stored) {
        editOriginal_.reset();
        editRow_ = editColumn_ = 0;
        editor_->setMaxLength(32767);
        editor_->hide();
    } else {
        editor_->setFocus();
    }
    refresh();
    return stored;
}

void GridWidget::cancelEdit() {
    editRow_ = editColumn_ = 0;
    editOriginal_.reset();
    editor_->setMaxLength(32767);
    editor_->hide();
    setFocus();
    viewport()->update();
}

void GridWidget::copyCells() {
    front::FrameModelAccess* frames = model_.frames();
    if (frames == nullptr)
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(frames->gridCopy(grid_)));
}

bool GridWidget::pasteCells() {
    front::FrameModelAccess* frames = model_.frames();
    const QString text = QGuiApplication::clipboard()->text();
    if (frames == nullptr || text.isEmpty())
        return false;
    const bool stored = frames->gridPaste(grid_, text.toStdString());
    refresh();
    return stored;
}

void GridWidget::keyPressEvent(QKeyEvent* event) {
    const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    // A row typed across with Tab ends with Enter at the start of the next row; another move
    // ends the row.
    if (!tab && movesCurrentCell(event->key()))
        tabStart_ = 0;
    // Cell blocks go to and from the clipboard as tab-separated text.
    if (control && editRow_ == 0 && event->key() == Qt::Key_C) {
        copyCells();
        return;
    }
    if (control && editRow_ == 0 && event->key() == Qt::Key_V) {
        pasteCells();
        return;
    }
    // The main frame's shortcuts (Control, Alt and function keys other than the editor's F2).
    const bool shortcut =
        control || (event->modifiers() & Qt::AltModifier) != 0 ||
        (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F24 && event->key() != Qt::Key_F2);
    // A shortcut acts on the data window it was pressed in: its worksheet is made current and
    // its frame the active one first (the focus may not have told it yet).
    if (shortcut && frameKeys_) {
        model_.gridActivated(grid_);
        if (frameKeys_(event))
            return;
    }
    if (editRow_ != 0) {
        // Of the keys the editor leaves alone Escape drops the edit, Enter and the moving keys
        // store it first; any other (Shift or Control pressed on its own, as for a capital
        // letter) leaves the editor open.
        if (event->key() == Qt::Key_Escape) {
            cancelEdit();
            return;
        }
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter &&
            !movesCurrentCell(event->key()))
            return;
        const int row = editRow_, column = editColumn_;
        if (!commitEdit())
            return;
        setFocus();
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // A stored value moved the current cell down; one left unchanged moves it the same,
            // and so does a column's name (to row 1, where its values are typed next). After a
            // row typed across with Tab the next row starts below the row's first cell.
            if (row > 0 && tabStart_ != 0) {
                const int start = tabStart_;
                tabStart_ = 0;
                selectCell(row + 1, start);
            } else if (skipped_ || row == kNameRow) {
                moveBy(1, 0, false);
            }
            return;
        }
        // Storing moved the current cell by the entry direction: another key that moves (an
        // arrow, Tab, a page) moves from the cell that was edited instead, so that the next value
        // lands where that key points.
        if (row > 0 && movesCurrentCell(event->key())) {
            model_.gridSetCurrent(grid_, row, column, false);
            info_ = model_.gridInfo(grid_);
        }
    }
    switch (event->key()) {
    case Qt::Key_Up:
        moveBy(-1, 0, extend);
        return;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->key() != Qt::Key_Down && tabStart_ != 0 && !nameRow_) {
            const int start = tabStart_;
            tabStart_ = 0;
            selectCell(info_.currentRow + 1, start);
            return;
        }
        moveBy(1, 0, extend && event->key() == Qt::Key_Down);
        return;
    case Qt::Key_Left:
        moveBy(0, -1, extend);
        return;
    case Qt::Key_Right:
    case Qt::Key_Tab:
        if (event->key() == Qt::Key_Tab && tabStart_ == 0 && !nameRow_)
            tabStart_ = info_.currentColumn;
        moveBy(0, event->key() == Qt::Key_Tab && extend ? -1 : 1, extend && event->key() == Qt::Key_Right);
        return;
    case Qt::Key_Backtab:
        if (tabStart_ == 0 && !nameRow_)
            tabStart_ = info_.currentColumn;
        moveBy(0, -1, false);
        return;
    case Qt::Key_PageUp:
        moveBy(-pageRows(), 0, extend);
        return;
    case Qt::Key_PageDown:
        moveBy(pageRows(), 0, extend);
        return;
    // Home goes to the first column of the row, End to the last column in use; with Control
    // both go to the first row, or the last row in use (the longest column's last).
    case Qt::Key_Home:
        selectCell(control ? 1 : info_.currentRow, 1, extend);
        return;
    case Qt::Key_End: {
        // (The used part as it is now: a command may have changed it since the grid was drawn.)
        const front::GridInfo now = model_.gridInfo(grid_);
        selectCell(control ? std::max(1, now.lastRow) : info_.currentRow, std::max(1, now.lastColumn),
                   extend);
        return;
    }
    case Qt::Key_F2: {
        if (nameRow_) {
            startNameEdit(info_.currentColumn);
            return;
        }
        const std::vector<std::string> cell =
            model_.gridCells(grid_, info_.currentRow, 1, info_.currentColumn, 1);
        startEdit(cell.empty() ? QString() : fromUtf8(cell.front()), true);
        return;
    }
    case Qt::Key_Delete:
        // Delete empties the selected cells (as Clear Cells does); the selection stays.
        if (nameRow_)
            return;
        clearCells();
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && (event->modifiers() & Qt::ControlModifier) == 0) {
        startEdit(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

int GridWidget::edgeAt(const QPoint& at) const {
    if (at.y() >= headerHeight_)
        return 0;
    int x = rowLabelWidth_;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (!columns_[i].hidden)
            x += columnPixels(columns_[i].width);
        if (std::abs(at.x() - x) <= 3)
            return firstColumn() + static_cast<int>(i);
    }
    return 0;
}

void GridWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (resizing_ == 0) {
        // A drag from a cell selects the block from it to the cell under the pointer.
        if (selecting_ && (event->buttons() & Qt::LeftButton) != 0) {
            const Hit hit = hitTest(at);
            if (hit.row > 0 && hit.column > 0 &&
                (hit.row != info_.currentRow || hit.column != info_.currentColumn))
                selectCell(hit.row, hit.column, true);
            return;
        }
        viewport()->setCursor(edgeAt(at) != 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
        return;
    }
    // The width follows the mouse, in characters.
    const double width =
        std::max(0.25, static_cast<double>(at.x() - resizeLeft_ - 2 * kCellPadding) / charWidth_);
    model_.gridSetColumnWidth(grid_, resizing_, width);
    fetchColumns();
    viewport()->update();
}

void GridWidget::dragColumnEdge(int column, int dx) {
    const QRect cell = cellRect(firstRow(), column);
    if (cell.isEmpty())
        return;
    const QPointF edge(cell.right() + 1, labelRowHeight_ / 2.0);
    const QPointF moved = edge + QPointF(dx, 0);
    QMouseEvent press(QEvent::MouseButtonPress, edge, viewport()->mapToGlobal(edge), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &press);
    QMouseEvent move(QEvent::MouseMove, moved, viewport()->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, moved, viewport()->mapToGlobal(moved), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &release);
}

void GridWidget::mouseReleaseEvent(QMouseEvent*) {
    resizing_ = 0;
    selecting_ = false;
}

void GridWidget::mousePressEvent(QMouseEvent* event) {
    setFocus();
    tabStart_ = 0;
    if (const int edge = edgeAt(event->position().toPoint()); edge != 0) {
        resizing_ = edge;
        const QRect cell = cellRect(firstRow(), edge);
        resizeLeft_ = cell.isEmpty() ? rowLabelWidth_ : cell.left();
        return;
    }
    const QPoint at = event->position().toPoint();
    // The name cell of a column (below its label) names the column.
    if (event->button() == Qt::LeftButton && at.y() >= labelRowHeight_ && at.y() < headerHeight_) {
        const Hit hit = hitTest(QPoint(at.x(), headerHeight_));
        if (hit.column > 0)
            startNameEdit(hit.column);
        return;
    }
    const Hit hit = hitTest(at);
    if (hit.row <= 0)
        return;
    // A right click in the selection keeps it for the cell menu.
    if (event->button() == Qt::RightButton) {
        const int top = std::min(info_.currentRow, info_.anchorRow),
                  bottom = std::max(info_.currentRow, info_.anchorRow);
        const int left = std::min(info_.currentColumn, info_.anchorColumn),
                  right = std::max(info_.currentColumn, info_.anchorColumn);
        if (hit.row >= top && hit.row <= bottom && hit.column >= left && hit.column <= right)
            return;
    }
    selectCell(hit.row, hit.column, (event->modifiers() & Qt::ShiftModifier) != 0);
    selecting_ = event->button() == Qt::LeftButton;
}

QStringList GridWidget::contextEntries() {
    return {"Cu&t", "&Copy", "&Paste", "Cl&ear Cells", "", "&Name Column"};
}

void GridWidget::contextAction(int index) {
    if (!commitEdit())
        return;
    switch (index) {
    case 0:
        copyCells();
        clearCells();
        break;
    case 1:
        copyCells();
        break;
    case 2:
        pasteCells();
        break;
    case 3:
        clearCells();
        break;
    case 5:
        startNameEdit(info_.currentColumn);
        break;
    default:
        break;
    }
}

void GridWidget::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const QStringList entries = contextEntries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(entries[i]);
        action->setData(i);
        if (i == 2)
            action->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    }
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : viewport()->mapToGlobal(cellRect(info_.currentRow, info_.currentColumn).center());
    if (QAction* chosen = menu.exec(at))
        contextAction(chosen->data().toInt());
}

void GridWidget::clearCells() {
    const int top = std::min(info_.currentRow, info_.anchorRow),
              bottom = std::max(info_.currentRow, info_.anchorRow);
    const int left = std::min(info_.currentColumn, info_.anchorColumn),
              right = std::max(info_.currentColumn, info_.anchorColumn);
    if (static_cast<long long>(bottom - top + 1) * (right - left + 1) > kClearLimit)
        return;
    for (int column = left; column <= right; ++column)
        for (int row = top; row <= bottom; ++row)
            if (!model_.gridEnter(grid_, row, column, std::string()))
                break;
    // Storing moves the current cell: the selection is put back.
    model_.gridSetCurrent(grid_, top == info_.currentRow ? bottom : top,
                          left == info_.currentColumn ? right : left, false);
    model_.gridSetCurrent(grid_, info_.currentRow, info_.currentColumn, true);
    refresh();
}

QStringList GridWidget::describe(int rows) {
    QStringList lines;
    fetchColumns();
    const int shown = std::min(visibleColumns(false), static_cast<int>(columns_.size()));
    QStringList header;
    for (int i = 0; i < shown; ++i) {
        const front::GridColumn& column = columns_[static_cast<std::size_t>(i)];
        header << (fromUtf8(column.label) + (column.name.empty() ? "" : " " + fromUtf8(column.name)) +
                   (column.text ? " text" : ""));
    }
    lines << "GRID " + header.join(" | ");
    const std::vector<std::string> cells = model_.gridCells(grid_, firstRow(), rows, firstColumn(), shown);
    uint32_t rgb = 0;
    const std::vector<uint8_t> brushed = model_.gridBrushedRows(grid_, firstRow(), rows, rgb);
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int i = 0; i < shown; ++i)
            row << fromUtf8(cells[static_cast<std::size_t>(r * shown + i)]);
        const bool mark = r < static_cast<int>(brushed.size()) && brushed[static_cast<std::size_t>(r)] != 0;
        lines << QString("  %1%2: %3").arg(firstRow() + r).arg(mark ? " brushed" : "").arg(row.join(" | "));
    }
    lines << QString("  ROWS %1").arg(info_.rows);
    return lines;
}

QString GridWidget::describeFonts() const {
    const auto describe = [](const QFont& font, int row) {
        const QFontInfo shown(font);
        QString text = QString("%1 %2pt").arg(shown.family()).arg(shown.pointSize());
        if (shown.bold())
            text += " bold";
        if (shown.italic())
            text += " italic";
        if (font.underline())
            text += " underline";
        if (font.strikeOut())
            text += " strikeout";
        return text + QString(", row %1 (text %2)").arg(row).arg(QFontMetrics(font).height());
    };
    const QRect cell = cellRect(firstRow(), firstColumn());
    const QRect name = nameCellRect(firstColumn());
    return "GRID FONTS cells " + describe(dataFont_, cell.height()) + " | labels " +
           describe(labelFont_, name.height());
}

QString GridWidget::describeWidths(int columns) {
    fetchColumns();
    QStringList widths;
    for (int i = 0; i < columns && i < static_cast<int>(columns_.size()); ++i) {
        const front::GridColumn& column = columns_[static_cast<std::size_t>(i)];
        widths << fromUtf8(column.label) + " " + QString::number(column.width, 'g', 4);
    }
    return "WIDTHS " + widths.join(" | ");
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const Hit hit = hitTest(event->position().toPoint());
    if (hit.row > 0 && selectCell(hit.row, hit.column)) {
        const std::vector<std::string> cell = model_.gridCells(grid_, hit.row, 1, hit.column, 1);
        startEdit(cell.empty() ? QString() : fromUtf8(cell.front()), true);
    }
}

void GridWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    model_.gridActivated(grid_);
}

} // namespace host::qt
