#include "data/let/let_macro_quick.h"

#include "command/dialog/dialog_commands.h"
#include "command/statement_reader.h"
#include "data/let/let_eval_internal.h"
#include "data/let/let_language.h"
#include "data/let/let_worksheet_workspace.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "worksheet/access.h"
#include "worksheet/engine_names.h"
#include "worksheet/quiet_writes.h"
#include "worksheet/temp_columns.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace {

// Token kinds a statement may hold and still touch nothing but stored constants.
bool plainToken(const LetToken& t) {
    switch (t.kind) {
    case LET_CONSTANT:
        return t.value > 0; // not a text literal
    case LET_NUMBER:
    case LET_COMPARE:
    case LET_AND:
    case LET_OR:
    case LET_ADDITIVE:
    case LET_MULTIPLICATIVE:
    case LET_POWER:
    case LET_OPEN:
    case LET_CLOSE:
    case LET_END:
    case LET_ASSIGN:
    case LET_PREFIX:
        return true;
    case LET_FUNCTION:
        return mLetIsElementFunction(static_cast<INT4>(t.value));
    default:
        return false;
    }
}

// A subscript the statement may hold: a stored constant or a number.
bool subscriptToken(const LetToken& t) {
    return (t.kind == LET_CONSTANT && t.value > 0) || t.kind == LET_NUMBER;
}

// Whether the tokens from `first` on are plain tokens and rows of columns named by a subscript
// (in the statement's order a column, the parenthesis, the subscript and its close; in its
// postfix the column, the subscript and the subscript operator). A parenthesis that subscripts
// anything else shows up as an operator of the postfix.
bool plainTokensAndCells(const std::vector<LetToken>& tokens, std::size_t first, bool postfix) {
    const auto open = [&](std::size_t k) {
        return k < tokens.size() && tokens[k].kind == LET_OPEN && tokens[k].value == 1;
    };
    for (std::size_t i = first; i < tokens.size(); ++i) {
        const LetToken& t = tokens[i];
        if (t.kind == LET_COLUMN) {
            if (t.value < 1 || t.value > kMaxColumns || i + 2 >= tokens.size())
                return false;
            if (postfix ? !(subscriptToken(tokens[i + 1]) && open(i + 2))
                        : !(open(i + 1) && subscriptToken(tokens[i + 2]) && i + 3 < tokens.size() &&
                            tokens[i + 3].kind == LET_CLOSE))
                return false;
            i += postfix ? 2 : 3;
        } else if (!plainToken(t) || (postfix && t.kind == LET_OPEN)) {
            return false;
        }
    }
    return true;
}

// The statement compiled once. `column` is 0 when it assigns the stored constant `target`, else
// the column whose row the subscript names; both are 0 for the condition of an IF, ELSEIF or
// WHILE, which is computed and stored nowhere.
class QuickLet : public MacroQuickStatement {
public:
    QuickLet(LetProgram program, INT4 target, INT4 column)
        : program_(std::move(program)), target_(target), column_(column) {}

    bool run() override {
        if (mGetErrorCount() > 0 || isCondition())
            return true;
        VarStorage before;
        CellStoreState storeBefore;
        if (column_ != 0) {
            before = mGetVarStorage(COLUMN_VARIABLE, column_);
            storeBefore = g_CellStoreState;
        }
        LetWorksheetWorkspace workspace;
        if (column_ == 0) {
            double value = 0.0;
            if (evaluateScalar(workspace, 1, value)) {
                workspace.storeConstant(target_, value);
                workspace.finish();
                return value < kBigValue;
            }
        }
        // A row of a numeric (or empty) column named by a whole number: the value stored as
        // the evaluator's assignment stores it.
        double value = 0.0;
        if (INT4 row = 0; column_ != 0 && subscriptRow(workspace, row) &&
                          workspace.columnWidth(column_) == 0 && evaluateScalar(workspace, 3, value)) {
            const bool stored = workspace.setNumericCell(column_, row, value);
            // The row's store marked the column changed and told of its data, unless it failed or
            // the column is a running local macro's own, which the store leaves alone.
            if (!stored || !mIsVarChangeNoticed(COLUMN_VARIABLE, column_))
                workspace.noteColumnTargeted(column_);
            workspace.finish();
            if (!stored) {
                LetErrors errors;
                errors.workAreaFailed = true;
                ++errors.total;
                ++errors.fatal;
                reportErrors(errors);
                return false;
            }
            return mGetErrorCount() == 0 && cellStoredInPlace(before, storeBefore);
        }
        if (column_ != 0)
            workspace.noteColumnTargeted(column_);
        LetErrors errors;
        evaluator_.run(program_, workspace, errors);
        if (errors.total > 0)
            reportErrors(errors);
        workspace.finish();
        if (column_ != 0)
            return errors.total == 0 && mGetErrorCount() == 0 && cellStoredInPlace(before, storeBefore);
        const LetConstantValue stored = workspace.constant(target_);
        return stored.state != LetConstantValue::NUMBER || stored.number < kBigValue;
    }

