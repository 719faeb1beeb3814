// Ranges inside a local macro: the group scanner and the model-term scanner map the variables
// between the two ends of a range through the macro's name table to global numbers instead of
// counting global numbers; outside a local macro they count. The macro's table is filled here as
// the macro compiler would fill it: C1 and C3 are the macro's local columns 1 and 3, and the
// local columns 1, 2 and 3 stand for the worksheet's C1, C7 and C3.
#include "command/cdl/cdl_model_scanner.h"
#include "command/cdl/cdl_scanner.h"
#include "command/macro/macro_names.h"
#include "services/macro_state.h"
#include "support/box_recorder.h"
#include "support/scan_fixture.h"

using namespace ksxtest;

namespace {

constexpr INT4 kLocal = 1, kNone = -99;

class CdlMacroRangeTest : public ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        for (INT4 c = 1; c <= 9; ++c)
            setColumn(c, {1.0 * c, 2, 3, 4});
        mMacroDeclareName("C1", COLUMN_VARIABLE, 1, 0, 0);
        mMacroDeclareName("C3", COLUMN_VARIABLE, 3, 0, 0);
        for (auto [local, global] : {std::pair{1, 1}, {2, 7}, {3, 3}})
            mMacroSetHostSlot(COLUMN_VARIABLE, local, global);
    }
    void TearDown() override {
        g_iMacroLevel = kNone;
        ScanTest::TearDown();
    }

    // The variable numbers of the group scanner's arguments for `text`; false when the scan failed.
    static bool groups(const std::string& text, std::vector<INT4>& numbers) {
        line(text);
        CDLParenGroupScanner scanner("STACK", "STACK");
        bool end = false, more = false;
        const bool ok = scanner.mScan(false, end, more);
        numbers.clear();
        for (INT4 n = 0; n < scanner.mGetNumArgs(); ++n)
            numbers.push_back(scanner.mGetArg(n)->i4VarNum);
        return ok;
    }
    // The model scanner on `text`: the responses, then every term's crossed and nesting columns.
    static bool model(const std::string& text, bool withResponses, std::vector<INT4>& numbers) {
        CDLModelScanner scanner(text, withResponses);
        bool ended = false, semicolon = false;
        const bool ok = scanner.mScan(ended, semicolon, {});
        numbers.clear();
        for (const CmVariable* c : scanner.mGetResponses())
            numbers.push_back(c->cmVarId.mGetNumber());
        for (const auto& t : scanner.mGetTerms())
            for (auto* list : {&t->m_vpCrossed, &t->m_vpNesting})
                for (const CmVariable* c : *list)
                    numbers.push_back(c->cmVarId.mGetNumber());
        return ok;
    }
    bool boxShows(const std::string& condition) const {
        for (const auto& box : boxes.boxes)
            if (box.text.find(condition) != std::string::npos)
                return true;
        return false;
    }

    BoxRecorder boxes;
};

TEST_F(CdlMacroRangeTest, NamesAndLocalNumbersMapToGlobalNumbers) {
    mMacroDeclareName("X", COLUMN_VARIABLE, 10, 1, 5);
    struct Lookup {
        const char* name;
        INT4 suffix, kind, number;
    };
    for (const Lookup& l : {Lookup{"x", 3, 3, 12}, Lookup{"X", 6, 3, -2}, Lookup{"X", 0, 3, -2},
                            Lookup{"C1", 0, 3, 1}, Lookup{"C1", 2, 3, -2}, Lookup{"Y", 0, -1, -1}}) {
        SCOPED_TRACE(std::string(l.name) + "." + std::to_string(l.suffix));
        INT4 kind = 0, number = 0;
        mMacroLookupName(l.name, l.suffix, kind, number);
        EXPECT_EQ(kind, l.kind);
        EXPECT_EQ(number, l.number);
    }
    struct Map {
        INT4 kind, local, global;
    };
    for (const Map& m : {Map{3, 2, 7}, Map{3, 4005, 5}, Map{2, 1003, 3}, Map{4, 150, 50}, Map{3, 9000, -1},
                         Map{4, 2, -1}, Map{5, 1, -1}}) {
        SCOPED_TRACE(std::to_string(m.kind) + ":" + std::to_string(m.local));
        mClearMessages();
        INT4 global = 0;
        GTOMMGCNST(m.kind, m.local, global);
        EXPECT_EQ(global, m.global);
        EXPECT_EQ(queued(63), m.global == -1); // an internal error of the macro layer
    }
}

