// Dates and date-times written in the forms other programs put in their files, read whatever the
// current date/time pattern is: ISO 8601 (1973-05-01, 1973-05-01 14:30:00, 1973-05-01T14:30:00,
// seconds with a fraction, a closing "Z"), the same with slashes (1973/05/01), the day first
// between points (01.05.1973, with or without a time) and the month written out ("May 1, 1973",
// "May 1 1973", "1 May 1973", with or without a time).
#pragma once
#include "base/types.h"

#include <string>

struct mDateTextForm {
    INT4 year = 0, month = 0, day = 0;
    INT4 hour = 0, minute = 0, second = 0, hundredths = 0;
    bool hasTime = false;
    bool hasSeconds = false;
    // The pattern that shows the value as it was written (the date and, when given, the time).
    std::string pattern;
};

// True when the whole text (blanks around it aside) is one of the forms and a valid day and time.
bool mReadDateTextForm(const std::string& text, mDateTextForm& out);
