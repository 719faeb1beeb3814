#include "doe/optimizer/opti_settings_list.h"

#include "base/assert.h"

void CmOptiSettingsList::mInitialize(const Setting& setting) {
    m_lOptiSettings.assign(2, setting);
    m_i4CurrentIndex = 1;
}

void CmOptiSettingsList::mAdd(const Setting& setting) {
    m_i4CurrentIndex = mGetSize();
    m_lOptiSettings.push_back(setting);
}

void CmOptiSettingsList::mKeepOptimal() {
    if (m_lOptiSettings.size() < 2)
        return;
    const Setting optimal = m_lOptiSettings[1];
    mAdd(optimal);
}

void CmOptiSettingsList::mReplaceOptimal(const Setting& setting) {
    if (m_lOptiSettings.size() < 2)
        m_lOptiSettings.resize(2, setting);
    m_lOptiSettings[1] = setting;
    m_i4CurrentIndex = 1;
}

bool CmOptiSettingsList::mDeleteCurrentEntry() {
    if (m_i4CurrentIndex > mGetSize())
        mAssert("m_i4CurrentIndex <= m_lOptiSettings.size()", "OptiSettingsList", 0);
    if (m_i4CurrentIndex < 2 || m_i4CurrentIndex >= mGetSize())
        return false;
    m_lOptiSettings.erase(m_lOptiSettings.begin() + m_i4CurrentIndex);
    if (m_i4CurrentIndex >= mGetSize())
        m_i4CurrentIndex = 0;
    return true;
}

const CmOptiSettingsList::Setting* CmOptiSettingsList::mFirst() {
    m_i4CurrentIndex = 0;
    return mCurrent();
}

const CmOptiSettingsList::Setting* CmOptiSettingsList::mSecond() {
    m_i4CurrentIndex = 1;
    return mCurrent();
}

const CmOptiSettingsList::Setting* CmOptiSettingsList::mNext(bool advance) {
    if (m_i4CurrentIndex > mGetSize())
        mAssert("m_i4CurrentIndex <= m_lOptiSettings.size()", "OptiSettingsList", 0);
    if (mCurrent() == nullptr)
        return nullptr;
    if (advance)
        m_i4CurrentIndex = m_i4CurrentIndex + 1 >= mGetSize() ? 0 : m_i4CurrentIndex + 1;
    return mCurrent();
}

const CmOptiSettingsList::Setting* CmOptiSettingsList::mPrevious(bool back) {
    if (m_i4CurrentIndex >= mGetSize())
        mAssert("m_i4CurrentIndex < m_lOptiSettings.size()", "OptiSettingsList", 0);
    if (mCurrent() == nullptr)
        return nullptr;
    if (back)
        m_i4CurrentIndex = m_i4CurrentIndex == 0 ? mGetSize() - 1 : m_i4CurrentIndex - 1;
    return mCurrent();
}

const CmOptiSettingsList::Setting* CmOptiSettingsList::mCurrent() const {
    if (m_i4CurrentIndex < 0 || m_i4CurrentIndex >= mGetSize())
        return nullptr;
    return &m_lOptiSettings[static_cast<std::size_t>(m_i4CurrentIndex)];
}

std::string CmOptiSettingsList::mNameOf(INT4 index) {
    if (index == 0)
        return "Initial";
    if (index == 1)
        return "Optimal";
    return std::to_string(index - 1);
}

std::string CmOptiSettingsList::mGetCurrentName() const {
    return mNameOf(m_i4CurrentIndex);
}

void CmOptiSettingsList::mRestore(std::vector<Setting> entries, INT4 currentIndex) {
    m_lOptiSettings = std::move(entries);
    if (m_lOptiSettings.size() == 1)
        m_lOptiSettings.push_back(m_lOptiSettings.front());
    m_i4CurrentIndex =
        currentIndex >= 0 && currentIndex < mGetSize() ? currentIndex : (mGetSize() > 1 ? 1 : 0);
}
