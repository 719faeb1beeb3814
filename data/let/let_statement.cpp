// The whole LET statement: compile, run, report.
#include "data/let/let_language.h"
#include "services/ksx_message.h"

bool mCompileLetStatement(const LetSource& source, const LetWorkspace& workspace, LetProgram& program,
                          LetErrors& errors) {
    if (!mScanLetStatement(source, workspace, program, errors))
        return false;
    if (errors.fatal > 0)
        return false;
    mParseLetStatement(program, errors);
    return errors.fatal == 0 && !program.postfix.empty();
}

bool mRunLetText(const LetSource& source, LetWorkspace& workspace, const LetReportContext& context) {
    if (mGetErrorCount() > 0)
        return false;
    LetErrors errors;
    LetProgram program;
    if (!mScanLetStatement(source, workspace, program, errors))
        return false;
    if (errors.fatal == 0 && !program.tokens.empty() && program.tokens.front().kind == LET_COLUMN)
        workspace.noteColumnTargeted(static_cast<INT4>(program.tokens.front().value));
    if (errors.fatal == 0)
        mParseLetStatement(program, errors);
    if (errors.fatal == 0 && !program.postfix.empty() && mGetErrorCount() == 0) {
        LetEvaluator evaluator;
        evaluator.run(program, workspace, errors);
    }
    mPrintLetReport(errors, context);
    return errors.fatal == 0 && !program.postfix.empty();
}
