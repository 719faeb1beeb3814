#include "services/text_compare.h"

#include "base/engine_text.h"

#include <algorithm>

namespace {

INT4 trimmed(const char* text, INT4 length) {
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\0'))
        --length;
    return length;
}

// Rank of a character in the case-sensitive order: its upper-case form first, and among the
// two forms of a letter the lower-case one first.
int caseRank(char c) {
    const int base = static_cast<unsigned char>(mToUpper(c)) * 2;
    return mIsCharUpper(c) ? base + 1 : base;
}

} // namespace

INT4 mCompareTexts(const char* a, const INT4& lengthA, const char* b, const INT4& lengthB) {
    const INT4 la = trimmed(a, lengthA), lb = trimmed(b, lengthB);
    const INT4 n = std::min(la, lb);
    for (INT4 i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(mToUpper(a[i]));
        const auto y = static_cast<unsigned char>(mToUpper(b[i]));
        if (x != y)
            return x < y ? -2 : 2;
    }
    if (la != lb)
        return la < lb ? -2 : 2;
    for (INT4 i = 0; i < n; ++i) {
        const int x = caseRank(a[i]), y = caseRank(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
