// The bus module's entry point.
#include "host/modules/bus_module.h"

extern "C" __attribute__((visibility("default"))) const void* ksxBusModule(int version, const void*) {
    using namespace host::ddebus;
    static const host::modules::BusModule table{
        &connect,       &isConnected,      &disconnect,
        &serve,         &isServing,        &serviceNameTakenBy,
        &servedService, &sendAdvise,       &watchPeer,
        &call,          &setAdviseHandler, &setServiceGoneHandler,
        &followService, &unfollowService,  &canStartService,
        &startService,  &isServed,         &dispatch,
        &serveNext,     &hasPending,       &waitForInputOrBus,
        &waitForBus,
    };
    return version == host::modules::kBusModuleVersion ? &table : nullptr;
}