    bool prepareQuiet(CmQuietWrites& writes) override {
        quiet_.clear();
        quietConstant_ = nullptr;
        quietColumn_ = nullptr;
        if (mGetErrorCount() > 0 || isCondition())
            return false;
        const std::vector<LetToken>& postfix = program_.postfix;
        std::size_t depth = 0;
        for (std::size_t i = column_ != 0 ? 3 : 1; i < postfix.size(); ++i) {
            const LetToken& t = postfix[i];
            if (t.kind == LET_ASSIGN) {
                if (depth != 1 || i + 2 != postfix.size() || postfix[i + 1].kind != LET_END)
                    return false;
                break;
            }
            if (t.kind == LET_NUMBER || t.kind == LET_CONSTANT || t.kind == LET_COLUMN) {
                QuietStep step{QuietOperand, t.value, nullptr, nullptr};
                if (t.kind == LET_COLUMN) {
                    step.column = writes.columnToRead(static_cast<INT4>(t.value));
                    if (step.column == nullptr ||
                        !quietOperand(writes, postfix[i + 1], step.number, step.cell))
                        return false;
                    i += 2;
                } else if (!quietOperand(writes, t, step.number, step.cell) || step.number == kMissingValue) {
                    return false;
                }
                if (++depth > kQuietDepth)
                    return false;
                quiet_.push_back(step);
            } else if (t.kind == LET_ADDITIVE || t.kind == LET_MULTIPLICATIVE || t.kind == LET_POWER) {
                if (depth-- < 2)
                    return false;
                quiet_.push_back({binaryKind(t), 0.0, nullptr, nullptr});
            } else if (t.kind == LET_FUNCTION && mLetIsElementFunction(static_cast<INT4>(t.value))) {
                if (depth < 1)
                    return false;
                quiet_.push_back({QuietFunction, t.value, nullptr, nullptr});
            } else {
                return false;
            }
        }
        if (column_ == 0) {
            quietConstant_ = writes.constant(target_);
            return quietConstant_ != nullptr;
        }
        if (!quietOperand(writes, postfix[1], quietRow_.number, quietRow_.cell))
            return false;
        quietColumn_ = writes.column(column_);
        return quietColumn_ != nullptr;
    }

    bool runQuiet() override {
        double stack[kQuietDepth];
        std::size_t top = 0;
        for (const QuietStep& q : quiet_) {
            if (q.kind == QuietOperand) {
                double v = q.cell != nullptr ? *q.cell : q.number;
                INT4 row = 0;
                if (q.column != nullptr && !(wholeRow(v, row) && q.column->get(row, v)))
                    return false;
                if (v == kMissingValue)
                    return false;
                stack[top++] = v;
                continue;
            }
            if (q.kind == QuietFunction) {
                if (!function(static_cast<INT4>(q.number), stack[top - 1]))
                    return false;
                continue;
            }
            const double y = stack[--top];
            double& x = stack[top - 1];
            if (!apply(q.kind, x, y))
                return false;
        }
        const double value = stack[0];
        if (quietConstant_ != nullptr) {
            if (!(value < kBigValue))
                return false;
            quietConstant_->set(value);
            return true;
        }
        INT4 row = 0;
        return wholeRow(quietRow_.cell != nullptr ? *quietRow_.cell : quietRow_.number, row) &&
               quietColumn_->set(row, value);
    }

