#include "data/odbc/odbc_query_dialog.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "command/command_help.h"
#include "data/calc/where_calculator.h"
#include "files/odbc/odbc_command_text.h"
#include "files/odbc/odbc_import.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using host::WindowId;

void notice(INT4 id) {
    mMessageBox(id, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
}

// Help on a topic of the help file (nothing at the console).
void showHelp(uint32_t context) {
    mOpenGeneralHelpTopic(context);
}

bool blankQuote(const std::string& quote) {
    return quote.empty() || quote == " ";
}

// The query dialog's state for one run.
struct QueryDialog {
    WindowId dialog = 0;
    std::string connection;
    std::string quote;
    std::string table;   // the table chosen ("" before the first)
    int tableIndex = -1; // its entry in the drop-down
    std::vector<std::string> fields;
    std::vector<bool> chosen;
    std::string condition; // the row condition ("" when none)

    std::vector<std::string> selectedFields() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (chosen[i])
                out.push_back(fields[i]);
        return out;
    }
    bool anyChosen() const { return std::find(chosen.begin(), chosen.end(), true) != chosen.end(); }

    // Both lists show their fields in the table's order.
    void fillLists() {
        for (UINT4 id : {IDC_ODBC_AVAILABLE, IDC_ODBC_SELECTED})
            while (host::listCount(dialog, id) > 0)
                host::listDeleteString(dialog, id, 0);
        for (std::size_t i = 0; i < fields.size(); ++i)
            host::listAddString(dialog, chosen[i] ? IDC_ODBC_SELECTED : IDC_ODBC_AVAILABLE, fields[i]);
        updateButtons();
    }
    void updateButtons() {
        const bool available = host::listCount(dialog, IDC_ODBC_AVAILABLE) > 0;
        const bool selected = host::listCount(dialog, IDC_ODBC_SELECTED) > 0;
        host::enableWindow(host::childById(dialog, IDC_ODBC_MOVE),
                           !host::listSelectedItems(dialog, IDC_ODBC_AVAILABLE).empty());
        host::enableWindow(host::childById(dialog, IDC_ODBC_MOVE_ALL), available);
        host::enableWindow(host::childById(dialog, IDC_ODBC_BACK),
                           !host::listSelectedItems(dialog, IDC_ODBC_SELECTED).empty());
        host::enableWindow(host::childById(dialog, IDC_ODBC_BACK_ALL), selected);
    }
    // Moves the selected (or all) fields of one list to the other; a double click moves the
    // item clicked.
    void move(UINT4 from, bool all, bool toChosen, int clicked = -1) {
        const int shown = host::listCount(dialog, from);
        std::vector<int> picked = host::listSelectedItems(dialog, from);
        if (all) {
            picked.clear();
            for (int i = 0; i < shown; ++i)
                picked.push_back(i);
        } else if (clicked >= 0) {
            picked = {clicked};
        }
        // The fields the list's items stand for, found before any of them moves.
        std::vector<std::size_t> side;
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (chosen[f] != toChosen)
                side.push_back(f);
        for (int index : picked)
            if (index >= 0 && static_cast<std::size_t>(index) < side.size())
                chosen[side[static_cast<std::size_t>(index)]] = toChosen;
        fillLists();
    }

    void listTables() {
        mODBCListTables(dialog, IDC_ODBC_TABLES);
        if (host::listCount(dialog, IDC_ODBC_TABLES) > 0)
            host::listSetSelection(dialog, IDC_ODBC_TABLES, 0);
        tableChanged();
    }

    void tableChanged() {
        const int index = host::listSelection(dialog, IDC_ODBC_TABLES);
        if (!condition.empty() && tableIndex >= 0 && index != tableIndex) {
            const int answer =
                mMessageBox(CmString(MSG_ODBC_TABLE_CHANGE), CmString(STR_ODBC_TABLE_CHANGE_CAPTION),
                            host::MB_YESNO | host::MB_ICONQUESTION);
            if (answer != host::IDYES) {
                host::listSetSelection(dialog, IDC_ODBC_TABLES, tableIndex);
                return;
            }
        }
        const std::vector<std::string> tables = host::listItems(dialog, IDC_ODBC_TABLES);
        tableIndex = index;
        table = index >= 0 && index < static_cast<int>(tables.size())
                    ? tables[static_cast<std::size_t>(index)]
                    : "";
        fields.clear();
        for (UINT4 id : {IDC_ODBC_AVAILABLE, IDC_ODBC_SELECTED})
            while (host::listCount(dialog, id) > 0)
                host::listDeleteString(dialog, id, 0);
        if (!table.empty()) {
            mODBCListColumns(dialog, IDC_ODBC_AVAILABLE, table.c_str(), false);
            fields = host::listItems(dialog, IDC_ODBC_AVAILABLE);
        }
        chosen.assign(fields.size(), false);
        condition.clear();
        fillLists();
        host::enableWindow(host::childById(dialog, IDC_ODBC_USE_ROWS), false);
    }

    std::string sqlText(const std::string& select) const {
        return condition.empty() ? select : select + " " + condition;
    }

    void accept() {
        const std::string select = mBuildSelectText(table, selectedFields(), quote);
        if (select.empty()) {
            notice(MSG_ODBC_TABLE_OR_FIELD);
            return;
        }
        const std::string sql = sqlText(select);
        mODBCCloseStatement();
        // Errors of the dialog's statements come in message boxes.
        mODBCSetCommandMode(false);
        if (mODBCExecute(sql.c_str()) == nullptr)
            return;
        mQueueODBCCommand(connection, sql);
        host::endDialog(dialog, host::IDOK);
    }

    void useRows();
};

