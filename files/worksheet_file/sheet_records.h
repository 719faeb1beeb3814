// The records of a worksheet stream that describe the worksheet as a whole: the extent (type 5:
// how far its data reaches), the description (type 6: title, Creator, Date(s), Comments), the
// data window settings (type 7) and one record per DDE link (type 18: the link manager's
// 2092-byte record, carried unchanged).
#pragma once
#include "base/cmstring.h"
#include "dde/dde_links.h"
#include "worksheet/worksheet_record.h"

#include <algorithm>
#include <array>
#include <cstdint>

enum : INT4 { WREC_EXTENT = 5, WREC_DESCRIPTION = 6, WREC_WINDOW = 7, WREC_LINK = 18 };

class CmWorksheetExtentRecord : public CmWorksheetRecord {
public:
    CmWorksheetExtentRecord() : CmWorksheetRecord(WREC_EXTENT) {}
    // Takes the five values from the worksheet (the highest column capped at 1000 in the
    // previous release's form) and writes them.
    host::HRESULT mWrite(CmIStream* stream, INT4 argument) override;
    // Reads the five values; they are not applied to the worksheet.
    host::HRESULT mRead(CmIStream* stream, INT4 argument) override;
    void mSetRelease12(bool release12) { bRelease12 = release12; }

    INT4 i4LastColumn = 0;
    INT4 i4Rows = 0;
    INT4 i4Cells = 0;
    INT4 i4LastConstant = 0;
    INT4 i4LastMatrix = 0;

private:
    bool bRelease12 = false;
};

// The description texts of a worksheet file.
struct CmFileDescription {
    CmString sCreator;
    CmString sDates;
    CmString sComments;
};

class CmWorksheetDescriptionRecord : public CmWorksheetRecord {
public:
    CmWorksheetDescriptionRecord() : CmWorksheetRecord(WREC_DESCRIPTION) {}
    host::HRESULT mWrite(CmIStream* stream, INT4 argument) override;
    // Sets the worksheet's title (made unique among the open worksheets) and descriptions.
    host::HRESULT mRead(CmIStream* stream, INT4 argument) override;
    // Reads the texts into `description` without touching any worksheet; the title is dropped.
    host::HRESULT mReadDescriptionOnly(CmIStream* stream, CmFileDescription& description);

private:
    host::HRESULT readTexts(CmIStream* stream, std::array<CmString, 4>& texts);
};

class CmWorksheetWindowRecord : public CmWorksheetRecord {
public:
    CmWorksheetWindowRecord() : CmWorksheetRecord(WREC_WINDOW) {}
    // Writes the worksheet's data window settings and the standard column width.
    host::HRESULT mWrite(CmIStream* stream, INT4 argument) override;
    // Reads them back: the worksheet takes the settings, the program the standard width.
    host::HRESULT mRead(CmIStream* stream, INT4 argument) override;
};

class CmLinkRecord : public CmWorksheetRecord {
public:
    CmLinkRecord() : CmWorksheetRecord(WREC_LINK) { abLink.fill(0); }
    // Writes the link record given by mSetLink.
    host::HRESULT mWrite(CmIStream* stream, INT4 argument) override;
    // Reads up to 2092 bytes of link record (the rest of a longer record is skipped, a shorter one
    // is zero-completed). The record is only kept: reading never opens a link.
    host::HRESULT mRead(CmIStream* stream, INT4 argument) override;
    void mSetLink(const uint8_t* record) { std::copy_n(record, kLinkRecordSize, abLink.begin()); }
    const std::array<uint8_t, kLinkRecordSize>& mGetLink() const { return abLink; }
    // The owning worksheet's title stored in a link record.
    static CmString mGetLinkTitle(const uint8_t* record);

private:
    std::array<uint8_t, kLinkRecordSize> abLink;
};
