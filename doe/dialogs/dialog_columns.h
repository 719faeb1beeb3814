// A worksheet's columns as the design dialogs see them, and the run count of its design.
#pragma once

#include "base/types.h"
#include "doe/core/analysis_command_text.h"
#include "doe/core/dialog_filters.h"
#include "doe/dialogs/modal_dialog.h"

#include <functional>
#include <string>
#include <vector>

class CmWorksheet;
class CmVariable;
struct CmDesignBlock;

// A response column offered or typed: its number, its name (empty without one), and the reason the
// column cannot serve (0 accepted; REFUSE_... of dialog_filters).
struct ResponseColumnFacts {
    std::function<INT4(const std::string&)> numberOfName; // 0: no such column
    std::function<std::string(INT4)> displayName;         // the column's name, else "Cn"
    std::function<INT4(INT4)> refusal;                    // 0: the column may be a response
    INT4 lastColumn = 0;                                  // the last column in use
    INT4 runs = 0;                                        // the design's run count
};

// The message that refuses a typed response (or covariate) column for the REFUSE_ reason
// `reason`; its arguments are the column as typed and the design's run count.
UINT4 mResponseRefusalMessage(INT4 reason);

// The message that refuses a misplaced dash of a typed list of columns (a VarListDashFault of
// dialog_filters, found with mVarListDashFault); its argument is the item the fault names. 0 when
// the dashes are well placed.
UINT4 mVarListDashMessage(INT4 fault);

struct CmDialogColumns {
    CmWorksheet& worksheet;

    // The column C<n> when it is in use, else null.
    CmVariable* column(INT4 n) const;
    // The highest column number in use, 0 when none is.
    INT4 lastColumn() const;
    // The number of the column a typed name (quoted or not) names, 0 when it names none.
    INT4 numberOfName(const std::string& typed) const;
    // The column's name, or "C<n>" when it has none.
    std::string displayName(INT4 n) const;
    // What the dialog filters need to know of column C<n> (`constant` false) or stored constant
    // K<n>; a variable not in use reads as not in use.
    DialogVariableFacts facts(INT4 n, bool constant) const;
    // Why C<n> may not be a numeric column of a design of `runs` rows (a REFUSE_ reason), 0 when
    // it may: in use, numeric or date/time, not all missing, of the design's run count; the
    // caller decides on the design's own columns.
    INT4 numericColumnRefusal(INT4 n, INT4 runs, const CmDesignBlock& design) const;
    // The entries of a variable list: each column in use from `lowest` on that passes the filter
    // (`flags`, the row count, the exclusions, the design of `context`) and that `keepColumn`, when
    // given, keeps; then each stored constant whose kind the flags allow (all of them when they
    // allow no constant kind: none).
    std::vector<CmVarListItem> listItems(INT4 flags, INT4 requiredRows, INT4 lowest,
                                         const DialogDesignContext& context,
                                         const std::vector<INT4>* excluded = nullptr,
                                         const std::function<bool(INT4)>& keepColumn = {}) const;
    // The response columns as a dialog offers them, C<n> refused for the reason `refusal` gives,
    // for a design of `runs` rows. The facts read these columns while they are used.
    ResponseColumnFacts responseFacts(std::function<INT4(INT4)> refusal, INT4 runs) const;
    // The first n of a storage name prefix for which prefix+n to prefix+(n+count-1) name no
    // variable of the worksheet (column, stored constant or matrix).
    INT4 freeNameSuffix(const std::string& prefix, INT4 count) const;
    // The first of `count` free columns: after the last column in use, or, when the block would
    // reach C3999 from there, in the first gap of that many between columns in use; 0 when the
    // block does not fit below C4001.
    INT4 freeColumns(INT4 count) const;
    // The first of `count` free matrices in the same way (M1 to M100); 0 when they do not fit.
    INT4 freeMatrices(INT4 count) const;
    // What an analysis command text needs of these columns: which names are variables', the
    // first free suffix of a storage name prefix, and the first column and matrix after the last
    // ones in use.
    AnalysisTextContext analysisTextContext() const;
    // The same with room for the results the analysis stores: false, with nothing to build, after
    // the box of message 7302 or 7303 when their columns or matrices are not free.
    bool analysisTextContext(const CmDesignAnalysis& analysis, AnalysisTextContext& context) const;
};

// The design's run count: the rows of the standard order column when the design's columns are
// stored there (a modified design has more rows than its record computes), else the record's.
INT4 mStoredRunCount(const CmWorksheet& worksheet, const CmDesignBlock& design);
