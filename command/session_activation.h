// How the engine brings the session window forward (restored when minimised, made the active
// window) when an error is shown, a command file is cancelled or a command reads lines: the
// application shell installs it with its windows. Without one nothing happens.
#pragma once

void mSetSessionWindowActivator(void (*activate)());
