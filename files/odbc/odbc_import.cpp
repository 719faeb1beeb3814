#include "files/odbc/odbc_import.h"

#include "files/odbc/odbc_state.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "base/cursor.h"
#include "base/missing_value.h"
#include "command/data_window_calls.h"
#include "files/conversion/foreign_read.h"
#include "files/odbc/odbc_connection.h"
#include "host/sys/sqlite_guard.h"
#include "host/sys/user_text.h"
#include "host/text/cp1252.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/output_functions.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/end_of_command.h"
#include "worksheet/engine_names.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace host::odbc;

namespace {

// The one state (reached through its function: hooks set it while the program starts).
OdbcState& st() {
    return mODBCState();
}

bool ok(SqlReturn r) {
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

// Result-column kinds.
enum : INT2 { KIND_TEXT = 1, KIND_NUMBER = 2, KIND_DATE = 3, KIND_TIME = 4, KIND_DATE_TIME = 5 };
constexpr INT4 kMaxTextWidth = 80;
constexpr INT4 kMaxResultColumns = kMaxColumns;

// The column kind of an SQL type code; 0 for a type the import refuses.
INT2 kindOfSqlType(SqlSmall type) {
    switch (type) {
    case 1:
    case 12:
    case -1:
    case -2:
    case -3:
    case -4:
        return KIND_TEXT;
    case 9:
        return KIND_DATE;
    case 10:
        return KIND_TIME;
    case 11:
        return KIND_DATE_TIME;
    default:
        if ((type >= 2 && type <= 8) || type == -5 || type == -6 || type == -7)
            return KIND_NUMBER;
        return 0;
    }
}

// One result column of a fetch.
struct Slot {
    INT2 kind = 0;
    std::string name;
    INT4 width = 0;  // text width in characters
    INT4 target = 0; // the worksheet column
    SqlLen indicator = 0;
    INT4 missing = 0;
    INT4 textValues = 0; // text values of a number column, which become missing values
    INT4 longest = 0;
    bool datePart = false, timePart = false;
    // The bound value: text of up to 4 bytes a character (the driver sends UTF-8) and its
    // terminator, a double, or a timestamp.
    std::vector<char> text;
    double number = 0.0;
    SqlTimestamp timestamp{};
};

} // namespace

// ---- messages ----

void mODBCMessageBox(const char* text) {
    mMessageBox(text, "KESTRIX", host::MB_OK | host::MB_ICONINFORMATION);
}

std::string mODBCFromDriver(const char* text, std::size_t length) {
    return host::decodeUserText(std::string_view(text, strnlen(text, length)));
}

void mODBCReportErrors(INT2 code, void* env, void* dbc, void* stmt) {
    if (st().api.SQLError == nullptr)
        return;
    std::vector<std::string> blocks(1);
    for (int guard = 0; guard < 1000; ++guard) {
        SqlChar state[6] = {};
        SqlChar text[512] = {};
        SqlInteger native = 0;
        SqlSmall length = 0;
        const SqlReturn r = st().api.SQLError(env, dbc, stmt, state, &native, text, 511, &length);
        if (!ok(r))
            break;
        char head[160];
        std::snprintf(head, sizeof head, "SQL Error State: %.5s, Native Error Code: %X, ODBC Error: ",
                      reinterpret_cast<const char*>(state), static_cast<unsigned>(native));
        const std::string record =
            head + mODBCFromDriver(reinterpret_cast<const char*>(text), sizeof text - 1);
        std::string& block = blocks.back();
        if (!block.empty() && block.size() + 1 + record.size() >= 512)
            blocks.push_back(record);
        else
            block += (block.empty() ? "" : "\n") + record;
    }
    if (code == SQL_SUCCESS_WITH_INFO)
        return;
    bool first = true;
    for (const std::string& block : blocks) {
        if (block.empty())
            continue;
        if (st().commandMode) {
            mLineEndAsError();
            // The block's records, each cut into lines of 81 characters.
            std::string rest = "* ERROR * " + block;
            bool head = true;
            std::size_t at = 0;
            while (at < rest.size()) {
                std::size_t end = rest.find('\n', at);
                if (end == std::string::npos)
                    end = rest.size();
                for (std::size_t piece = at; piece < end || piece == at; piece += 81) {
                    const std::string line = rest.substr(piece, std::min<std::size_t>(81, end - piece));
                    mLinePutText(line);
                    mLineEndAsError();
                    if (head) {
                        // the first line raises the error state as every error line does
                        mQueueMessage(0, ERROR_MSG);
                        head = false;
                    }
                    if (end - piece <= 81)
                        break;
                }
                at = end + 1;
            }
            mLineEndAsError();
        } else {
            mMessageBox(block.c_str(), first ? "SQL_ERROR results" : "SQL_ERROR results continued",
                        host::MB_OK | host::MB_ICONINFORMATION);
        }
        first = false;
    }
}

// ---- initialising, connecting, releasing ----

bool mODBCInitialize() {
    mODBCRelease();
    switch (bindLibrary(st().api, st().module)) {
    case BindResult::noLibrary:
        mODBCMessageBox("Unable to load necessary ODBC libraries.");
        return false;
    case BindResult::missingEntry:
        mODBCMessageBox("Unable to get procedure address.");
        return false;
    case BindResult::bound:
        break;
    }
    // A query may not make the SQLite driver load a library (its load_extension function).
    host::guardSqliteExtensionLoading();
    return st().api.SQLAllocEnv(&st().env) == SQL_SUCCESS;
}

void mODBCRelease() {
    if (st().module != nullptr) {
        if (st().stmt != nullptr)
            st().api.SQLFreeStmt(st().stmt, SQL_DROP);
        if (st().dbc != nullptr) {
            st().api.SQLDisconnect(st().dbc);
            st().api.SQLFreeConnect(st().dbc);
        }
        if (st().env != nullptr)
            st().api.SQLFreeEnv(st().env);
    }
    unloadLibrary(st().api, st().module);
    st().env = st().dbc = st().stmt = nullptr;
    st().statement.clear();
    st().targets.clear();
}

namespace {

bool allocateStatement() {
    const SqlReturn r = st().api.SQLAllocStmt(st().dbc, &st().stmt);
    if (!ok(r)) {
        st().stmt = nullptr;
        mODBCReportErrors(r, nullptr, st().dbc, nullptr);
        return false;
    }
    return true;
}

bool allocateConnection() {
    const SqlReturn r = st().api.SQLAllocConnect(st().env, &st().dbc);
    if (!ok(r)) {
        st().dbc = nullptr;
        mODBCReportErrors(r, st().env, nullptr, nullptr);
        return false;
    }
    return true;
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::vector<std::pair<std::string, std::string>> mODBCDataSources() {
    std::vector<std::pair<std::string, std::string>> out;
    if (st().env == nullptr || st().api.SQLDataSources == nullptr)
        return out;
    SqlUSmall direction = 2; // the first, then the next
    for (int guard = 0; guard < 10000; ++guard) {
        SqlChar name[2048] = {}, description[2048] = {};
        SqlSmall nameLength = 0, descriptionLength = 0;
        const SqlReturn r = st().api.SQLDataSources(st().env, direction, name, 2047, &nameLength, description,
                                                    2047, &descriptionLength);
        if (!ok(r))
            break;
        direction = SQL_FETCH_NEXT;
        out.emplace_back(mODBCFromDriver(reinterpret_cast<const char*>(name), sizeof name - 1),
                         mODBCFromDriver(reinterpret_cast<const char*>(description), sizeof description - 1));
    }
    return out;
}

bool mODBCConnect(const char* connection) {
    if (st().env == nullptr || connection == nullptr)
        return false;
    if (!allocateConnection())
        return false;
    const std::string text = connection;
    std::string source;
    for (const auto& [name, description] : mODBCDataSources())
        if (equalIgnoringCase(name, text)) {
            source = host::cp1252ToUtf8(name);
            break;
        }
    SqlReturn r;
    const std::string wire = host::cp1252ToUtf8(text);
    if (!source.empty()) {
        SqlChar empty[1] = {0};
        r = st().api.SQLConnect(st().dbc, reinterpret_cast<SqlChar*>(source.data()), SQL_NTS, empty, SQL_NTS,
                                empty, SQL_NTS);
        st().completed = "DSN=" + text;
    } else {
        std::vector<SqlChar> in(wire.begin(), wire.end());
        in.push_back(0);
        SqlChar out[2048] = {};
        SqlSmall outLength = 0;
        r = st().api.SQLDriverConnect(st().dbc, nullptr, in.data(), SQL_NTS, out, 2047, &outLength,
                                      SQL_DRIVER_NOPROMPT);
        st().completed =
            out[0] != 0 ? mODBCFromDriver(reinterpret_cast<const char*>(out), sizeof out - 1) : text;
    }
    if (!ok(r)) {
        mODBCReportErrors(r, nullptr, st().dbc, nullptr);
        st().api.SQLFreeConnect(st().dbc);
        st().dbc = nullptr;
        return false;
    }
    if (r == SQL_SUCCESS_WITH_INFO)
        mODBCReportErrors(r, nullptr, st().dbc, nullptr);
    return allocateStatement();
}

const std::string& mODBCCompletedConnection() {
    return st().completed;
}

namespace {
bool connectionAllowed(const char* connection);
} // namespace

bool mODBCConnectPrompt(std::string& completed) {
    std::string chosen;
    if (st().connectionDialog == nullptr || !st().connectionDialog(chosen))
        return false;
    // The menu's connection is checked as the command's is: a data source chosen in the dialog
    // may name a library in its entry.
    if (!connectionAllowed(chosen.c_str()) || !mODBCConnect(chosen.c_str()))
        return false;
    completed = st().completed;
    return true;
}

// ---- statements ----

void* mODBCExecute(const char* sql) {
    if (st().stmt == nullptr || sql == nullptr)
        return nullptr;
    // The text is executed exactly as given: the command reader has already made each doubled
    // quote of the command's quoted text single, and a doubled quote that remains belongs to
    // the SQL (an identifier or a literal holding a quote).
    st().statement = sql;
    std::string wire = host::cp1252ToUtf8(st().statement);
    CmCursor wait(ZCURSOR_WAIT);
    const SqlReturn r = st().api.SQLExecDirect(st().stmt, reinterpret_cast<SqlChar*>(wire.data()),
                                               static_cast<SqlInteger>(wire.size()));
    if (r == SQL_SUCCESS)
        return st().stmt;
    mODBCReportErrors(r, nullptr, nullptr, st().stmt);
    if (r == SQL_SUCCESS_WITH_INFO)
        return st().stmt;
    st().api.SQLFreeStmt(st().stmt, SQL_CLOSE);
    return nullptr;
}

void mODBCCloseStatement() {
    if (st().stmt != nullptr)
        st().api.SQLFreeStmt(st().stmt, SQL_CLOSE);
}

std::string mODBCGetIdentifierQuote() {
    if (st().dbc == nullptr)
        return " ";
    char buffer[513] = {};
    SqlSmall length = 0;
    if (!ok(st().api.SQLGetInfo(st().dbc, SQL_IDENTIFIER_QUOTE_CHAR, buffer, 512, &length)) || buffer[0] == 0)
        return " ";
    return mODBCFromDriver(buffer, 512);
}

namespace {

// Reads column `column` of the fetched row as text; false when the driver refuses.
bool readText(SqlHandle stmt, SqlUSmall column, std::string& out) {
    char buffer[512] = {};
    SqlLen indicator = 0;
    if (!ok(st().api.SQLGetData(stmt, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator)))
        return false;
    out = indicator == SQL_NULL_DATA ? std::string() : mODBCFromDriver(buffer, sizeof buffer - 1);
    return true;
}

SqlHandle listingStatement() {
    SqlHandle stmt = nullptr;
    if (st().dbc == nullptr)
        return nullptr;
    const SqlReturn r = st().api.SQLAllocStmt(st().dbc, &stmt);
    if (!ok(r)) {
        mODBCReportErrors(r, nullptr, st().dbc, nullptr);
        return nullptr;
    }
    return stmt;
}

// Fetches the rows of a listing statement and hands each to `row` until it answers false; true
// when every row was fetched and taken.
template <class Row> bool fetchListing(SqlHandle stmt, Row row) {
    for (;;) {
        const SqlReturn f = st().api.SQLFetch(stmt);
        if (f == SQL_NO_DATA)
            return true;
        if (!ok(f)) {
            mODBCReportErrors(f, nullptr, nullptr, stmt);
            return false;
        }
        if (!row())
            return false;
    }
}

std::vector<std::string> splitName(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (;;) {
        const std::size_t dot = name.find('.', at);
        parts.push_back(name.substr(at, dot == std::string::npos ? std::string::npos : dot - at));
        if (dot == std::string::npos)
            break;
        at = dot + 1;
    }
    return parts;
}

} // namespace

bool mODBCListTables(host::WindowId dialog, UINT4 id) {
    SqlHandle stmt = listingStatement();
    if (stmt == nullptr)
        return false;
    CmCursor wait(ZCURSOR_WAIT);
    bool result = false;
    const SqlReturn r =
        st().api.SQLTables(stmt, nullptr, SQL_NTS, nullptr, SQL_NTS, nullptr, SQL_NTS, nullptr, SQL_NTS);
    if (!ok(r)) {
        mODBCMessageBox("Unable to retrieve ODBC table names.");
    } else {
        result = fetchListing(stmt, [&] {
            std::string qualifier, owner, name;
            if (!readText(stmt, 1, qualifier) || !readText(stmt, 2, owner) || !readText(stmt, 3, name)) {
                mODBCMessageBox("Unable to retrieve ODBC table information.");
                return false;
            }
            std::string entry;
            if (!owner.empty())
                entry = (qualifier.empty() ? "" : qualifier + ".") + owner + ".";
            host::listAddString(dialog, id, entry + name);
            return true;
        });
    }
    st().api.SQLFreeStmt(stmt, SQL_DROP);
    return result;
}

bool mODBCListColumns(host::WindowId dialog, UINT4 id, const char* table, bool withType) {
    if (table == nullptr)
        return false;
    SqlHandle stmt = listingStatement();
    if (stmt == nullptr)
        return false;
    CmCursor wait(ZCURSOR_WAIT);
    std::vector<std::string> parts = splitName(table);
    for (std::string& p : parts)
        p = host::cp1252ToUtf8(p);
    auto part = [&parts](std::size_t fromEnd) -> SqlChar* {
        if (parts.size() < fromEnd)
            return nullptr;
        return reinterpret_cast<SqlChar*>(parts[parts.size() - fromEnd].data());
    };
    bool result = false;
    const SqlReturn r = parts.size() > 3 ? SqlReturn(SQL_ERROR)
                                         : st().api.SQLColumns(stmt, part(3), SQL_NTS, part(2), SQL_NTS,
                                                               part(1), SQL_NTS, nullptr, SQL_NTS);
    if (!ok(r)) {
        mODBCMessageBox("Unable to retrieve ODBC column names.");
    } else {
        result = fetchListing(stmt, [&] {
            std::string name;
            if (!readText(stmt, 4, name)) {
                mODBCMessageBox("Unable to retrieve ODBC column information.");
                return false;
            }
            if (withType) {
                int16_t type = 0;
                SqlLen indicator = 0;
                if (!ok(st().api.SQLGetData(stmt, 5, SQL_C_SHORT, &type, sizeof type, &indicator))) {
                    mODBCMessageBox("Unable to retrieve ODBC column information.");
                    return false;
                }
                const INT2 kind = kindOfSqlType(type);
                if (kind == 0)
                    return false;
                const char mark = kind == KIND_TEXT ? 'T' : kind == KIND_NUMBER ? ' ' : 'D';
                name = std::string(1, mark) + " " + name;
            }
            host::listAddString(dialog, id, name);
            return true;
        });
    }
    st().api.SQLFreeStmt(stmt, SQL_DROP);
    return result;
}

// ---- fetching into the worksheet ----

namespace {

// The message as session error lines: "* ERROR * " and its first line, then its other lines;
// "%s" in it becomes `value`.
void sessionError(INT4 id, const std::string& value = {}) {
    std::string text = CmString(id).str();
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, value);
    std::size_t cut = text.find('\n');
    mPutErrorLine(std::string_view(text).substr(0, cut));
    while (cut != std::string::npos) {
        const std::size_t next = text.find('\n', cut + 1);
        mLinePutText(
            std::string_view(text).substr(cut + 1, next == std::string::npos ? next : next - cut - 1));
        mLineEndAsError();
        cut = next;
    }
}

bool refuseWidth() {
    const std::string text = "Maximum number of Kestrix columns is " + std::to_string(kMaxResultColumns) +
                             ".\nRemaining columns will be ignored.";
    mODBCMessageBox(text.c_str());
    return false;
}

// Describes the result columns and creates their worksheet columns.
bool describeAndCreate(std::vector<Slot>& slots, INT4 place, INT4& rowStep) {
    INT4 cellsPerRow = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        SqlChar name[32] = {};
        SqlSmall nameLength = 0, type = 0, decimals = 0, nullable = 0;
        SqlULen size = 0;
        if (!ok(st().api.SQLDescribeCol(st().stmt, static_cast<SqlUSmall>(i + 1), name, sizeof name,
                                        &nameLength, &type, &size, &decimals, &nullable))) {
            mODBCMessageBox("Unable to retrieve ODBC column information.");
            return false;
        }
        slot.kind = kindOfSqlType(type);
        if (slot.kind == 0)
            return false;
        slot.name = mODBCFromDriver(reinterpret_cast<const char*>(name), 31);
        if (slot.kind == KIND_TEXT) {
            slot.width = size == 0 || size > kMaxTextWidth ? kMaxTextWidth : static_cast<INT4>(size);
            cellsPerRow += (slot.width - 1) / 8 + 1;
        } else {
            cellsPerRow += 1;
        }
    }
    const INT4 cells = std::min<INT4>(g_CellStoreState.size, 1000000);
    rowStep = std::max<INT4>(1, cells / (8 * std::max<INT4>(1, cellsPerRow)));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        slot.target = st().targets.empty() ? place + static_cast<INT4>(i) + 1 : st().targets[i];
        const bool made = slot.kind == KIND_TEXT ? mAllocateAlphaColumn(slot.target, rowStep, slot.width)
                                                 : mAllocateColumn(slot.target, rowStep, 0, 2);
        if (!made)
            return false;
        if (st().targets.empty() && !slot.name.empty())
            mSetVarLabel(COLUMN_VARIABLE, slot.target, slot.name.c_str(), 1, 0);
    }
    return true;
}

// The column's name, or its identifier when it has none.
std::string columnName(INT4 column) {
    char field[33] = {};
    INT4 length = 0;
    mFormatVarName(COLUMN_VARIABLE, column, VARNAME_LONG | VARNAME_LEFT, field, 32, length);
    return std::string(field, static_cast<std::size_t>(std::clamp<INT4>(length, 0, 32)));
}

// Reads the values of the fetched row, column after column (values are read, not bound, so that
// a number column can also be asked for its text). A value the driver cannot give as a number
// reads as null; its text then tells text that stands in a number column from a null.
bool readRow(std::vector<Slot>& slots) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        const SqlUSmall column = static_cast<SqlUSmall>(i + 1);
        SqlReturn r;
        if (slot.kind == KIND_TEXT) {
            if (slot.text.empty())
                slot.text.assign(static_cast<std::size_t>(4 * mGetRCCharCt(COLUMN_VARIABLE, slot.target) + 1),
                                 0);
            slot.text[0] = 0;
            r = st().api.SQLGetData(st().stmt, column, SQL_C_CHAR, slot.text.data(),
                                    static_cast<SqlLen>(slot.text.size()), &slot.indicator);
        } else if (slot.kind == KIND_NUMBER) {
            r = st().api.SQLGetData(st().stmt, column, SQL_C_DOUBLE, &slot.number, sizeof slot.number,
                                    &slot.indicator);
            if (ok(r) && slot.indicator == SQL_NULL_DATA) {
                char text[2] = {};
                SqlLen length = SQL_NULL_DATA;
                const SqlReturn again =
                    st().api.SQLGetData(st().stmt, column, SQL_C_CHAR, text, sizeof text, &length);
                if (ok(again) && length != SQL_NULL_DATA && length != 0)
                    ++slot.textValues;
            }
        } else {
            r = st().api.SQLGetData(st().stmt, column, SQL_C_TIMESTAMP, &slot.timestamp,
                                    sizeof slot.timestamp, &slot.indicator);
        }
        if (r == SQL_NO_DATA) {
            slot.indicator = SQL_NULL_DATA;
        } else if (!ok(r)) {
            mODBCReportErrors(r, nullptr, nullptr, st().stmt);
            return false;
        }
    }
    return true;
}

