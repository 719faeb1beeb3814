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

} // namespace ksxtest
