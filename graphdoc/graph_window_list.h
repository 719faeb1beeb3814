// The open graph windows as the library manages them: closing one or all of them (asking first
// when the user wants it), the limit on open graphs with its auto-close marks, the graphics
// pause, and the graph under construction, which a command is still drawing.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

class CmGraphDoc;

namespace ged {

// The preference "MaxGraphCt".
INT4 mGetMaximumGraphCt();

// The graph a command is drawing (null when none); it is left out of what the user may close.
void mSetGraphUnderConstruction(CmGraphDoc* doc);
CmGraphDoc* mGraphUnderConstruction();
// Whether at least one finished graph is open.
bool mAnyGraphsToClose();

// Closes one document: its kit segment is deleted, the close is counted and the document freed.
// The kit is reset when enough closes left no graph open.
void mCloseGraphDocument(CmGraphDoc* doc, bool countClose);
// Asks before closing every graph: "Close all graphs?" when `ask` and the preference
// "ConfirmCloseAll" want it, then about saving those that "PromptBeforeClose" names. False when
// the user cancelled.
bool mOKToCloseAllGraphs(bool ask);
// Closes every graph from the newest to the oldest; false (nothing closed) when `askFirst` and
// the user refused.
bool mDiscardAllGraphWindows(bool countCloses, bool askFirst, bool askEach);

// Whether the graph may go, asking first whether to save it when the preference
// "PromptBeforeClose" wants it (0: a graph never saved or edited, 1: an edited graph, 2: never)
// and a person can answer. `removing` chooses the question: the graph leaves the project, or its
// changes would be lost. Yes saves it (asking again when it was not saved as a graph file), No
// lets it go unsaved, Cancel keeps it (false). Once answered Yes or No, the graph's own close
// does not ask again.
bool mOKToDiscardGraph(CmGraphDoc* doc, bool removing);
// The question of a graph's own close: a graph that was shown, while the program is not
// exiting and the graph may still ask, asks (`mOKToDiscardGraph` with true). False when the
// user kept it.
bool mMayCloseGraph(CmGraphDoc* doc);
// A graph's own close: nothing (false) when the user keeps it (mMayCloseGraph), else the
// document is closed as mCloseGraphDocument does and the result is true.
bool mOnCloseDocument(CmGraphDoc* doc, bool countClose);

// Before a new graph window: while "MaxGraphCt" or more graphs are open, closes the oldest
// (preference "WhenTooManyGraphs" 1) or all (2) when they carry the auto-close mark, else asks
// the user through the "too many graphs" dialog. False when the user could not be asked (no
// dialog can be answered, or the dialog ended without the user): the new graph then opens above
// the limit.
bool mEnforceGraphLimit();
// The graphics pause flag: true while the library waits for the user.
bool mInGraphicsPauseMode();
// Every open graph gets the auto-close mark.
void mMarkGraphsAutoClose();

// Sets the never-saved flag of the graph at `position` (every graph for -1); false when there is
// no such graph (none open for -1).
bool mSetGraphDirtyPos(INT4 position, bool flag);

// Whether `message` belongs to the open "too many graphs" dialog (its window or one of its
// controls); such a message is dispatched to it here and the result is true.
bool mNonmodalMsgMessage(const host::Message& message);
// The display palette of a graph window when the window is activated: displays are true colour,
// so no palette needs realising and the result is 0 (no colours changed).
INT4 mDoQueryNewPalette(host::WindowId window);
// A message box with the memory figures: physical memory and swap (available / total), the free
// space the library sees, the bytes the graphics kit holds (allocated and in use alike) and the
// preference "MinRealMemoryRequired" in bytes. `flag` is not used.
void mGraphicsShowMemory(bool flag);

// The library's window state back to its start (tests).
void mResetGraphWindowList();

} // namespace ged
