// The parts of the bus transport that need no bus: bus names of services and the state of the
// standard input's buffer. Part of the program and of the bus module alike.
#include "host/ipc/dde_bus.h"

#include <cstdio>

namespace host::ddebus {

namespace {
constexpr const char* kNamePrefix = "org.kestrix.Dde.";
} // namespace

std::string busNameFor(const std::string& service) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = kNamePrefix;
    for (std::size_t i = 0; i < service.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(service[i]);
        const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        const bool digit = ch >= '0' && ch <= '9';
        // An element of a bus name may not start with a digit; '_' marks the escapes.
        if (letter || (digit && i > 0) || ch == '-') {
            out += static_cast<char>(ch);
        } else {
            out += '_';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    if (service.empty())
        out += "_00";
    return out;
}

bool standardInputBuffered() {
    return stdin->_IO_read_ptr < stdin->_IO_read_end;
}

} // namespace host::ddebus
