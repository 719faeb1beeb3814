#include "session/output_functions.h"

#include "base/assert.h"
#include "host/exports/exports.h"
#include "host/resource/strings.h"
#include "services/engine_support.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/session_link.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The characters of a zero-terminated text among its first `count` (never past the end); a
// count beyond the text is a caller's fault and is reported.
std::string_view checkedText(const char* text, INT4 count) {
    if (text == nullptr || count <= 0)
        return {};
    const size_t length = strnlen(text, static_cast<size_t>(count));
    if (length < static_cast<size_t>(count))
        mAssert("fiCount <= fiLength", "StreamC", __LINE__);
    return {text, length};
}

std::string_view wholeText(const char* text) {
    return text != nullptr ? std::string_view(text) : std::string_view();
}

} // namespace

void mLineInit() {
    mLineReset();
}
void mLineClear() {
    mLineClearBuffer();
}
void mPutLine() {
    mLineEnd();
}
void mPutLineAsError() {
    mLineEndAsError();
}

void mPutStringAndLine(const char* text) {
    mSessionLink().goToEnd();
    mPutCString(wholeText(text));
    mLineEnd();
}

void mPutTextString(const char* text) {
    mPutCString(wholeText(text));
}

void mPutCmString(const CmString& text) {
    mPutCString(text.str());
}

void mPutNString(const char* text, INT4 count) {
    mPutCString(checkedText(text, count));
}

void mPutTrimString(const char* text, INT4 count) {
    const std::string_view part = checkedText(text, count);
    mLinePutTrimmed(part, static_cast<INT4>(part.size()));
}

void mPutIDString(UINT4 id) {
    mPutResourceString(id & 0xFFFFu);
}

void mPutFileName(const char* text) {
    mLinePutFileName(wholeText(text));
}

void mPutSpace(INT4 n) {
    mLineSkip(n);
}
void mSetPutBufferPointer(INT4 n) {
    mLineSetPosition(n);
}
bool mLineCheck(INT4 n) {
    return mLineHasRoom(n);
}
INT4 mGetOutputWidth() {
    return g_OutputState.iOutputWidth;
}
void mPutListSeparator() {
    mLinePutListSeparator();
}

void mFPutData(double value, INT4 width, INT4 decimals) {
    mLinePutFixed(value, width, decimals);
}
void mNPutData(double value, INT4 width, INT4 decimals) {
    mLinePutNonzero(value, width, decimals);
}
void mGPutData(double value, INT4 width, INT4 digits) {
    mLinePutGeneral(value, width, digits);
}
void mGIPutData(double value, INT4 width, INT4 digits) {
    mLinePutGeneralOrInteger(value, width, digits);
}
void mEPutData(double value, INT4 width, INT4 digits) {
    mLinePutExponent(value, width, digits);
}
void mPutInteger(INT4 value, INT4 width) {
    mLinePutInteger(value, width);
}
void mPutDataUsingGranularity(double value, INT4 maxWidth, INT4 digits) {
    mLinePutFitted(value, maxWidth, digits);
}

void mFormatNumber(double value, INT4 digits, INT4* integerDigits, INT4* decimals) {
    INT4 i = 1, d = 0;
    mFormatNumberEngine(value, digits, i, d);
    if (integerDigits != nullptr)
        *integerDigits = i;
    if (decimals != nullptr)
        *decimals = d;
}

void mFOutData(double value, INT4 width, INT4 decimals, char* buffer) {
    if (buffer == nullptr)
        return;
    const INT4 w = std::max(width, 0);
    std::string field(static_cast<size_t>(w), ' ');
    mLinePutFormatted(value, width, decimals, field.data());
    std::memcpy(buffer, field.data(), field.size());
    buffer[w] = '\0';
}

void mFormatArray(const double* values, INT4 count, INT4 digits, INT4 maxDecimals, INT4 maxWidth, INT4* width,
                  INT4* decimals) {
    double largest = 0.0;
    for (INT4 i = 0; values != nullptr && i < count; ++i)
        if (values[i] < kMissingValue)
            largest = std::max(largest, std::fabs(values[i]));
    INT4 w = 0, d = 0;
    mArrayFormat(values, values != nullptr ? count : 0, largest, digits, maxDecimals, maxWidth, w, d);
    if (width != nullptr)
        *width = w;
    if (decimals != nullptr)
        *decimals = d;
}

void mPutVarLabel(INT4 kind, INT4 number, INT4 reserved, INT4 width, INT4 flags) {
    mLinePutVarName(kind, number, reserved, width, flags);
}

void mPutWorkVarLabel(CmVariableId id, INT4 width, INT4 flags) {
    mPutVarLabel(id.mGeteVariable(), id.mGetNumber(), 0, width, flags);
}

void mPutPages(INT4 n) {
    mLinePageControl(n);
}

void mWritePutBuffer(INT4 unit, INT4 clearFlag, INT4 lineCount) {
    mLineWrite(unit, clearFlag, lineCount);
}

void mPutErrMsg(const char* text) {
    const std::string_view whole = wholeText(text);
    mPutErrorLine(static_cast<INT4>(std::min<size_t>(whole.size(), kOutputLineColumns)), whole);
}

void mPutAssertion(const char* fileName, INT4 line) {
    std::string module = "UNKNOWN";
    if (fileName != nullptr && fileName[0] != '\0') {
        const std::string_view name(fileName);
        // The source file's name without its folders (either separator).
        const size_t slash = name.find_last_of("\\/");
        module = std::string(slash == std::string_view::npos ? name : name.substr(slash + 1)).substr(0, 8);
    }
    module.resize(8, ' ');
    char label[16];
    if (line > 0 && line < 1000000)
        std::snprintf(label, sizeof label, "%-6d", static_cast<int>(line));
    else
        std::strcpy(label, "??????");
    mPutInternalError(module, label);
}

