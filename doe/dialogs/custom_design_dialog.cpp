#include "doe/dialogs/custom_design_dialog.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "command/common_format.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_dialog_checks.h"
#include "doe/core/design_matrix.h"
#include "doe/core/design_state.h"
#include "doe/core/design_utilities.h"
#include "doe/core/dialog_filters.h"
#include "doe/core/fitted_models.h"
#include "doe/core/mixture_analysis.h"
#include "doe/core/mixture_write_back.h"
#include "doe/core/record_fields.h"
#include "doe/dialogs/analyze_factorial_dialog.h"
#include "doe/dialogs/custom_mixture_checks.h"
#include "doe/dialogs/dialog_columns.h"
#include "doe/dialogs/mixture_design_dialog.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/grouping.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

// Offsets of the analysis record that the custom design sets.
enum : std::size_t {
    ANALYSIS_CODED = 8,
    ANALYSIS_PROCESS_CODED = 4332,
};

using namespace doe_record;

std::string message(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    return mDialogMessageText(id, args);
}

// The dialog a field check left its message to, while a field is read as it loses the focus: the
// message is shown once the focus change is over (0: shown at once).
host::WindowId s_deferTo = 0;

struct DeferMessages {
    explicit DeferMessages(host::WindowId dialog) { s_deferTo = dialog; }
    ~DeferMessages() { s_deferTo = 0; }
    DeferMessages(const DeferMessages&) = delete;
    DeferMessages& operator=(const DeferMessages&) = delete;
};

