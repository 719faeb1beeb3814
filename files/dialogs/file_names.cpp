#include "files/dialogs/file_names.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "base/string_manip.h"
#include "command/dialog/dialog_commands.h"
#include "files/file_manager.h"
#include "host/sys/disk_names.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/run_state.h"
#include "worksheet/engine_words.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

std::string upperFileName(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

void reportName(int report, const std::string& text, const std::string& second = "") {
    if (report == NAME_REPORT_BOX) {
        mMessageBox((text + second).c_str(), "KESTRIX", host::MB_ICONEXCLAMATION);
    } else if (report == NAME_REPORT_SESSION) {
        // The error line writes its own "* ERROR * " prefix; the second part is a line of its
        // own, as the file commands write it.
        mPutErrorLine(text);
        if (!second.empty())
            mPutErrorLine(second);
    }
}

} // namespace

bool mCheckFileName(const std::string& name, int report, bool strict) {
    if (name.empty()) {
        reportName(report, CmString(1425).str());
        return false;
    }
    // Checked as the name reaches the system: a '?' that stands for a character the user gave
    // (a name in another script) is not one typed.
    const std::string refused = strict ? "?*/:<>|\"\\" : "?*";
    if (host::diskPathHasAnyOf(name, refused)) {
        reportName(report, CmString(13098).str(), CmString(13099).str());
        return false;
    }
    return true;
}

bool mCheckWorksheetName(const std::string& name, bool box) {
    if (!mCheckFileName(name, box ? NAME_REPORT_BOX : NAME_REPORT_SESSION, true))
        return false;
    if (mFindWorksheetByTitle(name.c_str()) != 0) {
        mQueueMessage(13094, ERROR_MSG);
        return false;
    }
    std::istringstream words(name);
    std::string first, second;
    words >> first >> second;
    if (upperFileName(first) == "WORKSHEET" && !second.empty() && mIsNumeric(second.c_str())) {
        std::string rest;
        words >> rest;
        if (rest.empty()) {
            mQueueMessage(13097, ERROR_MSG);
            return false;
        }
    }
    return true;
}

bool mIsDeviceName(const std::string& name) {
    static const char* const devices[] = {"CON",  "KBD",  "COM1", "COM2", "AUX", "PRN",
                                          "LPT1", "LPT2", "NUL",  "SCN",  "LST"};
    const std::string u = upperFileName(name);
    return std::any_of(std::begin(devices), std::end(devices), [&](const char* d) { return u == d; });
}

std::optional<std::string> mQuoteCommandPath(const std::string& path) {
    std::string quoted = "\"";
    for (const char c : path) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return std::nullopt;
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

void mQueueWidthGuardedText(const std::string& text) {
    INT4 width = mGetCommandLineWidthE();
    if (width <= 0)
        width = 160;
    const long length = static_cast<long>(text.size());
    if (length > width) {
        mQueueCommandText(0, "IW " + std::to_string(length) + "\n");
        mQueueCommandText(0, text);
        mQueueCommandText(0, "IW " + std::to_string(width) + "\n");
    } else {
        mQueueCommandText(0, text);
    }
}

void mReportUnquotablePath(const std::string& path) {
    std::string text = CmString(15166).str();
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, path);
    mPutErrorLine(text);
}

int mShowNewDialog() {
    enum : uint32_t { kList = 1000, kHelp = 9999 };
    host::WindowId dialog = 0;
    dialog = host::createDialog(
        host::mainWindow(), "FILENEW", "New", [&](const host::Message& m) -> host::LRESULT {
            if (m.message == host::WM_INITDIALOG) {
                host::listAddString(dialog, kList, CmString(STR_DEFAULT_FILE_NAME).str());
                host::listAddString(dialog, kList, CmString(1075).str());
                host::listSetSelection(dialog, kList, 0);
                return 1;
            }
            if (m.message != host::WM_COMMAND)
                return 0;
            const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
            const uint32_t code = static_cast<uint32_t>((m.wParam >> 16) & 0xFFFF);
            if (id == host::IDOK || (id == kList && code == host::LBN_DBLCLK))
                host::endDialog(dialog, host::listSelection(dialog, kList) + 1);
            else if (id == host::IDCANCEL)
                host::endDialog(dialog, 0);
            return 1;
        });
    if (dialog == 0)
        return 0;
    host::addControl(dialog, host::ControlKind::ListBox, kList, "");
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(dialog, host::ControlKind::Button, kHelp, "Help");
    const int result = host::runModalDialog(dialog);
    return result == 1 || result == 2 ? result : 0;
}

bool mSaveCurrentWorksheetCommand(const std::string& fileName) {
    const std::optional<std::string> quoted = mQuoteCommandPath(fileName);
    if (!quoted) {
        mReportUnquotablePath(fileName);
        return false;
    }
    INT2 form = 0;
    if (CmWorksheet* worksheet = mGetCurrentWorksheet())
        form = mGetSavedFormat(worksheet->mGetOwner());
    std::string text = "Save  " + *quoted;
    switch (form) {
    case SAVED_FLAT_DOUBLE:
        text += ";\n   Double;\n";
        break;
    case SAVED_FLAT_SINGLE:
        text += ";\n   Single;\n";
        break;
    case SAVED_PORTABLE:
        text += ";\n   Portable;\n";
        break;
    case 10:
        text += ";\n   Lotus;\n";
        break;
    default:
        text += ";\n";
        break;
    }
    text += "   Replace.\n";
    mQueueWidthGuardedText(text);
    mBusyFlag(1);
    return true;
}
