// The user's break (Ctrl+C at the console, the session window's Break) inside long commands.
//
// The break is latched at yield points: every output line end, every macro statement, and the
// break points of long computations. Routines that can run long call `mBreakPoint` in their inner
// loops (once per row, cell or iteration, or once per block with the block's size); every
// kBreakCheckWork units of work the point runs the yield loop and latches the break. A command
// marks the part of its work that may be given up, its computation before it changes the
// worksheet, with a `CmBreakableWork`: a break point inside it stops the command once the user
// has broken, by throwing `CmUserBreak`. The dispatcher catches it (`CmBreakCatcher`): the command
// ends there, the latch stays set and the session loop writes "* NOTE  * Cancellation by user."
// before the next statement. A command stores its results after its breakable work, so a stopped
// command leaves the worksheet as it was; break points outside breakable work (in the same
// routines called while a command stores, or from commands that do not mark their work) only yield.
// The worksheet's writers make sure of it: the first change to a variable that is not a temporary
// one (`mBeginStoring`) ends the breakable work of the running command, which then runs to its end.
#pragma once
#include "base/types.h"

#include <cstdint>

// Nonzero once a user break was seen and not yet reported.
extern INT4 g_bBreakLatched;

// Runs the yield loop once and latches the user break.
void mYieldAndCheckBreak();
// Clears the latch and the user-break flag.
void mClearBreakLatch();

// Thrown by a break point to stop the running command; only the dispatcher catches it.
struct CmUserBreak {};

// The units of work between two looks at the break: with a unit about the cost of reading one
// value (a few nanoseconds), a look every 2^16 units comes well within a millisecond.
inline constexpr int64_t kBreakCheckWork = int64_t{1} << 16;
// The units counted since the last look.
extern int64_t g_iBreakWork;

// Looks for the break now: yields, latches, and throws CmUserBreak when the break is latched
// inside breakable work under a catcher. Only while a command runs, and not inside the messages
// that the yield loop dispatches meanwhile.
void mBreakCheck();

// A break point: counts `work` units (at least 1) and looks for the break once enough were done.
inline void mBreakPoint(int64_t work = 1) {
    g_iBreakWork += work;
    if (g_iBreakWork >= kBreakCheckWork)
        mBreakCheck();
}

// Marks a command's breakable work: break points from its construction to its end (`mEnd`, or
// the end of its scope) stop the command when the user has broken (and a catcher is in place).
// Scopes may nest.
class CmBreakableWork {
public:
    CmBreakableWork();
    ~CmBreakableWork();
    CmBreakableWork(const CmBreakableWork&) = delete;
    CmBreakableWork& operator=(const CmBreakableWork&) = delete;
    // Ends the breakable work before the end of the scope: the command stores from here on.
    void mEnd();

private:
    bool active_ = true;
};

// Marks the scope in which a thrown CmUserBreak is caught (the dispatcher's run of one command).
// Breakable work outside every such scope never throws; the breakable work of an enclosing
// command does not make the work of a command run inside the scope breakable.
class CmBreakCatcher {
public:
    CmBreakCatcher();
    ~CmBreakCatcher();
    CmBreakCatcher(const CmBreakCatcher&) = delete;
    CmBreakCatcher& operator=(const CmBreakCatcher&) = delete;

private:
    INT4 savedWork_;
    bool savedStoring_;
};

// The running command begins to change the worksheet: break points no longer stop it, until it
// ends. The worksheet's writers call it.
void mBeginStoring();
// True once the running command began to change the worksheet.
bool mIsStoring();
// True while a command runs under a catcher: only then do its changes to the worksheet count.
bool mBreakCatcherActive();

// True when a break point would stop the command now (breakable work under a catcher, nothing
// stored yet).
bool mBreakCanStop();

// What a stopped command may leave half done outside the worksheet, undone by the layers that
// own it (the graph request being built and its temporary columns, the graph window being
// drawn): the dispatcher runs every cleanup, in the order added, after it caught the break.
// Adding a cleanup that is there already changes nothing.
using StoppedCommandCleanup = void (*)();
void mAddStoppedCommandCleanup(StoppedCommandCleanup cleanup);
void mRunStoppedCommandCleanups();

// Called at every look at the break, before the latch is taken (tests count the looks and raise
// the user-break flag at a chosen one); null: none.
using BreakCheckHook = void (*)();
void mSetBreakCheckHook(BreakCheckHook hook);

// The count of looks at the break since the program started (tests).
INT4 mBreakCheckCount();

// Latch and counters back to their start (engine reset; tests); the hook and the scopes stay.
void mResetUserBreak();
