// The data entry and calculation commands and their places in the dispatcher.
#include "data/register_data_commands.h"

#include "command/dispatcher.h"
#include "data/dset/dset_command.h"
#include "data/entry/data_entry.h"
#include "data/entry/print.h"
#include "data/entry/tset_command.h"
#include "data/let/let_command.h"
#include "data/write/write_command.h"

namespace {

// Group-2 command numbers.
enum : INT4 { CMD_INSERT = 50, CMD_LET = 58, CMD_PRINT = 89, CMD_READ = 93, CMD_SET = 104, CMD_WRITE = 131 };
constexpr INT4 kSessionGroup = 2;
// Group-7 command numbers.
enum : INT4 { CMD_DSET = 46, CMD_TSET = 69 };
constexpr INT4 kSpecialGroup = 7;

} // namespace

void mRegisterDataCommands() {
    mRegisterCommand(kSessionGroup, CMD_LET, {mExecuteLetCommand, nullptr});
    mRegisterCommand(kSessionGroup, CMD_PRINT, {mExecutePrintCommand, nullptr});
    mRegisterCommand(kSpecialGroup, CMD_DSET, {mReadDsetCommand, mMakeDateTimePattern});
    mRegisterCommand(kSpecialGroup, CMD_TSET, {mReadTsetCommand, mTsetColumn});
    mRegisterCommand(kSessionGroup, CMD_WRITE, {mWriteCommand, nullptr});
    for (const INT4 number : {CMD_INSERT, CMD_READ, CMD_SET})
        mRegisterCommand(kSessionGroup, number, {mReadDataEntryCommand, mExecuteDataEntryCommand});
}
