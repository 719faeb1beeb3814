// Pieces that the readers and executors of the clustering commands share: the argument checks,
// the subcommand reading with its error recovery, the brief level, the title and the note lines.
#pragma once
#include "base/types.h"
#include "command/subcommand_loop.h"
#include "stats/cluster/cluster_core.h"

#include <vector>

// Reads a clustering command's arguments, two or more columns (into `columns`) or one matrix
// (messages 8 and 11), then its subcommand lines when the line asks for them. False when the
// command has failed (the error queued).
bool mReadClusterCommand(std::vector<INT4>& columns, INT4& matrix, const char* words, const INT4* codes,
                         INT4 count, INT4 maxLines, SubcommandStep (*take)(SubcommandLine&));
// The settings that the subcommands common to both hierarchical clustering commands set.
struct ClusterTreeSettings {
    INT4 linkage = LINK_SINGLE;
    INT4 finalCount = 1;
    double level = kNoSimilarityLevel;
    INT4 brief = 0;
    bool dendrogram = false;
    INT4 storeMatrix = 0;
};
// Takes a subcommand common to both hierarchical clustering commands: one of the seven linkage
// words (in a row from `firstLinkage`) or CUT, NUMB, BRIE, DEND and DMAT (in a row from
// `firstCommon`). False when the line's keyword is none of them; otherwise `step` is the step to
// take.
bool mTakeClusterTreeKeyword(const SubcommandLine& line, INT4 firstLinkage, INT4 firstCommon,
                             ClusterTreeSettings& settings, SubcommandStep& step);
// The first argument of a subcommand as an integer (its value rounded to the nearest).
INT4 mClusterIntegerArgument();
// A BRIE subcommand: the level, clamped to 0..6, made the command's level.
INT4 mTakeClusterBriefLevel();
// "Wrong number of final clusters specified" or "Similarity level must be less than 100".
bool mCheckFinalCount(INT4 finalCount, double level, INT4 m);
// The command's title from the columns' names or the matrix's name, written at once.
void mSetClusterTitle(INT4 templateId, const std::vector<INT4>& columns, INT4 matrix);
// True when `cells` eight-byte values of scratch space fit in the free part of the cell store;
// otherwise message 29 is queued (the store bounds the largest problem a command takes on).
bool mClusterWorkFits(double cells);
// Two plain note lines.
void mPutClusterNote(const char* first, const char* second);