// The worksheet value of a fetched date, time or timestamp, noting which parts it has.
double timestampValue(Slot& slot) {
    const SqlTimestamp& t = slot.timestamp;
    const bool timeOnly =
        slot.kind == KIND_TIME || t.year == 0 || (t.year == 1899 && t.month == 12 && t.day == 30);
    const bool hasTime = t.hour != 0 || t.minute != 0 || t.second != 0 || t.fraction != 0;
    if (timeOnly) {
        slot.timePart = true;
        if (t.hour > 23 || t.minute > 59 || t.second > 59 || t.fraction >= 1000000000u)
            return kMissingValue;
        const double hundredths =
            (t.hour * 3600.0 + t.minute * 60.0 + t.second) * 100.0 + t.fraction / 10000000u;
        return hundredths / kHundredthsPerDay;
    }
    if (hasTime && slot.kind != KIND_DATE) {
        slot.datePart = slot.timePart = true;
    } else {
        slot.datePart = true;
    }
    mTimestampRecord record;
    record.year = t.year;
    record.month = static_cast<INT2>(t.month);
    record.day = static_cast<INT2>(t.day);
    if (slot.kind != KIND_DATE) {
        record.hour = static_cast<INT2>(t.hour);
        record.minute = static_cast<INT2>(t.minute);
        record.second = static_cast<INT2>(t.second);
        record.fraction = t.fraction;
    }
    double value = kMissingValue;
    if (!g_TimeCls.mValueFromTimestamp(record, value))
        return kMissingValue;
    return value;
}

