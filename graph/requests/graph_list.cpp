#include "graph/requests/graph_list.h"

#include "base/resource_text.h"
#include "command/token_scanner.h"
#include "graph/kit/region_state.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/request_words.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cstring>
#include <vector>

INT4 g_MatrixPlotRows = 0;
INT4 g_MatrixPlotColumns = 0;

namespace {

constexpr INT4 kMaxModels = 100000;
constexpr INT4 kMaxTokens = 100000;
constexpr INT4 kArgumentLimit = 65535;

// The graph type words and the form of a model of 1, 2 and 3 positions.
struct TypeForms {
    char word[5];
    INT4 form[3];
};
constexpr TypeForms kForms[] = {
    {"BOXP", {2, 5, 0}}, {"CHAR", {1, 5, 0}}, {"CONT", {0, 0, 14}}, {"HIST", {2, 0, 0}}, {"PLOT", {0, 6, 0}},
    {"TSPL", {2, 0, 0}}, {"MATR", {0, 6, 0}}, {"PLTX", {0, 0, 14}}, {"RSCO", {2, 0, 0}}, {"SURF", {0, 0, 14}},
    {"RSSU", {2, 0, 0}}, {"MIXC", {2, 0, 0}}, {"TRAC", {2, 0, 0}},  {"MIXS", {2, 0, 0}}};
// Per form: may X, Y, Z hold text (1), a measurement (0), or is there no such position (-1).
constexpr INT4 kFormFlags[14][3] = {{1, -1, -1}, {0, -1, -1}, {1, 1, -1}, {0, 1, -1}, {1, 0, -1},
                                    {0, 0, -1},  {1, 1, 1},   {0, 1, 1},  {1, 0, 1},  {0, 0, 1},
                                    {1, 1, 0},   {0, 1, 0},   {1, 0, 0},  {0, 0, 0}};

struct Column {
    INT4 number = 0;
    INT4 function = 0;
};

enum class Token { End, Column, Star, Open, Close, Range, Error, Other };

bool graphListCommandIs(const char* word) {
    return std::memcmp(g_StatementState.szCommandWord, word, 4) == 0;
}

void errorLine(std::string_view text) {
    mPutErrorLine(text);
}

void message(INT4 id) {
    mQueueMessage(id, ERROR_MSG);
}

bool isText(INT4 column) {
    return mScanVariableHoldsText(COLUMN_VARIABLE, column);
}

// The checks of one column named in the list; false after an error.
bool checkColumn(const Column& c) {
    if (c.function != 0 && !graphListCommandIs("CHAR")) {
        errorLine(mStringText(MSG_USE_OF_FUNCTIONS_NOT_ALLOWED_FOR_THIS));
        return false;
    }
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, c.number);
    if (rows <= 0) {
        message(MSG_NO_DATA);
        return false;
    }
    if (!graphListCommandIs("CHAR") && !graphListCommandIs("BOXP") && !isText(c.number)) {
        bool present = false;
        for (INT4 r = 1; r <= rows && !present; ++r)
            present = mScanColumnValue(c.number, r) != kMissingValue;
        if (!present) {
            message(MSG_ALL_MISSING);
            return false;
        }
    }
    if (isText(c.number) && g_CommandAttributes.textAllowed == 0) {
        message(MSG_TEXT_NOT_ACCEPTED);
        return false;
    }
    return true;
}

// Whether the next token is the punctuation mark `mark` (the scan stays where it is).
bool nextIs(char mark) {
    INT4 cls = 0, type = 0, kind = 0;
    char ch = ' ';
    double value = 0.0;
    mPeekArgument(cls, type, ch, kind, value);
    return cls == TOKEN_CHARACTER && ch == mark;
}

Token scan(Column& column) {
    for (;;) {
        INT4 cls = 0, type = 0;
        char ch = ' ';
        mScanArgument(cls, type, ch);
        if (mGetErrorCount() > 0)
            return Token::Error;
        if (cls == TOKEN_CHARACTER) {
            switch (ch) {
            case '*':
                return Token::Star;
            case '(':
                return Token::Open;
            case ')':
                return Token::Close;
            case '-':
                return Token::Range;
            default:
                continue; // other punctuation is skipped
            }
        }
        if (type == TOKEN_END)
            return Token::End;
        if (type == TOKEN_CONTINUED)
            continue;
        const INT4 kind = g_FreeReadState.tokenKind;
        if (type == TOKEN_FUNCTION) {
            column = Column{static_cast<INT4>(g_FreeReadState.tokenValue), kind};
            return Token::Column;
        }
        if (type == TOKEN_VARIABLE && kind == COLUMN_VARIABLE) {
            column = Column{static_cast<INT4>(g_FreeReadState.tokenValue), 0};
            return Token::Column;
        }
        if (kind < 0)
            return Token::Error;
        message(MSG_COLUMN_EXPECTED);
        return Token::Error;
    }
}

