// The macro processor's scratch file: arrays of 32-bit integers and of bytes written to and read
// from fixed records of 256 bytes, numbered from 1 to 5000, each array from a new record. The
// caller keeps a record cursor that every transfer advances by the records it used.
#pragma once
#include "base/types.h"
#include "command/macro/macro_program.h"

#include <cstdint>
#include <fstream>
#include <string>

inline constexpr INT4 kMacroSwapRecordBytes = 256;
inline constexpr INT4 kMacroSwapLastRecord = 5000;

class MacroSwapFile {
public:
    MacroSwapFile() = default;
    ~MacroSwapFile() { close(); }
    MacroSwapFile(const MacroSwapFile&) = delete;
    MacroSwapFile& operator=(const MacroSwapFile&) = delete;

    // Creates the file in the program's temporary folder (name prefix "ksx"). A failure writes
    // "Cannot open swap (Scratch) file." as an error line, queues message 63 and returns false.
    bool open();
    // Closes the file and deletes it (nothing happens when it is not open).
    void close();
    bool isOpen() const { return file_.is_open(); }

    // Transfers `count` values from record `record` on; `record` becomes the record after the
    // last one used. A transfer that would use a record outside 1 to 5000, or whose read or write
    // fails, transfers nothing further, writes its error line and returns false.
    bool writeInts(const INT4* values, INT4 count, INT4& record);
    bool readInts(INT4* values, INT4 count, INT4& record);
    bool writeBytes(const char* bytes, INT4 count, INT4& record);
    bool readBytes(char* bytes, INT4 count, INT4& record);

private:
    bool transfer(char* data, INT4 bytes, INT4& record, bool write, std::string_view label);

    std::fstream file_;
    std::string path_;
};

// The scratch file of the macro being run (open only while swapping is on).
MacroSwapFile& mMacroScratchFile();

// Gives up the lines of every statement of `file`: the first time they are written to the
// scratch file from `nextRecord` on (which advances past them). False when the write failed (its
// error line was written); the lines then stay.
bool mMacroSwapOutFile(MacroFile& file, INT4& nextRecord);
// Reads the lines of a file given up back into its statements; false when the read failed (its
// error line was written).
bool mMacroSwapInFile(MacroFile& file);
