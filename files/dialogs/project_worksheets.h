// Worksheets taken out of a project file by the Open Worksheet command. Least forms until
// project items are built: nothing is taken out of the project (false).
#pragma once
#include <string>

// Opens the worksheet chosen in the project item dialog as a worksheet of its own.
bool mOpenProjectWorksheet(const std::string& path);
// Merges the chosen worksheet into the current worksheet.
bool mMergeProjectWorksheet(const std::string& path);
