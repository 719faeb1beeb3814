#include "host/ipc/dde_bus.h"

#include "host/text/cp1252.h"

#include <gio/gio.h>
#include <glib-unix.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <unistd.h>

namespace host::ddebus {

namespace {

constexpr const char* kPath = "/org/kestrix/Dde";
constexpr const char* kInterface = "org.kestrix.Dde";
constexpr const char* kErrorNotProcessed = "org.kestrix.Dde.Error.NotProcessed";
constexpr const char* kErrorBusy = "org.kestrix.Dde.Error.Busy";
constexpr const char* kErrorFailed = "org.kestrix.Dde.Error.Failed";
constexpr const char* kErrorAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";
constexpr std::size_t kMaxPending = 10000;

constexpr const char kIntrospection[] =
    "<node><interface name='org.kestrix.Dde'>"
    "<method name='Connect'><arg type='s' name='topic' direction='in'/></method>"
    "<method name='Request'><arg type='s' name='topic' direction='in'/><arg type='s' name='item' "
    "direction='in'/>"
    "<arg type='s' name='data' direction='out'/></method>"
    "<method name='Poke'><arg type='s' name='topic' direction='in'/><arg type='s' name='item' "
    "direction='in'/>"
    "<arg type='s' name='data' direction='in'/></method>"
    "<method name='Execute'><arg type='s' name='topic' direction='in'/>"
    "<arg type='s' name='command' direction='in'/></method>"
    "<method name='AdviseStart'><arg type='s' name='topic' direction='in'/>"
    "<arg type='s' name='item' direction='in'/></method>"
    "<method name='AdviseStop'><arg type='s' name='topic' direction='in'/>"
    "<arg type='s' name='item' direction='in'/></method>"
    "<signal name='Advise'><arg type='s' name='service'/><arg type='s' name='topic'/>"
    "<arg type='s' name='item'/><arg type='s' name='data'/></signal>"
    "</interface></node>";

struct Followed {
    guint watch = 0;
    std::string owner;
    int count = 0;
};

// A transaction taken in from the bus, answered when the program serves it.
struct Pending {
    Method method{};
    std::string sender, topic, item, data;
    GDBusMethodInvocation* invocation = nullptr;
};

struct State {
    GMainContext* context = nullptr;
    GDBusConnection* connection = nullptr;
    GDBusNodeInfo* node = nullptr;
    guint object = 0;
    guint adviseSubscription = 0;
    bool serving = false;
    std::string service;
    // The service whose name another connection of the bus owned when this program asked for it.
    std::string taken;
    ServerHandler handler;
    PeerGoneHandler peerGone;
    AdviseHandler advise;
    ServiceGoneHandler serviceGone;
    std::map<std::string, guint> peers;
    std::map<std::string, Followed> followed;
    std::deque<Pending> pending;
    int events = 0;
    // Whether the bus reaches this program over a local (Unix) socket, and what it said of each
    // caller's user (true: this program's own).
    bool localTransport = false;
    std::map<std::string, bool> callers;
};

State& state() {
    static State s;
    return s;
}

// Runs `f` with the transport's own main context as the thread's default, so that the callbacks
// it registers are dispatched only by dispatch() and waitForInputOrBus().
template <class F> auto inContext(F f) {
    g_main_context_push_thread_default(state().context);
    struct Pop {
        ~Pop() { g_main_context_pop_thread_default(state().context); }
    } pop;
    return f();
}

std::string toWire(const std::string& text) {
    return cp1252ToUtf8(text);
}

std::string fromWire(const char* text) {
    if (text == nullptr)
        return {};
    std::optional<std::string> out = utf8ToCp1252(text);
    return out ? *out : std::string();
}

const char* methodName(Method method) {
    switch (method) {
    case Method::Connect:
        return "Connect";
    case Method::Request:
        return "Request";
    case Method::Poke:
        return "Poke";
    case Method::Execute:
        return "Execute";
    case Method::AdviseStart:
        return "AdviseStart";
    case Method::AdviseStop:
        return "AdviseStop";
    }
    return "";
}

bool methodFromName(const char* name, Method& method) {
    static const Method all[] = {Method::Connect, Method::Request,     Method::Poke,
                                 Method::Execute, Method::AdviseStart, Method::AdviseStop};
    for (Method m : all)
        if (g_strcmp0(name, methodName(m)) == 0) {
            method = m;
            return true;
        }
    return false;
}

void answer(Method method, Status status, const std::string& reply, GDBusMethodInvocation* invocation) {
    switch (status) {
    case Status::Ok:
        if (method == Method::Request) {
            if (reply.size() > kMaxPayload) {
                g_dbus_method_invocation_return_dbus_error(invocation, kErrorNotProcessed,
                                                           "The data are too large.");
                return;
            }
            const std::string wire = toWire(reply);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", wire.c_str()));
        } else {
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
        return;
    case Status::Busy:
        g_dbus_method_invocation_return_dbus_error(invocation, kErrorBusy, "The program is busy.");
        return;
    case Status::NotProcessed:
    case Status::NoConversation:
        g_dbus_method_invocation_return_dbus_error(invocation, kErrorNotProcessed,
                                                   "Topic or item not processed by the server.");
        return;
    case Status::Failed:
    case Status::TimedOut:
        g_dbus_method_invocation_return_dbus_error(invocation, kErrorFailed, "The transaction failed.");
        return;
    }
}

// Whether the connection runs over a local socket: only there can the bus know who its callers
// are (over TCP, with anonymous authentication, any machine's user may call).
bool overLocalSocket(GDBusConnection* connection) {
    GIOStream* stream = g_dbus_connection_get_stream(connection);
    if (stream == nullptr || !G_IS_SOCKET_CONNECTION(stream))
        return false;
    GSocket* socket = g_socket_connection_get_socket(G_SOCKET_CONNECTION(stream));
    return socket != nullptr && g_socket_get_family(socket) == G_SOCKET_FAMILY_UNIX;
}

// Whether a caller may run transactions: its connection must belong to this program's Unix user,
// as the bus tells (a caller it cannot tell the user of is refused), on a local transport. A
// transaction runs session commands and writes cells as this user.
bool callerAdmitted(const char* sender) {
    State& s = state();
    if (!s.localTransport || sender == nullptr || *sender == '\0')
        return false;
    const auto known = s.callers.find(sender);
    if (known != s.callers.end())
        return known->second;
    bool own = false;
    GError* error = nullptr;
    GVariant* result = g_dbus_connection_call_sync(
        s.connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetConnectionUnixUser", g_variant_new("(s)", sender), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        5000, nullptr, &error);
    if (result != nullptr) {
        guint32 user = 0;
        g_variant_get(result, "(u)", &user);
        own = user == static_cast<guint32>(::getuid());
        g_variant_unref(result);
    }
    g_clear_error(&error);
    // Names of a bus are never given twice, so the answer holds; the memory stays bounded.
    if (s.callers.size() >= kMaxPending)
        s.callers.clear();
    s.callers[sender] = own;
    return own;
}

// Transactions are only taken in here; serveNext() answers them one at a time, in order.
void onMethodCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* name,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    State& s = state();
    ++s.events;
    Method method{};
    if (!methodFromName(name, method) || !s.handler) {
        g_dbus_method_invocation_return_dbus_error(invocation, kErrorNotProcessed, "Unknown transaction.");
        return;
    }
    if (!callerAdmitted(sender)) {
        g_dbus_method_invocation_return_dbus_error(
            invocation, kErrorAccessDenied, "Only this program's user on this machine may link to it.");
        return;
    }
    // The interface's description has made GDBus check the argument types already.
    const gchar* a = "";
    const gchar* b = "";
    const gchar* c = "";
    const gsize count = g_variant_n_children(parameters);
    if (count >= 1)
        g_variant_get_child(parameters, 0, "&s", &a);
    if (count >= 2)
        g_variant_get_child(parameters, 1, "&s", &b);
    if (count >= 3)
        g_variant_get_child(parameters, 2, "&s", &c);
    if (std::strlen(a) > kMaxPayload || std::strlen(b) > kMaxPayload || std::strlen(c) > kMaxPayload) {
        g_dbus_method_invocation_return_dbus_error(invocation, kErrorNotProcessed, "The data are too large.");
        return;
    }
    // A peer that floods the program while it is busy is told so rather than queued without end.
    if (s.pending.size() >= kMaxPending) {
        g_dbus_method_invocation_return_dbus_error(invocation, kErrorBusy, "The program is busy.");
        return;
    }
    Pending p;
    p.method = method;
    p.sender = sender != nullptr ? sender : "";
    p.topic = fromWire(a);
    if (method == Method::Execute) {
        p.data = fromWire(b);
    } else {
        p.item = fromWire(b);
        p.data = fromWire(c);
    }
    p.invocation = invocation;
    s.pending.push_back(std::move(p));
}

const GDBusInterfaceVTable kVTable = {onMethodCall, nullptr, nullptr, {}};

void onAdviseSignal(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*,
                    GVariant* parameters, gpointer) {
    State& s = state();
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssss)")))
        return;
    const gchar *service = nullptr, *topic = nullptr, *item = nullptr, *data = nullptr;
    g_variant_get(parameters, "(&s&s&s&s)", &service, &topic, &item, &data);
    const std::string name = fromWire(service);
    auto it = s.followed.find(name);
    // Only the present owner of a followed service may send its updates, and only as this user.
    if (it == s.followed.end() || sender == nullptr || it->second.owner != sender || !callerAdmitted(sender))
        return;
    if (std::strlen(data) > kMaxPayload)
        return;
    ++s.events;
    if (s.advise)
        s.advise(name, fromWire(topic), fromWire(item), fromWire(data));
}

void onPeerVanished(GDBusConnection*, const gchar* name, gpointer) {
    State& s = state();
    auto it = s.peers.find(name);
    if (it == s.peers.end())
        return;
    g_bus_unwatch_name(it->second);
    s.peers.erase(it);
    ++s.events;
    if (s.peerGone)
        s.peerGone(name);
}

void onServiceAppeared(GDBusConnection*, const gchar*, const gchar* owner, gpointer data) {
    State& s = state();
    auto it = s.followed.find(static_cast<const char*>(data));
    if (it == s.followed.end())
        return;
    if (!it->second.owner.empty() && it->second.owner != owner) {
        // Another program took the name: the conversations with the former owner are over.
        it->second.owner = owner;
        ++s.events;
        if (s.serviceGone)
            s.serviceGone(it->first);
        return;
    }
    it->second.owner = owner;
}

void onServiceVanished(GDBusConnection*, const gchar*, gpointer data) {
    State& s = state();
    auto it = s.followed.find(static_cast<const char*>(data));
    if (it == s.followed.end() || it->second.owner.empty())
        return;
    it->second.owner.clear();
    ++s.events;
    if (s.serviceGone)
        s.serviceGone(it->first);
}

std::string nameOwner(const std::string& busName) {
    State& s = state();
    GError* error = nullptr;
    GVariant* result = g_dbus_connection_call_sync(
        s.connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
        g_variant_new("(s)", busName.c_str()), G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        &error);
    if (result == nullptr) {
        g_clear_error(&error);
        return {};
    }
    const gchar* owner = nullptr;
    g_variant_get(result, "(&s)", &owner);
    std::string out = owner != nullptr ? owner : "";
    g_variant_unref(result);
    return out;
}

Status statusOf(GError* error) {
    if (error == nullptr)
        return Status::Failed;
    if (g_dbus_error_is_remote_error(error)) {
        gchar* remote = g_dbus_error_get_remote_error(error);
        const std::string name = remote != nullptr ? remote : "";
        g_free(remote);
        if (name == kErrorNotProcessed)
            return Status::NotProcessed;
        if (name == kErrorBusy)
            return Status::Busy;
        if (name == "org.freedesktop.DBus.Error.ServiceUnknown" ||
            name == "org.freedesktop.DBus.Error.NameHasNoOwner")
            return Status::NoConversation;
        return Status::Failed;
    }
    if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER))
        return Status::NoConversation;
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMED_OUT) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY))
        return Status::TimedOut;
    return Status::Failed;
}

