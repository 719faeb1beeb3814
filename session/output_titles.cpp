#include "session/output_titles.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "base/engine_text.h"
#include "columns/field_formats.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "session/output_functions.h"
#include "worksheet/engine_words.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <array>

namespace {

constexpr INT4 kTitleRoom = 80;
constexpr INT4 kShortFormNames = 2;
constexpr INT4 kMaxLabel = 80;

GraphTitleSink g_graphTitleSink = nullptr;

std::string separator() {
    std::string sep(1, mGetOutputListSeparator());
    sep += ' ';
    return sep;
}

std::string loadTemplate(INT4 id) {
    CmString text;
    text.mLoadString(id);
    return text.str();
}

// Fills "%1" to "%5" of a template in one pass (names that hold "%" stay as they are).
std::string fillTemplate(const std::string& pattern, const std::array<std::string, kMaxTitleLists>& texts) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '5') {
            out += texts[static_cast<std::size_t>(pattern[i + 1] - '1')];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

using NameList = std::vector<std::string>;

NameList columnNames(const INT4* numbers, INT4 count) {
    NameList names;
    for (INT4 i = 0; numbers != nullptr && i < count; ++i)
        names.push_back(mTitleColumnName(numbers[i]));
    return names;
}

// The room the names of a list take at `width`; in the short form at most two names and "...".
INT4 listTotal(const NameList& names, INT4 width, bool shortForm) {
    const INT4 sep = static_cast<INT4>(separator().size());
    const bool cut = shortForm && names.size() > static_cast<std::size_t>(kShortFormNames);
    const std::size_t shown = cut ? kShortFormNames : names.size();
    INT4 total = shown > 0 ? sep * static_cast<INT4>(shown - 1) : 0;
    for (std::size_t i = 0; i < shown; ++i)
        total += std::min<INT4>(width, std::min<INT4>(static_cast<INT4>(names[i].size()), 31));
    if (cut)
        total += sep + 3;
    return total;
}

std::string joinNames(const NameList& names, INT4 width, bool shortForm) {
    const bool cut = shortForm && names.size() > static_cast<std::size_t>(kShortFormNames);
    const std::size_t shown = cut ? kShortFormNames : names.size();
    std::string out;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0)
            out += separator();
        out += names[i].substr(0, static_cast<std::size_t>(width));
    }
    if (cut)
        out += separator() + "...";
    return out;
}

// The names a list shows: in the short form at most the first two.
NameList shownNames(const NameList& names, bool shortForm) {
    if (!shortForm || names.size() <= static_cast<std::size_t>(kShortFormNames))
        return names;
    return NameList(names.begin(), names.begin() + kShortFormNames);
}

// The width at least `width` at which no two names the lists show print alike (a title cut to
// fit its room never shows two names as one).
INT4 distinctWidth(const std::vector<NameList>& lists, INT4 width, bool shortForm) {
    NameList all;
    for (const NameList& names : lists) {
        const NameList shown = shownNames(names, shortForm);
        all.insert(all.end(), shown.begin(), shown.end());
    }
    return mDistinctTextWidth(std::move(all), width);
}

INT4 listsTotal(const std::vector<NameList>& lists, INT4 width, bool shortForm) {
    INT4 total = 0;
    for (const NameList& names : lists)
        total += listTotal(names, width, shortForm);
    return total;
}

// The names' width: the first of the name widths whose names fit `room`, widened until no two
// names print alike, where the widened names still fit `whole` (the room the title really has;
// `room` may keep a margin). When none does, `fits` is false and the width is the narrowest one
// widened so, unless in the short form its names overflow `whole`: then the first width that fits
// `room` as it is (names that start alike may then print alike, but the title keeps its width).
INT4 chooseWidth(const std::vector<NameList>& lists, INT4 room, INT4 whole, bool shortForm, bool& fits) {
    INT4 plain = 0;
    for (INT4 width : kTitleNameWidths) {
        if (listsTotal(lists, width, shortForm) > room)
            continue;
        if (plain == 0)
            plain = width;
        const INT4 distinct = distinctWidth(lists, width, shortForm);
        if (listsTotal(lists, distinct, shortForm) <= whole) {
            fits = true;
            return distinct;
        }
    }
    fits = false;
    const INT4 narrowest = distinctWidth(lists, kTitleNameWidths[2], shortForm);
    if (!shortForm || listsTotal(lists, narrowest, true) <= whole)
        return narrowest;
    return plain != 0 ? plain : kTitleNameWidths[2];
}

std::string fitList(const NameList& names, INT4 room) {
    bool fits = false;
    const INT4 width = chooseWidth({names}, room, room, false, fits);
    return joinNames(names, width, false);
}

