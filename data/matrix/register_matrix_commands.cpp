#include "data/matrix/register_matrix_commands.h"

#include "command/command_dictionary.h"
#include "command/dispatcher.h"
#include "data/matrix/matrix_commands.h"
#include "worksheet/cell_store.h"

namespace {

// Numbers of DEFINE, DIAGONAL, EIGEN and INVERSE in the session-command table.
enum : INT4 { CMD_DEFINE = 26, CMD_DIAGONAL = 29, CMD_EIGEN = 35, CMD_INVERSE = 52 };

void runFill(INT4&) {
    mFillMatrixCommand(g_CellStore);
}
void runDiagonal(INT4&) {
    mDiagonalCommand(g_CellStore);
}
void runEigen(INT4&) {
    mEigenCommand(g_CellStore);
}
void runInverse(INT4&) {
    mInverseCommand(g_CellStore);
}

} // namespace

void mRegisterMatrixCommands() {
    mRegisterCommand(GROUP_SESSION, CMD_DEFINE, {runFill, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_DIAGONAL, {runDiagonal, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_EIGEN, {runEigen, nullptr});
    mRegisterCommand(GROUP_SESSION, CMD_INVERSE, {runInverse, nullptr});
}
