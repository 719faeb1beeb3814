#include "worksheet/grouping.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "base/string_manip.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/text_compare.h"
#include "worksheet/cell_store.h"
#include "worksheet/display_format.h"
#include "worksheet/variable.h"
#include "worksheet/variable_data.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <utility>

namespace {

constexpr const char* kSource = "Groups";
constexpr INT4 kLongestValue = 80;

void check(bool condition, const char* expression) {
    if (!condition)
        mAssert(expression, kSource, 0);
}

INT4 textCompare(const CmString& a, const CmString& b) {
    return mCompareTexts(a.str().data(), static_cast<INT4>(a.str().size()), b.str().data(),
                         static_cast<INT4>(b.str().size()));
}

CmString rowText(const CmVariable& column, INT4 row) {
    CmString text;
    column.cmVarData.mGetTextString(row, 1, text);
    return text;
}

} // namespace

bool CmCollationLess::operator()(const CmString& a, const CmString& b) const {
    return textCompare(a, b) < 0;
}

// ---- CmGroupColumn ----

INT4 CmGroupColumn::mGetDataType() const {
    return m_pcmColumnVar == nullptr ? NO_DATA : m_pcmColumnVar->cmVarData.mGeteDataType();
}

void CmGroupColumn::indexNumbers(const std::vector<double>& firstSeen) {
    m_vdByIndex.clear();
    const CmVariableData& data = m_pcmColumnVar->cmVarData;
    std::vector<double> listed;
    INT4 listedCt = 0;
    data.mGetNumericOrder(listed, listedCt);
    if (data.mGetValueOrder() == ORDER_ALPHABETICAL) {
        for (const auto& entry : m_mapNumericValues)
            m_vdByIndex.push_back(entry.first);
    } else if (listedCt > 0) {
        // The user's order first, then the remaining values ascending.
        for (double v : listed)
            if (m_mapNumericValues.count(v) != 0 &&
                std::find(m_vdByIndex.begin(), m_vdByIndex.end(), v) == m_vdByIndex.end())
                m_vdByIndex.push_back(v);
        const size_t fromList = m_vdByIndex.size();
        for (const auto& entry : m_mapNumericValues)
            if (std::find(m_vdByIndex.begin(), m_vdByIndex.begin() + static_cast<std::ptrdiff_t>(fromList),
                          entry.first) == m_vdByIndex.begin() + static_cast<std::ptrdiff_t>(fromList))
                m_vdByIndex.push_back(entry.first);
    } else {
        m_vdByIndex = firstSeen;
    }
    for (size_t i = 0; i < m_vdByIndex.size(); ++i)
        m_mapNumericValues[m_vdByIndex[i]] = static_cast<INT4>(i);
}

void CmGroupColumn::indexTexts(const std::vector<CmString>& firstSeen) {
    m_vsByIndex.clear();
    const CmVariableData& data = m_pcmColumnVar->cmVarData;
    std::vector<CmString> listed;
    INT4 listedCt = 0, longest = 0;
    data.mGetTextOrder(listed, listedCt, longest);
    if (data.mGetValueOrder() == ORDER_ALPHABETICAL) {
        bool empty = false;
        for (const auto& entry : m_mapTextValues) {
            if (m_bEmptyTextLast && entry.first.str().empty())
                empty = true;
            else
                m_vsByIndex.push_back(entry.first);
        }
        if (empty)
            m_vsByIndex.emplace_back();
    } else if (listedCt > 0) {
        std::map<CmString, bool, CmCollationLess> placed;
        for (const CmString& text : listed) {
            const auto found = m_mapTextValues.find(text);
            if (found != m_mapTextValues.end() && !placed[found->first]) {
                placed[found->first] = true;
                m_vsByIndex.push_back(found->first);
            }
        }
        for (const auto& entry : m_mapTextValues)
            if (!placed.count(entry.first))
                m_vsByIndex.push_back(entry.first);
    } else {
        m_vsByIndex = firstSeen;
    }
    for (size_t i = 0; i < m_vsByIndex.size(); ++i)
        m_mapTextValues[m_vsByIndex[i]] = static_cast<INT4>(i);
}

