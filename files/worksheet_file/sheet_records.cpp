#include "files/worksheet_file/sheet_records.h"

#include "worksheet/record_io.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr INT4 kExtentSize = 32;
constexpr INT4 kWindowFixedSize = 92;

// True when the variable has a name, description, value order, display format or data.
bool reportsContent(const CmWorksheet& worksheet, INT4 kind, INT4 number) {
    const CmVariable* variable = worksheet.mFindVariable(number, kind);
    return variable != nullptr && variable->mIsInUse();
}

INT4 highestWithContent(const CmWorksheet& worksheet, INT4 kind, INT4 from) {
    for (INT4 n = std::min(from, worksheet.mGetSlotCount(kind)); n >= 1; --n)
        if (reportsContent(worksheet, kind, n))
            return n;
    return 0;
}

INT4 clampColumn(INT4 column) {
    return std::clamp(column, 0, kColumnLimit);
}

} // namespace

// ---- extent ----

host::HRESULT CmWorksheetExtentRecord::mWrite(CmIStream* stream, INT4) {
    if (pcmWorksheet == nullptr)
        return 1;
    i4LastColumn = highestWithContent(*pcmWorksheet, COLUMN_VARIABLE, kColumnLimit);
    if (bRelease12 && i4LastColumn > 1000) {
        i4LastColumn = highestWithContent(*pcmWorksheet, COLUMN_VARIABLE, 1000);
        if (i4LastColumn == 0)
            i4LastColumn = 1000;
    }
    // The longest column, counted from the columns themselves: the worksheet's own figure is
    // only kept up to date while it is current.
    i4Rows = 0;
    for (INT4 n = 1; n <= pcmWorksheet->mGetSlotCount(COLUMN_VARIABLE); ++n)
        if (const CmVariable* column = pcmWorksheet->mFindVariable(n, COLUMN_VARIABLE))
            i4Rows = std::max(i4Rows, column->cmVarData.mGetRowCt());
    const int64_t cells = static_cast<int64_t>(i4Rows) * i4LastColumn;
    i4Cells = static_cast<INT4>(std::min<int64_t>(cells, INT32_MAX));
    i4LastConstant = highestWithContent(*pcmWorksheet, CONSTANT_VARIABLE, kConstantLimit);
    i4LastMatrix = highestWithContent(*pcmWorksheet, MATRIX_VARIABLE, kMatrixLimit);
    i4ObjectSize = kExtentSize;
    i4HeaderSize = kRecordFrameSize;
    mWriteFrame(stream);
    for (INT4 value : {i4LastColumn, i4Rows, i4Cells, i4LastConstant, i4LastMatrix})
        wsrec::putI4(stream, value);
    return 0;
}

host::HRESULT CmWorksheetExtentRecord::mRead(CmIStream* stream, INT4) {
    if (mReadFrame(stream) != 0)
        return 1;
    CmRecordReader reader(stream, kRecordFrameSize, i4ObjectSize);
    i4LastColumn = reader.mI4();
    i4Rows = reader.mI4();
    i4Cells = reader.mI4();
    i4LastConstant = reader.mI4();
    i4LastMatrix = reader.mI4();
    if (reader.mFailed())
        return 1;
    mSkipToEnd(stream);
    return 0;
}

// ---- description ----

host::HRESULT CmWorksheetDescriptionRecord::mWrite(CmIStream* stream, INT4) {
    if (pcmWorksheet == nullptr)
        return 1;
    const CmString* texts[] = {&pcmWorksheet->mGetTitle(), &pcmWorksheet->mGetCreator(),
                               &pcmWorksheet->mGetDates(), &pcmWorksheet->mGetComments()};
    int64_t size = kRecordFrameSize + 16;
    for (const CmString* text : texts)
        size += text->GetLength();
    if (size > INT32_MAX)
        return host::STG_E_MEDIUMFULL;
    i4ObjectSize = static_cast<INT4>(size);
    i4HeaderSize = kRecordFrameSize;
    mWriteFrame(stream);
    for (const CmString* text : texts)
        wsrec::putCountedText(stream, *text);
    return 0;
}

host::HRESULT CmWorksheetDescriptionRecord::readTexts(CmIStream* stream, std::array<CmString, 4>& texts) {
    if (mReadFrame(stream) != 0)
        return 1;
    CmRecordReader reader(stream, kRecordFrameSize, i4ObjectSize);
    for (CmString& text : texts)
        text = reader.mCountedText();
    if (reader.mFailed())
        return 1;
    mSkipToEnd(stream);
    return 0;
}

host::HRESULT CmWorksheetDescriptionRecord::mRead(CmIStream* stream, INT4) {
    std::array<CmString, 4> texts;
    const host::HRESULT result = readTexts(stream, texts);
    if (result != 0 || pcmWorksheet == nullptr)
        return result;
    pcmWorksheet->mSetTitle(texts[0], false);
    pcmWorksheet->mSetCreator(texts[1].c_str());
    pcmWorksheet->mSetDates(texts[2].c_str());
    pcmWorksheet->mSetComments(texts[3].c_str());
    return 0;
}

host::HRESULT CmWorksheetDescriptionRecord::mReadDescriptionOnly(CmIStream* stream,
                                                                 CmFileDescription& description) {
    std::array<CmString, 4> texts;
    const host::HRESULT result = readTexts(stream, texts);
    if (result == 0) {
        description.sCreator = texts[1];
        description.sDates = texts[2];
        description.sComments = texts[3];
    }
    return result;
}