bool growColumns(std::vector<Slot>& slots, INT4 rows) {
    for (const Slot& slot : slots) {
        const bool grown = slot.kind == KIND_TEXT ? mResizeAlphaCol(slot.target, rows, -1)
                                                  : mResizeNumericCol(slot.target, rows);
        if (!grown)
            return false;
    }
    return true;
}

bool fetchRows(std::vector<Slot>& slots, INT4 rowStep) {
    INT4 allocated = rowStep, row = 0;
    std::vector<INT4> offsets(slots.size());
    auto locate = [&] {
        for (std::size_t i = 0; i < slots.size(); ++i)
            offsets[i] = mGetVarOffset(COLUMN_VARIABLE, slots[i].target);
    };
    locate();
    for (;;) {
        const SqlReturn r = st().api.SQLFetch(st().stmt);
        if (r == SQL_NO_DATA)
            break;
        if (!ok(r)) {
            mODBCReportErrors(r, nullptr, nullptr, st().stmt);
            return false;
        }
        if (!readRow(slots))
            return false;
        if (row >= kCellLimit - allocated)
            return false;
        ++row;
        if (row > allocated) {
            // Grown by at least the first allocation and by as many rows as they hold, so that
            // a large result moves the columns a few times only.
            allocated += std::max(rowStep, std::min(allocated, kCellLimit - allocated));
            if (!growColumns(slots, allocated))
                return false;
            locate();
        }
        for (std::size_t i = 0; i < slots.size(); ++i) {
            Slot& slot = slots[i];
            const bool isNull = slot.indicator == SQL_NULL_DATA;
            if (slot.kind == KIND_TEXT) {
                std::string value = "  ";
                if (isNull) {
                    ++slot.missing;
                } else {
                    // The value as far as the buffer holds it, whatever length the driver reports.
                    std::size_t length = strnlen(slot.text.data(), slot.text.size() - 1);
                    if (slot.indicator >= 0 && static_cast<std::size_t>(slot.indicator) < length)
                        length = static_cast<std::size_t>(slot.indicator);
                    value = host::decodeUserText(std::string_view(slot.text.data(), length));
                    const std::size_t width =
                        static_cast<std::size_t>(mGetRCCharCt(COLUMN_VARIABLE, slot.target));
                    if (value.size() > width)
                        value.resize(width);
                }
                slot.longest = std::max<INT4>(slot.longest, static_cast<INT4>(value.size()));
                if (!mSetAlphaCell(slot.target, row, value.c_str()))
                    return false;
                continue;
            }
            double value = kMissingValue;
            if (isNull)
                ++slot.missing;
            else if (slot.kind == KIND_NUMBER)
                value = std::isfinite(slot.number) ? slot.number : kMissingValue;
            else
                value = timestampValue(slot);
            g_CellStore.setReal(offsets[i] + row, value);
        }
    }
    // Every column to the rows read.
    for (Slot& slot : slots) {
        bool sized;
        if (slot.kind == KIND_TEXT)
            sized = mResizeAlphaCol(slot.target, row, std::max<INT4>(slot.longest, 1));
        else
            sized = mResizeNumericCol(slot.target, row);
        if (!sized)
            return false;
        // Numbers beyond the worksheet's range (1.0E+18) become missing values with a note, as
        // typed data do: such a number is no data and would print as no number.
        if (slot.kind == KIND_NUMBER) {
            mSetRCMissingCt(COLUMN_VARIABLE, slot.target, -1);
            mNoteLargeValuesConverted(slot.target, UpdateMissing(slot.target));
            if (slot.textValues > 0)
                mWriteMessageArgs(g_MessageCollector, MSG_ODBC_TEXT_IN_NUMBERS, MSG_TO_SESSION, NOTE_MSG,
                                  {slot.textValues, columnName(slot.target)});
        } else {
            mSetRCMissingCt(COLUMN_VARIABLE, slot.target, slot.missing);
        }
        if (slot.kind >= KIND_DATE) {
            if (slot.kind == KIND_DATE || (slot.kind == KIND_DATE_TIME && slot.datePart && !slot.timePart))
                g_TimeCls.mUseDatePattern();
            else if (slot.kind == KIND_TIME || !slot.datePart)
                g_TimeCls.mUseTimePattern();
            else
                g_TimeCls.mRebuildPattern();
            UINT4 packed[3] = {};
            g_TimeCls.mPackFormat(packed);
            mSetVarFormatClass(COLUMN_VARIABLE, slot.target, 3);
            mSetVarTimePattern(COLUMN_VARIABLE, slot.target, packed);
        }
        mNoteVarChangedC(COLUMN_VARIABLE, slot.target);
    }
    return true;
}

} // namespace