bool failText(const std::string& text) {
    if (s_deferTo != 0)
        mPostPendingMessage(s_deferTo, text);
    else
        mMessageBox(text.c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
    return false;
}

bool fail(UINT4 id, std::initializer_list<zul::FormatArg> args = {}) {
    return failText(message(id, args));
}

bool isNumber(const std::string& typed, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(typed.c_str(), &end);
    return !typed.empty() && *end == '\0' && errno != ERANGE && std::isfinite(value);
}

// One worksheet column as the checks read it.
struct ColumnData {
    bool inUse = false, text = false;
    INT4 rows = 0;
    std::string name;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    std::vector<std::string> order; // a text column's distinct non-empty values in value order
};

ColumnData readColumn(INT4 n) {
    ColumnData c;
    CmWorksheet* w = mGetCurrentWorksheet();
    const CmVariable* v =
        w != nullptr && n >= 1 && n <= 4000 ? w->mFindVariable(n, COLUMN_VARIABLE) : nullptr;
    if (v == nullptr || !v->mIsInUse())
        return c;
    c.inUse = true;
    c.name = v->mGetName(false).str();
    c.text = v->cmVarData.mGeteDataType() == TEXT_DATA;
    c.rows = v->cmVarData.mGetRowCt();
    for (INT4 r = 1; r <= c.rows; ++r) {
        if (c.text) {
            CmString t;
            v->cmVarData.mGetTextString(r, 1, t);
            c.texts.push_back(mTrimmed(t.str(), " \t"));
        } else {
            c.numbers.push_back(v->cmVarData.mIsMissing(r, 1) ? kMissingValue
                                                              : v->cmVarData.mGetNumeric(r, 1));
        }
    }
    if (c.text) {
        std::vector<std::string> distinct;
        for (const std::string& t : c.texts)
            if (!t.empty() && std::find(distinct.begin(), distinct.end(), t) == distinct.end())
                distinct.push_back(t);
        if (v->cmVarData.mGetValueOrder() == ORDER_USER) {
            std::vector<CmString> listed;
            INT4 count = 0, width = 0;
            v->cmVarData.mGetTextOrder(listed, count, width);
            for (const CmString& s : listed)
                if (std::find(distinct.begin(), distinct.end(), s.str()) != distinct.end())
                    c.order.push_back(s.str());
            for (const std::string& t : distinct)
                if (std::find(c.order.begin(), c.order.end(), t) == c.order.end())
                    c.order.push_back(t);
        } else if (v->cmVarData.mGetValueOrder() == ORDER_WORKSHEET) {
            c.order = distinct;
        } else {
            c.order = distinct;
            std::sort(c.order.begin(), c.order.end());
        }
    }
    return c;
}

bool present(double x) {
    return x != kMissingValue && std::isfinite(x);
}

void minMax(const ColumnData& c, double& low, double& high) {
    low = high = kMissingValue;
    bool any = false;
    for (double x : c.numbers)
        if (present(x)) {
            low = any ? std::min(low, x) : x;
            high = any ? std::max(high, x) : x;
            any = true;
        }
}

INT4 numberOfName(const std::string& typed) {
    CmWorksheet* w = mGetCurrentWorksheet();
    if (w == nullptr)
        return 0;
    std::string name = typed;
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
        name = name.substr(1, name.size() - 2);
    CmVariableId holder;
    if (w->mGetLabelMgr().mIsNameFree(CmString(name.c_str()), CmVariableId(), holder))
        return 0;
    return holder.mGeteVariable() == COLUMN_VARIABLE ? holder.mGetNumber() : 0;
}

bool nameTaken(const std::string& name) {
    return numberOfName(name) != 0;
}

// The column kinds a field accepts.
enum : INT4 { KIND_NUMERIC = 1, KIND_TEXT = 2 };

// The columns typed into a field, each checked: in use, of an accepted kind, of `rows` rows when
// not 0, not all missing, not one of `excluded`; at most `most` columns. False after the message.
bool parseColumns(const std::string& text, INT4 kinds, INT4 rows, INT4 most,
                  const std::vector<INT4>& excluded, std::vector<INT4>& out,
                  const std::string& prefix = std::string()) {
    out.clear();
    std::string unknown;
    if (const INT4 dash = mVarListDashFault(text, unknown))
        return failText(prefix + message(mVarListDashMessage(dash), {unknown}));
    const std::vector<INT4> columns = mParseVarList(text, [&unknown](const std::string& name) {
        const INT4 n = numberOfName(name);
        if (n == 0 && unknown.empty() && !(name.size() > 1 && (name[0] == 'C' || name[0] == 'c')))
            unknown = name;
        return n;
    });
    if (!unknown.empty())
        return failText(prefix + message(MSG_CUS_NO_COLUMN, {unknown}));
    if (static_cast<INT4>(columns.size()) > most)
        return failText(prefix + message(MSG_CUS_MAX_COLUMNS, {most}));
    for (INT4 c : columns) {
        const ColumnData d = readColumn(c);
        const std::string shown = !d.name.empty() ? d.name : "C" + std::to_string(c);
        if (std::find(out.begin(), out.end(), c) != out.end())
            return failText(prefix + message(MSG_CUS_USED_TWICE, {shown}));
        if (c < 1 || c > 4000 || !d.inUse)
            return failText(prefix + message(MSG_CUS_EMPTY, {shown}));
        if ((d.text ? KIND_TEXT : KIND_NUMERIC) & ~kinds)
            return failText(prefix + message(MSG_CUS_NOT_NUMERIC, {shown}));
        if (rows != 0 && d.rows != rows)
            return failText(prefix + message(MSG_CUS_WRONG_LENGTH, {shown}));
        const bool allMissing = d.text ? std::all_of(d.texts.begin(), d.texts.end(),
                                                     [](const std::string& t) { return t.empty(); })
                                       : std::none_of(d.numbers.begin(), d.numbers.end(), present);
        if (allMissing)
            return failText(prefix + message(MSG_CUS_ALL_MISSING, {shown}));
        if (std::find(excluded.begin(), excluded.end(), c) != excluded.end())
            return failText(prefix + message(MSG_CUS_IS_FACTOR, {shown}));
        out.push_back(c);
    }
    return true;
}

std::vector<INT4> factorColumns(const CustomDesignWork& work) {
    return work.custom.factorColumns;
}

bool isTwoLevelFactorial(const CmDesignBlock& d) {
    return d.type == DESIGN_FF_FULL;
}

// The design types whose design has a centre-point column.
bool hasCentreColumn(const CmDesignBlock& d) {
    return d.type == DESIGN_FF_FULL || mDesignFamily(d.type) == DESIGN_FAMILY_MIXTURE;
}

// A named column of the Designs page checked again at OK of the dialog.
bool checkNamed(INT4 column, const std::string& text, INT4 kinds, const CustomDesignWork& work,
                UINT4 failure) {
    if (column == 0)
        return true;
    std::vector<INT4> out;
    const std::string typed = !text.empty() ? text : "C" + std::to_string(column);
    return parseColumns(typed, kinds, 0, 1, factorColumns(work), out, message(failure));
}

bool centreValuesValid(INT4 column) {
    const ColumnData c = readColumn(column);
    for (double x : c.numbers)
        if (!present(x) || (x != 0.0 && x != 1.0))
            return false;
    return true;
}

bool blockCountValid(INT4 column) {
    CmGrouping grouping;
    if (mCheckBlockCount(column, 0, MSG_TO_BOX, grouping))
        return true;
    // The check queues its message for a box: shown now, while the page stays open.
    mFlushMessagesKeepState();
    return false;
}

// The first column not in use from C1 on; 0 when none.
INT4 firstFreeColumn(const std::vector<INT4>& taken) {
    for (INT4 c = 1; c <= 4000; ++c)
        if (!readColumn(c).inUse && std::find(taken.begin(), taken.end(), c) == taken.end())
            return c;
    return 0;
}

std::string freeName(UINT4 plainId) {
    const std::string plain = message(plainId);
    if (!nameTaken(plain))
        return plain;
    for (INT4 k = 1;; ++k)
        if (!nameTaken(plain + std::to_string(k)))
            return plain + std::to_string(k);
}

// A new numeric column of `values` named `name`; its number, 0 after the message.
INT4 newColumn(UINT4 nameId, const std::vector<double>& values, std::string& name) {
    const INT4 c = firstFreeColumn({});
    name = freeName(nameId);
    CmWorksheet* w = mGetCurrentWorksheet();
    if (c == 0 || w == nullptr || !mStoreDesignColumn(c, values)) {
        fail(MSG_DOE_MODIFY_DESIGN_FAILED);
        return 0;
    }
    w->mSetVarLabel(COLUMN_VARIABLE, c, CmString(name.c_str()), false, false);
    return c;
}

// A new numeric column named `plain` followed by `number` (none when 0), or that name with the
// first free number after it when taken; its number, 0 after the message.
INT4 newNumberedColumn(UINT4 plainId, INT4 number, const std::vector<double>& values) {
    std::string name = message(plainId) + (number == 0 ? std::string() : std::to_string(number));
    if (nameTaken(name))
        for (INT4 k = 1;; ++k)
            if (!nameTaken(name + std::to_string(k))) {
                name += std::to_string(k);
                break;
            }
    const INT4 c = firstFreeColumn({});
    CmWorksheet* w = mGetCurrentWorksheet();
    if (c == 0 || w == nullptr || !mStoreDesignColumn(c, values)) {
        fail(MSG_DOE_MODIFY_DESIGN_FAILED);
        return 0;
    }
    w->mSetVarLabel(COLUMN_VARIABLE, c, CmString(name.c_str()), false, false);
    return c;
}

// Coded data of a process variable are -1 and +1; any other data are in natural units.
bool codedData(const std::vector<INT4>& columns) {
    for (INT4 column : columns) {
        const ColumnData c = readColumn(column);
        double low = 0, high = 0;
        minMax(c, low, high);
        if (c.text || !present(low) || !mIsNearlyEqual(low, -1.0) || !mIsNearlyEqual(high, 1.0))
            return false;
    }
    return true;
}

std::string levelText(const CmDesignFactor& f, bool high) {
    if (f.text)
        return high ? f.highText : f.lowText;
    return mTrimmed(mFormatWithCommonFormat(high ? f.high : f.low), " \t").substr(0, 15);
}

using dlg::label;

using dlg::enable;

std::string fieldText(host::WindowId d, uint32_t id) {
    return CmDlgEdit(d, id).mText();
}

void okCancel(host::WindowId d) {
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
}

// The variable list's entries: the columns in use of the given kinds that are not all missing,
// of `rows` rows (any length when 0), leaving out the excluded ones.
std::vector<CmVarListItem> columnItems(INT4 kinds, INT4 rows, const std::vector<INT4>& excluded) {
    std::vector<CmVarListItem> items;
    CmWorksheet* w = mGetCurrentWorksheet();
    if (w == nullptr)
        return items;
    for (INT4 c = 1; c <= 4000; ++c) {
        const CmVariable* v = w->mFindVariable(c, COLUMN_VARIABLE);
        if (v == nullptr || !v->mIsInUse() ||
            std::find(excluded.begin(), excluded.end(), c) != excluded.end())
            continue;
        const ColumnData d = readColumn(c);
        if (((d.text ? KIND_TEXT : KIND_NUMERIC) & ~kinds) || (rows != 0 && d.rows != rows))
            continue;
        const bool allMissing = d.text ? std::all_of(d.texts.begin(), d.texts.end(),
                                                     [](const std::string& t) { return t.empty(); })
                                       : std::none_of(d.numbers.begin(), d.numbers.end(), present);
        if (!allMissing)
            items.push_back({c, false, d.name});
    }
    return items;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Checks and completion.

bool mCheckCustomDesignColumns(CustomDesignWork& work) {
    CmCustomDesign& c = work.custom;
    const INT4 numeric = KIND_NUMERIC;
    if (!checkNamed(c.stdOrderColumn, c.stdOrderText, numeric, work, MSG_CUS_STDORDER_INVALID))
        return false;
    if (!checkNamed(c.runOrderColumn, c.runOrderText, numeric, work, MSG_CUS_RUNORDER_INVALID))
        return false;
    if (hasCentreColumn(work.design)) {
        if (!checkNamed(c.pointTypeColumn, c.pointTypeText, numeric, work, MSG_CUS_CENTER_INVALID))
            return false;
        if (c.pointTypeColumn != 0 && c.kind == 2 &&
            !mPointTypeValuesValid(readColumn(c.pointTypeColumn).numbers, work.design.factorCount))
            return fail(MSG_CMX_POINT_TYPE_VALUES);
        if (c.pointTypeColumn != 0 && c.kind != 2 && !centreValuesValid(c.pointTypeColumn))
            return fail(MSG_CUS_CENTER_VALUES);
    } else {
        c.pointTypeColumn = 0;
        c.pointTypeText.clear();
    }
    if (!checkNamed(c.blocksColumn, c.blocksText, KIND_NUMERIC | KIND_TEXT, work, MSG_CUS_BLOCKS_INVALID))
        return false;
    return c.kind != 2 || c.blocksColumn == 0 || blockCountValid(c.blocksColumn);
}

namespace {

// A mixture design's totals, bounds and linear constraints in columns of their own, for those
// not named, when the design stores its parameters.
bool completeMixtureColumns(CustomDesignWork& work) {
    CmCustomDesign& c = work.custom;
    CmDesignBlock& d = work.design;
    if (!c.proportions) {
        std::vector<double> totals = {c.total};
        for (double t : d.mixtureTotals)
            if (totals.size() < d.mixtureTotals.size() && !mIsNearlyEqual(c.total, t))
                totals.push_back(t);
        d.mixtureTotals = totals;
    }
    if (!d.storeParameters)
        return true;
    std::string name;
    if (c.totalsColumn == 0) {
        const std::vector<double> totals =
            d.mixtureTotals.size() < 2 || c.proportions ? std::vector<double>{c.total} : d.mixtureTotals;
        if ((c.totalsColumn = newColumn(STR_CMX_TOTALS, totals, name)) == 0)
            return false;
    }
    if (c.lowerColumn == 0) {
        const std::size_t n = std::min<std::size_t>(d.factorCount, d.factors.size());
        std::vector<double> lower(n), upper(n);
        for (std::size_t i = 0; i < n; ++i) {
            lower[i] = d.factors[i].low;
            upper[i] = d.factors[i].high;
        }
        if ((c.lowerColumn = newColumn(STR_CMX_LOWER, lower, name)) == 0 ||
            (c.upperColumn = newColumn(STR_CMX_UPPER, upper, name)) == 0)
            return false;
    }
    if (c.linearColumns.empty()) {
        for (std::size_t j = 0; j < d.constraints.size() && j < kCustomLinearColumns; ++j) {
            const CmDesignConstraint& k = d.constraints[j];
            std::vector<double> values = {k.lower};
            values.insert(values.end(), k.coefficients.begin(), k.coefficients.end());
            values.push_back(k.upper);
            const INT4 column =
                newNumberedColumn(STR_CMX_LINEAR, j == 0 ? 0 : static_cast<INT4>(j) + 1, values);
            if (column == 0)
                return false;
            c.linearColumns.push_back(column);
        }
    }
    return true;
}

} // namespace

bool mCompleteCustomDesignColumns(CustomDesignWork& work) {
    CmCustomDesign& c = work.custom;
    const INT4 n = work.design.runs;
    std::vector<double> sequence(static_cast<std::size_t>(n));
    for (INT4 i = 0; i < n; ++i)
        sequence[static_cast<std::size_t>(i)] = i + 1;
    const std::vector<double> ones(static_cast<std::size_t>(n), 1.0);
    if (c.stdOrderColumn == 0 &&
        (c.stdOrderColumn = newColumn(STR_CUS_STDORDER, sequence, c.stdOrderText)) == 0)
        return false;
    if (c.runOrderColumn == 0 &&
        (c.runOrderColumn = newColumn(STR_CUS_RUNORDER, sequence, c.runOrderText)) == 0)
        return false;
    if (c.blocksColumn != 0) {
        const ColumnData blocks = readColumn(c.blocksColumn);
        std::set<std::string> distinct;
        for (const std::string& t : blocks.texts)
            distinct.insert(t);
        std::set<double> values;
        for (double x : blocks.numbers)
            values.insert(x);
        if (distinct.size() + values.size() > 1)
            work.analysis.blocksInModel = true;
    } else if ((c.blocksColumn = newColumn(STR_CUS_BLOCKS, ones, c.blocksText)) == 0) {
        return false;
    }
    const bool mixture = mDesignFamily(work.design.type) == DESIGN_FAMILY_MIXTURE;
    if (hasCentreColumn(work.design) && c.pointTypeColumn == 0 &&
        (c.pointTypeColumn = newColumn(mixture ? STR_CMX_PTTYPE : STR_CUS_CENTERPT, ones, c.pointTypeText)) ==
            0)
        return false;
    return !mixture || completeMixtureColumns(work);
}

std::string mNumericLevelText(std::vector<double> levels) {
    std::sort(levels.begin(), levels.end());
    std::string text;
    for (double x : levels)
        text += mTrimmed(mFormatWithCommonFormat(x), " \t") + " ";
    return mTrimmed(text, " \t");
}

bool mSetGeneralFactorLevels(CustomDesignWork& work) {
    CmDesignBlock& d = work.design;
    for (std::size_t k = 0; k < work.custom.factorColumns.size() && k < d.factors.size(); ++k) {
        const ColumnData c = readColumn(work.custom.factorColumns[k]);
        CmDesignFactor& f = d.factors[k];
        if (c.text) {
            std::vector<std::string> distinct;
            for (const std::string& t : c.texts) {
                if (t.empty())
                    return fail(MSG_CUS_TEXT_LEVEL_EMPTY);
                std::string lower = t;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
                const bool seen =
                    std::any_of(distinct.begin(), distinct.end(), [&lower](const std::string& s) {
                        std::string l = s;
                        std::transform(l.begin(), l.end(), l.begin(),
                                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
                        return l == lower;
                    });
                if (!seen)
                    distinct.push_back(t);
                if (distinct.size() > 10)
                    return fail(MSG_CUS_LEVEL_COUNT);
            }
            if (distinct.size() < 2)
                return fail(MSG_CUS_LEVEL_COUNT);
            std::string text;
            std::vector<std::string> written;
            for (const std::string& o : c.order)
                if (std::find(distinct.begin(), distinct.end(), o) != distinct.end() &&
                    std::find(written.begin(), written.end(), o) == written.end() && text.size() <= 80) {
                    text += o + " ";
                    written.push_back(o);
                }
            for (const std::string& t : distinct)
                if (std::find(written.begin(), written.end(), t) == written.end() && text.size() <= 80) {
                    text += t + " ";
                    written.push_back(t);
                }
            if (mTrimmed(text, " \t").size() > 80)
                return fail(MSG_CUS_LEVELS_TOO_LARGE);
            f.text = true;
            f.levelCount = static_cast<INT4>(distinct.size());
            f.levelText = mTrimmed(text, " \t");
        } else {
            double low = 0, high = 0;
            minMax(c, low, high);
            const double scale = present(high) ? std::fabs(high) : 0.0;
            std::vector<double> levels;
            for (double x : c.numbers) {
                if (!present(x))
                    continue;
                const bool isNew = std::all_of(levels.begin(), levels.end(), [x, scale](double l) {
                    return std::fabs(x - l) > 1e-12 * std::fabs(x) + 1e-14 * scale;
                });
                if (isNew)
                    levels.push_back(x);
                if (levels.size() > 10)
                    return fail(MSG_CUS_LEVEL_COUNT);
            }
            if (levels.size() < 2)
                return fail(MSG_CUS_LEVEL_COUNT);
            const std::string text = mNumericLevelText(levels);
            if (text.size() > 80)
                return fail(MSG_CUS_LEVELS_TOO_LARGE);
            f.text = false;
            f.levelCount = static_cast<INT4>(levels.size());
            f.levelText = text;
        }
    }
    return true;
}

bool mCheckCodedFactorColumns(const CustomDesignWork& work) {
    for (std::size_t k = 0; k < work.custom.factorColumns.size() && k < work.design.factors.size(); ++k) {
        const INT4 column = work.custom.factorColumns[k];
        const bool textColumn = readColumn(column).text;
        const bool textRecord = work.design.factors[k].text;
        const std::string letter = mGetFactorLetter(static_cast<INT4>(k), false);
        if (work.custom.uncoded) {
            if (textColumn && !textRecord)
                return fail(MSG_CUS_UNCODED_NUMERIC_LEVELS, {column, letter});
            if (!textColumn && textRecord)
                return fail(MSG_CUS_UNCODED_TEXT_LEVELS, {column, letter});
        } else if (textColumn) {
            return fail(MSG_CUS_CODED_TEXT, {column, letter});
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The dialog.

CmUserDesignDlg::CmUserDesignDlg(CustomDesignWork& work) : m_work(work) {
    const bool surface = work.custom.kind == 1;
    templateName = surface ? "UserDesignRS" : "UserDesignFactors";
    caption = surface ? "Define Custom Response Surface Design" : "Define Custom Factorial Design";
    helpContext = surface ? 1720 : 1630;
    m_fewest = surface ? 1 : 2;
    m_most = surface ? 9 : 50;
}

// The factor field takes numeric columns, and text columns too for a factorial design.
void CmUserDesignDlg::mFillVarList(uint32_t) {
    varList()->mFill(columnItems(m_work.custom.kind == 1 ? KIND_NUMERIC : KIND_NUMERIC | KIND_TEXT, 0, {}));
}

bool CmUserDesignDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const bool surface = m_work.custom.kind == 1;
    mAttachVarList(true);
    label(d, "&Factors:");
    host::addControl(d, host::ControlKind::Edit, kCusFactors, m_work.custom.factorsText);
    if (!surface) {
        host::addControl(d, host::ControlKind::RadioButton, kCusTwoLevel, "2-&level factorial");
        host::addControl(d, host::ControlKind::RadioButton, kCusGeneral, "&General full factorial");
    }
    host::addControl(d, host::ControlKind::Button, kCusLowHigh, surface ? "&Low/High..." : "Low/&High...");
    host::addControl(d, host::ControlKind::Button, kCusDesigns, "&Designs...");
    okCancel(d);
    mFillVarList(kCusFactors);
    if (!surface) {
        const bool general = m_work.design.type == DESIGN_GENERAL_FULL;
        host::setCheck(d, general ? kCusGeneral : kCusTwoLevel, true);
        enable(d, kCusLowHigh, !general);
    }
    return true;
}

void CmUserDesignDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const host::WindowId d = hwnd;
    const uint32_t id = static_cast<uint32_t>(wParam & 0xFFFF);
    switch (id) {
    case kCusDesigns:
        if (mValidateFactors()) {
            CmUserDesignColumnsDlg page(m_work, isTwoLevelFactorial(m_work.design) ? "UserDesignDesignFact"
                                                                                   : "UserDesignDesign");
            page.mDoModal(d);
        }
        break;
    case kCusLowHigh:
        if (mValidateFactors()) {
            if (!m_work.levelsGiven)
                m_work.custom.uncoded = true;
            CmUserDesignLevelsDlg page(m_work);
            if (page.mDoModal(d))
                m_work.levelsGiven = true;
        }
        break;
    case kCusTwoLevel:
    case kCusGeneral:
        enable(d, kCusLowHigh, host::isChecked(d, kCusTwoLevel));
        break;
    default:
        return;
    }
    commandResult = true;
}

bool CmUserDesignDlg::mValidateFactors() {
    const host::WindowId d = hwnd;
    const CmDesignBlock before = m_work.design;
    const bool surface = m_work.custom.kind == 1;
    const bool general = !surface && host::isChecked(d, kCusGeneral);
    const INT4 most = surface || general ? 9 : 50;
    const INT4 kinds = surface ? KIND_NUMERIC : KIND_NUMERIC | KIND_TEXT;
    const std::string text = fieldText(d, kCusFactors);
    std::vector<INT4> columns;
    if (!parseColumns(text, kinds, 0, most, {}, columns))
        return false;
    if (static_cast<INT4>(columns.size()) < m_fewest)
        return m_fewest == 1 ? fail(MSG_CUS_ONE_FACTOR) : fail(MSG_CUS_N_FACTORS, {m_fewest});
    const INT4 rows = readColumn(columns.front()).rows;
    if (!parseColumns(text, kinds, rows, most, {}, columns))
        return false;
    CmCustomDesign& c = m_work.custom;
    CmDesignBlock& design = m_work.design;
    c.factorsText = text.substr(0, 511);
    c.twoLevel = true;
    design.type = surface ? DESIGN_BOX_BEHNKEN : general ? DESIGN_GENERAL_FULL : DESIGN_FF_FULL;
    if (general) {
        c.twoLevel = false;
        c.uncoded = false;
        design.displayUnits = 0;
    }
    std::vector<CmDesignFactor> factors(columns.size());
    if (c.twoLevel) {
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const auto old = std::find(c.factorColumns.begin(), c.factorColumns.end(), columns[k]);
            const std::size_t at = static_cast<std::size_t>(old - c.factorColumns.begin());
            if (old != c.factorColumns.end() && at < before.factors.size() && at < before.factorCount) {
                factors[k] = before.factors[at];
                continue;
            }
            m_work.levelsGiven = false;
            const ColumnData data = readColumn(columns[k]);
            CmDesignFactor& f = factors[k];
            f.text = data.text;
            if (data.text) {
                c.uncoded = true;
                if (data.order.size() == 2) {
                    f.lowText = data.order[0];
                    f.highText = data.order[1];
                }
            } else {
                minMax(data, f.low, f.high);
            }
        }
    }
    c.factorColumns = columns;
    design.factors = factors;
    design.factorCount = static_cast<UINT2>(columns.size());
    design.runs = static_cast<UINT2>(rows);
    design.baseRuns = static_cast<UINT2>(rows);
    return true;
}

bool CmUserDesignDlg::mOnOK() {
    if (!mValidateFactors() || !mCheckCustomDesignColumns(m_work))
        return false;
    CmDesignBlock& design = m_work.design;
    if (design.type == DESIGN_GENERAL_FULL) {
        if (!mSetGeneralFactorLevels(m_work))
            return false;
    } else {
        if (!m_work.levelsGiven)
            return fail(MSG_CUS_LEVELS_NEEDED);
        for (INT4 column : m_work.custom.factorColumns) {
            const ColumnData c = readColumn(column);
            if (c.text) {
                std::set<std::string> distinct;
                for (const std::string& t : c.texts)
                    if (!t.empty())
                        distinct.insert(t);
                if (distinct.size() != 2)
                    return fail(MSG_CUS_TEXT_TWO_LEVELS);
            } else {
                double low = 0, high = 0;
                minMax(c, low, high);
                if (!present(low) || high - low < 1e-12)
                    return fail(MSG_CUS_NUMERIC_TWO_LEVELS);
            }
        }
    }
    if (isTwoLevelFactorial(design) && !mCheckCodedFactorColumns(m_work))
        return false;
    return mCompleteCustomDesignColumns(m_work);
}

void CmUserDesignDlg::mResetDefaults() {
    CmDlgEdit(hwnd, kCusFactors).mSetText("");
    if (m_work.custom.kind != 1) {
        host::setCheck(hwnd, kCusGeneral, false);
        host::setCheck(hwnd, kCusTwoLevel, true);
    }
    enable(hwnd, kCusLowHigh, true);
    CmCustomDesign& c = m_work.custom;
    c.blocksColumn = c.pointTypeColumn = c.stdOrderColumn = c.runOrderColumn = 0;
    c.blocksText.clear();
    c.pointTypeText.clear();
    c.stdOrderText.clear();
    c.runOrderText.clear();
}

// ---------------------------------------------------------------------------------------------
// The Designs page.

CmUserDesignColumnsDlg::CmUserDesignColumnsDlg(CustomDesignWork& work, const std::string& name)
    : m_work(work), m_centre(name == "UserDesignDesignFact" || name == "UserDesignDesignMix"),
      m_mixture(name == "UserDesignDesignMix") {
    templateName = name;
    if (m_mixture) {
        caption = message(STR_CMX_DESIGNS_CAPTION);
        helpContext = 1521;
    } else if (m_centre) {
        caption = "Define Custom 2-Level Factorial - Design";
        helpContext = 1632;
    } else if (work.custom.kind == 1) {
        caption = message(STR_CUS_RS_DESIGNS);
        helpContext = 1721;
    } else {
        caption = message(STR_CUS_GENERAL_DESIGNS);
        helpContext = 1633;
    }
}

void CmUserDesignColumnsDlg::enableFields() {
    const host::WindowId d = hwnd;
    enable(d, kCusStdField, host::isChecked(d, kCusStdColumn));
    enable(d, kCusRunField, host::isChecked(d, kCusRunColumn));
    if (m_centre)
        enable(d, kCusCenterField, host::isChecked(d, m_mixture ? kCmxPtColumn : kCusCenterColumn));
    enable(d, kCusBlocksField, host::isChecked(d, kCusBlocksColumn));
}

bool CmUserDesignColumnsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    const CmCustomDesign& c = m_work.custom;
    auto group = [d](const char* title, uint32_t first, const char* firstText, uint32_t second,
                     const char* secondText, uint32_t field, const std::string& text) {
        label(d, title);
        host::addControl(d, host::ControlKind::RadioButton, first, firstText);
        host::addControl(d, host::ControlKind::RadioButton, second, secondText);
        host::addControl(d, host::ControlKind::Edit, field, text);
        host::setCheck(d, text.empty() ? first : second, true);
    };
    group("Standard Order Column", kCusStdData, "Order of the &data", kCusStdColumn,
          "Specify by &column:", kCusStdField, c.stdOrderText);
    group("Run Order Column", kCusRunData, "O&rder of the data", kCusRunColumn,
          "S&pecify by column:", kCusRunField, c.runOrderText);
    if (m_mixture)
        group("Point Type Column", kCmxPtUnknown, "&Unknown", kCmxPtColumn,
              "Speci&fy by column:", kCusCenterField, c.pointTypeText);
    else if (m_centre)
        group("Center Points", kCusNoCenter, "No C&enter Points", kCusCenterColumn,
              "Speci&fy by column:", kCusCenterField, c.pointTypeText);
    group("Blocks", kCusNoBlocks, "&No blocks", kCusBlocksColumn, "&Specify by column:", kCusBlocksField,
          c.blocksText);
    mAttachVarList(false);
    okCancel(d);
    // Until a field takes the focus the list offers what every field may take; it serves blocks.
    varTarget = kCusBlocksField;
    mFillVarList(0);
    enableFields();
    return true;
}

// Columns of the design's length that are not its factors, process variables or amount: numeric
// ones for the order and centre-point (point-type) fields, text ones too for the blocks.
void CmUserDesignColumnsDlg::mFillVarList(uint32_t field) {
    const CmCustomDesign& c = m_work.custom;
    std::vector<INT4> excluded = c.factorColumns;
    excluded.insert(excluded.end(), c.processVarColumns.begin(), c.processVarColumns.end());
    if (c.amountColumn != 0)
        excluded.push_back(c.amountColumn);
    const INT4 kinds = field == kCusBlocksField ? KIND_NUMERIC | KIND_TEXT : KIND_NUMERIC;
    varList()->mFill(columnItems(kinds, m_work.design.runs, excluded));
}

void CmUserDesignColumnsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const uint32_t id = static_cast<uint32_t>(wParam & 0xFFFF);
    switch (id) {
    case kCusStdData:
    case kCusStdColumn:
    case kCusRunData:
    case kCusRunColumn:
    case kCusNoCenter:
    case kCusCenterColumn:
    case kCusNoBlocks:
    case kCusBlocksColumn:
    case kCmxPtUnknown:
    case kCmxPtColumn:
        enableFields();
        break;
    default:
        return;
    }
    commandResult = true;
}

bool CmUserDesignColumnsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const std::vector<INT4> factors = m_work.custom.factorColumns;
    const INT4 rows = m_work.design.runs;
    auto one = [d, &factors, rows](bool specified, uint32_t field, INT4 kinds, INT4& column) {
        column = 0;
        if (!specified)
            return true;
        std::vector<INT4> out;
        if (!parseColumns(fieldText(d, field), kinds, rows, 1, factors, out))
            return false;
        column = out.empty() ? 0 : out.front();
        return true;
    };
    auto unique = [d](uint32_t field) {
        host::editSetSelection(d, field, 0, -1);
        return fail(MSG_CUS_COLUMNS_UNIQUE);
    };
    INT4 stdOrder = 0, runOrder = 0, centre = 0, blocks = 0;
    if (!one(host::isChecked(d, kCusStdColumn), kCusStdField, KIND_NUMERIC, stdOrder))
        return false;
    if (!one(host::isChecked(d, kCusRunColumn), kCusRunField, KIND_NUMERIC, runOrder))
        return false;
    if (runOrder != 0 && runOrder == stdOrder)
        return unique(kCusRunField);
    if (m_centre && host::isChecked(d, m_mixture ? kCmxPtColumn : kCusCenterColumn)) {
        if (!one(true, kCusCenterField, KIND_NUMERIC, centre))
            return false;
        if (centre != 0 && (centre == runOrder || centre == stdOrder))
            return unique(kCusCenterField);
        if (centre != 0 && m_mixture &&
            !mPointTypeValuesValid(readColumn(centre).numbers, m_work.design.factorCount))
            return fail(MSG_CMX_POINT_TYPE_VALUES);
        if (centre != 0 && !m_mixture && !centreValuesValid(centre))
            return fail(MSG_CUS_CENTER_VALUES);
    }
    if (!one(host::isChecked(d, kCusBlocksColumn), kCusBlocksField, KIND_NUMERIC | KIND_TEXT, blocks))
        return false;
    if (blocks != 0 && (blocks == centre || blocks == runOrder || blocks == stdOrder))
        return unique(kCusBlocksField);
    if (blocks != 0 && !blockCountValid(blocks))
        return false;
    CmCustomDesign& c = m_work.custom;
    c.stdOrderColumn = stdOrder;
    c.stdOrderText = stdOrder != 0 ? fieldText(d, kCusStdField).substr(0, 511) : std::string();
    c.runOrderColumn = runOrder;
    c.runOrderText = runOrder != 0 ? fieldText(d, kCusRunField).substr(0, 511) : std::string();
    c.pointTypeColumn = centre;
    c.pointTypeText = centre != 0 ? fieldText(d, kCusCenterField).substr(0, 511) : std::string();
    c.blocksColumn = blocks;
    c.blocksText = blocks != 0 ? fieldText(d, kCusBlocksField).substr(0, 511) : std::string();
    return true;
}

void CmUserDesignColumnsDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    for (uint32_t first : {kCusStdData, kCusRunData, kCusNoBlocks})
        host::setCheck(d, first, true);
    for (uint32_t second : {kCusStdColumn, kCusRunColumn, kCusBlocksColumn})
        host::setCheck(d, second, false);
    if (m_centre) {
        host::setCheck(d, m_mixture ? kCmxPtUnknown : kCusNoCenter, true);
        host::setCheck(d, m_mixture ? kCmxPtColumn : kCusCenterColumn, false);
    }
    for (uint32_t field : {kCusStdField, kCusRunField, kCusCenterField, kCusBlocksField})
        if (field != kCusCenterField || m_centre)
            CmDlgEdit(d, field).mSetText("");
    enableFields();
}

// ---------------------------------------------------------------------------------------------
// The Low/High page.

CmUserDesignLevelsDlg::CmUserDesignLevelsDlg(CustomDesignWork& work) : m_work(work) {
    if (processVariables()) {
        templateName = "UserDesignPVLevels";
        caption = message(STR_CMX_PV_LOWHIGH);
        helpContext = 1524;
        return;
    }
    templateName = "UserDesignFactLevels";
    const bool surface = work.custom.kind == 1;
    caption = surface ? message(STR_CUS_RS_LOWHIGH) : "Define Custom Factorial Design - Low/High";
    helpContext = surface ? 1722 : 1634;
}

