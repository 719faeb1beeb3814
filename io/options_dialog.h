// The options dialogs that go with the file dialogs: the options for opening a foreign file, for
// merging one into the current worksheet and for saving a worksheet in a foreign format (all
// three edit a conversion option record), and the choices of what a saved project contains
// (five flags, which it can also store as defaults in the INI file).
#pragma once
#include "io/io_types.h"

#include <cstdint>

// Control ids of the options dialogs.
enum : UINT4 {
    IDC_OPT_NAMES_NONE = 22043,
    IDC_OPT_NAMES_AUTO = 22044,
    IDC_OPT_NAMES_ROW = 22045,
    IDC_OPT_NAMES_ROW_EDIT = 22046,
    IDC_OPT_FIRST_AUTO = 22048,
    IDC_OPT_FIRST_ROW = 22049,
    IDC_OPT_FIRST_ROW_EDIT = 22050,
    IDC_OPT_DATA_ROWS = 22052,
    IDC_OPT_IGNORE_BLANK = 22053,
    IDC_OPT_FREE_FORMAT = 22056,
    IDC_OPT_SINGLE_CHAR = 22057,
    IDC_OPT_SEP_TAB = 22058,
    IDC_OPT_SEP_COMMA = 22059,
    IDC_OPT_SEP_SEMICOLON = 22060,
    IDC_OPT_SEP_SPACE = 22061,
    IDC_OPT_SEP_NONE = 22062,
    IDC_OPT_SEP_CUSTOM = 22063,
    IDC_OPT_SEP_CUSTOM_EDIT = 22064,
    IDC_OPT_DELIM_DOUBLE = 22066,
    IDC_OPT_DELIM_SINGLE = 22067,
    IDC_OPT_DELIM_NONE = 22068,
    IDC_OPT_DELIM_CUSTOM = 22069,
    IDC_OPT_DELIM_CUSTOM_EDIT = 22070,
    IDC_OPT_TEXT_FROM = 22076,
    IDC_OPT_TEXT_TO = 22077,
    IDC_OPT_NUMBER_FROM = 22078,
    IDC_OPT_NUMBER_TO = 22079,
    IDC_OPT_OK = 22082,
    IDC_OPT_CANCEL = 22083,
    IDC_OPT_DECIMAL_PERIOD = 22167,
    IDC_OPT_DECIMAL_COMMA = 22168,
    IDC_OPT_SEP_PERIOD = 22169,
    IDC_OPT_HELP = 9999,
    IDC_PROJ_SESSION = 22171,
    IDC_PROJ_GRAPHS = 22172,
    IDC_PROJ_DIALOGS = 22173,
    IDC_PROJ_PROJMAN = 22174,
    IDC_PROJ_AS_DEFAULTS = 22175,
};
// The system-menu command "&Reset Defaults\tF3" added to every options dialog.
inline constexpr UINT4 kOptionsResetCommand = 22170;
// The help context of the project options dialog.
inline constexpr UINT4 kProjectOptionsHelpContext = 13927;

// The choices of a saved project, in the order the caller keeps them.
struct ProjectSaveChoices {
    uint8_t session, graphs, dialogs, projMan, undo;
};

// Shows the dialog of `kind` for a file of `type` over `owner` (a window of the window model):
// 0 for the open, merge and save dialogs whatever the user chose (OK alone changes the record),
// the project dialog's own result (1 OK, 0 Cancel). `record` is the option record, or the
// project choices for a project (kind 2 with type FILE_KPJ).
INT2 mRunOptionsDialog(uint32_t owner, void* record, EFILE_OPTIONS_DIALOG kind, FILETYPES type);

// Puts the default choices into an open, merge or save dialog.
void ResetDefaults(uint32_t dialog);
// Puts the choices stored in the INI file into the project dialog.
void ResetProjectDefaults(uint32_t dialog);
