// Parsing the tokens of a LET statement into a postfix program. The parser is predictive and
// table-driven: a parse stack of grammar symbols and an action stack of emit steps, both bounded,
// so that no statement can exhaust the program's own stack. Matched tokens whose emission comes
// later wait in a pending queue of their kind; an emit step takes the most recent one.
//
//   statement = target "=" expression
//   target    = column [ "(" expression ")" ] | constant | matrix [ "(" matrix-items ")" ]
//   expression = conjunction { or conjunction }       conjunction = relation { and relation }
//   relation  = sum { comparison sum }                sum = term { additive term }
//   term      = factor { multiplicative factor }      factor = [ prefix ] chain
//   chain     = primary [ "'" ] { "**" primary [ "'" ] }
//   primary   = column [ "(" expression ")" ] | constant | matrix [ "(" matrix-items ")" ] | number
//             | function "(" expression ")" | pair "(" expression "," expression ")"
//             | row-function "(" expression { "," expression } ")" | "(" expression ")"
#include "data/let/let_language.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <array>
#include <string>
#include <vector>

namespace {

// Grammar symbols: token kinds (terminals, 1..LET_KIND_COUNT), the terminals whose token is not
// kept, nonterminals, and emit steps (EMIT + kind).
enum : INT4 {
    T_OPEN_DROP = 50, // "(" of a call or a group
    T_SEP_DROP,       // "," between the two arguments of a pair function
    N_STATEMENT = 60,
    N_TARGET,
    N_SUBSCRIPT,
    N_MATRIX_ITEMS,
    N_MATRIX_LIST,
    N_EXPRESSION,
    N_OR_TAIL,
    N_CONJUNCTION,
    N_AND_TAIL,
    N_RELATION,
    N_COMPARE_TAIL,
    N_SUM,
    N_ADD_TAIL,
    N_TERM,
    N_MUL_TAIL,
    N_FACTOR,
    N_CHAIN,
    N_POWER_TAIL,
    N_TRANSPOSE,
    N_PRIMARY,
    N_ROW_LIST,
};
constexpr INT4 EMIT = 100;                   // EMIT + kind: emit the latest pending token of the kind
constexpr INT4 EMIT_OPEN_MATRIX = EMIT + 40; // the open token of a matrix's item list
constexpr INT4 EMIT_LIST_MARKER = EMIT + 41; // the list marker of a row function

bool isEmit(INT4 s) {
    return s >= EMIT;
}
bool isTerminal(INT4 s) {
    return s <= T_SEP_DROP;
}

bool beginsOperand(INT4 k) {
    return k == LET_PREFIX || k == LET_COLUMN || k == LET_CONSTANT || k == LET_MATRIX || k == LET_NUMBER ||
           k == LET_FUNCTION || k == LET_PAIR || k == LET_ROW_FUNCTION || k == LET_OPEN;
}
bool followsOperand(INT4 k) {
    return k == LET_OR || k == LET_AND || k == LET_COMPARE || k == LET_ADDITIVE || k == LET_MULTIPLICATIVE ||
           k == LET_POWER || k == LET_CLOSE || k == LET_SEPARATOR || k == LET_END;
}

class Parser {
public:
    Parser(LetProgram& program, LetErrors& errors) : program_(program), errors_(errors) {}
    void run();

private:
    const LetToken& current() const { return program_.tokens[index_]; }
    void fail(INT4 code) {
        errors_.column = current().column;
        errors_.line = current().line;
        mRecordLetError(errors_, code, 4);
        failed_ = true;
    }
    // Pushes the right side (given in reading order) onto the stack.
    void push(std::initializer_list<INT4> side) {
        for (auto it = side.end(); it != side.begin();) {
            const INT4 s = *--it;
            INT4& count = isEmit(s) ? actions_ : symbols_;
            if (++count > kLetMaxStack) {
                fail(26);
                return;
            }
            stack_.push_back(s);
        }
    }
    void expand(INT4 symbol);
    void match(INT4 symbol);
    void emit(INT4 symbol);

