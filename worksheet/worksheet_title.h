// The current worksheet's title as the session's "Results for:" header names it.
#pragma once
#include <string>

// "Results for: " and the current worksheet's title, or an empty text without a worksheet.
void mGetResultsHeader(std::string& header);
// Whether `header` is the text mGetResultsHeader would give now, found without building it.
bool mIsResultsHeader(const std::string& header);
