// The shell with its preference store on "KSX13.INI" in a temporary configuration folder.
#pragma once
#include "app/windows/printer_defaults.h"
#include "base/preferences.h"
#include "host/win/dialog.h"
#include "shell_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

class PreferencePagesTest : public ShellTest {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-shell-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        saved = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        ShellTest::SetUp();
        mSetPrefStore(mPREF_Initialize(nullptr, "KSX13.INI"));
        ASSERT_NE(mGetPrefStore(), nullptr);
    }
    void TearDown() override {
        host::setDialogResponder({});
        mPREF_Terminate(mGetPrefStore());
        ShellTest::TearDown();
        mPrinterDefaults() = PrinterDefaults{};
        if (saved)
            ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(dir);
    }
    std::string iniText() const {
        std::ifstream in(dir + "/kestrix/KSX13.INI");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeIni(const std::string& text) {
        std::filesystem::create_directories(dir + "/kestrix");
        std::ofstream(dir + "/kestrix/KSX13.INI") << text;
    }
    std::string dir;
    std::optional<std::string> saved;
};
