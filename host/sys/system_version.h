// Which release of the operating system the program runs on.
#pragma once
#include <string>

namespace host {

// The release text of the running system's kernel (such as "6.1.0-13-amd64"); "" when the system
// does not say.
std::string systemRelease();

} // namespace host
