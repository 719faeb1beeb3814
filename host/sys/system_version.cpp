#include "host/sys/system_version.h"

#include <sys/utsname.h>

namespace host {

std::string systemRelease() {
    struct utsname u {};
    return ::uname(&u) == 0 ? std::string(u.release) : std::string();
}

} // namespace host
