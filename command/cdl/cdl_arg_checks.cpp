#include "command/cdl/cdl_arg_checks.h"

#include "host/sys/disk_names.h"

#include "base/plain_text.h"
#include "command/cdl/cdl_scanner.h"
#include "command/common_format.h"
#include "messages/message_ids.h"
#include "numeric/numeric_helpers.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"
#include "worksheet/display_format.h"
#include "worksheet/output_variables.h"
#include "worksheet/time_value.h"
#include "worksheet/var_name_syntax.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

bool isTextData(const CmVariable& variable) {
    return variable.cmVarData.mGeteDataType() == TEXT_DATA;
}

INT4 cellCount(const CmVariable& variable) {
    return variable.cmVarData.mGetSize();
}

// The message of a refused data type, by which types the list allows.
UINT4 typeMessage(const CDLColArg& part) {
    const auto allows = [&part](INT4 type) {
        return std::find(part.vi4Types.begin(), part.vi4Types.end(), type) != part.vi4Types.end();
    };
    const bool n = allows(CDL_DATA_NUMERIC), d = allows(CDL_DATA_DATETIME), t = allows(CDL_DATA_TEXT);
    const bool same = part.i4SameType == 1;
    if (n && d && t)
        return same ? 317 : 318;
    if (n && d)
        return same ? 216 : 213;
    if (n && t)
        return same ? 217 : 214;
    if (d && t)
        return same ? 218 : 215;
    if (d)
        return 183;
    if (t)
        return 194;
    return 110;
}

CmString cellText(const CmVariable& variable, INT4 row, INT4 col) {
    CmString text;
    variable.cmVarData.mGetTextString(row, col, text);
    text.mTrimTrailingBlanks();
    return text;
}
} // namespace

INT4 mCDLDataType(const CmVariable& variable) {
    if (isTextData(variable))
        return CDL_DATA_TEXT;
    return variable.mGetFormatClass() == CLASS_DATETIME ? CDL_DATA_DATETIME : CDL_DATA_NUMERIC;
}

void mCDLReleaseVariable(CmVariable* variable, bool owned) {
    if (!variable || mReleaseOutputObject(variable) || mIsOutputVariable(variable))
        return;
    if (owned)
        delete variable;
}

// ---- the check state ----

bool CDLArgCheck::mObtain() {
    if (variable)
        return true;
    bool staged = false;
    variable = argument.mGetWorksheetVariable(input, def.bPrivateCopy != 0, def.bKeepNoName != 0,
                                              def.bWrite != 0, isNumeric, isNew, isDefined, staged);
    made = variable && (isNew || mIsOutputVariable(variable));
    return variable != nullptr;
}

bool CDLArgCheck::mFail(UINT4 id, std::initializer_list<zul::FormatArg> args) {
    mQueueOrWriteMessage(collector, id, MSG_TO_SESSION, ERROR_MSG, report, args);
    return false;
}

bool CDLArgCheck::mFailAtOnce(UINT4 id, std::initializer_list<zul::FormatArg> args) {
    mQueueOrWriteMessage(collector, id, MSG_TO_SESSION, ERROR_MSG, 1, args);
    return false;
}

void CDLArgCheck::mDiscardMade() {
    if (variable && made)
        mCDLReleaseVariable(variable, true);
    variable = nullptr;
    made = false;
}

// ---- part checks ----

bool CDLConArg::mCheck(CDLArgCheck& check) const {
    if (!check.mObtain())
        return check.mFail(MSG_ILLEGAL_ARGUMENT);
    // A stored constant that the command reads (an input, or an output it modifies in place) must
    // hold a value; one that the command only writes may not exist yet. A constant that did not
    // exist comes back empty, hence undefined; the copy made of an existing constant that is to
    // be modified is new but holds that constant's value.
    if (check.argument.m_eArgType == STORED_CONST_ARG && check.mCheckedAsInput() && !check.isDefined)
        return check.mFail(MSG_UNDEFINED_CONSTANT);
    return true;
}

