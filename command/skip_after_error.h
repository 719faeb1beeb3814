// Skipping the rest of a command file after an unknown or failed command, so that its
// subcommand and data lines are not read as commands.
#pragma once

// Reads and passes over lines (at most 30,000) up to the next command line or the end of the
// input, and writes "* n lines bypassed" when lines were passed over.
void mSkipAfterError();
