#include "doe/taguchi/taguchi_level_cells.h"

#include "base/cmstring.h"
#include "doe/core/dialog_filters.h"
#include "doe/dialogs/dialog_columns.h"
#include "messages/message_ids.h"
#include "worksheet/name_manager.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <cmath>
#include <cstdlib>

namespace {

UINT4 columnMessage(INT4 cause) {
    switch (cause) {
    case REFUSE_COLUMN_KIND:
        return MSG_TG_LEVEL_COLUMN_KIND;
    case REFUSE_ROWS:
        return MSG_TG_LEVEL_COLUMN_LENGTH;
    case REFUSE_ALL_MISSING:
        return MSG_TG_LEVEL_COLUMN_MISSING;
    case REFUSE_NOT_IN_USE:
        return MSG_TG_LEVEL_COLUMN_EMPTY;
    default:
        return MSG_TG_LEVEL_COLUMN_INVALID;
    }
}

UINT4 constantMessage(INT4 cause) {
    switch (cause) {
    case REFUSE_CONSTANT_KIND:
        return MSG_TG_LEVEL_CONSTANT_KIND;
    case REFUSE_CONSTANT_MISSING:
        return MSG_TG_LEVEL_CONSTANT_MISSING;
    case REFUSE_CONSTANT_NOT_IN_USE:
        return MSG_TG_LEVEL_CONSTANT_EMPTY;
    default:
        return MSG_TG_LEVEL_CONSTANT_INVALID;
    }
}

bool isTextFactor(CmWorksheet& worksheet, const CmTaguchiFactorRec& f) {
    const CmVariable* v = worksheet.mFindVariable(f.m_i4Column, COLUMN_VARIABLE);
    return v != nullptr && v->mIsInUse() && v->cmVarData.mGeteDataType() == TEXT_DATA;
}

} // namespace

TaguchiLevelRefusal mCheckTaguchiLevelCells(CmWorksheet& worksheet,
                                            const std::vector<CmTaguchiFactorRec>& factors,
                                            const std::vector<std::string>& cells, bool coded) {
    const CmDialogColumns columns{worksheet};
    INT4 kind = 0, rows = 0;
    for (std::size_t i = 0; i < cells.size() && i < factors.size(); ++i) {
        TaguchiLevelRefusal refused;
        refused.row = static_cast<INT4>(i);
        auto refuse = [&refused](UINT4 message, INT4 number = 0) {
            refused.message = message;
            refused.number = number;
            return refused;
        };
        if (cells[i].empty())
            return refuse(MSG_TG_LEVELS_BLANK);
        std::string name = cells[i];
        if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
            name = name.substr(1, name.size() - 2);
        // The variable: C or K with its number, or a name in use.
        INT4 thisKind = 0, number = 0;
        const bool lettered = name.size() > 1 &&
                              (name[0] == 'C' || name[0] == 'c' || name[0] == 'K' || name[0] == 'k') &&
                              name.find_first_not_of("0123456789", 1) == std::string::npos;
        if (lettered) {
            thisKind = (name[0] == 'C' || name[0] == 'c') ? COLUMN_VARIABLE : CONSTANT_VARIABLE;
            const INT4 highest = thisKind == COLUMN_VARIABLE ? 4000 : 1000;
            number = name.size() <= 6 ? std::atoi(name.c_str() + 1) : highest + 1;
            if (number < 1 || number > highest)
                return refuse(thisKind == COLUMN_VARIABLE ? MSG_TG_INVALID_COLUMN_NAME
                                                          : MSG_TG_INVALID_CONSTANT_NAME);
        } else {
            CmVariableId holder;
            if (worksheet.mGetLabelMgr().mIsNameFree(CmString(name.c_str()), CmVariableId(), holder))
                return refuse(MSG_TG_NO_SUCH_VARIABLE);
            if (holder.mGeteVariable() != COLUMN_VARIABLE && holder.mGeteVariable() != CONSTANT_VARIABLE)
                return refuse(MSG_TG_COLUMN_OR_CONSTANT);
            thisKind = holder.mGeteVariable();
            number = holder.mGetNumber();
        }
        if (kind != 0 && thisKind != kind)
            return refuse(kind == COLUMN_VARIABLE ? MSG_TG_COLUMN_NAME : MSG_TG_CONSTANT_NAME);
        kind = thisKind;
        // Its kind of data: numbers for level numbers and numeric factors, text for a text
        // factor's level texts; date/time passes here and is refused with the values below.
        const CmTaguchiFactorRec& f = factors[i];
        const bool textLevels = !coded && isTextFactor(worksheet, f);
        const INT4 flags = FILTER_NOT_ALL_MISSING | FILTER_DATE_COLUMNS | FILTER_DATE_CONSTANTS |
                           (textLevels ? FILTER_TEXT_COLUMNS | FILTER_TEXT_CONSTANTS
                                       : FILTER_NUMERIC_COLUMNS | FILTER_NUMERIC_CONSTANTS);
        const bool column = thisKind == COLUMN_VARIABLE;
        const DialogVariableFacts facts = columns.facts(number, !column);
        if (column) {
            const INT4 cause =
                mCheckColumnForDialog(number, facts, flags, rows, 1, nullptr, DialogDesignContext{});
            if (cause != 0)
                return refuse(columnMessage(cause), number);
            if (rows == 0)
                rows = facts.rows;
        } else if (const INT4 cause = mCheckConstantForDialog(facts, flags); cause != 0) {
            return refuse(constantMessage(cause), number);
        }
        if (facts.kind == 4)
            return refuse(column ? MSG_TG_LEVEL_COLUMN_DATA : MSG_TG_LEVEL_CONSTANT_DATA, number);
        const CmVariable* v = worksheet.mFindVariable(number, thisKind);
        for (INT4 r = 1; r <= facts.rows; ++r) {
            INT4 level = 0;
            if (facts.kind == 2) {
                CmString t;
                v->cmVarData.mGetTextString(r, 1, t);
                level = f.mFindLevelByText(t.str());
            } else if (!v->cmVarData.mIsMissing(r, 1)) {
                const double d = v->cmVarData.mGetNumeric(r, 1);
                if (coded)
                    level =
                        d == std::floor(d) && d >= 1 && d <= f.mGetLevelCount() ? static_cast<INT4>(d) : 0;
                else
                    level = f.mFindLevelByValue(d);
            }
            if (level <= 0)
                return refuse(MSG_TG_LEVELS_DONT_MATCH);
        }
    }
    return {};
}
