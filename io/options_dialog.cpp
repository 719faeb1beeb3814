#include "io/options_dialog.h"

#include "base/assert.h"
#include "host/help/help_service.h"
#include "host/profile/profile.h"
#include "host/resource/strings.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "io/conversion.h"
#include "io/value_conversion.h"
#include "messages/message_ids.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using host::ControlKind;
using host::WindowId;

constexpr const char* kIniFile = "KSX13.INI";
constexpr const char* kProjectSection = "Project";
constexpr const char* kProjectKeys[] = {"SaveSession", "SaveGraphs", "SaveDialogs", "SaveProjMan",
                                        "SaveUndo"};
constexpr UINT4 kProjectBoxes[] = {IDC_PROJ_SESSION, IDC_PROJ_GRAPHS, IDC_PROJ_DIALOGS, IDC_PROJ_PROJMAN};
// Row numbers go into 32-bit signed fields: larger entries would turn negative there.
constexpr unsigned long kLargestRow = 2147483647UL;
constexpr std::size_t kMissingTextLength = 80;

constexpr UINT4 kSeparators[] = {IDC_OPT_SEP_TAB,   IDC_OPT_SEP_COMMA,  IDC_OPT_SEP_SEMICOLON,
                                 IDC_OPT_SEP_SPACE, IDC_OPT_SEP_PERIOD, IDC_OPT_SEP_NONE,
                                 IDC_OPT_SEP_CUSTOM};

// One options dialog open at a time: its record and the file type.
struct OpenDialog {
    _EFILEOPTIONS* options = nullptr;
    EFILE_OPTIONS_DIALOG kind = EFILE_OPEN_OPTIONS;
    FILETYPES type = FILE_UNKNOWN;
    WindowId window = 0;
};
OpenDialog& current() {
    static OpenDialog d;
    return d;
}

std::string loadText(UINT4 id) {
    std::string text;
    host::loadString(id, text);
    return text;
}

bool has(WindowId d, UINT4 id) {
    return host::childById(d, id) != 0;
}
std::string text(WindowId d, UINT4 id) {
    return host::windowTitle(host::childById(d, id));
}
void setText(WindowId d, UINT4 id, const std::string& t) {
    if (const WindowId w = host::childById(d, id))
        host::setWindowText(w, t);
}
void enable(WindowId d, UINT4 id, bool on) {
    if (const WindowId w = host::childById(d, id))
        host::enableWindow(w, on);
}
bool boxChecked(WindowId d, UINT4 id) {
    return has(d, id) && host::isChecked(d, id);
}
bool isSaveDialog(WindowId d) {
    return host::dialogTemplate(d) == "EFILESAVEOPTIONS";
}

bool printable(INT4 c) {
    return (c > 32 && c < 127) || (c >= 160 && c <= 255);
}

// The enabled state every control takes from the checked radios and the file type.
void applyEnabling(WindowId d, FILETYPES type) {
    enable(d, IDC_OPT_NAMES_ROW_EDIT, boxChecked(d, IDC_OPT_NAMES_ROW));
    enable(d, IDC_OPT_FIRST_ROW_EDIT, boxChecked(d, IDC_OPT_FIRST_ROW));
    const bool text = type == FILE_TEXT;
    for (UINT4 id = 22055; id <= 22070; ++id)
        enable(d, id, text);
    enable(d, IDC_OPT_SEP_PERIOD, text);
    if (!text)
        return;
    const bool separators = !has(d, IDC_OPT_SINGLE_CHAR) || boxChecked(d, IDC_OPT_SINGLE_CHAR);
    const bool comma = boxChecked(d, IDC_OPT_DECIMAL_COMMA);
    for (UINT4 id : kSeparators)
        enable(d, id, separators);
    if (separators) {
        // A separator that is also the decimal point cannot be chosen.
        enable(d, IDC_OPT_SEP_COMMA, !comma);
        enable(d, IDC_OPT_SEP_PERIOD, comma);
    }
    enable(d, IDC_OPT_SEP_CUSTOM_EDIT, separators && boxChecked(d, IDC_OPT_SEP_CUSTOM));
    enable(d, IDC_OPT_DELIM_CUSTOM_EDIT, boxChecked(d, IDC_OPT_DELIM_CUSTOM));
}

