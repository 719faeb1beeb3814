// Term codes, their letters and columns, default term lists and level lists.
#include "base/missing_value.h"
#include "doe/core/design_terms.h"

#include <gtest/gtest.h>

namespace {

CmDesignBlock design(INT4 type, INT4 factors) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = type;
    d.factorCount = static_cast<UINT2>(factors);
    d.version = "DOE_VERSION_3";
    return d;
}

TEST(DesignTermsTest, CodesToLetters) {
    EXPECT_EQ(mCodeToLetters(12), "AB");
    EXPECT_EQ(mCodeToLetters(123), "ABC");
    EXPECT_EQ(mCodeToLetters(-10), "K");
    EXPECT_EQ(mCodeToLetters(110), "AK");
    EXPECT_EQ(mCodeToLetters(11), "AA");
    EXPECT_EQ(mCodeToLetters(-1011), "KL"); // the term code FFDesign gives KL
    EXPECT_EQ(mCodeToLetters(29), "BJ");
    EXPECT_EQ(mCodeToLetters(-12), "M");
}

TEST(DesignTermsTest, DefaultTermLists) {
    EXPECT_EQ(mBuildDefaultTerms(design(DESIGN_FF_FULL, 3)).names,
              (std::vector<std::string>{"A", "B", "C", "AB", "AC", "BC", "ABC"}));
    EXPECT_EQ(mBuildDefaultTerms(design(DESIGN_FF_FULL, 9)).names.size(), 45u);
    const DesignTerms ccd = mBuildDefaultTerms(design(DESIGN_CENTRAL_COMPOSITE, 3));
    EXPECT_EQ(ccd.codes, (std::vector<INT4>{1, 2, 3, 11, 22, 33, 12, 13, 23}));
    EXPECT_EQ(ccd.names, (std::vector<std::string>{"A", "B", "C", "AA", "BB", "CC", "AB", "AC", "BC"}));
    EXPECT_EQ(mBuildDefaultTerms(design(DESIGN_PLACKETT_BURMAN, 11)).codes.back(), -11);
}

TEST(DesignTermsTest, TermTextInColumns) {
    const CmDesignBlock d = design(DESIGN_FF_FULL, 3); // factors from C5
    EXPECT_EQ(mCodeToColumnProduct(d, 12), "C5*C6");
    EXPECT_EQ(mTermNameToColumnProduct(d, "AC"), "C5*C7");
    const CmDesignBlock cc = design(DESIGN_CENTRAL_COMPOSITE, 3); // factors from C4
    EXPECT_EQ(mCodeToColumnProduct(cc, 11), "C4*C4");
    std::string text = "  Terms ";
    const DesignTerms terms = mBuildDefaultTerms(design(DESIGN_FF_FULL, 7));
    mAppendTermText(text, d, terms, std::vector<bool>(terms.names.size(), true));
    EXPECT_EQ(text.substr(0, 25), "  Terms C5 C6 C7 C8 C9 C1");
    EXPECT_EQ(text.substr(text.size() - 2), ";\n");
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        EXPECT_LE(end - start, 82u);
        start = end + 1;
    }
    EXPECT_NE(text.find(" &\n"), std::string::npos);
}

TEST(DesignTermsTest, LevelLists) {
    const auto numbers = mParseLevelNumbers("1 2.5 *");
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[0], 1.0);
    EXPECT_EQ(numbers[1], 2.5);
    EXPECT_EQ(numbers[2], kMissingValue);
    EXPECT_EQ(mParseLevelWords("Low \"Very high\" Mid"),
              (std::vector<std::string>{"Low", "Very high", "Mid"}));
}

} // namespace
