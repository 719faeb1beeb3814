#include "app/preferences/pref_values.h"

#include "base/preferences.h"

#include <cstring>

namespace {

_PREFDATA value(INT4 type) {
    _PREFDATA data{};
    data.iType = type;
    return data;
}

} // namespace

bool PrefSection::readBool(UINT4 key, bool fallback) const {
    _PREFDATA data = value(PREF_BOOL);
    data.value.bValue = fallback;
    mPREF_GetItemValue(m_store, m_section, key, &data);
    return data.value.bValue;
}

INT4 PrefSection::readLong(UINT4 key, INT4 fallback) const {
    _PREFDATA data = value(PREF_LONG);
    data.value.lValue = fallback;
    mPREF_GetItemValue(m_store, m_section, key, &data);
    return data.value.lValue;
}

double PrefSection::readDouble(UINT4 key, double fallback) const {
    _PREFDATA data = value(PREF_DOUBLE);
    data.value.dValue = fallback;
    mPREF_GetItemValue(m_store, m_section, key, &data);
    return data.value.dValue;
}

std::string PrefSection::readText(UINT4 key, const std::string& fallback, std::size_t maxChars) const {
    _PREFDATA data = value(PREF_TEXT);
    std::strncpy(data.value.szText, fallback.c_str(), sizeof data.value.szText - 1);
    mPREF_GetItemValue(m_store, m_section, key, &data);
    std::string text = data.value.szText;
    if (text.size() > maxChars)
        text.resize(maxChars);
    return text;
}

bool PrefSection::writeBool(UINT4 key, bool v) const {
    _PREFDATA data = value(PREF_BOOL);
    data.value.bValue = v;
    return mPREF_SetItemValue(m_store, m_section, key, &data) == PREF_DONE;
}

bool PrefSection::writeLong(UINT4 key, INT4 v) const {
    _PREFDATA data = value(PREF_LONG);
    data.value.lValue = v;
    return mPREF_SetItemValue(m_store, m_section, key, &data) == PREF_DONE;
}

bool PrefSection::writeDouble(UINT4 key, double v) const {
    _PREFDATA data = value(PREF_DOUBLE);
    data.value.dValue = v;
    return mPREF_SetItemValue(m_store, m_section, key, &data) == PREF_DONE;
}

bool PrefSection::writeText(UINT4 key, const std::string& v) const {
    _PREFDATA data = value(PREF_TEXT);
    std::strncpy(data.value.szText, v.c_str(), sizeof data.value.szText - 1);
    return mPREF_SetItemValue(m_store, m_section, key, &data) == PREF_DONE;
}
