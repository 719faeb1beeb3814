#include "files/odbc/odbc_connection.h"
#include "base/plain_text.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

void add(std::vector<std::pair<std::string, std::string>>& out, const std::string& piece) {
    const std::size_t equals = piece.find('=');
    if (equals == std::string::npos)
        return;
    out.emplace_back(mUpperAscii(mTrimmed(piece.substr(0, equals), " \t")), piece.substr(equals + 1));
}

} // namespace

std::vector<std::pair<std::string, std::string>> mConnectionAttributes(const std::string& connection) {
    std::vector<std::pair<std::string, std::string>> out;
    // Braced values.
    std::size_t at = 0;
    while (at < connection.size()) {
        const std::size_t equals = connection.find('=', at);
        const std::size_t semicolon = connection.find(';', at);
        if (equals == std::string::npos || (semicolon != std::string::npos && semicolon < equals)) {
            if (semicolon == std::string::npos)
                break;
            at = semicolon + 1;
            continue;
        }
        std::size_t end = equals + 1;
        while (end < connection.size() && (connection[end] == ' ' || connection[end] == '\t'))
            ++end;
        if (end < connection.size() && connection[end] == '{') {
            for (++end; end < connection.size(); ++end) {
                if (connection[end] != '}')
                    continue;
                if (end + 1 < connection.size() && connection[end + 1] == '}') {
                    ++end;
                    continue;
                }
                ++end;
                break;
            }
        }
        end = std::min(connection.find(';', end), connection.size());
        add(out, connection.substr(at, end - at));
        at = end + 1;
    }
    // A plain split.
    at = 0;
    while (at <= connection.size()) {
        const std::size_t end = std::min(connection.find(';', at), connection.size());
        add(out, connection.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

std::string mConnectionValue(const std::string& value) {
    std::string v = mTrimmed(value, " \t");
    if (v.size() >= 2 && v.front() == '{' && v.back() == '}')
        v = mTrimmed(v.substr(1, v.size() - 2), " \t");
    return v;
}

namespace {

// A driver name that may be loaded: no path, and registered with the driver manager.
ConnectionRefusal checkDriver(const std::string& driver, const std::vector<std::string>& registered) {
    if (driver.find('/') != std::string::npos || driver.find('\\') != std::string::npos)
        return ConnectionRefusal::DriverFile;
    const std::string wanted = mUpperAscii(driver);
    if (std::none_of(registered.begin(), registered.end(),
                     [&](const std::string& name) { return mUpperAscii(mTrimmed(name, " \t")) == wanted; }))
        return ConnectionRefusal::DriverNotRegistered;
    return ConnectionRefusal::Allowed;
}

// The driver of the data source `name`; false when the driver manager knows no such source.
bool sourceDriver(const std::string& name, const std::vector<std::pair<std::string, std::string>>& sources,
                  std::string& driver) {
    const std::string wanted = mUpperAscii(mTrimmed(name, " \t"));
    for (const auto& [source, sourceDriver] : sources)
        if (mUpperAscii(mTrimmed(source, " \t")) == wanted) {
            driver = mTrimmed(sourceDriver, " \t");
            return true;
        }
    return false;
}

// A file data source names its own driver, perhaps as a file; SAVEFILE makes the driver
// manager write a file; the others make the driver or the manager load a library or append to
// a file.
constexpr const char* kFileKeys[] = {"FILEDSN",        "SAVEFILE", "LOADEXT", "TRACEFILE", "TRACEDLL",
                                     "TRANSLATIONDLL", "SETUP",    "SETUP64", "DRIVER64"};

// Whether the attribute `key` (in capitals) with `value` makes the driver or the driver manager
// load a library or write a file: a key above, or tracing turned on.
bool namesFile(const std::string& key, const std::string& value) {
    if (std::any_of(std::begin(kFileKeys), std::end(kFileKeys), [&key](const char* k) { return key == k; }))
        return true;
    const std::string on = mUpperAscii(mConnectionValue(value));
    return key == "TRACE" && (on == "1" || on == "YES" || on == "ON" || on == "TRUE");
}

// The first key of the entry of data source `source` that names a file, as "<source> (key <KEY>)";
// "" when none does.
std::string entryFileKey(const std::string& source, const SourceEntryReader& entryOf) {
    if (!entryOf)
        return {};
    for (const auto& [key, entryValue] : entryOf(mTrimmed(source, " \t"))) {
        const std::string upper = mUpperAscii(mTrimmed(key, " \t"));
        if (namesFile(upper, entryValue))
            return mTrimmed(source, " \t") + " (key " + upper + ")";
    }
    return {};
}

} // namespace

ConnectionRefusal mCheckConnection(const std::string& connection, const std::vector<std::string>& registered,
                                   std::string& value,
                                   const std::vector<std::pair<std::string, std::string>>& sources,
                                   const SourceEntryReader& entryOf) {
    // Connecting by a data source's name alone.
    if (std::string driver; sourceDriver(connection, sources, driver)) {
        value = driver;
        if (const ConnectionRefusal refusal = checkDriver(driver, registered);
            refusal != ConnectionRefusal::Allowed)
            return refusal;
        value = entryFileKey(connection, entryOf);
        if (!value.empty())
            return ConnectionRefusal::SourceAttribute;
    }
    for (const auto& [key, raw] : mConnectionAttributes(connection)) {
        value = mConnectionValue(raw);
        if (namesFile(key, raw)) {
            value = key;
            return ConnectionRefusal::FileAttribute;
        }
        if (key == "DSN") {
            std::string driver;
            if (!sourceDriver(value, sources, driver))
                continue;
            const std::string source = value;
            value = driver;
            if (const ConnectionRefusal refusal = checkDriver(driver, registered);
                refusal != ConnectionRefusal::Allowed)
                return refusal;
            value = entryFileKey(source, entryOf);
            if (!value.empty())
                return ConnectionRefusal::SourceAttribute;
            continue;
        }
        if (key != "DRIVER")
            continue;
        if (const ConnectionRefusal refusal = checkDriver(value, registered);
            refusal != ConnectionRefusal::Allowed)
            return refusal;
    }
    value.clear();
    return ConnectionRefusal::Allowed;
}
