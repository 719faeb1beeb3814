// Project files on arbitrary bytes. Byte 0 even: the rest is the whole file, read as a project.
// Byte 0 odd: the rest is cut at each "\xff\xfe" into the contents of the streams Index,
// UI/History_1, UI/Session_2, UI/Description, UI/StateVariables, UI/GlobalAttributes and
// UI/Dialogs of a well-formed container, so that the project reader itself meets the bytes.
#include "command/dialog/dialog_memory.h"
#include "files/workspace/workspace.h"
#include "host/storage/storage.h"
#include "host/sys/temp_files.h"
#include "host/win/msgbox.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string tempPath() {
    static const std::string path = "/tmp/ksx-project-fuzz-" + std::to_string(::getpid()) + ".KPJ";
    return path;
}

void setUp() {
    static bool done = [] {
        host::setMessageBoxResponder(
            [](const host::MessageBoxRequest& box) { return host::IDNO + 0 * box.type; });
        mSetCurrentWorksheet(mCreateDeditWindow());
        return true;
    }();
    (void)done;
}

bool writeStream(host::Storage* parent, const std::string& name, const std::string& bytes) {
    host::Stream* s = nullptr;
    if (parent->createStream(name, host::STGM_READWRITE | host::STGM_CREATE, &s) != host::S_OK)
        return false;
    s->write(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
    s->release();
    return true;
}

bool buildContainer(const std::string& input) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() < 6) {
        const std::size_t cut = input.find("\xff\xfe", start);
        if (cut == std::string::npos)
            break;
        parts.push_back(input.substr(start, cut - start));
        start = cut + 2;
    }
    parts.push_back(input.substr(start));
    parts.resize(7);
    host::Storage* root = nullptr;
    if (host::createStorageFile(tempPath(), host::STGM_CREATE | host::STGM_READWRITE, &root) != host::S_OK)
        return false;
    host::Storage* ui = nullptr;
    root->createStorage("UI", host::STGM_READWRITE, &ui);
    writeStream(root, "Index", parts[0]);
    const char* names[] = {"History_1",      "Session_2",        "Description",
                           "StateVariables", "GlobalAttributes", "Dialogs"};
    for (int i = 0; i < 6; ++i)
        writeStream(ui, names[i], parts[static_cast<std::size_t>(i) + 1]);
    ui->release();
    const bool ok = root->commit() == host::S_OK;
    root->release();
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    setUp();
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0) {
        std::FILE* f = std::fopen(tempPath().c_str(), "wb");
        if (f == nullptr)
            return 0;
        std::fwrite(input.data(), 1, input.size(), f);
        std::fclose(f);
    } else if (!buildContainer(input)) {
        return 0;
    }
    host::Storage* root = nullptr;
    if (host::openStorageFile(tempPath(), host::STGM_READ, &root) == host::S_OK) {
        mGetWorkSpace().mRead(root);
        root->release();
    }
    if (!g_DialogMemoryFile.empty()) {
        host::removeTemporaryFile(g_DialogMemoryFile);
        g_DialogMemoryFile.clear();
    }
    return 0;
}