gboolean onInputReady(gint, GIOCondition, gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_CONTINUE;
}

gboolean onTimeout(gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
}

} // namespace

bool connect() {
    State& s = state();
    if (s.connection != nullptr)
        return true;
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0')
        return false;
    if (s.context == nullptr)
        s.context = g_main_context_new();
    GError* error = nullptr;
    GDBusConnection* connection = inContext([&] {
        return g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
    });
    if (connection == nullptr) {
        g_clear_error(&error);
        return false;
    }
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    s.connection = connection;
    s.localTransport = overLocalSocket(connection);
    s.callers.clear();
    s.adviseSubscription = inContext([&] {
        return g_dbus_connection_signal_subscribe(connection, nullptr, kInterface, "Advise", kPath, nullptr,
                                                  G_DBUS_SIGNAL_FLAGS_NONE, onAdviseSignal, nullptr, nullptr);
    });
    return true;
}

bool isConnected() {
    return state().connection != nullptr;
}

void disconnect() {
    State& s = state();
    if (s.connection == nullptr)
        return;
    for (Pending& p : s.pending)
        g_dbus_method_invocation_return_dbus_error(p.invocation, kErrorFailed, "The program left the bus.");
    s.pending.clear();
    for (auto& [name, watch] : s.peers)
        g_bus_unwatch_name(watch);
    s.peers.clear();
    for (auto& [name, f] : s.followed)
        g_bus_unwatch_name(f.watch);
    s.followed.clear();
    if (s.adviseSubscription != 0)
        g_dbus_connection_signal_unsubscribe(s.connection, s.adviseSubscription);
    if (s.object != 0)
        g_dbus_connection_unregister_object(s.connection, s.object);
    GError* error = nullptr;
    g_dbus_connection_close_sync(s.connection, nullptr, &error);
    g_clear_error(&error);
    g_object_unref(s.connection);
    s.connection = nullptr;
    s.object = 0;
    s.adviseSubscription = 0;
    s.serving = false;
    s.service.clear();
    s.taken.clear();
    // What the closing left queued is dropped with the callbacks' targets.
    while (g_main_context_iteration(s.context, FALSE)) {
    }
}