void CmGroupColumn::mLoadValues(CmVariable* column, const std::vector<INT4>& rows, bool emptyTextLast) {
    m_pcmColumnVar = column;
    m_bEmptyTextLast = emptyTextLast;
    m_mapNumericValues.clear();
    m_mapTextValues.clear();
    m_vdByIndex.clear();
    m_vsByIndex.clear();
    m_bWidthKnown = false;
    if (column == nullptr)
        return;
    const CmVariableData& data = column->cmVarData;
    const INT4 lastRow = data.mGetRowCt();
    switch (data.mGeteDataType()) {
    case NUMERIC_DATA: {
        std::vector<double> firstSeen;
        for (INT4 row : rows) {
            if (row < 1 || row > lastRow)
                continue;
            const double v = data.mGetNumeric(row, 1);
            if (m_mapNumericValues.emplace(v, -1).second)
                firstSeen.push_back(v);
        }
        indexNumbers(firstSeen);
        break;
    }
    case TEXT_DATA: {
        std::vector<CmString> firstSeen;
        for (INT4 row : rows) {
            if (row < 1 || row > lastRow)
                continue;
            const CmString text = rowText(*column, row);
            if (m_mapTextValues.emplace(text, -1).second)
                firstSeen.push_back(text);
        }
        indexTexts(firstSeen);
        break;
    }
    default:
        // A column without data has no values.
        break;
    }
}

INT4 CmGroupColumn::mGetValueCt() const {
    switch (mGetDataType()) {
    case NUMERIC_DATA:
        return static_cast<INT4>(m_mapNumericValues.size());
    case TEXT_DATA:
        return static_cast<INT4>(m_mapTextValues.size());
    default:
        return 0;
    }
}

INT4 CmGroupColumn::mGetValueIndex(INT4 row) const {
    if (m_pcmColumnVar == nullptr)
        return SEL_XINT;
    const INT4 i4MaxRow = m_pcmColumnVar->cmVarData.mGetRowCt();
    if (row < 1 || row > i4MaxRow) {
        check(false, "i4Row <= i4MaxRow");
        return SEL_XINT;
    }
    const INT4 i4Subscript = mGetDataType() == TEXT_DATA
                                 ? mFindText(rowText(*m_pcmColumnVar, row))
                                 : mFindNumeric(m_pcmColumnVar->cmVarData.mGetNumeric(row, 1));
    check(i4Subscript != SEL_XINT, "i4Subscript != SEL_XINT");
    return i4Subscript;
}

INT4 CmGroupColumn::mFindNumeric(double value) const {
    check(mGetDataType() == NUMERIC_DATA,
          "m_pcmColumnVar->cmVarData.mGeteDataType() == CmVariableData::NUMERIC_DATA");
    const auto found = m_mapNumericValues.find(value);
    return found == m_mapNumericValues.end() ? SEL_XINT : found->second;
}

INT4 CmGroupColumn::mFindText(const CmString& text) const {
    check(mGetDataType() == TEXT_DATA,
          "m_pcmColumnVar->cmVarData.mGeteDataType() == CmVariableData::TEXT_DATA");
    const auto found = m_mapTextValues.find(text);
    return found == m_mapTextValues.end() ? SEL_XINT : found->second;
}

double CmGroupColumn::mGetNumericValue(INT4 index) const {
    const bool found = index >= 0 && static_cast<size_t>(index) < m_vdByIndex.size();
    check(found, "j != m_mapNumericValues.end()");
    return found ? m_vdByIndex[static_cast<size_t>(index)] : kMissingValue;
}

CmString CmGroupColumn::mGetTextValue(INT4 index) const {
    const bool found = index >= 0 && static_cast<size_t>(index) < m_vsByIndex.size();
    check(found, "j != m_mapTextValues.end()");
    return found ? m_vsByIndex[static_cast<size_t>(index)] : CmString();
}

