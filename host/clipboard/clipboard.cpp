#include "host/clipboard/clipboard.h"

#include <map>
#include <strings.h>
#include <vector>

namespace host::clipboard {

namespace {

std::vector<std::string> g_names; // registered formats: id 0xC000 + index
std::map<Format, std::string> g_data;
uint32_t g_changes = 0;
constexpr Format kFirstRegistered = 0xC000;

} // namespace

Format registerFormat(const std::string& name) {
    for (std::size_t i = 0; i < g_names.size(); ++i)
        if (strcasecmp(g_names[i].c_str(), name.c_str()) == 0)
            return kFirstRegistered + static_cast<Format>(i);
    g_names.push_back(name);
    return kFirstRegistered + static_cast<Format>(g_names.size() - 1);
}

std::string formatName(Format format) {
    if (format == CF_TEXT)
        return "CF_TEXT";
    if (format == CF_BITMAP)
        return "CF_BITMAP";
    if (format == CF_METAFILEPICT)
        return "CF_METAFILEPICT";
    if (format == CF_ENHMETAFILE)
        return "CF_ENHMETAFILE";
    if (format >= kFirstRegistered && format - kFirstRegistered < g_names.size())
        return g_names[format - kFirstRegistered];
    return {};
}

void empty() {
    g_data.clear();
    ++g_changes;
}

void setData(Format format, std::string bytes) {
    g_data[format] = std::move(bytes);
    ++g_changes;
}

uint32_t changes() {
    return g_changes;
}

bool hasData(Format format) {
    return g_data.count(format) != 0;
}

bool getData(Format format, std::string& out) {
    const auto it = g_data.find(format);
    if (it == g_data.end())
        return false;
    out = it->second;
    return true;
}

void DataObject::setData(Format format, std::string bytes) {
    for (auto& [held, data] : renderings)
        if (held == format) {
            data = std::move(bytes);
            return;
        }
    renderings.emplace_back(format, std::move(bytes));
}

bool DataObject::getData(Format format, std::string& out) const {
    for (const auto& [held, data] : renderings)
        if (held == format) {
            out = data;
            return true;
        }
    return false;
}

bool DataObject::hasData(Format format) const {
    for (const auto& rendering : renderings)
        if (rendering.first == format)
            return true;
    return false;
}

std::vector<Format> DataObject::formats() const {
    std::vector<Format> out;
    for (const auto& rendering : renderings)
        out.push_back(rendering.first);
    return out;
}

void setDataObject(const DataObject& object) {
    empty();
    for (const Format format : object.formats()) {
        std::string bytes;
        object.getData(format, bytes);
        setData(format, std::move(bytes));
    }
}

void reset() {
    g_data.clear();
    ++g_changes;
    g_names.clear();
}

} // namespace host::clipboard
