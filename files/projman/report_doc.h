// The report pad (Briefolio): one rich-text document into which the user collects output. Its
// contents live in a rich-text control (the one its view shows and edits); they move in and out
// as Rich Text Format: the project part "Report" (the compressed report record, or the plain rich
// text of the older form), the report's own RTF file, appends of session sections and graphs
// through the clipboard, and the title a new project starts with.
#pragma once
#include "base/types.h"
#include "host/win/rich_text.h"

#include <string>

class CmIStream;
class CmGraphDoc;

// The report record's header: four little-endian 32-bit words before the data.
inline constexpr UINT4 kReportHeaderSize = 16;
// Compression level of the record the program writes (0 would store the text plain).
inline constexpr INT4 kReportLevel = 4;
// Prefix of the temporary files a record transfer uses.
inline constexpr const char* kReportTempPrefix = "KSX";

class CmReportDoc {
public:
    // Reads "SaveReportInOldFormat" of the INI section "ProjectManager".
    CmReportDoc();

    // The control that holds the report (its view edits it).
    host::RichTextControl& mControl() { return m_edit; }
    const host::RichTextControl& mControl() const { return m_edit; }
    // The report as Rich Text Format, as the control writes it.
    std::string mGetRtf() const;
    // Replaces the report's contents by rich text (undo is emptied); false (and the report kept)
    // when the text is not rich text.
    bool mSetRtf(const std::string& rtf);
    // True when the report holds anything (the project then saves its part).
    bool mHasText() const { return !m_edit.isEmpty() || m_edit.document().paragraphs.size() > 1; }

    // The report as an RTF file, replacing `path` in one step (the old file stays whole on
    // failure). 1 on success, 0 on failure; `size` (may be null) gets the bytes written.
    INT4 mWriteRtfFile(const std::string& path, UINT4* size);
    // Save and open of the report's own file; true on success. A file that is not rich text
    // is refused and the report kept.
    bool mOnSaveDocument(const std::string& path);
    bool mOnOpenDocument(const std::string& path);

    // The current record form (part type 27): 0 on success, 1 on failure. Reading replaces the
    // report only when the whole record was read and expanded; otherwise the report is kept.
    INT4 mWriteRecord(CmIStream& stream);
    INT4 mReadRecord(CmIStream& stream);
    // The older form (part type 21): the rich text itself, from the stream's first byte. 0 on
    // success. Stream failures of the writer arrive as the stream's exception; the reader
    // returns 1 and keeps the report when the stream does not hold rich text.
    INT4 mWriteRtfStream(CmIStream& stream);
    INT4 mReadRtfStream(CmIStream& stream);

    // Empties the report and writes its title in the session's Title font, centred, over an
    // empty paragraph in the Comment font.
    void mStartNewReport();

    // Appends the session lines `first` to `last` (one section): the section's text, or, for a
    // section that only shows a graph, the graph's picture and two empty lines.
    void mAppendSection(INT4 first, INT4 last);
    // Appends a graph with the text of the session section that made it (`first` its first
    // line; -1: looked up), then the picture and two empty lines.
    void mAppendGraph(CmGraphDoc* graph, INT4 first);
    // Pastes the clipboard: at the end (`atEnd`) or at the selection; with `blankLines` two line
    // ends follow at the end.
    void mPasteAtEnd(bool atEnd, bool blankLines);

    // Writes the report as an RTF file for a word processor and opens it there. The folder is
    // the one used last; the first time (or when that one is not writable) the user chooses the
    // file, starting in the project's folder (else the current one) with the first free name
    // "<project>N.rtf" ("Untitled" without a project name). True when the word processor was
    // started; a cancelled dialog or a failed write (which is told) changes nothing.
    bool mCopyToWordProcessor();

    bool mSaveReportInOldFormat() const { return m_bSaveReportInOldFormat; }
    void mSetSaveReportInOldFormat(bool on) { m_bSaveReportInOldFormat = on; }
    const std::string& mGetWordProcessorDir() const { return m_cmWordProcessorDir; }

    // True when `text` begins (after blanks and line ends) as a rich-text document does.
    static bool mIsRichText(const std::string& text);

private:
    host::RichTextControl m_edit;
    std::string m_cmWordProcessorDir;
    bool m_bSaveReportInOldFormat = false;
};

// Opens a file with the desktop's program for it; true when that was started. The default
// starts "xdg-open" with the path as its one argument.
using ReportShellOpen = bool (*)(const std::string& path);
void mSetReportShellOpen(ReportShellOpen open);
// Opens a file or internet address with the installed opener (the related documents use it too).
bool mShellOpen(const std::string& path);

// Registers "mAppendGraphToReport" (graph document): the graph library's way to append a graph,
// with the session section that made it, to the report.
void mRegisterReportExports();

// The program's one report document, made at first use.
CmReportDoc& mGetReportDoc();
// Drops the report document (engine reset; tests); the next use makes a new, empty one.
void mResetReportDoc();
