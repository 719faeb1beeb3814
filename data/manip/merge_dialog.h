// The Merge Worksheets dialogs' state and command text: worksheet A (current) and worksheet B
// (chosen), each with its column entries, BY columns paired by position, included columns and
// matching options, written as a MERGE command for the session.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// One column of a worksheet as the lists show it: "C4      Name" (identifier left-aligned in 8
// characters, trailing blanks removed), the column number and its name ("" when unnamed).
struct CmMergeEntry {
    std::string text;
    long column = 0;
    std::string name;
};
CmMergeEntry mMakeMergeEntry(long column, const std::string& name);

struct CmMergeSide {
    std::string title;
    std::vector<CmMergeEntry> entries;
    std::vector<CmMergeEntry> availableBy, by, excluded, included;
    bool allIncluded = true;
    bool hasBy = false;
    bool multiple = true;  // include multiple observations
    bool unmatched = true; // include unmatched observations
};
// Resets a side to its defaults over `entries`: all available for BY, all included.
void mResetMergeSide(CmMergeSide& side, const std::string& title, std::vector<CmMergeEntry> entries);

// An item list: "    By" or "    Include" and the columns (a named one in single quotes, an inner
// single quote doubled; an unnamed one by its identifier), a line continued with " &" once the
// running width reaches 80.
std::string mMergeItemList(const std::string& head, const std::vector<CmMergeEntry>& columns);

// The MERGE command text; "" when the output name or a title cannot be written into a command
// (a control character in it). Names and titles go between double quotes with inner ones doubled.
std::string mMergeCommandText(const std::string& outputName, const CmMergeSide& a, const CmMergeSide& b,
                              bool missingAsBy);

// The dialogs' state for the life of the program: A, B and whether missing values form a BY level.
struct CmMergeDialogState {
    CmMergeSide a, b;
    bool missingAsBy = false;
};
CmMergeDialogState& mMergeDialogState();

// Moves the chosen entries (indexes into `from`) to `to`, each at its place in column order.
void mMoveMergeEntries(std::vector<CmMergeEntry>& from, std::vector<CmMergeEntry>& to,
                       std::vector<int> chosen);

// Control ids of the three dialogs (templates "15001" main, "15002" Include, "15003" BY).
enum : UINT4 {
    // The labels of the lists (the two sub-dialogs use the same numbers for their own labels).
    IDC_MERGE_LABEL_AVAILABLE = 15046,
    IDC_MERGE_LABEL_BY = 15048,
    IDC_MERGE_LABEL_EXCLUDED_A = 15046,
    IDC_MERGE_LABEL_INCLUDED_A = 15047,
    IDC_MERGE_LABEL_EXCLUDED_B = 15048,
    IDC_MERGE_LABEL_INCLUDED_B = 15049,
    IDC_MERGE_TITLE_A = 15051,
    IDC_MERGE_TITLE_B = 15052,
    IDC_MERGE_WORKSHEETS = 15040,
    IDC_MERGE_BY_BUTTON = 15041,
    IDC_MERGE_INCLUDE_BUTTON = 15042,
    IDC_MERGE_OUTPUT = 15012,
    IDC_MERGE_HELP = 57670,
    IDC_MERGE_AVAILABLE_A = 15031,
    IDC_MERGE_AVAILABLE_B = 15032,
    IDC_MERGE_BY_A = 15033,
    IDC_MERGE_BY_B = 15034,
    IDC_MERGE_BY_ADD = 15009,
    IDC_MERGE_BY_REMOVE = 15044,
    IDC_MERGE_MULTIPLE_A = 15045,
    IDC_MERGE_UNMATCHED_A = 15035,
    IDC_MERGE_MULTIPLE_B = 15025,
    IDC_MERGE_UNMATCHED_B = 15037,
    IDC_MERGE_MISSING = 15036,
    IDC_MERGE_EXCLUDED_A = 15031,
    IDC_MERGE_INCLUDED_A = 15028,
    IDC_MERGE_EXCLUDED_B = 15032,
    IDC_MERGE_INCLUDED_B = 15030,
    IDC_MERGE_INCLUDE_A_ONE = 15010, // then ">>", "<", "<<"; B from 15014
    IDC_MERGE_INCLUDE_B_ONE = 15014,
};
inline constexpr UINT4 kMergeResetCommand = 10000;

// Manip > Merge Worksheets: refuses fewer than two worksheets with data (message 287), else runs
// the dialog and, when it is accepted, queues the MERGE command in slot 2 and sets the pending
// switch. The dialog's result (IDOK when accepted; 0 when it did not open).
int mOpenMergeDialog();
