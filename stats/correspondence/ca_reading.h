// What the two correspondence analysis commands share in reading their command line: the column
// arguments and the subcommand lines.
#pragma once
#include "base/types.h"
#include "command/subcommand_loop.h"

#include <vector>

// The identifiers of all the arguments of the current line, in order.
std::vector<INT4> mArgumentColumns();
// Reads a correspondence analysis command: at least `minArguments` arguments, all columns (into
// `inputs`), then its subcommands (`count` keywords of `words` and `codes`, each given to `take`).
// False when the command has failed (the error queued).
bool mReadCorrespondenceCommand(INT4 minArguments, std::vector<INT4>& inputs, const char* words,
                                const INT4* codes, INT4 count, SubcommandStep (*take)(SubcommandLine&));