    bool condition(bool& holds) override {
        if (mGetErrorCount() > 0 || !isCondition())
            return false;
        const LetWorksheetWorkspace workspace;
        double value = 0.0;
        if (!evaluateScalar(workspace, 1, value))
            return false;
        // The evaluator's rule for the condition column's one value: not zero against its size.
        holds = mLetNonzero(value, 0.01 * std::fabs(value));
        return true;
    }

private:
    enum QuietKind {
        QuietOperand,
        QuietAdd,
        QuietSubtract,
        QuietMultiply,
        QuietDivide,
        QuietPower,
        QuietFunction
    };

    bool isCondition() const { return target_ == 0 && column_ == 0; }

    // x compared with y, or x AND y, x OR y (`kind` a LET_COMPARE, LET_AND or LET_OR token's
    // kind, `op` its code), for two numbers as the evaluator compares a row of two columns
    // whose largest values they are: 1 or 0, a close pair being equal.
    static double compare(INT4 kind, INT4 op, double x, double y) {
        const double sx = std::fabs(x), sy = std::fabs(y);
        if (kind == LET_OR || kind == LET_AND) {
            const bool a = mLetNonzero(x, 0.01 * sx), b = mLetNonzero(y, 0.01 * sy);
            return (kind == LET_OR ? a || b : a && b) ? 1.0 : 0.0;
        }
        return mLetCompareValues(op, x, y, 0.01 * std::max(sx, sy));
    }
    // A step of the statement's value when it runs quietly: an operand (a number, or the cell of
    // a constant; with a column, the row of it that this value names) or an operator on the two
    // values on top of the stack.
    struct QuietStep {
        QuietKind kind;
        double number;
        const double* cell;
        const CmQuietColumn* column;
    };

    // A number of the program, or where a stored constant holds its number.
    static bool quietOperand(const CmQuietWrites& writes, const LetToken& t, double& number,
                             const double*& cell) {
        number = t.value;
        cell = t.kind == LET_CONSTANT ? writes.constantValue(static_cast<INT4>(t.value)) : nullptr;
        return t.kind != LET_CONSTANT || cell != nullptr;
    }
    static constexpr std::size_t kQuietDepth = 32;

    // The operator of a +, -, *, / or ** token.
    static QuietKind binaryKind(const LetToken& t) {
        if (t.kind == LET_POWER)
            return QuietPower;
        if (t.kind == LET_ADDITIVE)
            return t.value == 1 ? QuietAdd : QuietSubtract;
        return t.value == 1 ? QuietMultiply : QuietDivide;
    }

    // x op y, as the evaluator computes it; false for a division by zero, a power the evaluator
    // reports or leaves missing, a result that is not finite or one that reads as the missing
    // value (which the evaluator's other paths handle).
    static bool apply(QuietKind kind, double& x, double y) {
        switch (kind) {
        case QuietPower: {
            INT4 code = 0;
            x = mLetPower(x, y, code);
            if (code != 0)
                return false;
            break;
        }
        case QuietAdd:
            x = x + y;
            break;
        case QuietSubtract:
            x = x - y;
            break;
        case QuietMultiply:
            x = x * y;
            break;
        default:
            if (y == 0.0)
                return false;
            x = x / y;
            break;
        }
        return std::isfinite(x) && x != kMissingValue;
    }

    // x replaced by the element function `fn` of it, as the evaluator computes it; false for a
    // result the evaluator reports or leaves missing, or one that is not finite.
    static bool function(INT4 fn, double& x) {
        INT4 code = 0;
        x = mLetElementValue(fn, x, code);
        return code == 0 && std::isfinite(x) && x != kMissingValue;
    }

    // The row that a subscript's value names when it is a whole number from 1 to 2147000000,
    // as the evaluator's subscript takes it.
    static bool wholeRow(double value, INT4& row) {
        if (value == kMissingValue)
            return false;
        const double r = std::round(value);
        if (!(r >= 1 && r <= 2147000000.0 && std::fabs(r - value) <= 1E-12))
            return false;
        row = static_cast<INT4>(r);
        return true;
    }

    static void reportErrors(const LetErrors& errors) {
        LetReportContext context;
        context.echo = [] { mEchoInputLineForced(); };
        context.generatedCommand = mIsDialogCommand();
        mPrintLetReport(errors, context);
    }

    // The row that the subscript names when it is a whole number from 1 to 2147000000 (a
    // stored constant's or the program's number), as the evaluator's subscript takes it; false
    // for any other subscript.
    bool subscriptRow(const LetWorksheetWorkspace& workspace, INT4& row) const {
        double value = 0.0;
        return operandValue(workspace, program_.postfix[1], value) && wholeRow(value, row);
    }

