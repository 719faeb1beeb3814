// The graph commands that deal with graph files and output devices: the GSAV subcommand (each
// graph of a command saved as a graph file or a picture), writing that file when a graph is
// finished, the GSAVE command (save open graphs), GVIEW (show a graph file), GPRINT (print a graph file or
// the newest graph), GPAUSE and the pause after each graph, and GEXP and HARDCOPY, which this version answers
// with a note.
#pragma once
#include "base/types.h"

#include <string>

// What GSAV asked for, read when each graph of the command is finished.
struct GraphSaveSettings {
    INT4 nameGiven = 0;
    std::string name; // as given (at most 260 characters)
    INT4 format = 1;  // EGraphFileFormat
    INT4 replace = 0; // 0 not given, 2 REPLACE, 3 NOREPLACE; cleared after each file
    INT4 archiving = 0;
    // After GSAV's own sub-subcommand lines: 1 when they ended the command's subcommand lines,
    // 0 when the enclosing list reads on; -1 when GSAV read no lines of its own.
    INT4 subcommandsOver = -1;
};
extern GraphSaveSettings g_GraphSaveSettings;
// The graphics pause: 0 none, -1 wait for the user, else seconds (0 to 1800).
extern INT4 g_GraphicsPause;

// GSAV "file" with the sub-subcommands NOREPLACE, REPLACE, JPEG, PNGB, PNGC, PNGH, TIFB, TIFC,
// BMPB, BMPC, BMPH. In LAYOUT mode it is refused with an error line.
void mReadGsaveSubcmd(INT4& ignored, INT4& abort);
// After GSAV: 1 when its sub-subcommand lines ended the command's subcommand lines, 0 when the
// enclosing list reads on, -1 when GSAV read no lines of its own.
INT4 mGsaveEndedSubcommands();
// Writes the graph just finished in the GSAV format (a numbered file for each graph of a
// command that draws several).
void mArchiveGraphFile();
// The pause after a graph (interactive sessions only).
void mPauseAfterGraph();

// GSAVE ["file" [K]] as a command: saves the graph drawn last (or the K drawn last, numbered in
// the order they were drawn) as a graph file, or as the picture a format word or the name's
// extension asks for; the same format and replace words as the subcommand.
void mReadGsaveCommand();
void mExecGsaveCommand();

void mReadGviewCommand();
void mExecGviewCommand();
void mReadGprintCommand();
void mExecGprintCommand();
void mExecGpauseCommand();
void mExecGexportCommand();
void mExecHardcopyCommand();

// The GSAV, pause and file-writing steps of the graph layout.
void mInstallGraphFileSteps();
// Back to the start (tests and the engine reset).
void mResetGraphFileCommands();
