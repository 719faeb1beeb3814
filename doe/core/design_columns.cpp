#include "doe/core/design_columns.h"

#include "doe/core/custom_design_record.h"
#include "doe/core/design_command_text.h"

void mUseCustomDesignColumns(const CmDOEObj& doe, CmDesignBlock& design) {
    if (!doe.mHasCustomDesign())
        return;
    const CmCustomDesign custom = mDecodeCustomBlock(doe.customBlock);
    design.customFactorColumns = custom.factorColumns;
    design.customStdOrderColumn = custom.stdOrderColumn;
    design.customRunOrderColumn = custom.runOrderColumn;
    design.customPointTypeColumn = custom.pointTypeColumn;
    design.customBlocksColumn = custom.blocksColumn;
    design.customProcessVarColumns = custom.processVarColumns;
    design.customAmountColumn = custom.amountColumn;
    design.customProportions = custom.kind == 2 && custom.proportions;
}

bool mHasCustomColumns(const CmDesignBlock& d) {
    return !d.customFactorColumns.empty();
}

INT4 mStdOrderColumn(const CmDesignBlock& d) {
    return mHasCustomColumns(d) ? d.customStdOrderColumn : kStdOrderColumn;
}

INT4 mRunOrderColumn(const CmDesignBlock& d) {
    return mHasCustomColumns(d) ? d.customRunOrderColumn : kRunOrderColumn;
}

INT4 mPointTypeColumn(const CmDesignBlock& d) {
    if (mHasCustomColumns(d))
        return d.customPointTypeColumn;
    const bool twoLevel =
        d.type == DESIGN_FF_FULL || d.type == DESIGN_FF_FRACTIONAL || d.type == DESIGN_PLACKETT_BURMAN;
    return twoLevel || mDesignFamily(d.type) == DESIGN_FAMILY_MIXTURE ? kPointTypeColumn : 0;
}

INT4 mBlocksColumn(const CmDesignBlock& d) {
    return mHasCustomColumns(d) ? d.customBlocksColumn : mDesignBlocksColumn(d);
}

INT4 mFactorColumn(const CmDesignBlock& d, INT4 i) {
    const auto& custom = d.customFactorColumns;
    if (i >= 0 && static_cast<std::size_t>(i) < custom.size())
        return custom[static_cast<std::size_t>(i)];
    return mDesignFirstFactorColumn(d) + i;
}

MixtureParameterColumns mMixtureParameterColumns(const CmDOEObj& doe, const CmDesignBlock& d) {
    MixtureParameterColumns c;
    if (doe.mHasCustomDesign()) {
        const CmCustomDesign custom = mDecodeCustomBlock(doe.customBlock);
        c.totals = custom.totalsColumn;
        c.lower = custom.lowerColumn;
        c.upper = custom.upperColumn;
        c.linear = custom.linearColumns;
        return c;
    }
    const INT4 afterComponents = mDesignFirstFactorColumn(d) + static_cast<INT4>(d.factors.size());
    c.totals = !d.processVariables.empty()  ? afterComponents + static_cast<INT4>(d.processVariables.size())
               : d.mixtureTotals.size() > 1 ? afterComponents + 1
                                            : afterComponents;
    c.lower = c.totals + 1;
    c.upper = c.lower + 1;
    for (std::size_t j = 0; j < d.constraints.size(); ++j)
        c.linear.push_back(c.upper + 1 + static_cast<INT4>(j));
    return c;
}
