#include "host/sys/file_access.h"

#include <cerrno>
#include <unistd.h>

namespace host {

bool fileExists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

int writeAccessError(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

} // namespace host
