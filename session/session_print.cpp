// Printing the session's text on a print device, page after page inside the margins.
#include "host/gdi/surface.h"
#include "host/resource/strings.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/line_store.h"

#include <algorithm>

namespace {

constexpr INT4 kPrintToEnd = 0x3FFFFFFF;

struct PrintArea {
    INT4 left, top, right, bottom;
};

using PrintRange = CmSession::PrintRange;

SessionPrintHooks g_printHooks;

bool shouldContinue() {
    return !g_printHooks.shouldContinue || g_printHooks.shouldContinue();
}

class PagePrinter {
public:
    PagePrinter(const CmSession& session, host::gdi::PrintDevice& device, PrintArea area)
        : m_session(session), m_device(device), m_area(area), m_y(area.top) {}

    void newPage() {
        if (!m_device.endPage() || !m_device.startPage())
            m_error = true;
        m_y = m_area.top;
    }

    void print(const PrintRange& r) {
        for (INT4 i = r.firstLine; i <= r.lastLine && i < m_session.lineCount(); ++i) {
            if (!shouldContinue()) {
                m_cancelled = true;
                return;
            }
            const SessionLine& l = m_session.line(i);
            const SessionFontEntry& font = m_session.mGetFont(l.font < m_session.mFontCount() ? l.font : 0);
            const INT4 h = std::max<INT4>(font.lineHeight, 1);
            const INT4 length = static_cast<INT4>(l.text.size());
            const INT4 from = std::clamp((r.columns || i == r.firstLine) ? r.firstColumn : 0, 0, length);
            const INT4 to =
                std::clamp((r.columns || i == r.lastLine) ? r.lastColumn : kPrintToEnd, from, length);
            if (from >= to) {
                if (m_y + h > m_area.bottom)
                    newPage();
                m_y += h;
                continue;
            }
            INT4 at = from;
            while (at < to) {
                // As many characters as fit the printable width (at least one).
                INT4 width = 0;
                INT4 end = at;
                while (end < to) {
                    const INT4 w =
                        font.widths[static_cast<unsigned char>(l.text[static_cast<std::size_t>(end)])];
                    if (end > at && width + w > m_area.right - m_area.left)
                        break;
                    width += w;
                    ++end;
                }
                if (m_y + h > m_area.bottom)
                    newPage();
                m_device.drawText(m_area.left, m_y, l.text.substr(at, end - at), font.font, font.textColour,
                                  font.background);
                m_y += h;
                at = end;
            }
        }
    }

    bool error() const { return m_error; }
    bool cancelled() const { return m_cancelled; }

private:
    const CmSession& m_session;
    host::gdi::PrintDevice& m_device;
    PrintArea m_area;
    INT4 m_y;
    bool m_error = false;
    bool m_cancelled = false;
};

} // namespace

namespace {

// Starts the job and its first page inside the margins; false (with the message queued) when
// printing cannot start.
bool beginJob(host::gdi::PrintDevice* printer, const PageMargins& margins, PrintArea& area) {
    if (!printer) {
        mQueueMessage(MSG_PRINT_DC_ERROR, ERROR_MSG);
        return false;
    }
    const INT4 ppiX = printer->pixelsPerInchX(), ppiY = printer->pixelsPerInchY();
    area = {static_cast<INT4>(margins.left * ppiX), static_cast<INT4>(margins.top * ppiY),
            printer->pageWidth() - static_cast<INT4>(margins.right * ppiX),
            printer->pageHeight() - static_cast<INT4>(margins.bottom * ppiY)};
    if (area.right - area.left <= 0 || area.bottom - area.top <= 0) {
        mQueueMessage(MSG_PRINT_MARGIN_TOO_BIG, ERROR_MSG);
        return false;
    }
    if (g_printHooks.startAbort) {
        std::string text;
        host::loadString(STR_NOW_PRINTING_SESSION, text);
        g_printHooks.startAbort(text);
    }
    if (!printer->startDoc("KESTRIX Print Window") || !printer->startPage()) {
        printer->abortDoc();
        if (g_printHooks.endAbort)
            g_printHooks.endAbort();
        mQueueMessage(MSG_PRINT_START_FAILED, ERROR_MSG);
        return false;
    }
    return true;
}

} // namespace

bool CmSession::mPrintRanges(host::gdi::PrintDevice* printer,
                             const std::vector<std::pair<INT4, INT4>>& ranges) {
    std::vector<PrintRange> list;
    for (const auto& [firstLine, lastLine] : ranges)
        list.push_back({firstLine, lastLine, 0, kPrintToEnd, false});
    return printRanges(printer, list, 1);
}

void mSetSessionPrintHooks(const SessionPrintHooks& hooks) {
    g_printHooks = hooks;
}

bool CmSession::printRanges(host::gdi::PrintDevice* printer, const std::vector<PrintRange>& ranges,
                            INT4 copies) {
    PrintArea area{};
    if (!beginJob(printer, m_margins, area))
        return false;
    mCreateAllFonts(printer);
    PagePrinter pages(*this, *printer, area);
    bool first = true;
    for (INT4 copy = 0; copy < std::max<INT4>(copies, 1) && !pages.cancelled(); ++copy) {
        for (const PrintRange& r : ranges) {
            if (!first)
                pages.newPage(); // each range and each copy starts on a new page
            first = false;
            pages.print(r);
            if (pages.cancelled())
                break;
        }
    }
    printer->endPage();
    bool written = true;
    if (pages.cancelled())
        printer->abortDoc();
    else
        written = printer->endDoc();
    mCreateAllFonts(m_surface);
    if (g_printHooks.endAbort)
        g_printHooks.endAbort();
    mClearSelection();
    if (!written) {
        mQueueMessage(MSG_WRITE_ERROR, ERROR_MSG);
        return false;
    }
    return true;
}

bool CmSession::mPrintWindow(host::gdi::PrintDevice* printer, bool selectionOnly, INT4 copies) {
    PrintRange range{0, lineCount() - 1, 0, kPrintToEnd, false};
    if (selectionOnly) {
        if (!mNormaliseSelection())
            return true; // an empty selection prints nothing
        const SessionSelection& s = m_selection;
        range = {s.firstLine, s.lastLine, 0, kPrintToEnd, s.mode == SELECT_COLUMNS};
        if (s.mode != SELECT_LINES) {
            range.firstColumn = s.firstColumn;
            range.lastColumn = s.lastColumn;
        }
    }
    return printRanges(printer, {range}, copies);
}