void mPutImportant() {
    mImportantOutput();
}

void mReadyOutput() {
    mSessionLink().echoPendingCommand();
}

void mSetOutputTitle(const char* text) {
    mSetOutputTitleText(wholeText(text).substr(0, 80));
}

void mPutCString(std::string_view text) {
    mLinePutText(text);
}

void mPutResourceString(UINT4 id) {
    CmString text;
    if (text.mLoadString(static_cast<int>(id)))
        mPutCmString(text);
}

void mPutErrMsgId(UINT4 id) {
    std::string text;
    host::loadString(id, text);
    mPutErrorLine(static_cast<INT4>(std::min<size_t>(text.size(), kOutputLineColumns)), text);
}

void mPutErrMsgIdByRef(const INT4& id) {
    mPutErrMsgId(static_cast<UINT4>(id));
}

void mReadyOutputWithKind(INT4 kind) {
    mSessionLink().setOutputSectionKind(kind);
    mSessionLink().echoPendingCommand();
}

void mFormatFixedToCString(double value, INT4 width, INT4 decimals, std::string& out) {
    const INT4 w = std::max(width, 0);
    std::string buffer(static_cast<size_t>(w) + 1, '\0');
    mFOutData(value, width, decimals, buffer.data());
    out.assign(buffer.data(), static_cast<size_t>(w));
}

void mFormatArrayVector(const std::vector<double>& values, INT4 digits, INT4 maxDecimals, INT4 maxWidth,
                        INT4& width, INT4& decimals) {
    mFormatArray(values.data(), static_cast<INT4>(values.size()), digits, maxDecimals, maxWidth, &width,
                 &decimals);
}

INT4 mDecimalsForRange(const std::vector<double>& values, INT4 smallestDigits, INT4 largestDigits,
                       INT4 maximum, INT4 startIndex, INT4 count) {
    const size_t size = values.size();
    const size_t start = std::min(static_cast<size_t>(std::max(startIndex, 0)), size);
    size_t end = count == 0 ? size : start + static_cast<size_t>(std::max(count, 0));
    if (end > size) {
        mAssert("i4StartIndex+i4NumToProcess <= rvdCol.size()", "StreamC", __LINE__);
        end = size;
    }
    double smallest = 1E20;
    double largest = -1E20;
    for (size_t i = start; i < end; ++i) {
        smallest = std::min(smallest, values[i]);
        largest = std::max(largest, values[i]);
    }
    INT4 integerDigits = 1, largestDecimals = 0, smallestDecimals = 0;
    mFormatNumberEngine(largest, largestDigits, integerDigits, largestDecimals);
    mFormatNumberEngine(smallest, smallestDigits, integerDigits, smallestDecimals);
    return std::min({largestDecimals, smallestDecimals, maximum});
}

void mRegisterOutputExports() {
    struct Entry {
        const char* name;
        host::ExportedFunction fn;
    };
    const auto as = [](auto fn) { return reinterpret_cast<host::ExportedFunction>(fn); };
    const Entry entries[] = {
        {"mLineInit", as(&mLineInit)},
        {"mLineClear", as(&mLineClear)},
        {"mPutLine", as(&mPutLine)},
        {"mPutLineAsError", as(&mPutLineAsError)},
        {"mPutStringAndLine", as(&mPutStringAndLine)},
        {"mPutTextString", as(&mPutTextString)},
        {"mPutCmString", as(&mPutCmString)},
        {"mPutNString", as(&mPutNString)},
        {"mPutTrimString", as(&mPutTrimString)},
        {"mPutIDString", as(&mPutIDString)},
        {"mPutFileName", as(&mPutFileName)},
        {"mPutSpace", as(&mPutSpace)},
        {"mSetPutBufferPointer", as(&mSetPutBufferPointer)},
        {"mLineCheck", as(&mLineCheck)},
        {"mGetOutputWidth", as(&mGetOutputWidth)},
        {"mPutListSeparator", as(&mPutListSeparator)},
        {"mFPutData", as(&mFPutData)},
        {"mGPutData", as(&mGPutData)},
        {"mGIPutData", as(&mGIPutData)},
        {"mEPutData", as(&mEPutData)},
        {"mPutInteger", as(&mPutInteger)},
        {"mPutDataUsingGranularity", as(&mPutDataUsingGranularity)},
        {"mFormatNumber", as(&mFormatNumber)},
        {"mFOutData", as(&mFOutData)},
        {"mFormatArray", as(&mFormatArray)},
        {"mPutVarLabel", as(&mPutVarLabel)},
        {"mPutWorkVarLabel", as(&mPutWorkVarLabel)},
        {"mPutPages", as(&mPutPages)},
        {"mWritePutBuffer", as(&mWritePutBuffer)},
        {"mPutErrMsg", as(&mPutErrMsg)},
        {"mPutAssertion", as(&mPutAssertion)},
        {"mPutImportant", as(&mPutImportant)},
        {"mReadyOutput", as(&mReadyOutput)},
        {"mSetOutputTitle", as(&mSetOutputTitle)},
        {"mResetIERROR", as(&mResetIERROR)},
    };
    for (const Entry& entry : entries)
        host::registerExport(entry.name, entry.fn);
}
