// The notices that the project manager's views get of the worksheet data model's changes. They
// go out only while the project manager exists; the count of notices sent is kept for
// inspection.
#pragma once
#include "base/types.h"

class CmWorksheet;
class CmWorkSpace;
struct CmChangeNotice;

// The project manager's listener of the worksheet change notices: passes each notice it has a
// hint for to the function below that sends it.
void mProjManOnChangeNotice(const CmChangeNotice& notice, void* context);

// The project manager's views refresh their folders (update hint 15).
void mProjManRefreshFolders();
// The same when only values the folders list changed (a constant's): what the tree shows is
// refreshed, the panes are not told.
void mProjManRefreshFolderValues();
// A worksheet was added (hint 4) or is about to be removed (hint 5; sent before it is destroyed).
void mProjManNotifyWorksheetAdded(const CmWorksheet& worksheet);
void mProjManNotifyWorksheetRemoved(const CmWorksheet& worksheet);
// A worksheet's title changed (hint 6, then hint 7).
void mProjManNotifyWorksheetRenamed(const CmWorksheet& worksheet);
// A worksheet's description or file name changed (hint 7).
void mProjManNotifyWorksheetEdited(const CmWorksheet& worksheet);
// A worksheet's design changed (hint 17): its Design item is rebuilt.
void mProjManNotifyWorksheetChanged(const CmWorksheet& worksheet);
// Every worksheet's Design item is checked against its design (hint 17 without a worksheet): a
// design a command stored, or removed, shows there. The windows ask for it at each wait.
void mProjManRecheckDesigns();
// Another worksheet became current (hint 8).
void mProjManNotifyCurrentWorksheet(const CmWorksheet* previous, const CmWorksheet* current);
// The graphs (hint 12), the history (13), the session (14) or the related documents (18) changed.
void mProjManNotifyGraphsChanged();
void mProjManNotifyHistoryChanged();
void mProjManNotifySessionChanged();
void mProjManNotifyRelatedDocsChanged();
// Open label and text editors of the project manager end before anything is saved (hint 11).
void mProjManCommitEdits();
// The project's name (hint 9) or its folder or description texts (hint 10) changed.
void mProjManNotifyProjectNameChanged(const CmWorkSpace& project);
void mProjManNotifyProjectDescriptionChanged(const CmWorkSpace& project);
// Gives the project file (files/workspace/projman_hooks.h, below the project manager) what it keeps
// of the project manager and what it tells it. Installed with the layer hooks.
void mInstallProjManHooks();
// Update hints sent since the last reset, by hint number.
INT4 mProjManHintCount(INT4 hint);
void mProjManResetHintCounts();
// Whether the project manager exists (its document is open).
bool mProjManExists();
void mProjManSetExists(bool exists);
