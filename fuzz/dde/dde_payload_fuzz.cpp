// The decoder of the data texts that other programs send over links and pokes: any bytes are cut
// into rows and fields, and a delivery hands them to a link's callback, without reading past the
// text or writing past a field.
#include "dde/dde_manager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

bool accept(INT4 code, const char*, const char*, const char*, const _MROWCOL* position, const _MROWCOL* size,
            const _MROWCOL*, const _MROWCOL*, INT4, const _DATAITEM* field, unsigned long) {
    if (field != nullptr && std::strlen(field->text) > 255)
        __builtin_trap();
    if (code == DNOTIFY_DATAITEM && (position == nullptr || size == nullptr || position->row < 0))
        __builtin_trap();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const INT4 action = data[0] % 3;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    _XDATA record{};
    std::strcpy(record.server, "PEER");
    std::strcpy(record.topic, "SHEET");
    std::strcpy(record.item, "PRICE");
    std::strncpy(record.commands, text.c_str(), sizeof record.commands - 1);
    record.action = action;
    record.first = {1, 1};
    mDeliverDataChange(DNOTIFY_DATAITEM, record, accept, text.c_str(), 1);
    const _MROWCOL rows = mGetDataSize(text.c_str());
    if (rows.row < 1 || rows.col < 1)
        __builtin_trap();
    return 0;
}
