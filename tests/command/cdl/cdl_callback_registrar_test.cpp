// Callback registrars: the command families above the command layer register their definition
// callbacks through registrars added at start-up, and every registration of the callbacks runs
// them, each once, after the built-in checks.
#include "app/layer_hooks.h"
#include "command/cdl/cdl_callback_names.h"
#include "command/cdl/cdl_callbacks.h"
#include "host/exports/exports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& runs() {
    static std::vector<std::string> list;
    return list;
}

bool testFinish(CDLCommandBase*) {
    runs().push_back("finish called");
    return true;
}

void firstRegistrar() {
    runs().push_back("first");
    mRegisterCDLCallback("mTestOnlyRegistrarFinish", &testFinish);
}

void secondRegistrar() {
    // The built-in checks are registered before any registrar runs.
    runs().push_back(host::findExport("mDoArgsEqualNumRespVars") != nullptr ? "second" : "second too early");
}

TEST(CdlCallbackRegistrars, EachRunsOnceInTheOrderAdded) {
    runs().clear();
    mAddCDLCallbackRegistrar(firstRegistrar);
    mAddCDLCallbackRegistrar(secondRegistrar);
    mAddCDLCallbackRegistrar(firstRegistrar); // already there
    mAddCDLCallbackRegistrar(nullptr);
    host::registerExport("mDoArgsEqualNumRespVars", nullptr);
    mRegisterCDLCallbacks();
    EXPECT_EQ(runs(), (std::vector<std::string>{"first", "second"}));
    runs().clear();
    EXPECT_TRUE(mCallFinish(CmString("mTestOnlyRegistrarFinish"), nullptr));
    EXPECT_EQ(runs(), std::vector<std::string>{"finish called"});
}

TEST(CdlCallbackRegistrars, RegistrationBringsBackEveryListedCallback) {
    // Installing the layer hooks again adds no registrar twice; registering then finds every
    // callback of the list, those of the design, optimizer and power commands included.
    mInstallLayerHooks();
    for (const CDLCallbackName& entry : kCDLCallbackNames)
        host::registerExport(entry.name, nullptr);
    mRegisterCDLCallbacks();
    for (const CDLCallbackName& entry : kCDLCallbackNames)
        EXPECT_NE(host::findExport(entry.name), nullptr) << entry.name;
}

} // namespace
