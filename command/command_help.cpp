#include "command/command_help.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "command/command_dictionary.h"
#include "commands/command_help_keys.h"
#include "host/help/help_book.h"
#include "host/help/help_service.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The help-topic table, in its order (the first of two equal keys wins), generated from the
// command table.
constexpr auto& kHelpKeys = command_help::kHelpKeys;

// The graph subcommand words of the graphics check.
constexpr const char* kGraphSubcommandWords[] = {
    "%ANO", "%BAN", "%CAP", "%CON", "%CUS", "%IMR", "%NOR", "%PAN", "%PAR", "%SIX", "%WEI", "%XRC",
    "%XSC", "AREA", "ASPE", "AXIS", "BAR",  "BOX",  "CLUS", "CONN", "CUMU", "CUTP", "D",    "DATA",
    "DAY",  "DECR", "DENS", "FIGU", "FOOT", "FRAM", "FREQ", "GRID", "GSAV", "HH",   "HOUR", "I",
    "INCR", "INDE", "JITT", "LINE", "M",    "MARG", "MARK", "MIDP", "MINU", "MM",   "MONT", "NOFR",
    "NOJI", "NOSA", "PERC", "POLY", "PROJ", "Q",    "QUAR", "REFE", "SAME", "SECO", "SLIM", "SS",
    "STAC", "STAM", "STAR", "SYMB", "TDIS", "TEXT", "TICK", "TITL", "Y",    "YEAR",
};
static_assert(std::size(kGraphSubcommandWords) == 70);

// Context ids of the command help file: the topic of HELP is fixed; the others follow the
// table order.
constexpr INT4 kFirstContextId = 6000;

std::string padded(std::string_view word) {
    std::string out(word.substr(0, 4));
    out.resize(4, ' ');
    return out;
}

bool isHelpWordChar(char c) {
    return mIsCharAlphaNumeric(c) || c == '-' || c == '%';
}

// The next word of the request from `pos` (0-based in the line), upper case and cut to `most`
// letters; empty after a "+".
std::string nextWord(const char* line, INT4 width, INT4& pos, std::size_t most) {
    while (pos < width && !isHelpWordChar(line[pos])) {
        if (line[pos] == '+') {
            pos = width;
            return std::string();
        }
        ++pos;
    }
    std::string word;
    while (pos < width && isHelpWordChar(line[pos])) {
        if (word.size() < most)
            word += mToUpper(line[pos]);
        ++pos;
    }
    return word;
}

// The words of the help request on the reader's line (after HELP or "?"), each cut to `most`
// letters, up to `count` of them (a "+" ends them).
std::vector<std::string> requestWordList(std::size_t most, std::size_t count) {
    const FreeReadState& r = g_FreeReadState;
    const INT4 width = std::clamp<INT4>(r.lineLength, 1, sizeof r.lineBuffer);
    const char* line = r.lineBuffer;
    INT4 pos = 0;
    while (pos < width && line[pos] == ' ')
        ++pos;
    pos += pos < width && (line[pos] == '?' || line[pos] == '\xBF') ? 1 : 4;
    std::vector<std::string> words;
    while (words.size() < count) {
        std::string word = nextWord(line, width, pos, most);
        if (word.empty())
            break;
        words.push_back(std::move(word));
    }
    return words;
}

// The first two words of the help request, each cut to `most` letters ("" for one not there).
std::pair<std::string, std::string> requestWords(std::size_t most) {
    std::vector<std::string> words = requestWordList(most, 2);
    words.resize(2);
    return {std::move(words[0]), std::move(words[1])};
}

// The whole first word of the help request, upper case (the key keeps only its first four
// letters): a supplied macro's page is known by its whole name.
std::string requestedWord() {
    return requestWords(std::string::npos).first;
}

void helpPlainLine(std::string_view text) {
    mLinePutText(text);
    mLineEnd();
}

void modeHint(const char* command, const char* mode) {
    helpPlainLine(std::string("Use the ") + command + " command to switch to " + mode + " Graphics before ");
    helpPlainLine("using this command or subcommand.");
    helpPlainLine("");
}

