#include "services/io_error.h"

#include "services/output_line.h"

#include <cstring>
#include <string>

void mReportIoError(const INT4& status, const INT4& kind) {
    (void)kind;
    mLineEndAsError();
    const std::string text = std::string("File error: ") + std::strerror(status);
    mPutErrorLine(static_cast<INT4>(text.size()), text); // raises the error state
}