const std::vector<INT4>& CmUserDesignLevelsDlg::columns() const {
    return processVariables() ? m_work.custom.processVarColumns : m_work.custom.factorColumns;
}

std::vector<CmDesignFactor>& CmUserDesignLevelsDlg::records() {
    return processVariables() ? m_work.design.processVariables : m_work.design.factors;
}

// Uncoded process variables whose data are numeric keep the levels of their data.
void CmUserDesignLevelsDlg::markNumeric() {
    m_marked.assign(columns().size(), false);
    for (std::size_t k = 0; k < columns().size(); ++k)
        m_marked[k] = !readColumn(columns()[k]).text;
}

void CmUserDesignLevelsDlg::mFillTable(bool fromData) {
    const host::WindowId d = hwnd;
    std::vector<std::string> lows, highs;
    const std::vector<CmDesignFactor>& shown = records();
    for (std::size_t k = 0; k < columns().size(); ++k) {
        if (fromData) {
            const ColumnData c = readColumn(columns()[k]);
            CmDesignFactor f;
            f.text = c.text;
            if (c.text && c.order.size() == 2) {
                f.lowText = c.order[0];
                f.highText = c.order[1];
            } else if (!c.text) {
                minMax(c, f.low, f.high);
            }
            lows.push_back(levelText(f, false));
            highs.push_back(levelText(f, true));
        } else {
            const CmDesignFactor f = k < shown.size() ? shown[k] : CmDesignFactor{};
            lows.push_back(levelText(f, false));
            highs.push_back(levelText(f, true));
        }
    }
    static_cast<void>(d);
    m_table.mSetColumn(kCusLowColumn, lows);
    m_table.mSetColumn(kCusHighColumn, highs);
}

