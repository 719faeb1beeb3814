#include "app/hooks/hook_groups.h"

#include "app/windows/platform_helpers.h"
#include "doe/factorial/ffactorial.h"
#include "services/file_error_report.h"
#include "services/output_line.h"
#include "stats/glm/glm_coding.h"
#include "worksheet/data_window_access.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <string>

namespace {

// Variable names on the output line come from the current worksheet.
std::string worksheetVarName(INT4 kind, INT4 number, INT4 request) {
    INT4 flags = 0;
    if ((request & PUTVAR_NUMBER_FORM) != 0)
        flags |= VARNAME_FORCE_ID;
    if ((request & PUTVAR_BLANK_UNNAMED) != 0)
        flags |= VARNAME_ALLOW_EMPTY;
    if ((request & PUTVAR_LONG) != 0)
        flags |= VARNAME_LONG;
    char field[40];
    INT4 length = 0;
    mFormatVarName(kind, number, flags, field, static_cast<INT4>(sizeof field), length);
    return std::string(field, static_cast<size_t>(std::max<INT4>(length, 0)));
}

} // namespace

void mInstallServiceHooks() {
    mSetVarNameFormatter(&worksheetVarName);
    // The engine's file error reports take the system's last error class from the shell.
    mSetSystemErrorClassSource(&mGetCriticalErrorInfo);
    // ... and ask the worksheet window whether they are shown in a message box.
    mSetErrorBoxQuery(&mShouldShowErrorBox);
    // FFactorial warns of responses missing in different rows as the general linear model does.
    mSetFFactorialMissingPatternWarning(&mWarnMissingPatterns);
}
