// Whether the engine may be restarted.
#pragma once

// True when a restart may go on; false while the current graph is in layout mode.
bool mConfirmEngineRestart();
