// The history list to the clipboard and to a printer.
#include "host/clipboard/clipboard.h"
#include "host/gdi/print_dialog.h"
#include "host/gdi/surface.h"
#include "host/sys/paths.h"
#include "host/win/file_dialog.h"
#include "host/win/list_control.h"
#include "host/win/window.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/yield_loop.h"
#include "session/history.h"

#include <algorithm>

std::vector<std::string> CmHistory::chosenLines(const std::vector<INT4>& selected) const {
    std::vector<std::string> lines;
    if (selected.empty()) {
        for (INT4 i = 0; i + 1 < mGetCount(); ++i)
            lines.push_back(m_lines[static_cast<std::size_t>(i)]);
    } else {
        for (const INT4 i : selected)
            if (i >= 0 && i < mGetCount())
                lines.push_back(m_lines[static_cast<std::size_t>(i)]);
    }
    return lines;
}

void CmHistory::mCopyToClipboard(const std::vector<INT4>& selected) const {
    const std::vector<std::string> lines = chosenLines(selected);
    if (lines.empty())
        return;
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    host::clipboard::empty();
    host::clipboard::setData(host::clipboard::CF_TEXT, std::move(text));
}

bool CmHistory::mPrint(const std::vector<INT4>& selected, host::gdi::PrintDevice* printer) const {
    const std::vector<std::string> lines = chosenLines(selected);
    if (lines.empty() || !printer)
        return false;
    // Margins of 6.3 mm left and right, 12.7 mm top and bottom.
    const INT4 left = printer->pixelsPerInchX() * 63 / 254, top = printer->pixelsPerInchY() * 127 / 254;
    const INT4 width = printer->pageWidth() - 2 * left, bottom = printer->pageHeight() - top;
    host::gdi::FontSpec spec{"Courier New", printer->pixelsPerInchY() * 10 / 72, 0, 0, 0x31};
    const host::gdi::FontHandle font = printer->createFont(spec);
    host::gdi::TextMetrics metrics;
    if (!font || !printer->textMetrics(font, metrics) || width <= 0 || bottom <= top) {
        mQueueMessage(MSG_PRINT_ERROR, ERROR_MSG);
        return false;
    }
    const INT4 lineHeight = metrics.height + metrics.externalLeading;
    const auto perLine = static_cast<std::size_t>(std::max(width / std::max(metrics.averageWidth, 1), 1));
    bool ok = printer->startDoc("KESTRIX Print Window") && printer->startPage();
    INT4 y = top;
    for (std::size_t i = 0; ok && i < lines.size(); ++i) {
        const std::string& line = lines[i];
        for (std::size_t at = 0; ok && at < line.size();) {
            // Break at the last blank that fits, else at the width.
            std::size_t take = std::min(perLine, line.size() - at);
            if (at + take < line.size()) {
                const std::size_t blank = line.rfind(' ', at + take);
                if (blank != std::string::npos && blank > at)
                    take = blank - at + 1;
            }
            if (y + lineHeight > bottom) {
                ok = printer->endPage() && printer->startPage();
                y = top;
            }
            printer->drawText(left, y, line.substr(at, take), font, 0, 0xFFFFFF);
            y += lineHeight;
            at += take;
        }
    }
    printer->deleteFont(font);
    if (!ok || !printer->endDoc()) {
        printer->abortDoc();
        mQueueMessage(MSG_PRINT_ERROR, ERROR_MSG);
        return false;
    }
    return true;
}

bool CmHistory::mPrint(const std::vector<INT4>& selected) const {
    host::gdi::PrintChoice choice = host::gdi::showPrintDialog(false);
    if (!choice.device)
        return false;
    return mPrint(selected, choice.device.get());
}

bool CmHistory::mSaveAs(const std::vector<INT4>& selected) const {
    // The user saves while no command runs: what goes wrong is shown at once in a box, as queued
    // for the session it would come out with the next command and refuse it.
    const bool queuedBefore = mHasQueuedMessages() != 0;
    const auto showNow = [queuedBefore] {
        if (!queuedBefore && !mIsCommandRunning())
            mShowQueuedMessagesInBoxes();
    };
    // Nothing to save asks for no file.
    const bool anySelected = std::any_of(selected.begin(), selected.end(),
                                         [this](INT4 index) { return index >= 0 && index < mGetCount(); });
    if (!anySelected && (!selected.empty() || mGetCount() == 0)) {
        mQueueMessage(MSG_NO_LINES_TO_SAVE, ERROR_MSG);
        showNow();
        return false;
    }
    host::FileDialogRequest request;
    request.save = true;
    request.filter = "Text Files (*.TXT)|*.txt|List Files (*.LIS)|*.lis|Macro Files (*.MAC)|*.mac|"
                     "Exec Files (*.KSX)|*.ksx|History Files (*.KSJ)|*.ksj|All Files (*.*)|*.*|";
    request.defaultExtension = "TXT";
    request.initialFolder = host::currentFolder();
    request.overwritePrompt = true;
    const std::optional<std::string> chosen = host::showFileDialog(request);
    const bool saved = chosen && mSaveToFile(selected, *chosen);
    showNow();
    return saved;
}

void CmHistory::showInListPane() const {
    if (m_listPane == 0 || !host::isWindow(m_listPane) || !host::isListControl(m_listPane))
        return;
    const int count = mGetCount();
    host::listSetRowCount(m_listPane, count);
    for (int row = host::listNextRow(m_listPane, -1, host::LVIS_SELECTED); row >= 0;
         row = host::listNextRow(m_listPane, row, host::LVIS_SELECTED))
        host::listSetRowState(m_listPane, row, host::LVIS_SELECTED, 0);
    if (count > 0) {
        host::listSetRowState(m_listPane, count - 1, host::LVIS_SELECTED | host::LVIS_FOCUSED,
                              host::LVIS_SELECTED | host::LVIS_FOCUSED);
        host::listEnsureVisible(m_listPane, count - 1);
    }
}
