// The readers of the annotation and region subcommands of graph commands: TEXT, TITLE and
// FOOTNOTE, MARKER, LINE and POLYGON, the FIGURE, DATA and LEGEND regions and the OVERLAY level.
// Each reads the subcommand's own arguments into one record of the command's record area, then
// the element's attribute sub-subcommands (a nested keyword level) as items of that record.
#pragma once
#include "base/types.h"

class CellStore;

// TEXT x y 'text' (record 45), or TEXT of three columns x, y and a text column: one record per
// row, the attributes given once copied to every row's record.
void mReadTextElement(INT4& ignored, INT4& abort, CellStore& store);
// TITLE (code 34) and FOOTNOTE (36) with one text; LEFT, CENTER and RIGHT place it.
void mReadTitleFootnote(const INT4& code, INT4& ignored, INT4& abort, CellStore& store);
// MARKER (42), LINE (43) and POLYGON (44): x and y lists, given pairwise or as two columns.
void mReadMarkerElement(INT4& ignored, INT4& abort, CellStore& store);
void mReadLineElement(INT4& ignored, INT4& abort, CellStore& store);
void mReadPolygonElement(INT4& ignored, INT4& abort, CellStore& store);
// FIGURE (17), DATA (18) and LEGEND (19): x1 x2 y1 y2 or the region's default; CLIP and NOCLIP.
void mReadRegionElement(const INT4& code, INT4& ignored, INT4& abort, CellStore& store);
// OVERLAY takes no sub-subcommands: a level of its own that only hands outer words back.
void mReadOverlayLevel(INT4& ignored, INT4& abort);

// The most points of a polygon.
inline constexpr INT4 kMaxPolygonPoints = 1800;
