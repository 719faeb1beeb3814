#include "host/sys/sqlite_guard.h"

#include <dlfcn.h>

namespace host {
namespace {

// The few entries of the SQLite library the guard calls, declared by their C signatures so that
// the program needs no SQLite headers (it never links the library itself).
struct SqliteDb;
struct SqliteContext;
struct SqliteValue;
using ScalarFunction = void (*)(SqliteContext*, int, SqliteValue**);
using AutoExtensionFn = int (*)(void (*)());
using CreateFunctionFn = int (*)(SqliteDb*, const char*, int, int, void*, ScalarFunction,
                                 void (*)(SqliteContext*, int, SqliteValue**), void (*)(SqliteContext*),
                                 void (*)(void*));
using ResultErrorFn = void (*)(SqliteContext*, const char*, int);

constexpr int kSqliteOk = 0;
constexpr int kSqliteUtf8 = 1;

CreateFunctionFn g_createFunction = nullptr;
ResultErrorFn g_resultError = nullptr;

void refuseLoad(SqliteContext* context, int, SqliteValue**) {
    g_resultError(context, "not authorized to load extensions", -1);
}

// Runs as each new connection opens: load_extension with one and with two arguments becomes the
// refusing function (a function of the connection hides the built-in one of that name).
int onOpen(SqliteDb* db, const char**, const void*) {
    for (int arguments = 1; arguments <= 2; ++arguments)
        g_createFunction(db, "load_extension", arguments, kSqliteUtf8, nullptr, refuseLoad, nullptr, nullptr,
                         nullptr);
    return kSqliteOk;
}

bool install() {
    // Kept loaded for the life of the process: the connections call into it.
    void* library = ::dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    auto autoExtension = reinterpret_cast<AutoExtensionFn>(::dlsym(library, "sqlite3_auto_extension"));
    g_createFunction = reinterpret_cast<CreateFunctionFn>(::dlsym(library, "sqlite3_create_function_v2"));
    g_resultError = reinterpret_cast<ResultErrorFn>(::dlsym(library, "sqlite3_result_error"));
    if (autoExtension == nullptr || g_createFunction == nullptr || g_resultError == nullptr)
        return false;
    // The library calls an automatic extension with the connection, an error text slot and its
    // routines, whatever type the registration names.
    return autoExtension(reinterpret_cast<void (*)()>(&onOpen)) == kSqliteOk;
}

} // namespace

bool guardSqliteExtensionLoading() {
    static const bool installed = install();
    return installed;
}

} // namespace host