bool serve(const std::string& service, ServerHandler handler, PeerGoneHandler gone) {
    State& s = state();
    if (s.connection == nullptr || s.serving)
        return s.serving;
    GError* error = nullptr;
    if (s.node == nullptr)
        s.node = g_dbus_node_info_new_for_xml(kIntrospection, &error);
    if (s.node == nullptr) {
        g_clear_error(&error);
        return false;
    }
    s.object = inContext([&] {
        return g_dbus_connection_register_object(s.connection, kPath, s.node->interfaces[0], &kVTable,
                                                 nullptr, nullptr, &error);
    });
    if (s.object == 0) {
        g_clear_error(&error);
        return false;
    }
    // Asked synchronously, so that the program serves the name before its first prompt; a name
    // owned by another program is not queued for.
    constexpr guint32 kDoNotQueue = 4, kPrimaryOwner = 1;
    const std::string bus = busNameFor(service);
    GVariant* result = g_dbus_connection_call_sync(
        s.connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", bus.c_str(), kDoNotQueue), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000,
        nullptr, &error);
    guint32 answer = 0;
    if (result != nullptr) {
        g_variant_get(result, "(u)", &answer);
        g_variant_unref(result);
    }
    g_clear_error(&error);
    if (answer != kPrimaryOwner) {
        g_dbus_connection_unregister_object(s.connection, s.object);
        s.object = 0;
        constexpr guint32 kExists = 3;
        if (answer == kExists)
            s.taken = service;
        return false;
    }
    s.serving = true;
    s.service = service;
    s.handler = std::move(handler);
    s.peerGone = std::move(gone);
    return true;
}