void check(WindowId d, UINT4 id) {
    if (has(d, id))
        host::setCheck(d, id, true);
}

void fill(WindowId d, const _EFILEOPTIONS& o, FILETYPES type) {
    const bool save = isSaveDialog(d);
    if (type != FILE_TEXT)
        ResetDefaults(d);
    if (o.i4NamesRowGiven != 0)
        setText(d, IDC_OPT_NAMES_ROW_EDIT, std::to_string(o.i4NamesRowGiven));
    if (!o.bVarNames)
        check(d, IDC_OPT_NAMES_NONE);
    else if (o.i4NamesUseRow != 0 && has(d, IDC_OPT_NAMES_ROW))
        check(d, IDC_OPT_NAMES_ROW);
    else
        check(d, IDC_OPT_NAMES_AUTO);
    if (o.i4FirstDataRowGiven != 0) {
        setText(d, IDC_OPT_FIRST_ROW_EDIT, std::to_string(o.i4FirstDataRowGiven));
        check(d, IDC_OPT_FIRST_ROW);
    } else {
        check(d, IDC_OPT_FIRST_AUTO);
    }
    setText(d, IDC_OPT_DATA_ROWS, o.i4DataRows != 0 ? std::to_string(o.i4DataRows) : "");
    if (has(d, IDC_OPT_IGNORE_BLANK))
        host::setCheck(d, IDC_OPT_IGNORE_BLANK, o.bIgnoreBlankRows);
    if (o.i2Decimal == ',')
        check(d, IDC_OPT_DECIMAL_COMMA);
    else if (o.i2Decimal == '.')
        check(d, IDC_OPT_DECIMAL_PERIOD);
    if (type == FILE_TEXT) {
        check(d, o.enFieldDefinition == FIELD_SINGLE_CHARACTER ? IDC_OPT_SINGLE_CHAR : IDC_OPT_FREE_FORMAT);
        switch (o.i2Separator) {
        case 9:
            check(d, IDC_OPT_SEP_TAB);
            break;
        case ',':
            check(d, IDC_OPT_SEP_COMMA);
            break;
        case ';':
            check(d, IDC_OPT_SEP_SEMICOLON);
            break;
        case ' ':
            check(d, IDC_OPT_SEP_SPACE);
            break;
        case '.':
            check(d, IDC_OPT_SEP_PERIOD);
            break;
        case kNoSeparator:
            check(d, IDC_OPT_SEP_NONE);
            break;
        default:
            if (printable(o.i2Separator)) {
                check(d, IDC_OPT_SEP_CUSTOM);
                setText(d, IDC_OPT_SEP_CUSTOM_EDIT, std::string(1, static_cast<char>(o.i2Separator)));
            } else {
                check(d, IDC_OPT_SEP_TAB);
            }
        }
        switch (o.i2Delimiter) {
        case '"':
            check(d, IDC_OPT_DELIM_DOUBLE);
            break;
        case '\'':
            check(d, IDC_OPT_DELIM_SINGLE);
            break;
        case kNoSeparator:
            check(d, IDC_OPT_DELIM_NONE);
            break;
        default:
            if (printable(o.i2Delimiter)) {
                check(d, IDC_OPT_DELIM_CUSTOM);
                setText(d, IDC_OPT_DELIM_CUSTOM_EDIT, std::string(1, static_cast<char>(o.i2Delimiter)));
            } else {
                check(d, IDC_OPT_DELIM_DOUBLE);
            }
        }
    }
    setText(d, IDC_OPT_TEXT_FROM,
            std::string(o.szTextMissFrom, strnlen(o.szTextMissFrom, sizeof o.szTextMissFrom)));
    setText(d, IDC_OPT_TEXT_TO, std::string(o.szTextMissTo, strnlen(o.szTextMissTo, sizeof o.szTextMissTo)));
    char number[64];
    const std::string star = loadText(STR_IO_MISSING_MARK);
    if (o.i4NumMissFromKind == 1) {
        std::snprintf(number, sizeof number, "%f", o.uNumMissFrom.dValue);
        setText(d, IDC_OPT_NUMBER_FROM, number);
    } else if (o.i4NumMissFromKind == 2) {
        const char* t = o.uNumMissFrom.szText;
        setText(d, IDC_OPT_NUMBER_FROM, std::string(t, strnlen(t, sizeof o.uNumMissFrom.szText)));
    } else {
        setText(d, IDC_OPT_NUMBER_FROM, save ? star : "");
    }
    if (o.i4NumMissToKind == 1) {
        std::snprintf(number, sizeof number, "%f", o.dNumMissTo);
        setText(d, IDC_OPT_NUMBER_TO, number);
    } else {
        setText(d, IDC_OPT_NUMBER_TO, save ? "" : star);
    }
    applyEnabling(d, type);
}

