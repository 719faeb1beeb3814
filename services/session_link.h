// What the output line engine needs of the session side: where finished session lines go, the
// reply to the "Continue? " prompt, the session loop's break check and a few window requests.
// The session side installs its own link at start-up; until then (and in unit tests) the
// captured link below keeps everything in lists that can be read back.
#pragma once
#include "base/types.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class SessionLink {
public:
    virtual ~SessionLink() = default;

    // Appends text to the pending session output, with a line end when `lineEnd` is true (the
    // prompts are written without one, and the typed reply follows them).
    virtual void appendPendingOutput(std::string_view text, bool lineEnd) = 0;
    // Appends a line to the error text kept while dialog commands run with the session hiding
    // commands.
    virtual void collectErrorText(std::string_view text, bool lineEnd) = 0;
    // Whether the session window accepts typed commands.
    virtual bool commandsEnabled() = 0;
    // The session loop's break check: lets the yield loop run, then latches the user break.
    // Returns the latched flag.
    virtual bool yieldAndCheckBreak() = 0;
    // Reads one reply line typed after a prompt; false when no input is left.
    virtual bool readReplyLine(std::string& reply) = 0;
    // Brings the session window forward (restored if minimised, then activated).
    virtual void activateSessionWindow() = 0;
    // Stops the command text still queued by dialogs (an error was reported).
    virtual void interruptQueuedCommands() = 0;
    // Writes the echo of the pending command text before a command's first output.
    virtual void echoPendingCommand() = 0;
    // Moves the session view's caret to the end of its text.
    virtual void goToEnd() = 0;
    // The title of the running command's output section (80 characters, blank padded).
    virtual void setOutputTitleText(std::string_view title80) = 0;
    // The kind of the next output section.
    virtual void setOutputSectionKind(INT4 kind) = 0;
};

// A session line as it left the line engine.
struct OutputLine {
    std::string text;
    bool forced = false; // written as a forced line (error line or internal-error report)
};

// The link used while no session is attached: keeps the lines and answers from a script.
class CapturedSessionLink final : public SessionLink {
public:
    std::vector<OutputLine> lines;    // finished session lines, oldest first
    std::string partial;              // text appended without a line end (a prompt), not yet ended
    std::string errorText;            // collected lines, each ended by "\n"
    std::deque<std::string> replies;  // scripted replies; none left reads as end of input
    std::vector<std::string> prompts; // every text written without a line end
    bool commandsOn = true;
    INT4 activations = 0;
    INT4 interrupts = 0;
    INT4 echoes = 0;
    std::string titleText;
    INT4 sectionKind = 0;

    void appendPendingOutput(std::string_view text, bool lineEnd) override;
    void collectErrorText(std::string_view text, bool lineEnd) override;
    bool commandsEnabled() override { return commandsOn; }
    bool yieldAndCheckBreak() override;
    bool readReplyLine(std::string& reply) override;
    void activateSessionWindow() override { ++activations; }
    void interruptQueuedCommands() override { ++interrupts; }
    void echoPendingCommand() override { ++echoes; }
    void goToEnd() override {}
    void setOutputTitleText(std::string_view title80) override { titleText.assign(title80); }
    void setOutputSectionKind(INT4 kind) override { sectionKind = kind; }
};

// The link in use; never null.
SessionLink& mSessionLink();
// Installs the session side's link; null goes back to the captured link.
void mSetSessionLink(SessionLink* link);
// The captured link (used while no other link is installed).
CapturedSessionLink& mCapturedSessionLink();

// The session lines captured while no session is attached, oldest first.
const std::vector<OutputLine>& mGetPendingOutput();
// Empties the captured link and puts its settings back (session start; tests).
void mClearPendingOutput();
