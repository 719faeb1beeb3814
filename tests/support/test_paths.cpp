#include "support/test_paths.h"

#include <cstdlib>
#include <filesystem>

namespace ksxtest {
namespace {

// A test program run by hand (not through ctest, which sets it) finds the program's run-time
// files (texts, dialogs, modules) in this build's folder of them, as the program finds them
// beside itself.
const bool g_runtimeFilesFound = [] {
#ifdef KSX_TEST_RUNTIME_DIR
    ::setenv("KSX13_RESOURCES", KSX_TEST_RUNTIME_DIR, 0);
#endif
    return true;
}();

} // namespace

const char* testSourceDir() {
    return KSX_TEST_SOURCE_DIR;
}

const char* programPath() {
#ifdef KSX13_PROGRAM
    return KSX13_PROGRAM;
#else
    return "";
#endif
}

const char* sampleAddInFolder() {
    return KSX_SAMPLE_ADDIN_FOLDER;
}

std::string picturePath(const std::string& name) {
    static const std::string folder = [] {
        std::filesystem::create_directories(KSX_TEST_PICTURE_DIR);
        return std::string(KSX_TEST_PICTURE_DIR);
    }();
    return folder + "/" + name;
}

} // namespace ksxtest