// Looks the word up in one graph table as if professional graphics were on or off.
bool inGraphTable(const char* word, bool professional) {
    std::memcpy(g_StatementState.szCommandWord, word, 4);
    g_SessionControl.bProfessionalGraphics = professional ? 1 : 0;
    INT4 attribute = 0;
    return professional ? mLookupProGraphWord(attribute) : mLookupCharGraphWord(attribute);
}

} // namespace

INT4 mFindHelpTopic(const char* key) {
    if (key == nullptr)
        return 0;
    const std::string word = padded(std::string_view(key, strnlen(key, 4)));
    if (word == "HELP")
        return kHelpTopicOfHelp;
    for (std::size_t i = 0; i < std::size(kHelpKeys); ++i)
        if (padded(kHelpKeys[i]) == word)
            return kFirstContextId + static_cast<INT4>(i);
    return 0;
}

bool mFindGraphSubcommandWord(const char* word) {
    const std::string w = padded(std::string_view(word, strnlen(word, 4)));
    for (const char* entry : kGraphSubcommandWords)
        if (padded(entry) == w)
            return true;
    return false;
}

std::string mBuildHelpKey() {
    const auto [first, second] = requestWords(4);
    return padded(first) + padded(second);
}

void mCheckGraphicsWord(const char* word, std::string& key) {
    StatementState savedState = g_StatementState;
    const CommandAttributes savedAttributes = g_CommandAttributes;
    const INT4 professional = g_SessionControl.bProfessionalGraphics;
    const std::string w = padded(std::string_view(word, strnlen(word, 4)));

    bool c = inGraphTable(w.c_str(), false);
    bool p = inGraphTable(w.c_str(), true);
    const bool g = p && (w == "GPRO" || w == "GSTD");
    if (!c && !p)
        p = mFindGraphSubcommandWord(w.c_str());
    if (w == "CONT")
        c = p = true;

    g_StatementState = savedState;
    g_CommandAttributes = savedAttributes;
    g_SessionControl.bProfessionalGraphics = professional;

    if (c && !p) {
        if (professional != 0)
            modeHint("GSTD", "Standard");
    } else if (p && !c) {
        if (professional == 0 && !g)
            modeHint("GPRO", "Professional");
    } else if (c && p && professional != 0) {
        std::string variant(1, '_');
        variant.append(w, 0, 3);
        if (key.size() > 4)
            variant.append(key, 4, std::string::npos);
        key = std::move(variant);
    }
}

namespace {

// A word after HELP that is not a command the dictionary knows by its first four letters (or
// not that command's name: CONTENTS is not CONTOUR) opens the page whose id, title or index
// holds it; a word that no page holds lists the closest pages. False when the command's key
// answers the request, as it always did.
bool showPageForWord(bool onSubcommandLine) {
    // A phrase ("t test", "Using Help") is looked up as one word (TTEST) and as its words.
    std::string whole;
    for (const std::string& word : requestWordList(std::string::npos, 8))
        whole += (whole.empty() ? "" : " ") + word;
    if (whole.empty() || whole[0] == '%')
        return false;
    const bool phrase = whole.find(' ') != std::string::npos;
    const std::string key = whole.substr(0, std::min<std::size_t>(4, whole.find(' ')));
    const host::HelpPage* keyPage = host::findHelpPageForKey(key);
    const bool keyKnown = keyPage != nullptr || mFindHelpTopic(key.c_str()) != 0;
    if (keyKnown && whole.size() <= 4)
        return false;
    if (!phrase && keyPage != nullptr && host::helpPageAnswersWord(*keyPage, whole))
        return false;
    // The command the key names stays the answer unless a page is named by the very word or a
    // command's or topic's page holds it (a dialog's title alone does not outweigh the key).
    bool strong = false;
    const host::HelpPage* page = host::findHelpPageForWord(whole, &strong);
    if (page != nullptr && keyKnown && !strong)
        page = nullptr;
    // A subcommand's word (COOKD) opens its command's page, unless a page is named by the word;
    // a word that several commands take lists them.
    std::vector<std::string> owners = phrase || (page != nullptr && strong)
                                          ? std::vector<std::string>()
                                          : host::commandsWithSubcommand(whole);
    // On a subcommand line the command being given is the one meant.
    if (onSubcommandLine && owners.size() > 1) {
        const host::HelpPage* current =
            host::findHelpPageForKey(std::string_view(g_FreeReadState.lastCommandWord, 4));
        if (current != nullptr && std::find(owners.begin(), owners.end(), current->id) != owners.end())
            owners = {current->id};
    }
    if (owners.size() > 1 && !keyKnown) {
        std::string list;
        for (const std::string& id : owners)
            list += (list.empty() ? "" : ", ") + id;
        helpPlainLine(whole + " is a subcommand of " + list + " (type HELP and the command's name).");
        return true;
    }
    if (owners.size() == 1)
        page = host::findHelpPage(owners.front());
    if (page != nullptr) {
        host::HelpRequest request;
        request.file = kCommandHelpFile;
        request.command = host::HELP_CONTENTS;
        request.page = page->id;
        for (const std::string& line : host::openHelp(request))
            helpPlainLine(line);
        return true;
    }
    if (keyKnown)
        return false;
    helpPlainLine("No help page answers " + whole + ".");
    const std::vector<std::string> near = host::closestHelpPages(whole, 6);
    if (!near.empty()) {
        std::string list;
        for (const std::string& id : near)
            list += (list.empty() ? "" : ", ") + id;
        helpPlainLine("Closest pages: " + list + " (type HELP and the name).");
    }
    helpPlainLine("HELP alone lists the commands; HELP Contents lists the help's pages by subject.");
    return true;
}

} // namespace

