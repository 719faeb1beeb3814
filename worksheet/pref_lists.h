// The lists of texts that the set of open worksheets keeps for the user: the custom lists that
// autofill steps through and the value orders that sort and tabulate text values. Each list is
// one text whose items are separated by ",". Both start with four lists made from the locale
// (the day names from the first day of the week, the abbreviated day names, the month names and
// the abbreviated month names) and add the user's own lists from the INI file, where each list
// is stored whole, however long, as "#" and its text under numbered keys.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CmPrefTextLists {
public:
    CmPrefTextLists(UINT4 sectionId, std::string keyPrefix, std::string placeholder);
    virtual ~CmPrefTextLists() = default;

    const std::vector<std::string>& mLists() const { return m_lists; }
    void mClear();
    // Appends the four lists made from the locale's day and month names.
    void mSetDefaultLists();
    void mAppend(const std::string& text);
    // Clears, adds the built-in lists, then the stored lists up to the first missing or empty
    // key (at most 50), each unless an identical list is present. False without a store.
    bool mLoad(ZHANDLE store);
    // Empties all 50 keys, then writes each list but the placeholder in order.
    bool mSave(ZHANDLE store) const;

    static constexpr INT4 kMaxStored = 50;

private:
    UINT4 m_sectionId;
    std::string m_keyPrefix;
    std::string m_placeholder;
    std::vector<std::string> m_lists;
};

// The items of a list text.
std::vector<std::string> mSplitListItems(const std::string& list);

class CmPrefAutoFill : public CmPrefTextLists {
public:
    CmPrefAutoFill();
    // The first list holding `text` as an item (the last matching item of that list decides
    // `index` and `exact`: 1 identical, 0 equal ignoring case). False, with `list` and `items`
    // empty, when no list holds it.
    bool mFindListWithItem(const std::string& text, std::string& list, INT4& index,
                           std::vector<std::string>& items, INT4& exact) const;
    // The first list in which the texts (at least two) follow one another by a fixed number of
    // forward moves, wrapping at the end: `index` and `exact` of the first text and the `step`.
    bool mFindListWithSeries(const std::vector<std::string>& texts, std::string& list, INT4& index,
                             std::vector<std::string>& items, INT4& exact, INT4& step) const;
};

class CmPrefValueOrder : public CmPrefTextLists {
public:
    CmPrefValueOrder();
};

// The objects of the set of open worksheets.
CmPrefAutoFill& mGetAutoFillLists();
CmPrefValueOrder& mGetValueOrders();
void mResetPrefLists(); // engine reset; tests
