#include "host/exports/exports.h"

#include <map>
#include <string>

namespace host {
namespace {
std::map<std::string, ExportedFunction, std::less<>>& table() {
    static std::map<std::string, ExportedFunction, std::less<>> t;
    return t;
}
} // namespace

void registerExport(std::string_view name, ExportedFunction fn) {
    if (fn)
        table()[std::string(name)] = fn;
    else if (auto it = table().find(name); it != table().end())
        table().erase(it);
}

ExportedFunction findExport(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second;
}

} // namespace host
