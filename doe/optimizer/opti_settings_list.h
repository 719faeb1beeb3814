// CmOptiSettingsList: the factor settings an optimization plot can return to. Entry 0 is the
// Initial setting (the optimizer's solution when the plot was made), entry 1 the Optimal setting
// (the best setting found so far), entries 2.. the settings the user saved or that a new optimum
// pushed out of the Optimal place. Initial and Optimal can never be deleted.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CmOptiSettingsList {
public:
    using Setting = std::vector<double>;

    virtual ~CmOptiSettingsList() = default;

    // Initial and Optimal become copies of the setting; Optimal is current.
    virtual void mInitialize(const Setting& setting);
    // Appends a copy and makes it current.
    virtual void mAdd(const Setting& setting);
    // Appends a copy of the Optimal entry and makes it current.
    virtual void mKeepOptimal();
    // The Optimal entry's values become the setting; Optimal is current.
    virtual void mReplaceOptimal(const Setting& setting);
    // Deletes the current entry unless it is Initial or Optimal. The next entry becomes current
    // at the same index; after the last entry, Initial becomes current.
    virtual bool mDeleteCurrentEntry();

    const Setting* mFirst();
    const Setting* mSecond();
    // Steps forward (wrapping to Initial) when `advance`, else stays; the current entry.
    const Setting* mNext(bool advance);
    // Steps back (wrapping from Initial to the last entry) when `back`, else stays.
    const Setting* mPrevious(bool back);
    const Setting* mCurrent() const;
    // "Initial", "Optimal" or the number of a saved setting.
    std::string mGetCurrentName() const;
    static std::string mNameOf(INT4 index);

    INT4 mGetCurrentIndex() const { return m_i4CurrentIndex; }
    INT4 mGetSize() const { return static_cast<INT4>(m_lOptiSettings.size()); }
    const std::vector<Setting>& mGetEntries() const { return m_lOptiSettings; }
    // The entries and current index read back with a saved plot.
    void mRestore(std::vector<Setting> entries, INT4 currentIndex);

private:
    INT4 m_i4CurrentIndex = 0;
    std::vector<Setting> m_lOptiSettings;
};