bool isServing() {
    return state().serving;
}

const std::string& serviceNameTakenBy() {
    return state().taken;
}

namespace {

// True for a call to the name this program asked for and another connection owns: whoever took
// it is not known to be this program's kind, so nothing is sent to it.
bool toTakenName(const std::string& service) {
    const std::string& taken = state().taken;
    return !taken.empty() && g_ascii_strcasecmp(taken.c_str(), service.c_str()) == 0;
}

} // namespace

const std::string& servedService() {
    return state().service;
}

bool sendAdvise(const std::string& destination, const std::string& topic, const std::string& item,
                const std::string& data) {
    State& s = state();
    if (data.size() > kMaxPayload)
        return false;
    if (destination.empty()) {
        if (s.advise)
            s.advise(s.service, topic, item, data);
        return true;
    }
    if (s.connection == nullptr)
        return false;
    const std::string service = toWire(s.service), t = toWire(topic), i = toWire(item), d = toWire(data);
    GError* error = nullptr;
    const bool ok = g_dbus_connection_emit_signal(
        s.connection, destination.c_str(), kPath, kInterface, "Advise",
        g_variant_new("(ssss)", service.c_str(), t.c_str(), i.c_str(), d.c_str()), &error);
    g_clear_error(&error);
    return ok;
}

