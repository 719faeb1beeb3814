#include "command/command_dictionary.h"

#include "command/command_dictionary_tables.h"
#include "command/output_section.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "session/session_output.h"

#include <cstddef>
#include <cstring>

using namespace dictionary;

namespace {

const char* commandWord() {
    return g_StatementState.szCommandWord;
}

bool sameWord(const char* entry) {
    return std::memcmp(entry, commandWord(), 4) == 0;
}

void setFound(INT4 group, INT4 number, INT4 attribute, INT4 title, INT4 kind, INT4& attributeOut) {
    g_StatementState.iCommandGroup = group;
    g_StatementState.iCommandNumber = number;
    g_StatementState.iTitleId = title;
    g_StatementState.iSectionKind = kind;
    attributeOut = attribute;
}

template <typename Entry> INT4 findSorted(const Entry* table, int count) {
    INT4 index = 0;
    mFindWordInTable(reinterpret_cast<const char*>(table), static_cast<INT4>(sizeof(Entry)),
                     static_cast<INT4>(count), commandWord(), index);
    return index;
}

bool lookupPlain(const DictionaryWord* table, int count, INT4 group, INT4& attribute) {
    const INT4 index = findSorted(table, count);
    if (index == 0)
        return false;
    const DictionaryWord& entry = table[index - 1];
    setFound(group, index, entry.attribute, entry.title, entry.sectionKind, attribute);
    return true;
}

bool graphModeMatches(GraphMode mode) {
    const bool pro = g_SessionControl.bProfessionalGraphics != 0;
    return mode == GraphMode::Any || (mode == GraphMode::Professional) == pro;
}

bool lookupChain(const SpecialWord* table, int count, INT4& attribute) {
    for (int i = 0; i < count; ++i) {
        const SpecialWord& entry = table[i];
        if (!sameWord(entry.word) || !graphModeMatches(entry.mode))
            continue;
        setFound(entry.group, entry.number, entry.attribute, entry.title, entry.sectionKind, attribute);
        if (std::memcmp(entry.word, "DTYP", 4) == 0) {
            g_StatementState.iReaderVerdict = 2;
            g_StatementState.iCommandSubcode = 11;
        }
        return true;
    }
    return false;
}

// Context-help numbers of the graphs that four design plots make.
void setGraphHelpId() {
    static constexpr struct {
        char word[5];
        INT4 id;
    } kGraphHelp[] = {{"MIXC", 20102}, {"TRAC", 20104}, {"SIMP", 20101}, {"MIXS", 20103}};
    for (const auto& entry : kGraphHelp)
        if (sameWord(entry.word))
            mSetLucidoraGraphId(entry.id);
}

} // namespace

void mFindWordInTable(const char* table, const INT4& stride, const INT4& count, const char* word,
                      INT4& index) {
    index = 0;
    if (count < 1) {
        mPutInternalError("FREEREAD", "136200");
        return;
    }
    INT4 low = 1;
    INT4 high = count;
    while (low <= high) {
        const INT4 middle = (low + high) / 2;
        const int order = std::memcmp(word, table + static_cast<std::ptrdiff_t>(middle - 1) * stride, 4);
        if (order == 0) {
            index = middle;
            return;
        }
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
}

bool mLookupArithmeticWord(INT4& attribute) {
    const INT4 index = findSorted(kArithmeticWords, kArithmeticWordCount);
    if (index == 0)
        return false;
    const ArithmeticWord& entry = kArithmeticWords[index - 1];
    setFound(GROUP_ARITHMETIC, index, entry.attribute, entry.title, 0, attribute);
    g_StatementState.iReaderVerdict = entry.operationClass;
    g_StatementState.iCommandSubcode = entry.operation;
    return true;
}

bool mLookupSessionWord(INT4& attribute) {
    const INT4 index = findSorted(kSessionWords, kSessionWordCount);
    if (index == 0 || kSessionWords[index - 1].attribute == -1)
        return false;
    const DictionaryWord& entry = kSessionWords[index - 1];
    setFound(GROUP_SESSION, index, entry.attribute, entry.title, entry.sectionKind, attribute);
    return true;
}

bool mLookupDirectoryWord(INT4& attribute) {
    for (int i = 0; i < kDirectoryWordCount; ++i) {
        const DictionaryWord& entry = kDirectoryWords[i];
        if (sameWord(entry.word)) {
            setFound(GROUP_DIRECTORY, i + 1, entry.attribute, entry.title, entry.sectionKind, attribute);
            return true;
        }
    }
    return false;
}

bool mLookupProGraphWord(INT4& attribute) {
    return lookupPlain(kProGraphWords, kProGraphWordCount, GROUP_PRO_GRAPH, attribute);
}

bool mLookupCharGraphWord(INT4& attribute) {
    return lookupPlain(kCharGraphWords, kCharGraphWordCount, GROUP_CHAR_GRAPH, attribute);
}

bool mLookupSpecialWord(INT4& attribute) {
    if (!lookupChain(kSpecialWords, kSpecialWordCount, attribute))
        return false;
    setGraphHelpId();
    return true;
}

bool mLookupDesignWord(INT4& attribute) {
    return lookupChain(kDesignWords, kDesignWordCount, attribute);
}

void mLookupCommandWord(INT4& attribute) {
    StatementState& s = g_StatementState;
    g_CommandAttributes = CommandAttributes{};
    s.iStatementStatus = 0;
    s.iCommandGroup = 0;
    s.iCommandNumber = 0;
    attribute = 0;

    const bool pro = g_SessionControl.bProfessionalGraphics != 0;
    bool found = mLookupArithmeticWord(attribute) || mLookupSessionWord(attribute);
    if (!found)
        found = pro ? mLookupProGraphWord(attribute) || mLookupCharGraphWord(attribute)
                    : mLookupCharGraphWord(attribute) || mLookupProGraphWord(attribute);
    found = found || mLookupDirectoryWord(attribute) || mLookupSpecialWord(attribute) ||
            mLookupDesignWord(attribute);
    if (!found)
        return;

    if (s.iCommandGroup == GROUP_CHAR_GRAPH && pro && s.iStatementStatus != -1) {
        mQueueMessage(MSG_STANDARD_GRAPHICS_DISABLED, ERROR_MSG);
        s.iStatementStatus = -1;
    }
    if (g_SessionControl.bShowTitles != 0)
        mGetSectionTitleText(s.iTitleId, s.szTitleText);
    else
        s.iTitleId = 0;
    if (s.iStatementStatus != -1) {
        s.iStatementStatus = 1;
        g_CommandAttributes.hintLevel = attribute / 4;
        g_CommandAttributes.rawText = (attribute % 4) / 2;
        g_CommandAttributes.textAllowed = attribute % 2;
    }
}
