// The dialog-definition records of the generated dialogs: the index file (dialog number to byte
// offset) and the definition file (one record of 16-bit words per dialog), read and checked.
// Every size, offset and count inside a record is checked against the record and the runtime's
// tables before anything uses it, so a damaged record reads as a missing dialog.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMaxDialogBoxes = 50;
inline constexpr int kMaxDialogElements = 500;

// Element kinds (word 0 of an element record).
enum CmDialogElementKind : int16_t {
    kElemCheckBox = 0,
    kElemRadioButton = 1,
    kElemTextBox = 2,
    kElemListBox = 3,
    kElemPushButton = 4,
    kElemPopup = 5,
    kElemStaticText = 6,
    kElemSpecial = 8,
    kElemMenuButton = 10,
    kElemTable = 21,
};

// Record header words.
enum CmDialogHeaderWord : int {
    kHdrSize = 0,
    kHdrElements = 2,
    kHdrDefaults = 3,
    kHdrTemplate = 4,
    kHdrTextPool = 5,
    kHdrTextPoolLength = 6,
    kHdrRelations = 7,
    kHdrRelationCount = 8,
    kHdrBoxes = 9,
    kHdrBoxCount = 10,
    kHdrFlags = 11,
    kHdrChooserBox = 13,
    kHdrEntryBox = 14,
    kHdrWords = 15,
};

// Words of a box record.
inline constexpr int kBoxWords = 14;
// Common words of an element record.
inline constexpr int kElementCommonWords = 7;
inline constexpr int kRelationKinds = 11;

// One record, words as stored (little-endian already decoded).
class CmDialogRecord {
public:
    CmDialogRecord() = default;
    explicit CmDialogRecord(std::vector<uint16_t> words) : words_(std::move(words)) {}

    const std::vector<uint16_t>& words() const { return words_; }
    std::vector<uint16_t>& words() { return words_; }
    int16_t word(std::size_t at) const { return static_cast<int16_t>(words_.at(at)); }

    int elementCount() const { return word(word(kHdrElements)); }
    // Word offset of element `index`'s record.
    int elementAt(int index) const { return word(word(kHdrElements) + 1 + index); }
    int16_t elementWord(int index, int at) const { return word(elementAt(index) + at); }
    int boxCount() const { return word(kHdrBoxCount); }
    int boxAt(int box) const { return word(word(kHdrBoxes) + box); }
    int16_t boxWord(int box, int at) const { return word(boxAt(box) + at); }
    int flags() const { return word(kHdrFlags); }
    // The zero-terminated text at `offset` of the text pool.
    std::string poolText(int offset) const;
    // The default value entry as bytes.
    std::vector<uint8_t> defaults() const;
    // The command template: element indexes in generation order.
    std::vector<int> commandTemplate() const;
    // The command word the dialog builds (upper case): the first word of the text its command
    // template starts with, a special element's command name or a text box's prefix; empty when
    // the template starts with neither (the help then has only the dialog's context number).
    std::string commandWord() const;

private:
    std::vector<uint16_t> words_;
};

// Checks a whole record; an empty text when it is sound, else what is wrong.
std::string mCheckDialogRecord(const std::vector<uint16_t>& words);
// Checks a value entry of `elementCount` elements in `bytes`: its size word, and that every
// text box value points at a terminated text inside the entry (`textBoxes` marks them).
bool mCheckValueEntry(const std::vector<uint8_t>& bytes, int elementCount,
                      const std::vector<bool>& textBoxes);

// A value entry of `values.size()` elements: the value words, with the text boxes' texts (`texts`
// by element; an empty text for the others) placed in the text area and their words pointing there.
std::vector<uint8_t> mBuildValueEntry(const std::vector<int16_t>& values,
                                      const std::vector<std::string>& texts);

// The offsets of an index file's bytes; nullopt when the file is shorter than its count says.
std::optional<std::vector<uint32_t>> mParseDialogIndex(std::string_view bytes);
// The record at `offset` of a definition file's bytes, checked; nullopt when it does not lie
// inside the file or is damaged.
std::optional<CmDialogRecord> mParseDialogRecord(std::string_view definitions, uint32_t offset);

// Replaces the first "." of a number text by the input decimal character where the user's
// decimal character is not "."; texts that are no numbers, or hold a "," that already is the
// decimal character, stay as they are. Walks the zero-terminated texts of `bytes[begin, end)`.
void mConvertDecimalTexts(std::vector<uint8_t>& bytes, std::size_t begin, std::size_t end);
// Converts the default entry's text area and the text pool of a record.
void mConvertRecordDecimals(CmDialogRecord& record);

enum class CmDialogReadResult { Ok, IndexMissing, DefinitionsMissing, NotAvailable };
// Reads dialog `number` from the index and definition files at the given paths.
CmDialogReadResult mReadDialogRecordFrom(const std::string& indexPath, const std::string& definitionPath,
                                         INT4 number, CmDialogRecord& record);
// Reads dialog `number` from the program's "KSX13.INX" and "KSX13.DLG", decimal points
// converted; a missing file or dialog is reported in a box and nullopt given.
std::optional<CmDialogRecord> mLoadDialogRecord(INT4 number);
