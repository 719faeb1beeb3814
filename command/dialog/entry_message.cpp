// The entry message of a failed text box check ("Invalid <box>." with what is wrong and what the
// box expects), and the check entry points that show it.
#include "command/dialog/entry_check.h"

#include "base/assert.h"
#include "command/dialog/table_display.h"
#include "host/win/msgbox.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"

#include <cstdio>

namespace {

constexpr const char* kEntryCaption = "Kestrix";

std::string quotedItem(const std::string& item) {
    return "\"" + (item.size() > 30 ? item.substr(0, 30) + "..." : item) + "\"";
}

std::string number(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string kindPhrase(int cls) {
    return cls == CLASS_CONSTANT ? "The following is a constant: "
           : cls == CLASS_MATRIX ? "The following is a matrix: "
                                 : "The following is a column: ";
}

// The sentence of a code; empty for code 15, which has none.
std::string sentence(const CmEntryError& e) {
    const std::string item = quotedItem(e.item);
    auto valueTail = [&] { return e.constantValue ? number(" = %-.6G", e.value) : std::string(); };
    switch (e.code) {
    case 2:
        return "Too many items";
    case 3:
        return "Too few items";
    case 4:
        return "Duplicated items";
    case 5:
        return "Missing or stray quote in name: " + item;
    case 6:
        return "The following item could not be recognized: " + item;
    case 7:
        return "The following item is too long of a number: " + item;
    case 8:
        return "This number contains invalid character(s): " + item;
    case 9:
        return "There are too many decimal points in this number: " + item;
    case 10:
        return "This name contains invalid character(s): " + item;
    case 11:
        return std::string(e.letter == 'M'   ? "This is an invalid matrix number: "
                           : e.letter == 'C' ? "This is an invalid column number: "
                                             : "This is an invalid stored constant number: ") +
               item;
    case 12:
        return "There is an invalid character in this quoted name: " + item;
    case 13:
    case 17:
        return std::string(!e.isNumber   ? "The following is a stored constant: "
                           : e.isMissing ? "The following is the missing value code: "
                                         : "The following is a number: ") +
               item;
    case 14:
        return "The following is a text constant: " + item;
    case 16:
        return "This stored constant has no value: " + item;
    case 18:
        return e.isNumber ? "'*' is the missing value code" : "This stored constant = '*' : " + item;
    case 19:
        return "The following is too large in absolute value for an integer: " + item + valueTail();
    case 20:
        return "The following is too large in absolute value: " + item + valueTail();
    case 21:
        return "The following is too small: " + item + valueTail();
    case 22:
        return "The following is too large: " + item + valueTail();
    case 23:
        return "The following is not an integer: " + item + valueTail();
    case 24:
        return std::to_string(e.length > 0 && e.value <= 0 ? e.length : static_cast<int>(e.value)) +
               " is too many characters";
    case 25:
        return "String contains leading and/or trailing blanks";
    case 26:
        return "The following is a matrix: " + item;
    case 27:
        return "The following matrix is empty: " + item;
    case 28:
        return "The following is a column: " + item;
    case 29:
        return "The following is a text column: " + item;
    case 30:
        return std::string(e.dateTimeColumn ? "The following is a date/time column: "
                                            : "The following is a numeric column: ") +
               item;
    case 31:
        return "This column is empty: " + item;
    case 32:
        return "This column contains all missing values: " + item;
    case 33:
        return "Column lengths differ";
    case 34:
        return "This column is hidden:" + item;
    case 35:
        return "This name is more than 31 characters long: " + item;
    case 36:
        return "No characters in name";
    case 37:
        return "Leading or trailing blanks in name";
    case 38:
        return "There is no variable by this name: " + item;
    case 39:
        return "A new variable name cannot be used in a through construct:  " + item;
    case 40:
        return "Incomplete through construct:  " + item;
    case 41:
        return "Mismatch in through construct.  " + kindPhrase(e.secondClass) + quotedItem(e.secondItem) +
               ".  " + kindPhrase(e.firstClass) + item;
    case 42:
        return "A number cannot be used in a through construct";
    case 43:
        return "You cannot use a colon in this text box";
    case 44:
        return "Incomplete colon construct: " + item;
    case 45:
        return "The following is not a constant: " + item;
    case 46:
        return "A missing value cannot be used in a colon construct";
    case 47:
        return "The value before a colon must be less than the value after";
    case 48:
        return "Input types cannot be mixed";
    case 59:
        return "The following is used as part of two compound constructs: " + item;
    case 60:
    case 61:
        return "Columns and constants mixed";
    case 62:
        return "The number of items is not even";
    case 63:
        return "The values are not strictly increasing";
    case 64:
        return "Missing or stray quote in quoted string";
    case 65:
        return "Misplaced slash or incomplete start:end/increment construct";
    case 66:
        return "You cannot use a slash in this text box";
    case 67:
        return "Column contains missing values";
    case 68:
        return "You cannot mix data types in this text box";
    default:
        return std::string();
    }
}

std::string countPhrase(int a, int b) {
    if (b == 1)
        return "a single ";
    std::string out;
    if (a > 0) {
        if (a == b)
            out = std::to_string(a) + " ";
        else if (a > b)
            out = std::to_string(a) + " or more ";
        else
            out = "at least " + std::to_string(a) + " and";
    }
    if (b > 1 && a < b)
        out += " at most " + std::to_string(b) + " ";
    return out;
}

std::string columnPhrase(const CmEntrySpec& s, bool plural) {
    std::string out;
    if (plural && !s.duplicatesAllowed)
        out += "distinct ";
    if (s.needsData) {
        if ((s.flags & kEntryDateTime) != 0)
            out += "date/time ";
        else if (!s.textAllowed)
            out += "numeric ";
    } else if (!s.textAllowed) {
        out += "nontext ";
    }
    if (s.textAllowed && !s.numericAllowed)
        out += "text ";
    out += plural ? "columns" : "column";
    if (plural && s.needsData && !s.lengthsMayDiffer)
        out += " of equal length";
    return out;
}

std::string constantPhrase(const CmEntrySpec& s, bool plural) {
    std::string out;
    if (!s.needsData)
        out += "stored ";
    else if (s.textAllowed)
        out += s.numericAllowed ? "" : "text ";
    else
        out += s.realsAllowed ? "numeric " : "integer ";
    out += plural ? "constants" : "constant";
    if (s.needsData) {
        const bool lower = s.lowerKind != -1;
        if (lower)
            out += (s.lowerKind == 0 ? " > " : " >= ") + number("%.6G", s.lowerBound);
        if (s.upperKind != -1) {
            out += lower ? " and " : " ";
            out += (s.upperKind == 0 ? "< " : "<= ") + number("%.6G", s.upperBound);
        }
    }
    return out;
}

std::string matrixPhrase(const CmEntrySpec& s, bool plural) {
    return std::string(plural ? "matrices" : "matrix") + (s.needsData ? " containing data" : "");
}

std::string expectation(const CmEntrySpec& s) {
    const bool plural = s.maxItems != 1;
    if (s.stringsBox) {
        if ((s.flags & kEntryDateTime) != 0)
            return "\nUse a date/time value in a default format";
        if (plural)
            return std::string("\n") + (s.columnsAllowed ? "Use a text column, or " : "") +
                   "use one or more text strings.  Strings may be delimited by blanks or by double quotes";
        std::string out = "\nUse a string";
        if (s.maxTextLength != -1)
            out += " at most " + std::to_string(s.maxTextLength) + " long";
        if (!s.keepBlanks)
            out += ", without leading or trailing blanks";
        return out;
    }
    if ((s.flags & kEntrySingleColumnOrConstants) != 0)
        return "\nUse a single " + columnPhrase(s, false) + " or " + countPhrase(s.minItems, s.maxItems) +
               constantPhrase(s, true);
    if ((s.flags & kEntryPairs) != 0)
        return "\nUse 2 " + columnPhrase(s, true) + " or an even number of " + constantPhrase(s, true);
    std::vector<std::string> kinds;
    if (s.columnsAllowed)
        kinds.push_back(columnPhrase(s, plural));
    if (s.constantsAllowed)
        kinds.push_back(constantPhrase(s, plural));
    if (s.matricesAllowed)
        kinds.push_back(matrixPhrase(s, plural));
    std::string joined;
    if (kinds.size() == 3)
        joined = kinds[0] + ", " + kinds[1] + ", or " + kinds[2];
    else if (kinds.size() == 2)
        joined = kinds[0] + (s.columnsAllowed ? " or " : ", or ") + kinds[1];
    else if (kinds.size() == 1)
        joined = kinds[0];
    return "\nUse " + countPhrase(s.minItems, s.maxItems) + joined;
}

int checkInto(const CmEntrySpec& spec, const std::string& text, bool finalCheck, int& count,
              CmEntryError& error) {
    int names[3] = {0, 0, 0};
    std::vector<CmEntryItem> items;
    const int code = mCheckTextBox(spec, text, names, items, kItemTableSize, finalCheck, error);
    count = static_cast<int>(items.size());
    return code;
}

} // namespace

std::string mEntryErrorText(const CmEntryError& error, const CmEntrySpec& spec) {
    std::string text = "Invalid " + spec.label + ".\n\n";
    const std::string said = sentence(error);
    std::string expected = expectation(spec);
    if (said.empty() && !expected.empty())
        expected.erase(0, 1);
    else
        text += said + ".\n";
    return text + expected + ".";
}

int mShowEntryError(const CmEntryError& error, const CmEntrySpec& spec) {
    return mMessageBox(mEntryErrorText(error, spec).c_str(), kEntryCaption,
                       host::MB_OK | host::MB_ICONEXCLAMATION);
}

int mCheckEntryQuiet(const CmEntrySpec& spec, const std::string& text, int& count) {
    CmEntryError error;
    return checkInto(spec, text, true, count, error);
}

int mCheckEntryWithMessage(const CmEntrySpec& spec, const std::string& text, int& count, int& start,
                           int& length) {
    CmEntryError error;
    const int code = checkInto(spec, text, true, count, error);
    start = error.start;
    length = error.length;
    if (code != 0)
        mShowEntryError(error, spec);
    return code;
}

int mCheckEntry(const CmEntrySpec& spec, const std::string& text, bool quiet, int& start, int& length) {
    CmEntryError error;
    int count = 0;
    const int code = checkInto(spec, text, false, count, error);
    start = error.start;
    length = error.length;
    if (code != 0 && !quiet)
        mShowEntryError(error, spec);
    return code;
}

int mCheckElementText(const CmDialogRecord& record, int element, const std::string& text, int& start,
                      int& length) {
    CmEntrySpec spec;
    mDecodeTextBox(element, record, spec);
    if ((spec.flags & (kEntryRawText | kEntryNotChecked)) != 0)
        return 0;
    CmEntryError error;
    int names[3] = {0, 0, 0};
    std::vector<CmEntryItem> items;
    const int code = mCheckTextBox(spec, text, names, items, kItemTableSize, false, error);
    start = error.start;
    length = error.length;
    if (code != 0) {
        mShowEntryError(error, spec);
        return code;
    }
    if ((spec.flags & kEntryGraphFactor) != 0) {
        // A graph-factor box tells the graph table how many items it holds and how long the first
        // one is; the table's refusal fails the box.
        const int points = items.empty() || items[0].cls != CLASS_COLUMN || items[0].number < 1
                               ? -1
                               : static_cast<int>(mGetRCRowCt(COLUMN_VARIABLE, items[0].number));
        if (!mSetGraphFactor(true, static_cast<int>(items.size()), points, element)) {
            start = 0;
            length = -1;
            return 1;
        }
    }
    return 0;
}
