// Test helper: a folder of its own for a whole session run in the test process. While it lives the
// session's preferences are read from and written to its "config" folder (XDG_CONFIG_HOME) and it
// is the current folder; at the end both are put back as they were and the folder is removed, so
// the next test reads its preferences and files where it did before.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace ksxtest {

class SessionFolder {
public:
    explicit SessionFolder(const std::string& prefix)
        : dir_(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))),
          oldFolder_(std::filesystem::current_path()) {
        std::filesystem::create_directories(dir_ / "config");
        if (const char* config = std::getenv("XDG_CONFIG_HOME"))
            oldConfig_ = config;
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        std::filesystem::current_path(dir_);
    }
    ~SessionFolder() {
        std::filesystem::current_path(oldFolder_);
        if (oldConfig_)
            ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    SessionFolder(const SessionFolder&) = delete;
    SessionFolder& operator=(const SessionFolder&) = delete;
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path oldFolder_;
    std::optional<std::string> oldConfig_;
};

} // namespace ksxtest
