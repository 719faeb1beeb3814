// The message collector. Commands do not write their error messages themselves: they queue
// numbered messages (string-table texts) with a severity; the collector merges repeats, counts
// errors and holds the messages until they are written after the command. Its error count is
// also the engine's flag that an earlier step of the command failed.
#pragma once
#include "base/printf_format.h"
#include "base/types.h"

#include <initializer_list>
#include <string>
#include <vector>

// Severities.
enum : INT4 { PLAIN_MSG = 0, WARNING_MSG = 1, NOTE_MSG = 2, ERROR_GRADE_MSG = 3, ERROR_MSG = 4 };

struct KsxMessageRecord {
    UINT4 id = 0;     // string-table id; 0 is never queued
    std::string text; // the text with its placeholders filled
    INT4 severity = 0;
    INT4 destination = 0; // 0 the session, 1 a message box, 2 a system-modal message box
    INT4 repeat = 1;      // how often it was queued since the last flush
    UINT4 boxFlags = 0;
};

class KsxMessage {
public:
    INT4 errorCount = 0;  // messages of severity 3 or 4 since the last reset
    INT4 severeCount = 0; // messages of severity 4 since the last reset
    INT4 severityLevel = 0;
    bool queued = false;
    UINT4 baseline = 0; // severe count carried from command to command
    INT4 raised = 4;    // highest severity raised without a message since the last flush
    bool shown = false;
    bool writing = false;
    UINT4 destinationOverride = 3; // 3: none
    UINT4 m_uFlags = 0;
    std::vector<KsxMessageRecord> queue; // in queue order

    // The record queued with this id, or null.
    const KsxMessageRecord *find(UINT4 id) const;
};

// The program-wide collector.
extern KsxMessage g_MessageCollector;

// Engine entries (arguments by reference).
void mQueueMessage(const INT4 &id, const INT4 &severity);
void mClearMessages();
INT4 mGetErrorCount();
INT4 mGetSevereErrorCount();
void mSetErrorCount(const INT4 &count);
void mSetSevereErrorCount(const INT4 &count);
void mSetMessageContext(const INT4 &baseline);
void mSetSeverityLevel(const INT4 &level);
INT4 mHasQueuedMessages();

// Class-code entry: queues message `id` once per flush (a repeat raises its count and its
// severity) with text arguments for its %n!type! placeholders, and raises the counts.
void mQueueMessageArgsUnique(KsxMessage &collector, UINT4 id, INT4 destination, INT4 severity,
                             std::initializer_list<zul::FormatArg> args);

// Fills the %n!type! placeholders (n from 1; type a printf conversion, "s" when omitted) of a
// message text with the arguments; %% gives %.
std::string mFormatMessagePlaceholders(const std::string &text, const std::vector<zul::FormatArg> &args);

// Puts the collector back to its start state (program start; tests).
void mResetMessageCollector();