void CmGroupColumn::mFormatValue(INT4 index, INT4 width, INT4 justification, bool raw, CmString& text) {
    std::string value;
    if (mGetDataType() == NUMERIC_DATA) {
        const double v = mGetNumericValue(index);
        const CmWorkFormat* format = m_pcmColumnVar->mGetFormat();
        const bool dateTime = m_pcmColumnVar->mGetFormatClass() == CLASS_DATETIME;
        if (v == kMissingValue) {
            value.assign(1, '*');
        } else if (dateTime) {
            value = m_pcmColumnVar->mFormatValue(v);
        } else {
            if (!m_bWidthKnown || m_i4WidthFor != width) {
                m_i4WidestValue = 0;
                for (double each : m_vdByIndex)
                    if (each != kMissingValue)
                        m_i4WidestValue = std::max<INT4>(
                            m_i4WidestValue, static_cast<INT4>(m_pcmColumnVar->mFormatValue(each).size()));
                m_bWidthKnown = true;
                m_i4WidthFor = width;
            }
            value = m_pcmColumnVar->mFormatValue(v);
            if (static_cast<INT4>(value.size()) + 1 > kLongestValue + 1) {
                check(false, "i4ValueWidth + 1 <= sizeof( atValue ) / sizeof( atValue[0] )");
                value.resize(static_cast<size_t>(kLongestValue));
            }
            const INT4 fieldWidth = std::min(width, m_i4WidestValue);
            const bool numericFormat = format != nullptr && format->mGetKind() == FORMAT_NUMERIC;
            if (!raw && numericFormat && static_cast<INT4>(value.size()) < fieldWidth)
                value.insert(0, static_cast<size_t>(fieldWidth) - value.size(), ' ');
        }
    } else if (mGetDataType() == TEXT_DATA) {
        value = mGetTextValue(index).str();
    }
    const LONG32 w = std::max<INT4>(width, 0);
    std::string buffer = value;
    buffer.resize(std::max<size_t>(buffer.size(), static_cast<size_t>(w)) + 1, '\0');
    mFormatString(buffer.data(), w, justification, true);
    buffer.resize(std::min<size_t>(std::char_traits<char>::length(buffer.data()), static_cast<size_t>(w)));
    text = CmString(buffer);
}

bool CmGroupColumn::mStoreValue(INT4 index, CmVariable& variable) const {
    if (mGetDataType() == TEXT_DATA)
        return variable.cmVarData.mSetText(index + 1, 1, mGetTextValue(index), true);
    return variable.cmVarData.mSetNumeric(index + 1, 1, mGetNumericValue(index), true);
}

bool CmGroupColumn::operator==(const CmGroupColumn& other) const {
    if (mGetDataType() != other.mGetDataType())
        return false;
    if (mGetDataType() == TEXT_DATA)
        return m_vsByIndex.size() == other.m_vsByIndex.size() &&
               std::equal(m_vsByIndex.begin(), m_vsByIndex.end(), other.m_vsByIndex.begin(),
                          [](const CmString& a, const CmString& b) { return a.str() == b.str(); });
    return m_vdByIndex == other.m_vdByIndex;
}

void CmGroupColumn::mMerge(const CmGroupColumn& other) {
    if (m_pcmColumnVar == nullptr || mGetDataType() != other.mGetDataType())
        return;
    m_bWidthKnown = false;
    if (mGetDataType() == TEXT_DATA) {
        std::vector<CmString> firstSeen = m_vsByIndex;
        for (const CmString& text : other.m_vsByIndex)
            if (m_mapTextValues.emplace(text, -1).second)
                firstSeen.push_back(text);
        indexTexts(firstSeen);
    } else {
        std::vector<double> firstSeen = m_vdByIndex;
        for (double v : other.m_vdByIndex)
            if (m_mapNumericValues.emplace(v, -1).second)
                firstSeen.push_back(v);
        indexNumbers(firstSeen);
    }
}

void CmGroupColumn::mAdoptValues(const CmGroupColumn& other) {
    CmVariable* const column = m_pcmColumnVar;
    *this = other;
    m_pcmColumnVar = column;
    m_bWidthKnown = false;
}

// ---- CmGrouping ----