// An unsigned whole number from 1 to the largest row, or 0.
unsigned long rowNumber(const std::string& t) {
    if (t.empty() || t.size() > 10 || t.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const unsigned long n = std::strtoul(t.c_str(), nullptr, 10);
    return n <= kLargestRow ? n : 0;
}

bool numberOrMissing(const std::string& t) {
    return t.empty() || t == "*" || IsNumericString(t.c_str());
}

// Shows the message of a refused entry and puts the focus into its control.
void refuse(WindowId d, UINT4 control, UINT4 message, const char* caption) {
    std::string shown = loadText(message);
    if (message == MSG_IO_ENTER_INTEGER) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, shown.c_str(), static_cast<unsigned>(kLargestRow));
        shown = buffer;
    }
    mMessageBox(shown.c_str(), caption, host::MB_OK | host::MB_ICONEXCLAMATION);
    host::setFocus(host::childById(d, control));
    host::editSetSelection(d, control, 0, static_cast<int>(text(d, control).size()));
    applyEnabling(d, current().type);
}

bool validate(WindowId d, bool save) {
    const char* app = mIoCaption();
    if (boxChecked(d, IDC_OPT_NAMES_ROW) && rowNumber(text(d, IDC_OPT_NAMES_ROW_EDIT)) == 0)
        return refuse(d, IDC_OPT_NAMES_ROW_EDIT, MSG_IO_ENTER_INTEGER, app), false;
    if (boxChecked(d, IDC_OPT_FIRST_ROW) && rowNumber(text(d, IDC_OPT_FIRST_ROW_EDIT)) == 0)
        return refuse(d, IDC_OPT_FIRST_ROW_EDIT, MSG_IO_ENTER_INTEGER, app), false;
    if (has(d, IDC_OPT_DATA_ROWS) && !text(d, IDC_OPT_DATA_ROWS).empty() &&
        rowNumber(text(d, IDC_OPT_DATA_ROWS)) == 0)
        return refuse(d, IDC_OPT_DATA_ROWS, MSG_IO_ENTER_INTEGER, app), false;
    if (boxChecked(d, IDC_OPT_SEP_CUSTOM) && text(d, IDC_OPT_SEP_CUSTOM_EDIT).empty())
        return refuse(d, IDC_OPT_SEP_CUSTOM_EDIT, MSG_IO_ENTER_SEPARATOR, "KESTRIX"), false;
    if (boxChecked(d, IDC_OPT_DELIM_CUSTOM) && text(d, IDC_OPT_DELIM_CUSTOM_EDIT).empty())
        return refuse(d, IDC_OPT_DELIM_CUSTOM_EDIT, MSG_IO_ENTER_DELIMITER, "KESTRIX"), false;
    if (save && !numberOrMissing(text(d, IDC_OPT_NUMBER_FROM)))
        return refuse(d, IDC_OPT_NUMBER_FROM, MSG_IO_ENTER_NUMBER, "KESTRIX"), false;
    if (!numberOrMissing(text(d, IDC_OPT_NUMBER_TO)))
        return refuse(d, IDC_OPT_NUMBER_TO, MSG_IO_ENTER_NUMBER, "KESTRIX"), false;
    return true;
}

