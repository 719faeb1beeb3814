// The hooks of the engine restart: a refusal stops it before anything else; otherwise the session
// is reset, then the command input is reopened; with no hooks the restart goes on. The
// worksheet's data stays in every case.
#include "support/storage_fixture.h"

#include "app/layer_hooks.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable_store_calls.h"

#include <string>
#include <vector>

using namespace ksxtest;

namespace {

std::vector<std::string> g_calls;
bool g_mayRestart = true;

bool mayRestart() {
    g_calls.push_back("may restart");
    return g_mayRestart;
}
void resetSession() {
    g_calls.push_back("reset");
}
INT4 afterRestart() {
    g_calls.push_back("after");
    return 0;
}

class EngineRestartHooksTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        g_VariableStoreCalls = kCellStoreCalls;
        g_calls.clear();
        ASSERT_TRUE(mSetNumericCell(1, 1, 4.5));
    }
    void TearDown() override {
        mInstallLayerHooks();
        StorageTest::TearDown();
    }
};

TEST_F(EngineRestartHooksTest, TheHooksRunInTurn) {
    const struct {
        const char* what;
        CmEngineRestartHooks hooks;
        bool mayRestart;
        INT4 result;
        std::vector<std::string> calls;
    } cases[] = {
        {"refused", {&mayRestart, &resetSession, &afterRestart}, false, 0, {"may restart"}},
        {"allowed", {&mayRestart, &resetSession, &afterRestart}, true, 1, {"may restart", "reset", "after"}},
        {"no hooks", {}, true, 1, {}},
    };
    for (const auto& c : cases) {
        g_calls.clear();
        g_mayRestart = c.mayRestart;
        mSetEngineRestartHooks(c.hooks);
        EXPECT_EQ(mRestartEngine(), c.result) << c.what;
        EXPECT_EQ(g_calls, c.calls) << c.what;
        EXPECT_NE(mGetVarStorage(COLUMN_VARIABLE, 1).offset, 0) << c.what;
        EXPECT_EQ(mGetNumericCell(1, 1), 4.5) << c.what;
    }
}

} // namespace
