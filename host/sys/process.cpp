#include "host/sys/process.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/ioctl.h>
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

bool standardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) != 0;
}

bool standardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

std::FILE* openControllingTerminal() {
    const int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, "w");
    if (stream == nullptr)
        ::close(fd);
    return stream;
}

bool standardOutputIsPipe() {
    struct stat info {};
    if (::fstat(STDOUT_FILENO, &info) != 0)
        return false;
    return S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

void waitForStandardOutputRead(int milliseconds) {
    bool taken = false;
    for (int waited = 0; waited < milliseconds; waited += 5) {
        int unread = 0;
        if (::ioctl(STDOUT_FILENO, FIONREAD, &unread) != 0)
            return;
        if (unread == 0) {
            taken = true;
            break;
        }
        ::usleep(5000);
    }
    // The reader writes what it took in to the terminal right after.
    if (taken)
        ::usleep(10000);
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
