// Every test program starts with the layers wired as the program wires them at start-up, and
// every test starts from the engine as a fresh process has it: a test that leaves a session
// attached, an output file open, a graph request or a setting changed does not change what the
// next test sees, so each test program passes whole and in any order.
#include "app/layer_hooks.h"
#include "app/startup/engine_reset.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class EngineResetEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { mResetEngineState(); }
};

const bool g_hooksInstalled = [] {
    // The printing tests lay their pages out on Letter paper, whatever the machine's default.
    ::setenv("PAPERSIZE", "letter", 1);
    mInstallLayerHooks();
    ::testing::UnitTest::GetInstance()->listeners().Append(new EngineResetEachTest);
    return true;
}();

} // namespace
