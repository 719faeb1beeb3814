// Another program on the session bus, for the tests of links between programs. It talks to the
// program through the same transport (GDBus), as any program of the user's session could.
//
//   dde_peer hotlink COUNT       starts a hot link on C1 of the program's worksheet, sends COUNT
//                                execute strings that each set C1 to the next number, and checks
//                                that the updates of the hot link bring 1..COUNT in order, each
//                                once ("hot link: COUNT updates in order").
//   dde_peer server NAME         serves NAME: topic "SHEET", item "PRICE" ("1\t2\n3\t4\n"); prints
//                                the advise starts, pokes and executes it gets; after the n-th
//                                advise start it sends the updates n10, n20 and n30 (110, 120
//                                and 130 to the first client); the execute "QUIT" makes
//                                it leave the bus at once; it ends by itself after 90 s.
//   dde_peer start NAME          asks the bus to start the program configured to serve NAME and
//                                prints whether it can ("can start: yes|no") and the outcome.
//   dde_peer silent NAME         owns NAME on the bus and never answers a call; ends by itself after
//                                90 s.
//   dde_peer hostile             sends what a hostile program could: an oversized poke, pokes and
//                                requests to unknown topics and items, and prints the answers.
#include "host/ipc/dde_bus.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace host::ddebus;

