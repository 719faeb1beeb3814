// Test helper: the current folder moved to a fresh folder of the running test's own (named after
// the process and the test) while it lives, then put back and the folder removed. For tests that
// write files by plain names: the same test run at once by another process (the whole-program run
// beside the single tests) must not find them, nor remove them under it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace ksxtest {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix)
        : dir_(std::filesystem::temp_directory_path() /
               (prefix + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          oldFolder_(std::filesystem::current_path()) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::current_path(oldFolder_, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::filesystem::path dir_;
    std::filesystem::path oldFolder_;
};

} // namespace ksxtest
