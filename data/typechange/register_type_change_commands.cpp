#include "data/typechange/register_type_change_commands.h"

#include "command/command_dictionary.h"
#include "command/dispatcher.h"
#include "data/typechange/type_change.h"
#include "worksheet/cell_store.h"

namespace {

// The session names of the five commands, in the special-word table of the dictionary. Text is
// "alpha" in the session language, so the two plain conversions read as alpha-to-numeric and
// numeric-to-alpha, as their companions ALPHA and NUMERIC suggest:
//   ATONUMERIC  text to numbers
//   NTOALPHA    numbers to text (WIDTH, SIGNIFICANT, DECIMALS, MAXWIDTH, MISSING)
//   TEXT        any column to text (date/time fields for date/time input)
//   DATE        any column to date/time
//   NUMERIC     any column to numbers (date/time fields for date/time input)
enum : INT4 { CMD_ATON = 12, CMD_NTOA = 13, CMD_TEXT = 51, CMD_DATE = 52, CMD_NUME = 53 };

void readTextToNumeric(INT4&) {
    mReadTextToNumericArgs();
}
void readNumericToText(INT4&) {
    mReadNumericToTextArgs();
}
void readToText(INT4&) {
    mReadToTextArgs();
}
void readToDateTime(INT4&) {
    mReadToDateTimeArgs();
}
void readToNumeric(INT4&) {
    mReadToNumericArgs();
}
void runTextToNumeric(INT4&) {
    mConvertTextToNumeric(g_CellStore);
}
void runNumericToText(INT4&) {
    mConvertToText(g_CellStore);
}
void runToText(INT4&) {
    mRunToTextConversion(g_CellStore);
}
void runToDateTime(INT4&) {
    mRunToDateTimeConversion(g_CellStore);
}
void runToNumeric(INT4&) {
    mRunToNumericConversion(g_CellStore);
}

} // namespace

void mRegisterTypeChangeCommands() {
    mRegisterCommand(GROUP_SPECIAL, CMD_ATON, {readTextToNumeric, runTextToNumeric});
    mRegisterCommand(GROUP_SPECIAL, CMD_NTOA, {readNumericToText, runNumericToText});
    mRegisterCommand(GROUP_SPECIAL, CMD_TEXT, {readToText, runToText});
    mRegisterCommand(GROUP_SPECIAL, CMD_DATE, {readToDateTime, runToDateTime});
    mRegisterCommand(GROUP_SPECIAL, CMD_NUME, {readToNumeric, runToNumeric});
}
