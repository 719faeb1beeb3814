// The session fixture of the graph commands' tests: the graph and data commands registered, and
// the graph requests recorded by earlier tests cleared before each test.
#pragma once
#include "commands/command_registration.h"
#include "graph/requests/graph_request.h"
#include "support/command_session.h"

namespace ksxtest {

class GraphCommandSessionTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterGraphCommands();
        mRegisterDataCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
    }
};

} // namespace ksxtest
