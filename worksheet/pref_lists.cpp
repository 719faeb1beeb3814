#include "worksheet/pref_lists.h"

#include "base/preferences.h"
#include "host/profile/profile.h"
#include "host/resource/strings.h"
#include "messages/message_ids.h"
#include "worksheet/time_locale.h"

#include <algorithm>
#include <strings.h>

namespace {

// A stored list may be longer than a value record holds; it is read whole.
constexpr std::size_t kMaxStoredText = 1 << 16;

std::string sectionName(UINT4 id) {
    std::string text;
    host::loadString(id, text);
    return text;
}

std::string placeholderOrder() {
    std::string text;
    if (!host::loadString(STR_NEW_ORDER_PLACEHOLDER, text))
        text = "NEW ORDER";
    return text;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

CmPrefTextLists::CmPrefTextLists(UINT4 sectionId, std::string keyPrefix, std::string placeholder)
    : m_sectionId(sectionId), m_keyPrefix(std::move(keyPrefix)), m_placeholder(std::move(placeholder)) {
    mSetDefaultLists();
}

void CmPrefTextLists::mClear() {
    m_lists.clear();
}

void CmPrefTextLists::mSetDefaultLists() {
    const INT4 first = std::clamp<INT4>(mGetTimeLocale().firstDayOfWeek, 0, 6);
    std::string days, shortDays, months, shortMonths;
    for (int k = 0; k < 7; ++k) {
        const mDayNameSet& day = mGetDayNameSet((first + k) % 7);
        days += (k ? "," : "") + day.full;
        shortDays += (k ? "," : "") + day.abbreviated;
    }
    for (int m = 1; m <= 12; ++m) {
        const mMonthNameSet& month = mGetMonthNameSet(m);
        months += (m > 1 ? "," : "") + month.full;
        shortMonths += (m > 1 ? "," : "") + month.abbreviated;
    }
    for (const std::string* list : {&days, &shortDays, &months, &shortMonths})
        m_lists.push_back(*list);
}

void CmPrefTextLists::mAppend(const std::string& text) {
    m_lists.push_back(text);
}

bool CmPrefTextLists::mLoad(ZHANDLE store) {
    mClear();
    mSetDefaultLists();
    const std::string file = mPREF_GetFileName(store);
    if (file.empty())
        return false;
    const std::string section = sectionName(m_sectionId);
    for (INT4 k = 0; k < kMaxStored; ++k) {
        const std::string text =
            host::readProfileString(section, m_keyPrefix + std::to_string(k), "", file, kMaxStoredText);
        if (text.empty())
            break;
        const std::string list = text.substr(1);
        if (std::find(m_lists.begin(), m_lists.end(), list) == m_lists.end())
            m_lists.push_back(list);
    }
    return true;
}

bool CmPrefTextLists::mSave(ZHANDLE store) const {
    const std::string file = mPREF_GetFileName(store);
    if (file.empty())
        return false;
    const std::string section = sectionName(m_sectionId);
    bool ok = true;
    for (INT4 k = 0; k < kMaxStored; ++k)
        ok = host::writeProfileString(section, m_keyPrefix + std::to_string(k), "", file) && ok;
    INT4 key = 0;
    for (const std::string& list : m_lists) {
        if (list == m_placeholder || key >= kMaxStored)
            continue;
        ok = host::writeProfileString(section, m_keyPrefix + std::to_string(key++), "#" + list, file) && ok;
    }
    return ok;
}

std::vector<std::string> mSplitListItems(const std::string& list) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        items.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return items;
}

CmPrefAutoFill::CmPrefAutoFill() : CmPrefTextLists(STR_PREF_CUSTOM_LISTS_SECTION, "CUSTOMLIST", "NEW LIST") {}

CmPrefValueOrder::CmPrefValueOrder()
    : CmPrefTextLists(STR_PREF_VALUE_ORDER_SECTION, "VORDER", placeholderOrder()) {}

namespace {

// The last item of `items` equal to `text` (identical: exact 1; ignoring case: exact 0).
bool findItem(const std::vector<std::string>& items, const std::string& text, INT4& index, INT4& exact) {
    bool found = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == text) {
            index = static_cast<INT4>(i);
            exact = 1;
            found = true;
        } else if (sameIgnoringCase(items[i], text)) {
            index = static_cast<INT4>(i);
            exact = 0;
            found = true;
        }
    }
    return found;
}

} // namespace

bool CmPrefAutoFill::mFindListWithItem(const std::string& text, std::string& list, INT4& index,
                                       std::vector<std::string>& items, INT4& exact) const {
    for (const std::string& candidate : mLists()) {
        items = mSplitListItems(candidate);
        if (findItem(items, text, index, exact)) {
            list = candidate;
            return true;
        }
    }
    list.clear();
    items.clear();
    return false;
}

bool CmPrefAutoFill::mFindListWithSeries(const std::vector<std::string>& texts, std::string& list,
                                         INT4& index, std::vector<std::string>& items, INT4& exact,
                                         INT4& step) const {
    if (texts.size() >= 2) {
        for (const std::string& candidate : mLists()) {
            items = mSplitListItems(candidate);
            const INT4 n = static_cast<INT4>(items.size());
            INT4 firstIndex = 0, firstExact = 0, secondIndex = 0, secondExact = 0;
            if (!findItem(items, texts[0], firstIndex, firstExact) ||
                !findItem(items, texts[1], secondIndex, secondExact))
                continue;
            const INT4 s = ((secondIndex - firstIndex) % n + n) % n;
            INT4 at = secondIndex;
            bool fits = true;
            for (std::size_t k = 2; k < texts.size() && fits; ++k) {
                at = (at + s) % n;
                fits = sameIgnoringCase(items[static_cast<std::size_t>(at)], texts[k]);
            }
            if (fits) {
                list = candidate;
                index = firstIndex;
                exact = firstExact;
                step = s;
                return true;
            }
        }
    }
    list.clear();
    items.clear();
    return false;
}

CmPrefAutoFill& mGetAutoFillLists() {
    static CmPrefAutoFill lists;
    return lists;
}

CmPrefValueOrder& mGetValueOrders() {
    static CmPrefValueOrder orders;
    return orders;
}

void mResetPrefLists() {
    mGetAutoFillLists() = CmPrefAutoFill();
    mGetValueOrders() = CmPrefValueOrder();
}
