#include "doe/core/design_terms.h"

#include "base/missing_value.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_utilities.h"

#include <algorithm>
#include <cstdlib>

std::vector<INT4> mTermCodeFactors(INT4 code) {
    std::vector<INT4> out;
    const bool negative = code < 0;
    const std::string digits = std::to_string(negative ? -static_cast<int64_t>(code) : code);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const bool joins = digits[i] == '1' && (negative || i > 0) && i + 1 < digits.size();
        if (joins) {
            out.push_back(10 + (digits[i + 1] - '0'));
            ++i;
        } else {
            out.push_back(digits[i] - '0');
        }
    }
    return out;
}

std::string mCodeToLetters(INT4 code, INT4 factorTotal) {
    std::string out;
    for (INT4 f : mTermCodeFactors(code)) {
        if (!out.empty() && factorTotal >= 26)
            out += '*';
        out += mGetFactorLetter(f - 1);
    }
    return out;
}

namespace {

std::string product(const CmDesignBlock& d, const std::vector<INT4>& factors) {
    std::string out;
    const INT4 first = mDesignFirstFactorColumn(d);
    for (INT4 f : factors) {
        if (!out.empty())
            out += '*';
        const std::size_t k = static_cast<std::size_t>(f - 1);
        out +=
            "C" + std::to_string(k < d.customFactorColumns.size() ? d.customFactorColumns[k] : first + f - 1);
    }
    return out;
}

} // namespace

std::string mCodeToColumnProduct(const CmDesignBlock& d, INT4 code) {
    return product(d, mTermCodeFactors(code));
}

std::string mTermNameToColumnProduct(const CmDesignBlock& d, const std::string& name) {
    std::vector<INT4> factors;
    if (name.find('*') != std::string::npos) {
        std::size_t at = 0;
        while (at <= name.size()) {
            const std::size_t end = std::min(name.find('*', at), name.size());
            factors.push_back(mLetterToFactorIndex(name.substr(at, end - at)));
            at = end + 1;
        }
    } else {
        for (char c : name)
            factors.push_back(mLetterToFactorIndex(std::string(1, c)));
    }
    return product(d, factors);
}

DesignTerms mBuildDefaultTerms(const CmDesignBlock& d) {
    DesignTerms t;
    const INT4 n = d.mFactorTotal();
    if (d.type == DESIGN_FF_FULL) {
        const INT4 order = n <= 7 ? n : n == 8 ? 3 : n <= 15 ? 2 : 1;
        std::vector<std::string> names;
        for (INT4 f = 0; f < n; ++f) {
            const std::string letter = mGetFactorLetter(f);
            const std::size_t before = names.size();
            names.push_back(letter);
            for (std::size_t i = 0; i < before && names.size() < 255; ++i)
                if (static_cast<INT4>(names[i].size()) < order)
                    names.push_back(names[i] + letter);
            if (names.size() > 255)
                names.resize(255);
        }
        if (order > 1)
            std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
                return a.size() != b.size() ? a.size() < b.size() : a[0] < b[0];
            });
        t.names = names;
        return t;
    }
    for (INT4 f = 1; f <= n; ++f)
        t.codes.push_back(f <= 9 ? f : -f);
    if (d.type == DESIGN_BOX_BEHNKEN || d.type == DESIGN_CENTRAL_COMPOSITE) {
        for (INT4 f = 1; f <= n; ++f)
            t.codes.push_back(std::atoi((std::to_string(f) + std::to_string(f)).c_str()));
        for (INT4 a = 1; a <= n; ++a)
            for (INT4 b = a + 1; b <= n; ++b)
                t.codes.push_back(std::atoi((std::to_string(a) + std::to_string(b)).c_str()));
    }
    for (INT4 code : t.codes)
        t.names.push_back(mCodeToLetters(code, n));
    return t;
}

DesignTerms mBuildGeneralFactorialTerms(const CmDesignBlock& d) {
    DesignTerms t;
    for (INT4 f = 1; f <= d.factorCount; ++f) {
        t.codes.push_back(f <= 9 ? f : -f);
        t.names.push_back(mCodeToLetters(t.codes.back(), d.factorCount));
    }
    return t;
}

void mAppendTermText(std::string& text, const CmDesignBlock& d, const DesignTerms& terms,
                     const std::vector<bool>& included) {
    const bool byName = terms.codes.empty() || d.type == DESIGN_FF_FULL || d.type == DESIGN_FF_FRACTIONAL ||
                        d.type == DESIGN_PLACKETT_BURMAN || d.type == DESIGN_GENERAL_FULL;
    const std::size_t count = std::max(terms.codes.size(), terms.names.size());
    std::vector<std::string> products;
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= included.size() || !included[i])
            continue;
        products.push_back(byName && i < terms.names.size() ? mTermNameToColumnProduct(d, terms.names[i])
                                                            : mCodeToColumnProduct(d, terms.codes[i]));
    }
    mAppendProductList(text, products);
}

void mAppendProductList(std::string& text, const std::vector<std::string>& products) {
    const auto lastEnd = text.rfind('\n');
    std::size_t length = lastEnd == std::string::npos ? text.size() : text.size() - lastEnd - 1;
    for (const std::string& p : products) {
        if (length + p.size() > 80) {
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            text += " &\n";
            length = 0;
        }
        text += p + " ";
        length += p.size() + 1;
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    text += ";\n";
}

namespace {

std::vector<std::string> levelItems(const std::string& list, bool commaEnds) {
    std::vector<std::string> out;
    std::size_t at = 0;
    const std::size_t n = list.size();
    auto separator = [commaEnds](char c) { return c == ' ' || (commaEnds && c == ','); };
    while (at < n) {
        while (at < n && separator(list[at]))
            ++at;
        if (at >= n)
            break;
        if (list[at] == '"') {
            const auto close = list.find('"', at + 1);
            const std::size_t end = close == std::string::npos ? n : close;
            out.push_back(list.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            std::size_t end = at;
            while (end < n && !separator(list[end]))
                ++end;
            out.push_back(list.substr(at, end - at));
            at = end;
        }
    }
    return out;
}

} // namespace

std::vector<double> mParseLevelNumbers(const std::string& list) {
    std::vector<double> out;
    for (const std::string& item : levelItems(list, true))
        out.push_back(item == "*" ? kMissingValue : std::strtod(item.c_str(), nullptr));
    return out;
}

std::vector<std::string> mParseLevelWords(const std::string& list) {
    return levelItems(list, true);
}
