#!/usr/bin/env bash
# Prints what other readers make of the Excel files our writers wrote (ours_biff2.xls,
# ours_biff5.xls, ours_biff8.xls): python3-xlrd (Debian's /usr/bin/python3) for all three and R's
# readxl for the BIFF8 and BIFF5 ones. The BIFF2 and BIFF5 files name no code page; xlrd is told
# Windows-1252. The writer tests keep what they read as expected tables.
set -euo pipefail
cd "$(dirname "$0")"
/usr/bin/python3 - <<'PY'
import xlrd
for name in ["ours_biff2.xls", "ours_biff5.xls", "ours_biff8.xls"]:
    # BIFF2 and BIFF5 files carry no code page record: their texts are Windows-1252.
    book = xlrd.open_workbook(name, formatting_info=True, encoding_override="cp1252")
    print(name, "BIFF", book.biff_version, "datemode", book.datemode)
    for sheet in book.sheets():
        print(" ", sheet.name, sheet.nrows, "x", sheet.ncols)
        for r in range(sheet.nrows):
            cells = []
            for c in sheet.row(r):
                fmt = book.format_map[book.xf_list[c.xf_index].format_key].format_str if c.ctype else ""
                cells.append((xlrd.sheet.ctype_text[c.ctype], c.value, fmt))
            print("   ", cells)
PY
Rscript -e 'suppressMessages(library(readxl)); for (f in c("ours_biff8.xls", "ours_biff5.xls")) { cat(f, "\n"); d <- read_excel(f, col_names = FALSE, col_types = "list"); print(lapply(d, function(col) sapply(col, function(v) paste(class(v)[1], format(v, digits = 15))))) }'
