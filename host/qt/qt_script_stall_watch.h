// A watch over the test hook's script: when the script's line number stays the same for longer
// than the given time, the line it stopped at is written to standard error and the program ends
// with status 3. A run that hangs (a dialog the script never reaches, input that went elsewhere)
// so fails at once with the place it hung, instead of running into the test's own time limit
// with nothing said. The watch runs on a thread of its own, so a main thread that no longer
// takes events is caught too.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host::qt {

class ScriptStallWatch {
public:
    // `next` is the number of the script's next line; `lines` are the script's lines.
    ScriptStallWatch(std::vector<std::string> lines, const std::atomic<int>& next, int seconds);
    ~ScriptStallWatch();
    ScriptStallWatch(const ScriptStallWatch&) = delete;
    ScriptStallWatch& operator=(const ScriptStallWatch&) = delete;

private:
    void watch();

    std::vector<std::string> lines_;
    const std::atomic<int>& next_;
    const int seconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace host::qt