bool CDLColArg::mCheck(CDLArgCheck& check) const {
    if (!check.mObtain())
        return check.mFail(MSG_ILLEGAL_ARGUMENT);
    const CmVariable& column = *check.variable;
    const INT4 rows = column.cmVarData.mGetRowCt();
    const bool empty = cellCount(column) == 0;
    // one present cell is enough to know the column is not all missing
    const bool allMissing = !empty && !column.cmVarData.mHasPresentCell(true);
    const INT4 type = mCDLDataType(column);
    const bool anyType = std::find(vi4Types.begin(), vi4Types.end(), CDL_DATA_ANY) != vi4Types.end();
    if (!empty && !anyType && std::find(vi4Types.begin(), vi4Types.end(), type) == vi4Types.end())
        return check.mFail(typeMessage(*this));
    if (i4SameType == 1 && !empty && !check.bound.empty() && check.bound.front().m_pcmWorksheetVar &&
        mCDLDataType(*check.bound.front().m_pcmWorksheetVar) != type)
        return check.mFail(typeMessage(*this));
    if (!check.mCheckedAsInput())
        return true;
    if (allMissing && bAllMissingAllowed == 0)
        return check.mFail(MSG_ALL_MISSING);
    if (empty && bEmptyAllowed == 0)
        return check.mFail(MSG_NO_DATA);
    if ((bEqualLength == 1 || bEqualLengthOrEmpty == 1) && !check.bound.empty()) {
        INT4 reference = rows;
        for (const CDLCommandArg& arg : check.bound)
            if (arg.i4Kind == CDL_ARG_COLUMN && arg.m_pcmWorksheetVar &&
                arg.m_pcmWorksheetVar->cmVarData.mGetRowCt() != 0) {
                reference = arg.m_pcmWorksheetVar->cmVarData.mGetRowCt();
                break;
            }
        if (rows != reference && !(bEqualLengthOrEmpty == 1 && empty))
            return check.mFail(MSG_EQUAL_LENGTHS_REQUIRED);
    }
    return true;
}

bool CDLMatArg::mCheck(CDLArgCheck& check) const {
    if (!check.mObtain())
        return check.mFail(MSG_ILLEGAL_ARGUMENT);
    if (check.mCheckedAsInput() && cellCount(*check.variable) == 0)
        return check.mFail(MSG_NO_DATA_IN_MATRIX);
    return true;
}

bool CDLCellArg::mCheckValue(CDLArgCheck& check, double value) const {
    const auto refuse = [&check, value] {
        if (mAreNearlyEqual(value, kMissingValue, 1.0))
            return check.mFail(MSG_MISSING_DATA);
        return check.mFail(MSG_INVALID_VALUE, {mFormatWithCommonFormat(value)});
    };
    if (dMin != kMissingValue) {
        const bool low = bMinExcluded ? value > dMin : value >= dMin;
        const bool high = bMaxExcluded ? value >= dMax : value > dMax;
        if (!low || (dMax != kMissingValue && high))
            return refuse();
    }
    if (!vdAllowed.empty() && std::find(vdAllowed.begin(), vdAllowed.end(), value) == vdAllowed.end())
        return refuse();
    return true;
}