// ---- the row-condition dialog ----

bool odbcQueryDialogIsBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// Runs the row-condition calculator; the accepted condition goes to `query`.
void runConditionDialog(QueryDialog& query, const std::string& select) {
    WhereCalculatorQuery where;
    where.table = query.table;
    where.quote = query.quote;
    where.listFields = [&query](WindowId dialog, unsigned id) {
        mODBCListColumns(dialog, id, query.table.c_str(), true);
    };
    where.quoteField = [&query](const std::string& name) { return mQuoteIdentifier(name, query.quote); };
    where.tryCondition = [&select](const std::string& condition) {
        mODBCCloseStatement();
        mODBCSetCommandMode(false);
        if (mODBCExecute((select + " " + condition).c_str()) == nullptr)
            return false;
        mODBCCloseStatement();
        return true;
    };
    std::string condition;
    if (mRunWhereCalculator(query.dialog, where, condition) == host::IDOK)
        query.condition = condition;
}

void QueryDialog::useRows() {
    const std::string select = mBuildSelectText(table, selectedFields(), quote);
    if (select.empty())
        return;
    runConditionDialog(*this, select);
}

} // namespace

std::string& mODBCRememberedCondition() {
    return mWhereCalculatorMemory().condition;
}

std::string mQuoteIdentifier(const std::string& name, const std::string& quote) {
    if (blankQuote(quote))
        return name;
    std::string out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t dot = name.find('.', at);
        std::string part = name.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        std::string quoted;
        // A quote inside the name stands doubled, as SQL reads it.
        for (std::size_t i = 0; i < part.size();) {
            if (part.compare(i, quote.size(), quote) == 0) {
                quoted += quote + quote;
                i += quote.size();
            } else {
                quoted += part[i++];
            }
        }
        out += quote + quoted + quote;
        if (dot == std::string::npos)
            break;
        out += '.';
        at = dot + 1;
    }
    return out;
}

std::string mBuildSelectText(const std::string& table, const std::vector<std::string>& fields,
                             const std::string& quote) {
    if (table.empty()) {
        notice(MSG_ODBC_NO_TABLE);
        return "";
    }
    if (fields.empty()) {
        notice(MSG_ODBC_NO_FIELDS);
        return "";
    }
    std::string list;
    for (const std::string& f : fields)
        list += (list.empty() ? "" : ",") + mQuoteIdentifier(f, quote);
    return "SELECT " + list + " FROM " + mQuoteIdentifier(table, quote);
}