bool CmUserDesignLevelsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    std::vector<std::string> letters, names;
    for (std::size_t k = 0; k < columns().size(); ++k) {
        const ColumnData c = readColumn(columns()[k]);
        letters.push_back(mGetFactorLetter(static_cast<INT4>(k), false));
        names.push_back(c.name.empty() ? "C" + std::to_string(columns()[k]) : c.name.substr(0, 32));
    }
    // One row per factor (process variable): its letter and name, read-only, then its levels.
    const INT4 rows = static_cast<INT4>(columns().size());
    m_table.mCreate(d, kCusLevelsTable,
                    {{processVariables() ? "Process Var." : mTableLabelText(7359, "Factor"), 100, true, 10},
                     {mTableLabelText(7360, "Name"), 120, true, 32},
                     {"Low", 100, false, 80},
                     {"High", 100, false, 80}},
                    rows, rows < 7 ? rows + 1 : 8);
    m_table.mSetColumn(kCusLetterColumn, letters);
    m_table.mSetColumn(kCusNameColumn, names);
    label(d, "Worksheet Data Are");
    host::addControl(d, host::ControlKind::RadioButton, kCusCoded, "&Coded");
    host::addControl(d, host::ControlKind::RadioButton, kCusUncoded, "&Uncoded");
    okCancel(d);
    if (processVariables()) {
        m_marked.assign(columns().size(), false);
        const bool coded = codedData(columns());
        enable(d, kCusCoded, coded);
        if (!coded)
            m_work.custom.uncoded = true;
    }
    mFillTable(false);
    host::setCheck(d, m_work.custom.uncoded ? kCusUncoded : kCusCoded, true);
    // The page opens with the cell cursor on the first level, ready for typing.
    if (rows > 0)
        m_table.mFocusCell(kCusLowColumn, 0);
    return true;
}

void CmUserDesignLevelsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing || skipValidation)
        return;
    if (processVariables() && static_cast<uint32_t>(wParam & 0xFFFF) == kCusUncoded &&
        host::isChecked(hwnd, kCusUncoded)) {
        markNumeric();
        commandResult = true;
    }
}

bool CmUserDesignLevelsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    const bool surface = m_work.custom.kind == 1;
    const bool pv = processVariables();
    const bool uncoded = host::isChecked(d, kCusUncoded);
    const std::vector<std::string> lows = m_table.mColumn(kCusLowColumn);
    const std::vector<std::string> highs = m_table.mColumn(kCusHighColumn);
    // A failed check: its message, then the cell cursor on the level it is about.
    std::size_t row = 0;
    const auto failAt = [this, &row](INT4 column, bool failed) {
        m_table.mFocusCell(column, static_cast<INT4>(row));
        return failed;
    };
    const std::size_t n = columns().size();
    std::vector<CmDesignFactor> factors = records();
    factors.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        row = k;
        const std::string low = k < lows.size() ? mTrimmed(lows[k], " \t") : std::string();
        const std::string high = k < highs.size() ? mTrimmed(highs[k], " \t") : std::string();
        double lowValue = 0, highValue = 0;
        CmDesignFactor& f = factors[k];
        const ColumnData data = pv ? readColumn(columns()[k]) : ColumnData{};
        const bool marked = pv && k < m_marked.size() && m_marked[k];
        // An uncoded process variable whose record is numeric (or whose data are numeric and
        // marked) keeps the smallest and largest values of its data as its levels.
        const bool fixedNumeric = pv && uncoded && (!f.text || marked);
        const bool textOnly = pv && uncoded && f.text && !marked;
        double dataLow = 0, dataHigh = 0;
        minMax(data, dataLow, dataHigh);
        if (isNumber(low, lowValue)) {
            if (textOnly)
                return failAt(kCusLowColumn, fail(MSG_CMX_PV_MUST_BE_TEXT));
            if (low.size() > 15)
                return failAt(kCusLowColumn, fail(MSG_DOE_NUMBER_TOO_LONG, {low.substr(0, 15)}));
            if (fixedNumeric && !(present(dataLow) && mIsNearlyEqual(lowValue, dataLow)))
                return failAt(kCusLowColumn, fail(MSG_CMX_PV_UNCODED_FIXED));
            if (!isNumber(high, highValue))
                return failAt(kCusHighColumn, fail(pv && uncoded ? MSG_CMX_PV_UNCODED_FIXED
                                                                 : MSG_MIX_LEVELS_NUMERIC_OR_TEXT));
            if (high.size() > 15)
                return failAt(kCusHighColumn, fail(MSG_DOE_NUMBER_TOO_LONG, {high.substr(0, 15)}));
            if (!(lowValue < highValue))
                return failAt(kCusLowColumn, fail(MSG_DOE_LOW_NOT_BELOW_HIGH));
            if (fixedNumeric && !(present(dataHigh) && mIsNearlyEqual(highValue, dataHigh)))
                return failAt(kCusHighColumn, fail(MSG_CMX_PV_UNCODED_FIXED));
            f.text = false;
            f.low = lowValue;
            f.high = highValue;
        } else {
            if (surface)
                return failAt(kCusLowColumn, fail(MSG_MIX_LEVELS_NUMERIC_OR_TEXT));
            if (fixedNumeric)
                return failAt(kCusLowColumn, fail(MSG_CMX_PV_UNCODED_FIXED));
            if (low.empty())
                return failAt(kCusLowColumn, fail(MSG_CUS_TEXT_LEVEL_EMPTY));
            if (low.find('"') != std::string::npos)
                return failAt(kCusLowColumn, fail(MSG_MIX_LEVEL_QUOTE));
            if (isNumber(high, highValue))
                return failAt(kCusHighColumn,
                              fail(textOnly ? MSG_CMX_PV_MUST_BE_TEXT : MSG_MIX_LEVELS_NUMERIC_OR_TEXT));
            if (high.empty())
                return failAt(kCusHighColumn, fail(MSG_CUS_TEXT_LEVEL_EMPTY));
            if (high.find('"') != std::string::npos)
                return failAt(kCusHighColumn, fail(MSG_MIX_LEVEL_QUOTE));
            if (pv && low == high)
                return failAt(kCusLowColumn, fail(MSG_MIX_TEXT_LEVELS_EQUAL));
            if (pv && f.text && data.text) {
                // The column's two values: its first value and the next different one.
                std::vector<std::string> two;
                for (const std::string& t : data.texts)
                    if (!t.empty() && two.size() < 2 && std::find(two.begin(), two.end(), t) == two.end())
                        two.push_back(t);
                for (const std::string& level : {low, high})
                    if (std::find(two.begin(), two.end(), level) == two.end())
                        return failAt(kCusLowColumn, fail(MSG_CMX_PV_NOT_ORIGINAL));
            }
            f.text = true;
            f.lowText = low;
            f.highText = high;
        }
        if (pv)
            f.name = data.name.substr(0, 31);
    }
    records() = factors;
    m_work.custom.uncoded = uncoded;
    if (pv)
        m_work.design.processUnits = uncoded ? 0 : 1;
    else
        m_work.design.displayUnits = uncoded ? 0 : 1;
    return true;
}

void CmUserDesignLevelsDlg::mResetDefaults() {
    mFillTable(true);
    if (m_table.mRows() > 0)
        m_table.mFocusCell(kCusLowColumn, 0);
    host::setCheck(hwnd, kCusCoded, false);
    host::setCheck(hwnd, kCusUncoded, true);
    if (processVariables())
        markNumeric();
}

// ---------------------------------------------------------------------------------------------
// The menu entry.

