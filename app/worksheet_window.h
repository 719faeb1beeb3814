// Creation of the worksheet window by the application shell.
#pragma once

// Creates or shows the worksheet window; returns the window, or null when none can be made
// (always, until the shell has windows).
void* mCreateDeditWindow();
