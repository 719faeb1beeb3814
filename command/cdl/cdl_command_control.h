// Command control of the command-definition layer: runs a command through its definition, finds
// its executor in the command table, runs it, and installs the command's staged worksheet
// changes only when the executor succeeded; otherwise they are discarded.
#pragma once
#include "base/types.h"
#include "commands/command_ids.h"

#include <iterator>

class CDLCommandBase;

// An executor: takes the checked command object, true when the command succeeded.
using CDLExecutor = bool (*)(CDLCommandBase* command);

// One entry of the command table: the command's key (four upper-case letters and four NUL
// bytes) and the exported name of its executor. The entries are the rows "defined" of
// resources/commands/commands.table, sorted by key.
using CDLCommandTableEntry = command_table::DefinedCommand;
inline constexpr INT4 kCDLCommandTableSize = static_cast<INT4>(std::size(command_table::kDefinedCommands));
inline constexpr const CDLCommandTableEntry* g_aCDLCommandTable = command_table::kDefinedCommands;

// The table entry of a NUL-terminated name (byte comparison), or null.
const CDLCommandTableEntry* mFindCDLCommandEntry(const char* name);
// True when the name has a definition (whether or not the command then succeeded).
bool mRunCDLCommand(const char* name);
// The dispatcher's entry: `name` holds `length` blank-padded characters; `found` becomes 1 when
// the command has a definition. Memory exhaustion during the run is caught here.
void mDoCDLCommand(const char* name, const INT4& length, INT4& found);
// The dispatcher's routine of every defined command (registered under the group-7 numbers that
// the command table gives them): runs the statement's command word through mDoCDLCommand.
void mRunDefinedCommand(INT4& result);