    // The number of a stored constant or of the program (a constant that holds a number is read
    // straight from the worksheet); false for a constant that holds none.
    static bool operandValue(const LetWorksheetWorkspace& workspace, const LetToken& t, double& number) {
        if (t.kind != LET_CONSTANT) {
            number = t.value;
            return true;
        }
        if (mGetHeldConstantNumber(static_cast<INT4>(t.value), number))
            return true;
        const LetConstantValue c = workspace.constant(static_cast<INT4>(t.value));
        number = c.number;
        return c.state == LetConstantValue::NUMBER;
    }

    // The value of a statement of sums, differences, products, quotients, powers, element
    // functions (SQRT, LOGE, SIN, ...) and comparisons of stored numbers (its postfix from
    // `first`, after the target), computed as the evaluator computes them; false (and nothing
    // done) when anything may take the evaluator's other paths: a missing or text operand, a
    // division by zero, a result the evaluator would report, any other operator, a result that
    // is not finite.
    bool evaluateScalar(const LetWorksheetWorkspace& workspace, std::size_t first, double& value) {
        stack_.clear();
        const std::vector<LetToken>& postfix = program_.postfix;
        for (std::size_t i = first; i < postfix.size(); ++i) {
            const LetToken& t = postfix[i];
            switch (t.kind) {
            case LET_NUMBER:
                if (t.value == kMissingValue)
                    return false;
                stack_.push_back(t.value);
                break;
            case LET_CONSTANT: {
                double number = 0.0;
                if (!operandValue(workspace, t, number) || number == kMissingValue)
                    return false;
                stack_.push_back(number);
                break;
            }
            case LET_COLUMN: {
                // A row of a numeric column, named by a whole number, that holds a number.
                double number = 0.0;
                INT4 row = 0;
                const INT4 c = static_cast<INT4>(t.value);
                if (!operandValue(workspace, postfix[i + 1], number) || !wholeRow(number, row) ||
                    workspace.columnWidth(c) != 0 || row > workspace.columnRows(c))
                    return false;
                const double cell = mGetNumericCell(c, row);
                if (cell == kMissingValue)
                    return false;
                stack_.push_back(cell);
                i += 2;
                break;
            }
            case LET_ADDITIVE:
            case LET_MULTIPLICATIVE:
            case LET_POWER: {
                if (stack_.size() < 2)
                    return false;
                const double y = stack_.back();
                stack_.pop_back();
                if (!apply(binaryKind(t), stack_.back(), y))
                    return false;
                break;
            }
            case LET_FUNCTION:
                if (stack_.empty() || !mLetIsElementFunction(static_cast<INT4>(t.value)) ||
                    !function(static_cast<INT4>(t.value), stack_.back()))
                    return false;
                break;
            case LET_PREFIX: {
                // NOT (1 for a value that is zero against its size, else 0) or the minus sign.
                if (stack_.empty())
                    return false;
                double& x = stack_.back();
                x = t.value != 1 ? -x : mLetNonzero(x, 0.01 * std::fabs(x)) ? 0.0 : 1.0;
                break;
            }
            case LET_COMPARE:
            case LET_AND:
            case LET_OR: {
                if (stack_.size() < 2)
                    return false;
                const double y = stack_.back();
                stack_.pop_back();
                stack_.back() = compare(t.kind, static_cast<INT4>(t.value), stack_.back(), y);
                break;
            }
            case LET_ASSIGN:
                if (stack_.size() != 1 || i + 2 != postfix.size() || postfix[i + 1].kind != LET_END)
                    return false;
                value = stack_.back();
                return true;
            default:
                return false;
            }
        }
        return false;
    }

    // Whether the store of a row left nothing for the end of the command to do: the column kept
    // its block (no row added, nothing moved, nothing left above the settled blocks), its count
    // of missing values is still known, and no value too large for the data went in.
    bool cellStoredInPlace(const VarStorage& before, const CellStoreState& storeBefore) const {
        const VarStorage after = mGetVarStorage(COLUMN_VARIABLE, column_);
        if (before.cells <= 0 || before.width != 0 || after.offset != before.offset ||
            after.cells != before.cells || after.width != 0 || after.missing < 0)
            return false;
        const CellStoreState& store = g_CellStoreState;
        return store.top == storeBefore.top && store.mark == storeBefore.mark && store.mark == store.top;
    }

