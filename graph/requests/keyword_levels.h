// The nested keyword levels of graph subcommands. A graph command reads its subcommands in a
// keyword list of its own; an element subcommand (AXIS, TICK, TITLE, TEXT, LEGEND, ...) whose line
// does not end the subcommands opens a nested level of attribute sub-subcommands (TFONT after
// AXIS, for example) whose words add items to the element's open record. The level's tables are
// tried in their order and the first that holds the word takes the line, so one word (COLOR) may
// mean the line's colour in one table and the text's in another. A word of the enclosing list ends
// the level and is handed back to the enclosing reader without reading the line again; END, a
// lone period or a line ending in "." end both levels.
#pragma once
#include "base/types.h"
#include "command/subcommand_loop.h"

#include <functional>
#include <string>
#include <vector>

// One table of a nested level: packed 4-character words ("@@@@" for a word not offered here),
// their argument pattern codes, and the reader of a matched word (its position in this table,
// from 1), which adds its item to the open record or ignores the line.
struct LevelTable {
    std::string words;
    std::vector<INT4> codes;
    std::function<void(INT4 position, INT4& ignored, INT4& abort)> read;
};

// How a nested level ended.
enum class LevelEnd : INT4 {
    None,     // no level was read (the element's line ended the subcommands)
    Outer,    // a word of the enclosing list was read; its line is pending for that list
    Finished, // END, a lone period or a line ending in "." ended the subcommands
    Aborted,  // ABORT, the end of the input, or a refusal that skips the remaining subcommands
};

// Reads the sub-subcommand lines of the element whose record is open, unless the element's line
// ended the subcommands. The result is kept for the enclosing reader as well (mTakeLevelEnd).
LevelEnd mReadKeywordLevel(const std::vector<LevelTable>& tables);
// How the last nested level ended; back to None.
LevelEnd mTakeLevelEnd();
// The step of a graph command's subcommand loop after a keyword's reader: a word of the
// enclosing list that the nested level read is taken next, END or a period ends the subcommands,
// ABORT (or the reader's `abort`) stops the command with `stopped` set, otherwise the next line.
SubcommandStep mStepAfterKeyword(INT4 abort, bool& stopped);

// The tables of the attribute readers; `maxCount` limits value lists (-1 none) and mode 3 reads
// and checks a line without adding its item.
// FONT TFON COLO TCOL SIZE TSIZ ANGL PREC ALIG OFFS PLAC (items 1070-1076).
LevelTable mTextAttrTable(INT4 maxCount, INT4 mode = 2);
// TYPE COLO SIZE of lines (103-105); `kind` 1 one value, 2 one or two, else lists.
LevelTable mLineAttrTable(INT4 kind, INT4 maxCount);
// TYPE COLO SIZE of markers (100-102).
LevelTable mMarkerAttrTable(INT4 maxCount);
// TYPE COLO ETYP ECOL ESIZ of fills (110-114); `contourArea` 1 refuses the edge words.
LevelTable mFillAttrTable(INT4 kind, INT4 maxCount, INT4 contourArea = 0, INT4 mode = 2);
// TYPE COLO SIZE FONT of symbols (505-508).
LevelTable mSymbolAttrTable(INT4 maxCount);
// LABE and ROWN (107).
LevelTable mLabelAttrTable(INT4 maxCount);
// LEFT CENT RIGH when `horizontal`, ABOV BELO when `vertical` (1080-1084).
LevelTable mPlacementTable(bool horizontal, bool vertical);
// SIDE (260).
LevelTable mSideTable();
// DIRE and BASE (550, 551).
LevelTable mDirectionBaseTable(INT4 stackColumn, INT4 baseWithStack);
// STEP STRA and, when allowed, ORDE (521-523).
LevelTable mStepOrderTable(bool order);
// MEDI MEAN and, when allowed, OUTL INDI (503, 502, 504, 500).
LevelTable mStatLineTable(bool outliers);
// XYMI XYMA of the XYSAME level.
LevelTable mXYLimitsTable();
