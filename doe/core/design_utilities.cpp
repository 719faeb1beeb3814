#include "doe/core/design_utilities.h"

#include <algorithm>
#include <cctype>
#include <cmath>

INT4 mLetterToFactorIndex(const std::string& text) {
    std::string t;
    for (char c : text)
        if (c != ' ')
            t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (t.empty() || t.size() > 2 || t[0] < 'A' || t[0] > 'Z')
        return 0;
    const INT4 c = t[0];
    if (t.size() == 1)
        return c < 'J' ? c - 64 : c - 65;
    return c < 'J' ? c - 39 : c - 40;
}

std::string mFormatXName(INT4 index) {
    return "X" + std::to_string(index);
}

bool mNeedsQuotes(const std::string& name) {
    if (name.empty())
        return false;
    if (std::isdigit(static_cast<unsigned char>(name[0])) != 0)
        return true;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0)
            return true;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if ((first == 'C' || first == 'K' || first == 'M') && name.size() > 1) {
        for (std::size_t i = 1; i < name.size(); ++i)
            if (std::isdigit(static_cast<unsigned char>(name[i])) == 0)
                return false;
        return true;
    }
    return false;
}

INT4 mFindFreeNameSuffix(const std::string& prefix, INT4 count,
                         const std::function<bool(const std::string&)>& used) {
    constexpr INT4 kGiveUp = 10000;
    INT4 n = 1;
    for (INT4 i = 0; i < count && n < kGiveUp;) {
        if (used(prefix + std::to_string(n + i))) {
            n += i + 1;
            i = 0;
        } else {
            ++i;
        }
    }
    return n;
}

INT4 mFindFreeGap(INT4 count, INT4 limit, bool fromOne, const std::function<bool(INT4)>& inUse) {
    INT4 first = 0, last = 0;
    for (INT4 n = 1; n <= limit; ++n)
        if (inUse(n)) {
            first = first == 0 ? n : first;
            last = n;
        }
    if (last == 0)
        return 0;
    // The first run of at least `count` unused ones that a used one ends.
    INT4 before = -1, previous = fromOne ? 0 : first, run = 0;
    for (INT4 n = fromOne ? 1 : first; n <= last && before < 0; ++n) {
        if (!inUse(n)) {
            ++run;
            continue;
        }
        if (run >= count)
            before = previous;
        previous = n;
        run = 0;
    }
    return count >= limit - 1 - last && before >= 0 ? before : last;
}

INT4 mGetMinimumRuns(INT4 factors, bool plackettBurman) {
    if (plackettBurman)
        return std::max<INT4>(8, factors + 4 - factors % 4);
    for (INT4 i = 2; i <= factors && i <= 7; ++i)
        if ((1 << i) > factors)
            return 1 << i;
    return 0;
}

INT4 mGetResolution(INT4 k, INT4 n) {
    if (k >= 1 && k <= 30 && n == (1 << k))
        return 999;
    if (k >= 1 && k <= 30 && n == (1 << k) / 2)
        return k;
    switch (n) {
    case 8:
        return k >= 5 && k <= 7 ? 3 : 0;
    case 16:
        return k >= 6 && k <= 8 ? 4 : k >= 9 ? 3 : 0;
    case 32:
        return k >= 7 ? 4 : 0;
    case 64:
        return k == 8 ? 5 : k >= 9 ? 4 : 0;
    case 128:
        return k == 9 ? 6 : k == 10 || k == 11 ? 5 : k >= 12 ? 4 : 0;
    default:
        return 0;
    }
}

INT4 mGetLevelCount(const CmDesignBlock& d) {
    if (d.type >= DESIGN_FF_FULL && d.type <= DESIGN_BOX_BEHNKEN)
        return d.centerPoints != 0 ? 3 : 2;
    return d.type == DESIGN_CENTRAL_COMPOSITE ? 5 : 0;
}

INT4 mGetDesignRunCount(const CmDesignBlock& d) {
    const INT4 factors = d.mFactorTotal();
    switch (d.type) {
    case DESIGN_FF_FULL:
    case DESIGN_FF_FRACTIONAL:
    case DESIGN_PLACKETT_BURMAN: {
        INT4 texts = 0;
        for (INT4 i = 0; i < factors && static_cast<std::size_t>(i) < d.factors.size(); ++i)
            texts += d.factors[static_cast<std::size_t>(i)].text ? 1 : 0;
        const INT4 reps = std::max<INT4>(d.replicates, 1);
        const INT4 base = reps * d.baseRuns * (d.foldOver != 0 ? 2 : 1);
        const INT4 centres =
            texts == factors ? 0
                             : static_cast<INT4>(d.centerPoints) * (1 << texts) * std::max<INT4>(d.blocks, 1);
        return base + centres;
    }
    case DESIGN_BOX_BEHNKEN:
        return d.baseRuns + static_cast<INT4>(d.centerPoints) - (d.factorCount < 5 ? 3 : 6);
    case DESIGN_CENTRAL_COMPOSITE: {
        INT4 defaults = 0;
        const INT4 n = d.baseRuns;
        switch (d.factorCount) {
        case 2:
            defaults = n == 13 ? 5 : 6;
            break;
        case 3:
            defaults = 6;
            break;
        case 4:
            defaults = n == 31 ? 7 : 6;
            break;
        case 5:
            defaults = d.halfFraction ? (n == 32 ? 6 : 7) : (n == 52 ? 10 : 12);
            break;
        case 6:
            defaults = d.halfFraction ? (n == 53 ? 9 : 10) : 14;
            break;
        default:
            break;
        }
        return n + static_cast<INT4>(d.centerPoints) + static_cast<INT4>(d.starCenterPoints) - defaults;
    }
    case DESIGN_GENERAL_FULL: {
        INT4 runs = std::max<INT4>(d.replicates, 1);
        for (INT4 i = 0; i < factors && static_cast<std::size_t>(i) < d.factors.size(); ++i)
            runs *= d.factors[static_cast<std::size_t>(i)].levelCount;
        return runs;
    }
    default:
        return static_cast<INT4>(d.runs);
    }
}

double mCodeFactorValue(const CmDesignBlock& d, double x, INT4 i) {
    const CmDesignFactor& p = d.processVariables.at(static_cast<std::size_t>(i));
    const double c = 1.0 - 2.0 * (p.high - x) / (p.high - p.low);
    const double r = std::floor(c + 0.5);
    return std::fabs(c - r) <= 1e-12 ? r : c;
}

double mUncodeFactorValue(const CmDesignBlock& d, double c, INT4 i) {
    const CmDesignFactor& p = d.processVariables.at(static_cast<std::size_t>(i));
    return p.high + (p.high - p.low) * (c - 1.0) / 2.0;
}

double mFactorial(UINT4 n) {
    double f = 1.0;
    for (UINT4 i = 2; i <= n; ++i)
        f *= i;
    return f;
}

bool mIsNearlyEqual(double a, double b) {
    return std::fabs(a - b) <= 1e-5 * std::fabs(a);
}
