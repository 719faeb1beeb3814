#include "worksheet/window/worksheet_print.h"

#include "host/gdi/surface.h"
#include "worksheet/window/grid_page.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/worksheet.h"

#include <algorithm>

namespace {

constexpr INT4 kRowNumberWidth = 8; // the row numbers' column, blanks included
constexpr INT4 kMaxColumnWidth = 24;
constexpr INT4 kMostHeadingLines = 4; // title, blank line, column labels, column names

struct PrintColumn {
    INT4 column = 0;
    std::string label, name;
    INT4 width = 0;
};

std::string fit(const std::string& text, INT4 width, bool right) {
    std::string cell = text.substr(0, static_cast<std::size_t>(width));
    const std::string pad(static_cast<std::size_t>(width) - cell.size(), ' ');
    return right ? pad + cell : cell + pad;
}

// The shown columns in display order, each as wide as its longest text (at most 24).
std::vector<PrintColumn> shownColumns(const CmWorksheet& worksheet, const CmWorksheetView* shown,
                                      const CmGridExtent& extent) {
    const CmWorksheetView plain;
    const CmWorksheetView& view = shown != nullptr ? *shown : plain;
    std::vector<PrintColumn> columns;
    for (INT4 position = 1; position <= extent.lastColumn; ++position) {
        const CmGridColumn header = mGetGridColumn(worksheet, view, view.mColumnAtPosition(position));
        if (header.hidden || header.column < 1)
            continue;
        PrintColumn c;
        c.column = header.column;
        c.label = header.label;
        c.name = header.name;
        const INT4 column = c.column;
        INT4 width = static_cast<INT4>(std::max(c.label.size(), c.name.size()));
        std::string cell;
        for (INT4 row = 1; row <= extent.rows; ++row) {
            mFormatGridCell(worksheet, column, row, cell);
            width = std::max(width, static_cast<INT4>(cell.size()));
        }
        c.width = std::min(width, kMaxColumnWidth);
        columns.push_back(std::move(c));
    }
    return columns;
}

} // namespace

std::vector<std::vector<std::string>> mLayoutWorksheetPages(const CmWorksheet& worksheet,
                                                            const CmWorksheetView* view, INT4 linesPerPage,
                                                            INT4 charsPerLine) {
    const CmGridExtent extent = mGetGridExtent(worksheet);
    const std::vector<PrintColumn> columns = shownColumns(worksheet, view, extent);
    const std::string title = worksheet.mGetTitle().str();
    // The window's print options: the row numbers, the column labels (C1, C2 ...) and the column
    // names each print only when asked for.
    const CmDataWindowSettings& options = worksheet.mGetWindowSettings();
    const INT4 rowNumberWidth = options.bPrintRowLabels ? kRowNumberWidth : 0;
    const INT4 headingLines = 2 + (options.bPrintColumnLabels ? 1 : 0) + (options.bPrintColumnNames ? 1 : 0);
    const INT4 rowsPerPage = std::max<INT4>(linesPerPage - headingLines, 1);
    std::vector<std::vector<std::string>> pages;

    // Bands of columns that fit across the page; at least one column per band.
    std::size_t first = 0;
    do {
        std::size_t last = first;
        INT4 used = rowNumberWidth;
        while (last < columns.size() && (last == first || used + columns[last].width + 2 <= charsPerLine)) {
            used += columns[last].width + 2;
            ++last;
        }
        for (INT4 firstRow = 1; firstRow == 1 || firstRow <= extent.rows; firstRow += rowsPerPage) {
            std::vector<std::string> page{title, ""};
            std::string labels(static_cast<std::size_t>(rowNumberWidth), ' '), names = labels;
            for (std::size_t i = first; i < last; ++i) {
                const std::string gap = i > first || rowNumberWidth > 0 ? "  " : "";
                labels += gap + fit(columns[i].label, columns[i].width, true);
                names += gap + fit(columns[i].name, columns[i].width, true);
            }
            if (options.bPrintColumnLabels)
                page.push_back(labels);
            if (options.bPrintColumnNames)
                page.push_back(names);
            const INT4 lastRow = std::min(extent.rows, firstRow + rowsPerPage - 1);
            std::string cell;
            for (INT4 row = firstRow; row <= lastRow; ++row) {
                std::string line =
                    rowNumberWidth > 0 ? fit(std::to_string(row), rowNumberWidth - 2, true) + "  " : "";
                for (std::size_t i = first; i < last; ++i) {
                    mFormatGridCell(worksheet, columns[i].column, row, cell);
                    line += (i > first || rowNumberWidth > 0 ? "  " : "") + fit(cell, columns[i].width, true);
                }
                page.push_back(line);
            }
            pages.push_back(std::move(page));
        }
        first = last;
    } while (first < columns.size());
    return pages;
}

bool mPrintWorksheetCells(const CmWorksheet& worksheet, const CmWorksheetView* view,
                          host::gdi::PrintDevice& printer, const std::string& jobName) {
    host::gdi::FontSpec spec;
    spec.face = "Courier New";
    spec.pixelHeight = std::max(printer.pixelsPerInchY() / 6, 1); // 12 points: six lines an inch
    const host::gdi::FontHandle font = printer.createFont(spec);
    host::gdi::TextMetrics metrics;
    if (!printer.textMetrics(font, metrics) || metrics.height <= 0)
        metrics.height = spec.pixelHeight;
    const INT4 charWidth = std::max<INT4>(printer.charWidth(font, '0'), 1);
    const INT4 linesPerPage = std::max<INT4>(printer.pageHeight() / metrics.height, kMostHeadingLines + 1);
    const INT4 charsPerLine = std::max<INT4>(printer.pageWidth() / charWidth, 1);
    if (!printer.startDoc(jobName)) {
        printer.deleteFont(font);
        return false;
    }
    bool ok = true;
    for (const std::vector<std::string>& page :
         mLayoutWorksheetPages(worksheet, view, linesPerPage, charsPerLine)) {
        if (!printer.startPage()) {
            ok = false;
            break;
        }
        INT4 y = 0;
        for (const std::string& line : page) {
            printer.drawText(0, y, line, font, 0x000000, 0xFFFFFF);
            y += metrics.height;
        }
        printer.endPage();
    }
    if (ok)
        ok = printer.endDoc();
    else
        printer.abortDoc();
    printer.deleteFont(font);
    return ok;
}

namespace {
bool (*s_printWorksheetHook)() = nullptr;
} // namespace

bool mPrintWorksheet() {
    return s_printWorksheetHook != nullptr && s_printWorksheetHook();
}

void mSetPrintWorksheetHook(bool (*hook)()) {
    s_printWorksheetHook = hook;
}
