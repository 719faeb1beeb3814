// Compiles the readable dialog definitions (resources/dialogs/*.dialogs) into the definition
// file and its index. A source the program's reader would refuse is refused here: nothing is
// written and the error is given with its line.
//
// Usage: ksx_dlgdef -d <definition file> -i <index file> <source>
#include "command/dialog_source.h"
#include "host/sys/safe_file.h"

#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string definitions, index, source;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-d") == 0 && i + 1 < argc)
            definitions = argv[++i];
        else if (std::strcmp(argv[i], "-i") == 0 && i + 1 < argc)
            index = argv[++i];
        else
            source = argv[i];
    }
    if (definitions.empty() || index.empty() || source.empty()) {
        std::cerr << "usage: ksx_dlgdef -d <definition file> -i <index file> <source>\n";
        return 2;
    }
    std::string text;
    if (int err = host::readWholeFile(source, text)) {
        std::cerr << source << ": cannot be read: " << std::strerror(err) << "\n";
        return 1;
    }
    CmDialogFiles files;
    std::string error;
    if (!mAssembleDialogSource(text, files, error)) {
        std::cerr << source << ":" << error << "\n";
        return 1;
    }
    for (const auto& [path, bytes] :
         {std::pair{definitions, files.definitions}, std::pair{index, files.index}}) {
        if (int err = host::replaceFile(path, bytes, false)) {
            std::cerr << path << ": cannot be written: " << std::strerror(err) << "\n";
            return 1;
        }
    }
    return 0;
}