void watchPeer(const std::string& sender) {
    State& s = state();
    if (s.connection == nullptr || sender.empty() || s.peers.count(sender) != 0)
        return;
    const guint watch = inContext([&] {
        return g_bus_watch_name_on_connection(s.connection, sender.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE,
                                              nullptr, onPeerVanished, nullptr, nullptr);
    });
    s.peers[sender] = watch;
}

Status call(const std::string& service, Method method, const std::string& topic, const std::string& item,
            const std::string& data, std::string& reply, int timeoutMs) {
    State& s = state();
    reply.clear();
    if (s.serving && service == s.service && s.handler)
        return s.handler(method, "", topic, item, data, reply);
    if (s.connection == nullptr || toTakenName(service))
        return Status::NoConversation;
    if (topic.size() > kMaxPayload || item.size() > kMaxPayload || data.size() > kMaxPayload)
        return Status::Failed;
    const std::string t = toWire(topic), i = toWire(item), d = toWire(data);
    GVariant* parameters = nullptr;
    switch (method) {
    case Method::Connect:
        parameters = g_variant_new("(s)", t.c_str());
        break;
    case Method::Execute:
        parameters = g_variant_new("(ss)", t.c_str(), d.c_str());
        break;
    case Method::Poke:
        parameters = g_variant_new("(sss)", t.c_str(), i.c_str(), d.c_str());
        break;
    default:
        parameters = g_variant_new("(ss)", t.c_str(), i.c_str());
        break;
    }
    const std::string bus = busNameFor(service);
    GError* error = nullptr;
    GVariant* result = g_dbus_connection_call_sync(
        s.connection, bus.c_str(), kPath, kInterface, methodName(method), parameters, nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, &error);
    if (result == nullptr) {
        const Status status = statusOf(error);
        g_clear_error(&error);
        return status;
    }
    Status status = Status::Ok;
    if (method == Method::Request) {
        if (!g_variant_is_of_type(result, G_VARIANT_TYPE("(s)"))) {
            status = Status::Failed;
        } else {
            const gchar* text = nullptr;
            g_variant_get(result, "(&s)", &text);
            if (std::strlen(text) > kMaxPayload)
                status = Status::Failed;
            else
                reply = fromWire(text);
        }
    }
    g_variant_unref(result);
    return status;
}

