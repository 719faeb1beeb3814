// The session commands that make a design from its design record: the Name command that names
// the design's worksheet columns, then the design command (FFDesign, PBDesign, BBDesign,
// CCDesign, FDesign, or the mixture designs' SCDesign, SLDesign and EVDesign) with its
// subcommands, in the layout every generated command follows (one subcommand per line indented
// by two blanks, each ending in ";", the last in "."; long lists continued with " &"). Also
// where a design made here keeps its columns.
#pragma once
#include "base/types.h"
#include "doe/core/design_block.h"

#include <string>

// The design's families.
enum : INT4 { DESIGN_FAMILY_FACTORIAL = 0, DESIGN_FAMILY_SURFACE = 1, DESIGN_FAMILY_MIXTURE = 2 };
INT4 mDesignFamily(INT4 type);

// The columns of a design made by this system (not a custom design): standard order 1, run
// order 2, centre-point or point-type 3, then the blocks column and the first factor column,
// which depend on the design type and the record's version tag.
inline constexpr INT4 kStdOrderColumn = 1;
inline constexpr INT4 kRunOrderColumn = 2;
inline constexpr INT4 kPointTypeColumn = 3;
INT4 mDesignBlocksColumn(const CmDesignBlock& design);
INT4 mDesignFirstFactorColumn(const CmDesignBlock& design);

struct DesignCommandTexts {
    std::string name;    // the Name command; empty when the design is not stored
    std::string command; // the design command; empty for a type not made here
};

// The texts of a design (types 0 to 8).
DesignCommandTexts mBuildDesignCommandTexts(const CmDesignBlock& design);

// Queues the texts to run as typed commands (pending command slot 2) and marks text pending;
// a central composite design with the inscribed option then holds the levels of its cube points
// and no longer the option; a mixture design's command is marked as coming from a dialog (its
// engine writes back the bounds it used) and the design's units become amounts. False for a type
// not made here.
bool mQueueDesignCommand(CmDesignBlock& design);
