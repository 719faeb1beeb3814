// The ODBC import from the File menu, headless: the connection dialog, the query dialog (tables,
// field lists, the row condition) answered by a scripted responder, the import, and the queued
// ODBC command that reports the source and releases the connection.
#include "data/odbc/odbc_query_dialog.h"

#include "command/command_feed.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "support/odbc_fixture.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

using host::WindowId;

TEST(OdbcQueryText, IdentifiersAreQuotedPartByPart) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"A", "\"", "\"A\""},          {"a.b", "\"", "\"a\".\"b\""}, {"a\"b", "\"", "\"a\"\"b\""},
        {"q.o.t", "`", "`q`.`o`.`t`"}, {"A B", " ", "A B"},
    };
    for (const auto& [name, quote, out] : cases)
        EXPECT_EQ(mQuoteIdentifier(name, quote), out) << name;
    EXPECT_EQ(mBuildSelectText("T", {"A", "B"}, " "), "SELECT A,B FROM T");
    EXPECT_EQ(mBuildSelectText("T", {"A", "B"}, "\""), "SELECT \"A\",\"B\" FROM \"T\"");
}

TEST(OdbcQueryText, NoTableOrNoFieldGivesNoText) {
    ksxtest::BoxRecorder boxes;
    EXPECT_EQ(mBuildSelectText("", {"A"}, " "), "");
    EXPECT_EQ(mBuildSelectText("T", {}, " "), "");
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "No Table selected");
    EXPECT_EQ(boxes.boxes[1].text, "No fields selected");
}

class OdbcMenuImportTest : public ksxtest::OdbcSessionTest {
protected:
    void SetUp() override {
        OdbcSessionTest::SetUp();
        if (IsSkipped())
            return;
        ksxtest::sqlite("CREATE TABLE t (n INTEGER, s TEXT, x DOUBLE);"
                        "INSERT INTO t VALUES (1, 'one', 0.5); INSERT INTO t VALUES (2, 'two', 1.5);"
                        "INSERT INTO t VALUES (3, 'three', NULL);"
                        "CREATE TABLE u (k INTEGER); INSERT INTO u VALUES (7);");
        mPendingCommandSlot(2).reset();
        mODBCRememberedCondition().clear();
        host::setDialogResponder([this](WindowId dialog) {
            const std::string name = host::dialogTemplate(dialog);
            seen.push_back(name);
            if (auto it = script.find(name); it != script.end())
                it->second(dialog);
            else
                host::endDialog(dialog, host::IDCANCEL);
        });
    }
    void TearDown() override {
        host::setDialogResponder({});
        mPendingCommandSlot(2).reset();
        OdbcSessionTest::TearDown();
    }
    static void command(WindowId dialog, UINT4 id, UINT4 code) {
        host::sendMessage(dialog, 0x0111, static_cast<host::WPARAM>(id | (code << 16)), 0);
    }
    static void chooseTable(WindowId dialog, const std::string& table) {
        const auto tables = host::listItems(dialog, IDC_ODBC_TABLES);
        const auto it = std::find(tables.begin(), tables.end(), table);
        ASSERT_NE(it, tables.end());
        host::listSetSelection(dialog, IDC_ODBC_TABLES, static_cast<int>(it - tables.begin()));
        command(dialog, IDC_ODBC_TABLES, kSelectionChanged);
    }
    // Connects with the connection string (and a password the driver ignores).
    void connectWithString() {
        script["ODBCCONNECTDLG"] = [](WindowId dialog) {
            host::setWindowText(host::childById(dialog, IDC_ODBC_CONNECTION),
                                connectionString() + ";PWD=hidden");
            host::clickButton(dialog, host::IDOK);
        };
    }
    static std::string queued() { return mPendingCommandSlot(2).value_or(""); }

    std::map<std::string, std::function<void(WindowId)>> script;
    std::vector<std::string> seen;
};