bool CDLCellArg::mCheck(CDLArgCheck& check) const {
    if (!check.input || !check.variable || cellCount(*check.variable) == 0)
        return true;
    CmVariable& variable = *check.variable;
    const bool text = isTextData(variable);
    const bool noMinimum = dMin == kMissingValue;
    if (i4CellType == CDL_CELL_TEXT && vsAllowed.empty() && noMinimum)
        return text ? true : check.mFail(MSG_VALUES_MUST_BE_TEXT);
    if (i4CellType == CDL_CELL_REAL && vdAllowed.empty() && noMinimum)
        return text ? check.mFail(MSG_VALUES_MUST_BE_REAL) : true;
    const INT4 rows = variable.cmVarData.mGetRowCt();
    const INT4 cols = std::max<INT4>(variable.cmVarData.mGetColCt(), 1);
    for (INT4 c = 1; c <= cols; ++c)
        for (INT4 r = 1; r <= rows; ++r) {
            switch (i4CellType) {
            case CDL_CELL_REAL:
            case CDL_CELL_INTEGER: {
                if (text)
                    return check.mFail(i4CellType == CDL_CELL_REAL ? MSG_VALUES_MUST_BE_REAL
                                                                   : MSG_VALUES_MUST_BE_INTEGER);
                const double v = variable.cmVarData.mGetNumeric(r, c);
                if (i4CellType == CDL_CELL_INTEGER && v != kMissingValue && v != std::trunc(v))
                    return check.mFail(MSG_VALUES_MUST_BE_INTEGER);
                // the executors read whole numbers as 32-bit integers: a larger one is refused
                // rather than taken as 2147483647 (PONE 3000000000 1500000000 showed p 0.698)
                if (i4CellType == CDL_CELL_INTEGER && v != kMissingValue && std::fabs(v) > 2147483647.0)
                    return check.mFail(MSG_INVALID_VALUE, {mFormatWithCommonFormat(v)});
                if (!mCheckValue(check, v))
                    return false;
                break;
            }
            case CDL_CELL_TEXT: {
                if (!text)
                    return check.mFail(MSG_VALUES_MUST_BE_TEXT);
                CmString value = cellText(variable, r, c);
                if (!noMinimum) {
                    if (value.GetLength() < dMin)
                        return check.mFail(MSG_TEXT_CONSTANT_TOO_SHORT);
                    if (dMax != kMissingValue && value.GetLength() > dMax)
                        return check.mFail(MSG_TEXT_CONSTANT_TOO_LONG);
                }
                if (!vsAllowed.empty()) {
                    CmString up = mUpperAscii(value.str());
                    variable.cmVarData.mSetText(r, c, up, false);
                    const bool found =
                        std::any_of(vsAllowed.begin(), vsAllowed.end(),
                                    [&up](const CmString& allowed) { return allowed.str() == up.str(); });
                    if (!found)
                        return check.mFail(MSG_INVALID_TEXT_VALUE, {value.str()});
                }
                break;
            }
            case CDL_CELL_DATETIME: {
                double v = 0;
                if (text) {
                    CmString value = cellText(variable, r, c);
                    if (mParseTimeValueF(value.c_str(), value.GetLength(), v) == 0)
                        return check.mFail(MSG_INVALID_DATETIME, {value.str()});
                } else {
                    v = variable.cmVarData.mGetNumeric(r, c);
                }
                if (!mCheckValue(check, v))
                    return false;
                break;
            }
            case CDL_CELL_VARNAME: {
                if (!text)
                    return check.mFail(MSG_VALUES_MUST_BE_TEXT);
                if (mCheckVarNameSyntaxNoSignal(cellText(variable, r, c).c_str()) == 0)
                    return check.mFail(MSG_INVALID_VARIABLE_NAME);
                break;
            }
            case CDL_CELL_EXISTING_FILE:
            case CDL_CELL_FILE_NAME: {
                if (!text)
                    return check.mFail(MSG_VALUES_MUST_BE_TEXT);
                std::string name = cellText(variable, r, c).str();
                if (i4CellType == CDL_CELL_EXISTING_FILE) {
                    if (!name.empty() && std::filesystem::path(name).extension().empty()) {
                        name += ".KSW";
                        variable.cmVarData.mSetText(r, c, name, false);
                    }
                    std::error_code error;
                    if (name.empty() || !std::filesystem::is_regular_file(host::diskPath(name), error))
                        return check.mFail(MSG_NO_SUCH_FILE_OR_DEVICE);
                } else if (name.empty() || name.find_first_of("*?\"<>|") != std::string::npos) {
                    return check.mFail(MSG_INVALID_FILE_NAME);
                }
                break;
            }
            case CDL_CELL_WORKSHEET: {
                if (!text)
                    return check.mFail(MSG_VALUES_MUST_BE_TEXT);
                // A title typed in the line is looked up whole: worksheet titles run past one text
                // cell, which holds 80 characters.
                const auto* typed = dynamic_cast<const CDLStatedConstArg*>(&check.argument);
                CmString title =
                    typed != nullptr && !typed->bIsNumber ? typed->sText : cellText(variable, r, c);
                if (typed != nullptr)
                    title.mTrimTrailingBlanks();
                const OwnerId owner = mFindWorksheetByTitle(title.c_str());
                if (owner == 0)
                    return check.mFail(MSG_NO_SUCH_WORKSHEET, {title.str()});
                mSetCurrentWorksheet(owner);
                break;
            }
            default:
                break;
            }
        }
    return true;
}

// ---- the definition ----