namespace {

const char* statusName(Status s) {
    switch (s) {
    case Status::Ok:
        return "ok";
    case Status::NoConversation:
        return "no conversation";
    case Status::NotProcessed:
        return "not processed";
    case Status::Busy:
        return "busy";
    case Status::Failed:
        return "failed";
    case Status::TimedOut:
        return "timed out";
    }
    return "?";
}

std::string shown(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\t'   ? std::string("\\t")
               : c == '\n' ? std::string("\\n")
               : c == '\r' ? std::string("\\r")
                           : std::string(1, c);
    return out;
}

const std::string kTopic = "[Untitled]Worksheet 1";

int hotlink(int count) {
    std::vector<long> seen;
    setAdviseHandler([&](const std::string&, const std::string&, const std::string&,
                         const std::string& data) { seen.push_back(std::atol(data.c_str())); });
    followService("KESTRIX");
    std::string reply;
    const Status start = call("KESTRIX", Method::AdviseStart, kTopic, "C1", "", reply, 30000);
    if (start != Status::Ok) {
        std::printf("advise start: %s\n", statusName(start));
        return 1;
    }
    for (int k = 1; k <= count; ++k) {
        const Status s =
            call("KESTRIX", Method::Execute, "System", "", "LET C1(1) = " + std::to_string(k), reply, 30000);
        if (s != Status::Ok) {
            std::printf("execute %d: %s\n", k, statusName(s));
            return 1;
        }
        dispatch();
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (static_cast<int>(seen.size()) < count && std::chrono::steady_clock::now() < until)
        waitForBus(200);
    // A moment more: a duplicate would arrive now.
    waitForBus(300);
    bool inOrder = static_cast<int>(seen.size()) == count;
    for (int k = 0; inOrder && k < count; ++k)
        inOrder = seen[static_cast<std::size_t>(k)] == k + 1;
    if (!inOrder) {
        std::printf("hot link: %zu updates, not 1..%d in order\n", seen.size(), count);
        return 1;
    }
    std::printf("hot link: %d updates in order\n", count);
    call("KESTRIX", Method::AdviseStop, kTopic, "C1", "", reply, 30000);
    return 0;
}

int server(const std::string& name) {
    std::vector<std::string> advisers;
    bool quit = false;
    auto handler = [&](Method method, const std::string& sender, const std::string& topic,
                       const std::string& item, const std::string& data, std::string& reply) {
        if (topic != "SHEET" && topic != "System")
            return Status::NotProcessed;
        switch (method) {
        case Method::Connect:
            return Status::Ok;
        case Method::Request:
            if (item != "PRICE")
                return Status::NotProcessed;
            reply = "1\t2\n3\t4\n";
            return Status::Ok;
        case Method::Poke:
            std::printf("poke %s %s: %s\n", topic.c_str(), item.c_str(), shown(data).c_str());
            std::fflush(stdout);
            return Status::Ok;
        case Method::Execute:
            std::printf("execute %s: %s\n", topic.c_str(), shown(data).c_str());
            std::fflush(stdout);
            if (data == "QUIT")
                quit = true;
            return Status::Ok;
        case Method::AdviseStart:
            if (item != "PRICE")
                return Status::NotProcessed;
            advisers.push_back(sender);
            std::printf("advise start %s %s\n", topic.c_str(), item.c_str());
            std::fflush(stdout);
            return Status::Ok;
        case Method::AdviseStop:
            return Status::Ok;
        }
        return Status::NotProcessed;
    };
    if (!serve(name, handler, [](const std::string&) {})) {
        std::printf("cannot serve %s\n", name.c_str());
        return 1;
    }
    std::printf("serving %s\n", name.c_str());
    std::fflush(stdout);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    std::size_t updated = 0;
    while (!quit && std::chrono::steady_clock::now() < until) {
        waitForBus(100);
        dispatch();
        while (serveNext()) {
        }
        for (; updated < advisers.size(); ++updated)
            for (int step = 1; step <= 3; ++step)
                sendAdvise(advisers[updated], "SHEET", "PRICE",
                           std::to_string(100 * (updated + 1) + 10 * step) + "\n");
    }
    // Leaves without ending its conversations, as a program that crashed.
    std::_Exit(0);
}

int hostile() {
    std::string reply;
    const std::string big(kMaxPayload + 1, '7');
    struct Try {
        const char* what;
        Method method;
        std::string topic, item, data;
    };
    const Try tries[] = {
        {"oversized poke", Method::Poke, kTopic, "R1C1", big},
        {"poke to an unknown worksheet", Method::Poke, "[Untitled]No such sheet", "R1C1", "5\n"},
        {"poke to the System topic", Method::Poke, "System", "R1C1", "5\n"},
        {"request of an unknown topic", Method::Request, "Nothing", "C1", ""},
        {"request of an unknown item", Method::Request, "System", "Nothing", ""},
        {"request with an empty topic", Method::Request, "", "C1", ""},
        {"request of a range past the columns", Method::Request, kTopic, "R1C1:R100000C4000", ""},
        {"poke of text with control characters", Method::Poke, kTopic, "R1C20",
         std::string("a\x01\x02\tb\n")},
        {"execute on an unknown topic", Method::Execute, "Nothing", "", "ERASE C1"},
        {"empty execute", Method::Execute, "System", "", ""},
        {"poke of one cell far down a column", Method::Poke, kTopic, "R100000000C1", "5\n"},
        {"poke of one cell at the last row there is", Method::Poke, kTopic, "R2147483647C2", "5\n"},
        {"poke past the columns", Method::Poke, kTopic, "R1C4001", "5\n"},
        {"poke running past the columns", Method::Poke, kTopic, "R1C3999", "5\t6\t7\n"},
    };
    for (const Try& t : tries) {
        const Status s = call("KESTRIX", t.method, t.topic, t.item, t.data, reply, 30000);
        std::printf("%s: %s\n", t.what, statusName(s));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !connect()) {
        std::printf("usage: dde_peer hotlink COUNT | server NAME | silent NAME | start NAME | hostile (with "
                    "a session "
                    "bus)\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "hotlink" && argc == 3)
        return hotlink(std::atoi(argv[2]));
    if (mode == "server" && argc == 3)
        return server(argv[2]);
    if (mode == "hostile")
        return hostile();
    if (mode == "silent" && argc == 3) {
        if (!serve(
                argv[2],
                [](Method, const std::string&, const std::string&, const std::string&, const std::string&,
                   std::string&) { return Status::Ok; },
                [](const std::string&) {})) {
            std::printf("cannot serve %s\n", argv[2]);
            return 1;
        }
        std::printf("serving %s\n", argv[2]);
        std::fflush(stdout);
        // Calls are never taken in, so none is answered.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::_Exit(0);
    }
    if (mode == "start" && argc == 3) {
        std::printf("can start: %s\n", canStartService(argv[2]) ? "yes" : "no");
        std::printf("start: %s\n", statusName(startService(argv[2], 20000)));
        return 0;
    }
    return 2;
}
