// The hand-over of the host context to the graph document library at start-up, and its release
// at shut-down.
#pragma once

// Makes the cursor stack the graph library pushes its cursors on, registers the library's entry
// "mGEThunkInit" under its name and hands the library the context through the graph engine's
// start-up step: the library then has the preference store (every graph preference is loaded from
// it), the main accelerator table and the graph document template.
void mHandGraphLibraryContext();
// Takes the context back (before the preference store closes) and frees the cursor stack.
void mReleaseGraphLibraryContext();
