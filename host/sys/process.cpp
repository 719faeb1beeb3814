#include "host/sys/process.h"

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace host {

uint32_t currentThreadId() {
    return static_cast<uint32_t>(::syscall(SYS_gettid));
}

void fatalExit(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
}

bool standardInputIsTerminal() {
    return ::isatty(STDIN_FILENO) != 0;
}

bool standardInputIsScript() {
    struct stat info {};
    if (::fstat(STDIN_FILENO, &info) != 0)
        return false;
    return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

namespace {

volatile sig_atomic_t g_fileSizeLimitReached = 0;

void noteFileSizeLimit(int) {
    g_fileSizeLimitReached = 1;
}

} // namespace

bool fileSizeLimitReached(bool clear) {
    const bool reached = g_fileSizeLimitReached != 0;
    if (clear)
        g_fileSizeLimitReached = 0;
    return reached;
}

void ignoreFileSizeLimitSignal() {
    struct sigaction action {};
    action.sa_handler = noteFileSizeLimit;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace host
