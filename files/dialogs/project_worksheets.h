// Worksheets taken out of a project file by the Open Worksheet command, and the description
// texts a merged file adds to the current worksheet. Least forms until project items are built:
// nothing is taken out of the project (false), and a merge adds no description.
#pragma once
#include <string>

// Opens the worksheet chosen in the project item dialog as a worksheet of its own.
bool mOpenProjectWorksheet(const std::string& path);
// Merges the chosen worksheet into the current worksheet.
bool mMergeProjectWorksheet(const std::string& path);
// Appends the file's description texts to the current worksheet's.
void mAddFileDescriptions(const std::string& path);
