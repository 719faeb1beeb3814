// The CmString form of the message box.
#include "base/assert.h"
#include "base/cmstring.h"

int mMessageBox(const CmString& text, const CmString& caption, unsigned type) {
    return mMessageBox(text.mGet(), caption.mGet(), type);
}
