// The model-term scanner: expansions of bars and groups compared with the term labels of a
// reference statistics package (A, B, C, D stand for C1 to C4; terms ordered by order as that
// package orders them), then the scanner's errors and its mixture terms.
#include "command/cdl/cdl_model_scanner.h"
#include "services/ksx_message.h"
#include "support/box_recorder.h"
#include "support/variable_fixture.h"

#include <gtest/gtest.h>

namespace {

class ModelScannerTest : public ksxtest::VariableTest {
protected:
    void SetUp() override {
        VariableTest::SetUp();
        useFakeStore();
        mAddWorksheet(1);
        // C1 to C8: four rows; C9: two rows.
        for (INT4 c = 1; c <= 8; ++c)
            for (INT4 r = 1; r <= 4; ++r)
                ksxtest::fakeSetNumericCell(c, r, c * 10 + r);
        ksxtest::fakeSetNumericCell(9, 2, 1);
        mResetMessageCollector();
    }
    void TearDown() override {
        mResetMessageCollector();
        VariableTest::TearDown();
    }

    // Scans `text`; the terms as labels "A:B" (columns of crossed and nesting lists by number).
    bool scan(const std::string& text, bool withResponses = false, const CDLModelChecks& checks = {}) {
        scanner = std::make_unique<CDLModelScanner>(text, withResponses);
        bool ended, semicolon;
        return scanner->mScan(ended, semicolon, checks);
    }
    std::string labels(bool byOrder) {
        CDLModel model;
        for (const auto& t : scanner->mGetTerms())
            model.m_vpModelTerms.push_back(t.get());
        if (byOrder)
            model.mOrderTerms();
        std::string out;
        for (const CmModelTerm* t : model.m_vpModelTerms) {
            std::vector<INT4> cols;
            for (auto* list : {&t->m_vpCrossed, &t->m_vpNesting})
                for (CmVariable* c : *list)
                    cols.push_back(c->cmVarId.mGetNumber());
            if (t->m_vpNesting.empty() == false)
                std::sort(cols.begin(), cols.end());
            std::string label;
            for (INT4 n : cols) {
                if (!label.empty())
                    label += ':';
                label += n >= 1 && n <= 26 ? static_cast<char>('A' + n - 1) : '?';
            }
            if (!out.empty())
                out += ' ';
            out += label;
        }
        return out;
    }
    bool queued(UINT4 id) const { return g_MessageCollector.find(id) != nullptr; }

