// The command-definition file "KSX13RD.CMD": a header record, then one record per command, each
// holding its definition body, argument patterns and nested subcommands; little-endian fields
// without padding. The reader trusts nothing in the file: every count and length is checked
// against what is left of it, and a damaged file gives no definitions at all. The writer is the
// exact inverse; the build-time compiler and the tests use it.
#pragma once
#include "command/cdl/cdl_definitions.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum class CDLReadStatus {
    ok,
    badHeader, // wrong header kind or text, or another version
    damaged,   // a count or length runs past the end, a wrong record kind, a text without its zero
};

struct CDLReadResult {
    CDLReadStatus status = CDLReadStatus::ok;
    std::string detail;  // what was wrong, for the error report
    uint64_t offset = 0; // where it was found
};

// Reads a whole file image. Commands are keyed by the first four letters of their names; the
// first command of a key wins. On any failure `commands` is left empty.
CDLReadResult mCDLReadFileImage(const uint8_t* data, size_t size,
                                std::map<std::string, CDLCommandDef>& commands);

// Writes a file image holding the commands in the given order.
std::vector<uint8_t> mCDLWriteFileImage(const std::vector<CDLCommandDef>& commands);
