// Runs a data manipulation command read from a standard command statement.
#pragma once
#include "command/cdl/cdl_command.h"

// Reads the statement into a fresh `Command` (a type with read(const CDLKSXCommand&) and
// execute()) and carries it out. False for any other kind of command, or when reading or carrying
// out fails.
template <class Command> bool mReadAndExecute(CDLCommandBase* command) {
    const auto* standard = dynamic_cast<const CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    Command run;
    return run.read(*standard) && run.execute();
}
