// The command-line generator: the text the authored dialogs leave in the pending slots, item
// quoting, line wrapping with continuations and the wider input line, the refusal of a command
// too long for any line, and the count formula of storing check boxes.
#include "command/dialog/dialog_generator.h"

#include "command/command_feed.h"
#include "command/dialog/dialog_record.h"
#include "command/dialog/dialog_save_prompt.h"
#include "command/dialog/dialog_source.h"
#include "host/exports/exports.h"
#include "host/win/file_dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/engine_words.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

class DialogGeneratorTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        clearSlots();
        g_FreeReadState.lineLength = 160;
    }
    static void clearSlots() {
        for (int slot = 0; slot < 3; ++slot)
            mPendingCommandSlot(slot).reset();
    }
    static std::string slot(int n) { return mPendingCommandSlot(n).value_or(""); }
    // The value entry of `record` from its defaults with the given texts and values.
    static std::vector<uint8_t> values(const CmDialogRecord& record, const std::map<int, std::string>& texts,
                                       const std::map<int, int16_t>& words = {}) {
        const std::vector<uint8_t> defaults = record.defaults();
        std::vector<int16_t> v(static_cast<std::size_t>(record.elementCount()));
        std::vector<std::string> t(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            v[i] = static_cast<int16_t>(defaults[2 + 2 * i] | defaults[3 + 2 * i] << 8);
            // A text box's default text sits in the entry's text area at the offset its word holds.
            if (record.elementWord(static_cast<int>(i), 0) == kElemTextBox && v[i] > 0)
                t[i] = reinterpret_cast<const char*>(defaults.data() + 2 + 2 * v.size() + v[i]);
        }
        for (const auto& [index, value] : words)
            v[static_cast<std::size_t>(index)] = value;
        for (const auto& [index, text] : texts)
            t[static_cast<std::size_t>(index)] = text;
        return mBuildValueEntry(v, t);
    }
    static CmDialogRecord assemble(const std::string& body, int flags = 0) {
        std::string error;
        // The one box holds every element.
        int elements = 0;
        for (std::size_t at = body.find("element "); at != std::string::npos;
             at = body.find("element ", at + 1))
            ++elements;
        const std::string source = "dialog 1\nflags " + std::to_string(flags) + "\nbox \"B\" 10 10 0 " +
                                   std::to_string(elements - 1) + "\n" + body + "end\n";
        std::vector<uint16_t> words = mAssembleDialogRecord(source, 1, error);
        EXPECT_EQ(error, "");
        return CmDialogRecord(words);
    }
    ksxtest::BoxRecorder boxes;
};

