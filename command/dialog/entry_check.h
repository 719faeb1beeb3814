// The entry checks of the text boxes of generated dialogs: what a user typed into a text box is
// scanned into items (variables by number or name, numbers, the missing value, through and colon
// constructs, strings) and checked against the box's entry spec (kinds, counts, data, bounds). A
// failure gives a code, the range of the faulty characters and the message that names the box,
// the item and what the box expects. The items of all checked boxes are kept in one item table
// that the generator, the cross-field rules and the storage reservation read.
#pragma once
#include "base/types.h"
#include "command/dialog/dialog_record.h"

#include <cstdint>
#include <string>
#include <vector>

// Flag bits of a text box (word 1: bits 0-15, word 25: bits 16-31).
enum : uint32_t {
    kEntryMatrices = 1u << 0,
    kEntryColumns = 1u << 1,
    kEntryConstants = 1u << 2,
    kEntryStrings = 1u << 3,
    kEntryMix = 1u << 4,
    kEntrySingleColumnOrConstants = 1u << 5,
    kEntryNotChecked = 1u << 6,
    kEntryPairs = 1u << 7,
    kEntryIncreasing = 1u << 8,
    kEntryOmitDefault = 1u << 9,
    kEntryColonRanges = 1u << 10,
    kEntryNoMissingColumns = 1u << 11,
    kEntryEmptyPasses = 1u << 12,
    kEntryExistingNames = 1u << 13,
    kEntryGraphFactor = 1u << 14,
    kEntryColonPairs = 1u << 16,
    kEntryRawText = 1u << 17,
    kEntryOneByOne = 1u << 18,
    kEntryDateTime = 1u << 19,
    kEntrySingleQuote = 1u << 20,
    kEntryNoDateTimeColumns = 1u << 21,
    kEntryWordPieces = 1u << 22,
    kEntryOneDataType = 1u << 23,
};

// The decoded definition of a text box.
struct CmEntrySpec {
    uint32_t flags = 0;
    bool mixAllowed = false, columnsAllowed = false, constantsAllowed = true, matricesAllowed = false;
    bool stringsBox = false;
    int16_t minItems = 0, maxItems = 1;
    bool needsData = true, numericAllowed = true, realsAllowed = false;
    float lowerBound = 0.0f;
    int16_t lowerKind = 1; // -1 none, 0 strictly above, else at or above
    float upperBound = 10.0f;
    int16_t upperKind = 1;
    bool missingAllowed = false, lengthsMayDiffer = false, textAllowed = false;
    int16_t maxTextLength = 80;
    bool keepBlanks = true;
    int16_t word23 = 1;
    bool duplicatesAllowed = true;
    int stringMode = 0;
    std::string label, prefix, suffix;
};

// Token types and classes of the scanners.
enum CmTokenType : int {
    TYPE_NAME = 1,
    TYPE_QUOTED_NAME,
    TYPE_COLUMN,
    TYPE_CONSTANT,
    TYPE_MATRIX,
    TYPE_NUMBER,
    TYPE_COLON,
    TYPE_SLASH,
    TYPE_WORD,
    TYPE_QUOTED_STRING,
    TYPE_INVALID,
    TYPE_END,
};
enum CmTokenClass : int { CLASS_COLUMN = 1, CLASS_CONSTANT, CLASS_MATRIX, CLASS_STRING };

// One item of the item table. Items that a through construct adds have start and length -1,
// those of a colon range -2. New names carry the number -1.
struct CmEntryItem {
    int type = 0;
    int cls = 0;
    int number = 0;
    double value = 0.0;
    int start = 0, length = 0;
    bool dateTime = false;
};

inline constexpr int kItemTableSize = 1000;
inline constexpr int kMaxCheckedTextBoxes = 40;

// A failed check: its code, the faulty range and what its message names.
struct CmEntryError {
    int code = 0;
    int start = 0, length = 0;
    std::string item;      // the faulty item as typed (or C7 for a variable inside a range)
    int tokenType = 0;     // of the faulty item
    bool isNumber = false; // the item is a literal number or the missing value
    bool isMissing = false;
    bool constantValue = false; // a stored constant's value follows (codes 21-23)
    double value = 0.0;
    int letter = 0;     // C, K or M for code 11
    int firstClass = 0; // code 41: the kinds and texts of both items
    int secondClass = 0;
    std::string secondItem;
    bool dateTimeColumn = false; // code 30
};

// The entry spec of text box `element` of `record`.
void mDecodeTextBox(int element, const CmDialogRecord& record, CmEntrySpec& spec);
// The same for a definition laid out like a text box's record from word offset `offset` of the
// record (the argument definitions of table columns).
void mDecodeEntryAt(int offset, const CmDialogRecord& record, CmEntrySpec& spec);
// One whole-number constant from 0 to 10.
void mInitEntrySpec(CmEntrySpec& spec);

// Scans and checks `text`. The items go to `items` (at most `room` of them); new names are
// counted per kind (columns, constants, matrices). 0 or the failure code, with `error` filled.
int mCheckTextBox(const CmEntrySpec& spec, const std::string& text, int newNames[3],
                  std::vector<CmEntryItem>& items, int room, bool finalCheck, CmEntryError& error);

// Checks into the start of the item table (its directory is left alone); the second shows the
// message on failure (a final check) and gives the faulty range.
int mCheckEntryQuiet(const CmEntrySpec& spec, const std::string& text, int& count);
int mCheckEntryWithMessage(const CmEntrySpec& spec, const std::string& text, int& count, int& start,
                           int& length);
// The same without the final checks, showing the message unless `quiet`.
int mCheckEntry(const CmEntrySpec& spec, const std::string& text, bool quiet, int& start, int& length);
// Decodes text box `element` of the running dialog and checks `text` (not a final check).
int mCheckElementText(const CmDialogRecord& record, int element, const std::string& text, int& start,
                      int& length);

// The text of the entry message, and the box that shows it (the button pressed).
std::string mEntryErrorText(const CmEntryError& error, const CmEntrySpec& spec);
int mShowEntryError(const CmEntryError& error, const CmEntrySpec& spec);

// ---- the session tables: item table and directory, usage maps, names ----
// The item table's entries for a checked text box; 0 when it has none.
int mFindItems(int element, int& firstItem);
const std::vector<CmEntryItem>& mItemTable();
// Finds a name among the current worksheet's variables, regardless of case (first 31
// characters). The kind as variable kind (2, 3, 4) and the number.
bool mFindName(const std::string& name, int& kind, int& number);
// Marks a variable as used for the storage reservation of this check.
bool mIsVariableUsed(int kind, int number);
void mMarkVariableUsed(int kind, int number);

// Whether dialogs offer hidden columns (set from the worksheet's preference at each showing).
bool mGetUseHiddenColumns();
void mSetUseHiddenColumns(bool use);

// Builds the session's tables from the current worksheet; frees them.
void mOpenEntryTables();
void mCloseEntryTables();
// The directory and the item table as mCheckAllTextBoxes leaves them.
void mClearItemDirectory();
bool mAddItemDirectory(int element, const std::vector<CmEntryItem>& items);
