// Running out of memory: each case runs in a child process whose address space is limited, so
// that an allocation too big for it really fails. The failing command is abandoned with the
// out-of-memory message and the session goes on; a user who chooses Abort ends the program with
// a non-zero status.
#include "app/startup/low_memory.h"
#include "commands/command_registration.h"
#include "host/win/dialog.h"
#include "messages/message_ids.h"
#include "support/command_session.h"

#include <cstdio>
#include <fstream>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KSX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KSX_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// The process's address space now, in bytes.
std::size_t addressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string key;
    std::size_t kilobytes = 0;
    while (status >> key) {
        if (key == "VmSize:" && status >> kilobytes)
            return kilobytes * 1024;
        status.ignore(4096, '\n');
    }
    return 0;
}

// Lets the process grow by `bytes` at most.
bool limitGrowth(std::size_t bytes) {
    const std::size_t now = addressSpaceInUse();
    if (now == 0)
        return false;
    const rlimit limit{now + bytes, now + bytes};
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

// Runs `body` in a child process; its exit status (99: an exception escaped), or -1 when it did
// not exit normally.
template <typename Body> int inChildProcess(Body body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Nothing may escape into the test program's own run of the remaining tests.
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LowMemoryTest : public ksxtest::CommandSessionTest {
protected:
    void TearDown() override {
        mFreeLowMemory();
        host::setDialogResponder(nullptr);
        CommandSessionTest::TearDown();
    }
    void registerCommands() override { mRegisterDataCommands(); }

    // The address sanitizer cannot run in a limited address space.
    static bool limitsWork() {
#ifdef KSX_ADDRESS_SANITIZER
        return false;
#else
        return true;
#endif
    }
    // A date pattern of 90 million rows needs about 720 MB at once.
    static std::vector<std::string> hugeCommand() {
        return {"DSET C1;", "LIST '1/1/2001';", "RVAL 90000000."};
    }
};

TEST_F(LowMemoryTest, TheCommandIsAbandonedWithAMessageAndTheSessionGoesOn) {
    if (!limitsWork())
        GTEST_SKIP() << "no address-space limit under the address sanitizer";
    const int status = inChildProcess([this] {
        if (!limitGrowth(256u << 20))
            return 10;
        mInitLowMemory();
        std::vector<std::string> lines = hugeCommand();
        lines.push_back("LET K1 = 2");
        const std::string text = joined(run(lines));
        if (text.find("* ERROR * Memory allocation error:") == std::string::npos)
            return 11;
        if (constant(1) != 2.0)
            return 12; // the rest of the input ran
        if (mHoldsLowMemoryReserve())
            return 13; // the reserve was given up first
        return 0;
    });
    EXPECT_EQ(status, 0);
}

TEST_F(LowMemoryTest, TheUserChoosesRetryThenAbort) {
    if (!limitsWork())
        GTEST_SKIP() << "no address-space limit under the address sanitizer";
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int status = inChildProcess([&] {
        ::close(pipeEnds[0]);
        if (!limitGrowth(256u << 20))
            return 10;
        mInitLowMemory();
        int shown = 0;
        host::setDialogResponder([&](host::WindowId dialog) {
            ++shown;
            (void)!::write(pipeEnds[1], "d", 1);
            host::clickButton(dialog, shown == 1 ? MEMORY_ERROR_RETRY : MEMORY_ERROR_ABORT);
        });
        // Abort ends the program: returning from here is the fault.
        run(hugeCommand());
        return 20;
    });
    ::close(pipeEnds[1]);
    char answers[8] = {};
    const ssize_t shown = ::read(pipeEnds[0], answers, sizeof answers);
    ::close(pipeEnds[0]);
    EXPECT_EQ(status, 255); // the program's fatal exit with -1
    EXPECT_EQ(shown, 2);    // asked again after Retry failed too
}

TEST_F(LowMemoryTest, TheHandlerIsRemovedAtTheEnd) {
    mInitLowMemory();
    EXPECT_TRUE(mHoldsLowMemoryReserve());
    EXPECT_NE(std::get_new_handler(), nullptr);
    mFreeLowMemory();
    EXPECT_FALSE(mHoldsLowMemoryReserve());
    EXPECT_EQ(std::get_new_handler(), nullptr);
}

} // namespace
