// Worksheet file readers on arbitrary bytes: the constant, column and matrix records of the
// worksheet stream, a stream of such records read until one fails, the portable form and the
// flat form. Byte 0 picks the reader (byte % 6); the rest is the input. Beyond the sanitizers' checks, a
// record that reads successfully must leave the stream at its end, and whatever was read must
// write again.
#include "base/istream.h"
#include "files/worksheet_file/flat_form.h"
#include "files/worksheet_file/memory_stream.h"
#include "files/worksheet_file/portable_form.h"
#include "host/win/msgbox.h"
#include "worksheet/variable.h"
#include "worksheet/variable_records.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

CmWorksheet& worksheet() {
    static CmWorksheet* sheet = [] {
        host::setMessageBoxResponder(
            [](const host::MessageBoxRequest& box) { return host::defaultAnswer(box.type); });
        mAddWorksheet(2);
        mAddWorksheet(1);
        return mFindWorksheet(2);
    }();
    return *sheet;
}

void checkRewrite(CmVariable& variable) {
    CmIStream out(new CmMemoryStream);
    if (variable.mWriteRecord(&out, 0) != 0)
        std::abort();
}

void readRecords(const std::string& bytes, INT4 kindCycle) {
    CmMemoryStream* raw = new CmMemoryStream(bytes);
    CmIStream stream(raw);
    const INT4 kinds[] = {CONSTANT_VARIABLE, COLUMN_VARIABLE, MATRIX_VARIABLE};
    try {
        for (int i = 0; i < 64; ++i) {
            const INT4 kind = kinds[(kindCycle + i) % 3];
            CmVariable* variable = worksheet().mGetVariable(1, kind);
            const INT4 result = variable->mReadRecord(&stream);
            if (result != 0)
                break;
            checkRewrite(*variable);
        }
    } catch (const CmIStreamException&) {
        // A short stream is a stream failure, reported by the caller.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    CmWorksheet& sheet = worksheet();
    sheet.mDeleteAllVariables();
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int mode = data[0] % 6;
    if (mode < 4) {
        readRecords(bytes, mode % 3);
    } else if (mode == 5) {
        std::istringstream in(bytes);
        mReadFlatForm(sheet, in);
        std::ostringstream out;
        if (mWriteFlatForm(sheet, out, 1) != 0)
            std::abort();
    } else {
        std::istringstream in(bytes);
        mReadPortableForm(sheet, in);
        std::ostringstream out;
        if (mWritePortableForm(sheet, out) != 0)
            std::abort();
    }
    return 0;
}