void copyText(char* field, std::size_t size, const std::string& t, std::size_t limit) {
    const std::size_t n = std::min({t.size(), limit, size - 1});
    std::memcpy(field, t.data(), n);
    field[n] = '\0';
}

INT2 characterOf(const std::string& t, INT2 fallback) {
    if (t.empty())
        return fallback;
    const INT4 c = static_cast<unsigned char>(t[0]);
    return printable(c) ? static_cast<INT2>(c) : fallback;
}

void store(WindowId d, _EFILEOPTIONS& o, bool save) {
    if (boxChecked(d, IDC_OPT_NAMES_NONE)) {
        o.bVarNames = false;
        o.i4NamesRowGiven = 0;
    } else if (boxChecked(d, IDC_OPT_NAMES_ROW)) {
        const auto n = static_cast<INT4>(rowNumber(text(d, IDC_OPT_NAMES_ROW_EDIT)));
        o.bVarNames = true;
        o.i4NamesUseRow = 1;
        o.i4NamesRowGiven = n;
        o.i4NamesRow = n - 1;
    } else {
        o.bVarNames = true;
        o.i4NamesUseRow = 0;
        o.i4NamesRowGiven = 0;
    }
    if (boxChecked(d, IDC_OPT_FIRST_ROW)) {
        const auto n = static_cast<INT4>(rowNumber(text(d, IDC_OPT_FIRST_ROW_EDIT)));
        o.i4FirstDataUseRow = 1;
        o.i4FirstDataRowGiven = n;
        o.i4FirstDataRow = n - 1;
    } else {
        o.i4FirstDataUseRow = 0;
        o.i4FirstDataRowGiven = 0;
    }
    o.i4DataRows = static_cast<INT4>(rowNumber(text(d, IDC_OPT_DATA_ROWS)));
    o.bIgnoreBlankRows = boxChecked(d, IDC_OPT_IGNORE_BLANK);
    o.enFieldDefinition = boxChecked(d, IDC_OPT_SINGLE_CHAR) ? FIELD_SINGLE_CHARACTER : FIELD_FREE_FORMAT;
    if (boxChecked(d, IDC_OPT_SEP_TAB))
        o.i2Separator = 9;
    else if (boxChecked(d, IDC_OPT_SEP_NONE))
        o.i2Separator = kNoSeparator;
    else if (boxChecked(d, IDC_OPT_SEP_SEMICOLON))
        o.i2Separator = ';';
    else if (boxChecked(d, IDC_OPT_SEP_SPACE))
        o.i2Separator = ' ';
    else if (boxChecked(d, IDC_OPT_SEP_COMMA))
        o.i2Separator = ',';
    else if (boxChecked(d, IDC_OPT_SEP_PERIOD))
        o.i2Separator = '.';
    else
        o.i2Separator = characterOf(text(d, IDC_OPT_SEP_CUSTOM_EDIT), 9);
    if (boxChecked(d, IDC_OPT_DELIM_DOUBLE))
        o.i2Delimiter = '"';
    else if (boxChecked(d, IDC_OPT_DELIM_SINGLE))
        o.i2Delimiter = '\'';
    else if (boxChecked(d, IDC_OPT_DELIM_NONE))
        o.i2Delimiter = kNoSeparator;
    else
        o.i2Delimiter = characterOf(text(d, IDC_OPT_DELIM_CUSTOM_EDIT), '"');
    o.i2Decimal = boxChecked(d, IDC_OPT_DECIMAL_COMMA) ? ',' : '.';
    copyText(o.szTextMissFrom, sizeof o.szTextMissFrom, text(d, IDC_OPT_TEXT_FROM), kMissingTextLength);
    copyText(o.szTextMissTo, sizeof o.szTextMissTo, text(d, IDC_OPT_TEXT_TO), kMissingTextLength);
    const std::string from = text(d, IDC_OPT_NUMBER_FROM);
    if (from.empty()) {
        o.i4NumMissFromKind = 0;
    } else if (IsNumericString(from.c_str())) {
        o.i4NumMissFromKind = 1;
        o.uNumMissFrom.dValue = std::strtod(from.c_str(), nullptr);
    } else if (!save) {
        o.i4NumMissFromKind = 2;
        copyText(o.uNumMissFrom.szText, sizeof o.uNumMissFrom.szText, from, sizeof o.uNumMissFrom.szText);
    } else {
        o.i4NumMissFromKind = 0;
    }
    const std::string to = text(d, IDC_OPT_NUMBER_TO);
    if (to.empty() || to[0] == '*') {
        o.i4NumMissToKind = 0;
    } else {
        o.i4NumMissToKind = 1;
        o.dNumMissTo = std::strtod(to.c_str(), nullptr);
    }
}

