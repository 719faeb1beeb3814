// The history list: the command lines the session has read and the notes that mark a change of
// the current worksheet, one line each (never empty, no line ends), the most recent kMaxLines of
// them. A project stores the whole list and gets it back when opened; RESTART empties it.
#pragma once
#include "base/types.h"

#include <deque>
#include <string>
#include <vector>

namespace host::gdi {
class PrintDevice;
}

class CmHistory {
public:
    // The most lines the list keeps; past it the oldest line goes for each new one.
    static constexpr INT4 kMaxLines = 1000;

    CmHistory();

    // Appends a non-empty line. While the project is unchanged since it was saved or opened,
    // only lines that retrieve a worksheet or project (or end the session) keep it unchanged.
    void mAddLine(const std::string& line);
    // Appends a note line (such as the header naming a new current worksheet): not a command,
    // so the project's saved state is left alone.
    void mAddNote(const std::string& line);
    // The line at a 0-based index; empty past the end.
    void mGetLine(INT4 index, std::string& line) const;
    INT4 mGetLineLength(INT4 index) const;
    INT4 mGetCount() const { return static_cast<INT4>(m_lines.size()); }
    // All lines, each followed by "\r\n".
    void mGetText(std::string& text) const;
    // Replaces the list by the pieces of the text between line breaks (empty pieces skipped);
    // the project's saved state is left alone.
    void mSetText(const std::string& text);
    void mClear();
    // Removes the lines at the given 0-based indices (indices past the end are passed over).
    void mDeleteLines(std::vector<INT4> selected);
    // Writes the selected lines in the order given, or all lines when none is selected, each
    // followed by "\r\n". Failures are queued messages (1066 no lines, 1059 cannot open, 1037 a
    // failed write, 1053 a failed close); false then.
    bool mSaveToFile(const std::vector<INT4>& selected, const std::string& path) const;

    // Copies the selected lines, or all lines but the last when none is selected, to the
    // clipboard as plain text, each followed by "\r\n".
    void mCopyToClipboard(const std::vector<INT4>& selected) const;
    // Prints the selected lines, or all lines but the last, on `printer`: lines broken to the
    // printable width, pages filled from the top margin. False (message 1065 queued) when the
    // job failed.
    bool mPrint(const std::vector<INT4>& selected, host::gdi::PrintDevice* printer) const;
    // The same on the printer chosen in the print dialog; false when it was cancelled.
    bool mPrint(const std::vector<INT4>& selected) const;
    // Saves the selected lines (all when none) to a file chosen in the save dialog; false when
    // the dialog was cancelled or the save failed.
    bool mSaveAs(const std::vector<INT4>& selected) const;
    // The list control that shows the lines (0: none): each change of the list sets its row
    // count and selects the last line.
    void mSetListPane(UINT4 list) { m_listPane = list; }
    UINT4 mGetListPane() const { return m_listPane; }

private:
    void append(std::string line);
    std::vector<std::string> chosenLines(const std::vector<INT4>& selected) const;

    // Tells the list control that shows the lines of the new count, with the last one selected.
    void showInListPane() const;

    std::deque<std::string> m_lines;
    UINT4 m_listPane = 0;
};

// What the history list needs of the open project: whether it is unchanged since it was saved
// or opened, and marking it changed. The project side installs both; while none is installed no
// project counts as saved and the list leaves the saved state alone.
struct ProjectSavedStateHooks {
    bool (*isSaved)() = nullptr;
    void (*markChanged)() = nullptr;
};
void mSetProjectSavedStateHooks(const ProjectSavedStateHooks& hooks);

// Set when the last line added began with RETR or NEW: a following PROJ line keeps the project
// unchanged too.
extern bool g_bAfterRetrieve;

// The program's history (made on first use) and its reset (engine reset; tests).
CmHistory& mHistory();
void mResetHistory();

// Adds an engine text of `length` characters (at most 512, trailing blanks removed).
void mAddHistoryLine(const char* text, const INT4& length);
