// Fixture of the graph document library's tests: a fresh kit and library, a temporary
// configuration folder holding the preference file "KSX13.INI" (and the kit's registry file),
// the library handed a context with a store on that file, and a recorder of message boxes.
#pragma once
#include "base/preferences.h"
#include "graphdoc/library_frame.h"
#include "host/exports/exports.h"
#include "host/gfx/gfx.h"
#include "host/win/dialog.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace ksxtest {

class GraphLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksx-graphdoc-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        savedConfig = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        std::filesystem::create_directories(dir + "/kestrix");
        host::gfx::resetKit();
        ged::mResetGraphLibrary();
        boxes = std::make_unique<BoxRecorder>();
    }
    void TearDown() override {
        host::setDialogResponder({});
        for (const auto& [name, fn] : savedExports)
            host::registerExport(name, fn);
        if (store)
            mPREF_Terminate(store);
        boxes.reset();
        ged::mResetGraphLibrary();
        host::gfx::resetKit();
        if (savedConfig)
            ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(dir);
    }

    // Hands the library a context whose store is on "KSX13.INI" (with `ini` as its text).
    void startLibrary(const std::string& ini = "") {
        if (!ini.empty())
            writeFile("KSX13.INI", ini);
        store = mPREF_Initialize(nullptr, "KSX13.INI");
        ASSERT_NE(store, nullptr);
        ged::_geTHUNKDATA thunk;
        thunk.pPrefStore = store;
        ged::mGEThunkInit(&thunk);
    }

    // Replaces (or with null removes) a host export for the test; restored at the end.
    template <typename Fn> void useExport(const std::string& name, Fn fn) {
        if (!savedExports.count(name))
            savedExports[name] = host::findExport(name);
        host::registerExport(name, reinterpret_cast<host::ExportedFunction>(fn));
    }

    std::string fileText(const std::string& name) const {
        std::ifstream in(dir + "/kestrix/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(dir + "/kestrix/" + name) << text;
    }

    std::string dir;
    std::optional<std::string> savedConfig;
    std::map<std::string, host::ExportedFunction> savedExports;
    ZHANDLE store = nullptr;
    std::unique_ptr<BoxRecorder> boxes;
};

} // namespace ksxtest