void mShowCommandHelp(const INT4& n) {
    if (showPageForWord(n > 0))
        return;
    std::string key = mBuildHelpKey();
    const std::string word = key.substr(0, 4);
    if (word != "    ")
        mCheckGraphicsWord(word.c_str(), key);
    if (n > 0 && key == std::string(8, ' '))
        key = "HELPINSU";
    key.resize(8, ' ');
    mShowHelpForKey(key.c_str(), 8);
}

void mOpenGeneralHelpTopic(uint32_t context) {
    host::HelpRequest request;
    request.file = kGeneralHelpFile;
    request.command = host::HELP_CONTEXT;
    request.context = context;
    host::openHelp(request);
}

void mShowHelpForKey(const char* key, const INT4& length) {
    const std::string text(key != nullptr ? std::string_view(key, strnlen(key, std::max<INT4>(length, 0)))
                                          : "");
    host::HelpRequest request;
    request.file = kCommandHelpFile;
    request.command = host::HELP_CONTENTS;
    if (!text.empty() && text[0] != ' ') {
        // The word goes with a request for the contents too: the help opens its page when it
        // has one (a short form, a LET function).
        request.key = padded(text);
        while (!request.key.empty() && request.key.back() == ' ')
            request.key.pop_back();
        const INT4 context = mFindHelpTopic(text.c_str());
        if (context != 0) {
            request.command = host::HELP_CONTEXT;
            request.context = static_cast<uint32_t>(context);
            // A variant topic ("_PLO") is described under the word the user asked for.
            if (request.key[0] == '_') {
                const std::string requested = mBuildHelpKey().substr(0, 4);
                request.word = requested;
                while (!request.word.empty() && request.word.back() == ' ')
                    request.word.pop_back();
            }
        }
    }
    // A macro's name (%FFMAIN) goes with its key, so that the help finds the macro's own page
    // among those whose first four letters are the same.
    if (request.word.empty() && !request.key.empty() && request.key[0] == '%')
        if (const std::string whole = requestedWord(); padded(whole) == padded(request.key))
            request.word = whole;
    for (const std::string& line : host::openHelp(request))
        helpPlainLine(line);
}

CmBriefSubcommand::CmBriefSubcommand() : i4Level(g_OutputState.iDetailLevel) {}

bool CmBriefSubcommand::mProcess(const std::vector<BriefRequest>& subcommands) {
    for (const BriefRequest& subcommand : subcommands) {
        if (subcommand.name != "BRIEF")
            continue;
        bool valid = true;
        if (subcommand.level >= 0 && subcommand.level <= 4)
            i4Level = subcommand.level;
        else
            valid = mAssert("false", "Brief", __LINE__);
        INT4 level = i4Level;
        mSetBriefLevel(level);
        if (!valid)
            return false;
    }
    return true;
}
