#include "bench/support/bench_paths.h"

namespace ksxbench {

const char* benchSourceDir() {
    return KSX_BENCH_SOURCE_DIR;
}

} // namespace ksxbench
