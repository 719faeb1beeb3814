// The Taguchi objects: defaults, factor labels and level lookups, the stream forms (each record's
// length field equals its storage size, a record read back equals the one written, bytes that a
// later writer appended are skipped, a damaged record is refused), the quoting of response lists,
// and the command text of the Create and Analyze Taguchi Design dialogs.
#include "doe/taguchi/taguchi_command_text.h"
#include "doe/taguchi/taguchi_objects.h"

#include <gtest/gtest.h>

#include <set>

namespace {

uint64_t lengthField(const std::vector<uint8_t>& bytes) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(bytes[static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}

CmTaguchiDesign l8Design() {
    CmTaguchiDesign d;
    d.m_i4Runs = 8;
    d.m_i4Levels1 = 2;
    d.m_i4Factors1 = 3;
    d.m_i4Columns1 = 7;
    d.m_i4FactorCount = 3;
    d.m_eOADesignType = 2;
    d.mResetOptions();
    return d;
}

TEST(TaguchiObjects, DefaultsAndFactorLabels) {
    CmTaguchiDesign d;
    EXPECT_EQ(d.m_i4FactorCount, 2);
    EXPECT_TRUE(d.m_bStoreDesign);
    EXPECT_TRUE(d.m_bLevelsAndColumns);
    EXPECT_EQ(d.m_vcmFactors.size(), 2u);
    EXPECT_EQ(d.m_cmSignal.m_strName, "Signal");
    d.m_i4FactorCount = 34;
    d.mResetOptions();
    EXPECT_EQ(d.m_vcmFactors[7].m_strLabel, "H");
    EXPECT_EQ(d.m_vcmFactors[8].m_strLabel, "J");
    EXPECT_EQ(d.m_vcmFactors[24].m_strLabel, "Z");
    EXPECT_EQ(d.m_vcmFactors[25].m_strLabel, "aa");
    EXPECT_EQ(d.m_vcmFactors[33].m_strLabel, "jj");
    EXPECT_EQ(d.m_vcmFactors[33].m_i4Column, 34);
    CmTaguchiDesign mixed;
    mixed.m_i4FactorCount = 3;
    mixed.m_i4Levels1 = 2;
    mixed.m_i4Factors1 = 1;
    mixed.m_i4Levels2 = 3;
    mixed.m_i4Factors2 = 2;
    mixed.m_i4Columns1 = 1;
    mixed.mResetOptions();
    EXPECT_EQ(mixed.m_vcmFactors[0].m_strLevelValues, "1 2");
    EXPECT_EQ(mixed.m_vcmFactors[1].m_strLevelValues, "1 2 3");
    EXPECT_EQ(mixed.m_vcmFactors[1].m_strArrayColumn, "2");
    EXPECT_EQ(mixed.m_vcmFactors[2].m_strArrayColumn, "3");

    const CmTaguchiAnalysis a;
    EXPECT_TRUE(a.m_bTableSN && a.m_bTableMeans && a.m_bTableSlopes && !a.m_bTableStdevs);
    EXPECT_TRUE(a.m_bGraphSN && a.m_bGraphMeans && a.m_bGraphSlopes);
    EXPECT_EQ(a.m_i4SNKind, 2);
    EXPECT_EQ(a.m_strYRef, "0");
    EXPECT_TRUE(a.m_bUseReference);
    EXPECT_FALSE(a.mWantsStorage());
    const CmTaguchiPredict p;
    EXPECT_TRUE(p.m_bPredictSN && p.m_bPredictMean && p.m_bStorePredictions);
    EXPECT_TRUE(p.m_vcmTerms.empty());
    EXPECT_FALSE(p.m_bLevelsChosen);
    CmTaguchiAnalysis changed;
    changed.m_strResponses = "C4";
    changed.m_bStoreSN = true;
    changed.m_i4SNKind = 0;
    changed.mResetOptions();
    EXPECT_EQ(changed.m_strResponses, "C4");
    EXPECT_TRUE(changed.m_bStoreSN);
    EXPECT_EQ(changed.m_i4SNKind, 2);
}

TEST(TaguchiObjects, LevelLookups) {
    CmTaguchiFactorRec f;
    f.m_strLevelCount = "3";
    f.m_strLevelValues = "\"low\" \"mid\" 7.5";
    std::string text;
    EXPECT_TRUE(f.mGetLevelText(1, text));
    EXPECT_EQ(text, "mid");
    EXPECT_FALSE(f.mGetLevelText(3, text));
    EXPECT_EQ(f.mFindLevelByText("low"), 1);
    EXPECT_EQ(f.mFindLevelByText("mid"), 2);
    EXPECT_EQ(f.mFindLevelByText("7.50"), 3);
    EXPECT_EQ(f.mFindLevelByText("Mid"), 0);
    EXPECT_EQ(f.mFindLevelByValue(7.5), 3);
    // the text lookup keeps blanks inside quotes; the others split at every blank
    f.m_strLevelValues = "\"low one\" 2 3";
    EXPECT_EQ(f.mFindLevelByText("low one"), 1);
    EXPECT_EQ(f.mFindLevelByText("2"), 2);
    f.m_strLevelCount = "x";
    EXPECT_EQ(f.mGetLevelCount(), 0);
    EXPECT_EQ(f.mFindLevelByValue(7.5), 0);
}

TEST(TaguchiObjects, StreamFormsRoundTrip) {
    CmTaguchiDesign d = l8Design();
    d.m_bHasSignal = d.m_bDynamic = true;
    d.m_cmSignal.m_strLevelValues = "1 2 3";
    d.m_cmSignal.m_i4Column = 4;
    d.m_strFactorColumns = "C1-C3";
    d.m_vipSelectedInteractions.push_back({true, "AB", 0, 1});
    CmTaguchiAnalysis a;
    a.m_strResponses = "Y1 Y2";
    a.m_i4StoreCount = 3;
    a.m_vcmTerms.push_back({true, "BA", 1, 0});
    CmTaguchiPredict p;
    p.m_vcmTerms.push_back({false, "A", 0, 0});
    p.m_vcmListLevels.push_back(d.m_vcmFactors[0]);
    p.m_vcmListLevels.back().m_strExtra = "1\n2";
    const std::vector<uint8_t> db = mTaguchiBytes(d), ab = mTaguchiBytes(a), pb = mTaguchiBytes(p);
    EXPECT_EQ(lengthField(db), db.size());
    EXPECT_EQ(d.mGetStorageSize(), db.size());
    EXPECT_EQ(a.mGetStorageSize(), ab.size());
    EXPECT_EQ(p.mGetStorageSize(), pb.size());
    EXPECT_EQ(d.m_cmSignal.mGetStorageSize(), 12u + 4u + 7u * 4u + 6u + 5u); // "Signal" and "1 2 3"
    CmTaguchiDesign d2;
    CmTaguchiAnalysis a2;
    CmTaguchiPredict p2;
    ASSERT_TRUE(mTaguchiFromBytes(db, d2));
    ASSERT_TRUE(mTaguchiFromBytes(ab, a2));
    ASSERT_TRUE(mTaguchiFromBytes(pb, p2));
    EXPECT_EQ(d2, d);
    EXPECT_EQ(a2, a);
    EXPECT_EQ(p2, p);
    // the fixed offsets: flags from 12, integers from 22, the factor-columns text at 58
    EXPECT_EQ(db[12 + 5], 1); // m_bDynamic
    EXPECT_EQ(db[22], 8);     // runs
    EXPECT_EQ(db[58], 5);     // length of "C1-C3"
    EXPECT_EQ(ab[12], 3);     // store count
    EXPECT_EQ(ab[23], 1);     // table of S/N ratios
    // bytes appended by a later writer are skipped
    std::vector<uint8_t> longer = ab;
    longer.insert(longer.end(), {9, 9, 9});
    longer[0] = static_cast<uint8_t>(longer[0] + 3);
    ASSERT_TRUE(mTaguchiFromBytes(longer, a2));
    EXPECT_EQ(a2, a);
    // damaged records are refused and leave the object as it was
    for (std::size_t cut : {std::size_t{5}, db.size() - 1}) {
        std::vector<uint8_t> shortened(db.begin(), db.begin() + static_cast<std::ptrdiff_t>(cut));
        CmTaguchiDesign untouched;
        EXPECT_FALSE(mTaguchiFromBytes(shortened, untouched));
        EXPECT_EQ(untouched, CmTaguchiDesign{});
    }
}

TEST(TaguchiObjects, ResponsesAreQuotedWhereTheyNameVariables) {
    const std::set<std::string> names = {"Y1", "Y11"};
    auto isName = [&names](const std::string& s) { return names.count(s) > 0; };
    struct Case {
        const char* typed;
        const char* quoted;
    } cases[] = {
        {"Y1 Y11", "'Y1' 'Y11'"}, {"Y1 Y1", "'Y1' 'Y1'"}, {"C4 Y11", "C4 'Y11'"}, {"Y1-Y11", "'Y1'-'Y11'"}};
    for (const Case& c : cases) {
        CmTaguchiAnalysis a;
        a.m_strResponses = c.typed;
        a.mQuoteResponses(isName);
        EXPECT_EQ(a.m_strResponsesQuoted, c.quoted);
    }
}

TEST(TaguchiCommandText, OADesignText) {
    CmTaguchiDesign d = l8Design();
    EXPECT_EQ(mBuildOADesignCommandText(d),
              "\nName C1 'A' C2 'B' C3 'C'.\nOADesign 8 2 3;\n  XMatrix C1-C3;\n"
              "  Levels 1 2 1 2 1 2;\n  Columns 1 2 3.\n");
    d.m_bStoreDesign = false;
    EXPECT_EQ(mBuildOADesignCommandText(d), "\nOADesign 8 2 3;\n  Levels 1 2 1 2 1 2;\n  Columns 1 2 3.\n");
    d.m_bStoreDesign = true;
    d.m_bByInteractions = true;
    d.m_vipSelectedInteractions = {{true, "AB", 0, 1}, {true, "AC", 0, 2}};
    EXPECT_EQ(mBuildOADesignCommandText(d),
              "\nName C1 'A' C2 'B' C3 'C'.\nOADesign 8 2 3;\n  XMatrix C1-C3;\n"
              "  Levels 1 2 1 2 1 2;\n  Interactions C1 C2 C1 C3.\n");
    CmTaguchiDesign m;
    m.m_eLevelType = 4;
    m.m_i4Runs = 18;
    m.m_i4Levels1 = 2;
    m.m_i4Factors1 = 1;
    m.m_i4Levels2 = 3;
    m.m_i4Factors2 = 2;
    m.m_i4Columns1 = 1;
    m.m_i4FactorCount = 3;
    m.mResetOptions();
    m.m_bDynamic = true;
    m.m_cmSignal.m_strLevelValues = "1 2 3";
    EXPECT_EQ(mBuildOADesignCommandText(m),
              "\nName C1 'A' C2 'B' C3 'C' C4 'Signal'.\nOADesign 18 2 1 3 2;\n"
              "  XMatrix C1-C3;\n  Levels 1 2 1 2 3 1 2 3;\n  Signal 1 2 3 Signal;\n"
              "  Columns 1 2 3.\n");
}

TEST(TaguchiCommandText, LongPiecesAreWrapped) {
    CmTaguchiDesign d;
    d.m_i4Runs = 32;
    d.m_i4Levels1 = 2;
    d.m_i4Factors1 = 31;
    d.m_i4Columns1 = 31;
    d.m_i4FactorCount = 31;
    d.mResetOptions();
    const std::string text = mBuildOADesignCommandText(d);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        EXPECT_LE(line.size(), 80u) << line;
        start = end == std::string::npos ? text.size() : end + 1;
    }
    EXPECT_NE(text.find(" &\n"), std::string::npos);
}

TEST(TaguchiCommandText, RobustText) {
    CmTaguchiDesign d = l8Design();
    d.m_strFactorColumns = "C1-C3";
    CmTaguchiAnalysis a;
    a.m_strResponsesQuoted = "C4 C5";
    a.m_i4ResponseCount = 2;
    std::set<INT4> used = {1, 2, 3, 4, 5, 6, 8};
    auto nextFree = [&used](INT4 n) {
        INT4 c = n + 1;
        while (used.count(c) > 0)
            ++c;
        return c;
    };
    EXPECT_EQ(mBuildRobustCommandText(d, a, nextFree),
              "\n%ROBUST;\n  Inner C1-C3;\n  Response C4 C5;\n  Nom2;\n  GSN;\n  Gmeans;\n  TSN;\n  Tmeans.");
    used.erase(6);
    used.insert(6); // C6 in use, C7 free
    a.m_bStoreSN = true;
    a.m_bStoreMeans = true;
    a.m_i4StoreCount = 1;
    EXPECT_EQ(mBuildRobustCommandText(d, a, nextFree),
              "NAME C7 'SNRA1' C9 'MEAN1'\n%ROBUST;\n  Inner C1-C3;\n  Response C4 C5;\n  Nom2;\n"
              "  Snratio 'SNRA1';\n  Means 'MEAN1';\n  GSN;\n  Gmeans;\n  TSN;\n  Tmeans.");
    CmTaguchiAnalysis dyn;
    dyn.m_bDynamic = true;
    dyn.m_strResponsesQuoted = "C5";
    d.m_cmSignal.m_strName.clear();
    d.m_cmSignal.m_i4Column = 4;
    dyn.m_vcmTerms = {{true, "AB", 0, 1}, {true, "BA", 1, 0}};
    EXPECT_EQ(mBuildRobustCommandText(d, dyn, nextFree),
              "\n%ROBUST;\n  Inner C1-C3;\n  Response C5;\n  Dynamic C4;\n  Yref 0;\n  Sref 0;\n  GSN;\n  "
              "Gslopes;\n"
              "  Intmat C1 C2 C2 C1;\n  TSN;\n  Tslopes.");
    a.m_bStoreSN = a.m_bStoreMeans = false;
    a.m_i4SNKind = 0;
    a.m_bLogStd = true;
    a.m_bGraphSN = a.m_bGraphMeans = false;
    a.m_bTableSN = a.m_bTableMeans = false;
    EXPECT_EQ(mBuildRobustCommandText(d, a, nextFree),
              "\n%ROBUST;\n  Inner C1-C3;\n  Response C4 C5;\n  Higher;\n  Logstd.");
}

} // namespace
