// Command help and the BRIEF subcommand. HELP (and "?") with a command word, and the HELP
// subcommand of command readers, open the help topic of the word through the help service; on
// the way a graphics word that does not exist in the current graphics mode makes the session
// say which mode command to use. The BRIEF subcommand of command-definition commands sets the
// output detail level for that command only.
#pragma once
#include "base/types.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kCommandHelpFile = "KSX13SC.HLP";
inline constexpr const char* kGeneralHelpFile = "KSX13.HLP";
// The help topic of the HELP command itself.
inline constexpr INT4 kHelpTopicOfHelp = 5215;

// n is 0 for the HELP command and the reader's number of its HELP subcommand (above 0) when a
// command reader calls it for a HELP subcommand line. The request is read from the reader's
// current line.
void mShowCommandHelp(const INT4& n);
// Opens the topic of a key (its first 4 characters are compared with the help-topic table): a
// key starting with a blank, or one not in the table, opens the contents.
void mShowHelpForKey(const char* key, const INT4& length);
// Opens a topic of the general help file by its context id (a dialog's Help button); the
// console shows nothing.
void mOpenGeneralHelpTopic(uint32_t context);
// The 8-character key of the help request on the reader's line: the first two words after "?"
// or after the word HELP, 4 characters each, upper case, blank padded.
std::string mBuildHelpKey();
// The graphics-mode check of a word: writes a hint when the word needs the other mode, and
// turns the key into the professional-graphics variant ("_" and 3 letters) where one exists.
void mCheckGraphicsWord(const char* word, std::string& key);
// True when the word is one of the graph subcommand words.
bool mFindGraphSubcommandWord(const char* word);
// The context id of a key in the help-topic table (first 4 characters), 0 when absent.
INT4 mFindHelpTopic(const char* key);

// One BRIEF subcommand of a command: its name and its first argument as an integer.
struct BriefRequest {
    std::string name;
    INT4 level = 0;
};

class CmBriefSubcommand {
public:
    // Takes the current output detail level.
    CmBriefSubcommand();
    virtual ~CmBriefSubcommand() = default;
    // Applies every BRIEF subcommand in order, as long as none failed: a level from 0 to 4 is
    // taken, any other raises an assertion and fails; each time the kept level becomes the
    // detail level. True when all were valid.
    bool mProcess(const std::vector<BriefRequest>& subcommands);
    INT4 mGetLevel() const { return i4Level; }

private:
    INT4 i4Level;
};