bool mODBCFetchIntoWorksheet() {
    if (st().stmt == nullptr)
        return false;
    SqlSmall count = 0;
    if (!ok(st().api.SQLNumResultCols(st().stmt, &count)) || count < 0) {
        mODBCMessageBox("Unable to determine number of ODBC columns.");
        return false;
    }
    if (count == 0)
        return true;
    if (count > kMaxResultColumns)
        return refuseWidth();
    const INT4 place = mFindPlaceForNewColumns(count);
    if (place + count > kMaxResultColumns)
        return refuseWidth();
    if (!st().targets.empty() && static_cast<INT4>(st().targets.size()) != count) {
        sessionError(MSG_ODBC_TARGET_COUNT);
        return false;
    }
    if (st().targets.empty() && mIsLocalMacroRunning()) {
        sessionError(MSG_ODBC_COLUMN_REQUIRED);
        return false;
    }
    std::vector<Slot> slots(static_cast<std::size_t>(count));
    INT4 rowStep = 0;
    if (!describeAndCreate(slots, place, rowStep) || !fetchRows(slots, rowStep)) {
        mClearMessages();
        mODBCMessageBox("Unable to load entire worksheet.  Increase worksheet size and retry.");
        return false;
    }
    return true;
}

void mODBCReportDataSource() {
    if (st().dbc == nullptr)
        return;
    mPutStringAndLine(CmString(MSG_ODBC_RETRIEVED).str().c_str());
    const std::pair<SqlUSmall, INT4> items[] = {{SQL_DATA_SOURCE_NAME, STR_ODBC_SOURCE_NAME},
                                                {SQL_DATABASE_NAME, STR_ODBC_DATABASE_NAME},
                                                {SQL_DBMS_NAME, STR_ODBC_DBMS_NAME},
                                                {SQL_DBMS_VER, STR_ODBC_DBMS_VERSION}};
    for (const auto& [item, label] : items) {
        char buffer[513] = {};
        SqlSmall length = 0;
        std::string value = ok(st().api.SQLGetInfo(st().dbc, item, buffer, 512, &length))
                                ? mODBCFromDriver(buffer, 512)
                                : CmString(STR_ODBC_DATA_UNAVAILABLE).str();
        std::string line = CmString(label).str();
        const std::size_t at = line.find("%s");
        if (at != std::string::npos)
            line.replace(at, 2, value);
        mPutStringAndLine(line.c_str());
    }
}