EFILE_HELP_FN g_helpHandler = nullptr;

void showHelp(const std::string& file, uint32_t context) {
    if (g_helpHandler != nullptr) {
        g_helpHandler(file.c_str(), context);
        return;
    }
    host::HelpRequest request;
    request.file = file;
    request.command = host::HELP_CONTEXT;
    request.context = context;
    host::openHelp(request);
}

// A decimal choice moves a separator that would clash with it to the other one.
void decimalChosen(WindowId d, bool comma) {
    if (!has(d, IDC_OPT_SINGLE_CHAR) || boxChecked(d, IDC_OPT_SINGLE_CHAR)) {
        const UINT4 clash = comma ? IDC_OPT_SEP_COMMA : IDC_OPT_SEP_PERIOD;
        if (boxChecked(d, clash))
            host::setCheck(d, comma ? IDC_OPT_SEP_PERIOD : IDC_OPT_SEP_COMMA, true);
    }
}

host::LRESULT optionsProcedure(const host::Message& m) {
    OpenDialog& s = current();
    const WindowId d = s.window;
    switch (m.message) {
    case host::WM_INITDIALOG:
        fill(d, *s.options, s.type);
        return 1;
    case host::WM_SYSCOMMAND:
        if ((m.wParam & 0xFFFF) == kOptionsResetCommand)
            ResetDefaults(d);
        return 1;
    case host::WM_KEYDOWN:
    case host::WM_SYSKEYDOWN:
        if (m.wParam == host::VK_F3) {
            ResetDefaults(d);
            return 1;
        }
        return 0;
    case host::WM_HELP:
        showHelp(s.options->szHelpFile, static_cast<uint32_t>(s.options->i4HelpContext));
        return 1;
    case host::WM_COMMAND:
        break;
    default:
        return 0;
    }
    const UINT4 id = static_cast<UINT4>(m.wParam & 0xFFFF);
    const bool save = isSaveDialog(d);
    switch (id) {
    case IDC_OPT_OK:
    case host::IDOK:
        if (validate(d, save)) {
            store(d, *s.options, save);
            host::endDialog(d, 1);
        }
        break;
    case IDC_OPT_CANCEL:
    case host::IDCANCEL:
        host::endDialog(d, 0);
        break;
    case IDC_OPT_HELP:
        showHelp(s.options->szHelpFile, static_cast<uint32_t>(s.options->i4HelpContext));
        break;
    case IDC_OPT_DECIMAL_PERIOD:
    case IDC_OPT_DECIMAL_COMMA:
        decimalChosen(d, id == IDC_OPT_DECIMAL_COMMA);
        applyEnabling(d, s.type);
        break;
    default:
        applyEnabling(d, s.type);
        break;
    }
    return 1;
}

