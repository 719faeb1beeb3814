// The printable area of a printer page inside the user's margins: the margins (tenths of a
// millimetre) become device pixels, less what the printer cannot print anyway.
#pragma once
#include "base/types.h"

namespace host::gdi {
class PrintDevice;
}

// What a printer tells of its page: the physical page and the printing offset in pixels (not
// known when `escapesAnswered` is false), and the printable area in pixels and in millimetres.
struct PrinterPageGeometry {
    bool escapesAnswered = true;
    INT4 physicalWidth = 0, physicalHeight = 0, offsetX = 0, offsetY = 0;
    INT4 horzRes = 0, vertRes = 0, horzSizeMm = 0, vertSizeMm = 0;
};

struct PrintableArea {
    INT4 left = 0, top = 0, width = 0, height = 0;
    bool operator==(const PrintableArea&) const = default;
};

// True with the area inside the margins when it has a positive width and height; otherwise
// false with the whole printable area (offsets 0).
bool mComputePrintableArea(const PrinterPageGeometry& page, INT4 leftMargin, INT4 rightMargin, INT4 topMargin,
                           INT4 bottomMargin, PrintableArea& out);

// The page of a print device: its printable area lies between the printing offsets, its size in
// millimetres rounded to whole millimetres.
PrinterPageGeometry mPrinterPageGeometry(const host::gdi::PrintDevice& device);

bool mGetPrintableArea(const host::gdi::PrintDevice& device, INT4 leftMargin, INT4 rightMargin,
                       INT4 topMargin, INT4 bottomMargin, INT4& leftOffset, INT4& topOffset, INT4& width,
                       INT4& height);
