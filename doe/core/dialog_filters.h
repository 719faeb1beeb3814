// Which worksheet columns and constants a design dialog may offer in its lists (with the reason
// for a refusal, which the dialog turns into its message), whether a column belongs to the
// current design, and the parsing of a typed variable list into variable numbers.
#pragma once
#include "base/types.h"
#include "doe/core/analysis_command_text.h"
#include "doe/core/design_block.h"
#include "worksheet/doe_obj.h"

#include <functional>
#include <string>
#include <vector>

// Filter flags.
enum : INT4 {
    FILTER_NUMERIC_COLUMNS = 0x1,
    FILTER_TEXT_COLUMNS = 0x2,
    FILTER_DATE_COLUMNS = 0x4,
    FILTER_NUMERIC_CONSTANTS = 0x8,
    FILTER_TEXT_CONSTANTS = 0x10,
    FILTER_DATE_CONSTANTS = 0x20,
    FILTER_NOT_ALL_MISSING = 0x40,
    FILTER_NOT_FACTORS = 0x80,
    FILTER_NOT_RESPONSES = 0x100,
    FILTER_NOT_CUSTOM_FACTORS = 0x200,
    FILTER_ONLY_FITTED_RESPONSES = 0x400,
    FILTER_NOT_CUSTOM_STRUCTURE = 0x800,
    FILTER_NOT_PROCESS_VARIABLES = 0x1000,
    FILTER_NOT_AMOUNT = 0x2000,
    FILTER_NOT_CUSTOM_PROCESS_VARIABLES = 0x4000,
    FILTER_NOT_CUSTOM_AMOUNT = 0x8000,
};

// Refusal reasons (0: accepted).
enum : INT4 {
    REFUSE_COLUMN_KIND = 1,
    REFUSE_ROWS = 2,
    REFUSE_ALL_MISSING = 3,
    REFUSE_DESIGN_COLUMN = 4,
    REFUSE_RESPONSE = 5,
    REFUSE_NOT_IN_USE = 6,
    REFUSE_NOT_FITTED = 7,
    REFUSE_AMOUNT = 8,
    REFUSE_PROCESS_VARIABLE = 9,
    REFUSE_CONSTANT_KIND = 10,
    REFUSE_CONSTANT_MISSING = 11,
    REFUSE_CONSTANT_NOT_IN_USE = 12,
    REFUSE_EXCLUDED = 13,
    REFUSE_HIDDEN = 14,
};

// What the filter needs to know of a column or constant.
struct DialogVariableFacts {
    bool inUse = true;
    bool hidden = false;
    INT4 kind = 1; // 1 numeric, 2 text, 4 date/time
    INT4 rows = 0;
    bool allMissing = false;
};

// The design the dialog works on (a design made here: not a custom design).
struct DialogDesignContext {
    const CmDesignBlock* design = nullptr;
    const CmDesignAnalysis* analysis = nullptr;
    const CmDOEFittedModels* factorialModels = nullptr;
    bool showAllColumns = false; // the preference of showing hidden columns in dialogs
};

// True when the column is one of the design's columns (order, blocks, centre points, factors).
bool mIsDesignColumn(const CmDesignBlock& design, INT4 column);
INT4 mCheckColumnForDialog(INT4 column, const DialogVariableFacts& facts, INT4 flags, INT4 requiredRows,
                           INT4 firstAllowed, const std::vector<INT4>* exclusions,
                           const DialogDesignContext& context);
INT4 mCheckConstantForDialog(const DialogVariableFacts& facts, INT4 flags);

// The variable numbers of a typed list: names (quoted names may hold blanks and dashes) looked up
// with `numberOfName` (0 when it names none, then the number after the first character is taken:
// C12 gives 12); a dash between two items gives every number between them in ascending order, and a
// range's last item may begin the next range (C1-C3-C5 gives 1 to 5).
std::vector<INT4> mParseVarList(const std::string& text,
                                const std::function<INT4(const std::string&)>& numberOfName);
// A misplaced dash of a typed variable list: a dash right after a completed range (C1-C3-C5), or a
// dash with no item before or after it (C1-, - C3, C1--C3).
enum VarListDashFault : INT4 { DASH_WELL_PLACED = 0, DASH_AFTER_RANGE = 1, DASH_WITHOUT_ITEM = 2 };
// The first misplaced dash of `text` (items read as mParseVarList reads them) and the item a
// message names it by: the range's last item, or the dash joined to the item beside it.
INT4 mVarListDashFault(const std::string& text, std::string& item);
// The same list with, for each number, the text a message names that variable by: the item as
// typed (a name stays a name; an item longer than 15 characters is cut to its first 12 and
// "..."), or "C%d" for each column of a dash range.
std::vector<INT4> mParseVarList(const std::string& text,
                                const std::function<INT4(const std::string&)>& numberOfName,
                                std::vector<std::string>& shown);