WindowId add(WindowId d, ControlKind kind, UINT4 id, const std::string& t, bool group = false) {
    const WindowId w = host::addControl(d, kind, id, t);
    if (group && w != 0)
        host::setWindowStyle(w, host::windowStyle(w) | host::WS_GROUP);
    return w;
}

void addFileControls(WindowId d, bool save) {
    using K = ControlKind;
    add(d, K::Static, 22042, "Variable Names");
    add(d, K::RadioButton, IDC_OPT_NAMES_NONE, "&None", true);
    add(d, K::RadioButton, IDC_OPT_NAMES_AUTO, "&Automatic");
    if (!save) {
        add(d, K::RadioButton, IDC_OPT_NAMES_ROW, "Use &row:");
        add(d, K::Edit, IDC_OPT_NAMES_ROW_EDIT, "");
        add(d, K::Static, 22047, "First Row of Data");
        add(d, K::RadioButton, IDC_OPT_FIRST_AUTO, "Automat&ic", true);
        add(d, K::RadioButton, IDC_OPT_FIRST_ROW, "Use ro&w:");
        add(d, K::Edit, IDC_OPT_FIRST_ROW_EDIT, "");
        add(d, K::Static, 22051, "Number of data rows:");
        add(d, K::Edit, IDC_OPT_DATA_ROWS, "");
        add(d, K::CheckBox, IDC_OPT_IGNORE_BLANK, "Ignore &blank data rows");
    }
    add(d, K::Static, 0, "Decimal Separator");
    add(d, K::RadioButton, IDC_OPT_DECIMAL_PERIOD, "Period", true);
    add(d, K::RadioButton, IDC_OPT_DECIMAL_COMMA, "Comma");
    add(d, K::Static, 22055, save ? "Single Character Separator" : "Field Definition");
    if (!save) {
        add(d, K::RadioButton, IDC_OPT_FREE_FORMAT, "&Free format", true);
        add(d, K::RadioButton, IDC_OPT_SINGLE_CHAR, "Sin&gle character separator");
    }
    add(d, K::RadioButton, IDC_OPT_SEP_TAB, "&Tab", true);
    add(d, K::RadioButton, IDC_OPT_SEP_COMMA, "&Comma");
    add(d, K::RadioButton, IDC_OPT_SEP_SEMICOLON, "Semico&lon");
    add(d, K::RadioButton, IDC_OPT_SEP_SPACE, "&Space");
    add(d, K::RadioButton, IDC_OPT_SEP_PERIOD, "Period");
    add(d, K::RadioButton, IDC_OPT_SEP_NONE, "Non&e");
    add(d, K::RadioButton, IDC_OPT_SEP_CUSTOM, "C&ustom:");
    add(d, K::Edit, IDC_OPT_SEP_CUSTOM_EDIT, "");
    add(d, K::Static, 22065, "Text Delimiter");
    add(d, K::RadioButton, IDC_OPT_DELIM_DOUBLE, "&Double quote", true);
    add(d, K::RadioButton, IDC_OPT_DELIM_SINGLE, "Single &quote");
    add(d, K::RadioButton, IDC_OPT_DELIM_NONE, "None");
    add(d, K::RadioButton, IDC_OPT_DELIM_CUSTOM, "Custo&m:");
    add(d, K::Edit, IDC_OPT_DELIM_CUSTOM_EDIT, "");
    add(d, K::Static, 22071, "Convert Missing");
    add(d, K::Static, 22072, "From");
    add(d, K::Static, 22073, "To");
    add(d, K::Static, 22080, "Text Variable");
    add(d, K::Edit, IDC_OPT_TEXT_FROM, "");
    // Each "To" field has a label of its own, as its "From" field has.
    add(d, K::Static, 0, "Text to:");
    add(d, K::Edit, IDC_OPT_TEXT_TO, "");
    add(d, K::Static, 22081, "Numeric or");
    add(d, K::Static, 22098, "Date/Time Variable");
    add(d, K::Edit, IDC_OPT_NUMBER_FROM, "");
    add(d, K::Static, 0, "Numeric or date/time to:");
    add(d, K::Edit, IDC_OPT_NUMBER_TO, "");
    add(d, K::Button, IDC_OPT_OK, "&OK");
    add(d, K::Button, IDC_OPT_CANCEL, "Cancel");
    add(d, K::Button, IDC_OPT_HELP, "Help");
}

