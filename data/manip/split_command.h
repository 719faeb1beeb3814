// The SPLIT command: one new worksheet per group of rows of the BY columns.
#pragma once

class CDLCommandBase;

bool mExecSplit(CDLCommandBase* command);
