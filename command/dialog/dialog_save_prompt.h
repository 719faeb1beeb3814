// The save-changes prompt for the current worksheet, used by the generated dialogs (a special
// element asks before its command removes the worksheet) and by the worksheet close commands, and
// the file-name prompt of the generated dialogs. Saving a worksheet and the project's name belong
// to the file layer above; it installs them at start-up.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

// What one save under a chosen name came to: saved, not saved (the file could not be written or
// the save was refused), or cancelled by the user in the Save dialog.
enum class CmSaveOutcome { saved, failed, cancelled };

struct CmSavePromptHooks {
    // Saves the current worksheet under a chosen name (`saveArg` handed on).
    std::function<CmSaveOutcome(int saveArg)> saveWorksheetAs;
    // The project's file name without folder ("" when never saved).
    std::function<std::string()> projectFileName;
};
void mSetSavePromptHooks(CmSavePromptHooks hooks);
// Saves the current worksheet with the prompt's save service (as its Yes does, once); false
// when it was not saved or no service is installed.
bool mSaveWorksheetWithPromptService(int saveArg);

// Answers of the prompt besides the message box's Yes (1: saved or nothing to save), No (7) and
// Cancel (2): "No to All" of the several-worksheets form.
inline constexpr int kNoToAllAnswer = 5211;

// Asks whether to save the current worksheet: the removal question (string 10006) when
// `askRemoval` is set, when `askWhenModified` is set and it is modified, when `askWhenNotEmpty`
// is set and it holds variables, or when it holds data and is not untouched; otherwise "Save
// changes to '<title>'?" when it is modified; nothing (1) when neither applies. (`useListBox`,
// the several-worksheets form with "No to All", is asked as a plain message box.) Yes saves (asking
// again after a failed save) and gives 1; No clears the modified mark and gives 7; Cancel 2. A Save
// dialog cancelled after Yes is the user's Cancel: 2, with no second question.
// With `quietWhenUntouched`, an untouched worksheet answers No to the removal question unasked.
int mPromptSaveWorksheet(int saveArg, bool askRemoval, bool useListBox, bool askWhenModified,
                         bool askWhenNotEmpty, bool quietWhenUntouched);

// The file-name prompt of the generated dialogs: the program's exported "GetFileName" (the file
// layer registers it), in its open form when `open` is set, else its save form, which asks before
// replacing unless `noReplaceQuestion`; `help` is its title and `name` the name it starts with and
// gives back (at most 259 characters). False when cancelled or when no prompt is registered.
inline constexpr std::size_t kFileNameExportBuffer = 260;
bool mAskFileNameByExport(std::string& name, bool open, const std::string& help, bool noReplaceQuestion);
