// Start-up wiring of the layers. A lower layer never includes a higher one: what it needs from
// above (writing a line to the session, telling the exchange links that a column changed,
// asking the shell whether the program closes) it reaches through a hook or a listener list that
// it declares itself. This routine installs every such hook and listener; the program calls it
// at start-up and the engine reset calls it again. Installing twice changes nothing.
#pragma once

void mInstallLayerHooks();