// ---- data window settings ----

host::HRESULT CmWorksheetWindowRecord::mWrite(CmIStream* stream, INT4) {
    if (pcmWorksheet == nullptr)
        return 1;
    const CmDataWindowSettings& s = pcmWorksheet->mGetWindowSettings();
    const double width = s.dStandardWidth;
    const int64_t size = kWindowFixedSize + 12 + int64_t{s.sDataFont.GetLength()} + s.sLabelFont.GetLength() +
                         s.sMissingText.GetLength();
    if (size > INT32_MAX)
        return host::STG_E_MEDIUMFULL;
    i4ObjectSize = static_cast<INT4>(size);
    i4HeaderSize = kRecordFrameSize;
    mWriteFrame(stream);
    wsrec::putBool4(stream, true);
    wsrec::putBool4(stream, s.bEntryDown);
    wsrec::putBool4(stream, s.bWindowFlag);
    for (INT4 value : {s.i4CurrentColumn, s.i4CurrentRow, s.i4FirstColumn, s.i4FirstRow,
                       static_cast<INT4>(std::lround(width)), s.i4DataFontStyle, s.i4LabelFontStyle,
                       s.i4DataFontSize, s.i4LabelFontSize})
        wsrec::putI4(stream, value);
    wsrec::putCountedText(stream, s.sDataFont);
    wsrec::putCountedText(stream, s.sLabelFont);
    wsrec::putCountedText(stream, s.sMissingText);
    wsrec::putI4(stream, s.i4NameJustification);
    for (bool flag : {s.bPrintColumnLabels, s.bPrintRowLabels, s.bPrintColumnNames, s.bPrintGridLines})
        wsrec::putBool4(stream, flag);
    wsrec::putF8(stream, width);
    wsrec::putBool4(stream, s.bUseAllColumns);
    return 0;
}

host::HRESULT CmWorksheetWindowRecord::mRead(CmIStream* stream, INT4) {
    if (mReadFrame(stream) != 0)
        return 1;
    CmRecordReader reader(stream, kRecordFrameSize, i4ObjectSize);
    CmDataWindowSettings s =
        pcmWorksheet != nullptr ? pcmWorksheet->mGetWindowSettings() : CmDataWindowSettings{};
    reader.mBool4(); // reserved
    s.bEntryDown = reader.mBool4();
    s.bWindowFlag = reader.mBool4();
    s.i4CurrentColumn = clampColumn(reader.mI4());
    s.i4CurrentRow = std::max(reader.mI4(), 0);
    s.i4FirstColumn = clampColumn(reader.mI4());
    s.i4FirstRow = std::max(reader.mI4(), 0);
    const INT4 integerWidth = reader.mI4();
    s.i4DataFontStyle = reader.mI4();
    s.i4LabelFontStyle = reader.mI4();
    s.i4DataFontSize = reader.mI4();
    s.i4LabelFontSize = reader.mI4();
    s.sDataFont = reader.mCountedText();
    s.sLabelFont = reader.mCountedText();
    s.sMissingText = reader.mCountedText();
    s.i4NameJustification = std::clamp(reader.mI4(), 0, 3);
    s.bPrintColumnLabels = reader.mBool4();
    s.bPrintRowLabels = reader.mBool4();
    s.bPrintColumnNames = reader.mBool4();
    s.bPrintGridLines = reader.mBool4();
    if (reader.mFailed())
        return 1;
    const int64_t texts =
        int64_t{s.sDataFont.GetLength()} + s.sLabelFont.GetLength() + s.sMissingText.GetLength();
    double width = integerWidth;
    if (i4ObjectSize - texts > kWindowFixedSize) {
        width = reader.mF8();
        if (reader.mGetRemaining() >= 4)
            s.bUseAllColumns = reader.mBool4();
        if (reader.mFailed())
            return 1;
    }
    // The file's width is this worksheet's own; the preference of new worksheets stays.
    if (std::isfinite(width) && width >= 0.25 && width <= 255)
        s.dStandardWidth = width;
    if (pcmWorksheet != nullptr)
        pcmWorksheet->mGetWindowSettings() = s;
    mSkipToEnd(stream);
    return 0;
}

// ---- DDE link ----

host::HRESULT CmLinkRecord::mWrite(CmIStream* stream, INT4) {
    if (pcmWorksheet == nullptr)
        return 1;
    i4ObjectSize = kRecordFrameSize + kLinkRecordSize;
    i4HeaderSize = kRecordFrameSize;
    mWriteFrame(stream);
    wsrec::putBytes(stream, abLink.data(), abLink.size());
    return 0;
}

host::HRESULT CmLinkRecord::mRead(CmIStream* stream, INT4) {
    if (mReadFrame(stream) != 0)
        return 1;
    abLink.fill(0);
    CmRecordReader reader(stream, kRecordFrameSize, i4ObjectSize);
    if (!reader.mBytes(abLink.data(), std::min(kLinkRecordSize, reader.mGetRemaining())))
        return 1;
    mSkipToEnd(stream);
    return 0;
}

CmString CmLinkRecord::mGetLinkTitle(const uint8_t* record) {
    const char* title = reinterpret_cast<const char*>(record + kLinkTitleOffset);
    const size_t room = kLinkRecordSize - kLinkTitleOffset;
    return CmString(std::string(title, strnlen(title, room)));
}
