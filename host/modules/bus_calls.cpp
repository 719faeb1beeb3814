// The program's side of the bus module: the bus functions as their callers know them. Connecting
// when a session bus is named (and setting the handlers, which only a program that connected
// does) loads the module; every other function answers as a program that is not connected until
// it is loaded.
#include "host/modules/bus_module.h"
#include "host/modules/program_module.h"

#include <atomic>
#include <cstdlib>

namespace host::modules {

namespace {

std::atomic<const BusModule*> g_bus{nullptr};

// The module's table, loading it; null (reported once on the standard error) when it cannot be
// loaded.
const BusModule* loadBus() {
    if (const BusModule* module = g_bus.load())
        return module;
    const LoadedModule module =
        loadProgramModule(kBusModuleFile, kBusModuleEntry, kBusModuleVersion, nullptr);
    if (module.table == nullptr) {
        reportMissingModule("bus", module.failure);
        return nullptr;
    }
    g_bus = static_cast<const BusModule*>(module.table);
    return g_bus.load();
}

// The module's table when it is loaded, else null.
const BusModule* loadedBus() {
    return g_bus.load();
}

const std::string& none() {
    static const std::string empty;
    return empty;
}

} // namespace

} // namespace host::modules

namespace host::ddebus {

using modules::loadBus;
using modules::loadedBus;

bool connect() {
    // Without a session bus there is nothing to connect to, and no reason to load the module.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0')
        return false;
    const auto* bus = loadBus();
    return bus != nullptr && bus->connect();
}

bool isConnected() {
    const auto* bus = loadedBus();
    return bus != nullptr && bus->isConnected();
}

void disconnect() {
    if (const auto* bus = loadedBus())
        bus->disconnect();
}

bool serve(const std::string& service, ServerHandler handler, PeerGoneHandler gone) {
    const auto* bus = loadedBus();
    return bus != nullptr && bus->serve(service, std::move(handler), std::move(gone));
}

bool isServing() {
    const auto* bus = loadedBus();
    return bus != nullptr && bus->isServing();
}

const std::string& serviceNameTakenBy() {
    const auto* bus = loadedBus();
    return bus != nullptr ? bus->serviceNameTakenBy() : modules::none();
}

const std::string& servedService() {
    const auto* bus = loadedBus();
    return bus != nullptr ? bus->servedService() : modules::none();
}

bool sendAdvise(const std::string& destination, const std::string& topic, const std::string& item,
                const std::string& data) {
    const auto* bus = loadedBus();
    return bus != nullptr && bus->sendAdvise(destination, topic, item, data);
}

void watchPeer(const std::string& sender) {
    if (const auto* bus = loadedBus())
        bus->watchPeer(sender);
}

Status call(const std::string& service, Method method, const std::string& topic, const std::string& item,
            const std::string& data, std::string& reply, int timeoutMs) {
    if (const auto* bus = loadedBus())
        return bus->call(service, method, topic, item, data, reply, timeoutMs);
    reply.clear();
    return Status::NoConversation;
}

void setAdviseHandler(AdviseHandler handler) {
    if (const auto* bus = loadBus())
        bus->setAdviseHandler(std::move(handler));
}

void setServiceGoneHandler(ServiceGoneHandler handler) {
    if (const auto* bus = loadBus())
        bus->setServiceGoneHandler(std::move(handler));
}

void followService(const std::string& service) {
    if (const auto* bus = loadedBus())
        bus->followService(service);
}

void unfollowService(const std::string& service) {
    if (const auto* bus = loadedBus())
        bus->unfollowService(service);
}

bool canStartService(const std::string& service) {
    const auto* bus = loadedBus();
    return bus != nullptr && bus->canStartService(service);
}

Status startService(const std::string& service, int timeoutMs) {
    const auto* bus = loadedBus();
    return bus != nullptr ? bus->startService(service, timeoutMs) : Status::NoConversation;
}

bool isServed(const std::string& service) {
    const auto* bus = loadedBus();
    return bus != nullptr && bus->isServed(service);
}

int dispatch() {
    const auto* bus = loadedBus();
    return bus != nullptr ? bus->dispatch() : 0;
}

bool serveNext() {
    const auto* bus = loadedBus();
    return bus != nullptr && bus->serveNext();
}

bool hasPending() {
    const auto* bus = loadedBus();
    return bus != nullptr && bus->hasPending();
}

bool waitForInputOrBus(int fd) {
    const auto* bus = loadedBus();
    return bus == nullptr || bus->waitForInputOrBus(fd);
}

bool waitForBus(int milliseconds) {
    const auto* bus = loadedBus();
    return bus != nullptr && bus->waitForBus(milliseconds);
}

} // namespace host::ddebus
