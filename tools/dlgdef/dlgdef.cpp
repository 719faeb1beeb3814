// Compiles the readable dialog definitions (resources/dialogs/*.dialogs) into the definition
// file and its index. A source the program's reader would refuse is refused here: nothing is
// written and the error is given with its file and line.
//
// Usage: ksx_dlgdef -d <definition file> -i <index file> <source>...
//
// Several sources (one per menu) are joined dialog by dialog in the order of their numbers, each
// dialog with the comment lines just above it; a number given twice is refused.
#include "command/dialog/dialog_source.h"
#include "host/sys/safe_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One dialog of a source: its lines (the comments above it first) and where they came from.
struct Block {
    long number = 0;
    std::vector<std::string> lines;
    std::vector<std::string> origins; // "file:line" of each line
};

// Splits a source into its dialogs; a shared part (from "part" to "endpart") becomes a block
// numbered 0, which goes before every dialog; other lines outside every dialog than comments and
// blank lines become a block of their own, numbered 0, so that the assembler reports them.
std::vector<Block> splitSource(const std::string& name, const std::string& text) {
    std::vector<Block> blocks;
    Block pending;
    bool inside = false, inPart = false;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        const std::string origin = name + ":" + std::to_string(number);
        pending.lines.push_back(line);
        pending.origins.push_back(origin);
        if (first == std::string::npos || line[first] == '#')
            continue;
        if (inPart) {
            if (line.compare(first, 7, "endpart") == 0) {
                inPart = false;
                blocks.push_back(pending);
                pending = Block{};
            }
            continue;
        }
        if (!inside && line.compare(first, 5, "part ") == 0) {
            inPart = true;
            pending.number = 0;
            continue;
        }
        if (!inside && line.compare(first, 7, "dialog ") == 0) {
            inside = true;
            pending.number = std::strtol(line.c_str() + first + 7, nullptr, 10);
        } else if (!inside) {
            pending.number = 0;
            blocks.push_back(pending);
            pending = Block{};
        } else if (line.compare(first, 3, "end") == 0 &&
                   line.find_first_not_of(" \t\r", first + 3) == std::string::npos) {
            inside = false;
            blocks.push_back(pending);
            pending = Block{};
        }
    }
    if (inside || inPart)
        blocks.push_back(pending);
    return blocks;
}

} // namespace

int main(int argc, char** argv) {
    std::string definitions, index;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-d") == 0 && i + 1 < argc)
            definitions = argv[++i];
        else if (std::strcmp(argv[i], "-i") == 0 && i + 1 < argc)
            index = argv[++i];
        else
            sources.push_back(argv[i]);
    }
    if (definitions.empty() || index.empty() || sources.empty()) {
        std::cerr << "usage: ksx_dlgdef -d <definition file> -i <index file> <source>...\n";
        return 2;
    }
    std::vector<Block> blocks;
    for (const std::string& source : sources) {
        std::string text;
        if (int err = host::readWholeFile(source, text)) {
            std::cerr << source << ": cannot be read: " << std::strerror(err) << "\n";
            return 1;
        }
        for (Block& block : splitSource(source, text))
            blocks.push_back(std::move(block));
    }
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const Block& a, const Block& b) { return a.number < b.number; });
    std::string joined;
    std::vector<std::string> origins;
    for (const Block& block : blocks)
        for (std::size_t i = 0; i < block.lines.size(); ++i) {
            joined += block.lines[i] + "\n";
            origins.push_back(block.origins[i]);
        }
    CmDialogFiles files;
    std::string error;
    if (!mAssembleDialogSource(joined, files, error)) {
        // "line N: ..." of the joined text, told as the file and line it came from.
        long line = 0;
        if (std::sscanf(error.c_str(), "line %ld:", &line) == 1 && line >= 1 &&
            static_cast<std::size_t>(line) <= origins.size())
            std::cerr << origins[static_cast<std::size_t>(line) - 1] << error.substr(error.find(':')) << "\n";
        else
            std::cerr << sources.front() << ":" << error << "\n";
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
