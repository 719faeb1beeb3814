// Variable identifiers, the name index of a worksheet and name changes of variables.
#include "services/ksx_message.h"
#include "support/box_recorder.h"
#include "support/variable_fixture.h"
#include "worksheet/name_manager.h"
#include "worksheet/var_name_syntax.h"

#include <string>

using namespace ksxtest;

namespace {

class NameTest : public VariableTest {};

CmVariableId columnId(INT4 number, OwnerId owner = 1) {
    return CmVariableId(owner, number, COLUMN_VARIABLE);
}

TEST_F(NameTest, NewIdentifierIsAnUnattachedColumnOfNoWorksheet) {
    const CmVariableId id;
    EXPECT_EQ(id.mGetOwner(), 0u);
    EXPECT_EQ(id.mGetNumber(), 0);
    EXPECT_EQ(id.mGeteVariable(), COLUMN_VARIABLE);
    EXPECT_FALSE(id.mGetAttached());
    EXPECT_FALSE(id.mIsValid());
    EXPECT_FALSE(CmVariableId(0, 3, COLUMN_VARIABLE).mIsValid());
    EXPECT_FALSE(CmVariableId(7, 0, COLUMN_VARIABLE).mIsValid());
    EXPECT_TRUE(CmVariableId(7, 3, COLUMN_VARIABLE).mIsValid());
}

TEST_F(NameTest, OwnerIdsKeepAllSixtyFourBits) {
    const OwnerId big = 0x1234567800000001ull;
    mAddWorksheet(big);
    mAddWorksheet(1); // same low 32 bits
    EXPECT_NE(mFindWorksheet(big), mFindWorksheet(1));
    EXPECT_EQ(mFindWorksheet(big)->mGetOwner(), big);
}

TEST_F(NameTest, NameIndexIsCaseBlindWithWindows1252Letters) {
    CmWorkLabelMgr names;
    names.mAddName("Height", columnId(1));
    CmVariableId holder;
    EXPECT_FALSE(names.mIsNameFree("HEIGHT", columnId(2), holder));
    EXPECT_TRUE(holder.mSameVariable(columnId(1)));
    EXPECT_TRUE(names.mIsNameFree("height", columnId(1)));
    // é (0xE9) and É (0xC9) are one letter in two cases.
    names.mAddName("caf\xE9", columnId(3));
    EXPECT_FALSE(names.mIsNameFree("CAF\xC9", columnId(4)));
    EXPECT_TRUE(names.mIsNameFree("CAFE", columnId(4)));
}

TEST_F(NameTest, RemoveAndRenumberActOnlyOnTheMatchingEntry) {
    CmWorkLabelMgr names;
    names.mAddName("X", columnId(1));
    names.mAddName("x", columnId(2)); // the index accepts duplicates
    names.mRemoveName("X", columnId(9));
    EXPECT_EQ(names.mGetEntryCount(), 2);
    names.mSetEntryNumber("X", columnId(2), 5);
    EXPECT_TRUE(names.mIsNameFree("x", columnId(5)));
    names.mRemoveName("X", columnId(1));
    EXPECT_EQ(names.mGetEntryCount(), 1);
}

TEST_F(NameTest, NormalizeName) {
    struct Case {
        const char* given;
        const char* expected;
    } cases[] = {
        {"  *a#b'c  ", "_a_b_c"},
        {"plain", "plain"},
        {"   ", ""},
        {"0123456789012345678901234567890123456789", "0123456789012345678901234567890"},
        {"a*b", "a*b"},
    };
    for (const Case& c : cases) {
        CmString name = c.given;
        CmWorkLabelMgr::mNormalizeName(name);
        EXPECT_EQ(name.str(), c.expected) << c.given;
    }
}

TEST_F(NameTest, MakeUniqueCutsTheNameToLeaveRoomForTheSuffix) {
    CmWorkLabelMgr names;
    const std::string name31(31, 'N');
    names.mAddName(name31.c_str(), columnId(1));
    CmString name = name31.c_str();
    names.mMakeUnique(name, columnId(2));
    EXPECT_EQ(name.str(), std::string(29, 'N').append("_1"));
    for (int n = 1; n <= 9; ++n)
        names.mAddName(std::string(29, 'N').append("_").append(std::to_string(n)).c_str(), columnId(10 + n));
    name = name31.c_str();
    names.mMakeUnique(name, columnId(2));
    EXPECT_EQ(name.str(), std::string(28, 'N').append("_10"));
    CmString own = name31.c_str();
    names.mMakeUnique(own, columnId(1));
    EXPECT_EQ(own.str(), name31);
}

TEST_F(NameTest, CheckNameQueuesMessage1084ForATakenName) {
    CmWorkLabelMgr names;
    names.mAddName("Yield", columnId(2));
    EXPECT_FALSE(names.mCheckName("YIELD", columnId(5), true));
    const KsxMessageRecord* message = g_MessageCollector.find(1084);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, "YIELD is already used for column 2");
    EXPECT_EQ(message->severity, PLAIN_MSG);
    EXPECT_EQ(g_MessageCollector.queue.size(), 1u);
    mClearMessages();
    EXPECT_FALSE(names.mCheckName("YIELD", columnId(5), false));
    EXPECT_TRUE(g_MessageCollector.queue.empty());
    EXPECT_TRUE(names.mCheckName("Yield", columnId(2), true));
}

