// MTITLE: one line of text written into the session as an echoed command line, with an optional
// display attribute, and copied to the output file when one is in use.
#pragma once

class CDLCommandBase;

bool mExecMacroTitle(CDLCommandBase* command);