int mRunODBCQueryDialog(const char* connection) {
    QueryDialog q;
    q.connection = connection != nullptr ? connection : "";
    q.quote = mODBCGetIdentifierQuote();
    q.dialog = host::createDialog(
        host::mainWindow(), "ODBCQUERYDLG", "Query Database (ODBC)",
        [&q](const host::Message& m) -> host::LRESULT {
            if (m.message == host::WM_INITDIALOG) {
                q.listTables();
                return 1;
            }
            if (m.message != host::WM_COMMAND)
                return 0;
            const UINT4 id = static_cast<UINT4>(m.wParam & 0xFFFF);
            const UINT4 code = static_cast<UINT4>((m.wParam >> 16) & 0xFFFF);
            switch (id) {
            case IDC_ODBC_TABLES:
                if (code == kSelectionChanged)
                    q.tableChanged();
                break;
            case IDC_ODBC_AVAILABLE:
                if (code == host::LBN_DBLCLK) {
                    q.move(IDC_ODBC_AVAILABLE, false, true,
                           host::listSelection(q.dialog, IDC_ODBC_AVAILABLE));
                    host::enableWindow(host::childById(q.dialog, IDC_ODBC_USE_ROWS), q.anyChosen());
                } else {
                    q.updateButtons();
                }
                break;
            case IDC_ODBC_SELECTED:
                if (code == host::LBN_DBLCLK) {
                    q.move(IDC_ODBC_SELECTED, false, false, host::listSelection(q.dialog, IDC_ODBC_SELECTED));
                    host::enableWindow(host::childById(q.dialog, IDC_ODBC_USE_ROWS), q.anyChosen());
                } else {
                    q.updateButtons();
                }
                break;
            case IDC_ODBC_MOVE:
            case IDC_ODBC_MOVE_ALL:
                q.move(IDC_ODBC_AVAILABLE, id == IDC_ODBC_MOVE_ALL, true);
                host::enableWindow(host::childById(q.dialog, IDC_ODBC_USE_ROWS), q.anyChosen());
                break;
            case IDC_ODBC_BACK:
            case IDC_ODBC_BACK_ALL:
                q.move(IDC_ODBC_SELECTED, id == IDC_ODBC_BACK_ALL, false);
                host::enableWindow(host::childById(q.dialog, IDC_ODBC_USE_ROWS), q.anyChosen());
                break;
            case IDC_ODBC_USE_ROWS:
                q.useRows();
                break;
            case host::IDOK:
                q.accept();
                break;
            case host::IDCANCEL:
                host::endDialog(q.dialog, 0);
                break;
            case IDC_ODBC_HELP:
                showHelp(13935);
                break;
            default:
                return 0;
            }
            return 1;
        });
    if (q.dialog == 0)
        return -1;
    const std::pair<UINT4, const char*> statics[] = {
        {6061, "Available &tables:"}, {6063, "&Available fields:"}, {6055, "&Selected fields:"}};
    host::addControl(q.dialog, host::ControlKind::Static, statics[0].first, statics[0].second);
    host::setControlDropDown(host::addControl(q.dialog, host::ControlKind::ListBox, IDC_ODBC_TABLES, ""),
                             true);
    host::addControl(q.dialog, host::ControlKind::Static, statics[1].first, statics[1].second);
    host::addControl(q.dialog, host::ControlKind::ListBox, IDC_ODBC_AVAILABLE, "");
    host::addControl(q.dialog, host::ControlKind::Static, statics[2].first, statics[2].second);
    host::addControl(q.dialog, host::ControlKind::ListBox, IDC_ODBC_SELECTED, "");
    for (UINT4 id : {IDC_ODBC_AVAILABLE, IDC_ODBC_SELECTED})
        host::setWindowStyle(host::childById(q.dialog, id),
                             host::windowStyle(host::childById(q.dialog, id)) | host::LBS_EXTENDEDSEL);
    host::addControl(q.dialog, host::ControlKind::Button, IDC_ODBC_MOVE, ">");
    host::addControl(q.dialog, host::ControlKind::Button, IDC_ODBC_MOVE_ALL, ">>");
    host::addControl(q.dialog, host::ControlKind::Button, IDC_ODBC_BACK, "<");
    host::addControl(q.dialog, host::ControlKind::Button, IDC_ODBC_BACK_ALL, "<<");
    host::addControl(q.dialog, host::ControlKind::Button, IDC_ODBC_USE_ROWS, "&Use rows...");
    host::enableWindow(host::childById(q.dialog, IDC_ODBC_USE_ROWS), false);
    host::addControl(q.dialog, host::ControlKind::Button, host::IDOK, "&OK");
    host::addControl(q.dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(q.dialog, host::ControlKind::Button, IDC_ODBC_HELP, "Help");
    const int result = host::runModalDialog(q.dialog);
    return result == host::IDOK ? host::IDOK : 0;
}

bool mRunODBCConnectionDialog(std::string& connection) {
    WindowId dialog = 0;
    std::vector<std::string> names;
    std::string chosen;
    auto accept = [&] {
        std::string text = host::windowTitle(host::childById(dialog, IDC_ODBC_CONNECTION));
        if (odbcQueryDialogIsBlank(text)) {
            const int index = host::listSelection(dialog, IDC_ODBC_SOURCES);
            if (index < 0 || index >= static_cast<int>(names.size())) {
                mMessageBeep(0);
                return;
            }
            text = names[static_cast<std::size_t>(index)];
        }
        chosen = text;
        host::endDialog(dialog, host::IDOK);
    };
    dialog = host::createDialog(
        host::mainWindow(), "ODBCCONNECTDLG", "Select Data Source (ODBC)",
        [&](const host::Message& m) -> host::LRESULT {
            if (m.message == host::WM_INITDIALOG) {
                for (const auto& [name, description] : mODBCDataSources()) {
                    names.push_back(name);
                    host::listAddString(dialog, IDC_ODBC_SOURCES,
                                        description.empty() ? name : name + " - " + description);
                }
                return 1;
            }
            if (m.message != host::WM_COMMAND)
                return 0;
            const UINT4 id = static_cast<UINT4>(m.wParam & 0xFFFF);
            const UINT4 code = static_cast<UINT4>((m.wParam >> 16) & 0xFFFF);
            if (id == host::IDOK || (id == IDC_ODBC_SOURCES && code == host::LBN_DBLCLK))
                accept();
            else if (id == host::IDCANCEL)
                host::endDialog(dialog, host::IDCANCEL);
            return 1;
        });
    if (dialog == 0)
        return false;
    host::addControl(dialog, host::ControlKind::Static, 6100, "&Data sources:");
    host::addControl(dialog, host::ControlKind::ListBox, IDC_ODBC_SOURCES, "");
    host::addControl(dialog, host::ControlKind::Static, 6103, "&Connection string:");
    host::addControl(dialog, host::ControlKind::Edit, IDC_ODBC_CONNECTION, "");
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, "&OK");
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    if (host::runModalDialog(dialog) != host::IDOK)
        return false;
    connection = chosen;
    return true;
}
