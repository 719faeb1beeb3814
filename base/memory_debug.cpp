#include "base/memory_debug.h"

void debugDumpMemoryStatistics(CmString&) {}
void debugDumpMemoryStatus(const CmString&) {}
void debugSetMemoryCheckpoint() {}
