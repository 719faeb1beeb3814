// The attribute sub-subcommands that follow a graph element's subcommand and add items to its
// open record: line, marker, fill and symbol attributes, labels, placement, SIDE, DIRECTION and
// BASE, STEP, STRAIGHT and ORDER, the statistic lines and the XY limits. Each reader takes the
// position of the word matched in its own table; mode 3 only checks (no item is added).
#pragma once
#include "base/missing_value.h"
#include "base/types.h"

class CellStore;

// TYPE COLO SIZE of lines (items 103-105) or markers (100-102).
void mReadLineAttrItem(const INT4& position, const INT4& mode, const INT4& maxCount, INT4& ignored,
                       INT4& abort, CellStore& store);
void mReadMarkerAttrItem(const INT4& position, const INT4& mode, const INT4& maxCount, INT4& ignored,
                         INT4& abort, CellStore& store);
// The argument pattern codes of the line attribute words for an element kind (1: one value, 2:
// one or two, else a list of numbers or columns).
void mLineAttrCodes(const INT4& kind, INT4 codes[3]);
// TYPE COLO ETYP ECOL ESIZ of fills (items 110-114); `contourArea` 1 refuses the edge words.
void mReadFillAttrItem(const INT4& position, const INT4& mode, const INT4& maxCount, const INT4& contourArea,
                       INT4& ignored, INT4& abort, CellStore& store);
// TYPE (numbers or texts, item 505) COLO SIZE FONT (506-508) of symbols.
void mReadSymbolAttrItem(const INT4& position, const INT4& mode, const INT4& maxCount, INT4& ignored,
                         INT4& abort, CellStore& store);
// LABE and ROWN: the item 107 of the labels; ROWN sets the row-names flag.
void mReadLabelAttrItem(const INT4& position, const INT4& mode, const INT4& maxCount, INT4& ignored,
                        INT4& abort, CellStore& store);
// LEFT CENT RIGH ABOV BELO: one-word items 1080 to 1084 (in this table's order: 1080, 1081, 1082,
// 1083, 1084 for the words LEFT, CENT, RIGH, ABOV, BELO).
void mReadPlacementItem(const INT4& position, const INT4& mode, CellStore& store);
void mReadSideItem(const INT4& mode, INT4& ignored, INT4& abort, CellStore& store);
// DIRE (1) and BASE (2); `stackColumn` the chart's stack column (0 none), `baseWithStack` 1 allows BASE.
void mReadDirectionBaseItem(const INT4& position, const INT4& mode, const INT4& stackColumn,
                            const INT4& baseWithStack, INT4& ignored, INT4& abort, CellStore& store);
// STEP (1), STRA (2) and ORDE (3).
void mReadStepOrderItem(const INT4& position, const INT4& mode, INT4& ignored, INT4& abort, CellStore& store);
// MEDI MEAN OUTL INDI: items 503, 502, 504, 500.
void mReadStatLineItem(const INT4& position, const INT4& mode, CellStore& store);
// XYMI (1) and XYMA (2) of the XYSAME level.
void mReadXYLimit(const INT4& position, INT4& ignored, INT4& abort);

struct XYLimits {
    double minimum = kMissingValue, maximum = kMissingValue;
    INT4 minimumSet = 0, maximumSet = 0;
    INT4 rowNames = 0; // labels from the row names (ROWN)
};
extern XYLimits g_XYLimits;