void mODBCFinish() {
    mODBCReportDataSource();
    mODBCRelease();
}

void mODBCSetCommandMode(bool on) {
    st().commandMode = on;
}

bool mODBCGetCommandMode() {
    return st().commandMode;
}

bool mODBCEnterCommandMode() {
    if (st().commandMode)
        return true;
    st().commandMode = true;
    return false;
}

bool mODBCConnectionHeld() {
    return st().dbc != nullptr && !st().commandMode;
}

// ---- the two roads ----

void mSetODBCDialogs(ODBCQueryDialog query, ODBCConnectionDialog connection) {
    st().queryDialog = query;
    st().connectionDialog = connection;
}

bool mODBCRunQueryDialog(const char* connection) {
    return st().queryDialog != nullptr && st().queryDialog(connection) == host::IDOK;
}

namespace {
bool initialise() {
    if (mODBCInitialize())
        return true;
    mODBCMessageBox("Failed to initialize ODBC interface");
    mODBCRelease();
    return false;
}
} // namespace

bool mODBCImportFromMenu() {
    if (!initialise())
        return false;
    std::string completed;
    if (!mODBCConnectPrompt(completed)) {
        mODBCRelease();
        return false;
    }
    if (!mODBCRunQueryDialog(completed.c_str())) {
        // A cancelled dialog leaves nothing queued: errors go to the session again.
        mODBCSetCommandMode(true);
        mODBCRelease();
        return false;
    }
    bool fetched;
    {
        CmCursor wait(ZCURSOR_WAIT);
        fetched = mODBCFetchIntoWorksheet();
    }
    if (!fetched) {
        mODBCRelease();
        return false;
    }
    mRefreshDataWindow(1);
    return true;
}

