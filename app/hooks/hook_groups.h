// The groups of hooks that mInstallLayerHooks installs, one source file each.
#pragma once

// What the services layer needs from the layers above it (output line, message collector).
void mInstallServiceHooks();
// Who listens to worksheet and variable changes (exchange links, project manager, graphs).
void mInstallWorksheetListeners();
// What the session, command and file layers need of the application shell.
void mInstallShellHooks();
// Checks that the command definitions name and that designed experiments and power provide.
void mInstallDefinitionCheckHooks();
