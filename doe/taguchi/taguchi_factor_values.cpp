#include "doe/taguchi/taguchi_factor_values.h"

#include "base/cmstring.h"
#include "base/missing_value.h"
#include "worksheet/grouping.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <algorithm>

namespace taguchi {

bool mReadFactorValues(CmWorksheet& worksheet, INT4 column, FactorValues& out) {
    out = FactorValues();
    CmVariable* v = worksheet.mFindVariable(column, COLUMN_VARIABLE);
    if (v == nullptr || !v->mIsInUse())
        return false;
    const INT4 rows = v->cmVarData.mGetRowCt();
    if (v->cmVarData.mGeteDataType() != TEXT_DATA) {
        INT4 count = 0;
        v->cmVarData.mCopyNumericValues(1, count, out.values);
        out.values.resize(static_cast<std::size_t>(std::max<INT4>(count, 0)));
        return true;
    }
    out.text = true;
    std::vector<INT4> all(static_cast<std::size_t>(std::max<INT4>(rows, 0)));
    for (INT4 r = 1; r <= rows; ++r)
        all[static_cast<std::size_t>(r - 1)] = r;
    CmGroupColumn levels;
    levels.mLoadValues(v, all, false);
    // The blank text is no level: the levels after it move down by one.
    INT4 blank = -1;
    for (INT4 k = 0; k < levels.mGetValueCt(); ++k) {
        std::string name = levels.mGetTextValue(k).str();
        if (name.find_first_not_of(' ') == std::string::npos)
            blank = k;
        else
            out.names.push_back(std::move(name));
    }
    for (INT4 r = 1; r <= rows; ++r) {
        const INT4 k = levels.mGetValueIndex(r);
        if (k == SEL_XINT || k == blank)
            out.values.push_back(kMissingValue);
        else
            out.values.push_back(static_cast<double>(blank >= 0 && k > blank ? k : k + 1));
    }
    return true;
}

INT4 mTextLevelNumber(const FactorValues& factor, const std::string& text) {
    const auto at = std::find(factor.names.begin(), factor.names.end(), text);
    return at == factor.names.end() ? 0 : static_cast<INT4>(at - factor.names.begin()) + 1;
}

} // namespace taguchi
