// Worksheets taken out of a project file by the Open Worksheet and Merge Worksheet commands: the
// item chosen in the project item dialog (the project object's chosen item).
#pragma once
#include <string>

// Opens the chosen worksheet item as a worksheet of its own (or into the untouched current one);
// true when it was read.
bool mOpenProjectWorksheet(const std::string& path);
// Merges the chosen worksheet item into the current worksheet, with its description texts;
// true when its columns were converted and finished.
bool mMergeProjectWorksheet(const std::string& path);
