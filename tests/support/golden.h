// Golden text files of the graph tests, tests/graph/golden/<name> unless another folder is
// named: a dump is compared with its file, or, with KSX_UPDATE_GOLDEN set in the environment,
// written over it (after a deliberate change; read the difference by hand before keeping it).
#pragma once
#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace ksxtest {

// `folder` is below the tests' source folder.
inline std::string goldenPath(const std::string& name, const std::string& folder = "graph/golden") {
    return std::string(ksxtest::testSourceDir()) + "/" + folder + "/" + name;
}

inline void expectGolden(const std::string& name, const std::string& dump,
                         const std::string& folder = "graph/golden") {
    if (std::getenv("KSX_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(goldenPath(name, folder)) << dump;
        return;
    }
    std::ifstream in(goldenPath(name, folder));
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(dump, ss.str()) << name;
}

// How often `what` stands in `text` (overlapping places counted).
inline std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace ksxtest
