// The state of one argument check: the definition, the user argument, the arguments bound so
// far in the phase, and the worksheet variable obtained for the argument.
#pragma once
#include "base/printf_format.h"
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_definitions.h"

#include <initializer_list>
#include <vector>

class CDLUserArgument;
class CmVariable;
class KsxMessage;

struct CDLArgCheck {
    const CDLArgDef& def;
    CDLUserArgument& argument;
    std::vector<CDLCommandArg>& bound;
    bool input;
    INT4 report;
    KsxMessage& collector;

    CmVariable* variable = nullptr;
    bool isNumeric = true;
    bool isNew = false;
    bool isDefined = false;
    bool made = false;

    // The variable for the argument (obtained once); false when there is none.
    bool mObtain();
    // Checked as input: an input definition, or one that writes into its variable.
    bool mCheckedAsInput() const { return input || def.bWrite != 0; }
    // Reports message `id` by the report mode; always false.
    bool mFail(UINT4 id, std::initializer_list<zul::FormatArg> args = {});
    bool mFailAtOnce(UINT4 id, std::initializer_list<zul::FormatArg> args = {});
    // Gives back a variable made for this check.
    void mDiscardMade();
};

// Gives back a variable bound for a command: one use of a staged output, nothing for a
// temporary copy (discarded with the outputs), the object itself when the command made it.
void mCDLReleaseVariable(CmVariable* variable, bool owned);
// Data type of a variable: 1 numeric, 2 date/time, 3 text.
INT4 mCDLDataType(const CmVariable& variable);
