// The report pad (Briefolio): one rich-text document into which the user collects output, kept
// as Rich Text Format. It moves in and out as the project part "Report" (the compressed report
// record, or the plain rich text of the older form), as the report's own RTF file, and is
// emptied with a title when a new project starts.
#pragma once
#include "base/types.h"

#include <string>

class CmIStream;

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

    // The report's rich text; empty for a report that was never given any.
    const std::string& mGetRtf() const { return m_rtf; }
    // Replaces the report's contents; false (and the report kept) when the text is not rich text.
    bool mSetRtf(std::string rtf);
    // True when the report holds anything (the project then saves its part).
    bool mHasText() const { return !m_rtf.empty(); }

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

    bool mSaveReportInOldFormat() const { return m_bSaveReportInOldFormat; }
    void mSetSaveReportInOldFormat(bool on) { m_bSaveReportInOldFormat = on; }
    const std::string& mGetWordProcessorDir() const { return m_cmWordProcessorDir; }

    // True when `text` begins (after blanks and line ends) as a rich-text document does.
    static bool mIsRichText(const std::string& text);

private:
    std::string m_rtf;
    std::string m_cmWordProcessorDir;
    bool m_bSaveReportInOldFormat = false;
};

// The program's one report document, made at first use.
CmReportDoc& mGetReportDoc();
// Drops the report document (engine reset; tests); the next use makes a new, empty one.
void mResetReportDoc();
