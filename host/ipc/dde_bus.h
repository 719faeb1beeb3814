// The transport of links between programs: the D-Bus session bus, through GLib's GDBus.
//
// Every program that serves data owns one well-known bus name per service name
// ("org.kestrix.Dde." followed by the service name, encoded to the bus's name rules) and exports
// one object ("/org/kestrix/Dde") with the interface "org.kestrix.Dde":
//   Connect(topic), Request(topic, item) -> data, Poke(topic, item, data), Execute(topic, command),
//   AdviseStart(topic, item), AdviseStop(topic, item),
//   signal Advise(service, topic, item, data), sent to each client that started an advise loop.
// Texts travel as UTF-8 and are the program's Windows-1252 texts everywhere else. Refusals come
// back as the D-Bus errors "org.kestrix.Dde.Error.NotProcessed" and "org.kestrix.Dde.Error.Busy".
//
// The session bus belongs to the user who runs the program: every program of that user may talk
// to the served names, no other user can. The bus is the one named by DBUS_SESSION_BUS_ADDRESS;
// without it there is no transport (no bus is started or looked for elsewhere).
//
// Everything runs on the user-interface thread: bus traffic is taken in only by dispatch() and
// waitForInputOrBus(), which the program's input wait calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace host::ddebus {

// The outcome of one transaction, as the client sees it.
enum class Status {
    Ok,
    NoConversation, // no program serves that name (or the bus is not there)
    NotProcessed,   // the server refused the topic, item or data
    Busy,           // the server could not take the transaction now
    Failed,         // the call failed, or the answer could not be read
    TimedOut,       // the server did not answer within the time-out
};

// Payloads above this many bytes are refused in either direction.
inline constexpr std::size_t kMaxPayload = 16u * 1024u * 1024u;

// Connects to the session bus once; false when there is none (the program then has no links).
bool connect();
bool isConnected();
// Leaves the bus: the served name is released and every watch and subscription dropped.
void disconnect();

// The bus name that serves a service name.
std::string busNameFor(const std::string& service);

// ---- server side ----
enum class Method { Connect, Request, Poke, Execute, AdviseStart, AdviseStop };
// One incoming transaction: `sender` is the caller's unique bus name ("" for the program's own
// calls); `reply` receives the data of a request.
using ServerHandler =
    std::function<Status(Method method, const std::string& sender, const std::string& topic,
                         const std::string& item, const std::string& data, std::string& reply)>;
// Called when a caller leaves the bus (its advise loops are then over).
using PeerGoneHandler = std::function<void(const std::string& sender)>;
// Exports the object and takes the service's bus name; false when the name is owned already
// (another program serves it) or the bus refused.
bool serve(const std::string& service, ServerHandler handler, PeerGoneHandler gone);
bool isServing();
// The service name that serve() asked for and found owned by another connection of the bus; ""
// when there was none. Calls to that name are refused (NoConversation), whatever its case.
const std::string& serviceNameTakenBy();
const std::string& servedService();
// Sends an advise update to one client ("" is the program itself, whose advise handler gets it at once).
bool sendAdvise(const std::string& destination, const std::string& topic, const std::string& item,
                const std::string& data);
// Starts watching a caller so that its leaving is reported.
void watchPeer(const std::string& sender);

// ---- client side ----
// One synchronous transaction with the service's server. Calls to the program's own service go
// straight to its handler. `reply` gets a request's data.
Status call(const std::string& service, Method method, const std::string& topic, const std::string& item,
            const std::string& data, std::string& reply, int timeoutMs);
// Advise updates from servers that this program started advise loops with.
using AdviseHandler = std::function<void(const std::string& service, const std::string& topic,
                                         const std::string& item, const std::string& data)>;
void setAdviseHandler(AdviseHandler handler);
// The server of a service left the bus (or its name got a new owner).
using ServiceGoneHandler = std::function<void(const std::string& service)>;
void setServiceGoneHandler(ServiceGoneHandler handler);
// Follows a service's owner: advise updates are taken only from it, and its leaving is reported.
void followService(const std::string& service);
void unfollowService(const std::string& service);

// ---- starting a server program ----
// Whether the bus knows a program that serves the service's name when it is started: one that the
// user (or the system) installed a D-Bus service file for. The program is never taken from a
// peer or a file: only the bus's own configuration names it.
bool canStartService(const std::string& service);
// Asks the bus to start the program that serves the service; Ok once it serves the name (or
// when it served it already), NoConversation when the bus knows no such program, Failed when it
// could not be started, TimedOut when it did not take the name within `timeoutMs` milliseconds.
Status startService(const std::string& service, int timeoutMs);
// Whether a program serves the service's name now.
bool isServed(const std::string& service);

// ---- the input wait ----
// Takes in what has arrived on the bus without waiting (advise updates and departures are
// handled at once, transactions wait for serveNext); returns how many events were taken in.
int dispatch();
// Serves the oldest transaction taken in; false when none waits.
bool serveNext();
bool hasPending();
// Waits until file descriptor `fd` can be read or an event of the bus was taken in or waits to be
// served (then returns false); true when `fd` is ready. Without a bus it returns true at once.
bool waitForInputOrBus(int fd);
// Waits at most `milliseconds` for an event of the bus; true when one was taken in.
bool waitForBus(int milliseconds);
// True when the C library already holds read-ahead bytes of standard input, so that reading
// does not wait.
bool standardInputBuffered();

} // namespace host::ddebus
