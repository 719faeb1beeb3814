// The time-scale table of time series graph dialogs: the chosen scale (Index, Calendar, Clock or
// Stamp) and its units rewrite the dialog record in memory (captions, start-value boxes and their
// bounds, number boxes, the table's unit columns) and the time-scale table is built for them.
#pragma once
#include <functional>
#include <string>
#include <vector>

class CmDialogRecord;

// Fixed elements of a time series dialog.
enum : int {
    kTimeIndexOption = 14,
    kTimeCalendarOption = 15,
    kTimeClockOption = 16,
    kTimeStampOption = 17,
    kTimeCalendarList = 18,
    kTimeClockList = 19,
    kTimeScaleButton = 11,
};
// In the time-scale box, after its first element: the increment of the smallest unit.
inline constexpr int kTimeIncrementOffset = 20;
// The record flag of dialogs with a time scale.
inline constexpr int kTimeScaleDialogFlag = 8;

struct CmTimeUnit {
    std::string name;
    bool hasLower = false, hasUpper = false;
    float lower = 0.0f, upper = 0.0f;
};

// Splits a unit list entry at blanks ("Yr" is "Year"); false when it names more than three units
// or a unit of more than ten characters, or a unit that is not known.
bool mSplitTimeUnits(const std::string& entry, std::vector<CmTimeUnit>& units);
// Rewrites the record for the chosen scale and builds the time-scale table; `stamp` is set for
// the Stamp scale. False when the chosen entry's units are refused.
bool mSetupTimeScale(int buttonElement, bool& stamp);
// The time scale the dialog's entries choose, as a user would type it: for a Calendar or Clock
// scale ";\n  CALENDAR" (or CLOCK), then each unit of the chosen combination (";\n    DAY",
// ";\n    MONTH", ...) with its start value when one was entered, and ";\n    INCREMENT k" when an
// increment was; nothing for Index and Stamp (the Stamp column writes itself). `button` is the
// time-scale button; `value` and `text` give an element's current value and text.
std::string mTimeScaleCommandText(const CmDialogRecord& record, int button,
                                  const std::function<int(int)>& value,
                                  const std::function<std::string(int)>& text);