bool mRunDefineCustomDesign(INT4 family) {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr || (family != 0 && family != 1))
        return false;
    CmDOEObj& doe = worksheet->mGetDesign();
    CustomDesignWork work;
    CmDOEBlock designBase = mDefaultDesignBlock();
    if (doe.mHasCustomDesign()) {
        work.custom = mDecodeCustomBlock(doe.customBlock);
        if (work.custom.kind == family) {
            designBase = doe.designBlock;
            work.design = mDecodeDesignBlock(doe.designBlock);
            if (doe.mHasAnalysis())
                work.analysis = mDecodeAnalysisBlock(doe.analysis.block);
        } else {
            work.custom = CmCustomDesign{};
        }
    }
    if (!work.design.present && work.design.factors.empty())
        work.design = mDecodeDesignBlock(mDefaultDesignBlock());
    work.custom.kind = family;
    // Opening clears the custom record except its kind; the factor columns come back from the
    // worksheet's custom design so that their levels carry over.
    const std::vector<INT4> previous = work.custom.factorColumns;
    const INT4 kind = work.custom.kind;
    work.custom = CmCustomDesign{};
    work.custom.kind = kind;
    work.custom.factorColumns = previous;
    work.design.factorCount = static_cast<UINT2>(std::min(previous.size(), work.design.factors.size()));
    CmUserDesignDlg dialog(work);
    if (!dialog.mDoModal(host::mainWindow()))
        return false;
    CmDesignBlock& design = work.design;
    design.version = "DOE_VERSION_3";
    design.custom = true;
    design.designSpecified = true;
    design.storeDesign = true;
    design.storeParameters = false;
    design.randomize = false;
    design.replicates = 1;
    design.blocks = 1;
    design.centerPoints = 0;
    for (std::size_t k = 0; k < design.factors.size() && k < work.custom.factorColumns.size(); ++k) {
        std::string name = readColumn(work.custom.factorColumns[k]).name.substr(0, 9);
        design.factors[k].name = mTrimmed(name, " \t");
    }
    design.termCodes.clear();
    design.termCodes = CmAnalyzeDesignDlg::mDefaultTermCodes(design);
    work.analysis.effectsAlpha = 0.1;
    work.analysis.terms.assign(design.termCodes.size(), true);
    CmDOEBlock analysis =
        mEncodeAnalysisBlock(work.analysis, doe.analysis.block.empty() ? CmDOEBlock{} : doe.analysis.block);
    analysis.resize(static_cast<std::size_t>(CmDOEObj::kAnalysisBlockSize), 0);
    putI4(analysis, ANALYSIS_CODED, work.custom.uncoded ? 0 : 1);
    const CmDOEBlock record = mEncodeDesignBlock(design, designBase);
    mStoreWorksheetDesign(doe, record);
    doe.customBlock = mEncodeCustomBlock(work.custom, CmDOEBlock{});
    doe.analysis.block = analysis;
    // A two-level factorial's text factors list their low level first.
    if (design.type == DESIGN_FF_FULL)
        for (std::size_t k = 0; k < design.factors.size() && k < work.custom.factorColumns.size(); ++k) {
            const CmDesignFactor& f = design.factors[k];
            const INT4 column = work.custom.factorColumns[k];
            CmVariable* v = worksheet->mFindVariable(column, COLUMN_VARIABLE);
            if (f.text && v != nullptr && v->cmVarData.mGeteDataType() == TEXT_DATA) {
                const char* order[2] = {f.lowText.c_str(), f.highText.c_str()};
                v->cmVarData.mSetTextOrderFromChars(order, 2, true);
                v->cmVarData.mSetValueOrder(ORDER_USER);
            }
        }
    worksheet->mSetChanged(true);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Define Custom Mixture Design.

namespace {

std::vector<std::vector<double>> componentData(const std::vector<INT4>& columns) {
    std::vector<std::vector<double>> out;
    for (INT4 c : columns)
        out.push_back(readColumn(c).numbers);
    return out;
}

std::string customBoundText(double x) {
    return mTrimmed(mFormatWithCommonFormat(x), " \t").substr(0, 10);
}

} // namespace

CmUserDesignMixtureDlg::CmUserDesignMixtureDlg(CustomDesignWork& work) : m_work(work) {
    templateName = "UserDesignMixture";
    caption = "Define Custom Mixture Design";
    helpContext = 1520;
}

bool CmUserDesignMixtureDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    mAttachVarList(true);
    label(d, "&Components:");
    host::addControl(d, host::ControlKind::Edit, kCmxComponents, "");
    label(d, "&Process Variables (optional):");
    host::addControl(d, host::ControlKind::Edit, kCmxProcess, "");
    label(d, "Mixture Amount");
    host::addControl(d, host::ControlKind::RadioButton, kCmxConstant, "Co&nstant");
    host::addControl(d, host::ControlKind::RadioButton, kCmxInColumn, "In Colu&mn:");
    host::addControl(d, host::ControlKind::Edit, kCmxAmountField, "");
    host::addControl(d, host::ControlKind::Button, kCmxLowerUpper, "&Lower/Upper...");
    host::addControl(d, host::ControlKind::Button, kCmxLowHigh, "Lo&w/High...");
    host::addControl(d, host::ControlKind::Button, kCmxDesigns, "&Designs...");
    okCancel(d);
    host::setCheck(d, kCmxConstant, true);
    enable(d, kCmxAmountField, false);
    enable(d, kCmxLowHigh, false);
    const INT4 kind = 2;
    m_work.custom = CmCustomDesign{};
    m_work.custom.kind = kind;
    m_work.custom.twoLevel = true;
    m_work.design.constraints.clear();
    m_work.design.processVariables.clear();
    m_work.design.storeDesign = true;
    m_work.design.storeParameters = false;
    m_storeParameters = false;
    varTarget = kCmxComponents;
    varList()->mFill(columnItems(KIND_NUMERIC, 0, {}));
    // Leaving a field reads it.
    for (uint32_t field : {kCmxComponents, kCmxProcess, kCmxAmountField})
        mCheckOnFocusLoss(field, [this, field] { readField(field); });
    return true;
}

// Process variables and an amount column exclude each other: the In Column choice is offered only
// without process variables, their Low/High page only with them.
void CmUserDesignMixtureDlg::enableForProcessVariables(bool any) {
    enable(hwnd, kCmxInColumn, !any);
    enable(hwnd, kCmxLowHigh, any);
}

// The process-variables field read: columns of the components' length, none of them a
// component, each with exactly two levels (as the mixture regression codes them); false after
// the message.
bool CmUserDesignMixtureDlg::checkProcessVariables(const std::vector<INT4>& components, INT4 rows) {
    const host::WindowId d = hwnd;
    const std::string text = fieldText(d, kCmxProcess);
    std::vector<INT4> process;
    if (!text.empty()) {
        if (!parseColumns(text, KIND_NUMERIC | KIND_TEXT, rows, 7, {}, process))
            return false;
        for (INT4 column : process) {
            if (std::find(components.begin(), components.end(), column) != components.end())
                return fail(MSG_CMX_OVERLAP);
            const ColumnData c = readColumn(column);
            std::set<std::string> texts;
            std::set<double> numbers;
            for (const std::string& t : c.texts)
                if (!t.empty())
                    texts.insert(t);
            for (double x : c.numbers)
                if (present(x))
                    numbers.insert(x);
            if (texts.size() + numbers.size() != 2)
                return fail(MSG_PROCESS_LEVELS);
        }
    }
    m_work.custom.processVarColumns = process;
    m_work.custom.processVarsText = text.substr(0, 511);
    enableForProcessVariables(!process.empty());
    return true;
}

// The variable list serves the field that got the focus: numeric columns for the components and
// the amount, text columns too for the process variables, without the columns of the other two.
void CmUserDesignMixtureDlg::mFillVarList(uint32_t field) {
    const CmCustomDesign& c = m_work.custom;
    std::vector<INT4> excluded;
    if (field != kCmxComponents)
        excluded = c.factorColumns;
    if (field != kCmxProcess)
        excluded.insert(excluded.end(), c.processVarColumns.begin(), c.processVarColumns.end());
    if (field != kCmxAmountField && c.amountColumn != 0)
        excluded.push_back(c.amountColumn);
    varList()->mFill(
        columnItems(field == kCmxProcess ? KIND_NUMERIC | KIND_TEXT : KIND_NUMERIC, 0, excluded));
}

void CmUserDesignMixtureDlg::serve(uint32_t field) {
    varTarget = field;
    mFillVarList(field);
    const bool any = varList()->mCount() > 0;
    enable(hwnd, kVarListId, any);
    enable(hwnd, kVarSelectId, any);
}

// Components and process variables go into the custom record as they are read (the list of each
// field leaves out the others' columns); the process variables decide which of In Column and
// Low/High is offered; an amount column may not be a component.
void CmUserDesignMixtureDlg::readField(uint32_t field) {
    const host::WindowId d = hwnd;
    const DeferMessages deferred(d);
    CmCustomDesign& c = m_work.custom;
    std::vector<INT4> columns;
    if (field == kCmxComponents) {
        if (parseColumns(fieldText(d, field), KIND_NUMERIC, 0, 20, {}, columns)) {
            c.factorColumns = columns;
            m_work.design.factorCount = static_cast<UINT2>(columns.size());
        }
    } else if (field == kCmxProcess) {
        if (parseColumns(fieldText(d, field), KIND_NUMERIC | KIND_TEXT, 0, 7, {}, columns)) {
            c.processVarColumns = columns;
            c.processVarsText = fieldText(d, field).substr(0, 511);
        }
        enableForProcessVariables(!fieldText(d, kCmxProcess).empty());
    } else if (field == kCmxAmountField && host::isWindowEnabled(host::childById(d, field))) {
        if (!parseColumns(fieldText(d, field), KIND_NUMERIC, 0, 1, {}, columns))
            return;
        if (!columns.empty() && std::find(c.factorColumns.begin(), c.factorColumns.end(), columns.front()) !=
                                    c.factorColumns.end()) {
            fail(MSG_CMX_OVERLAP);
            return;
        }
        c.amountColumn = columns.empty() ? 0 : columns.front();
    }
}

