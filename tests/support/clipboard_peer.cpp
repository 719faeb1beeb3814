// A program with windows on the same display as another, for the test of the clipboard between
// two running programs: it loads the window module (its path is the first argument) and uses the
// front end's clipboard as the program's copy and Paste Link do.
//
//   clipboard_peer MODULE put TEXT SERVER TOPIC ITEM SECONDS
//                                   puts TEXT with the link SERVER|TOPIC!ITEM beside it, prints
//                                   "put" and keeps serving the clipboard for SECONDS
//   clipboard_peer MODULE puttext TEXT SECONDS
//                                   puts TEXT alone
//   clipboard_peer MODULE putlong TEXT SECONDS
//                                   puts TEXT with a link of 5000 bytes beside it
//   clipboard_peer MODULE get       prints the clipboard's link ("link: SERVER|TOPIC|ITEM", the
//                                   zeros shown as "|", or "no link") and its text
//   clipboard_peer MODULE gettype TYPE FILE
//                                   writes the clipboard's data of the desktop type TYPE to FILE
//                                   and prints "got N bytes" ("none" when it holds no such data)
//   clipboard_peer MODULE puttype TYPE FILE [TYPE FILE]... SECONDS
//                                   puts each FILE's bytes as its TYPE, all at once
#include "host/front/front_end.h"
#include "host/sys/shared_library.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace host::front;

namespace {

void serveFor(WindowFrontEnd& front, int seconds) {
    std::printf("put\n");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end)
        front.pumpFor(50);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    host::LibraryFailure failure = host::LibraryFailure::none;
    void* module = host::openSharedLibrary(argv[1], failure);
    auto create =
        module != nullptr
            ? reinterpret_cast<CreateFrontEndFunction>(host::findSharedLibrarySymbol(module, kFrontEndEntry))
            : nullptr;
    char* args[] = {argv[0], nullptr};
    WindowFrontEnd* front = create != nullptr ? create(kFrontEndVersion, 1, args) : nullptr;
    if (front == nullptr) {
        std::printf("no window front end\n");
        return 2;
    }
    const std::string mode = argv[2];
    if (mode == "put" && argc == 8) {
        std::string link = std::string(argv[4]) + '\0' + argv[5] + '\0' + argv[6] + '\0';
        front->setClipboardTextAndLink(argv[3], link);
        serveFor(*front, std::atoi(argv[7]));
        return 0;
    }
    if (mode == "puttext" && argc == 5) {
        front->setClipboardText(argv[3]);
        serveFor(*front, std::atoi(argv[4]));
        return 0;
    }
    if (mode == "putlong" && argc == 5) {
        front->setClipboardTextAndLink(argv[3], std::string(5000, 'x'));
        serveFor(*front, std::atoi(argv[4]));
        return 0;
    }
    if (mode == "gettype" && argc == 5) {
        std::string bytes;
        if (!front->clipboardData(argv[3], bytes)) {
            std::printf("none\n");
            return 1;
        }
        std::ofstream(argv[4], std::ios::binary) << bytes;
        std::printf("got %zu bytes\n", bytes.size());
        return 0;
    }
    if (mode == "puttype" && argc >= 6 && argc % 2 == 0) {
        std::vector<std::pair<std::string, std::string>> typed;
        for (int i = 3; i + 1 < argc - 1; i += 2) {
            std::ifstream in(argv[i + 1], std::ios::binary);
            typed.emplace_back(argv[i], std::string(std::istreambuf_iterator<char>(in), {}));
        }
        front->setClipboardData(typed);
        serveFor(*front, std::atoi(argv[argc - 1]));
        return 0;
    }
    if (mode == "get") {
        std::string link, text;
        if (front->clipboardLink(link)) {
            for (char& c : link)
                if (c == '\0')
                    c = '|';
            std::printf("link: %s\n", link.c_str());
        } else {
            std::printf("no link\n");
        }
        if (front->clipboardText(text))
            std::printf("text: %s\n", text.c_str());
        else
            std::printf("no text\n");
        return 0;
    }
    return 2;
}