bool CmGrouping::mInitialize(const std::vector<CmVariable*>& rvpcmColumnVar, const std::vector<INT4>& rows,
                             bool emptyTextLast, bool occurringOnly) {
    m_vpcmColumnVar = rvpcmColumnVar;
    m_vi4Rows = rows;
    m_bEmptyTextLast = emptyTextLast;
    m_bOccurringOnly = occurringOnly;
    m_vGroups.clear();
    m_i4GroupCt = 0;
    if (m_vpcmColumnVar.empty()) {
        check(false, "m_vpcmColumnVar.size() > 0");
        return false;
    }
    m_vcmDistinctValues.assign(m_vpcmColumnVar.size(), CmGroupColumn());
    for (size_t c = 0; c < m_vpcmColumnVar.size(); ++c)
        m_vcmDistinctValues[c].mLoadValues(m_vpcmColumnVar[c], rows, emptyTextLast);
    return assignRows();
}

bool CmGrouping::mInitialize(const std::vector<INT4>& columns, const std::vector<INT4>& rows,
                             bool emptyTextLast, bool occurringOnly) {
    if (columns.empty()) {
        check(false, "rvpcmColumnVar.size() > 0");
        return false;
    }
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    std::vector<CmVariable*> variables;
    for (INT4 column : columns)
        variables.push_back(worksheet != nullptr ? worksheet->mGetVariable(column, COLUMN_VARIABLE)
                                                 : nullptr);
    return mInitialize(variables, rows, emptyTextLast, occurringOnly);
}

bool CmGrouping::assignRows() {
    try {
        std::vector<std::pair<uint64_t, INT4>> keyed;
        keyed.reserve(m_vi4Rows.size());
        for (INT4 row : m_vi4Rows)
            keyed.emplace_back(0, row);
        uint64_t multiplier = 1;
        for (size_t c = m_vcmDistinctValues.size(); c-- > 0;) {
            const CmGroupColumn& column = m_vcmDistinctValues[c];
            for (auto& [key, row] : keyed)
                key += static_cast<uint64_t>(column.mGetValueIndex(row)) * multiplier;
            const uint64_t count = static_cast<uint64_t>(std::max<INT4>(column.mGetValueCt(), 1));
            if (multiplier > std::numeric_limits<uint64_t>::max() / count) {
                mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
                return false;
            }
            multiplier *= count;
        }
        // With all combinations every key is a group, so their number must be countable.
        if (!m_bOccurringOnly && multiplier > static_cast<uint64_t>(SEL_XINT)) {
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            return false;
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [key, row] : keyed) {
            if (m_vGroups.empty() || m_vGroups.back().key != key)
                m_vGroups.push_back(Group{key, {}});
            m_vGroups.back().rows.push_back(row);
        }
        m_i4GroupCt = m_bOccurringOnly ? static_cast<INT4>(m_vGroups.size()) : static_cast<INT4>(multiplier);
        return true;
    } catch (const std::bad_alloc&) {
        m_vGroups.clear();
        mQueueMessage(MSG_NOT_ENOUGH_MEMORY, ERROR_MSG);
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return false;
    }
}

uint64_t CmGrouping::keyOf(INT4 group) const {
    return m_bOccurringOnly ? m_vGroups[static_cast<size_t>(group)].key : static_cast<uint64_t>(group);
}

const CmGrouping::Group* CmGrouping::findGroup(INT4 group) const {
    if (group < 0 || group >= m_i4GroupCt) {
        check(false, "i4Group < m_i4GroupCt");
        return nullptr;
    }
    if (m_bOccurringOnly)
        return &m_vGroups[static_cast<size_t>(group)];
    const auto found = std::lower_bound(m_vGroups.begin(), m_vGroups.end(), static_cast<uint64_t>(group),
                                        [](const Group& g, uint64_t key) { return g.key < key; });
    return found != m_vGroups.end() && found->key == static_cast<uint64_t>(group) ? &*found : nullptr;
}

INT4 CmGrouping::mGetGroupRowCt(INT4 group) const {
    const Group* g = findGroup(group);
    return g == nullptr ? 0 : static_cast<INT4>(g->rows.size());
}

