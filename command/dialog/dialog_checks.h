// The checks of a whole generated dialog before its command is written: every text box, the
// cross-field rules of the record, and for the command's new variables a block of unused
// variables and a name suffix no existing variable has. Also the generator session that holds
// the tables these checks read while a dialog is open.
#pragma once
#include "base/types.h"
#include "command/dialog/dialog_record.h"

#include <string>

// Where a failed check points: the box to show, the element to focus and the characters to
// select (length 0x7FFF: to the end of the text).
struct CmDialogFocus {
    int box = 0;
    int element = -1;
    int selStart = 0;
    int selLength = 0;
};

// The three checks in order; 0 when all pass, -1 when one failed (its message was shown). The
// generator's element state (mIsElementActive, mGetElementText) must be set up for `record`.
INT2 mCheckDialogEntries(const CmDialogRecord& record, CmDialogFocus& focus, bool finalCheck);
// Checks every active, checkable text box into the item table; 0 or the failing code.
int mCheckAllTextBoxes(const CmDialogRecord& record, CmDialogFocus& focus, bool finalCheck);
// The cross-field rules: 0 or the code 49 to 58, with the rule's message.
int mCheckRelations(const CmDialogRecord& record, int& elementP, int& elementQ, std::string& message);
// 0, -1 (no free name suffix) or -2 (no free block of variables).
INT2 mReserveStorageNames(const CmDialogRecord& record);
// The first text box of the first group of box 0, its whole text selected.
void mFindFirstTextBox(const CmDialogRecord& record, CmDialogFocus& focus);
// The box whose element range holds `element` (0 when none does).
int mBoxOfElement(const CmDialogRecord& record, int element);

// A free run of `count` numbers up to `limit` in the usage map of `kind` (2, 3, 4): after the
// highest used number when it fits there, else in the lowest gap large enough.
bool mFindFreeRun(int count, int limit, int kind, int& first);
// For callers outside dialogs: kind 2 constants (up to 997), 3 columns, 4 matrices.
bool mFindFreeVariableBlock(int count, int variableKind, int& first);

// The new-variable state of the generation: the next number of a kind's reserved block (taken
// by each Name entry) and the common suffix of the stem names.
int mTakeNewVariable(int kind);
int mStemSuffix();

// Opens and closes the tables of a dialog run (the current worksheet's names and usage).
bool mBeginGeneratorSession(int dialog);
void mEndGeneratorSession(int dialog, bool save);
