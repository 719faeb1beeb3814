#!/usr/bin/python3
# Makes the Excel 97 fixtures written by another program (python3-xlwt) that the reader tests
# read: run it from this folder with Debian's /usr/bin/python3 when the fixtures must change.
import datetime
import xlwt

book = xlwt.Workbook()
date_style = xlwt.easyxf(num_format_str="M/D/YY")
time_style = xlwt.easyxf(num_format_str="h:mm")
stamp_style = xlwt.easyxf(num_format_str="M/D/YY h:mm")
fixed_style = xlwt.easyxf(num_format_str="0.00")

one = book.add_sheet("People")
one.write(0, 0, "Name")
one.write(0, 1, "Score")
one.write(0, 2, "When")
one.write(1, 0, "alpha")
one.write(1, 1, 1.5)
one.write(1, 2, datetime.date(2000, 1, 1), date_style)
one.write(2, 0, "beta")
one.write(2, 1, 42)
one.write(2, 2, datetime.datetime(2000, 1, 1, 18, 0), stamp_style)
one.write(3, 0, "caf\u00e9 \u20ac")
one.write(3, 1, -0.25, fixed_style)
one.write(3, 2, datetime.time(18, 0), time_style)

two = book.add_sheet("Flags")
two.write(0, 0, True)
two.write(0, 1, False)
two.write(1, 0, "", fixed_style)  # a formatted cell without a value
two.write(1, 1, "", fixed_style)

three = book.add_sheet("Numbers")
three.write(0, 0, 1e300)
three.write(0, 1, 123456789.125)
three.write(0, 2, 100000000)
three.write(0, 3, 0.01)
three.write(1, 3, "x" * 130)

book.save("xlwt_sheets.xls")

book = xlwt.Workbook()
book.dates_1904 = True
sheet = book.add_sheet("Dates")
sheet.write(0, 0, datetime.datetime(1904, 1, 1, 6, 0), stamp_style)
sheet.write(1, 0, datetime.date(1904, 1, 2), date_style)
book.save("xlwt_1904.xls")
