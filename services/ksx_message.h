// The message collector. Commands do not write their error messages themselves: they queue
// numbered messages (string-table texts) with a severity; the collector merges repeats, counts
// errors and writes the queued messages after the command, each with its prefix and wrapped to
// the session width. Its error count is also the engine's flag that an earlier step of the
// command failed. Class code may also have a message written at once or shown in a box.
#pragma once
#include "base/cmstring.h"
#include "base/printf_format.h"
#include "base/types.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

// Severities.
enum : INT4 { PLAIN_MSG = 0, WARNING_MSG = 1, NOTE_MSG = 2, ERROR_GRADE_MSG = 3, ERROR_MSG = 4 };
// Destinations.
enum : INT4 { MSG_TO_SESSION = 0, MSG_TO_BOX = 1, MSG_TO_SYSTEM_BOX = 2, MSG_NO_OVERRIDE = 3 };

struct KsxMessageRecord {
    UINT4 id = 0;  // string-table id; 0 is never queued
    CmString text; // the text with its placeholders filled
    INT4 severity = 0;
    INT4 destination = 0; // 0 the session, 1 a message box, 2 a system-modal message box
    INT4 repeat = 1;      // how often it was queued since the last flush
    UINT4 boxFlags = 0;   // message-box style for destinations 1 and 2
};

class KsxMessage {
public:
    INT4 errorCount = 0;  // messages of severity 3 or 4 since the last reset
    INT4 severeCount = 0; // messages of severity 4 since the last reset
    INT4 severityLevel = 0;
    bool queued = false;
    UINT4 baseline = 0; // severe count carried from command to command
    INT4 raised = 0;    // highest severity raised without a message since the last flush
    bool shown = false; // a message of severity 2 or more was written since the queue was emptied
    bool writing = false;
    UINT4 destinationOverride = MSG_NO_OVERRIDE;
    UINT4 m_uFlags = 0;                  // box flags for the next message written at once
    std::vector<KsxMessageRecord> queue; // in queue order

    // The record queued with this id, or null.
    const KsxMessageRecord* find(UINT4 id) const;
};

// The program-wide collector.
extern KsxMessage g_MessageCollector;

// ---- Engine entries (arguments by reference) ----

// Queues message `id` (severity 1 is taken as 4) with the current command's name, the argument
// count, 65535, 260 and the repeat count as its arguments, and raises the counts. Id 0 only
// raises the error state.
void mQueueMessage(const INT4& id, const INT4& severity);
// Writes message `id` at once (not queued) and raises the counts.
void mWriteMessage(const INT4& id, const INT4& severity);
// Writes every queued message at the end of a command and empties the queue.
void mFlushMessages();
// Writes every queued message without ending the command, then clears the collector.
void mFlushMessagesKeepState();
// Shows every queued message in a message box of its own, then clears the collector as
// mClearMessages does (messages of the user's editing while no command runs).
void mShowQueuedMessagesInBoxes();
// The collector as a user's action taken while no command runs found it
// (services/at_once_reports.h): how many messages were queued, and the counts.
struct KsxMessageMark {
    std::size_t queued = 0;
    INT4 errorCount = 0;
    INT4 severeCount = 0;
    INT4 raised = 0;
    bool queuedFlag = false;
};
KsxMessageMark mMarkMessages();
// Shows each message queued since `mark` in a message box of its own and removes it, then puts
// the counts back as they were at the mark; the messages queued before stay queued.
void mShowMessagesQueuedSince(const KsxMessageMark& mark);
// Counts back to the baseline, nothing queued or raised, the queue emptied.
void mClearMessages();
INT4 mGetErrorCount();
INT4 mGetSevereErrorCount();
void mSetErrorCount(const INT4& count);
void mSetSevereErrorCount(const INT4& count);
void mSetMessageContext(const INT4& baseline);
void mSetSeverityLevel(const INT4& level);
INT4 mHasQueuedMessages();

// ---- Class-code entries ----

// Writes message `id` at once with the arguments for its %n!type! placeholders; returns the
// box's answer for destinations 1 and 2, else 0.
int mWriteMessageArgs(KsxMessage& collector, UINT4 id, INT4 destination, INT4 severity,
                      std::initializer_list<zul::FormatArg> args);
// Queues message `id` once per flush (a repeat raises its count and its severity and takes the
// new arguments) and raises the counts.
void mQueueMessageArgsUnique(KsxMessage& collector, UINT4 id, INT4 destination, INT4 severity,
                             std::initializer_list<zul::FormatArg> args);
// Flag other than 1: as mQueueMessageArgsUnique. Flag 1: writes the message at once when the
// queue is empty; otherwise writes and removes the last queued message instead.
void mQueueOrWriteMessage(KsxMessage& collector, UINT4 id, INT4 destination, INT4 severity, INT4 flag,
                          std::initializer_list<zul::FormatArg> args);
// Formats message `id` into `text` only.
void mFormatMessageText(KsxMessage& collector, UINT4 id, CmString& text,
                        std::initializer_list<zul::FormatArg> args);

// Fills the placeholders of a message text: %n!type! (n from 1; type a printf conversion, "s"
// when omitted) takes argument n, and a placeholder without an argument gives nothing, so a text
// can never read past the arguments given; %% gives %, %n... escapes as the platform's message
// formatter: %0 ends the text, %n a line break ("\r\n"), %r a carriage return, %t a tab, and
// %. %! and "% " the character.
std::string mFormatMessagePlaceholders(const std::string& text, const std::vector<zul::FormatArg>& args);

// Puts the collector back to its start state (program start; tests).
void mResetMessageCollector();
