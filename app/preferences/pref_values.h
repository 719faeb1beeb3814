// Typed values of the preference store under one section: what every preference page reads and
// writes. A value missing from the file leaves the fallback.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <string>

class PrefSection {
public:
    PrefSection(ZHANDLE store, UINT4 sectionId) : m_store(store), m_section(sectionId) {}
    bool readBool(UINT4 key, bool fallback) const;
    INT4 readLong(UINT4 key, INT4 fallback) const;
    double readDouble(UINT4 key, double fallback) const;
    // At most `maxChars` characters (a value record holds 255).
    std::string readText(UINT4 key, const std::string& fallback, std::size_t maxChars = 255) const;
    // False when the value could not be stored.
    bool writeBool(UINT4 key, bool value) const;
    bool writeLong(UINT4 key, INT4 value) const;
    bool writeDouble(UINT4 key, double value) const;
    bool writeText(UINT4 key, const std::string& value) const;

private:
    ZHANDLE m_store;
    UINT4 m_section;
};