INT2 runFileDialog(WindowId owner, _EFILEOPTIONS* options, EFILE_OPTIONS_DIALOG kind, FILETYPES type) {
    static const char* const templates[] = {"EFILEOPENOPTIONS", "EFILEMERGEOPTIONS", "EFILESAVEOPTIONS"};
    static const char* const titles[] = {"Open Worksheet - Options", "Merge Worksheet - Options",
                                         "Save Worksheet As - Options"};
    OpenDialog& s = current();
    s = OpenDialog{options, kind, type, 0};
    s.window = host::createDialog(owner, templates[kind], titles[kind], optionsProcedure);
    if (s.window != 0) {
        addFileControls(s.window, kind == EFILE_SAVE_OPTIONS);
        host::runModalDialog(s.window);
    }
    s = OpenDialog{};
    return 0;
}

bool iniSwitch(const char* key) {
    return std::atoi(host::readProfileString(kProjectSection, key, "1", kIniFile, 32).c_str()) != 0;
}

INT2 runProjectDialog(WindowId owner, ProjectSaveChoices* choices) {
    if (choices == nullptr)
        return mAssert("pProjectOptions", __FILE__, __LINE__), 0;
    WindowId d = 0;
    uint8_t* flags = &choices->session;
    d = host::createDialog(owner, "SAVEPROJECTDEFAULTS", "Save Project - Options",
                           [&d, flags](const host::Message& m) -> host::LRESULT {
                               if (m.message == host::WM_INITDIALOG) {
                                   for (int i = 0; i < 4; ++i)
                                       host::setCheck(d, kProjectBoxes[i], flags[i] != 0);
                                   host::setCheck(d, IDC_PROJ_AS_DEFAULTS, false);
                                   return 1;
                               }
                               if (m.message == host::WM_SYSCOMMAND) {
                                   if ((m.wParam & 0xFFFF) == kOptionsResetCommand)
                                       ResetProjectDefaults(d);
                                   return 1;
                               }
                               if (m.message == host::WM_HELP) {
                                   showHelp("KSX13.HLP", kProjectOptionsHelpContext);
                                   return 1;
                               }
                               if (m.message != host::WM_COMMAND)
                                   return 0;
                               const UINT4 id = static_cast<UINT4>(m.wParam & 0xFFFF);
                               if (id == host::IDOK) {
                                   for (int i = 0; i < 4; ++i)
                                       flags[i] = host::isChecked(d, kProjectBoxes[i]) ? 1 : 0;
                                   if (host::isChecked(d, IDC_PROJ_AS_DEFAULTS))
                                       for (int i = 0; i < 5; ++i)
                                           host::writeProfileString(kProjectSection, kProjectKeys[i],
                                                                    flags[i] != 0 ? "1" : "0", kIniFile);
                                   host::endDialog(d, 1);
                               } else if (id == host::IDCANCEL) {
                                   host::endDialog(d, 0);
                               } else if (id == IDC_OPT_HELP) {
                                   showHelp("KSX13.HLP", kProjectOptionsHelpContext);
                               }
                               return 1;
                           });
    if (d == 0)
        return 0;
    add(d, ControlKind::CheckBox, IDC_PROJ_SESSION, "Session window content");
    add(d, ControlKind::CheckBox, IDC_PROJ_GRAPHS, "Graphs");
    add(d, ControlKind::CheckBox, IDC_PROJ_DIALOGS, "Dialog settings");
    add(d, ControlKind::CheckBox, IDC_PROJ_PROJMAN, "Project Manager content");
    add(d, ControlKind::CheckBox, IDC_PROJ_AS_DEFAULTS, "Save these choices as defaults");
    add(d, ControlKind::Button, host::IDOK, "&OK");
    add(d, ControlKind::Button, host::IDCANCEL, "Cancel");
    add(d, ControlKind::Button, IDC_OPT_HELP, "Help");
    const int result = host::runModalDialog(d);
    return static_cast<INT2>(result == 1 ? 1 : 0);
}

} // namespace

