#include "command/dialog/time_scale.h"
#include "command/dialog/table_cells.h"

#include "command/dialog/dialog_record.h"
#include "command/dialog/dialog_window.h"
#include "command/dialog/table_book.h"
#include "command/dialog/table_record_words.h"

#include <cctype>
#include <cstring>
#include <sstream>

namespace {

constexpr std::size_t kMaxUnits = 3;
constexpr std::size_t kMaxUnitName = 10;

struct Bounds {
    const char* name;
    bool hasLower, hasUpper;
    float lower, upper;
};

constexpr Bounds kBounds[] = {
    {"Index", false, false, 0, 0}, {"Second", true, true, 0, 59}, {"Minute", true, true, 0, 59},
    {"Hour", true, true, 0, 23},   {"Day", true, true, 1, 31},    {"Month", true, true, 1, 12},
    {"Quarter", true, true, 1, 4}, {"Year", true, false, 1, 0},
};

using table_record_words::W;

int elementAt(int e) {
    const CmDialogRecord* r = mTableBookRecord();
    return r != nullptr && e >= 0 && e < r->elementCount() ? r->elementAt(e) : -1;
}

int currentWord(int e) {
    const std::vector<int16_t>& values = mDialogValues();
    if (e >= 0 && static_cast<std::size_t>(e) < values.size())
        return values[static_cast<std::size_t>(e)];
    const int defaults = W(kHdrDefaults);
    return W(defaults + 1 + e);
}

// Writes an element's value into the record's default entry.
void setValueWord(int e, int16_t value) {
    mSetTableRecordWord(W(kHdrDefaults) + 1 + e, value);
}

void putFloat(int at, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    mSetTableRecordWord(at, static_cast<int16_t>(bits & 0xFFFF));
    mSetTableRecordWord(at + 1, static_cast<int16_t>(bits >> 16));
}

// Bounds of a text-box-like definition whose words 12 to 17 hold them, at word offset `def`.
void putBounds(int def, const CmTimeUnit& unit) {
    putFloat(def + 12, unit.lower);
    mSetTableRecordWord(def + 14, static_cast<int16_t>(unit.hasLower ? 1 : -1));
    putFloat(def + 15, unit.upper);
    mSetTableRecordWord(def + 17, static_cast<int16_t>(unit.hasUpper ? 1 : -1));
}

// Shows or hides an element: y positive and always enabled, or y negative and always disabled.
void showElement(int e, bool on) {
    const int at = elementAt(e);
    if (at < 0)
        return;
    const int y = W(at + 3);
    mSetTableRecordWord(at + 3,
                        static_cast<int16_t>(on ? (y < 0 ? -y : y) : (y > 0 ? -y : (y == 0 ? -1 : y))));
    mSetTableRecordWord(at + 6, static_cast<int16_t>(on ? -1 : -2));
}

std::string scalePoolText(int offset) {
    const CmDialogRecord* r = mTableBookRecord();
    return r == nullptr || offset < 0 ? std::string() : r->poolText(offset);
}

// A text word gets a text made of the first `keep` characters of its text and `text`.
void replaceText(int at, std::size_t keep, const std::string& text) {
    const std::string old = scalePoolText(W(at));
    const int offset = mAddRecordText(old.substr(0, std::min(keep, old.size())) + text);
    if (offset >= 0)
        mSetTableRecordWord(at, static_cast<int16_t>(offset));
}

} // namespace

bool mSplitTimeUnits(const std::string& entry, std::vector<CmTimeUnit>& units) {
    units.clear();
    std::istringstream in(entry);
    std::string name;
    while (in >> name) {
        if (mTableTextsEqualNoCase(name, "Yr"))
            name = "Year";
        if (units.size() == kMaxUnits || name.size() > kMaxUnitName)
            return false;
        const Bounds* found = nullptr;
        for (const Bounds& b : kBounds)
            if (mTableTextsEqualNoCase(name, b.name))
                found = &b;
        if (found == nullptr)
            return false;
        units.push_back(
            CmTimeUnit{found->name, found->hasLower, found->hasUpper, found->lower, found->upper});
    }
    return true;
}