// The list of a title: as fitList, but when even the narrowest names overflow the room, the
// names that fit whole, then "...": the title, cut at its width, never ends in a cut name or a
// separator.
std::string fitTitleList(const NameList& names, INT4 room) {
    bool fits = false;
    const INT4 width = chooseWidth({names}, room, room, false, fits);
    if (fits)
        return joinNames(names, width, false);
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string next =
            (i > 0 ? separator() : std::string()) + names[i].substr(0, static_cast<std::size_t>(width));
        const std::string tail = separator() + "...";
        if (static_cast<INT4>(out.size() + next.size() + tail.size()) > room)
            return out + (out.empty() ? std::string("...") : tail);
        out += next;
    }
    return out;
}

std::string formatLists(const std::string& pattern, std::vector<NameList> lists) {
    if (lists.size() > static_cast<std::size_t>(kMaxTitleLists)) {
        mAssert("i4VectorCt <= i4MaxVectorCt", "StreamC", __LINE__);
        lists.resize(kMaxTitleLists);
    }
    const INT4 room = kTitleRoom - 2 * static_cast<INT4>(lists.size()) - static_cast<INT4>(pattern.size());
    // what the names may take of the 80 characters besides the template's own text
    INT4 placeholders = 0;
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i)
        if (pattern[i] == '%' && pattern[i + 1] >= '1' && pattern[i + 1] <= '5') {
            placeholders += 2;
            ++i;
        }
    const INT4 whole = kTitleRoom - static_cast<INT4>(pattern.size()) + placeholders;
    bool fits = false;
    bool shortForm = false;
    INT4 width = chooseWidth(lists, room, whole, false, fits);
    if (!fits) {
        shortForm = true;
        width = chooseWidth(lists, room, whole, true, fits);
    }
    std::array<std::string, kMaxTitleLists> texts;
    for (std::size_t i = 0; i < lists.size(); ++i)
        texts[i] = joinNames(lists[i], width, shortForm);
    return fillTemplate(pattern, texts);
}

void setTitle(const std::string& title) {
    mSetOutputTitle(title.c_str());
}

void setOneList(const std::string& pattern, const NameList& names) {
    const INT4 room = kTitleRoom + 2 - static_cast<INT4>(pattern.size());
    std::array<std::string, kMaxTitleLists> texts;
    texts[0] = fitTitleList(names, room);
    setTitle(fillTemplate(pattern, texts));
}

std::string label(INT4 column) {
    return mTitleColumnName(column).substr(0, kMaxLabel);
}

} // namespace

std::string mTitleName(const CmVariable& variable) {
    const std::string name = variable.mGetName(false).str();
    if (!name.empty())
        return name;
    const INT4 kind = variable.cmVarId.mGeteVariable();
    // Inside a local macro an unnamed variable goes by the macro's name for it (X, Y.2), as the
    // output lines below the title show it: the worksheet number of a macro's own column (C4000)
    // or of an argument means nothing to the reader of the macro's output.
    if (mIsLocalMacroRunning()) {
        const std::string shown =
            mFormatVarNameText(kind, std::abs(variable.cmVarId.mGetNumber()), PUTVAR_LONG);
        if (!shown.empty())
            return shown;
    }
    std::string text(1, kind == CONSTANT_VARIABLE ? 'K' : kind == MATRIX_VARIABLE ? 'M' : 'C');
    text += std::to_string(std::abs(variable.cmVarId.mGetNumber()));
    return text;
}

std::string mTitleColumnName(INT4 number) {
    CmWorksheet* sheet = mGetCurrentWorksheet();
    const CmVariable* column = sheet != nullptr ? sheet->mFindVariable(number, COLUMN_VARIABLE) : nullptr;
    if (column != nullptr)
        return mTitleName(*column);
    std::string text(1, 'C');
    text += std::to_string(number);
    return text;
}

void mFitNameList(const std::vector<const CmVariable*>& variables, INT4 width, std::string& out) {
    NameList names;
    for (const CmVariable* variable : variables)
        if (variable != nullptr)
            names.push_back(mTitleName(*variable));
    out = fitList(names, width);
}

void mFitVariableList(const INT4* numbers, INT4 count, INT4 width, std::string& out) {
    out = fitList(columnNames(numbers, count), width);
}

void mFormatTitleLists(INT4 templateId, const std::vector<std::vector<INT4>>& lists, std::string& out) {
    std::vector<NameList> names;
    for (const std::vector<INT4>& list : lists)
        names.push_back(columnNames(list.data(), static_cast<INT4>(list.size())));
    out = formatLists(loadTemplate(templateId), names);
}

void mSetTitleOneList(INT4 templateId, const INT4* numbers, INT4 count) {
    setOneList(loadTemplate(templateId), columnNames(numbers, count));
}

void mSetTitleFirstList(INT4 templateId, const INT4* numbers, INT4 count) {
    std::string pattern = loadTemplate(templateId);
    const std::size_t first = pattern.find("%1");
    if (first != std::string::npos)
        pattern.resize(first + 2);
    setOneList(pattern, columnNames(numbers, count));
}

void mSetTitleTwoLists(INT4 templateId, const INT4* first, INT4 firstCount, const INT4* second,
                       INT4 secondCount) {
    setTitle(formatLists(loadTemplate(templateId),
                         {columnNames(first, firstCount), columnNames(second, secondCount)}));
}