extern "C" void EFileSetHelpHandler(EFILE_HELP_FN handler) {
    g_helpHandler = handler;
}

void ResetDefaults(uint32_t dialog) {
    const WindowId d = dialog;
    if (d == 0 || !has(d, IDC_OPT_NAMES_AUTO))
        return; // not an open, merge or save dialog
    const bool save = isSaveDialog(d);
    check(d, IDC_OPT_NAMES_AUTO);
    setText(d, IDC_OPT_NAMES_ROW_EDIT, "");
    check(d, IDC_OPT_FIRST_AUTO);
    setText(d, IDC_OPT_FIRST_ROW_EDIT, "");
    setText(d, IDC_OPT_DATA_ROWS, "");
    if (has(d, IDC_OPT_IGNORE_BLANK))
        host::setCheck(d, IDC_OPT_IGNORE_BLANK, false);
    check(d, IDC_OPT_SINGLE_CHAR);
    check(d, IDC_OPT_SEP_TAB);
    setText(d, IDC_OPT_SEP_CUSTOM_EDIT, "");
    check(d, save ? IDC_OPT_DELIM_NONE : IDC_OPT_DELIM_DOUBLE);
    check(d, IDC_OPT_DECIMAL_PERIOD);
    setText(d, IDC_OPT_DELIM_CUSTOM_EDIT, "");
    setText(d, IDC_OPT_TEXT_FROM, "");
    setText(d, IDC_OPT_TEXT_TO, "");
    const std::string star = loadText(STR_IO_MISSING_MARK);
    setText(d, IDC_OPT_NUMBER_FROM, save ? star : "");
    setText(d, IDC_OPT_NUMBER_TO, save ? "" : star);
    applyEnabling(d, current().window == d ? current().type : FILE_TEXT);
    host::setFocus(host::childById(d, IDC_OPT_NAMES_AUTO));
}

void ResetProjectDefaults(uint32_t dialog) {
    for (int i = 0; i < 4; ++i)
        host::setCheck(dialog, kProjectBoxes[i], iniSwitch(kProjectKeys[i]));
    host::setCheck(dialog, IDC_PROJ_AS_DEFAULTS, false);
}

INT2 mRunOptionsDialog(uint32_t owner, void* record, EFILE_OPTIONS_DIALOG kind, FILETYPES type) {
    if (kind == EFILE_SAVE_OPTIONS && type == FILE_KPJ)
        return runProjectDialog(owner, static_cast<ProjectSaveChoices*>(record));
    if (kind != EFILE_OPEN_OPTIONS && kind != EFILE_MERGE_OPTIONS && kind != EFILE_SAVE_OPTIONS)
        return 0;
    if (record == nullptr)
        return 0;
    // Only one options dialog is open at a time.
    if (current().window != 0)
        return 0;
    return runFileDialog(owner, static_cast<_EFILEOPTIONS*>(record), kind, type);
}
