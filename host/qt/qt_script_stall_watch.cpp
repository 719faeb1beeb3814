#include "host/qt/qt_script_stall_watch.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace host::qt {

ScriptStallWatch::ScriptStallWatch(std::vector<std::string> lines, const std::atomic<int>& next, int seconds)
    : lines_(std::move(lines)), next_(next), seconds_(seconds) {
    thread_ = std::thread([this] { watch(); });
}

ScriptStallWatch::~ScriptStallWatch() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ScriptStallWatch::watch() {
    using Clock = std::chrono::steady_clock;
    int seen = next_.load();
    Clock::time_point since = Clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping_; })) {
        const int now = next_.load();
        if (now != seen) {
            seen = now;
            since = Clock::now();
            continue;
        }
        if (Clock::now() - since < std::chrono::seconds(seconds_))
            continue;
        // The line taken last is the one that has not finished.
        if (seen == 0)
            std::fprintf(stderr, "the window script made no progress for %d s before its first line\n",
                         seconds_);
        else
            std::fprintf(stderr, "the window script made no progress for %d s at its line %d: %s%s\n",
                         seconds_, seen, lines_[static_cast<size_t>(seen - 1)].c_str(),
                         seen == static_cast<int>(lines_.size()) ? " (its last line)" : "");
        std::fflush(stderr);
        _exit(3);
    }
}

} // namespace host::qt
