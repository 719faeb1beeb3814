// Feeds arbitrary bytes to the rich-text control's RTF reader (reports of projects and report
// files come from outside). What is read must write RTF that reads back to the same document,
// and the control must take it and edit it without fault.
#include "host/win/rich_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::RichDocument doc;
    if (!host::readRichTextRtf(text, doc))
        return 0;
    const std::string written = host::writeRichTextRtf(doc);
    host::RichDocument again;
    if (!host::readRichTextRtf(written, again) || !(again == doc))
        std::abort();
    host::RichTextControl control;
    control.setDocument(doc);
    control.setSelection(size % (control.length() + 1), control.length());
    control.toggleSelectionEffect(host::RCF_BOLD);
    control.replaceSelection("x\r\ny");
    control.undo();
    control.undo();
    if (!(control.document() == again))
        std::abort();
    return 0;
}
