#include "doe/design_block.h"

#include <cstring>

bool mDecodeWorksheetDesign(const CmDOEObj& doe, CmDesignBlock& out) {
    out = CmDesignBlock{};
    if (doe.designBlock.size() < CmDOEObj::kDesignTypeOffset + 4u)
        return false;
    out.custom = doe.mHasCustomDesign();
    uint32_t type = 0;
    for (int i = 3; i >= 0; --i)
        type = (type << 8) | doe.designBlock[static_cast<std::size_t>(CmDOEObj::kDesignTypeOffset + i)];
    out.type = static_cast<INT4>(type);
    out.present = true;
    return true;
}

bool mDecodeTaguchiDesign(const CmDOEObj& doe, CmTaguchiBlock& out) {
    out = CmTaguchiBlock{};
    out.present = doe.mHasTaguchiDesign();
    return out.present;
}

std::string mGetFactorLetter(INT4 i) {
    static const char kLetters[] = "ABCDEFGHJKLMNOPQRSTUVWXYZ"; // no I: it reads as a 1
    constexpr INT4 n = 25;
    if (i < 0)
        return std::string();
    std::string out;
    if (i >= n)
        out += kLetters[(i / n - 1) % n];
    out += kLetters[i % n];
    return out;
}
