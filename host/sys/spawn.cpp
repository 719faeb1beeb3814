#include "host/sys/spawn.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace host {
namespace {

std::vector<pid_t>& startedPrograms() {
    static std::vector<pid_t> pids;
    return pids;
}

int spawn(const std::vector<std::string>& argv, pid_t& pid) {
    if (argv.empty() || argv[0].empty())
        return EINVAL;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
}

} // namespace

int runProgramAndWait(const std::vector<std::string>& argv) {
    pid_t pid = 0;
    const int error = spawn(argv, pid);
    if (error != 0)
        return error;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return errno;
    return 0;
}

bool startProgram(const std::vector<std::string>& argv) {
    reapStartedPrograms();
    pid_t pid = 0;
    if (spawn(argv, pid) != 0)
        return false;
    startedPrograms().push_back(pid);
    return true;
}

void reapStartedPrograms() {
    std::vector<pid_t>& pids = startedPrograms();
    for (std::size_t i = 0; i < pids.size();) {
        int status = 0;
        if (::waitpid(pids[i], &status, WNOHANG) != 0) {
            pids[i] = pids.back();
            pids.pop_back();
        } else {
            ++i;
        }
    }
}

std::string findProgramOnPath(const std::string& name) {
    if (name.empty())
        return {};
    auto executable = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
    };
    if (name.find('/') != std::string::npos)
        return executable(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t colon = folders.find(':', start);
        std::string folder =
            folders.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (folder.empty())
            folder = ".";
        const std::string candidate = folder + "/" + name;
        if (executable(candidate))
            return candidate;
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return {};
}

} // namespace host
