#include "services/ini_values.h"

#include "host/profile/profile.h"
#include "host/resource/strings.h"
#include "messages/message_ids.h"

#include <charconv>
#include <sstream>

namespace {

constexpr std::size_t kMaxValueChars = 256;

std::string readText(UINT4 sectionId, const std::string& key, const std::string& fallback) {
    return host::readProfileString(mIniSectionName(sectionId), key, fallback, mIniFileName(), kMaxValueChars);
}

bool writeText(UINT4 sectionId, const std::string& key, const std::string& value) {
    return host::writeProfileString(mIniSectionName(sectionId), key, value, mIniFileName());
}

} // namespace

std::string mIniFileName() {
    std::string name;
    if (!host::loadString(STR_INI_FILE_NAME, name))
        name = "KSX13.INI";
    return name;
}

std::string mIniSectionName(UINT4 sectionId) {
    std::string name;
    host::loadString(sectionId, name);
    return name;
}

bool mParseIniLong(const std::string& text, INT4& value) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const std::size_t last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+')
        ++begin;
    INT4 parsed = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, parsed);
    if (ec != std::errc() || ptr != end)
        return false;
    value = parsed;
    return true;
}

void mReadYesNo(UINT4 sectionId, const std::string& key, bool& flag) {
    const std::string text = readText(sectionId, key, flag ? "Yes" : "No").substr(0, 3);
    if (text == "Yes")
        flag = true;
    else if (text == "No")
        flag = false;
}

bool mWriteYesNo(UINT4 sectionId, const std::string& key, bool flag) {
    return writeText(sectionId, key, flag ? "Yes" : "No");
}

void mReadLong(UINT4 sectionId, const std::string& key, INT4& value) {
    INT4 parsed = 0;
    if (mParseIniLong(readText(sectionId, key, std::to_string(value)), parsed))
        value = parsed;
}

bool mWriteLong(UINT4 sectionId, const std::string& key, INT4 value) {
    return writeText(sectionId, key, std::to_string(value));
}

bool mWriteLongList(UINT4 sectionId, const std::string& key, INT4 count, const INT4* values) {
    std::string text = std::to_string(count);
    for (INT4 i = 0; i < count; ++i)
        text += " " + std::to_string(values[i]);
    return writeText(sectionId, key, text);
}

void mReadLongList(UINT4 sectionId, const std::string& key, INT4 count, INT4* values) {
    std::istringstream in(readText(sectionId, key, ""));
    std::string token;
    INT4 n = 0;
    if (!(in >> token) || !mParseIniLong(token, n) || n != count)
        return;
    std::vector<INT4> read;
    while (static_cast<INT4>(read.size()) < count && in >> token) {
        INT4 v = 0;
        if (!mParseIniLong(token, v))
            return;
        read.push_back(v);
    }
    if (static_cast<INT4>(read.size()) != count)
        return;
    for (INT4 i = 0; i < count; ++i)
        values[i] = read[static_cast<std::size_t>(i)];
}

bool mWriteRect(UINT4 sectionId, const std::string& prefix, const IniRect& rect) {
    return mWriteLong(sectionId, prefix + "Left", rect.left) &&
           mWriteLong(sectionId, prefix + "Top", rect.top) &&
           mWriteLong(sectionId, prefix + "Right", rect.right) &&
           mWriteLong(sectionId, prefix + "Bottom", rect.bottom);
}

void mReadRect(UINT4 sectionId, const std::string& prefix, IniRect& rect) {
    mReadLong(sectionId, prefix + "Left", rect.left);
    mReadLong(sectionId, prefix + "Top", rect.top);
    mReadLong(sectionId, prefix + "Right", rect.right);
    mReadLong(sectionId, prefix + "Bottom", rect.bottom);
}

bool mWritePoint(UINT4 sectionId, const std::string& prefix, const IniPoint& point) {
    return mWriteLong(sectionId, prefix + "X", point.x) && mWriteLong(sectionId, prefix + "Y", point.y);
}

void mReadPoint(UINT4 sectionId, const std::string& prefix, IniPoint& point) {
    mReadLong(sectionId, prefix + "X", point.x);
    mReadLong(sectionId, prefix + "Y", point.y);
}

bool mWritePlacement(UINT4 sectionId, const std::string& prefix, const IniPlacement& placement) {
    return mWriteLong(sectionId, prefix + "Flags", placement.flags) &&
           mWriteLong(sectionId, prefix + "ShowCmd", placement.showCmd) &&
           mWritePoint(sectionId, prefix + "MinPos", placement.minPos) &&
           mWritePoint(sectionId, prefix + "MaxPos", placement.maxPos) &&
           mWriteRect(sectionId, prefix + "NormalPos", placement.normalPos);
}

void mReadPlacement(UINT4 sectionId, const std::string& prefix, IniPlacement& placement) {
    mReadLong(sectionId, prefix + "Flags", placement.flags);
    mReadLong(sectionId, prefix + "ShowCmd", placement.showCmd);
    mReadPoint(sectionId, prefix + "MinPos", placement.minPos);
    mReadPoint(sectionId, prefix + "MaxPos", placement.maxPos);
    mReadRect(sectionId, prefix + "NormalPos", placement.normalPos);
}