bool CmUserDesignMixtureDlg::mCheck(bool dataCheck) {
    const host::WindowId d = hwnd;
    auto focusOn = [this, d](uint32_t field) {
        host::setFocus(host::childById(d, field));
        serve(field);
        return false;
    };
    std::vector<INT4> components;
    if (!parseColumns(fieldText(d, kCmxComponents), KIND_NUMERIC, 0, 50, {}, components))
        return focusOn(kCmxComponents);
    if (components.size() < 2) {
        fail(MSG_TOO_FEW_COMPONENTS, {2});
        return focusOn(kCmxComponents);
    }
    if (components.size() > 20) {
        fail(MSG_CMX_TOO_MANY);
        return focusOn(kCmxComponents);
    }
    const INT4 rows = readColumn(components.front()).rows;
    std::vector<INT4> again;
    if (!parseColumns(fieldText(d, kCmxComponents), KIND_NUMERIC, rows, 20, {}, again))
        return focusOn(kCmxComponents);
    if (!checkProcessVariables(components, rows))
        return focusOn(kCmxProcess);
    m_amountColumn = 0;
    if (host::isChecked(d, kCmxInColumn) && !fieldText(d, kCmxAmountField).empty()) {
        std::vector<INT4> amount;
        if (!parseColumns(fieldText(d, kCmxAmountField), KIND_NUMERIC, rows, 1, {}, amount))
            return focusOn(kCmxAmountField);
        if (!amount.empty() &&
            std::find(components.begin(), components.end(), amount.front()) != components.end()) {
            fail(MSG_CMX_OVERLAP);
            return focusOn(kCmxAmountField);
        }
        m_amountColumn = amount.empty() ? 0 : amount.front();
    }
    m_work.custom.amountColumn = m_amountColumn;
    m_work.custom.factorColumns = components;
    m_work.custom.factorsText = fieldText(d, kCmxComponents).substr(0, 511);
    m_work.design.factorCount = static_cast<UINT2>(components.size());
    m_work.design.runs = static_cast<UINT2>(rows);
    m_work.design.amountName = m_amountColumn != 0 ? readColumn(m_amountColumn).name : std::string();
    if (!dataCheck)
        return true;
    const std::vector<double> amount =
        m_amountColumn != 0 ? readColumn(m_amountColumn).numbers : std::vector<double>{};
    const CmMixtureDataCheck r =
        mCheckMixtureComponentData(componentData(components), m_amountColumn != 0 ? &amount : nullptr);
    if (r.message == MSG_CMX_ROW_NOT_AMOUNT)
        return fail(r.message, {r.row});
    if (r.message != 0)
        return fail(r.message);
    m_total = r.total;
    m_proportions = r.proportions;
    m_work.design.mixtureTotals = r.totals;
    return true;
}

// The component records from the columns: a column that stays a component keeps its name and
// bounds; a new one takes its name and its smallest and largest values.
void CmUserDesignMixtureDlg::refresh() {
    CmDesignBlock& d = m_work.design;
    const std::vector<CmDesignFactor> before = d.factors;
    std::vector<CmDesignFactor> now;
    for (std::size_t i = 0; i < m_work.custom.factorColumns.size(); ++i) {
        const INT4 column = m_work.custom.factorColumns[i];
        const auto was = std::find(m_lastComponents.begin(), m_lastComponents.end(), column);
        const std::size_t k = static_cast<std::size_t>(was - m_lastComponents.begin());
        if (was != m_lastComponents.end() && k < before.size()) {
            now.push_back(before[k]);
            continue;
        }
        const ColumnData c = readColumn(column);
        CmDesignFactor f;
        f.name = c.name.empty() ? mGetFactorLetter(static_cast<INT4>(i), false) : c.name.substr(0, 31);
        minMax(c, f.low, f.high);
        now.push_back(f);
    }
    d.factors = now;
    // The linear constraints follow their components' columns: a column no longer a component
    // leaves its coefficient behind, a new one starts at 0, and a constraint left without any
    // coefficient goes.
    std::vector<CmDesignConstraint> constraints;
    for (const CmDesignConstraint& k : d.constraints) {
        CmDesignConstraint c = k;
        c.coefficients.assign(m_work.custom.factorColumns.size(), 0.0);
        for (std::size_t i = 0; i < m_work.custom.factorColumns.size(); ++i) {
            const auto was =
                std::find(m_lastComponents.begin(), m_lastComponents.end(), m_work.custom.factorColumns[i]);
            const std::size_t at = static_cast<std::size_t>(was - m_lastComponents.begin());
            if (was != m_lastComponents.end() && at < k.coefficients.size())
                c.coefficients[i] = k.coefficients[at];
        }
        if (std::any_of(c.coefficients.begin(), c.coefficients.end(), [](double x) { return x != 0.0; }))
            constraints.push_back(c);
    }
    d.constraints = constraints;
    // A process variable that stays keeps its name, kind and levels; a new one takes its column's
    // name and, numeric, its smallest and largest values or, text, the two values of its value
    // order (text levels are in natural units).
    const std::vector<CmDesignFactor> beforeProcess = d.processVariables;
    std::vector<CmDesignFactor> process;
    for (INT4 column : m_work.custom.processVarColumns) {
        const auto was = std::find(m_lastProcess.begin(), m_lastProcess.end(), column);
        const std::size_t k = static_cast<std::size_t>(was - m_lastProcess.begin());
        if (was != m_lastProcess.end() && k < beforeProcess.size()) {
            process.push_back(beforeProcess[k]);
            continue;
        }
        const ColumnData c = readColumn(column);
        CmDesignFactor f;
        f.name = c.name.substr(0, 31);
        f.text = c.text;
        if (c.text) {
            if (c.order.size() == 2) {
                f.lowText = c.order[0];
                f.highText = c.order[1];
            }
            m_work.custom.uncoded = true;
        } else {
            minMax(c, f.low, f.high);
        }
        process.push_back(f);
    }
    d.processVariables = process;
    d.type = DESIGN_SIMPLEX_CENTROID;
    m_lastComponents = m_work.custom.factorColumns;
    m_lastProcess = m_work.custom.processVarColumns;
}

void CmUserDesignMixtureDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    const host::WindowId d = hwnd;
    const uint32_t id = static_cast<uint32_t>(wParam & 0xFFFF);
    const auto code = static_cast<uint32_t>((wParam >> 16) & 0xFFFF);
    // Variables copied into the process-variables field: the field is read again.
    if (!closing && varTarget == kCmxProcess &&
        ((id == kVarSelectId && code == host::BN_CLICKED) ||
         (id == kVarListId && code == host::LBN_DBLCLK))) {
        readField(kCmxProcess);
        commandResult = true;
        return;
    }
    if (closing || skipValidation)
        return;
    switch (id) {
    case kCmxConstant:
    case kCmxInColumn:
        if (host::isChecked(d, kCmxInColumn) && mCheck(false)) {
            enable(d, kCmxAmountField, true);
            enable(d, kCmxProcess, false);
        } else {
            host::setCheck(d, kCmxInColumn, false);
            host::setCheck(d, kCmxConstant, true);
            enable(d, kCmxAmountField, false);
            enable(d, kCmxProcess, true);
            m_amountColumn = 0;
            m_work.custom.amountColumn = 0;
        }
        break;
    case kCmxLowerUpper:
        if (mCheck(true)) {
            refresh();
            if (!m_boundsGiven)
                m_work.custom.total = m_total;
            CmUserDesignMixLevelsDlg page(m_work, m_amountColumn, m_total, m_proportions);
            if (page.mDoModal(d)) {
                m_boundsGiven = true;
                m_storeParameters = m_work.design.storeParameters;
            }
        }
        break;
    case kCmxLowHigh:
        if (mCheck(true) && !m_work.custom.processVarColumns.empty()) {
            refresh();
            if (!m_levelsGiven) {
                m_work.custom.total = m_total;
                m_work.custom.uncoded = true;
            }
            CmUserDesignLevelsDlg page(m_work);
            if (page.mDoModal(d)) {
                m_levelsGiven = true;
                m_storeParameters = m_work.design.storeParameters;
            }
        }
        break;
    case kCmxDesigns:
        if (mCheck(false)) {
            refresh();
            CmUserDesignColumnsDlg page(m_work, "UserDesignDesignMix");
            page.mDoModal(d);
        }
        break;
    default:
        return;
    }
    commandResult = true;
}

bool CmUserDesignMixtureDlg::mOnOK() {
    m_work.design.storeDesign = true;
    m_work.design.storeParameters = m_storeParameters;
    if (!mCheck(true))
        return false;
    refresh();
    if (!m_boundsGiven)
        return fail(MSG_CMX_BOUNDS_NEEDED);
    // Text process variables need their levels.
    for (const CmDesignFactor& f : m_work.design.processVariables)
        if (f.text && !m_levelsGiven)
            return fail(MSG_CMX_PV_LEVELS_NEEDED);
    // Process variables whose levels were never given are coded when their data are -1 and +1.
    if (!m_levelsGiven && !m_work.custom.processVarColumns.empty()) {
        m_work.custom.uncoded = !codedData(m_work.custom.processVarColumns);
        m_work.design.processUnits = m_work.custom.uncoded ? 0 : 1;
    }
    m_work.design.displayUnits = m_work.design.mixtureTotals.size() > 1 && m_proportions ? 3 : 2;
    if (!mCheckCustomDesignColumns(m_work))
        return false;
    if (m_work.custom.total == 0.0)
        m_work.custom.total =
            m_proportions || m_work.design.mixtureTotals.empty() ? 1.0 : m_work.design.mixtureTotals.front();
    m_work.custom.proportions = m_proportions;
    if (!mCompleteCustomDesignColumns(m_work)) {
        m_work.custom.total = 0;
        return false;
    }
    // The columns of text process variables list the low level first, which the mixture
    // regression codes -1 (only now, so that a dialog left with Cancel changes no column).
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    for (std::size_t k = 0; k < m_work.design.processVariables.size(); ++k) {
        const CmDesignFactor& f = m_work.design.processVariables[k];
        CmVariable* v = worksheet != nullptr && f.text && k < m_work.custom.processVarColumns.size()
                            ? worksheet->mFindVariable(m_work.custom.processVarColumns[k], COLUMN_VARIABLE)
                            : nullptr;
        if (v != nullptr && v->cmVarData.mGeteDataType() == TEXT_DATA) {
            const char* order[2] = {f.lowText.c_str(), f.highText.c_str()};
            v->cmVarData.mSetTextOrderFromChars(order, 2, true);
            v->cmVarData.mSetValueOrder(ORDER_USER);
        }
    }
    return true;
}