void CmGrouping::mGetGroupRows(INT4 group, std::vector<INT4>& rows) const {
    const Group* g = findGroup(group);
    rows = g == nullptr ? std::vector<INT4>() : g->rows;
}

INT4 CmGrouping::mGetValueCt(INT4 column) const {
    if (column < 0 || static_cast<size_t>(column) >= m_vcmDistinctValues.size()) {
        check(false, "i4Column < m_vcmDistinctValues.size()");
        return 0;
    }
    return m_vcmDistinctValues[static_cast<size_t>(column)].mGetValueCt();
}

INT4 CmGrouping::mGetValueIndex(INT4 group, INT4 column) const {
    if (group < 0 || group >= m_i4GroupCt) {
        check(false, "i4Group < m_i4GroupCt");
        return SEL_XINT;
    }
    if (column < 0 || static_cast<size_t>(column) >= m_vcmDistinctValues.size()) {
        check(false, "i4Column < m_vcmDistinctValues.size()");
        return SEL_XINT;
    }
    uint64_t after = 1;
    for (size_t c = static_cast<size_t>(column) + 1; c < m_vcmDistinctValues.size(); ++c)
        after *= static_cast<uint64_t>(std::max<INT4>(m_vcmDistinctValues[c].mGetValueCt(), 1));
    const uint64_t count = static_cast<uint64_t>(std::max<INT4>(mGetValueCt(column), 1));
    return static_cast<INT4>((keyOf(group) % (count * after)) / after);
}

void CmGrouping::mFormatGroupValue(INT4 group, INT4 column, INT4 width, INT4 justification, bool raw,
                                   CmString& text) {
    const INT4 index = mGetValueIndex(group, column);
    if (index == SEL_XINT) {
        text = CmString();
        return;
    }
    m_vcmDistinctValues[static_cast<size_t>(column)].mFormatValue(index, width, justification, raw, text);
}

bool CmGrouping::mStoreGroupValue(INT4 group, INT4 column, CmVariable& variable) const {
    const INT4 index = mGetValueIndex(group, column);
    return index != SEL_XINT && m_vcmDistinctValues[static_cast<size_t>(column)].mStoreValue(index, variable);
}

void CmGrouping::mGetGroupDescription(INT4 group, CmString& text) {
    std::string out;
    for (size_t c = 0; c < m_vcmDistinctValues.size(); ++c) {
        if (c > 0) {
            out += mGetOutputListSeparator();
            out += ' ';
        }
        CmString label;
        if (m_vpcmColumnVar[c] != nullptr)
            m_vpcmColumnVar[c]->mFormatName(120, label, NAME_KIND_NUMBER, FMT_LEFT);
        std::string name = label.str();
        name.erase(name.find_last_not_of(' ') + 1);
        CmString value;
        mFormatGroupValue(group, static_cast<INT4>(c), kLongestValue, FMT_LEFT, true, value);
        std::string shown = value.str();
        shown.erase(shown.find_last_not_of(' ') + 1);
        out += name + " = " + shown;
    }
    text = CmString(out);
}

void CmGrouping::mGetRowsInGroupOrder(std::vector<INT4>& rows) const {
    rows.clear();
    for (const Group& g : m_vGroups)
        rows.insert(rows.end(), g.rows.begin(), g.rows.end());
}

bool CmGrouping::mMerge(CmGrouping& other) {
    if (m_vcmDistinctValues.size() != other.m_vcmDistinctValues.size())
        return false;
    for (size_t c = 0; c < m_vcmDistinctValues.size(); ++c) {
        m_vcmDistinctValues[c].mMerge(other.m_vcmDistinctValues[c]);
        other.m_vcmDistinctValues[c].mAdoptValues(m_vcmDistinctValues[c]);
    }
    std::vector<INT4> mine, theirs;
    mGetRowsInGroupOrder(mine);
    other.mGetRowsInGroupOrder(theirs);
    m_vi4Rows = std::move(mine);
    other.m_vi4Rows = std::move(theirs);
    m_vGroups.clear();
    other.m_vGroups.clear();
    const bool a = assignRows();
    const bool b = other.assignRows();
    return a && b;
}
