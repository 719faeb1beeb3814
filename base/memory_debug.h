// Memory statistics hooks of debugging builds. This build keeps no statistics: they do nothing.
#pragma once

class CmString;

void debugDumpMemoryStatistics(CmString& report);
void debugDumpMemoryStatus(const CmString& title);
void debugSetMemoryCheckpoint();