TEST_F(OdbcMenuImportTest, TheChosenFieldsAreImportedAndTheQueuedCommandFinishes) {
    connectWithString();
    script["ODBCQUERYDLG"] = [](WindowId dialog) {
        chooseTable(dialog, "t");
        EXPECT_EQ(host::listItems(dialog, IDC_ODBC_AVAILABLE), (std::vector<std::string>{"n", "s", "x"}));
        EXPECT_FALSE(host::isWindowEnabled(host::childById(dialog, IDC_ODBC_USE_ROWS)));
        host::doubleClickListItem(dialog, IDC_ODBC_AVAILABLE, 2); // x
        host::listSelectItemRange(dialog, IDC_ODBC_AVAILABLE, 0, 0, true);
        host::clickButton(dialog, IDC_ODBC_MOVE); // n
        EXPECT_EQ(host::listItems(dialog, IDC_ODBC_SELECTED), (std::vector<std::string>{"n", "x"}));
        EXPECT_TRUE(host::isWindowEnabled(host::childById(dialog, IDC_ODBC_USE_ROWS)));
        host::clickButton(dialog, host::IDOK);
    };
    ASSERT_TRUE(mODBCImportFromMenu());
    EXPECT_EQ(seen, (std::vector<std::string>{"ODBCCONNECTDLG", "ODBCQUERYDLG"}));
    EXPECT_EQ(name(1), "n");
    EXPECT_EQ(column(1), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(column(2), (std::vector<double>{0.5, 1.5, kMissingValue}));
    // The queued command names the query with its identifiers quoted (their quotes doubled for
    // the command) and never the password.
    const std::string text = queued();
    EXPECT_EQ(text.rfind("ODBC;\n  Connect \"", 0), 0u) << text;
    EXPECT_EQ(text.find("hidden"), std::string::npos) << text;
    EXPECT_NE(text.find("  SQLString \"SELECT \"\"n\"\",\"\"x\"\" FROM \"\"t\"\"\".\n"), std::string::npos)
        << text;
    EXPECT_FALSE(mODBCGetCommandMode());
    // The queued command only reports the source and lets the connection go.
    const std::string session = joined(run({}));
    EXPECT_NE(session.find("Successfully retrieved ODBC data set"), std::string::npos) << session;
    EXPECT_EQ(session.find("hidden"), std::string::npos) << session;
    EXPECT_TRUE(mODBCGetCommandMode());
    EXPECT_FALSE(mODBCConnectionHeld());
    EXPECT_EQ(mIsRCVarInUse(3, 3), 0);
}

TEST_F(OdbcMenuImportTest, ARowConditionIsCheckedKeptAndDroppedOnlyWhenTheTableChanges) {
    connectWithString();
    script["CALCDLG"] = [](WindowId dialog) {
        const WindowId edit = host::childById(dialog, IDC_ODBC_CONDITION);
        EXPECT_EQ(host::windowTitle(edit), "where ");
        EXPECT_EQ(host::listItems(dialog, IDC_ODBC_CONDITION_FIELDS),
                  (std::vector<std::string>{"  n", "T s", "  x"}));
        host::setWindowText(edit, "where");
        host::clickButton(dialog, host::IDOK); // refused: nothing but "where"
        host::setWindowText(edit, "where");
        host::listSetSelection(dialog, IDC_ODBC_CONDITION_FIELDS, 0);
        host::clickButton(dialog, IDC_ODBC_CONDITION_SELECT);
        EXPECT_EQ(host::windowTitle(edit), "where \"n\"");
        host::setWindowText(edit, host::windowTitle(edit) + " >\n1");
        host::clickButton(dialog, host::IDOK);
    };
    script["ODBCQUERYDLG"] = [this](WindowId dialog) {
        chooseTable(dialog, "t");
        host::clickButton(dialog, IDC_ODBC_MOVE_ALL);
        host::clickButton(dialog, IDC_ODBC_USE_ROWS);
        boxes.answers.push_back(host::IDNO);
        chooseTable(dialog, "u");
        EXPECT_EQ(
            host::listItems(
                dialog,
                IDC_ODBC_TABLES)[static_cast<std::size_t>(host::listSelection(dialog, IDC_ODBC_TABLES))],
            "t");
        host::clickButton(dialog, IDC_ODBC_BACK_ALL);
        host::clickButton(dialog, host::IDOK); // no fields
        host::clickButton(dialog, IDC_ODBC_MOVE_ALL);
        host::clickButton(dialog, host::IDOK);
    };
    ASSERT_TRUE(mODBCImportFromMenu());
    std::vector<std::string> texts;
    for (const auto& box : boxes.boxes)
        texts.push_back(box.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Invalid ODBC expression.    \n\nToo few items.",
                                        "Changing the table will clear any queries you may have created. Do "
                                        "you wish to continue?",
                                        "No fields selected", "Table or Field not valid"}));
    EXPECT_EQ(column(1), (std::vector<double>{2, 3}));
    EXPECT_EQ(mODBCRememberedCondition(), "where \"n\" > 1");
    EXPECT_NE(queued().find("FROM \"\"t\"\" where \"\"n\"\" > 1\".\n"), std::string::npos) << queued();
}

TEST_F(OdbcMenuImportTest, CancellingEndsTheImportWithoutAMessage) {
    script["ODBCCONNECTDLG"] = [](WindowId dialog) { host::clickButton(dialog, host::IDCANCEL); };
    EXPECT_FALSE(mODBCImportFromMenu());
    connectWithString();
    script["ODBCQUERYDLG"] = [](WindowId dialog) { host::clickButton(dialog, host::IDCANCEL); };
    EXPECT_FALSE(mODBCImportFromMenu());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(queued(), "");
    EXPECT_TRUE(mODBCGetCommandMode());
    EXPECT_EQ(mIsRCVarInUse(3, 1), 0);
}

TEST_F(OdbcMenuImportTest, TheConnectionDialogListsTheSourcesAndTakesOne) {
    script["ODBCCONNECTDLG"] = [](WindowId dialog) {
        const auto sources = host::listItems(dialog, IDC_ODBC_SOURCES);
        ASSERT_EQ(sources, std::vector<std::string>{"KsxTest - SQLite3"});
        host::doubleClickListItem(dialog, IDC_ODBC_SOURCES, 0);
    };
    script["ODBCQUERYDLG"] = [](WindowId dialog) {
        host::listSelectItemRange(dialog, IDC_ODBC_AVAILABLE, 0, 0, true);
        host::clickButton(dialog, IDC_ODBC_MOVE);
        host::clickButton(dialog, host::IDOK);
    };
    ASSERT_TRUE(mODBCImportFromMenu());
    // the first table is chosen at first
    EXPECT_EQ(column(1), (std::vector<double>{1, 2, 3}));
    EXPECT_NE(queued().find("Connect \"DSN=KsxTest\";"), std::string::npos) << queued();
}

} // namespace
