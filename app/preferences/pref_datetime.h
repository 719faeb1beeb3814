// The "Date/Time" preference page: the user's own date, time and date-and-time patterns, kept in
// the date/time object's two pattern lists (0 in effect, 1 being edited) and in the INI file
// as "DATE0".."DATE49", "TIME0".."TIME49" and "DATE-TIME0".."DATE-TIME49".
#pragma once
#include "app/preferences/preference_pages.h"

bool mDateTimePrefCallback(PREFMSG message, ZHANDLE store, void* request);
