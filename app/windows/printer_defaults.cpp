#include "app/windows/printer_defaults.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "base/printf_format.h"
#include "host/bytes/little_endian.h"
#include "host/profile/profile.h"
#include "host/sys/safe_file.h"

#include <cerrno>

namespace {

// Block sizes beyond these are not printer settings.
constexpr UINT4 kMaxDriverExtra = 0xFFFF, kMaxDevNames = 0x10000;

using host::le::getU16;
using host::le::getU32;
void put32(std::string& out, UINT4 v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A length-prefixed block at `at`; false when the length or the block runs past the end.
bool readBlock(const std::string& file, size_t& at, UINT4 limit, std::vector<uint8_t>& block) {
    if (file.size() - at < 4)
        return false;
    UINT4 n = getU32(reinterpret_cast<const uint8_t*>(file.data() + at));
    at += 4;
    if (n > limit || n > file.size() - at)
        return false;
    block.assign(file.begin() + static_cast<std::ptrdiff_t>(at),
                 file.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    return true;
}

// The device names: four offsets into the block, each naming a terminated text inside it.
bool validDevNames(const std::vector<uint8_t>& names) {
    if (names.size() < 8)
        return false;
    for (int i = 0; i < 3; ++i) {
        uint16_t offset = getU16(names.data() + 2 * i);
        if (offset < 8 || offset >= names.size())
            return false;
        bool terminated = false;
        for (size_t k = offset; k < names.size() && !terminated; ++k)
            terminated = names[k] == 0;
        if (!terminated)
            return false;
    }
    return true;
}

} // namespace

PrinterDefaults& mPrinterDefaults() {
    static PrinterDefaults defaults;
    return defaults;
}

std::string mPrinterDefaultsPath() {
    return host::profilePath("ksx13prt.cfg");
}

bool mSavePrinterDefaults() {
    PrinterDefaults& d = mPrinterDefaults();
    if (d.devMode.size() < kDevModeSize || d.devNames.empty())
        return true;
    d.devMode[kDmSizeOffset] = kDevModeSize & 0xFF;
    d.devMode[kDmSizeOffset + 1] = kDevModeSize >> 8;
    UINT4 dm = kDevModeSize + getU16(d.devMode.data() + kDmDriverExtraOffset);
    if (dm > d.devMode.size()) // a driver-extra count larger than the block holds
        dm = static_cast<UINT4>(d.devMode.size());
    std::string out;
    put32(out, dm);
    out.append(reinterpret_cast<const char*>(d.devMode.data()), dm);
    put32(out, static_cast<UINT4>(d.devNames.size()));
    out.append(reinterpret_cast<const char*>(d.devNames.data()), d.devNames.size());
    int err = host::makeFolders(host::configFolder());
    if (err == 0)
        err = host::replaceFile(mPrinterDefaultsPath(), out);
    if (err == 0)
        return true;
    std::string text = zul::formatPrintf(CmString(12086).str(), {static_cast<uint64_t>(err)});
    mMessageBox(text.c_str(), "KESTRIX", 0);
    return false;
}

bool mLoadPrinterDefaults() {
    std::string file;
    int err = host::readWholeFile(mPrinterDefaultsPath(), file);
    if (err == ENOENT)
        return true;
    if (err != 0)
        return false;
    size_t at = 0;
    PrinterDefaults read;
    if (!readBlock(file, at, kDevModeSize + kMaxDriverExtra, read.devMode) ||
        read.devMode.size() < kDevModeSize)
        return false;
    if (getU16(read.devMode.data() + kDmSizeOffset) != kDevModeSize ||
        kDevModeSize + getU16(read.devMode.data() + kDmDriverExtraOffset) != read.devMode.size())
        return false;
    if (!readBlock(file, at, kMaxDevNames, read.devNames) || !validDevNames(read.devNames))
        return false;
    mPrinterDefaults() = std::move(read);
    return true;
}