namespace {

// The drivers registered with the driver manager (their names in odbcinst.ini).
std::vector<std::string> registeredDrivers() {
    std::vector<std::string> out;
    if (st().env == nullptr || st().api.SQLDrivers == nullptr)
        return out;
    SqlUSmall direction = SQL_FETCH_FIRST;
    for (int guard = 0; guard < 10000; ++guard) {
        SqlChar name[1024] = {}, attributes[2048] = {};
        SqlSmall nameLength = 0, attributesLength = 0;
        const SqlReturn r = st().api.SQLDrivers(st().env, direction, name, sizeof name - 1, &nameLength,
                                                attributes, sizeof attributes - 1, &attributesLength);
        if (!ok(r))
            break;
        direction = SQL_FETCH_NEXT;
        out.push_back(mODBCFromDriver(reinterpret_cast<const char*>(name), sizeof name - 1));
    }
    return out;
}

// Whether the command's connection string asks the driver manager only for registered drivers
// and data sources; else the refusal is in the session.
bool connectionAllowed(const char* connection) {
    std::string value;
    switch (mCheckConnection(
        connection, registeredDrivers(), value, mODBCDataSources(),
        [](const std::string& source) { return host::odbc::sourceEntry(host::cp1252ToUtf8(source)); })) {
    case ConnectionRefusal::Allowed:
        return true;
    case ConnectionRefusal::DriverFile:
        sessionError(MSG_ODBC_DRIVER_FILE, value);
        break;
    case ConnectionRefusal::DriverNotRegistered:
        sessionError(MSG_ODBC_DRIVER_NOT_REGISTERED, value);
        break;
    case ConnectionRefusal::FileAttribute:
        sessionError(MSG_ODBC_FILE_ATTRIBUTE, value);
        break;
    case ConnectionRefusal::SourceAttribute:
        sessionError(MSG_ODBC_SOURCE_ATTRIBUTE, value);
        break;
    }
    return false;
}

} // namespace

void mODBCImportCommand(const char* connection, const char* sql, const INT4* columns, INT4 count,
                        bool& success) {
    success = false;
    if (connection == nullptr || !initialise())
        return;
    if (!connectionAllowed(connection)) {
        mODBCRelease();
        return;
    }
    st().targets.assign(columns, columns + std::max<INT4>(count, 0));
    bool fetched = mODBCConnect(connection) && mODBCExecute(sql) != nullptr;
    if (fetched) {
        CmCursor wait(ZCURSOR_WAIT);
        fetched = mODBCFetchIntoWorksheet();
    }
    if (!fetched) {
        mODBCRelease();
        return;
    }
    mRefreshDataWindow(1);
    success = true;
}
