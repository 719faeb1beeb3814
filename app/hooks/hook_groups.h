// The groups of hooks that mInstallLayerHooks installs, one source file each.
#pragma once

// What the services layer needs from the layers above it (the output line's variable names).
void mInstallServiceHooks();
// Who listens to worksheet and variable changes (exchange links, project manager, graphs), and
// what a restart of the engine asks of the session and the shell.
void mInstallWorksheetListeners();
// What the session, command and file layers need of the application shell (the input wait loop,
// the project's saved state seen by the history list, the print abort window).
void mInstallShellHooks();
// Checks that the command definitions name and that designed experiments and power provide.
void mInstallDefinitionCheckHooks();
// What the macro executor needs of the calculation language (its IF, ELSEIF and WHILE conditions).
void mInstallMacroHooks();
// The graph layout's steps that the graph request records provide, and the graph documents'
// side of the session's graph sections.
void mInstallGraphHooks();
// Where the response-surface regression stores its results and draws its residual graphs.
void mInstallRsRegressHooks();