// One model: its positions in the order typed. Returns the number of positions, 0 at the end of
// the list, -1 after an error; `ended` is set when the statement ended.
INT4 parseModel(std::vector<std::vector<Column>>& positions, bool& ended) {
    positions.clear();
    bool expecting = true, group = false, groupEmpty = false, anything = false;
    for (INT4 t = 0; t < kMaxTokens; ++t) {
        Column c;
        const Token token = scan(c);
        if (token == Token::Error)
            return -1;
        if (token == Token::End) {
            ended = true;
            break;
        }
        anything = true;
        bool modelEnds = false;
        switch (token) {
        case Token::Column: {
            if (!checkColumn(c))
                return -1;
            if (expecting) {
                if (positions.size() == 3) {
                    errorLine(mStringText(MSG_MAXIMUM_NUMBER_OF_DIMENSIONS_3));
                    return -1;
                }
                positions.emplace_back();
                expecting = false;
            }
            positions.back().push_back(c);
            groupEmpty = false;
            // outside a group a column ends the model unless a star or a range follows
            if (!group)
                modelEnds = !nextIs('*') && !nextIs('-');
            break;
        }
        case Token::Range: {
            Column to;
            if (expecting || positions.empty() || positions.back().empty() ||
                positions.back().back().function != 0 || scan(to) != Token::Column || to.function != 0) {
                message(MSG_INVALID_THRU);
                return -1;
            }
            std::vector<Column>& list = positions.back();
            const INT4 from = list.back().number;
            const INT4 step = to.number >= from ? 1 : -1;
            for (INT4 n = from + step; n != to.number + step; n += step) {
                if (static_cast<INT4>(list.size()) >= kArgumentLimit) {
                    message(MSG_ARGUMENT_LIMIT);
                    return -1;
                }
                if (!checkColumn(Column{n, 0}))
                    return -1;
                list.push_back(Column{n, 0});
            }
            // outside a group the model ends after a range: the token after its first column
            // was not a star
            modelEnds = !group;
            break;
        }
        case Token::Star:
            if (expecting) {
                errorLine(mStringText(MSG_INCOMPLETE_MODEL));
                return -1;
            }
            expecting = true;
            break;
        case Token::Open:
            if (group) {
                message(MSG_NESTED_GROUPS);
                return -1;
            }
            group = true;
            groupEmpty = true;
            break;
        case Token::Close:
            if (!group) {
                message(MSG_UNMATCHED_PARENTHESES);
                return -1;
            }
            group = false;
            if (groupEmpty) {
                errorLine(mStringText(MSG_INCOMPLETE_MODEL));
                return -1;
            }
            modelEnds = !nextIs('*');
            break;
        default:
            break;
        }
        if (modelEnds)
            break;
    }
    if (group) {
        message(MSG_UNMATCHED_PARENTHESES);
        return -1;
    }
    if (!anything || (positions.empty() && ended))
        return 0;
    if (expecting) {
        errorLine(mStringText(MSG_INCOMPLETE_MODEL));
        return -1;
    }
    return static_cast<INT4>(positions.size());
}

// Stores one graph: slot 1 the X variable (zeros for a one-position model), slot 2 the Y
// variable or the single column, slot 3 the Z variable.
bool storeGraph(INT4 d, const Column* x, const Column* y, const Column* z, const INT4 flags[3]) {
    const INT4 length = d == 3 ? 19 : 14;
    INT4 g = 0;
    {
        const RequestStoragePause pause;
        mAllocWorkArea(length - 1, WORK_REAL, g);
    }
    if (g <= 0)
        return false;
    for (INT4 k = 0; k < length - 1; ++k)
        mSetRequestWord(g, k, 0, g_CellStore);
    ++g_GraphCount;
    g_CellStore.setReal(g, g_GraphCount);
    mSetRequestWord(g, 0, length, g_CellStore);
    mSetRequestWord(g, 2, d, g_CellStore);
    auto slot = [&](INT4 s, const Column* c, INT4 flag) {
        if (c == nullptr)
            return;
        const INT4 w = 3 + 5 * (s - 1);
        mSetRequestWord(g, w, c->number, g_CellStore);
        mSetRequestWord(g, w + 1, flag, g_CellStore);
        mSetRequestWord(g, w + 2, c->function, g_CellStore);
        mSetRequestWord(g, w + 3, mGetRCRowCtByRef(COLUMN_VARIABLE, c->number), g_CellStore);
        mSetRequestWord(g, w + 4, mGetVarOffsetByRef(COLUMN_VARIABLE, c->number), g_CellStore);
    };
    if (d == 1) {
        slot(2, x, flags[0]);
    } else {
        slot(1, x, flags[0]);
        slot(2, y, flags[1]);
        slot(3, z, flags[2]);
    }
    if (g_GraphCount > 1 && g_GraphRequest.lastGraph > 0)
        mSetRequestWord(g_GraphRequest.lastGraph, 1, g, g_CellStore);
    else
        g_GraphRequest.firstGraph = g;
    g_GraphRequest.lastGraph = g;
    return true;
}

