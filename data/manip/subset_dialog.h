// The Subset Worksheet dialog's command text and remembered settings: the new worksheet's name,
// include or exclude, and the rows by a condition, by brushing or by row numbers (with the
// columns to take when they differ in length), written as a SUBSET command for the session.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

enum : int { SUBSET_ROWS_MATCHING = 1, SUBSET_ROWS_BRUSHED = 2, SUBSET_ROWS_NUMBERED = 3 };

// Message boxes of the dialog's refusals.
enum : UINT4 {
    SUBSET_NEEDS_CONDITION = 6079,
    SUBSET_NEEDS_ROWS = 6080,
    SUBSET_NAME_TOO_LONG = 6089,
    SUBSET_CONDITION_TOO_LONG = 6092,
};

// What the dialog remembers from one OK to the next opening (reset at program start, by the
// session restart and by the dialog's Reset Defaults).
struct CmSubsetSettings {
    std::string condition;
    std::string rows;
    bool include = true;
    int mode = SUBSET_ROWS_MATCHING;
};
CmSubsetSettings& mSubsetSettings();
void mResetSubsetSettings();

// The entries of one OK.
struct CmSubsetChoice {
    std::string name;      // the new worksheet's name ("" for none)
    std::string condition; // mode 1
    std::string rows;      // mode 3
    std::string columns;   // mode 3 with columns of unequal length: the chosen columns
    bool include = true;
    int mode = SUBSET_ROWS_MATCHING;
};

// Lengthens every run of an odd number of double quotes by one, so that the text can stand
// between double quotes.
std::string mEvenQuoteRuns(const std::string& text);

// Whether SUBSET or MERGE takes `name` whole from the Name line its dialog writes: the line, each
// double quote written twice, must fit a command line of 160 characters (a longer line is refused
// and the command would run under its default name); the commands take a typed name whole.
bool mNameFitsCommand(const std::string& name);

// Whether the Where line the dialog writes for `condition` (trimmed, line breaks as blanks, each
// run of double quotes made even) fits a command line of 160 characters.
bool mConditionFitsCommand(const std::string& condition);

// The SUBSET command text of `choice`. "" with `failed` set to the message to show when the
// condition (6079) or the row numbers (6080) are missing, the condition (6092) or the name
// (6089) does not fit the command, or to 1 when the name cannot be written into a command (it holds a control
// character). Line breaks in the condition and the row
// numbers become blanks, so no part of either can start a line of its own.
std::string mSubsetCommandText(const CmSubsetChoice& choice, UINT4& failed);

// The column chooser's items: a column in use as "C%-7lu%-12.12s  %1d" (number, label, rows), and
// the list the chosen items give: the first word of each, separated by blanks.
std::string mSubsetColumnItem(long column, const std::string& label, long rows);
std::string mSubsetColumnList(const std::vector<std::string>& chosen);
// The row count an item ends with.
long mSubsetItemRows(const std::string& item);

// Control ids of the Subset Worksheet dialog ("SUBSETCHOOSE") and its column chooser
// ("SUBSETROWS").
enum : UINT4 {
    IDC_SUBSET_ROWS_GROUP = 6072,
    IDC_SUBSET_NAME = 6074,
    IDC_SUBSET_INCLUDE = 6075,
    IDC_SUBSET_EXCLUDE = 6076,
    IDC_SUBSET_MATCHING = 6077,
    IDC_SUBSET_BRUSHED = 6078,
    IDC_SUBSET_NUMBERED = 6079,
    IDC_SUBSET_CONDITION_BUTTON = 6080,
    IDC_SUBSET_CONDITION = 6081,
    IDC_SUBSET_ROW_NUMBERS = 6082,
    IDC_SUBSET_HELP = 9,
    IDC_SUBSET_CHOSEN = 6062,
    IDC_SUBSET_AVAILABLE = 6064,
    IDC_SUBSET_MOVE_ONE = 6057,
    IDC_SUBSET_MOVE_ALL = 6058,
    IDC_SUBSET_BACK_ONE = 6059,
    IDC_SUBSET_BACK_ALL = 6060,
    IDC_SUBSET_CONDITION_EDIT = 6004,
};
inline constexpr UINT4 kSubsetResetCommand = 10000;

// Manip > Subset Worksheet: refuses a worksheet without data (message 538, result 2), else runs
// the dialog and, when it is accepted with a command, queues the command in slot 2 and sets the
// pending switch. The dialog's result (IDOK when accepted).
int mRunSubsetDialog();
