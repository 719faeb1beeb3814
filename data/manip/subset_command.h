// The SUBSET command: the rows chosen by a condition, by brushing or by row numbers (or all rows
// but those) of the current worksheet's columns copied into a new worksheet.
#pragma once

class CDLCommandBase;

bool mSubsetCommand(CDLCommandBase* command);