TEST_F(NameTest, SyntaxCheckReportsTheOffendingCharacter) {
    BoxRecorder boxes;
    EXPECT_EQ(mCheckVarNameSyntax(std::string(32, 'a').c_str()), 0);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(mCheckVarNameSyntax(std::string(31, 'a').c_str()), 1);
    EXPECT_EQ(mCheckVarNameSyntax("a#b"), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "\"#\" is not a valid character for a variable name.");
    EXPECT_EQ(mCheckVarNameSyntax("*ab"), 0);
    EXPECT_EQ(boxes.boxes.back().text, "\"*ab\" is not a valid column name.");
    EXPECT_EQ(mCheckVarNameSyntaxNoSignal("a\tb"), 0);
    EXPECT_EQ(mCheckVarNameSyntax(nullptr), 0);
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(NameTest, NamesAreUniqueAcrossKindsOfAWorksheet) {
    mAddWorksheet(1);
    CmWorksheet* ws = mGetCurrentWorksheet();
    CmVariable* c2 = ws->mGetVariable(2, COLUMN_VARIABLE);
    CmVariable* k1 = ws->mGetVariable(1, CONSTANT_VARIABLE);
    EXPECT_TRUE(c2->mSetLabel("  Weight ", false, false, false, false));
    EXPECT_EQ(c2->mGetName(false).str(), "Weight");
    EXPECT_FALSE(k1->mSetLabel("WEIGHT", false, false, false, false));
    EXPECT_TRUE(k1->mGetName(false).IsEmpty());
    EXPECT_TRUE(k1->mSetLabel("weight", false, true, false, false));
    EXPECT_EQ(k1->mGetName(false).str(), "weight_1");
    // Renaming frees the old name.
    EXPECT_TRUE(c2->mSetLabel("Mass", false, false, false, false));
    EXPECT_TRUE(ws->mGetVariable(3, COLUMN_VARIABLE)->mSetLabel("Weight", false, false, false, false));
    EXPECT_TRUE(ws->mIsChanged());
}

TEST_F(NameTest, RenumberingReKeysTheNameIndex) {
    mAddWorksheet(1);
    CmWorksheet* ws = mGetCurrentWorksheet();
    CmVariable* c4 = ws->mGetVariable(4, COLUMN_VARIABLE);
    c4->mSetLabel("Temp", false, false, false, false);
    CmVariableId copy = c4->cmVarId;
    copy.mSetNumber(9, true);
    EXPECT_TRUE(ws->mGetLabelMgr().mIsNameFree("TEMP", columnId(9)));
    EXPECT_FALSE(ws->mGetLabelMgr().mIsNameFree("TEMP", columnId(4)));
    // An identifier of no worksheet changes only its field.
    CmVariableId loose;
    loose.mSetNumber(3, true);
    EXPECT_EQ(loose.mGetNumber(), 3);
}

TEST_F(NameTest, SetStaysDetachedAndDetachedIdsGiveNoVariable) {
    mAddWorksheet(1);
    CmVariableId id;
    id.mSet(1, 2, COLUMN_VARIABLE, true);
    EXPECT_FALSE(id.mGetAttached());
    EXPECT_EQ(id.mGetVariable(), nullptr);
    CmVariable* attached = mGetCurrentWorksheet()->mGetVariable(2, COLUMN_VARIABLE);
    EXPECT_TRUE(attached->cmVarId.mGetAttached());
    EXPECT_EQ(attached->cmVarId.mGetVariable(), attached);
}

TEST_F(NameTest, ErasingUnregistersTheName) {
    mAddWorksheet(1);
    CmWorksheet* ws = mGetCurrentWorksheet();
    CmVariable* c1 = ws->mGetVariable(1, COLUMN_VARIABLE);
    c1->mSetLabel("Gone", false, false, false, false);
    c1->mErase(false);
    EXPECT_TRUE(ws->mGetLabelMgr().mIsNameFree("GONE", columnId(2)));
    EXPECT_EQ(ws->mGetLabelMgr().mGetEntryCount(), 0);
}

TEST_F(NameTest, DisplayNames) {
    mAddWorksheet(1);
    CmWorksheet* ws = mGetCurrentWorksheet();
    CmVariable* c7 = ws->mGetVariable(7, COLUMN_VARIABLE);
    CmString shown;
    c7->mFormatName(10, shown, 0, 0);
    EXPECT_EQ(shown.str(), "C7");
    c7->mFormatName(10, shown, NAME_NO_AUTO, 0);
    EXPECT_EQ(shown.str(), "");
    c7->mSetLabel("Height", false, false, false, false);
    c7->mFormatName(10, shown, NAME_QUOTE, 0);
    EXPECT_EQ(shown.str(), "'Height'");
    c7->mFormatName(10, shown, NAME_KIND_NUMBER, 0);
    EXPECT_EQ(shown.str(), "C7");
    c7->mFormatName(3, shown, 0, 0);
    EXPECT_EQ(shown.str(), "Hei");
    ws->mGetVariable(3, CONSTANT_VARIABLE)->mFormatName(5, shown, 0, 0);
    EXPECT_EQ(shown.str(), "K3");
    ws->mGetVariable(2, MATRIX_VARIABLE)->mFormatName(5, shown, 0, 0);
    EXPECT_EQ(shown.str(), "M2");
    c7->mSetTemporary(true);
    c7->mFormatName(10, shown, NAME_HIDE_TEMP | NAME_NO_AUTO, 0);
    EXPECT_EQ(shown.str(), "");
}

} // namespace