    LetProgram program_;
    INT4 target_;
    INT4 column_;
    LetEvaluator evaluator_;
    std::vector<double> stack_;
    // The statement as it runs quietly (prepareQuiet).
    std::vector<QuietStep> quiet_;
    QuietStep quietRow_{QuietOperand, 0.0, nullptr, nullptr};
    CmQuietConstant* quietConstant_ = nullptr;
    CmQuietColumn* quietColumn_ = nullptr;
};

} // namespace

std::unique_ptr<MacroQuickStatement> mCompileMacroQuickLet(const std::string& line) {
    // The statement's word must be LET, or IF, ELSEIF, ELSE (IF) or WHILE before a condition, and
    // nothing may continue it on another line.
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos)
        return nullptr;
    std::size_t end = start;
    while (end < line.size() && std::isalpha(static_cast<unsigned char>(line[end])) != 0)
        ++end;
    std::string word = line.substr(start, end - start);
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool condition = word == "IF" || word == "ELSEIF" || word == "ELSE" || word == "WHILE";
    if (end >= line.size() || line[end] != ' ' || (word != "LET" && !condition))
        return nullptr;
    std::string text = line.substr(0, line.find('#'));
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty() || text.back() == '&' || text.ends_with("++") || text.find('\t') != std::string::npos)
        return nullptr;
    LetSource source;
    source.firstLine = line;
    source.macroRunning = g_iMacroLevel > 0;
    // A condition is the assignment of its value to a condition column, which the compiled
    // condition never writes: the column is named only so that the statement compiles.
    source.conditionColumn = condition ? kFirstTempColumn : 0;
    LetWorksheetWorkspace workspace;
    LetProgram program;
    LetErrors errors;
    if (!mCompileLetStatement(source, workspace, program, errors) || errors.total > 0)
        return nullptr;
    if (program.tokens.empty() || !program.literals.empty())
        return nullptr;
    if (condition) {
        // The condition column and the assignment, then the condition.
        const auto& t = program.tokens;
        const auto& p = program.postfix;
        if (program.conditionColumn != kFirstTempColumn || t.size() < 3 || t[0].kind != LET_COLUMN ||
            t[1].kind != LET_ASSIGN || p.size() < 3 || p[0].kind != LET_COLUMN ||
            !plainTokensAndCells(t, 2, false) || !plainTokensAndCells(p, 1, true))
            return nullptr;
        return std::make_unique<QuickLet>(std::move(program), 0, 0);
    }
    if (program.conditionColumn != 0)
        return nullptr;
    // The target: a stored constant, or a row of a column named by a stored constant or a
    // number (the column, the subscript in parentheses, then the assignment; the program opens
    // with the column, the subscript and the subscript operator).
    INT4 column = 0;
    std::size_t tokensFirst = 0, first = 0;
    const LetToken& head = program.tokens.front();
    if (head.kind == LET_COLUMN) {
        const auto& t = program.tokens;
        const auto& p = program.postfix;
        const auto subscript = [](const LetToken& k) {
            return (k.kind == LET_CONSTANT && k.value > 0) || k.kind == LET_NUMBER;
        };
        if (t.size() < 6 || t[1].kind != LET_OPEN || t[1].value != 1 || !subscript(t[2]) ||
            t[3].kind != LET_CLOSE || t[4].kind != LET_ASSIGN || p.size() < 3 || p[0].kind != LET_COLUMN ||
            p[0].value != head.value || !subscript(p[1]) || p[2].kind != LET_OPEN || p[2].value != 1)
            return nullptr;
        column = static_cast<INT4>(head.value);
        if (column < 1 || column > kMaxColumns)
            return nullptr;
        tokensFirst = 4;
        first = 3;
    } else if (head.kind != LET_CONSTANT) {
        return nullptr;
    }
    if (!plainTokensAndCells(program.tokens, tokensFirst, false) ||
        !plainTokensAndCells(program.postfix, first, true))
        return nullptr;
    const INT4 target = column == 0 ? static_cast<INT4>(head.value) : 0;
    return std::make_unique<QuickLet>(std::move(program), target, column);
}
