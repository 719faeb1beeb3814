// The description dialog ("DESCRIPTION"): the creator, date(s) and comments texts of the project
// or of the current worksheet, edited; or those of a file about to be opened, shown read-only.
#pragma once
#include "io/io_types.h"

#include <string>

// Dialog ids.
enum : uint32_t {
    IDC_DESC_NAME = 10031,
    IDC_DESC_LOCATION = 10032,
    IDC_DESC_CREATOR = 10033,
    IDC_DESC_DATES = 10034,
    IDC_DESC_COMMENTS = 10035,
    IDC_DESC_NAME_LABEL = 10094,
    IDC_DESC_RESET = 10000, // the system menu's "Reset Defaults" (F3)
};
inline constexpr uint32_t kKeyF3 = 0x72;

// A name longer than 40 characters: its first 37 and "...".
std::string mShortenDescriptionName(const std::string& name);
// Edits the project's (project) or the current worksheet's description: the dialog's result
// (IDOK stores the texts, IDCANCEL leaves them).
int mShowDescriptionDialog(bool project);
// Shows a file's description read-only; kind 6 (a project file) selects the project wording.
// -1 without a record, else 0.
int mShowFileDescription(const CmDescriptionInfo* info, int kind);
inline int mShowFileDescription(const CmDescriptionInfo& info, int kind) {
    return mShowFileDescription(&info, kind);
}
