// The session's functions that the graph document library finds by name at each call.
#pragma once

void mRegisterSessionExports();