bool mSetupTimeScale(int button, bool& stamp) {
    const CmDialogRecord* r = mTableBookRecord();
    stamp = false;
    const int buttonAt = elementAt(button);
    if (r == nullptr || buttonAt < 0)
        return false;
    int kind = kTimeStampOption;
    for (int option : {kTimeIndexOption, kTimeCalendarOption, kTimeClockOption})
        if (currentWord(option) != 0) {
            kind = option;
            break;
        }
    stamp = kind == kTimeStampOption;
    const int list = kind == kTimeCalendarOption ? kTimeCalendarList
                     : kind == kTimeClockOption  ? kTimeClockList
                                                 : -1;
    const int choice = list >= 0 ? currentWord(list) : -1;
    std::vector<CmTimeUnit> units;
    if (kind == kTimeIndexOption) {
        units.push_back(CmTimeUnit{"Index", false, false, 0, 0});
    } else if (list >= 0) {
        const int listAt = elementAt(list);
        const int items = listAt < 0 ? 0 : W(listAt + 7);
        if (choice < 0 || choice >= items || !mSplitTimeUnits(scalePoolText(W(listAt + 9 + choice)), units))
            return false;
    }
    const int box = W(buttonAt + 7);
    if (box < 0 || box + 1 >= r->boxCount())
        return false;
    const int l = r->boxWord(box, 4), m = r->boxWord(box + 1, 4);
    if (l < 0 || l + 27 >= r->elementCount() || m < 0 || m + 6 >= r->elementCount())
        return false;
    const int tableElement = l + 5;
    CmTableHandle table = mFindTable(tableElement);
    bool rebuilt = false;
    if (table != 0 && (mTableOf(table)->timeKind != kind || mTableOf(table)->timeChoice != choice)) {
        mDestroyTable(table);
        table = 0;
        rebuilt = true;
    }
    if (stamp || (table == 0 && !rebuilt)) {
        if (stamp) {
            setValueWord(m + 6, static_cast<int16_t>(currentWord(l + 23)));
            setValueWord(m + 5, static_cast<int16_t>(currentWord(l + 22)));
        } else {
            setValueWord(l + 23, static_cast<int16_t>(currentWord(m + 6)));
            setValueWord(l + 22, static_cast<int16_t>(currentWord(m + 5)));
        }
    }
    for (std::size_t i = 0; i < kMaxUnits; ++i) {
        const bool on = i < units.size();
        const int caption = l + 10 + 3 * static_cast<int>(i);
        const int start = caption + 1, number = caption + 2;
        const int name = l + 25 + static_cast<int>(i);
        if (on) {
            const CmTimeUnit& u = units[i];
            replaceText(elementAt(caption) + 10, 1, u.name);
            replaceText(elementAt(name) + 7, 4, u.name);
            std::string lower = u.name;
            lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
            putBounds(elementAt(start), u);
            replaceText(elementAt(start) + 29, 11, lower);
            const int n =
                kind == kTimeClockOption ? 10 + static_cast<int>(units.size() - i) : 11 + static_cast<int>(i);
            replaceText(elementAt(number) + 8, 1, std::to_string(n));
            if (rebuilt) {
                setValueWord(number, 1);
                mSetDialogText(start, "");
            }
        }
        showElement(caption, on);
        showElement(start, on);
        showElement(number, on);
        mSetTableRecordWord(elementAt(name) + 6, static_cast<int16_t>(on ? -1 : -2));
    }
    // the increment belongs to the smallest unit of the scale it was entered for
    if (rebuilt)
        mSetDialogText(l + kTimeIncrementOffset, "");
    const int tableAt = elementAt(tableElement);
    const int columns = W(tableAt + 21);
    int width = 78;
    for (std::size_t i = 0; i < units.size() && static_cast<int>(i) + 1 < 1 + static_cast<int>(kMaxUnits);
         ++i) {
        const int def = tableAt + 21 + W(tableAt + 22 + static_cast<int>(i) + 1);
        std::string lower = units[i].name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        replaceText(def + 3, 0, units[i].name);
        replaceText(def + 39, 19, lower);
        mSetTableRecordWord(def + 21, 0);
        putBounds(def + 10, units[i]);
        width += W(def + 2);
    }
    (void)columns;
    mSetTableRecordWord(tableAt + 21, static_cast<int16_t>(units.size() + 1));
    mSetTableRecordWord(tableAt + 4, static_cast<int16_t>(width));
    if (!stamp) {
        if (table == 0)
            table = mCreateTable(tableElement);
        if (CmTable* t = mTableOf(table)) {
            t->timeKind = static_cast<int16_t>(kind);
            t->timeChoice = static_cast<int16_t>(choice);
        }
    }
    return true;
}

std::string mTimeScaleCommandText(const CmDialogRecord& record, int button,
                                  const std::function<int(int)>& value,
                                  const std::function<std::string(int)>& text) {
    int kind = kTimeStampOption;
    for (int option : {kTimeIndexOption, kTimeCalendarOption, kTimeClockOption})
        if (value(option) != 0) {
            kind = option;
            break;
        }
    if (kind != kTimeCalendarOption && kind != kTimeClockOption)
        return {};
    const int list = kind == kTimeCalendarOption ? kTimeCalendarList : kTimeClockList;
    if (button < 0 || button >= record.elementCount() || list >= record.elementCount())
        return {};
    const int choice = value(list);
    const int items = record.elementWord(list, 7);
    std::vector<CmTimeUnit> units;
    if (choice < 0 || choice >= items ||
        !mSplitTimeUnits(record.poolText(record.elementWord(list, 9 + choice)), units))
        return {};
    const int box = record.elementWord(button, 7);
    if (box < 0 || box >= record.boxCount())
        return {};
    const int l = record.boxWord(box, 4);
    // start values and increment typed for another combination are not this one's: the
    // time-scale box empties them when it is next opened
    const CmTable* table = mTableOf(mFindTable(l + 5));
    const bool entered = table != nullptr && table->timeKind == kind && table->timeChoice == choice;
    const auto trimmed = [&](int element) {
        if (!entered || element < 0 || element >= record.elementCount())
            return std::string();
        const std::string t = text(element);
        const std::size_t from = t.find_first_not_of(' '), to = t.find_last_not_of(' ');
        return from == std::string::npos ? std::string() : t.substr(from, to - from + 1);
    };
    std::string out = kind == kTimeCalendarOption ? ";\n  CALENDAR" : ";\n  CLOCK";
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::string word = units[i].name;
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out += ";\n    " + word;
        if (const std::string start = trimmed(l + 11 + 3 * static_cast<int>(i)); !start.empty())
            out += " " + start;
    }
    if (const std::string increment = trimmed(l + kTimeIncrementOffset); !increment.empty())
        out += ";\n    INCREMENT " + increment;
    return out;
}
