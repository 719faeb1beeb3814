// The notices that the worksheet data model sends to the project manager's views. They go out
// only while the project manager exists; the count of notices sent is kept for inspection.
#pragma once
#include "base/types.h"

// The project manager's views refresh their folders (update hint 15).
void mProjManRefreshFolders();
// Update hints sent since the last reset, by hint number.
INT4 mProjManHintCount(INT4 hint);
void mProjManResetHintCounts();
// Whether the project manager exists (its document is open).
bool mProjManExists();
void mProjManSetExists(bool exists);
