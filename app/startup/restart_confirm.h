// Whether the engine may be restarted, as the shell's graph state says (the worksheet layer asks
// through its restart hooks).
#pragma once

// True when a restart may go on; false while the current graph is in layout mode.
bool mConfirmEngineRestart();
