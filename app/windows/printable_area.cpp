#include "app/windows/printable_area.h"

#include "host/gdi/surface.h"

#include <cmath>

namespace {

// A margin in tenths of a millimetre as pixels (truncated), less what the printer leaves
// unprinted on that side; never below 0.
INT4 cut(INT4 margin, double pixelsPerTenth, INT4 unprintable) {
    const INT4 value = static_cast<INT4>(margin * pixelsPerTenth) - unprintable;
    return value < 1 ? 0 : value;
}

} // namespace

bool mComputePrintableArea(const PrinterPageGeometry& g, INT4 leftMargin, INT4 rightMargin, INT4 topMargin,
                           INT4 bottomMargin, PrintableArea& out) {
    out = PrintableArea{0, 0, g.horzRes, g.vertRes};
    if (!g.escapesAnswered || g.horzSizeMm <= 0 || g.vertSizeMm <= 0)
        return false;
    const double perTenthX = static_cast<double>(g.horzRes) / (g.horzSizeMm * 10.0);
    const double perTenthY = static_cast<double>(g.vertRes) / (g.vertSizeMm * 10.0);
    const INT4 unprintableRight = g.physicalWidth - g.offsetX - g.horzRes;
    const INT4 unprintableBottom = g.physicalHeight - g.offsetY - g.vertRes;
    const INT4 left = cut(leftMargin, perTenthX, g.offsetX);
    const INT4 top = cut(topMargin, perTenthY, g.offsetY);
    const INT4 right = cut(rightMargin, perTenthX, unprintableRight);
    const INT4 bottom = cut(bottomMargin, perTenthY, unprintableBottom);
    const INT4 width = g.horzRes - right - left;
    const INT4 height = g.vertRes - bottom - top;
    if (width > 0 && height > 0) {
        out = PrintableArea{left, top, width, height};
        return true;
    }
    return false;
}

PrinterPageGeometry mPrinterPageGeometry(const host::gdi::PrintDevice& device) {
    PrinterPageGeometry g;
    g.physicalWidth = device.pageWidth();
    g.physicalHeight = device.pageHeight();
    g.offsetX = device.offsetX();
    g.offsetY = device.offsetY();
    g.escapesAnswered = g.physicalWidth > 0 && g.physicalHeight > 0;
    g.horzRes = g.physicalWidth - 2 * g.offsetX;
    g.vertRes = g.physicalHeight - 2 * g.offsetY;
    const auto millimetres = [](INT4 pixels, INT4 perInch) {
        return perInch > 0 ? static_cast<INT4>(std::lround(pixels * 25.4 / perInch)) : 0;
    };
    g.horzSizeMm = millimetres(g.horzRes, device.pixelsPerInchX());
    g.vertSizeMm = millimetres(g.vertRes, device.pixelsPerInchY());
    return g;
}

bool mGetPrintableArea(const host::gdi::PrintDevice& device, INT4 leftMargin, INT4 rightMargin,
                       INT4 topMargin, INT4 bottomMargin, INT4& leftOffset, INT4& topOffset, INT4& width,
                       INT4& height) {
    PrintableArea area;
    const bool ok = mComputePrintableArea(mPrinterPageGeometry(device), leftMargin, rightMargin, topMargin,
                                          bottomMargin, area);
    leftOffset = area.left;
    topOffset = area.top;
    width = area.width;
    height = area.height;
    return ok;
}