void mSetTitleOneVersusList(INT4 templateId, INT4 variable, const INT4* second, INT4 secondCount) {
    mSetTitleTwoLists(templateId, &variable, 1, second, secondCount);
}

void mSetTitleOneVersusLists(INT4 templateId, INT4 variable, const INT4* first, INT4 firstCount,
                             const INT4* second, INT4 secondCount, INT4 optional1, INT4 optional2) {
    std::vector<INT4> list(first != nullptr ? first : second,
                           first != nullptr ? first + std::max(firstCount, 0) : second);
    for (INT4 optional : {optional1, optional2})
        if (optional > 0)
            list.push_back(optional);
    for (INT4 i = 0; second != nullptr && i < secondCount; ++i)
        list.push_back(second[i]);
    mSetTitleTwoLists(templateId, &variable, 1, list.data(), static_cast<INT4>(list.size()));
}

void mSetTitleListObject(INT4 templateId, const std::vector<const CmVariable*>& variables) {
    NameList names;
    for (const CmVariable* variable : variables)
        if (variable != nullptr)
            names.push_back(mTitleName(*variable));
    setOneList(loadTemplate(templateId), names);
}

void mSetColumnStatisticTitle(INT4 function, INT4 column) {
    static constexpr INT4 kTemplates[] = {29051, 29026, 29047, 29025, 29028, 29011,
                                          29039, 29033, 29046, 29032, 29114};
    if (function < 1)
        mAssert("*pfiFunction >= 1", "StreamC", __LINE__);
    if (function > 11)
        mAssert("*pfiFunction <= 11", "StreamC", __LINE__);
    mSetTitleOneList(kTemplates[std::clamp<INT4>(function, 1, 11) - 1], &column, 1);
}

// ---- graph titles ----

void mSetGraphTitleSink(GraphTitleSink sink) {
    g_graphTitleSink = sink;
}

void mAddGraphTitle(const std::string& title) {
    if (mIsGraphRequestActive() != 0 || g_graphTitleSink == nullptr)
        return;
    g_graphTitleSink(title + "<");
}

std::string mPlotTitle(INT4 y, INT4 x) {
    return "Plot " + label(y) + " * " + label(x);
}

std::string mHistogramTitle(INT4 first, INT4 second, bool useSecond) {
    return "Histogram " + label(useSecond ? second : first);
}

void mPutHistogramTitle(const INT4& second, const INT4& first, const INT4& transposed) {
    mAddGraphTitle(mHistogramTitle(first, second, transposed != 0));
}

std::string mControlChartTitle(INT4 kind, INT4 column) {
    static constexpr INT4 kChartNames[] = {29091, 29087, 29085, 29083, 29081, 29089,
                                           29068, 29078, 29075, 29080, 29072};
    const INT4 k = std::clamp<INT4>(kind, 1, 11);
    return loadTemplate(kChartNames[k - 1]) + ": " + label(column);
}

std::string mBoxplotTitle(INT4 y, INT4 group, bool swap) {
    if (group <= 0)
        return "Boxplot " + label(y);
    return swap ? "Boxplot " + label(group) + " * " + label(y) : "Boxplot " + label(y) + " * " + label(group);
}

std::string mChartTitle(INT4 function, INT4 y, INT4 x, bool swap) {
    static constexpr const char* kFunctions[] = {"Sum",     "Mean", "StDev", "Median", "Minimum",
                                                 "Maximum", "SSq",  "Count", "N",      "NMissing"};
    if (function < 0 || function > 10) {
        mAssert(function < 1 ? "i4YFunction >= 1" : "i4YFunction <= 10", "StreamC", __LINE__);
        function = std::clamp<INT4>(function, 1, 10);
    }
    function = std::max<INT4>(function, 1);
    if (swap)
        std::swap(y, x);
    if (function == 8 && y == x)
        return "Chart " + label(x);
    return std::string("Chart ") + kFunctions[function - 1] + "( " + label(y) + " ) * " + label(x);
}

std::string mTimeSeriesTitle(INT4 first, INT4 second, bool useSecond) {
    return "TSPlot " + label(useSecond ? second : first);
}

std::string mThreeColumnTitle(const std::string& prefix, INT4 z, INT4 y, INT4 x) {
    return prefix + " " + label(z) + " * " + label(y) + " * " + label(x);
}

std::string mSurfaceTitle(INT4 kind, INT4 column) {
    const char* prefix = kind == 2   ? "Mixture Contour Plot for "
                         : kind == 3 ? "Mixture Surface Plot for "
                                     : "RSSurface for ";
    return prefix + label(column);
}

std::string mSimplexTitle(const INT4 columns[3]) {
    std::string list;
    mFitVariableList(columns, 3, 81, list);
    return "Simplex Plot for " + list;
}

std::string mContourTitle(INT4 z, INT4 y, INT4 x) {
    return "ContourPlot " + label(z) + " * " + label(y) + " * " + label(x);
}
