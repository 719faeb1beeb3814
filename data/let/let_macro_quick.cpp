#include "data/let/let_macro_quick.h"

#include "command/dialog/dialog_commands.h"
#include "command/statement_reader.h"
#include "data/let/let_language.h"
#include "data/let/let_worksheet_workspace.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cctype>

namespace {

// Token kinds a statement may hold and still touch nothing but stored constants.
bool plainToken(const LetToken& t) {
    switch (t.kind) {
    case LET_CONSTANT:
        return t.value > 0; // not a text literal
    case LET_NUMBER:
    case LET_ADDITIVE:
    case LET_MULTIPLICATIVE:
    case LET_POWER:
    case LET_OPEN:
    case LET_CLOSE:
    case LET_END:
    case LET_ASSIGN:
    case LET_PREFIX:
        return true;
    default:
        return false;
    }
}

class QuickLet : public MacroQuickStatement {
public:
    QuickLet(LetProgram program, INT4 target) : program_(std::move(program)), target_(target) {}

    bool run() override {
        if (mGetErrorCount() > 0)
            return true;
        LetWorksheetWorkspace workspace;
        LetErrors errors;
        evaluator_.run(program_, workspace, errors);
        if (errors.total > 0) {
            LetReportContext context;
            context.echo = [] { mEchoInputLineForced(); };
            context.generatedCommand = mIsDialogCommand();
            mPrintLetReport(errors, context);
        }
        workspace.finish();
        const LetConstantValue value = workspace.constant(target_);
        return value.state != LetConstantValue::NUMBER || value.number < kBigValue;
    }

private:
    LetProgram program_;
    INT4 target_;
    LetEvaluator evaluator_;
};

} // namespace

std::unique_ptr<MacroQuickStatement> mCompileMacroQuickLet(const std::string& line) {
    // The statement's word must be LET, and nothing may continue it on another line.
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.size() < start + 4)
        return nullptr;
    std::string word = line.substr(start, 4);
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word != "LET ")
        return nullptr;
    std::string text = line.substr(0, line.find('#'));
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty() || text.back() == '&' || text.ends_with("++") || text.find('\t') != std::string::npos)
        return nullptr;
    LetSource source;
    source.firstLine = line;
    source.macroRunning = g_iMacroLevel > 0;
    LetWorksheetWorkspace workspace;
    LetProgram program;
    LetErrors errors;
    if (!mCompileLetStatement(source, workspace, program, errors) || errors.total > 0)
        return nullptr;
    if (program.tokens.empty() || program.tokens.front().kind != LET_CONSTANT || !program.literals.empty() ||
        program.conditionColumn != 0)
        return nullptr;
    if (!std::all_of(program.tokens.begin(), program.tokens.end(), plainToken))
        return nullptr;
    // A parenthesis that subscripts a variable shows up as an operator of the program.
    if (std::any_of(program.postfix.begin(), program.postfix.end(),
                    [](const LetToken& t) { return t.kind == LET_OPEN || !plainToken(t); }))
        return nullptr;
    const INT4 target = static_cast<INT4>(program.tokens.front().value);
    return std::make_unique<QuickLet>(std::move(program), target);
}