TEST_F(CdlMacroRangeTest, RangesFollowTheMacroNumberingOnlyInALocalMacro) {
    struct Case {
        const char* text;
        INT4 level;
        bool groupScanner, withResponses;
        std::vector<INT4> numbers;
    };
    const Case cases[] = {
        {"STACK C1-C3.", kLocal, true, false, {1, 7, 3}},
        {"STACK C3 - C1.", kLocal, true, false, {3, 7, 1}},
        {"STACK C1-C3.", kNone, true, false, {1, 2, 3}},
        {"STACK C1-C3.", 2, true, false, {1, 2, 3}}, // a global macro numbers like the worksheet
        {"C1-C3", kLocal, false, false, {1, 7, 3}},
        {"C3-C1", kLocal, false, false, {3, 7, 1}},
        {"C1-C3", kNone, false, false, {1, 2, 3}},
        {"C1-C3 = C9", kLocal, false, true, {1, 7, 3, 9}},
        {"C1 C7 C3 C9(C1-C3)", kLocal, false, false, {1, 7, 3, 9, 1, 7, 3}},
        {"C1 C2 C3 C9(C1-C3)", kNone, false, false, {1, 2, 3, 9, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " level " + std::to_string(c.level));
        g_iMacroLevel = c.level;
        mClearMessages();
        std::vector<INT4> numbers;
        ASSERT_TRUE(c.groupScanner ? groups(c.text, numbers) : model(c.text, c.withResponses, numbers));
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_TRUE(boxes.boxes.empty());
    }
}

TEST_F(CdlMacroRangeTest, RangesThatCannotBeMappedAreReportedAndFail) {
    nameColumn(5, "Sales"); // a worksheet name, not a name of the macro
    g_iMacroLevel = kLocal;
    struct Case {
        const char* text;
        bool groupScanner;
        const char* condition; // the assertion reported, or "" for the macro layer's own report
    };
    const Case cases[] = {
        {"STACK C1 - Sales.", true, "fiMacroIdType != -1 && fiMacroIdNum >= 0"},
        {"C1 - Sales", false, "fiMacroIdType != -1 && fiMacroIdNum >= 0"},
        // C5 is the worksheet's own C5 (local 4005): local 4 on the way has no global number.
        {"STACK C1-C5.", true, ""},
        {"C3-C5", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        boxes.boxes.clear();
        mClearMessages();
        mClearPendingOutput();
        std::vector<INT4> numbers;
        EXPECT_FALSE(c.groupScanner ? groups(c.text, numbers) : model(c.text, false, numbers));
        if (*c.condition) {
            EXPECT_TRUE(boxShows(c.condition));
        } else {
            EXPECT_TRUE(queued(63));
            bool reported = false;
            for (const std::string& l : lines())
                reported = reported || l.find("Internal ERROR in GTOMMGCNST") != std::string::npos;
            EXPECT_TRUE(reported);
        }
    }
}

// A scanner whose range service is asked before both ends were noted.
struct RangeProbe : CDLScanner {
    RangeProbe() : CDLScanner("STACK", "STACK", CDL_SCAN_PLAIN) {}
    using CDLScanner::mGetMacroRange;
    using CDLScanner::mNoteBaseName;
};

TEST_F(CdlMacroRangeTest, EndsThatWereNotNotedAreAnAssertion) {
    g_iMacroLevel = kLocal;
    RangeProbe probe;
    std::vector<INT4> numbers{5};
    EXPECT_FALSE(probe.mGetMacroRange(COLUMN_VARIABLE, numbers));
    EXPECT_TRUE(numbers.empty());
    EXPECT_TRUE(boxShows("m_fiPtrToLeftBaseName != -1 && m_fiPtrToRightBaseName != -1"));
    probe.mNoteBaseName(false, "C1", 7);
    probe.mNoteBaseName(true, "C3", 10);
    EXPECT_TRUE(probe.mGetMacroRange(COLUMN_VARIABLE, numbers));
    EXPECT_EQ(numbers, (std::vector<INT4>{7, 3}));
    // Ends of another kind than the range asks for.
    boxes.boxes.clear();
    EXPECT_FALSE(probe.mGetMacroRange(CONSTANT_VARIABLE, numbers));
    EXPECT_FALSE(boxes.boxes.empty());
}

} // namespace