bool measurementOk(const Column* c, INT4 flag) {
    if (c == nullptr || flag != 0 || !isText(c->number))
        return true;
    errorLine(mStringText(MSG_MEASUREMENT_VARIABLES_CANNOT_BE_TEXT));
    return false;
}

// Every graph of the model: Z outermost, then Y, then X.
bool storeModelGraphs(INT4 d, const std::vector<Column>* x, const std::vector<Column>* y,
                      const std::vector<Column>* z, const INT4 flags[3]) {
    const std::vector<Column> none(1);
    const std::vector<Column>& zs = z != nullptr ? *z : none;
    const std::vector<Column>& ys = y != nullptr ? *y : none;
    for (const Column& zc : zs)
        for (const Column& yc : ys)
            for (const Column& xc : *x) {
                const Column* zp = z != nullptr ? &zc : nullptr;
                const Column* yp = y != nullptr ? &yc : nullptr;
                if (!measurementOk(&xc, flags[0]) || !measurementOk(yp, flags[1]) ||
                    !measurementOk(zp, flags[2]))
                    return false;
                if (!storeGraph(d, &xc, yp, zp, flags))
                    return false;
            }
    return true;
}

void checkLengths() {
    if (g_GraphCount == 0) {
        message(MSG_NO_VALID_GRAPHS);
        return;
    }
    INT4 g = g_GraphRequest.firstGraph;
    for (INT4 i = 0; i < g_GraphCount && g > 0; ++i) {
        const INT4 xRows = mRequestWord(g, 6, g_CellStore);
        const INT4 yRows = mRequestWord(g, 11, g_CellStore);
        const INT4 zRows = mRequestWord(g, 0, g_CellStore) == 19 ? mRequestWord(g, 16, g_CellStore) : 0;
        if ((xRows > 0 && yRows > 0 && xRows != yRows) || (xRows > 0 && zRows > 0 && xRows != zRows)) {
            message(MSG_UNEQUAL_LENGTHS);
            return;
        }
        g = mRequestWord(g, 1, g_CellStore);
    }
}

} // namespace

INT4 mGetGraphForm(const char* word, const INT4& positions) {
    if (positions < 1 || positions > 3)
        return 0;
    for (const TypeForms& t : kForms)
        if (std::memcmp(t.word, word, 4) == 0)
            return t.form[positions - 1];
    mPutInternalError("GMODPAR ", "427000");
    return 0;
}

void mParseGraphList() {
    g_GraphCount = 0;
    g_GraphRequest.firstGraph = g_GraphRequest.lastGraph = 0;
    g_MatrixPlotRows = g_MatrixPlotColumns = 0;
    const INT4 context = g_iScanContext;
    g_iScanContext = SCAN_GRAPH_LIST;
    bool ended = false;
    std::vector<std::vector<Column>> positions;
    for (INT4 m = 0; m < kMaxModels && !ended; ++m) {
        const INT4 d = parseModel(positions, ended);
        if (d < 0) {
            g_iScanContext = context;
            return;
        }
        if (d == 0)
            break;
        // the last typed position is X, the one before it Y, the first of three Z
        const std::vector<Column>* x = &positions[static_cast<std::size_t>(d - 1)];
        const std::vector<Column>* y = d >= 2 ? &positions[static_cast<std::size_t>(d - 2)] : nullptr;
        const std::vector<Column>* z = d == 3 ? &positions[0] : nullptr;
        INT4 dims = d;
        if (graphListCommandIs("MATR")) {
            if (d == 1) {
                y = x; // all pairs of the listed columns
                dims = 2;
            }
            g_MatrixPlotRows = y != nullptr ? static_cast<INT4>(y->size()) : 0;
            g_MatrixPlotColumns = static_cast<INT4>(x->size());
            if (g_MatrixPlotRows == 1 && g_MatrixPlotColumns == 1) {
                message(MSG_MATRIX_PLOT_MIN_SUBPLOTS);
                break;
            }
            if (g_MatrixPlotRows > 20 || g_MatrixPlotColumns > 20) {
                message(MSG_MATRIX_PLOT_MAX_SIZE);
                break;
            }
        }
        const INT4 form = mGetGraphForm(g_StatementState.szCommandWord, dims);
        if (form == 0) {
            message(MSG_GRAPH_TYPE_NOT_ALLOWED);
            break;
        }
        if (!storeModelGraphs(dims, x, y, z, kFormFlags[form - 1]))
            break;
        std::size_t longest = 0;
        for (const std::vector<Column>& p : positions)
            longest = std::max(longest, p.size());
        if (!ended && longest > 500) {
            message(MSG_MAX_MODELS);
            break;
        }
    }
    g_iScanContext = context;
    if (mGetErrorCount() == 0)
        checkLengths();
}
