// The mixture design commands SCDesign (simplex centroid), SLDesign (simplex lattice) and
// EVDesign (extreme vertices): each a reader that scans the command and its subcommands and an
// executor that generates the points, augments and expands them (centroid, axial points,
// replicates, several totals, process variables), converts them into the requested units, puts
// them in random order, prints the summary and stores the requested columns.
#pragma once
#include "base/types.h"

void mParseSCDesign(INT4&);
void mExecSCDesign(INT4&);
void mParseSLDesign(INT4&);
void mExecSLDesign(INT4&);
void mParseEVDesign(INT4&);
void mExecEVDesign(INT4&);
