#include "data/manip/register_manip_commands.h"

#include "command/dispatcher.h"
#include "data/manip/code_command.h"
#include "data/manip/concatenate_command.h"
#include "data/manip/convert_command.h"
#include "data/manip/copy_command.h"
#include "data/manip/merge_command.h"
#include "data/manip/split_command.h"
#include "data/manip/stack_command.h"
#include "data/manip/subset_command.h"
#include "data/manip/transpose_command.h"
#include "host/exports/exports.h"

namespace {

// Group-2 command numbers.
enum : INT4 { CMD_CODE = 15, CMD_CONCATENATE = 16, CMD_CONVERT = 19, CMD_COPY = 20, CMD_DELETE = 27 };
constexpr INT4 kSessionGroup = 2;

template <typename F> host::ExportedFunction exported(F* fn) {
    return reinterpret_cast<host::ExportedFunction>(fn);
}

} // namespace

void mRegisterManipCommands() {
    mRegisterCommand(kSessionGroup, CMD_CODE, {mCodeCommand, nullptr});
    mRegisterCommand(kSessionGroup, CMD_CONCATENATE, {mConcatenateCommand, nullptr});
    mRegisterCommand(kSessionGroup, CMD_CONVERT, {mConvertCommand, nullptr});
    mRegisterCommand(kSessionGroup, CMD_COPY, {mCopyReadCommand, mCopyExecute});
    mRegisterCommand(kSessionGroup, CMD_DELETE, {mDeleteRows, nullptr});
    // The names under which the command table finds the executors.
    host::registerExport("mExecMerge", exported(&mExecMerge));
    host::registerExport("mExecSplit", exported(&mExecSplit));
    host::registerExport("mExecStack", exported(&mExecStack));
    host::registerExport("mSubsetCommand", exported(&mSubsetCommand));
    host::registerExport("mExecUnstack", exported(&mExecUnstack));
    host::registerExport("mExecTranspose", exported(&mExecTranspose));
}
