// Little-endian fields of the spreadsheet formats' records: read from a record body whose length
// the caller has checked, and appended to a record being built (host/bytes/little_endian.h).
#pragma once
#include "host/bytes/little_endian.h"

namespace kio {

using host::le::getF64;
using host::le::getI16;
using host::le::getU16;
using host::le::getU32;
using host::le::getU64;
using host::le::putF64;
using host::le::putU16;
using host::le::putU32;
using host::le::putU8;
using host::le::setU16;
using host::le::setU32;

} // namespace kio
