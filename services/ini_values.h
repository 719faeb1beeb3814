// Small typed values kept in the program's INI file "KSX13.INI": Yes/No flags, numbers, number
// lists, rectangles, points and window placements, under a section named by a string id and a
// key given as text. Reading leaves a value whose key is missing or not a number as it was.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

struct IniPoint {
    INT4 x = 0, y = 0;
    bool operator==(const IniPoint&) const = default;
};
struct IniRect {
    INT4 left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const IniRect&) const = default;
};
struct IniPlacement {
    INT4 flags = 0, showCmd = 0;
    IniPoint minPos, maxPos;
    IniRect normalPos;
    bool operator==(const IniPlacement&) const = default;
};

// "Yes" sets the flag, "No" clears it, anything else leaves it.
void mReadYesNo(UINT4 sectionId, const std::string& key, bool& flag);
bool mWriteYesNo(UINT4 sectionId, const std::string& key, bool flag);
void mReadLong(UINT4 sectionId, const std::string& key, INT4& value);
bool mWriteLong(UINT4 sectionId, const std::string& key, INT4 value);
// The count followed by the values, separated by blanks ("3 10 20 30"); reading replaces the
// values only when the text holds the same count and then that many numbers.
bool mWriteLongList(UINT4 sectionId, const std::string& key, INT4 count, const INT4* values);
void mReadLongList(UINT4 sectionId, const std::string& key, INT4 count, INT4* values);
// Keys prefix+"Left", "Top", "Right", "Bottom".
bool mWriteRect(UINT4 sectionId, const std::string& prefix, const IniRect& rect);
void mReadRect(UINT4 sectionId, const std::string& prefix, IniRect& rect);
// Keys prefix+"X", "Y".
bool mWritePoint(UINT4 sectionId, const std::string& prefix, const IniPoint& point);
void mReadPoint(UINT4 sectionId, const std::string& prefix, IniPoint& point);
// Keys prefix+"Flags", "ShowCmd", point prefix+"MinPos", point prefix+"MaxPos", rectangle
// prefix+"NormalPos".
bool mWritePlacement(UINT4 sectionId, const std::string& prefix, const IniPlacement& placement);
void mReadPlacement(UINT4 sectionId, const std::string& prefix, IniPlacement& placement);

// The value of a decimal integer text (blanks around it allowed); false when the text is not
// one or lies outside the 32-bit range.
bool mParseIniLong(const std::string& text, INT4& value);
// The INI file's name and the text of a section id.
std::string mIniFileName();
std::string mIniSectionName(UINT4 sectionId);
