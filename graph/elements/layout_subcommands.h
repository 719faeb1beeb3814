// LAYOUT's subcommands: the annotation subcommands of the page (TEXT, TITLE, FOOTNOTE, MARKER,
// LINE, POLYGON and WTITLE, read as the graph commands read them), GSAV and ASPECT. The
// annotation records are drawn onto the layout's page when LAYOUT runs, and stay in the picture
// beside the figures that follow until ENDLAYOUT finishes it.
#pragma once
#include "base/types.h"

class CellStore;

inline constexpr INT4 kAnnotationKeywordCount = 7;
// TEXT TITL FOOT MARK LINE POLY WTIT and their argument pattern codes.
extern const char kAnnotationKeywordWords[kAnnotationKeywordCount][5];
extern const INT4 kAnnotationKeywordCodes[kAnnotationKeywordCount];

// Reads the annotation subcommand at `position` (1..7) of the table with the reader of the
// graph-level keyword of the same word; a position outside the table falls back to TEXT.
void mReadAnnotationSubcommand(const INT4& position, INT4& ignored, INT4& abort, CellStore& store);
// Starts LAYOUT's records and reads its subcommand lines. 1 when ABORT or a refusal stopped
// the command.
INT4 mReadLayoutSubcommands();
// The page's annotation records drawn onto the picture; then the records are given up.
void mDrawLayoutAnnotation();
// Forgets the records of a layout (the engine reset).
void mResetLayoutSubcommands();
