// Fixture of the shell's window tests: a fresh application with its main frame and start-up
// windows, the session running, and the engine's answers set by each test.
#pragma once
#include "app/preferences/preference_pages.h"
#include "app/startup/app_object.h"
#include "app/windows/main_frame.h"
#include "app/windows/shell_links.h"
#include "services/run_state.h"
#include "services/statement_state.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetAppWindows();
        mResetPreferencePages();
        mResetRunState(); // a close an earlier test requested
        g_FreeReadState = FreeReadState{};
        g_FreeReadState.promptNumber = 1;
        ShellLinks& l = mShellLinks();
        l.hasCurrentWorksheet = [] { return true; };
        l.queueCommandText = [this](INT4 slot, const std::string& t) { queued.push_back({slot, t}); };
        l.busyFlag = [this](INT4 r) {
            if (r == 0 || r == 1)
                busy = r;
            return busy;
        };
        app = &mCreateApplication();
        ASSERT_TRUE(app->mCreateWindows());
        app->m_bSessionRunning = true;
    }
    void TearDown() override {
        mResetAppWindows();
        mResetPreferencePages();
        g_FreeReadState = FreeReadState{};
    }
    CMainFrame* frame() { return mGetMainFrame(); }
    void activate(host::app::View* view) {
        host::sendMessage(frame()->mdiClient(), host::WM_MDIACTIVATE, view->frame()->window(), 0);
    }
    host::app::CommandUI state(UINT4 id) { return app->commandState(id); }

    CmApplication* app = nullptr;
    std::vector<std::pair<INT4, std::string>> queued;
    INT4 busy = 0;
    ksxtest::BoxRecorder boxes;
};
