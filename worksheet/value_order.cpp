// The legal values and the value order of a variable's data.
#include "worksheet/variable_data.h"

#include "worksheet/variable_id.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>

namespace {

constexpr double kNoRank = 1.001E18;

// A text with no non-blank character is keyed as one blank.
CmString orderKey(const CmString& text) {
    return text.str().find_first_not_of(' ') == std::string::npos ? CmString(" ") : text;
}

} // namespace

void CmVariableData::freeValueLists() {
    pcmLegalNumbers.reset();
    pcmLegalTexts.reset();
    pcmNumericOrder.reset();
    pcmTextOrder.reset();
    eValueOrder = ORDER_ALPHABETICAL;
}

void CmVariableData::copyValueListsTo(CmVariableData& target) const {
    target.pcmLegalNumbers = pcmLegalNumbers ? std::make_unique<std::set<double>>(*pcmLegalNumbers) : nullptr;
    target.pcmLegalTexts =
        pcmLegalTexts ? std::make_unique<std::set<CmString, CmTextOrderLess>>(*pcmLegalTexts) : nullptr;
    target.pcmNumericOrder =
        pcmNumericOrder ? std::make_unique<std::map<double, double>>(*pcmNumericOrder) : nullptr;
    target.pcmTextOrder =
        pcmTextOrder ? std::make_unique<std::map<CmString, double, CmTextOrderLess>>(*pcmTextOrder) : nullptr;
    target.eValueOrder = eValueOrder;
}

void CmVariableData::mSetLegalNumbers(const double* values, INT4 count, bool) {
    mClearLegalValues(false);
    if (values == nullptr || count <= 0)
        return;
    pcmLegalNumbers = std::make_unique<std::set<double>>(values, values + count);
    noteWorksheetChanged();
}

void CmVariableData::mSetLegalTexts(const CmString* values, INT4 count, bool) {
    mClearLegalValues(false);
    if (values == nullptr || count <= 0)
        return;
    pcmLegalTexts = std::make_unique<std::set<CmString, CmTextOrderLess>>(values, values + count);
    noteWorksheetChanged();
}

void CmVariableData::mClearLegalValues(bool) {
    pcmLegalNumbers.reset();
    pcmLegalTexts.reset();
}

void CmVariableData::mGetLegalNumbers(std::vector<double>& values, INT4& count) const {
    values.clear();
    if (pcmLegalNumbers)
        values.assign(pcmLegalNumbers->begin(), pcmLegalNumbers->end());
    count = static_cast<INT4>(values.size());
}

void CmVariableData::mGetLegalTexts(std::vector<CmString>& values, INT4& count, INT4& maxLength) const {
    values.clear();
    maxLength = 0;
    if (pcmLegalTexts) {
        for (const CmString& text : *pcmLegalTexts) {
            values.push_back(text);
            maxLength = std::max(maxLength, text.GetLength());
        }
    }
    count = static_cast<INT4>(values.size());
}

void CmVariableData::mSetNumericOrder(const double* values, INT4 count, bool) {
    mClearOrders(false);
    eValueOrder = ORDER_USER;
    pcmNumericOrder = std::make_unique<std::map<double, double>>();
    for (INT4 i = 0; values != nullptr && i < count; ++i)
        pcmNumericOrder->try_emplace(values[i], static_cast<double>(pcmNumericOrder->size() + 1));
    noteWorksheetChanged();
}

void CmVariableData::mSetTextOrder(const CmString* values, INT4 count, bool) {
    mClearOrders(false);
    eValueOrder = ORDER_USER;
    pcmTextOrder = std::make_unique<std::map<CmString, double, CmTextOrderLess>>();
    for (INT4 i = 0; values != nullptr && i < count; ++i)
        pcmTextOrder->try_emplace(orderKey(values[i]), static_cast<double>(pcmTextOrder->size() + 1));
    noteWorksheetChanged();
}

void CmVariableData::mSetTextOrderFromChars(const char* const* values, INT4 count, bool notify) {
    std::vector<CmString> texts;
    for (INT4 i = 0; values != nullptr && i < count; ++i)
        texts.emplace_back(values[i]);
    mSetTextOrder(texts.data(), static_cast<INT4>(texts.size()), notify);
}

void CmVariableData::mClearOrders(bool) {
    pcmNumericOrder.reset();
    pcmTextOrder.reset();
    eValueOrder = ORDER_ALPHABETICAL;
}

void CmVariableData::mGetNumericOrder(std::vector<double>& values, INT4& count) const {
    values.clear();
    if (pcmNumericOrder) {
        values.resize(pcmNumericOrder->size());
        for (const auto& [value, rank] : *pcmNumericOrder)
            values[static_cast<size_t>(rank) - 1] = value;
    }
    count = static_cast<INT4>(values.size());
}

void CmVariableData::mGetTextOrder(std::vector<CmString>& values, INT4& count, INT4& maxLength) const {
    values.clear();
    maxLength = 0;
    if (pcmTextOrder) {
        values.resize(pcmTextOrder->size());
        for (const auto& [text, rank] : *pcmTextOrder) {
            values[static_cast<size_t>(rank) - 1] = text;
            maxLength = std::max(maxLength, text.GetLength());
        }
    }
    count = static_cast<INT4>(values.size());
}

bool CmVariableData::mHasSameOrder(const CmVariableData& other) const {
    const bool mine = pcmTextOrder && !pcmTextOrder->empty();
    const bool theirs = other.pcmTextOrder && !other.pcmTextOrder->empty();
    if (mine && theirs) {
        std::vector<CmString> a, b;
        INT4 n = 0, width = 0;
        mGetTextOrder(a, n, width);
        other.mGetTextOrder(b, n, width);
        return a == b;
    }
    return mine == theirs && eValueOrder == other.eValueOrder;
}

void CmVariableData::mCopyOrderFrom(const CmVariableData& other) {
    if (&other == this)
        return;
    if (other.pcmTextOrder) {
        std::vector<CmString> texts;
        INT4 count = 0, width = 0;
        other.mGetTextOrder(texts, count, width);
        mSetTextOrder(texts.data(), count, false);
    } else {
        mClearOrders(false);
    }
    eValueOrder = other.eValueOrder;
}

double CmVariableData::mGetTextRank(const CmString& text) const {
    if (!pcmTextOrder)
        return kNoRank;
    const auto it = pcmTextOrder->find(orderKey(text));
    return it != pcmTextOrder->end() ? it->second : kNoRank;
}
