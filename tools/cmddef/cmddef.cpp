// Compiles the command-definition sources (resources/commands/*.def) into the binary definition
// file that the program reads. Every check of the compiler must pass; otherwise nothing is
// written and the errors are listed with their file and line.
//
// Usage: ksx_cmddef -o <output> <source>...
#include "command/cdl/cdl_file.h"
#include "command/cdl/cdl_source.h"
#include "host/sys/safe_file.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string output;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            output = argv[++i];
        else
            sources.emplace_back(argv[i]);
    }
    if (output.empty() || sources.empty()) {
        std::cerr << "usage: ksx_cmddef -o <output> <source>...\n";
        return 2;
    }
    std::vector<CDLCommandDef> commands;
    std::vector<CDLSourceError> errors;
    for (const std::string& source : sources) {
        std::string text;
        if (int err = host::readWholeFile(source, text)) {
            std::cerr << source << ": cannot be read: " << std::strerror(err) << "\n";
            return 1;
        }
        mCompileCDLSource(text, source, commands, errors);
    }
    mCheckCDLCommandSet(commands, errors);
    for (const CDLSourceError& e : errors) {
        if (!e.file.empty())
            std::cerr << e.file << ":" << e.line << ": ";
        std::cerr << "error: " << e.text << "\n";
    }
    if (!errors.empty())
        return 1;
    std::vector<uint8_t> image = mCDLWriteFileImage(commands);
    std::string bytes(image.begin(), image.end());
    if (int err = host::replaceFile(output, bytes, false)) {
        std::cerr << output << ": cannot be written: " << std::strerror(err) << "\n";
        return 1;
    }
    return 0;
}