bool canStartService(const std::string& service) {
    State& s = state();
    if (s.connection == nullptr || toTakenName(service))
        return false;
    GError* error = nullptr;
    GVariant* result =
        g_dbus_connection_call_sync(s.connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "ListActivatableNames", nullptr,
                                    G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    g_clear_error(&error);
    if (result == nullptr)
        return false;
    const std::string bus = busNameFor(service);
    bool found = false;
    GVariantIter* names = nullptr;
    const gchar* name = nullptr;
    g_variant_get(result, "(as)", &names);
    while (!found && g_variant_iter_next(names, "&s", &name))
        found = bus == name;
    g_variant_iter_free(names);
    g_variant_unref(result);
    return found;
}

bool isServed(const std::string& service) {
    State& s = state();
    return s.connection != nullptr && !toTakenName(service) && !nameOwner(busNameFor(service)).empty();
}

Status startService(const std::string& service, int timeoutMs) {
    State& s = state();
    if (s.connection == nullptr || toTakenName(service))
        return Status::NoConversation;
    const std::string bus = busNameFor(service);
    GError* error = nullptr;
    // The bus answers once the started program owns the name (1 started, 2 already running).
    GVariant* result = g_dbus_connection_call_sync(
        s.connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "StartServiceByName", g_variant_new("(su)", bus.c_str(), 0u), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, timeoutMs > 0 ? timeoutMs : -1, nullptr, &error);
    if (result == nullptr) {
        const Status found = statusOf(error);
        const Status status =
            found == Status::NoConversation || found == Status::TimedOut ? found : Status::Failed;
        g_clear_error(&error);
        return status;
    }
    g_variant_unref(result);
    return Status::Ok;
}

void setAdviseHandler(AdviseHandler handler) {
    state().advise = std::move(handler);
}

void setServiceGoneHandler(ServiceGoneHandler handler) {
    state().serviceGone = std::move(handler);
}

void followService(const std::string& service) {
    State& s = state();
    if (s.connection == nullptr)
        return;
    auto it = s.followed.find(service);
    if (it != s.followed.end()) {
        ++it->second.count;
        return;
    }
    Followed& f = s.followed[service];
    f.count = 1;
    const std::string bus = busNameFor(service);
    f.owner = nameOwner(bus);
    // The watch's key lives as long as the map's entry.
    const char* key = s.followed.find(service)->first.c_str();
    f.watch = inContext([&] {
        return g_bus_watch_name_on_connection(s.connection, bus.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE,
                                              onServiceAppeared, onServiceVanished, const_cast<char*>(key),
                                              nullptr);
    });
}

void unfollowService(const std::string& service) {
    State& s = state();
    auto it = s.followed.find(service);
    if (it == s.followed.end() || --it->second.count > 0)
        return;
    g_bus_unwatch_name(it->second.watch);
    s.followed.erase(it);
}

int dispatch() {
    State& s = state();
    if (s.context == nullptr)
        return 0;
    const int before = s.events;
    // A bounded number of turns: a peer that floods the bus cannot keep the prompt away.
    for (int turn = 0; turn < 10000 && g_main_context_iteration(s.context, FALSE); ++turn) {
    }
    return s.events - before;
}

bool serveNext() {
    State& s = state();
    if (s.pending.empty())
        return false;
    Pending p = std::move(s.pending.front());
    s.pending.pop_front();
    std::string reply;
    const Status status =
        s.handler ? s.handler(p.method, p.sender, p.topic, p.item, p.data, reply) : Status::Failed;
    answer(p.method, status, reply, p.invocation);
    return true;
}

bool hasPending() {
    return !state().pending.empty();
}

bool waitForInputOrBus(int fd) {
    State& s = state();
    if (s.connection == nullptr)
        return true;
    if (!s.pending.empty())
        return false;
    bool ready = false;
    GSource* source = g_unix_fd_source_new(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR));
    g_source_set_callback(source, G_SOURCE_FUNC(onInputReady), &ready, nullptr);
    g_source_attach(source, s.context);
    const int before = s.events;
    while (!ready && s.events == before)
        g_main_context_iteration(s.context, TRUE);
    g_source_destroy(source);
    g_source_unref(source);
    return ready;
}

bool waitForBus(int milliseconds) {
    State& s = state();
    if (s.connection == nullptr)
        return false;
    bool expired = false;
    GSource* timer = g_timeout_source_new(static_cast<guint>(std::max(milliseconds, 0)));
    g_source_set_callback(timer, G_SOURCE_FUNC(onTimeout), &expired, nullptr);
    g_source_attach(timer, s.context);
    const int before = s.events;
    while (!expired && s.events == before)
        g_main_context_iteration(s.context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
    return s.events != before;
}

} // namespace host::ddebus