bool CDLArgDef::mCheckSameKind(CDLArgCheck& check, INT4 kind) const {
    if (i4SameKindRule != 2)
        return true;
    bool constants = false, columns = false, matrices = false;
    for (const CDLCommandArg& arg : check.bound) {
        constants = constants || arg.i4Kind == CDL_ARG_CONSTANT;
        columns = columns || arg.i4Kind == CDL_ARG_COLUMN;
        matrices = matrices || arg.i4Kind == CDL_ARG_MATRIX;
    }
    switch (kind) {
    case CDL_ARG_CONSTANT:
        return columns    ? check.mFail(MSG_MIXED_ARGUMENT_KINDS)
               : matrices ? check.mFail(MSG_CONSTANTS_OR_MATRICES)
                          : true;
    case CDL_ARG_COLUMN:
        return constants  ? check.mFail(MSG_MIXED_ARGUMENT_KINDS)
               : matrices ? check.mFail(MSG_COLUMNS_OR_MATRICES)
                          : true;
    default:
        return columns     ? check.mFail(MSG_MIXED_ARGUMENT_KINDS)
               : constants ? check.mFail(MSG_CONSTANTS_OR_COLUMNS)
                           : true;
    }
}

namespace {
// Appends a passed constant to the column that gathers this definition's constants. The column
// is the last bound argument when an earlier constant started it; `started` tells whether this
// call made it. False (message 195) when text and numbers would mix.
bool gather(CDLArgCheck& check, CmVariable*& target, bool& started) {
    started = false;
    target = nullptr;
    if (!check.bound.empty()) {
        const CDLCommandArg& last = check.bound.back();
        CmVariable* var = last.m_pcmWorksheetVar;
        if (last.i4Kind == CDL_ARG_COLUMN && var && !var->cmVarId.mGetAttached() && !mIsOutputVariable(var))
            target = var;
    }
    if (!target) {
        target = new CmColumnVariable(0, 0);
        started = true;
    }
    CmVariableData& data = target->cmVarData;
    const INT4 rows = data.mGetRowCt();
    const bool empty = cellCount(*target) == 0;
    const bool text = isTextData(*check.variable);
    if (!empty && isTextData(*target) != text) {
        if (started)
            delete target;
        target = nullptr;
        return check.mFail(MSG_MIXED_CONSTANTS);
    }
    if (text) {
        std::vector<CmString> values;
        for (INT4 r = 1; r <= rows; ++r)
            values.push_back(cellText(*target, r, 1));
        values.push_back(cellText(*check.variable, 1, 1));
        INT4 width = 1;
        for (const CmString& v : values)
            width = std::max<INT4>(width, v.GetLength());
        data.mFreeBuffers();
        data.mSetTextValues(rows + 1, 1, values.data(), width, false);
    } else {
        std::vector<double> values;
        for (INT4 r = 1; r <= rows; ++r)
            values.push_back(data.mGetNumeric(r, 1));
        values.push_back(check.variable->cmVarData.mGetNumeric(1, 1));
        data.mFreeBuffers();
        data.mSetNumericVector(rows + 1, 1, values, false);
    }
    return true;
}

std::unique_ptr<CmVariable> defaultConstant(const CDLArgDef& def) {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    auto constant = std::make_unique<CmConstantVariable>(0, worksheet ? worksheet->mGetOwner() : 0);
    constant->cmVarData.mFreeBuffers();
    if (def.i4DefaultKind == CDL_DEFAULT_NUMBER) {
        constant->cmVarData.mSetNumericValues(1, 1, &def.dDefault, false);
        constant->mSetFormatKind(CLASS_FIXED);
    } else {
        constant->cmVarData.mSetTextValues(1, 1, &def.sDefault, std::max<INT4>(def.sDefault.GetLength(), 1),
                                           false);
        constant->mSetFormatKind(CLASS_TEXT);
    }
    return constant;
}
} // namespace

