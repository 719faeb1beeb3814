#include "host/odbc/odbc_api.h"

#include "host/sys/shared_library.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace host::odbc {

namespace {

constexpr const char* kDefaultLibrary = "libodbc.so.2";
std::string& nameSlot() {
    static std::string name = kDefaultLibrary;
    return name;
}

// Stores the address found for one entry into its slot (the slots are function pointers of
// different types; each is filled from the untyped address by copying its bits).
template <class F> void store(F& slot, void* address) {
    static_assert(sizeof(F) == sizeof(void*));
    std::memcpy(&slot, &address, sizeof slot);
}

// The installer library that drivers load for themselves at each connection to read a data
// source's settings, and unload at its end, keeps a cache of those settings that it never
// frees; held here, it stays loaded and its cache is kept and used again.
void* installerLibrary() {
    static void* installer = [] {
        LibraryFailure ignored = LibraryFailure::none;
        return openSharedLibrary("libodbcinst.so.2", ignored);
    }();
    return installer;
}

// The driver manager stays loaded once it has been loaded: unloading it after each import threw
// away the state it keeps for the process (its module loader's initialisation, its cache of the
// configuration files), which it allocates again at each load and never frees, so every import
// lost several kilobytes. Each library named (a test names another) is loaded once and kept.
void* loadHeld(LibraryFailure& failure) {
    static std::map<std::string, void*> held;
    (void)installerLibrary();
    void*& module = held[nameSlot()];
    if (module == nullptr)
        module = openSharedLibrary(nameSlot().c_str(), failure);
    return module;
}

} // namespace

std::vector<std::pair<std::string, std::string>> sourceEntry(const std::string& name) {
    std::vector<std::pair<std::string, std::string>> out;
    void* installer = installerLibrary();
    if (installer == nullptr || name.empty())
        return out;
    using ProfileString = int (*)(const char* section, const char* entry, const char* fallback, char* value,
                                  int size, const char* file);
    ProfileString read = nullptr;
    store(read, findSharedLibrarySymbol(installer, "SQLGetPrivateProfileString"));
    if (read == nullptr)
        return out;
    // Without an entry the installer gives the section's keys, each ended by a NUL.
    std::vector<char> keys(16384, '\0');
    const int got =
        read(name.c_str(), nullptr, "", keys.data(), static_cast<int>(keys.size()) - 1, "odbc.ini");
    if (got <= 0)
        return out;
    const std::size_t end = std::min(static_cast<std::size_t>(got), keys.size() - 1);
    for (std::size_t at = 0; at < end;) {
        const std::string key(keys.data() + at);
        at += key.size() + 1;
        if (key.empty())
            break;
        std::vector<char> value(4096, '\0');
        read(name.c_str(), key.c_str(), "", value.data(), static_cast<int>(value.size()) - 1, "odbc.ini");
        out.emplace_back(key, std::string(value.data()));
    }
    return out;
}

std::string libraryName() {
    return nameSlot();
}

void setLibraryName(const std::string& name) {
    nameSlot() = name.empty() ? std::string(kDefaultLibrary) : name;
}

BindResult bindLibrary(Api& api, void*& module) {
    api = Api{};
    module = nullptr;
    LibraryFailure failure = LibraryFailure::none;
    void* loaded = loadHeld(failure);
    if (loaded == nullptr)
        return BindResult::noLibrary;
    Api bound;
    bool complete = true;
    auto look = [&](auto& slot, const char* name) {
        if (!complete)
            return;
        void* address = findSharedLibrarySymbol(loaded, name);
        if (address == nullptr) {
            complete = false;
            return;
        }
        store(slot, address);
    };
    look(bound.SQLAllocEnv, "SQLAllocEnv");
    look(bound.SQLError, "SQLError");
    look(bound.SQLFreeStmt, "SQLFreeStmt");
    look(bound.SQLFreeConnect, "SQLFreeConnect");
    look(bound.SQLFreeEnv, "SQLFreeEnv");
    look(bound.SQLFetch, "SQLFetch");
    look(bound.SQLDisconnect, "SQLDisconnect");
    look(bound.SQLColumns, "SQLColumns");
    look(bound.SQLAllocStmt, "SQLAllocStmt");
    look(bound.SQLAllocConnect, "SQLAllocConnect");
    look(bound.SQLDriverConnect, "SQLDriverConnect");
    look(bound.SQLGetData, "SQLGetData");
    look(bound.SQLBindCol, "SQLBindCol");
    look(bound.SQLExecDirect, "SQLExecDirect");
    look(bound.SQLNumResultCols, "SQLNumResultCols");
    look(bound.SQLGetInfo, "SQLGetInfo");
    look(bound.SQLDescribeCol, "SQLDescribeCol");
    look(bound.SQLTables, "SQLTables");
    look(bound.SQLConnect, "SQLConnect");
    look(bound.SQLDataSources, "SQLDataSources");
    look(bound.SQLNativeSql, "SQLNativeSql");
    look(bound.SQLGetTypeInfo, "SQLGetTypeInfo");
    if (!complete)
        return BindResult::missingEntry;
    store(bound.SQLDrivers, findSharedLibrarySymbol(loaded, "SQLDrivers"));
    api = bound;
    module = loaded;
    return BindResult::bound;
}

void unloadLibrary(Api& api, void*& module) {
    // The library itself stays loaded (above); the caller lets go of it.
    api = Api{};
    module = nullptr;
}

} // namespace host::odbc
