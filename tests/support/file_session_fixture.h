// A session with the file commands and a worksheet window, run in a fresh folder of its own
// (named after the test, removed afterwards): the fixture of the tests that save and retrieve.
#pragma once
#include "commands/command_registration.h"
#include "files/file_commands.h"
#include "support/session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

class FileSessionFixture : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // A parameterised test's name holds a "/" ("OpensNothing/0"): the folder is one level.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        folder =
            std::filesystem::temp_directory_path() / ("ksx-files-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        mRegisterFileCommands();
        mSetCurrentWorksheet(mCreateDeditWindow());
    }
    void TearDown() override {
        std::filesystem::current_path(oldFolder);
        std::filesystem::remove_all(folder);
        mClearCommandRegistry();
        SessionFixture::TearDown();
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder, oldFolder;
};
