// The registry of command definitions: one program-wide object that reads the command-definition
// file once, on the first lookup, and finds a command's definition by the first four letters of
// its name (blank-padded when the name is shorter). A file that cannot be read, has the wrong
// header or is damaged leaves the registry empty, with a message written at once; every command
// of the layer is then unknown.
#pragma once
#include "command/cdl/cdl_definitions.h"
#include "command/cdl/cdl_file.h"

#include <map>
#include <string>

class CDLCommandBase;

// The definition file's name, in the folder of the run-time files.
inline constexpr char kCDLFileName[] = "KSX13RD.CMD";

class CDLCmndDef {
public:
    using CommandMap = std::map<std::string, CDLCommandDef>;

    // Loads the file on the first call, then gives the map position of the key, or the end.
    static CommandMap::const_iterator mEnsureLoaded(const char* key);
    static CommandMap::const_iterator mEnd() { return commands().end(); }
    // True with the definition when the key has one.
    static bool mFindCommand(const char* key, const CDLCommandDef*& definition);
    // Finds the definition of the key and, when found, processes the command line on `command`.
    static bool mProcessCommand(const char* key, CDLCommandBase& command, bool& found, bool& abort);
    // The definition's class kind; 0 when the key has none.
    static INT4 mGetClassKind(const char* key);
    // Reads a whole file into the registry (sets the loaded flag first); false when it was refused.
    static bool mReadFile(const std::string& path);

    // The outcome of the last read.
    static const CDLReadResult& mGetLoadResult() { return loadResult(); }
    static INT4 mGetCommandCount() { return static_cast<INT4>(commands().size()); }

    // Back to the unloaded state; a later lookup reads `path` (empty: the run-time files' folder).
    static void mReset(const std::string& path = {});

private:
    static CommandMap& commands();
    static CDLReadResult& loadResult();
    static std::string& filePath();
    static bool& loaded();
};
