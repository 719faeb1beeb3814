// The graph-level subcommands that every graph command shares: their keyword table (with the
// keywords a graph's context disables), the actions of the keywords that set per-graph settings,
// the frame element keywords that write their records, and the text attribute sub-subcommands
// that add items to the open element record.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CellStore;

inline constexpr INT4 kGraphKeywordCount = 30;
// The table in its order: four-letter words and their argument pattern codes.
extern const char kGraphKeywordWords[kGraphKeywordCount][5];
extern const INT4 kGraphKeywordCodes[kGraphKeywordCount];
enum : INT4 {
    GKEY_FRAME = 1,
    GKEY_NOFRAME,
    GKEY_AXIS,
    GKEY_TICK,
    GKEY_GRID,
    GKEY_REFERENCE,
    GKEY_TEXT,
    GKEY_TITLE,
    GKEY_FOOTNOTE,
    GKEY_MARKER,
    GKEY_LINE,
    GKEY_POLYGON,
    GKEY_OVERLAY,
    GKEY_NOOVERLAY,
    GKEY_SAME,
    GKEY_ASPECT,
    GKEY_FIGURE,
    GKEY_DATA,
    GKEY_LEGEND,
    GKEY_NOLEGEND,
    GKEY_MARGIN,
    GKEY_MINIMUM,
    GKEY_MIN,
    GKEY_MAXIMUM,
    GKEY_MAX,
    GKEY_GSAVE,
    GKEY_TRANSPOSE,
    GKEY_WTITLE,
    GKEY_SCAN,
    GKEY_SCFR
};

// The per-graph switches the graph-level keywords set.
struct GraphKeywordSettings {
    INT4 frameDefaultsOff = 0, frameOff = 0;
    INT4 sharedAxes = 0; // bit 1 direction 1, bit 2 direction 2
    INT4 scan = 0, scfr = 0;
};
extern GraphKeywordSettings g_GraphKeywordSettings;
// 1 while a response trace plot is drawn (its context disables keywords).
extern INT4 g_TracePlotMode;

// The table as the graph's context leaves it: disabled keywords become "@@@@" with the code -1.
void mGraphKeywordTable(std::vector<std::string>& words, std::vector<INT4>& codes);
// Runs the keyword at `position` (1..30) of the subcommand line just read. Returns 1 when the
// keyword was handled here, 0 when it belongs to an element reader not handled here.
INT4 mApplyGraphKeyword(const INT4& position, INT4& ignored, INT4& abort, CellStore& store);

// Text attribute sub-subcommands: FONT TFON COLO TCOL SIZE TSIZ ANGL PREC ALIG OFFS PLAC.
inline constexpr INT4 kTextAttrCount = 11;
extern const char kTextAttrWords[kTextAttrCount][5];
extern const INT4 kTextAttrCodes[kTextAttrCount];
// Reads the text attribute at `position` (1..11) into an item of the open record; mode 3 only
// checks. `maxCount` limits the value lists.
void mReadTextAttrItem(const INT4& position, const INT4& mode, const INT4& maxCount, INT4& ignored,
                       INT4& abort, CellStore& store);
// h 1 becomes -1 and -1 becomes 1; v 1 becomes -2 and -1 becomes 2.
void mPlacementToAlignment(INT4& h, INT4& v);