// Each authored dialog, filled in as a user would, leaves the command a user would type.
TEST_F(DialogGeneratorTest, AuthoredDialogsWriteTheTypedCommand) {
    std::string manyNames;
    for (int i = 1; i <= 6000; ++i)
        manyNames += "N" + std::to_string(i) + " ";
    ASSERT_GT(manyNames.size(), 32767u);
    struct Case {
        int dialog;
        std::map<int, std::string> texts;
        std::map<int, int16_t> words;
        const char* command;
    };
    const Case cases[] = {
        {1, {{3, "C1 C2"}}, {}, "DESCRIBE C1 C2.\n"},
        {1, {{3, "C1-C3"}, {5, "C4"}}, {}, "DESCRIBE C1-C3;\n  BY C4.\n"},
        {1, {{3, "c1 - c5"}}, {}, "DESCRIBE c1-c5.\n"},
        {1, {{3, "Sales Cost"}}, {}, "DESCRIBE 'Sales' 'Cost'.\n"},
        {1, {{3, "O'Brien 'Net ''Gain'''"}}, {}, "DESCRIBE 'O''Brien' 'Net ''Gain'''.\n"},
        {1, {{3, "'a' - 'b' *"}}, {}, "DESCRIBE 'a'-'b' '*'.\n"},
        {1, {{3, "C1"}, {5, "   "}}, {}, "DESCRIBE C1.\n"},
        {2, {{3, "C1"}, {5, "C2"}}, {}, "ONEWAY C1 C2.\n"},
        {2, {{3, "C1"}, {5, "C2"}}, {{14, 1}}, "ONEWAY C1 C2;\n  TUKEY.\n"},
        {3, {{3, "C1"}, {5, "C2 C3"}}, {}, "REGRESS C1 2 C2 C3.\n"},
        {1, {{3, manyNames}}, {}, "DESCRIBE 'N1'"}, // a text longer than 32,767 characters
        {3, {{3, "Y"}, {5, "C2-C4 'x 1'"}}, {{6, 1}}, "REGRESS 'Y' 4 C2-C4 'x 1';\n  NOCONSTANT.\n"},
    };
    for (const Case& c : cases) {
        clearSlots();
        auto record = mLoadDialogRecord(c.dialog);
        ASSERT_TRUE(record) << c.dialog;
        const std::vector<uint8_t> entry = values(*record, c.texts, c.words);
        INT4 cancelled = 1;
        EXPECT_EQ(mGenerateCommand(*record, entry, cancelled), 0) << c.command;
        EXPECT_EQ(cancelled, 0);
        EXPECT_EQ(slot(0), "") << c.command;
        EXPECT_EQ(slot(1), "") << c.command;
        if (std::string(c.command).back() == '\n')
            EXPECT_EQ(slot(2), c.command);
        else
            EXPECT_EQ(slot(2).substr(0, 13), c.command);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DialogGeneratorTest, EmptyTemplateWritesOnlyTheEnding) {
    const std::string body = "element list 0 0 0 1 1 -1\nelement button 0 0 0 1 1 -1 8=\"OK\"\n";
    for (const auto& [flags, ending] : {std::pair{0, ".\n"}, std::pair{1, "\n"}}) {
        clearSlots();
        CmDialogRecord record = assemble(body, flags);
        INT4 cancelled = 0;
        EXPECT_EQ(mGenerateCommand(record, values(record, {}), cancelled), 0);
        EXPECT_EQ(slot(2), ending);
    }
}

// Line wrapping: emits as the dialogs' producers make them, at a given input width.
TEST_F(DialogGeneratorTest, LongLinesAreContinuedOrWidened) {
    const std::string a60(60, 'A'), b10(10, 'B'), p65(65, 'P'), x100(100, 'X'), x170(170, 'X');
    struct Case {
        const char* what;
        int flags;
        int width;
        std::vector<std::string> emits;
        std::string slot0, slot2;
        int result;
        UINT4 message; // queued message, 0 for none
    };
    const Case cases[] = {
        {"fits", 0, 160, {a60, "BBBBBBBB"}, "", a60 + "BBBBBBBB", 0, 0},
        {"continued at 70", 0, 160, {a60, b10}, "", a60 + " &\n    " + b10, 0, 0},
        {"a line ending in ; needs no room for the continuation",
         0,
         160,
         {a60, "BBBBBBBBB;\nC"},
         "",
         a60 + "BBBBBBBBB;\nC",
         0,
         0},
        {"too wide for the input line",
         0,
         60,
         {p65},
         "IW 160.\n",
         " &\n    " + p65,
         0,
         MSG_RESTORING_INPUT_WIDTH},
        {"no continuation widens", 4, 80, {x100}, "IW 160.\n", x100, 0, MSG_RESTORING_INPUT_WIDTH},
        {"no continuation beyond 160", 4, 160, {x170, "Y"}, "", "", 1, MSG_DIALOG_COMMAND_TOO_LONG},
        {"one piece beyond any continued line",
         0,
         160,
         {std::string(158, 'Z'), "Y"},
         "",
         "",
         1,
         MSG_DIALOG_COMMAND_TOO_LONG},
    };
    for (const Case& c : cases) {
        clearSlots();
        mClearMessages();
        g_FreeReadState.lineLength = c.width;
        CmDialogRecord record = assemble("element button 0 0 0 1 1 -1 8=\"OK\"\n", c.flags);
        const std::vector<uint8_t> entry = values(record, {});
        mBeginCommandText(record, entry);
        int result = 0;
        for (const std::string& text : c.emits)
            result += mEmitCommandText(2, text);
        EXPECT_EQ(result > 0, c.result > 0) << c.what;
        EXPECT_EQ(slot(0), c.slot0) << c.what;
        EXPECT_EQ(slot(2), c.slot2) << c.what;
        if (c.message != 0)
            EXPECT_NE(g_MessageCollector.find(c.message), nullptr) << c.what;
        else
            EXPECT_FALSE(mHasQueuedMessages()) << c.what;
    }
}

// Quoted strings get their inner quotes doubled and are never split by a continuation.
TEST_F(DialogGeneratorTest, QuotedStringsStayWhole) {
    CmDialogRecord record = assemble("element button 0 0 0 1 1 -1 8=\"OK\"\n");
    const std::vector<uint8_t> entry = values(record, {});
    struct Case {
        std::string before, text;
        char quote;
        std::string slot2;
    };
    const Case cases[] = {
        {"TITLE", "say \"hi\"", '"', "TITLE\"say \"\"hi\"\"\""},
        {"TITLE", "\"already quoted\"", '"', "TITLE\"already quoted\""},
        {"NAME", "it's", '\'', "NAME'it''s'"},
        {std::string(60, 'T'), "a long title", '"', std::string(60, 'T') + " &\n    \"a long title\""},
    };
    for (const Case& c : cases) {
        clearSlots();
        mBeginCommandText(record, entry);
        EXPECT_EQ(mEmitCommandText(2, c.before), 0);
        EXPECT_EQ(mEmitQuotedText(c.text, c.quote), 0);
        EXPECT_EQ(slot(2), c.slot2);
    }
    clearSlots();
    mBeginCommandText(record, entry);
    EXPECT_EQ(mEmitQuotedText(std::string(200, 'q'), '"'), 1);
    EXPECT_EQ(slot(2), "");
}

// String boxes: one quoted string, a list of strings, or the text as typed.
TEST_F(DialogGeneratorTest, StringBoxes) {
    // Flag bit 3: a strings box; word 26 1: quoted; word 8 1: one string; bit 20 (word 25 bit 4): '.
    const std::string ok = "element button 0 0 0 1 1 -1 8=\"OK\"\n";
    struct Case {
        std::string box;
        std::string text;
        std::string slot2;
    };
    const Case cases[] = {
        {"element text 8 0 0 1 1 -1 7=0 8=1 26=1 27=\"TITLE \"", "My \"best\" plot",
         "TITLE \"My \"\"best\"\" plot\".\n"},
        {"element text 8 0 0 1 1 -1 7=0 8=1 25=16 26=1 27=\"NAME \"", "it's", "NAME 'it''s'.\n"},
        {"element text 8 0 0 1 1 -1 7=0 8=-1 26=1 27=\"TEXT\"", "alpha \"be ta\" C3",
         "TEXT \"alpha\" \"be ta\" C3.\n"},
        {"element text 8 0 0 1 1 -1 7=0 8=-1 27=\"AS \"", "typed\ttext", "AS typed text.\n"},
    };
    for (const Case& c : cases) {
        clearSlots();
        CmDialogRecord record = assemble("element list 0 0 0 1 1 -1\n" + ok + c.box + "\ntemplate 2\n");
        INT4 cancelled = 0;
        EXPECT_EQ(mGenerateCommand(record, values(record, {{2, c.text}}), cancelled), 0) << c.box;
        EXPECT_EQ(slot(2), c.slot2) << c.box;
    }
}

// A text box of blanks writes nothing, not even its prefix, unless its definition keeps blanks;
// with flag bit 9 (word 1 512) its default text writes nothing, any other text is written.
TEST_F(DialogGeneratorTest, TextBoxesThatWriteNothing) {
    struct Case {
        const char* what;
        std::string box; // element 2, a text box taking its text as typed
        std::string text;
        std::string slot2;
    };
    const Case cases[] = {
        {"blanks", "element text 8 0 0 1 1 -1 7=0 27=\"TITLE \"", "   ", ".\n"},
        {"blanks kept", "element text 8 0 0 1 1 -1 7=0 22=1 27=\"TITLE \"", "   ", "TITLE    .\n"},
        {"the default text", "element text 520 0 0 1 1 -1 7=0 27=\"TITLE \"\ndefault 2 \"Plot\"", "Plot",
         ".\n"},
        {"another text", "element text 520 0 0 1 1 -1 7=0 27=\"TITLE \"\ndefault 2 \"Plot\"", "Plots",
         "TITLE Plots.\n"},
        {"the default without bit 9", "element text 8 0 0 1 1 -1 7=0 27=\"TITLE \"\ndefault 2 \"Plot\"",
         "Plot", "TITLE Plot.\n"},
    };
    for (const Case& c : cases) {
        clearSlots();
        CmDialogRecord record = assemble("element list 0 0 0 1 1 -1\nelement button 0 0 0 1 1 -1 8=\"OK\"\n" +
                                         c.box + "\ntemplate 2\n");
        INT4 cancelled = 0;
        EXPECT_EQ(mGenerateCommand(record, values(record, {{2, c.text}}), cancelled), 0) << c.what;
        EXPECT_EQ(slot(2), c.slot2) << c.what;
    }
}

// Drop-down lists, check-box groups and special elements.
TEST_F(DialogGeneratorTest, ElementKinds) {
    const std::string body =
        "element list 0 0 0 1 1 -1\n"
        "element button 0 0 0 1 1 -1 8=\"OK\"\n"
        "element popup 1 0 0 1 1 -1 7=2 9=\"a\" 10=\"b\" 11=\" ONE\" 12=\" TWO\" 13=\"KIND\" 14=\";\"\n"
        "element check 0 0 0 1 1 -1 8=\" YES\" 9=\" NO\"\n"
        "element check 4 0 0 1 1 -1 7=1 8=3 9=\" ANY\" 10=\" NONE\"\n"
        "element special 5 0 0 1 1 3\n"
        "element radio 0 0 0 1 1 5 9=\" NOTCHECKED\"\n"
        "template 2 3 4 6\n";
    struct Case {
        int16_t popup, check;
        const char* slot2;
    };
    const Case cases[] = {
        {0, 0, " NO NONE NOTCHECKED.\n"},
        {1, 0, "KIND TWO; NO NONE NOTCHECKED.\n"},
        {0, 1, " YES ANY.\n"},
    };
    for (const Case& c : cases) {
        clearSlots();
        CmDialogRecord record = assemble(body);
        INT4 cancelled = 0;
        EXPECT_EQ(
            mGenerateCommand(record, values(record, {}, {{2, c.popup}, {3, c.check}, {6, 1}}), cancelled), 0);
        EXPECT_EQ(slot(2), c.slot2);
    }
}

// The count formula works left to right in 16 bits; a zero divisor is harmless.
TEST_F(DialogGeneratorTest, CountFormula) {
    struct Case {
        std::string words; // words 10 to 18
        int16_t count;
    };
    const Case cases[] = {
        {"10=-3 11=1 12=-4 13=0 14=-1 15=0 16=-1 17=0 18=-1", 12},
        {"10=-3 11=2 12=-4 13=1 14=-2 15=0 16=-1 17=0 18=-1", 14},
        {"10=-9 11=4 12=-30000 13=0 14=-1 15=0 16=-1 17=0 18=-1", 9},
        {"10=-30002 11=3 12=-1 13=0 14=-1 15=0 16=-1 17=0 18=-1", 4},
        {"10=2 11=1 12=-2 13=0 14=-1 15=0 16=-1 17=0 18=-1", 6},
    };
    for (const Case& c : cases) {
        // Element 2 holds three items; its text starts with 5 (the first item's value).
        CmDialogRecord record = assemble("element list 0 0 0 1 1 -1\nelement button 0 0 0 1 1 -1 8=\"OK\"\n"
                                         "element text 0 0 0 1 1 -1\nelement check 1 0 0 1 1 -1 " +
                                         c.words + "\n");
        const std::vector<uint8_t> entry = values(record, {{2, "5 C2 C3"}});
        mBeginCommandText(record, entry);
        EXPECT_EQ(mCountFormula(3), c.count) << c.words;
    }
}

// A Name line holds 500 entries: the 501st new column of one command starts a new Name line
// (the checks first reserve the block of columns from C1).
TEST_F(DialogGeneratorTest, FiveHundredNamesToALine) {
    mDeleteWorkBook();
    mAddWorksheet(1);
    CmDialogRecord record = assemble("element list 0 0 0 1 1 -1\nelement button 0 0 0 1 1 -1 8=\"OK\"\n"
                                     "element special 2 0 0 0 0 -1 7=\"KEEP\"\n"
                                     "element check 1 0 0 1 1 -1 7=\"&Fits\" 8=\";\\n  FITS\" 9=\"FITS\" "
                                     "10=-501 11=0 12=0 13=0 14=0 15=0 16=0 17=0 18=0\n"
                                     "template 2 3\n");
    INT4 cancelled = 0;
    CmDialogFocus focus;
    ASSERT_EQ(mGenerateCommand(record, values(record, {}, {{3, 1}}), cancelled, focus, true), 0);
    EXPECT_EQ(slot(2), "KEEP;\n  FITS 'FITS1'-'FITS501'.\n");
    const std::string names = slot(1);
    const std::size_t second = names.find("\nName ");
    ASSERT_NE(second, std::string::npos) << names;
    EXPECT_EQ(names.substr(0, 22), "Name c1 = 'FITS1' c2 =");
    EXPECT_EQ(names.substr(second), "\nName c501 = 'FITS501'\n");
    std::size_t entries = 0;
    for (std::size_t at = names.find(" = "); at < second; at = names.find(" = ", at + 1))
        ++entries;
    EXPECT_EQ(entries, 500u);
    mDeleteWorkBook();
}

// New variables go after the highest one in use when they fit there, else into the lowest gap
// large enough; constants never take K998 to K1000 (missing value, e, pi); with no such gap the
// command is refused with message 1078 and nothing is queued.
TEST_F(DialogGeneratorTest, NewVariablesTakeAFreeBlockOrTheCommandIsRefused) {
    struct Case {
        const char* what;
        int subkind; // 1 columns, 2 constants
        int count;
        std::vector<int> used;
        const char* names; // slot 1; empty: refused
    };
    std::vector<int> constants994, everyThirdColumn, lowAndTop = {1, 2, 3, 4, 5, 3998};
    for (int k = 1; k <= 994; ++k)
        constants994.push_back(k);
    for (int c = 1; c <= 4000; c += 3)
        everyThirdColumn.push_back(c);
    const Case cases[] = {
        {"constants up to K997", 2, 3, constants994, "Name K995 = 'S1' K996 = 'S2' K997 = 'S3'\n"},
        {"no constant past K997", 2, 4, constants994, ""},
        {"columns into the gap below C3998", 1, 3, lowAndTop, "Name c6 = 'S1' c7 = 'S2' c8 = 'S3'\n"},
        {"no gap of three columns", 1, 3, everyThirdColumn, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mDeleteWorkBook();
        mAddWorksheet(1);
        for (const int n : c.used) {
            if (c.subkind == 2)
                mSetConstant(n, 1);
            else
                mSetNumericCell(n, 1, 1);
        }
        clearSlots();
        boxes.boxes.clear();
        CmDialogRecord record =
            assemble("group 2\nelement list 0 0 0 1 1 -1\nelement button 0 0 0 1 1 -1 8=\"OK\"\n"
                     "element text 2 0 0 1 1 -1 7=0 8=-1 9=1 10=1 14=-1 17=-1 21=-1 24=0 27=\"KEEP \"\n"
                     "element check " +
                     std::to_string(c.subkind) + " 0 0 1 1 -1 7=\"&Store\" 8=\";\\n  STORE\" 9=\"S\" 10=-" +
                     std::to_string(c.count) + " 11=0 12=0 13=0 14=0 15=0 16=0 17=0 18=0\ntemplate 2 3\n");
        INT4 cancelled = 0;
        CmDialogFocus focus;
        const INT2 result = mGenerateCommand(record, values(record, {}, {{3, 1}}), cancelled, focus, true);
        if (std::string(c.names).empty()) {
            EXPECT_NE(result, 0);
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text,
                      "Results cannot be stored because no block of unused variables is available.");
            EXPECT_EQ(boxes.boxes[0].caption, "KESTRIX");
            EXPECT_EQ(focus.element, 2);
            EXPECT_EQ(slot(1), "");
            EXPECT_EQ(slot(2), "");
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_EQ(slot(1), c.names);
        }
    }
    mDeleteWorkBook();
}

// Special elements: the graphics mode switched for one command and back after it; temporary
// columns taken from the top of the worksheet down and repeated by a later element.
TEST_F(DialogGeneratorTest, GraphicsModeAndTemporaryColumns) {
    mDeleteWorkBook();
    mAddWorksheet(1);
    mSetNumericCell(3999, 1, 1); // in use: skipped
    const bool professional = mIsProfessionalGraphics() != 0;
    const std::string body =
        std::string("element list 0 0 0 1 1 -1\n"
                    "element button 0 0 0 1 1 -1 8=\"OK\"\n"
                    "element text 0 0 0 1 1 -1\n") +
        (professional ? "element special 10 0 0 1 1 -1\n" : "element special 9 0 0 1 1 -1\n") +
        "element special 13 0 0 1 1 -1 7=\"KEEP\" 8=2\n"
        "element special 14 0 0 1 1 -1 7=\";\\n  AGAIN\"\n"
        "template 3 4 5\n";
    CmDialogRecord record = assemble(body);
    INT4 cancelled = 0;
    EXPECT_EQ(mGenerateCommand(record, values(record, {{2, "C1 C2 C3"}}), cancelled), 0);
    const std::string on = professional ? "GStd.\n" : "GPro.\n", off = professional ? "GPro.\n" : "GStd.\n";
    EXPECT_EQ(slot(2), on + "KEEP C4000 C3998 C3997;\n  AGAIN C4000 C3998 C3997.\n" + off);
    // A later dialog repeats the columns the last one took.
    clearSlots();
    CmDialogRecord later = assemble("element list 0 0 0 1 1 -1\nelement button 0 0 0 1 1 -1 8=\"OK\"\n"
                                    "element special 14 0 0 1 1 -1 7=\"ERASE\"\ntemplate 2\n");
    EXPECT_EQ(mGenerateCommand(later, values(later, {}), cancelled), 0);
    EXPECT_EQ(slot(2), "ERASE C4000 C3998 C3997.\n");
    mDeleteWorkBook();
}

} // namespace

