#include "support/test_paths.h"

namespace ksxtest {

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

} // namespace ksxtest