    LetProgram& program_;
    LetErrors& errors_;
    std::vector<INT4> stack_;
    INT4 symbols_ = 0, actions_ = 0;
    std::array<std::vector<LetToken>, LET_KIND_COUNT + 1> pending_;
    std::size_t index_ = 0;
    bool failed_ = false;
};

void Parser::expand(INT4 symbol) {
    const INT4 k = current().kind;
    // The nonterminals that follow a complete operand: their operator, or what may follow.
    auto tail = [&](INT4 op, std::initializer_list<INT4> side) {
        if (k == op)
            push(side);
        else if (!followsOperand(k))
            fail(k == LET_COLUMN || k == LET_CONSTANT ? 41 : 7);
    };
    auto operand = [&](std::initializer_list<INT4> side) {
        if (beginsOperand(k))
            push(side);
        else
            fail(6);
    };
    switch (symbol) {
    case N_STATEMENT:
        if (k == LET_COLUMN || k == LET_CONSTANT || k == LET_MATRIX)
            push({N_TARGET, LET_ASSIGN, N_EXPRESSION, EMIT + LET_ASSIGN});
        else
            fail(24);
        break;
    case N_TARGET:
    case N_PRIMARY:
        if (k == LET_COLUMN)
            push({LET_COLUMN, EMIT + LET_COLUMN, N_SUBSCRIPT});
        else if (k == LET_CONSTANT)
            push({LET_CONSTANT, EMIT + LET_CONSTANT});
        else if (k == LET_MATRIX)
            push({LET_MATRIX, EMIT + LET_MATRIX, N_MATRIX_ITEMS});
        else if (symbol == N_TARGET)
            fail(24);
        else if (k == LET_NUMBER)
            push({LET_NUMBER, EMIT + LET_NUMBER});
        else if (k == LET_FUNCTION)
            push({LET_FUNCTION, T_OPEN_DROP, N_EXPRESSION, LET_CLOSE, EMIT + LET_FUNCTION});
        else if (k == LET_PAIR)
            push({LET_PAIR, T_OPEN_DROP, N_EXPRESSION, T_SEP_DROP, N_EXPRESSION, LET_CLOSE, EMIT + LET_PAIR});
        else if (k == LET_ROW_FUNCTION)
            push({LET_ROW_FUNCTION, EMIT_LIST_MARKER, T_OPEN_DROP, N_EXPRESSION, N_ROW_LIST, LET_CLOSE,
                  EMIT + LET_ROW_FUNCTION});
        else if (k == LET_OPEN)
            push({T_OPEN_DROP, N_EXPRESSION, LET_CLOSE});
        else
            fail(6);
        break;
    case N_SUBSCRIPT:
        if (k == LET_OPEN)
            push({LET_OPEN, N_EXPRESSION, LET_CLOSE, EMIT + LET_OPEN});
        break;
    case N_MATRIX_ITEMS:
        if (k == LET_OPEN)
            push({LET_OPEN, N_MATRIX_LIST, LET_CLOSE, EMIT_OPEN_MATRIX});
        break;
    case N_MATRIX_LIST:
        if (k == LET_COLUMN || k == LET_CONSTANT || k == LET_NUMBER)
            push({k, EMIT + k, N_MATRIX_LIST});
        else if (k == LET_SEPARATOR)
            push({T_SEP_DROP, N_MATRIX_LIST});
        break;
    case N_EXPRESSION:
        operand({N_CONJUNCTION, N_OR_TAIL});
        break;
    case N_OR_TAIL:
        tail(LET_OR, {LET_OR, N_CONJUNCTION, EMIT + LET_OR, N_OR_TAIL});
        break;
    case N_CONJUNCTION:
        operand({N_RELATION, N_AND_TAIL});
        break;
    case N_AND_TAIL:
        tail(LET_AND, {LET_AND, N_RELATION, EMIT + LET_AND, N_AND_TAIL});
        break;
    case N_RELATION:
        operand({N_SUM, N_COMPARE_TAIL});
        break;
    case N_COMPARE_TAIL:
        tail(LET_COMPARE, {LET_COMPARE, N_SUM, EMIT + LET_COMPARE, N_COMPARE_TAIL});
        break;
    case N_SUM:
        operand({N_TERM, N_ADD_TAIL});
        break;
    case N_ADD_TAIL:
        tail(LET_ADDITIVE, {LET_ADDITIVE, N_TERM, EMIT + LET_ADDITIVE, N_ADD_TAIL});
        break;
    case N_TERM:
        operand({N_FACTOR, N_MUL_TAIL});
        break;
    case N_MUL_TAIL:
        tail(LET_MULTIPLICATIVE, {LET_MULTIPLICATIVE, N_FACTOR, EMIT + LET_MULTIPLICATIVE, N_MUL_TAIL});
        break;
    case N_FACTOR:
        if (k == LET_PREFIX)
            push({LET_PREFIX, N_CHAIN, EMIT + LET_PREFIX});
        else
            operand({N_CHAIN});
        break;
    case N_CHAIN:
        operand({N_PRIMARY, N_TRANSPOSE, N_POWER_TAIL});
        break;
    case N_POWER_TAIL:
        tail(LET_POWER, {LET_POWER, N_PRIMARY, N_TRANSPOSE, EMIT + LET_POWER, N_POWER_TAIL});
        break;
    case N_TRANSPOSE:
        if (k == LET_TRANSPOSE)
            push({LET_TRANSPOSE, EMIT + LET_TRANSPOSE});
        break;
    case N_ROW_LIST:
        if (k == LET_SEPARATOR)
            push({LET_SEPARATOR, N_EXPRESSION, EMIT + LET_SEPARATOR, N_ROW_LIST});
        break;
    default:
        mPutInternalError("LETCMND ", "196400");
        failed_ = true;
    }
}

void Parser::match(INT4 symbol) {
    const INT4 expected = symbol == T_OPEN_DROP ? LET_OPEN : symbol == T_SEP_DROP ? LET_SEPARATOR : symbol;
    const LetToken& t = current();
    if (t.kind != expected) {
        switch (expected) {
        case LET_CLOSE:
            fail(18);
            break;
        case LET_OPEN:
            fail(19);
            break;
        case LET_ASSIGN:
            fail(20);
            break;
        case LET_SEPARATOR:
            fail(22);
            break;
        default: {
            const std::string text = "ISTISM = " + std::to_string(expected);
            mPutErrorLine(static_cast<INT4>(text.size()), text);
            mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
            failed_ = true;
        }
        }
        return;
    }
    if (symbol != T_OPEN_DROP && symbol != T_SEP_DROP && t.kind != LET_CLOSE && t.kind != LET_END) {
        std::vector<LetToken>& queue = pending_[static_cast<std::size_t>(t.kind)];
        if (static_cast<INT4>(queue.size()) >= kLetMaxPending) {
            fail(26);
            return;
        }
        queue.push_back(t);
    }
    ++index_;
}

void Parser::emit(INT4 symbol) {
    if (symbol == EMIT_LIST_MARKER) {
        const std::vector<LetToken>& rows = pending_[LET_ROW_FUNCTION];
        LetToken marker = rows.empty() ? current() : rows.back();
        marker.kind = LET_LIST_MARKER;
        marker.value = 0;
        program_.postfix.push_back(marker);
        return;
    }
    const INT4 kind = symbol == EMIT_OPEN_MATRIX ? LET_OPEN : symbol - EMIT;
    std::vector<LetToken>& queue = pending_[static_cast<std::size_t>(kind)];
    if (queue.empty()) {
        mPutInternalError("LETCMND ", "214100");
        failed_ = true;
        return;
    }
    LetToken t = queue.back();
    queue.pop_back();
    if (kind == LET_OPEN)
        t.value = symbol == EMIT_OPEN_MATRIX ? 2 : 1;
    program_.postfix.push_back(t);
}

void Parser::run() {
    stack_.reserve(2 * kLetMaxStack);
    push({N_STATEMENT});
    while (!failed_ && !stack_.empty()) {
        const INT4 s = stack_.back();
        stack_.pop_back();
        --(isEmit(s) ? actions_ : symbols_);
        if (isEmit(s))
            emit(s);
        else if (isTerminal(s))
            match(s);
        else
            expand(s);
    }
    if (failed_)
        return;
    const LetToken& t = current();
    if (t.kind != LET_END) {
        if (t.kind == LET_CLOSE && index_ + 1 < program_.tokens.size() &&
            program_.tokens[index_ + 1].kind == LET_END) {
            errors_.column = t.column;
            errors_.line = t.line;
            mRecordLetError(errors_, 21, 2);
        } else {
            fail(22);
            return;
        }
    }
    program_.postfix.push_back(program_.tokens.back());
}

} // namespace

void mParseLetStatement(LetProgram& program, LetErrors& errors) {
    program.postfix.clear();
    if (program.tokens.empty() || program.tokens.back().kind != LET_END)
        return;
    Parser parser(program, errors);
    parser.run();
}
