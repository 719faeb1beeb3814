#include "command/macro/macro_errors.h"

#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/macro_state.h"
#include "services/output_line.h"

#include <array>

MacroErrorState g_MacroErrors;

namespace {

// The pieces of a message: text before the caller's text, whether the text follows, text after.
// Codes whose message spans lines or names the line kind are handled in mMacroReportError.
struct MacroMessage {
    const char* before;
    bool withText;
    const char* after;
};

constexpr std::array<MacroMessage, 59> kMessages{{
    {"", false, ""},
    {"Name too long: ", true, ""},
    {"Undeclared arguments: ", true, ""},
    {"Illegal suffixed variable: ", true, ""},
    {nullptr, false, ""}, // 4: several lines
    {nullptr, false, ""}, // 5: several lines
    {"Unexpected end of file.", false, ""},
    {"Argument declaration error: ", true, ""},
    {nullptr, false, ""}, // 8: several lines
    {"Second variable length argument ", true, " is illegal."},
    {"Unknown Kestrix command: ", true, ""},
    {"Stated text constant used in a through construct: ", true, ""},
    {"Program too complicated. Parsing stopped at: ", true, ""},
    {"Macro syntax error. Parsing stopped at: ", true, ""},
    {"Improper use of quotes: ", true, ""},
    {"Illegal line inside the routine: ", true, ""},
    {"Expecting a macro header. Found instead: ", true, ""},
    {"No macro program in the file.", false, ""},
    {"Undefined routine: ", true, ""},
    {"Syntax error: ", true, ""},
    {"Variables must be constant arguments: ", true, ""},
    {nullptr, false, ""}, // 21: main/sub
    {"Incorrect subcommand name: ", true, ""},
    {" Too many columns, constants or matrices used.", false, ""},
    {"Illegal starting, ending or increment of a DO construct at ", true, ""},
    {"Undeclared variable: ", true, ""},
    {"Undefined variable: ", true, ""},
    {nullptr, false, ""}, // 27: main/sub
    {"Cannot mix global and local macros.", false, ""},
    {"Illegal template: ", true, ""},
    {"Illegal through construct on line: ", true, ""},
    {"Duplicate MLABEL statement: ", true, ""},
    {"Arguments not allowed in all global macro mode.", false, ""},
    {"Declaration not allowed in all global macro mode.", false, ""},
    {"Default statements not allowed in all global macro mode.", false, ""},
    {"Unbalanced quotes or parentheses in: ", true, ""},
    {nullptr, false, ""}, // 36: main/sub
    {"Illegal BREAK statement.", false, ""},
    {"Illegal jump into a block, label is:", true, ""},
    {"Illegal GOTO, no label for: ", true, ""},
    {"Too many layers of subroutine calls.", false, ""},
    {"Too many nested layers of loops.", false, ""},
    {"Illegal DO statement.", false, ""},
    {"Symbol ", true, " is not a constant variable."},
    {"Illegal DO statement at: ", true, ""},
    {"Internal ERROR in ", true, ""},
    {nullptr, false, ""}, // 46: several lines
    {"No space for variable: ", true, ""},
    {"MFREETYPE variable declared but not used: ", true, ""},
    {"Cannot use quoted string to refer to macro variables: ", true, ""},
    {nullptr, false, ""}, // 50: main/sub
    {nullptr, false, ""}, // 51: main/sub
    {"Duplicate subcommand: ", true, ""},
    {nullptr, false, ""}, // 53: several lines
    {"Symbol ", true, " is not a constant variable that contains text data."},
    {"Text data overflow.", false, ""},
    {"Resource for text constants exhausted.", false, ""},
    {nullptr, false, ""}, // 57: main/sub
    {"Too many tokens to parse.", false, ""},
}};

void put(std::string_view s) {
    mLinePutText(s);
}
void newLine() {
    mLineEndAsError();
}

// The codes whose message names the kind of line: the prefix and the internal-error label.
bool mainOrSub(INT4 code, const char*& prefix, const char*& label) {
    switch (code) {
    case 21:
        prefix = "Illegal argument ";
        label = "192300";
        return true;
    case 27:
        prefix = "Syntax error on ";
        label = "199200";
        return true;
    case 36:
        prefix = "Incorrect number of arguments on ";
        label = "209700";
        return true;
    case 50:
        prefix = "Unbalanced or improper use of quote on ";
        label = "226500";
        return true;
    case 51:
        prefix = "Illegal through construct on ";
        label = "230600";
        return true;
    case 57:
        prefix = "Illegal start:end construct on ";
        label = "238200";
        return true;
    default:
        return false;
    }
}

} // namespace

void mMacroReportError(const INT4& code, const INT4& where, const INT4& severity, std::string_view text) {
    MacroErrorState& s = g_MacroErrors;
    if (severity >= s.highestSeverity)
        s.highestSeverity = severity;
    s.currentSeverity = severity;
    if (code == 0)
        return;
    if (code < 1 || code > 58) {
        mPutInternalError("MRUTIL  ", "238600");
        return;
    }
    put("** ERROR ** ");
    const char *prefix = nullptr, *label = nullptr;
    if (mainOrSub(code, prefix, label)) {
        put(prefix);
        if (code == 21)
            put(text);
        if (where == 0) {
            put(code == 21 ? " on main command." : "main command.");
        } else if (where == 1) {
            put(code == 21 ? " on subcommand." : "subcommand: ");
            if (code != 21)
                put(text);
        } else {
            mPutInternalError("MRUTIL  ", label);
        }
    } else if (code == 4) {
        put("Illegal variable name: ");
        put(text);
        newLine();
        put("   Possible causes: Variable name is used twice, or variable and subcommand");
        newLine();
        put("   use the same name, or Suffixed variables do not appear in one block");
    } else if (code == 5) {
        put("Suffixed variables do not appear in one block");
        newLine();
        put("            or a variable is declared twice: ");
        put(text);
    } else if (code == 8) {
        put("Expecting a subcommand or a continuation line. Line encountered:");
        newLine();
        put("          ");
        put(text);
    } else if (code == 46) {
        put("Not enough work space for macro processor.");
        newLine();
        mLineSkip(9);
        put("** Increase worksheet size or erase unnecessary variables.");
        if (g_MacroSwitches.startNotice != 0) {
            newLine();
            put(std::string("** NOTE ** ") + mStringText(MSG_NOTE_MACRO_WRITERS_YOU_MAY_NEED_TO_SPLIT_THE));
            newLine();
            mLineSkip(8);
            put("** files and use SWAP.");
        }
    } else if (code == 53) {
        put(" Illegal labels: ");
        put(text);
        newLine();
        put("             Labels are integers up to 8 digits.");
    } else {
        const MacroMessage& m = kMessages[static_cast<std::size_t>(code)];
        put(m.before);
        if (m.withText)
            put(text);
        put(m.after);
    }
    newLine();
    ++s.counts[code];
}

void mResetMacroErrors() {
    g_MacroErrors = MacroErrorState{};
}
