// The printer defaults file "ksx13prt.cfg": the user's printer choice between runs, as the
// device-mode block and the device-names block of the print dialog, each preceded by its length
// (unsigned 32-bit, little-endian). The file lies in the user's configuration folder.
#pragma once
#include "base/types.h"

#include <cstdint>
#include <string>
#include <vector>

// The application's printer settings; empty blocks when none are set.
struct PrinterDefaults {
    std::vector<uint8_t> devMode;  // starts with the 156-byte device mode, then the driver's bytes
    std::vector<uint8_t> devNames; // four 16-bit offsets, then the driver, device and port names
};

PrinterDefaults& mPrinterDefaults();
std::string mPrinterDefaultsPath();

constexpr UINT4 kDevModeSize = 156;
// The device-mode fields the file relies on.
constexpr size_t kDmSizeOffset = 36, kDmDriverExtraOffset = 38;

// Writes the file from the application's settings; nothing without both blocks. On failure
// shows message 12086 with the error number and returns false.
bool mSavePrinterDefaults();
// Reads the file into the application's settings. A missing file changes nothing (true); a file
// whose lengths do not fit its contents or the blocks' own sizes changes nothing (false).
bool mLoadPrinterDefaults();
