// The data window's Print Window command: the worksheet's cells printed as text in a fixed-pitch
// face, columns in display order (hidden ones left out) under their labels and names, rows
// numbered, as many columns across a page as fit; the columns that do not fit print on further
// pages of their own.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CmWorksheet;
class CmWorksheetView;
namespace host::gdi {
class PrintDevice;
}

// The text lines of the printout, page by page, for pages of `linesPerPage` lines and
// `charsPerLine` characters. Each page starts with the worksheet's title, a blank line, the
// column labels and the column names; rows are numbered. The window's print options leave out the
// row numbers, the labels or the names. An empty worksheet gives one page of its heading.
std::vector<std::vector<std::string>> mLayoutWorksheetPages(const CmWorksheet& worksheet,
                                                            const CmWorksheetView* view, INT4 linesPerPage,
                                                            INT4 charsPerLine);

// Prints the worksheet on `printer` as the job `jobName`; false when the job could not be
// started or finished.
bool mPrintWorksheetCells(const CmWorksheet& worksheet, const CmWorksheetView* view,
                          host::gdi::PrintDevice& printer, const std::string& jobName);

// The Print Worksheet command of the current worksheet: the print dialog chooses the printer and
// the current worksheet's cells are printed. The shell installs it (it knows the print mode and
// the dialogs); without it nothing is printed. True when something was printed.
bool mPrintWorksheet();
void mSetPrintWorksheetHook(bool (*hook)());