bool CDLArgDef::mCheckArgument(INT4 report, INT4& taken, CDLUserArgument& argument,
                               std::vector<CDLCommandArg>& bound, bool& full, bool input,
                               KsxMessage& collector, bool& kindAccepted, bool& variableMade) const {
    kindAccepted = variableMade = false;
    full = u2MaxCount <= bound.size() + 1;
    CDLArgCheck check{*this, argument, bound, input, report, collector};
    bool passed = false;
    INT4 boundKind = CDL_ARG_CONSTANT;
    switch (argument.m_eArgType) {
    case STATED_CONST_ARG:
    case STORED_CONST_ARG:
        if (!conPart) {
            check.mFail(colPart && matPart ? MSG_COLUMN_OR_MATRIX_EXPECTED
                        : colPart          ? MSG_COLUMN_EXPECTED
                        : matPart          ? MSG_MATRIX_EXPECTED
                                           : MSG_ILLEGAL_ARGUMENT);
            break;
        }
        kindAccepted = true;
        passed = conPart->mCheck(check) && (!cellPart || cellPart->mCheck(check));
        break;
    case COLUMN_ARG:
        boundKind = CDL_ARG_COLUMN;
        if (!colPart) {
            check.mFail(conPart && matPart ? MSG_CONSTANT_OR_MATRIX_EXPECTED
                        : conPart          ? MSG_CONSTANT_EXPECTED
                        : matPart          ? MSG_MATRIX_EXPECTED
                                           : MSG_ILLEGAL_ARGUMENT);
            break;
        }
        kindAccepted = true;
        passed = colPart->mCheck(check) && (!cellPart || cellPart->mCheck(check));
        break;
    case MATRIX_ARG:
        boundKind = CDL_ARG_MATRIX;
        if (!matPart) {
            check.mFail(conPart && colPart ? MSG_CONSTANT_OR_COLUMN_EXPECTED
                        : conPart          ? MSG_CONSTANT_EXPECTED
                        : colPart          ? MSG_COLUMN_EXPECTED
                                           : MSG_ILLEGAL_ARGUMENT);
            break;
        }
        kindAccepted = true;
        passed = matPart->mCheck(check) && (!cellPart || cellPart->mCheck(check));
        break;
    default:
        check.mFail(MSG_ILLEGAL_ARGUMENT);
        break;
    }
    if (!passed)
        check.mDiscardMade();

    // Constants of a collecting definition become the rows of one column.
    CmVariable* gathered = nullptr;
    bool started = false;
    const bool collecting = passed && bCollect != 0 && boundKind == CDL_ARG_CONSTANT;
    if (collecting) {
        passed = gather(check, gathered, started);
        check.mDiscardMade();
        if (passed) {
            check.variable = gathered;
            check.made = started;
            boundKind = CDL_ARG_COLUMN;
        }
    }

    if (!passed && taken == 0 && (i4DefaultKind == CDL_DEFAULT_NUMBER || i4DefaultKind == CDL_DEFAULT_TEXT) &&
        conPart) {
        bound.emplace_back(CDL_ARG_CONSTANT, defaultConstant(*this).release(), true);
        return false;
    }
    if (passed && !mCheckSameKind(check, boundKind))
        passed = false;
    if (passed && bMissingAllowed == 0 && check.variable) {
        INT4 present = 0, missing = 0;
        check.variable->cmVarData.mCountMissing(present, missing, true);
        if (missing > 0)
            passed = check.mFail(MSG_MISSING_DATA);
    }
    if (passed && input && bRepeatsAllowed == 0 && check.variable && check.variable->cmVarId.mGetAttached()) {
        for (const CDLCommandArg& arg : bound)
            if (arg.m_pcmWorksheetVar == check.variable) {
                CmString text;
                check.variable->mFormatName(31, text, NAME_KIND_NUMBER, 0);
                text.mTrimLeadingAndTrailingBlanks();
                passed = check.mFailAtOnce(MSG_REPEATED_INPUT, {text.str()});
                break;
            }
    }
    if (!passed) {
        if (!collecting || started)
            check.mDiscardMade();
        return false;
    }
    variableMade = check.made;
    if (!collecting || started)
        bound.emplace_back(boundKind, check.variable, check.made);
    if (const auto* typed = dynamic_cast<const CDLStatedConstArg*>(&argument);
        !collecting && typed != nullptr && !typed->bIsNumber) {
        bound.back().bTyped = true;
        bound.back().sTypedText = typed->sText;
    }
    return true;
}

bool CDLArgDef::mCheckCount(INT4 n, const std::vector<CDLCommandArg>& bound, bool& tooFew,
                            bool& countedValues) const {
    tooFew = countedValues = false;
    INT4 count = n;
    if (bCollect == 1 && !bound.empty()) {
        bool allConstants = true;
        for (INT4 i = 1; i <= n && allConstants; ++i)
            allConstants = mGetArgKind(i) == ARG_NUMBER || mGetArgKind(i) == ARG_CONSTANT;
        if (!allConstants) {
            countedValues = true;
            if (n > 1)
                return false;
            count = bound.front().m_pcmWorksheetVar ? cellCount(*bound.front().m_pcmWorksheetVar) : 0;
        }
    }
    if (count < u2MinCount) {
        tooFew = true;
        return false;
    }
    return count <= u2MaxCount;
}