    std::unique_ptr<CDLModelScanner> scanner;
    ksxtest::BoxRecorder boxes;
};

struct ExpansionCase {
    const char* model;
    const char* reference; // term labels of the reference formula, noted beside
};

// Reference: attr(terms(formula), "term.labels").
TEST_F(ModelScannerTest, ExpansionsMatchTheReferenceTermLabels) {
    const ExpansionCase cases[] = {
        {"(C1 C2 C3)2", "A B C A:B A:C B:C"},                                          // ~(A+B+C)^2
        {"C1|C2|C3", "A B C A:B A:C B:C A:B:C"},                                       // ~A*B*C
        {"C1|C2", "A B A:B"},                                                          // ~A*B
        {"(C1 C2 C3)3 - C1*C2*C3", "A B C A:B A:C B:C"},                               // ~(A+B+C)^3 - A:B:C
        {"C1 C2(C1)", "A A:B"},                                                        // ~A/B
        {"(C1 C2 C3 C4)3", "A B C D A:B A:C A:D B:C B:D C:D A:B:C A:B:D A:C:D B:C:D"}, // ~(A+B+C+D)^3
        {"C1|C2 C3", "A B C A:B"},                                                     // ~A*B + C
        {"(C1 C2)2 C3", "A B C A:B"},                                                  // ~(A+B)^2 + C
        {"C1 C2 C1*C2 C3 - C1*C2", "A B C"},                                           // ~A+B+A:B+C-A:B
    };
    for (const ExpansionCase& c : cases) {
        mResetMessageCollector();
        EXPECT_TRUE(scan(c.model)) << c.model;
        EXPECT_EQ(labels(true), c.reference) << c.model;
    }
}

TEST_F(ModelScannerTest, WrittenOrderOfExpansions) {
    EXPECT_TRUE(scan("C1|C2|C3"));
    EXPECT_EQ(labels(false), "A B C A:B A:C B:C A:B:C");
    CDLModelChecks repeats;
    repeats.bRepeatsAllowed = 1;
    mResetMessageCollector();
    EXPECT_TRUE(scan("(C1 C2 C3)2", false, repeats));
    EXPECT_EQ(labels(false), "A B C A:A B:B C:C A:B A:C B:C");
    mResetMessageCollector();
    EXPECT_TRUE(scan("C1-C4"));
    EXPECT_EQ(labels(false), "A B C D");
    mResetMessageCollector();
    EXPECT_TRUE(scan("C4-C1"));
    EXPECT_EQ(labels(false), "D C B A");
    mResetMessageCollector();
    EXPECT_TRUE(scan("C2(C1) C1"));
    EXPECT_EQ(labels(false), "A:B A");
}

TEST_F(ModelScannerTest, ResponsesBeforeTheEqualsSign) {
    EXPECT_TRUE(scan("C5 = C1 C2 C1*C2", true));
    ASSERT_EQ(scanner->mGetResponses().size(), 1u);
    EXPECT_EQ(scanner->mGetResponses()[0]->cmVarId.mGetNumber(), 5);
    EXPECT_EQ(labels(false), "A B A:B");
    mResetMessageCollector();
    EXPECT_TRUE(scan("C5-C7 = C1", true));
    EXPECT_EQ(scanner->mGetResponses().size(), 3u);
    mResetMessageCollector();
    EXPECT_TRUE(scan("C5 C5 = C1", true)); // a repeated response is a note and is skipped
    EXPECT_EQ(scanner->mGetResponses().size(), 1u);
    EXPECT_TRUE(queued(312));
}

struct ErrorCase {
    const char* model;
    bool withResponses;
    UINT4 message;
    UINT4 maxOrder = 2147483647;
    UINT4 maxResponses = 2147483647;
};

TEST_F(ModelScannerTest, ErrorsAreNumberedMessages) {
    const ErrorCase cases[] = {
        {"= C1", true, 301},
        {"C5 C6 C7 = C1", true, 296, 2147483647, 2},
        {"C1 C2 *", false, 1421},
        {"(C1 C2)3", false, 322},
        {"(C1 C2 C3) C4", false, 302},
        {"C2(C1)", false, 320},
        {"C1 C2 C3 C1*C2 - C1*C2", false, 304},
        {"C1*C1", false, 420},
        {"C1*C2*C3", false, 328, 2},
        {"C1 C9", false, 14},
        {"C1 C20", false, 3},
        {"K1", false, 11},
        {"LOGE(C1)", false, 294},
        {"C1 & C2", false, 295},
        {"C5 = C5", true, 313},
        {"C1 C2(C2)", false, 315},
        {"C1 C2(C1 C1)", false, 314},
        {"(C1|C2)2", false, 303},
        {"C1 C2 C3 - C3*C4", false, 325},
        {"C1)", false, 293},
        {"C1 C2 (C3", false, 293},
        {"C1 C2*C3(C1) C1*C2", false, 321},
        {"C1 C2 2.5", false, 57},
    };
    for (const ErrorCase& c : cases) {
        mResetMessageCollector();
        CDLModelChecks checks;
        checks.i4MaxTermOrder = static_cast<INT4>(c.maxOrder);
        checks.i4MaxResponses = static_cast<INT4>(c.maxResponses);
        EXPECT_FALSE(scan(c.model, c.withResponses, checks)) << c.model;
        EXPECT_TRUE(queued(c.message)) << c.model << " should queue " << c.message;
    }
}

TEST_F(ModelScannerTest, NotesDoNotFailTheScan) {
    EXPECT_TRUE(scan("C1 C2 C2"));
    EXPECT_TRUE(queued(316));
    EXPECT_EQ(labels(false), "A B");
}

TEST_F(ModelScannerTest, RepeatsAllowedKeepAColumnTwice) {
    CDLModelChecks checks;
    checks.bRepeatsAllowed = 1;
    EXPECT_TRUE(scan("C1 C1*C1", false, checks));
    EXPECT_EQ(labels(false), "A A:A");
}

TEST_F(ModelScannerTest, MixtureTerms) {
    CDLModelChecks mix;
    mix.bMixtureSyntax = 1;
    mix.bNestingAllowed = 0;
    ASSERT_TRUE(scan("C1 C2 C1*C2(-)", false, mix));
    const CmModelTerm& diff = *scanner->mGetTerms().back();
    EXPECT_EQ(diff.i4Type, TERM_DIFFERENCE);
    ASSERT_EQ(diff.mGetNumCrossedCols(), 3);
    EXPECT_EQ(diff.m_vpCrossed[2]->cmVarData.mGetNumeric(2, 1), 12.0 - 22.0);

    mResetMessageCollector();
    ASSERT_TRUE(scan("C1 C2 C1*C2(-)2", false, mix));
    const CmModelTerm& sq = *scanner->mGetTerms().back();
    EXPECT_EQ(sq.i4Type, TERM_SQ_DIFFERENCE);
    EXPECT_EQ(sq.m_vpCrossed[2]->cmVarData.mGetNumeric(1, 1), 100.0);

    mResetMessageCollector();
    ASSERT_TRUE(scan("C1 %C2", false, mix));
    const CmModelTerm& inv = *scanner->mGetTerms().back();
    EXPECT_EQ(inv.i4Type, TERM_INVERSE);
    EXPECT_EQ(inv.m_vpCrossed[0]->cmVarId.mGetNumber(), -2);
    EXPECT_DOUBLE_EQ(inv.m_vpCrossed[0]->cmVarData.mGetNumeric(1, 1), 1.0 / 21.0);

    mResetMessageCollector();
    EXPECT_FALSE(scan("C1*C1(-)", false, mix));
    EXPECT_TRUE(queued(419));
    mResetMessageCollector();
    EXPECT_FALSE(scan("C1*C2(-)3", false, mix));
    EXPECT_TRUE(queued(337));

    // A generated term of an inverse keeps its own copy of the inverse column: the copies that
    // the expansion reads from are gone once the scan ends.
    mResetMessageCollector();
    ASSERT_TRUE(scan("(C1 %C2)2", false, mix));
    const CmModelTerm& generated = *scanner->mGetTerms().back();
    ASSERT_EQ(generated.mGetNumCrossedCols(), 2);
    const CmVariable* inverse = generated.m_vpCrossed[1];
    EXPECT_TRUE(generated.mOwnsColumn(inverse));
    EXPECT_EQ(inverse->cmVarId.mGetNumber(), -2);
    EXPECT_DOUBLE_EQ(inverse->cmVarData.mGetNumeric(1, 1), 1.0 / 21.0);

    // "%" without mixture syntax: the scan fails without a message.
    mResetMessageCollector();
    EXPECT_FALSE(scan("C1 %C2"));
    EXPECT_EQ(mGetErrorCount(), 0);
}

} // namespace