void CmUserDesignMixtureDlg::mResetDefaults() {
    const host::WindowId d = hwnd;
    m_boundsGiven = false;
    m_levelsGiven = false;
    for (uint32_t field : {kCmxComponents, kCmxProcess, kCmxAmountField})
        CmDlgEdit(d, field).mSetText("");
    host::setCheck(d, kCmxConstant, true);
    host::setCheck(d, kCmxInColumn, false);
    enable(d, kCmxAmountField, false);
    enable(d, kCmxProcess, true);
    enableForProcessVariables(false);
    host::setFocus(host::childById(d, kCmxComponents));
    m_work.custom.processVarColumns.clear();
    m_work.custom.processVarsText.clear();
    m_work.custom.amountColumn = 0;
    serve(kCmxComponents);
    m_work.design.processVariables.clear();
    m_lastProcess.clear();
    m_work.design.constraints.clear();
    CmCustomDesign& c = m_work.custom;
    c.blocksColumn = c.pointTypeColumn = c.stdOrderColumn = c.runOrderColumn = 0;
    c.blocksText.clear();
    c.pointTypeText.clear();
    c.stdOrderText.clear();
    c.runOrderText.clear();
    m_work.design.storeDesign = true;
    m_work.design.storeParameters = false;
    m_storeParameters = false;
}

// The Lower/Upper page.

CmUserDesignMixLevelsDlg::CmUserDesignMixLevelsDlg(CustomDesignWork& work, INT4 amountColumn, double total,
                                                   bool proportions)
    : m_work(work), m_amountColumn(amountColumn), m_total(total), m_proportions(proportions) {
    templateName = "UserDesignMixLevels";
    caption = "Define Custom Mixture Design - Lower/Upper";
    helpContext = 1522;
    if (work.custom.twoLevel && work.custom.total != 0.0)
        m_total = work.custom.total;
}

void CmUserDesignMixLevelsDlg::fill(bool fromData) {
    std::vector<std::string> lows, highs;
    for (std::size_t i = 0; i < m_work.custom.factorColumns.size(); ++i) {
        double low = 0, high = 0;
        if (fromData || i >= m_work.design.factors.size()) {
            minMax(readColumn(m_work.custom.factorColumns[i]), low, high);
        } else {
            low = m_work.design.factors[i].low;
            high = m_work.design.factors[i].high;
        }
        lows.push_back(customBoundText(low));
        highs.push_back(customBoundText(high));
    }
    m_table.mSetColumn(kCmxLowerColumn, lows);
    m_table.mSetColumn(kCmxUpperColumn, highs);
}

bool CmUserDesignMixLevelsDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    std::vector<std::string> letters, names;
    for (std::size_t i = 0; i < m_work.custom.factorColumns.size(); ++i) {
        const ColumnData c = readColumn(m_work.custom.factorColumns[i]);
        letters.push_back(mGetFactorLetter(static_cast<INT4>(i), false));
        names.push_back(c.name.substr(0, 31));
    }
    label(d, "Total &value matching Lower / Upper bounds:  ");
    host::addControl(d, host::ControlKind::Edit, kCmxTotal, customBoundText(m_total));
    // One row per component: its letter and name (read-only), its lower and upper bounds.
    const auto rows = static_cast<INT4>(letters.size());
    m_table.mCreate(d, kCmxBoundsTable,
                    {{mTableLabelText(7358, "Component"), 80, true, 10},
                     {mTableLabelText(7360, "Name"), 120, true, 31},
                     {mTableLabelText(7629, "Lower"), 100, false, 15},
                     {mTableLabelText(7630, "Upper"), 100, false, 15}},
                    rows, rows < 7 ? rows + 1 : 8);
    m_table.mSetColumn(0, letters);
    m_table.mSetColumn(1, names);
    host::addControl(d, host::ControlKind::CheckBox, kCmxStoreParameters,
                     "Store design &parameters (totals, bounds, constraints) in the worksheet");
    host::addControl(d, host::ControlKind::Button, kCmxLinear, "Linear &Constraints...");
    okCancel(d);
    fill(false);
    const bool store = m_work.design.storeDesign && m_work.design.storeParameters;
    host::setCheck(d, kCmxStoreParameters, store);
    enable(d, kCmxStoreParameters, m_work.design.storeDesign);
    enable(d, kCmxTotal, m_work.design.mixtureTotals.size() > 1 && !m_proportions);
    enable(d, kCmxLinear, m_work.custom.factorColumns.size() <= 10);
    mCheckOnFocusLoss(kCmxTotal, [this] { readTotal(); });
    return true;
}

void CmUserDesignMixLevelsDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing || skipValidation)
        return;
    const uint32_t id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (id == kCmxLinear) {
        // The constraints are the design record's own: the page writes them there on its OK.
        CmMixLinearConstraintsDlg page(m_work.design, true);
        page.mDoModal(hwnd);
        commandResult = true;
    }
}

// Another total typed: the bounds shown are the data's again.
void CmUserDesignMixLevelsDlg::readTotal() {
    const CmDlgEdit field(hwnd, kCmxTotal);
    double total = m_total;
    if (!field.mValidateNumberOnExit() || !field.mGetNumber(total) || mIsNearlyEqual(total, m_total))
        return;
    m_total = total;
    fill(true);
}

bool CmUserDesignMixLevelsDlg::mOnOK() {
    const host::WindowId d = hwnd;
    double total = m_total;
    if (!CmDlgEdit(d, kCmxTotal).mGetNumber(total))
        return false;
    const std::vector<std::string> lows = m_table.mColumn(kCmxLowerColumn);
    const std::vector<std::string> highs = m_table.mColumn(kCmxUpperColumn);
    std::vector<double> low, high;
    INT4 row = 0, column = 0;
    if (!mCheckComponentBounds(lows, highs, total, low, high, row, column)) {
        mFlushMessagesKeepState();
        m_table.mFocusCell(column, row);
        return false;
    }
    const std::vector<INT4>& columns = m_work.custom.factorColumns;
    const std::vector<double> amount =
        m_amountColumn != 0 ? readColumn(m_amountColumn).numbers : std::vector<double>{};
    CmMixtureDataCheck data;
    data.totals = m_work.design.mixtureTotals;
    data.proportions = m_proportions;
    const CmMixtureBoundsCheck r = mCheckMixtureDataBounds(
        componentData(columns), m_amountColumn != 0 ? &amount : nullptr, data, total, low, high);
    if (r.message != 0)
        return fail(r.message);
    m_work.design.storeParameters = host::isChecked(d, kCmxStoreParameters);
    m_work.custom.total = total;
    m_work.design.factors.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        CmDesignFactor& f = m_work.design.factors[i];
        f.text = false;
        f.low = i < low.size() ? low[i] : 0.0;
        f.high = i < high.size() ? high[i] : 0.0;
    }
    return true;
}

void CmUserDesignMixLevelsDlg::mResetDefaults() {
    host::setCheck(hwnd, kCmxStoreParameters, false);
    fill(true);
    m_work.custom.total = 0;
    CmDlgEdit(hwnd, kCmxTotal).mSetText(customBoundText(m_total));
}

bool mRunDefineCustomMixtureDesign() {
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    if (worksheet == nullptr)
        return false;
    CmDOEObj& doe = worksheet->mGetDesign();
    CustomDesignWork work;
    work.design = mDecodeDesignBlock(mDefaultDesignBlock());
    work.design.factors.clear();
    CmUserDesignMixtureDlg dialog(work);
    if (!dialog.mDoModal(host::mainWindow()))
        return false;
    CmDesignBlock& design = work.design;
    design.version = "DOE_VERSION_3";
    design.custom = true;
    design.designSpecified = true;
    design.randomize = false;
    design.replicates = 1;
    design.blocks = 1;
    design.termCodes = CmAnalyzeDesignDlg::mDefaultTermCodes(design);
    work.analysis.terms.assign(design.termCodes.size(), true);
    CmDOEBlock record = mEncodeDesignBlock(design, mDefaultDesignBlock());
    mStoreWorksheetDesign(doe, record);
    doe.customBlock = mEncodeCustomBlock(work.custom, CmDOEBlock{});
    CmDOEBlock analysis = mEncodeAnalysisBlock(work.analysis, CmDOEBlock{});
    analysis.resize(static_cast<std::size_t>(CmDOEObj::kAnalysisBlockSize), 0);
    // The analysis starts from the model the design allows: with process variables, else with the
    // amount when there are several totals, else the components only.
    CmMixtureAnalysis mixture = mDecodeMixtureAnalysis(analysis);
    mixture.modelKind = !design.processVariables.empty() ? 1 : design.mixtureTotals.size() < 2 ? 0 : 2;
    analysis = mEncodeMixtureAnalysis(mixture, analysis);
    analysis.resize(static_cast<std::size_t>(CmDOEObj::kAnalysisBlockSize), 0);
    putI4(analysis, ANALYSIS_PROCESS_CODED, design.processVariables.empty() || work.custom.uncoded ? 0 : 1);
    doe.analysis.block = analysis;
    worksheet->mSetChanged(true);
    return true;
}
