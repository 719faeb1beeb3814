// The word tables of the command dictionary (data only; the lookup is command_dictionary). The
// build writes the tables and their sizes from resources/commands/commands.table.
#pragma once
#include "base/types.h"
#include "commands/command_dictionary_sizes.h"

namespace dictionary {

enum class GraphMode { Any, Professional, Character }; // when a word of the chain is found

struct DictionaryWord {
    char word[5]; // four characters, blank padded
    INT4 attribute;
    INT4 title;
    INT4 sectionKind;
};

struct ArithmeticWord {
    char word[5];
    INT4 attribute;
    INT4 title;
    INT4 operationClass;
    INT4 operation;
};

struct SpecialWord {
    char word[5];
    INT4 group;
    INT4 number;
    INT4 attribute;
    INT4 title;
    INT4 sectionKind;
    GraphMode mode;
};

extern const ArithmeticWord kArithmeticWords[kArithmeticWordCount];
extern const DictionaryWord kSessionWords[kSessionWordCount];
extern const DictionaryWord kDirectoryWords[kDirectoryWordCount];
extern const DictionaryWord kProGraphWords[kProGraphWordCount];
extern const DictionaryWord kCharGraphWords[kCharGraphWordCount];
extern const SpecialWord kSpecialWords[kSpecialWordCount];
extern const SpecialWord kDesignWords[kDesignWordCount];

} // namespace dictionary
