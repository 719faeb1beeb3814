// The MERGE command: joins two open worksheets into a new one, side by side or matched by BY
// columns as a full outer join.
#pragma once

class CDLCommandBase;

bool mExecMerge(CDLCommandBase* command);
// Called after each WORKSHEET subcommand is read: makes the worksheet of that title current so
// that the columns of its BY and INCLUDE subcommands are that worksheet's. Always true.
bool mMergeWrkshtSwap(CDLCommandBase* subcommand, CDLCommandBase* command);
// Registers mMergeWrkshtSwap under its name for the command definitions.
void mRegisterMergeDefinitionHooks();
