// The readable source of command definitions and its compiler. The definition language is line
// oriented: "command NAME" ... "end" holds the command's settings, its argument patterns and its
// "subcommand NAME" ... "end" blocks, which nest. The full syntax is described at the top of
// resources/commands/ksx13rd.def. The compiler checks what it reads: callback names must be ones
// the program provides, in the slot they are made for; command keys (first four letters) and
// subcommand keywords must be unique; every class kind must have a command object.
#pragma once
#include "command/cdl/cdl_definitions.h"

#include <string>
#include <vector>

struct CDLSourceError {
    std::string file;
    int line = 0;
    std::string text;
};

// Compiles one source text; appends the commands in source order. Returns false with the errors
// found (all of them, in line order).
bool mCompileCDLSource(const std::string& text, const std::string& fileName,
                       std::vector<CDLCommandDef>& commands, std::vector<CDLSourceError>& errors);

// Checks a complete set of commands (keys unique across all sources); appends errors.
bool mCheckCDLCommandSet(const std::vector<CDLCommandDef>& commands, std::vector<CDLSourceError>& errors);
