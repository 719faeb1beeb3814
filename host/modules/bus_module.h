// The bus module (libksx_bus.so): the links between programs over the session bus, through
// GDBus (host/ipc/dde_bus.h). The program loads it when it first connects to the bus; until then
// every question about the bus has the answer of a program that is not connected.
#pragma once
#include "host/ipc/dde_bus.h"

namespace host::modules {

inline constexpr const char* kBusModuleFile = "libksx_bus.so";
inline constexpr const char* kBusModuleEntry = "ksxBusModule";
// Changed whenever the table below changes.
inline constexpr int kBusModuleVersion = 1;

// The functions of dde_bus.h but the bus names and the input buffer's state.
struct BusModule {
    bool (*connect)();
    bool (*isConnected)();
    void (*disconnect)();
    bool (*serve)(const std::string& service, ddebus::ServerHandler handler, ddebus::PeerGoneHandler gone);
    bool (*isServing)();
    const std::string& (*serviceNameTakenBy)();
    const std::string& (*servedService)();
    bool (*sendAdvise)(const std::string& destination, const std::string& topic, const std::string& item,
                       const std::string& data);
    void (*watchPeer)(const std::string& sender);
    ddebus::Status (*call)(const std::string& service, ddebus::Method method, const std::string& topic,
                           const std::string& item, const std::string& data, std::string& reply,
                           int timeoutMs);
    void (*setAdviseHandler)(ddebus::AdviseHandler handler);
    void (*setServiceGoneHandler)(ddebus::ServiceGoneHandler handler);
    void (*followService)(const std::string& service);
    void (*unfollowService)(const std::string& service);
    bool (*canStartService)(const std::string& service);
    ddebus::Status (*startService)(const std::string& service, int timeoutMs);
    bool (*isServed)(const std::string& service);
    int (*dispatch)();
    bool (*serveNext)();
    bool (*hasPending)();
    bool (*waitForInputOrBus)(int fd);
    bool (*waitForBus)(int milliseconds);
};

} // namespace host::modules

// The module's entry point: its table when `version` is kBusModuleVersion, else null. The module
// needs nothing of the program (`services` is unused).
extern "C" const void* ksxBusModule(int version, const void* services);