namespace {

// Special element 4 asks for a file name through the program's exported prompt (d[0] the open
// form, d[1] no replace question) and writes it in double quotes (inner quotes doubled); Cancel
// there abandons the command.
struct PromptCall {
    std::string name, title;
    INT4 open = -1, noReplace = -1;
};
std::vector<PromptCall> g_promptCalls;
std::optional<std::string> g_promptAnswer;

INT4 fakeGetFileName(char* name, INT4 open, const char* title, INT4 noReplace) {
    g_promptCalls.push_back({name, title, open, noReplace});
    if (!g_promptAnswer)
        return 0;
    std::snprintf(name, kFileNameExportBuffer, "%s", g_promptAnswer->c_str());
    return 1;
}

TEST_F(DialogGeneratorTest, FileNamePromptWritesTheChosenName) {
    const CmDialogRecord record = assemble("element special 2 0 0 0 0 -1 7=\"REPORT\"\n"
                                           "element special 4 0 0 0 0 -1 7=0 8=1 9=\"Save the report\" "
                                           "10=\"out.txt\"\n"
                                           "template 0 1\n");
    g_promptCalls.clear();
    g_promptAnswer = "/tmp/my \"best\" report.txt";
    host::registerExport("GetFileName", reinterpret_cast<host::ExportedFunction>(&fakeGetFileName));
    INT4 cancelled = 0;
    EXPECT_EQ(mGenerateCommand(record, record.defaults(), cancelled), 0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(slot(2), "REPORT \"/tmp/my \"\"best\"\" report.txt\".\n");
    ASSERT_EQ(g_promptCalls.size(), 1u);
    EXPECT_EQ(g_promptCalls[0].open, 0);
    EXPECT_EQ(g_promptCalls[0].noReplace, 1);
    EXPECT_EQ(g_promptCalls[0].title, "Save the report");
    EXPECT_EQ(g_promptCalls[0].name, "out.txt");
    clearSlots();
    g_promptAnswer.reset();
    EXPECT_NE(mGenerateCommand(record, record.defaults(), cancelled), 0);
    EXPECT_EQ(cancelled, 1);
    // Without a registered prompt the command is abandoned as if cancelled.
    host::registerExport("GetFileName", nullptr);
    clearSlots();
    EXPECT_NE(mGenerateCommand(record, record.defaults(), cancelled), 0);
    EXPECT_EQ(cancelled, 1);
}

// Special element 7 asks whether to save the worksheet the command removes: No goes on, Cancel
// abandons the command, Yes saves (asking again after a failed save).
TEST_F(DialogGeneratorTest, SavePromptBeforeTheCommand) {
    mDeleteWorkBook();
    mAddWorksheet(1);
    mSetNumericCell(1, 1, 5.0);
    const CmDialogRecord record = assemble("element special 2 0 0 0 0 -1 7=\"ERASE C1\"\n"
                                           "element special 7 0 0 0 0 -1\n"
                                           "template 1 0\n");
    std::vector<bool> saves;
    CmSavePromptHooks hooks;
    hooks.saveWorksheetAs = [&](int) {
        saves.push_back(saves.size() >= 1);
        return saves.back() ? CmSaveOutcome::saved : CmSaveOutcome::failed;
    };
    mSetSavePromptHooks(hooks);
    const struct {
        std::vector<int> answers;
        const char* command;
        int asked, saved;
    } cases[] = {
        {{host::IDNO}, "ERASE C1.\n", 1, 0},
        {{host::IDCANCEL}, "", 1, 0},
        {{host::IDYES, host::IDYES}, "ERASE C1.\n", 2, 2},
    };
    for (const auto& c : cases) {
        clearSlots();
        boxes.boxes.clear();
        saves.clear();
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        INT4 cancelled = 0;
        mGenerateCommand(record, record.defaults(), cancelled);
        EXPECT_EQ(slot(2), c.command);
        EXPECT_EQ(cancelled, c.command[0] == 0 ? 1 : 0);
        ASSERT_EQ(static_cast<int>(boxes.boxes.size()), c.asked);
        EXPECT_EQ(static_cast<int>(saves.size()), c.saved);
        EXPECT_EQ(boxes.boxes[0].text, "The worksheet \"" + mGetCurrentWorksheet()->mGetTitle().str() +
                                           "\" will be removed from the project \"Untitled\".  This action "
                                           "cannot be undone. Would you like to save it in a separate file?");
    }
    // Without a save service Yes cannot save: as Cancel.
    mSetSavePromptHooks({});
    boxes.answers = {host::IDYES};
    EXPECT_EQ(mPromptSaveWorksheet(0, true, false, false, false, false), host::IDCANCEL);
    // A changed worksheet without data asks "Save changes to"; an unchanged one asks nothing.
    mDeleteWorkBook();
    mAddWorksheet(1);
    boxes.boxes.clear();
    EXPECT_EQ(mPromptSaveWorksheet(0, false, false, false, false, false), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    mGetCurrentWorksheet()->mSetChanged(true);
    boxes.answers = {host::IDNO};
    EXPECT_EQ(mPromptSaveWorksheet(0, false, false, false, false, false), host::IDNO);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Save changes to '" + mGetCurrentWorksheet()->mGetTitle().str() + "'?");
    EXPECT_FALSE(mGetCurrentWorksheet()->mIsChanged());
}

} // namespace
