#include "command/macro/macro_executor.h"

#include "base/missing_value.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "command/command_dictionary.h"
#include "command/command_files.h"
#include "command/dispatcher.h"
#include "command/macro/macro_binding.h"
#include "command/macro/macro_declarations.h"
#include "command/macro/macro_do_list.h"
#include "command/macro/macro_errors.h"
#include "command/macro/macro_info.h"
#include "command/macro/macro_invocation.h"
#include "command/macro/macro_names.h"
#include "command/macro/macro_statement_reader.h"
#include "command/macro/macro_swap_file.h"
#include "command/macro/macro_text_statements.h"
#include "command/macro/macro_tokenizer.h"
#include "command/macro/macro_work_objects.h"
#include "command/session_loop.h"
#include "command/statement_reader.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "services/yield_loop.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/quiet_writes.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace {

MacroConditionEvaluator g_conditionEvaluator = nullptr;
MacroQuickCompiler g_quickCompiler = nullptr;
INT4 g_statementBudget = kMacroStatementBudget;

// The statement whose lines the statement reader is being given, and how many it has had.
struct LineSupply {
    const MacroRecord* record = nullptr;
    std::size_t next = 0;
};
LineSupply g_supply;

void errorText(std::string_view text) {
    mLinePutText(text);
    mLineEndAsError();
}

struct LoopLevel {
    bool isDo = false;
    MacroDoState state;
};

struct CallLevel {
    INT4 file = 0;
    INT4 routine = 0;
    INT4 callPc = 0;                    // the CALL record that entered the next level
    INT4 loopDepth = 0;                 // loop depth at that CALL
    std::vector<MacroBinding> bindings; // a local macro's names
    // The routine's frame in the work space: integer blocks (frame, pause declarations, pause
    // symbols, argument records) and the pause text object.
    std::vector<INT4> blocks;
    INT4 pauseText = -1;
};

// Rows of a symbol table for n declarations: n + 1 when n is 3 or less, then 1.25 n made odd.
INT4 hashSize(std::size_t count) {
    INT4 n = static_cast<INT4>(std::min<std::size_t>(count, 1000000));
    if (n <= 0)
        return 1;
    if (n <= 3)
        ++n;
    INT4 size = n + n / 4;
    if (size % 2 == 0)
        ++size;
    return size;
}

// The declarations that PAUSE mode makes room for at once.
constexpr INT4 kPauseDeclarations = 41;

void releaseFrame(CallLevel& level) {
    if (level.pauseText > 0)
        MROBJ(MOBJ_TEXT, level.pauseText);
    level.pauseText = -1;
    for (auto slot = level.blocks.rbegin(); slot != level.blocks.rend(); ++slot)
        MROBJ(MOBJ_INTEGERS, *slot);
    level.blocks.clear();
}

// Takes the frame of the routine `r` entered at `level`: a scratch area of W words for the
// call's arguments must fit (else macro error 46 "MCEXEC"), then the frame, its argument
// records and pause tables with 200 words to spare (else macro error 46 "MKDYIF"). False after
// an error; whatever was taken is given back.
bool takeFrame(const MacroRoutine& r, CallLevel& level) {
    const INT4 scratch = mMacroWorkWords();
    if (mGetFreeCellCount() < (scratch + 1) / 2) {
        mMacroReportError(46, 0, 6, "MCEXEC");
        return false;
    }
    INT4 segments = 1;
    for (const MacroTemplateEntry& e : r.arguments)
        segments += e.kind == 99 ? 1 : 0;
    const INT4 frame = 8 * hashSize(r.declarations.size()) + 3 * segments + 10;
    const INT4 arguments = 6 * static_cast<INT4>(std::clamp<std::size_t>(r.arguments.size(), 1, 100000));
    const INT4 pauseDeclarations = 6 * kPauseDeclarations;
    const INT4 pauseSymbols = 8 * hashSize(kPauseDeclarations);
    const INT4 need = frame + arguments + pauseDeclarations + pauseSymbols + 200;
    if (mMacroObjectCapacity(MOBJ_INTEGERS, need) < need) {
        mMacroReportError(46, 0, 6, "MKDYIF");
        return false;
    }
    for (const INT4 words : {frame, pauseDeclarations, pauseSymbols, arguments}) {
        INT4 granted = 0, slot = -1, position = 0;
        MGOBJ(MOBJ_INTEGERS, words, granted, slot, position);
        if (slot <= 0) {
            releaseFrame(level);
            return false;
        }
        level.blocks.push_back(slot);
    }
    INT4 granted = 0, position = 0;
    MGOBJ(MOBJ_TEXT, 10 * kPauseDeclarations, granted, level.pauseText, position);
    if (level.pauseText <= 0) {
        level.pauseText = -1;
        releaseFrame(level);
        return false;
    }
    return true;
}

// A session command compiled for running without the command reader, with the reader's state
// as the ordinary run of the same statement left it.
struct QuickCommand {
    INT4 generation = -1; // the names it was compiled against; -1 not compiled
    std::unique_ptr<MacroQuickStatement> statement;
    StatementState statementState;
    INT4 lastNonBlank = 0;
    INT4 scanPosition = 1;
    char lastCommandWord[4] = {};
    INT4 tokenKind = 0;
    double tokenValue = 0.0;
    CommandAttributes attributes;
};

class Executor {
public:
    Executor(MacroProgram& program, INT4& resetFlag) : program_(program), reset_(resetFlag) {}
    void run();

private:
    const MacroRoutine& routine() const {
        const CallLevel& c = calls_.back();
        return program_.files[static_cast<std::size_t>(c.file)].routines[static_cast<std::size_t>(c.routine)];
    }
    const MacroRecord& record() const { return routine().code[static_cast<std::size_t>(pc_)]; }
    INT4 depth() const { return static_cast<INT4>(loops_.size()); }
    bool plugging() const { return g_MacroSwitches.errorSwitch != 0; }
    bool severe() const { return mGetErrorCount() > 0 || g_MacroErrors.currentSeverity > 2; }

    // One record of the running routine: its echo, its action and the common tail; false when
    // the run is to end.
    bool step();
    // Whether a record may change the names or the worksheet in force (generation_, light_).
    void noteRecordChanges(const MacroRecord& r);
    // The action of a record: nothing when step() goes on to its common tail (`advance` false when
    // the record set pc_), else step()'s answer.
    std::optional<bool> runRecord(const MacroRecord& r, bool& advance);
    std::optional<bool> runDoRecord(const MacroRecord& r, bool& advance);
    std::optional<bool> runCommandRecord(const MacroRecord& r);
    // A command record of the session's commands or of the macro statements that run as commands.
    std::optional<bool> runOtherCommand(const MacroRecord& r);
    // The common tail of a step: the queued messages, the severity that ends the run, the next pc_.
    bool finishStep(bool command, bool advance);
    // With swapping on: the statements of file `target` are read back from the scratch file and,
    // when `leaving` is another file, those of `leaving` are given up; false when the read failed.
    bool switchFiles(INT4 leaving, INT4 target);
    bool enterRoutine(INT4 target);
    bool leaveRoutine();
    void echo(const MacroRecord& r);
    // Runs one session command of the macro (its lines from the record), or the line typed in
    // PAUSE mode that is already in the reader's buffer (`typed`).
    INT4 runSessionCommand(const MacroRecord& r, bool typed = false);
    // PAUSE mode: lines typed at the terminal until RESUME; false when the run is to end.
    bool pause();
    // A declaration typed in PAUSE mode: new variables of the paused routine.
    void declareWhilePaused(MacroLineInfo info);
    bool paused_ = false;
    void checkExtraLines(const MacroRecord& r);
    bool evaluateCondition(const MacroRecord& r);
    // The condition of an IF, ELSEIF or WHILE into condition_: compiled, when it can be, after
    // its first computation through the evaluator, which computes it in a column of the cell
    // store (the next command then checks the store).
    void testCondition(const MacroRecord& r);
    void storeLoopVariable(const MacroDoState& s) {
        mSetConstantByRef(s.variable, s.current);
        // A value the end-of-command check converts must meet that check.
        if (s.current >= kBigValue)
            light_ = false;
    }
    // A session command of one line that may run compiled; false when it must be read.
    bool runQuickCommand(const MacroRecord& r);
    // The compiled form of a record, valid for the names in force; null when it has none.
    QuickCommand* quickCommand(const MacroRecord& r);
    // At the DO record of a loop in its second turn or later: turns run quietly; see the
    // definition. True when any ran, pc_ being the record to run next.
    bool runQuietTurns();
    // After an ordinary run of `r`, begun when the generation of names was `before`: compiles it
    // for the next runs when it can be.
    void compileQuickCommand(const MacroRecord& r, INT4 before);
    void internalError(std::string_view name, INT4 value);
    // The input decimal and list separator of the running routine when it set them with
    // DECIMAL, else those of the session.
    void applyDecimal() {
        const MacroRoutine& r = routine();
        if (!r.hasDecimal) {
            restoreSessionDecimal();
            return;
        }
        mSetInputDecimalByRef(r.decimal[0] == 1 ? "," : ".");
        mSetInputListSeparatorByRef(r.decimal[1] == 1 ? "." : r.decimal[1] == 2 ? ";" : ",");
    }
    void restoreSessionDecimal() {
        mSetInputDecimalByRef(std::string(1, sessionDecimal_));
        mSetInputListSeparatorByRef(std::string(1, sessionSeparator_));
    }
    char sessionDecimal_ = '.', sessionSeparator_ = ' ';
    // Gives the routine just entered its variables and arguments and makes its names those in
    // force; false after an error.
    bool bind(const MacroCallArguments& arguments) {
        std::vector<std::vector<MacroBinding>> taken;
        for (std::size_t i = 0; i + 1 < calls_.size(); ++i)
            taken.push_back(calls_[i].bindings);
        if (!mMacroBindRoutine(routine(), arguments, taken, calls_.back().bindings, calls_.size() > 1))
            return false;
        mMacroDeclareBindings(calls_.back().bindings);
        return true;
    }

    MacroProgram& program_;
    INT4& reset_;
    std::vector<CallLevel> calls_;
    std::vector<LoopLevel> loops_;
    INT4 base_ = 0; // loop depth when the current routine was entered
    INT4 pc_ = 0;
    bool condition_ = true;
    bool ended_ = false;
    bool routineNoteWritten_ = false;
    INT4 lastKind_ = 0, lastCode_ = 0;
    // Compiled session commands by record; valid while their generation is the current one,
    // which every step that may change the names in force (an ordinary session command, a call,
    // a return, PAUSE) raises.
    std::unordered_map<const MacroRecord*, QuickCommand> quick_;
    std::array<std::pair<const MacroRecord*, QuickCommand*>, 8> quickCache_{};
    INT4 generation_ = 0;
    // True while everything since the last end-of-command check of the cell store changed only
    // stored constants of ordinary size, so that the next command needs no full check.
    bool light_ = false;
    // Statements this run may still execute.
    INT4 budget_ = 0;
};

void Executor::internalError(std::string_view name, INT4 value) {
    mMacroReportError(45, 0, 6, name);
    char text[16];
    std::snprintf(text, sizeof text, "%8d", static_cast<int>(value));
    errorText(text);
    mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
    ended_ = true;
}

void Executor::echo(const MacroRecord& r) {
    if (g_SessionControl.bEchoExecLines == 0)
        return;
    FreeReadState& reader = g_FreeReadState;
    const std::size_t count =
        r.kind == MCODE_IF || r.kind == MCODE_WHILE || r.kind == MCODE_ELSEIF ? 1 : r.lines.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& line = r.lines[i];
        std::memset(reader.lineBuffer, ' ', sizeof reader.lineBuffer);
        const std::size_t n = std::min(line.size(), sizeof reader.lineBuffer);
        std::memcpy(reader.lineBuffer, line.data(), n);
        const std::size_t last = line.find_last_not_of(' ');
        reader.lastNonBlank = last == std::string::npos ? 0 : static_cast<INT4>(last + 1);
        mEchoInputLine();
    }
}

bool Executor::switchFiles(INT4 leaving, INT4 target) {
    if (mMacroSwapping() == 0)
        return true;
    if (leaving >= 0 && leaving != target) {
        INT4 unused = 0;
        mMacroSwapOutFile(program_.files[static_cast<std::size_t>(leaving)], unused);
    }
    if (mMacroSwapInFile(program_.files[static_cast<std::size_t>(target)]))
        return true;
    mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
    ended_ = true;
    return false;
}

bool Executor::enterRoutine(INT4 target) {
    ++generation_;
    light_ = false;
    if (static_cast<INT4>(calls_.size()) >= kMacroCallLimit) {
        mMacroReportError(40, 0, 4, "");
        ended_ = true;
        return false;
    }
    calls_.back().callPc = pc_;
    calls_.back().loopDepth = depth();
    const INT4 file = target / 100, index = target % 100;
    // The arguments name the caller's variables; a global macro's calls take none. A program
    // macro's text took the call's lines already and is entered with none.
    const MacroCallArguments arguments = target >= 0 && mMacroIsProgramFile(file)
                                             ? MacroCallArguments{}
                                             : mMacroReadCallArguments(record().lines, true);
    if (g_iMacroLevel == 2 && (!arguments.main.empty() || !arguments.subcommands.empty())) {
        mMacroReportError(32, 0, 4, "");
        return false;
    }
    if (target < 0) {
        calls_.push_back({calls_.back().file, calls_.back().routine, 0, 0, {}, {}, -1});
        base_ = depth();
        errorText(std::string("** NOTE ** ") + mStringText(MSG_NOTE_ROUTINE_UNDEFINED));
        errorText("");
        g_MacroErrors.currentSeverity = 3;
        return false;
    }
    if (file >= static_cast<INT4>(program_.files.size()) ||
        index >= static_cast<INT4>(program_.files[static_cast<std::size_t>(file)].routines.size())) {
        internalError("MCEXEC,IVAL", target);
        return false;
    }
    if (!switchFiles(calls_.back().file, file))
        return false;
    calls_.push_back({file, index, 0, 0, {}, {}, -1});
    base_ = depth();
    pc_ = 0;
    routineNoteWritten_ = false;
    if (!routine().compiled) {
        errorText("** NOTE ** " + mFormatMessagePlaceholders(mStringText(MSG_NOTE_ROUTINE_HAS_SYNTAX_ERROR),
                                                             {routine().name}));
        errorText("");
        routineNoteWritten_ = true;
        g_MacroErrors.currentSeverity = 3;
        return false;
    }
    // The frame is taken once the call's arguments were read without an error.
    if (!severe() && !takeFrame(routine(), calls_.back()))
        return false;
    if (g_iMacroLevel == 1 && !bind(arguments)) {
        errorText(std::string("** NOTE ** ") + mStringText(MSG_NOTE_ROUTINE_WILL_NOT_BE_CALLED));
        errorText("");
        routineNoteWritten_ = true;
        g_MacroErrors.currentSeverity = std::max<INT4>(g_MacroErrors.currentSeverity, 3);
        return false;
    }
    applyDecimal();
    return true;
}

bool Executor::leaveRoutine() {
    ++generation_;
    light_ = false;
    if (calls_.size() <= 1) {
        ended_ = true;
        return false;
    }
    mMacroReleaseBindings(calls_.back().bindings);
    releaseFrame(calls_.back());
    const INT4 leaving = calls_.back().file;
    const bool programText = mMacroIsProgramFile(leaving) && calls_.back().routine == 0 &&
                             calls_[calls_.size() - 2].file != leaving;
    calls_.pop_back();
    if (programText)
        mMacroProgramCallEnded(leaving);
    if (!switchFiles(leaving, calls_.back().file))
        return false;
    if (g_iMacroLevel == 1)
        mMacroDeclareBindings(calls_.back().bindings);
    applyDecimal();
    pc_ = calls_.back().callPc;
    loops_.resize(static_cast<std::size_t>(calls_.back().loopDepth));
    base_ = calls_.size() >= 2 ? calls_[calls_.size() - 2].loopDepth : 0;
    routineNoteWritten_ = false;
    return true;
}

INT4 Executor::runSessionCommand(const MacroRecord& r, bool typed) {
    OutputState& o = g_OutputState;
    StatementState& s = g_StatementState;
    // Any command may rename variables or change the worksheet.
    ++generation_;
    light_ = false;
    const INT4 home = typed ? o.iTerminalInputUnit : kMacroInputUnit;
    g_supply = {&r, 0};
    g_FreeReadState.needNewLine = !typed;
    INT4 result = 0;
    for (bool first = true;; first = false) {
        const bool keepLine = typed && first;
        mResetForCommand(1);
        s.iReaderMode = READ_COMMAND;
        g_FreeReadState.needNewLine = !keepLine;
        mReadStatement();
        if (s.bEndOfInput <= 0) {
            if (s.iStatementStatus == 0) {
                mSetSeverityLevel(3);
                mQueueMessage(MSG_UNKNOWN_COMMAND, ERROR_GRADE_MSG);
                mFlushMessages();
            } else if (s.iStatementStatus > 0) {
                mPrepareCommandText();
                INT4 dispatch = 0;
                mDispatchCommand(dispatch);
                if (dispatch == 1) {
                    result = 3;
                } else if (dispatch == 2) {
                    result = 1;
                } else if (dispatch == 3) {
                    const std::string_view text = "Invocation of macro not allowed.";
                    mPutErrorLine(static_cast<INT4>(text.size()), text);
                    result = 4;
                }
            }
        } else if (o.iInputUnit != kMacroInputUnit && o.iInputUnit != o.iTerminalInputUnit) {
            // The end of an exec file that a command of the macro opened: it runs again while
            // its EXEC asked for more runs and nothing severe happened, else it is closed.
            s.bEndOfInput = 0;
            SessionControl& c = g_SessionControl;
            const INT4 level = std::clamp<INT4>(c.iExecDepth, 0, SessionControl::iExecDepthMax);
            if (c.aiExecPass[level] > 0 && c.aiExecPass[level] < c.aiExecRepeat[level] &&
                mGetSevereErrorCount() == 0) {
                mRewindCommandFile(o.iInputUnit);
                ++c.aiExecPass[level];
            } else {
                c.aiExecPass[level] = c.aiExecRepeat[level] = 0;
                const INT4 errors = mGetErrorCount();
                mSetErrorCount(0);
                INT4 unit = o.iInputUnit;
                mOpenCommandFile(CMDFILE_INPUT, CMDFILE_CLOSE_INPUT, unit);
                mSetErrorCount(errors);
                if (o.iInputUnit == o.iTerminalInputUnit)
                    o.iInputUnit = home;
            }
        } else if (o.iInputUnit == o.iTerminalInputUnit) {
            // The terminal's input ended while the macro waited for it.
            mSetSeverityLevel(4);
            mQueueMessage(MSG_MISSING_STOP, ERROR_MSG);
            mFlushMessages();
            result = 3;
        } else {
            s.bEndOfInput = 0;
        }
        if (result != 0 || o.iInputUnit == kMacroInputUnit || o.iInputUnit == o.iTerminalInputUnit)
            break;
    }
    while (o.iInputUnit != kMacroInputUnit && o.iInputUnit != o.iTerminalInputUnit) {
        INT4 unit = o.iInputUnit;
        mOpenCommandFile(CMDFILE_INPUT, CMDFILE_CLOSE_INPUT, unit);
        if (unit == o.iInputUnit)
            break;
    }
    o.iInputUnit = home;
    if (!typed && g_MacroErrors.currentSeverity == 0 && mGetErrorCount() == 0)
        checkExtraLines(r);
    g_FreeReadState.needNewLine = true;
    s.iReaderMode = READ_COMMAND;
    return result;
}

void Executor::declareWhilePaused(MacroLineInfo info) {
    MacroRoutine typed;
    // One statement only: nothing follows it.
    mMacroReadDeclarations(
        info, [](MacroLineInfo&) { return false; }, typed);
    if (g_MacroErrors.currentSeverity > 2)
        return;
    std::vector<MacroBinding>& own = calls_.back().bindings;
    // A name the routine already has is refused, with the names typed after it.
    for (std::size_t i = 0; i < typed.declarations.size(); ++i) {
        const std::string& name = typed.declarations[i].name;
        if (std::any_of(own.begin(), own.end(), [&](const MacroBinding& b) { return b.name == name; })) {
            mMacroReportError(5, 0, 4, name);
            typed.declarations.resize(i);
            break;
        }
    }
    std::vector<std::vector<MacroBinding>> taken;
    for (const CallLevel& level : calls_)
        taken.push_back(level.bindings);
    std::vector<MacroBinding> added;
    if (!mMacroBindRoutine(typed, {}, taken, added, false))
        return;
    own.insert(own.end(), added.begin(), added.end());
    mMacroDeclareBindings(own);
}

bool Executor::pause() {
    OutputState& o = g_OutputState;
    FreeReadState& reader = g_FreeReadState;
    if (paused_) {
        const std::string_view text = "Nested PAUSE statements";
        mPutErrorLine(static_cast<INT4>(text.size()), text);
        internalError("MCEXEC,IPC", pc_);
        return false;
    }
    paused_ = true;
    ++generation_;
    light_ = false;
    restoreSessionDecimal();
    o.iInputUnit = o.iTerminalInputUnit;
    errorText("* Entering PAUSE mode. Type RESUME or R to leave PAUSE.");
    INT4 outcome = -1; // 0 resume, 1 restart, 2 exit, 3 stop
    const MacroRecord none;
    while (outcome < 0) {
        mLineReset();
        g_StatementState.iReaderMode = READ_COMMAND;
        mPromptForInput(READ_COMMAND);
        g_StatementState.bEndOfInput = 0;
        mGetInputLine(reader.lineBuffer, reader.lineLength, 0);
        if (g_StatementState.bEndOfInput > 0) {
            // Nothing more can be typed: the macro ends and the session sees the end.
            outcome = 2;
            break;
        }
        const std::string line(reader.lineBuffer,
                               static_cast<std::size_t>(std::max<INT4>(reader.lineLength, 0)));
        MacroLineInfo info;
        mMacroClassifyLine(line, false, info);
        const std::size_t last = line.find_last_not_of(' ');
        reader.lastNonBlank = last == std::string::npos ? 0 : static_cast<INT4>(last + 1);
        if (info.end == 0) {
            mEchoInputLine();
            continue;
        }
        std::string w = info.word;
        const std::string word4 = (w + "    ").substr(0, 4);
        std::copy_n(word4.begin(), 4, g_StatementState.szCommandWord);
        INT4 attribute = 0;
        mLookupCommandWord(attribute);
        const bool known = g_StatementState.iStatementStatus > 0;
        if (!known || w == "STOP" || w == "INFO" || w == "EXIT") {
            mEchoInputLine();
            mLineReset();
        }
        const bool declaration = info.kind == MSTMT_CONSTANT_DECL || info.kind == MSTMT_COLUMN_DECL ||
                                 info.kind == MSTMT_MATRIX_DECL || info.kind == MSTMT_FREE_DECL;
        if (declaration && g_iMacroLevel == 2) {
            const std::string_view text = "Illegal command in GLOBAL mode.";
            mPutErrorLine(static_cast<INT4>(text.size()), text);
        } else if (declaration) {
            declareWhilePaused(info);
        } else if (w == "R" || w == "RESUME") {
            mLinePutText("* Leaving PAUSE mode.");
            mLineEnd();
            outcome = 0;
        } else if (w == "MC" || w == "%") {
            errorText("* Note * Call to Macro not allowed in PAUSE.");
        } else if (w == "RESTART" || w == "REST" || w == "STOP") {
            INT4 answer = 0;
            mConfirmNewWorksheet(w == "STOP" ? "STOP" : "RESTART", w == "STOP" ? 4 : 7, answer);
            if (answer == 1) {
                mMarkWorksheetUnmodified();
                outcome = w == "STOP" ? 3 : 1;
            }
        } else if (w == "EXIT") {
            errorText("   * Exiting Macro *  ");
            outcome = 2;
        } else if (g_iMacroLevel == 1 && (word4 == "SAVE" || word4 == "RETR" || word4 == "EXEC" ||
                                          word4 == "NEW " || word4 == "SPLI" || word4 == "SUBS")) {
            static constexpr std::pair<std::string_view, std::string_view> kRefused[] = {
                {"SAVE", "SAVE"}, {"RETR", "RETRIEVE"}, {"EXEC", "EXEC"},
                {"NEW ", "NEW"},  {"SPLI", "SPLIT"},    {"SUBS", "SUBSET"}};
            for (const auto& [key, name] : kRefused) {
                if (key == word4)
                    errorText("** NOTE ** " +
                              mFormatMessagePlaceholders(
                                  mStringText(MSG_NOTE_NAMED_NOT_SUPPORTED_IN_LOCAL_MODE), {name}));
            }
        } else if (w == "INFO") {
            if (g_iMacroLevel == 1)
                mMacroInfo(calls_.back().bindings);
            else
                runSessionCommand(none, true);
        } else if (w == "KKSET" || w == "KKNAME" || w == "KKCAT" || w.starts_with("MTYP") || w == "MTITL" ||
                   w == "TSTMNX") {
            const std::string typed = info.text;
            if (w == "MTITL")
                mExecMtitl(typed);
            else if (w == "TSTMNX")
                mExecTstmnx(typed);
            else if (w == "KKSET")
                mExecKkset(typed);
            else if (w == "KKNAME")
                mExecKkname(typed);
            else if (w == "KKCAT")
                mExecKkcat(typed);
            else
                mExecMtype(typed);
        } else if (word4 == "SWAP" || word4 == "NOSW") {
            errorText(std::string("** NOTE ** ") + mStringText(MSG_NOTE_SWAP_AND_NOSWAP_NOT_ALLOWED_INSIDE));
        } else if (word4 == "STOR") {
            const std::string_view text = "STORE command not supported in MACRO.";
            mPutErrorLine(static_cast<INT4>(text.size()), text);
        } else if (known) {
            const INT4 result = runSessionCommand(none, true);
            mFlushMessages();
            if (result == 1 || result == 3) {
                // The command asked to leave or restart the session: that happens now, with
                // the typed line run again at the session level.
                paused_ = false;
                o.iInputUnit = kMacroInputUnit;
                reader.needNewLine = false;
                ended_ = true;
                return false;
            }
        } else {
            errorText("Command not recognized in PAUSE mode.");
            errorText(" Type RESUME to leave PAUSE or EXIT to leave MACRO.");
        }
        mSetMessageContext(0);
        mClearMessages();
        mSetErrorCount(0);
        g_MacroErrors.currentSeverity = 0;
    }
    paused_ = false;
    o.iInputUnit = kMacroInputUnit;
    if (outcome == 1 || outcome == 3) {
        reader.needNewLine = false;
        ended_ = true;
        return false;
    }
    if (outcome == 2) {
        ended_ = true;
        return false;
    }
    applyDecimal();
    return true;
}

void Executor::checkExtraLines(const MacroRecord& r) {
    for (std::size_t i = g_supply.next; i < r.lines.size(); ++i) {
        if (mMatchWordIgnoreBlanks(r.lines[i] + " ") == 1)
            continue;
        const std::string_view text = "Extra line encountered:";
        mPutErrorLine(static_cast<INT4>(text.size()), text);
        errorText(r.lines[i]);
        return;
    }
}

QuickCommand* Executor::quickCommand(const MacroRecord& r) {
    // The statements of a loop are looked up in a small table by their place first (the map
    // would take a division at every statement); its entries stay put, so the table's do too.
    auto& cached =
        quickCache_[reinterpret_cast<std::uintptr_t>(&r) / sizeof(MacroRecord) % quickCache_.size()];
    if (cached.first != &r) {
        const auto found = quick_.find(&r);
        if (found == quick_.end())
            return nullptr;
        cached = {&r, &found->second};
    }
    if (cached.second->generation != generation_ || !cached.second->statement ||
        g_OutputState.iInputUnit != kMacroInputUnit)
        return nullptr;
    return cached.second;
}

bool Executor::runQuickCommand(const MacroRecord& r) {
    QuickCommand* compiled = quickCommand(r);
    if (compiled == nullptr)
        return false;
    QuickCommand& q = *compiled;
    StatementState& s = g_StatementState;
    FreeReadState& reader = g_FreeReadState;
    mResetForCommand(light_ ? 2 : 1);
    // What reading the statement does: the prompt, the line in the reader's buffer, the reader's
    // state as the line's command word left it, and the echo.
    s.iReaderMode = READ_COMMAND;
    mPromptForInput(READ_COMMAND);
    std::copy_n(q.statementState.szCommandWord, 4, s.szCommandWord);
    s.iCommandGroup = q.statementState.iCommandGroup;
    s.iCommandNumber = q.statementState.iCommandNumber;
    s.iStatementStatus = q.statementState.iStatementStatus;
    s.iArgCount = q.statementState.iArgCount;
    s.iCommandSubcode = q.statementState.iCommandSubcode;
    s.iTextArgLength = q.statementState.iTextArgLength;
    s.iReaderVerdict = q.statementState.iReaderVerdict;
    const INT4 width = std::clamp<INT4>(reader.lineLength, 0, static_cast<INT4>(sizeof reader.lineBuffer));
    const std::string& line = r.lines.front();
    const std::size_t copied = std::min(line.size(), static_cast<std::size_t>(width));
    std::memcpy(reader.lineBuffer, line.data(), copied);
    std::memset(reader.lineBuffer + copied, ' ', static_cast<std::size_t>(width) - copied);
    reader.lastNonBlank = q.lastNonBlank;
    reader.scanPosition = q.scanPosition;
    std::copy_n(q.lastCommandWord, 4, reader.lastCommandWord);
    reader.tokenKind = q.tokenKind;
    reader.tokenValue = q.tokenValue;
    g_CommandAttributes = q.attributes;
    g_supply = {&r, r.lines.size()};
    mEchoInputLine();
    reader.suppressNextEcho = false;
    mPrepareCommandText();
    mSetCommandRunning();
    light_ = q.statement->run();
    mClearCommandRunning();
    reader.needNewLine = true;
    s.iReaderMode = READ_COMMAND;
    return true;
}

namespace {
// Whether the line names an element of a block by one of the macro's constants (X.I): such a
// name stands for another variable whenever the constant changes, so the line is read anew each
// time it runs.
bool namesVariableSuffix(std::string_view line) {
    char quote = 0;
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        const char c = line[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c == '.' && std::isalnum(static_cast<unsigned char>(line[i - 1])) != 0 &&
            std::isalpha(static_cast<unsigned char>(line[i + 1])) != 0)
            return true;
    }
    return false;
}
} // namespace

void Executor::compileQuickCommand(const MacroRecord& r, INT4 before) {
    if (g_quickCompiler == nullptr || r.lines.size() != 1 || g_MacroErrors.currentSeverity != 0 ||
        mGetErrorCount() != 0 || mHasQueuedMessages() != 0 || g_OutputState.iInputUnit != kMacroInputUnit)
        return;
    QuickCommand& q = quick_[&r];
    if (q.generation == -2)
        return; // refused before: it stays with the reader
    // The line must have reached the command as the record holds it (not cut to the reader's
    // width, no tabs turned into blanks).
    const FreeReadState& reader = g_FreeReadState;
    const INT4 width = std::clamp<INT4>(reader.lineLength, 0, static_cast<INT4>(sizeof reader.lineBuffer));
    std::string_view seen(reader.lineBuffer, static_cast<std::size_t>(width));
    seen = seen.substr(0, seen.find_last_not_of(' ') + 1);
    std::string_view own(r.lines.front());
    own = own.substr(0, own.find_last_not_of(' ') + 1);
    q.statement = seen == own && !namesVariableSuffix(own) ? g_quickCompiler(r.lines.front()) : nullptr;
    if (!q.statement) {
        q.generation = -2;
        return;
    }
    // A statement that compiles assigns values and names nothing, so its ordinary run left the
    // names in force as they were: the statements compiled before it stay valid (else two of them
    // in one loop would make each other be read anew at every turn).
    if (generation_ == before + 1)
        generation_ = before;
    q.generation = generation_;
    q.statementState = g_StatementState;
    q.lastNonBlank = reader.lastNonBlank;
    q.scanPosition = reader.scanPosition;
    std::copy_n(reader.lastCommandWord, 4, q.lastCommandWord);
    q.tokenKind = reader.tokenKind;
    q.tokenValue = reader.tokenValue;
    q.attributes = g_CommandAttributes;
}

// The turns of a DO loop whose statements are all compiled and show nothing, run from the loop's
// DO record in its second turn or later: each turn steps the loop variable through its range and
// runs the statements quietly (CmQuietWrites), with none of a statement's prompt, reader state,
// echo and end-of-command bookkeeping, which at every turn would leave the same state behind.
// The range's last turn runs as ever, so that it leaves that state as the ordinary turns do, and
// so does a statement that cannot run quietly at this turn, from which the turn goes on. At most
// kQuietStatements run at once; the run loop then yields and looks for the user's break, and
// comes back here.
bool Executor::runQuietTurns() {
    constexpr INT4 kQuietStatements = 4096;
    const OutputState& o = g_OutputState;
    // A line echoed, collected for an error box or shown at start-up is shown at every turn.
    if (paused_ || g_SessionControl.bEchoExecLines != 0 || o.bCollectErrors != 0 ||
        o.iTerminalInputUnit == kForcedEchoUnit || o.iInputUnit != kMacroInputUnit || mReadingStartupFile() ||
        severe() || g_MacroErrors.currentSeverity != 0 || mHasQueuedMessages() != 0 || g_bBreakLatched != 0 ||
        loops_.empty() || !loops_.back().isDo)
        return false;
    // The loop's records: DO, its conditional jump past the loop, the statements, the jump back.
    const std::vector<MacroRecord>& code = routine().code;
    const INT4 head = pc_;
    if (head + 1 >= static_cast<INT4>(code.size()) ||
        code[static_cast<std::size_t>(head) + 1].kind != MCODE_CONDITIONAL_JUMP)
        return false;
    const INT4 back = code[static_cast<std::size_t>(head) + 1].link - 1;
    if (back <= head + 2 || back >= static_cast<INT4>(code.size()) ||
        code[static_cast<std::size_t>(back)].kind != MCODE_DO_BACK ||
        code[static_cast<std::size_t>(back)].link != head)
        return false;
    // The cell-store check that the last command left to the next (a column grew) comes first, as
    // it would at the first statement; the cells are looked up after it.
    if (!light_) {
        mResetForCommand(1);
        light_ = true;
        if (severe() || mHasQueuedMessages() != 0)
            return false;
    }
    MacroDoState& state = loops_.back().state;
    CmQuietWrites writes;
    CmQuietConstant* variable = writes.constant(state.variable);
    if (variable == nullptr)
        return false;
    std::array<MacroQuickStatement*, 16> statements{};
    const INT4 count = back - head - 2;
    if (count > static_cast<INT4>(statements.size()))
        return false;
    for (INT4 i = 0; i < count; ++i) {
        const MacroRecord& r = code[static_cast<std::size_t>(head + 2 + i)];
        QuickCommand* q =
            r.kind == MCODE_COMMAND && r.link > MCTL_SESSION_COMMAND ? quickCommand(r) : nullptr;
        if (q == nullptr || !q->statement->prepareQuiet(writes))
            return false;
        statements[static_cast<std::size_t>(i)] = q->statement.get();
    }
    // A turn is the DO record, the conditional jump, the statements and the jump back.
    const INT4 perTurn = count + 3;
    INT4 done = 0; // statements executed
    bool ran = false;
    while (done < kQuietStatements && budget_ - done > 2 * perTurn) {
        double next = 0.0, after = 0.0;
        if (!mMacroDoStepsOn(state, state.current, next) || next == state.current || !(next < kBigValue))
            break;
        if (!mMacroDoStepsOn(state, next, after) || after == next)
            break; // the range's last turn
        state.current = next;
        variable->set(next);
        ran = true;
        done += 2;
        INT4 i = 0;
        while (i < count && statements[static_cast<std::size_t>(i)]->runQuiet())
            ++i;
        done += i;
        if (i < count) {
            pc_ = head + 2 + i; // the statement runs as ever, and the turn goes on from it
            break;
        }
        ++done; // the jump back
    }
    // The DO record's own step is counted by the run loop.
    budget_ -= std::max(done - 1, 0);
    // A column that grew leaves the cell-store check to the next command.
    writes.end();
    light_ = !writes.grew();
    return ran;
}

bool Executor::evaluateCondition(const MacroRecord& r) {
    if (g_conditionEvaluator == nullptr) {
        mPutInternalError("MRCNTL  ", "469600");
        return false;
    }
    std::vector<double> values;
    g_supply = {&r, 1};
    const INT4 unit = g_OutputState.iInputUnit;
    const bool ok = g_conditionEvaluator(r.lines.front(), values);
    g_OutputState.iInputUnit = unit;
    if (!ok || mGetErrorCount() > 0)
        return false;
    if (values.empty()) {
        mPutInternalError("MRCNTL  ", "474800");
        return false;
    }
    double largest = 0.0;
    for (double v : values) {
        if (v < kMissingValue)
            largest = std::max(largest, std::fabs(v));
    }
    bool truth = false;
    for (double v : values) {
        if (v < kMissingValue && std::fabs(v) > (std::fabs(v) + 0.01 * largest) * 1e-12)
            truth = true;
    }
    condition_ = truth;
    return true;
}

void Executor::testCondition(const MacroRecord& r) {
    if (QuickCommand* q = quickCommand(r); q != nullptr && mGetErrorCount() == 0) {
        bool holds = false;
        if (q->statement->condition(holds)) {
            condition_ = holds;
            return;
        }
    }
    light_ = false;
    const INT4 before = generation_;
    if (!evaluateCondition(r) || mGetErrorCount() != 0 || severe() || generation_ != before ||
        g_quickCompiler == nullptr || r.lines.size() != 1 || g_MacroErrors.currentSeverity != 0 ||
        mHasQueuedMessages() != 0 || g_OutputState.iInputUnit != kMacroInputUnit)
        return;
    QuickCommand& q = quick_[&r];
    if (q.generation == -2 || (q.statement && q.generation == generation_))
        return; // refused before, or compiled for values it leaves to the evaluator
    // The evaluator reads the line cut to the statement's width; a longer one stays with it.
    constexpr std::size_t kConditionWidth = 500;
    const std::string& line = r.lines.front();
    q.statement = line.size() <= kConditionWidth ? g_quickCompiler(line) : nullptr;
    q.generation = q.statement ? generation_ : -2;
}

bool Executor::step() {
    const MacroRecord& r = record();
    const bool command = r.kind == MCODE_COMMAND && r.link > MCTL_SESSION_COMMAND;
    const bool selfEchoed =
        g_iMacroLevel == 2 && r.kind == MCODE_COMMAND &&
        (r.link == MCTL_INFO || r.link == MCTL_SAVE || r.link == MCTL_RETRIEVE || r.link == MCTL_EXEC);
    if (r.kind != MCODE_HEADER && !r.lines.empty() && !command && !selfEchoed)
        echo(r);
    lastKind_ = r.kind;
    lastCode_ = r.link;
    noteRecordChanges(r);
    bool advance = true;
    if (const std::optional<bool> answer = runRecord(r, advance))
        return *answer;
    return finishStep(command, advance);
}

void Executor::noteRecordChanges(const MacroRecord& r) {
    switch (r.kind) {
    case MCODE_DO:
    case MCODE_ENDDO:
    case MCODE_ENDWHILE:
    case MCODE_ENDIF:
    case MCODE_HEADER:
    case MCODE_GOTO:
    case MCODE_JUMP:
    case MCODE_NEXT:
    case MCODE_DO_BACK:
    case MCODE_WHILE_BACK:
    case MCODE_CONDITIONAL_JUMP:
    case MCODE_BREAK:
    case MCODE_LABEL:
        break; // names and worksheet stay as they are
    case MCODE_IF:
    case MCODE_ELSEIF:
    case MCODE_WHILE:
        break; // the condition says (testCondition)
    case MCODE_COMMAND:
        if (r.link > MCTL_SESSION_COMMAND)
            break; // the command itself says
        [[fallthrough]];
    default:
        ++generation_;
        light_ = false;
        break;
    }
}

std::optional<bool> Executor::runRecord(const MacroRecord& r, bool& advance) {
    switch (r.kind) {
    case MCODE_CALL:
        if (r.link >= 0 && mMacroIsProgramFile(r.link / 100)) {
            // A macro the program supplies runs now with the call's lines as written; the text it
            // gives, when it gives one, is then entered as the called routine.
            ++generation_;
            if (mMacroRunProgramCall(program_, r.link / 100, record().lines) <= 0)
                break;
        }
        if (!enterRoutine(record().link))
            return true;
        return true; // the new routine starts at its header
    case MCODE_GOTO:
    case MCODE_JUMP:
    case MCODE_NEXT:
    case MCODE_DO_BACK:
    case MCODE_WHILE_BACK:
        pc_ = r.link;
        advance = false;
        break;
    case MCODE_IF:
    case MCODE_ELSEIF:
        testCondition(r);
        break;
    case MCODE_CONDITIONAL_JUMP:
        if (!condition_) {
            pc_ = r.link;
            advance = false;
        }
        break;
    case MCODE_ENDIF:
    case MCODE_HEADER:
        break;
    case MCODE_ENDMACRO:
        if (!leaveRoutine())
            return false;
        break;
    case MCODE_WHILE:
        if (r.link != depth() - base_) {
            if (depth() >= kMacroLoopLimit) {
                mMacroReportError(41, 0, 4, "");
                ended_ = true;
                return false;
            }
            loops_.push_back({false, {}});
        }
        testCondition(r);
        break;
    case MCODE_ENDWHILE:
    case MCODE_ENDDO:
        if (loops_.empty() || depth() <= base_) {
            mPutInternalError("MREXEC  ", "138600");
            ended_ = true;
            return false;
        }
        loops_.pop_back();
        break;
    case MCODE_DO:
        return runDoRecord(r, advance);
    case MCODE_BREAK:
        if (r.link == 0) {
            mMacroReportError(37, 0, 4, "");
        } else {
            pc_ = r.link;
            advance = false;
        }
        break;
    case MCODE_LABEL:
        if (r.link > depth() - base_ || r.link < 0) {
            internalError("MCEXEC,IVAL", r.link);
            return false;
        }
        loops_.resize(static_cast<std::size_t>(base_ + r.link));
        break;
    case MCODE_COMMAND:
        return runCommandRecord(r);
    default:
        mPutInternalError("MREXEC  ", "154800");
        ended_ = true;
        return false;
    }
    return std::nullopt;
}

std::optional<bool> Executor::runDoRecord(const MacroRecord& r, bool& advance) {
    condition_ = true;
    if (r.link == depth() - base_ && runQuietTurns()) {
        advance = false;
    } else if (r.link == depth() - base_) {
        MacroDoState& s = loops_.back().state;
        condition_ = mMacroAdvanceDo(r.lines, s);
        if (condition_ && !severe())
            storeLoopVariable(s);
    } else if (r.link == depth() - base_ + 1) {
        if (depth() >= kMacroLoopLimit) {
            mMacroReportError(41, 0, 4, "");
            ended_ = true;
            return false;
        }
        MacroDoState s;
        condition_ = mMacroStartDo(r.lines, s);
        if (condition_ && !severe())
            storeLoopVariable(s);
        loops_.push_back({true, s});
    } else {
        mPutInternalError("MREXEC  ", "148400");
        ended_ = true;
        return false;
    }
    return std::nullopt;
}

std::optional<bool> Executor::runCommandRecord(const MacroRecord& r) {
    switch (r.link) {
    case MCTL_ZERR:
        break;
    case MCTL_RETURN:
        if (!leaveRoutine())
            return false;
        break;
    case MCTL_EXIT:
        ended_ = true;
        return false;
    case MCTL_RESTART:
        errorText(std::string("** NOTE ** ") + mStringText(MSG_NOTE_RESTART_COMMAND_NOT_SUPPORTED_IN_MACRO));
        break;
    case MCTL_MRESET:
        reset_ = 1;
        break;
    case MCTL_SAVE:
    case MCTL_RETRIEVE:
    case MCTL_EXEC:
    case MCTL_NEW:
    case MCTL_SPLIT:
    case MCTL_SUBSET:
        if (g_iMacroLevel == 1) {
            static constexpr const char* kNames[] = {"SAVE", "RETRIEVE", "EXEC"};
            const char* name = r.link <= MCTL_EXEC    ? kNames[r.link - MCTL_SAVE]
                               : r.link == MCTL_NEW   ? "NEW"
                               : r.link == MCTL_SPLIT ? "SPLIT"
                                                      : "SUBSET";
            errorText("** NOTE ** " +
                      mFormatMessagePlaceholders(
                          mStringText(MSG_NOTE_NAMED_COMMAND_NOT_SUPPORTED_IN_LOCAL_MACRO_MODE), {name}));
        } else {
            runSessionCommand(r);
        }
        break;
    case MCTL_WORK:
        runSessionCommand(r);
        break;
    default:
        return runOtherCommand(r);
    }
    return std::nullopt;
}

std::optional<bool> Executor::runOtherCommand(const MacroRecord& r) {
    if (r.link > MCTL_SESSION_COMMAND) {
        if (runQuickCommand(r))
            return std::nullopt;
        const INT4 before = generation_;
        const INT4 result = runSessionCommand(r);
        if (result == 0)
            compileQuickCommand(r, before);
        if (result == 1 || result == 3) {
            g_FreeReadState.needNewLine = false;
            ended_ = true;
            return false;
        }
        if (result == 4) {
            const std::string_view text = "Invocation of macro not allowed.";
            mPutErrorLine(static_cast<INT4>(text.size()), text);
        }
    } else if (r.link == MCTL_PAUSE) {
        if (!pause())
            return false;
    } else if (r.link == MCTL_INFO && g_iMacroLevel == 2) {
        runSessionCommand(r);
    } else if (r.link == MCTL_INFO) {
        mMacroInfo(calls_.back().bindings);
    } else if (r.link == MCTL_STOP) {
        INT4 answer = 0;
        mConfirmNewWorksheet("STOP", 4, answer);
        if (answer == 1) {
            // The session runs STOP itself once the macro has ended.
            mMarkWorksheetUnmodified();
            FreeReadState& reader = g_FreeReadState;
            std::memset(reader.lineBuffer, ' ', sizeof reader.lineBuffer);
            const std::string& line = r.lines.front();
            std::memcpy(reader.lineBuffer, line.data(), std::min(line.size(), sizeof reader.lineBuffer));
            reader.needNewLine = false;
            ended_ = true;
            return false;
        }
    } else if (r.link == MCTL_KKSET) {
        mExecKkset(r.lines.front());
    } else if (r.link == MCTL_KKNAME) {
        mExecKkname(r.lines.front());
    } else if (r.link == MCTL_KKCAT) {
        mExecKkcat(r.lines.front());
    } else if (r.link == MCTL_MTYPE) {
        mExecMtype(r.lines.front());
    } else if (r.link == MCTL_TSTMNX) {
        mExecTstmnx(r.lines.front());
    } else {
        internalError("MCEXEC,IVAL", r.link);
        return false;
    }
    return std::nullopt;
}

bool Executor::finishStep(bool command, bool advance) {
    if (mHasQueuedMessages() != 0) {
        const INT4 severeCount = mGetSevereErrorCount();
        mFlushMessages();
        mSetErrorCount(severeCount);
        if (command && severeCount == 0) {
            mClearMessages();
            g_MacroErrors.currentSeverity = 0;
        }
    }
    if (g_MacroErrors.currentSeverity >= 5 || g_MacroErrors.highestSeverity >= 5) {
        ended_ = true;
        return false;
    }
    if (advance)
        ++pc_;
    if (pc_ < 0 || pc_ >= static_cast<INT4>(routine().code.size())) {
        internalError("MCEXEC,IPC", pc_);
        return false;
    }
    return true;
}

void Executor::run() {
    StatementState& s = g_StatementState;
    s.iReaderMode = READ_COMMAND;
    if (!plugging() && g_MacroErrors.highestSeverity > 0)
        return;
    const INT4 compileSeverity = g_MacroErrors.highestSeverity;
    mClearMessages();
    g_MacroErrors.currentSeverity = 0;
    if (g_MacroSwitches.startNotice != 0)
        errorText("* Starts execution ...");
    OutputState& o = g_OutputState;
    const INT4 savedUnit = o.iInputUnit;
    o.iInputUnit = kMacroInputUnit;
    mGetInputDecimalByRef(sessionDecimal_);
    mGetInputListSeparatorByRef(sessionSeparator_);
    calls_.assign(1, CallLevel{});
    loops_.clear();
    base_ = 0;
    pc_ = 0;
    if (!switchFiles(-1, 0)) {
        // The scratch file failed: its error line is written.
    } else if (!routine().compiled) {
        errorText("** NOTE ** " + mFormatMessagePlaceholders(
                                      mStringText(MSG_NOTE_MAIN_ROUTINE_HAS_SYNTAX_ERROR), {routine().name}));
    } else if (g_iMacroLevel == 2 && (!mMacroReadCallArguments(program_.invocation).main.empty() ||
                                      !mMacroReadCallArguments(program_.invocation).subcommands.empty())) {
        mMacroReportError(32, 0, 4, "");
        errorText("* Main routine " + routine().name + " exiting...");
    } else if (!severe() && !takeFrame(routine(), calls_.back())) {
        // The error lines are written; the run ends.
    } else if (g_iMacroLevel == 1 && !bind(mMacroReadCallArguments(program_.invocation))) {
        errorText("* Main routine " + routine().name + " exiting...");
    } else {
        applyDecimal();
        if (compileSeverity > 0 && plugging()) {
            errorText("** NOTE ** There were compiling errors in macro program(s).");
            errorText("         Execution will be attempted for error-free routines.");
        }
        budget_ = g_statementBudget;
        while (!ended_) {
            if (severe()) {
                const bool zerrFollows = lastKind_ == MCODE_COMMAND && lastCode_ > MCTL_SESSION_COMMAND &&
                                         record().kind == MCODE_COMMAND && record().link == MCTL_ZERR;
                if (!plugging()) {
                    errorText("* Macro exiting...");
                    reset_ = 1;
                    break;
                }
                mSetMessageContext(0);
                mClearMessages();
                mSetErrorCount(0);
                g_MacroErrors.currentSeverity = 0;
                if (!zerrFollows) {
                    if (!routineNoteWritten_) {
                        errorText("* Routine " + routine().name + " exiting...");
                        errorText("");
                    }
                    if (!leaveRoutine())
                        break;
                    ++pc_;
                    continue;
                }
            }
            // The user's break (Ctrl+C) stops the macro at its next statement; the session loop
            // then says so and clears it.
            mYieldAndCheckBreak();
            if (g_bBreakLatched != 0) {
                reset_ = 1;
                break;
            }
            if (!step())
                break;
            if (--budget_ <= 0) {
                errorText("* Macro exiting: the limit of 2147000000 statements in one run was reached.");
                reset_ = 1;
                break;
            }
        }
    }
    // Every active level's own variables go.
    for (auto level = calls_.rbegin(); level != calls_.rend(); ++level) {
        mMacroReleaseBindings(level->bindings);
        releaseFrame(*level);
    }
    mResetMacroNames();
    o.iInputUnit = savedUnit;
    g_supply = {};
    g_MacroErrors.highestSeverity = std::max(g_MacroErrors.highestSeverity, compileSeverity);
}

} // namespace

void mMacroExecute(MacroProgram& program, INT4& resetFlag) {
    Executor executor(program, resetFlag);
    executor.run();
}

void mMacroSupplyLine(char* buffer, INT4 length) {
    std::memset(buffer, ' ', static_cast<std::size_t>(std::max<INT4>(length, 0)));
    if (g_supply.record == nullptr || g_supply.next >= g_supply.record->lines.size()) {
        mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
        return;
    }
    const std::string& line = g_supply.record->lines[g_supply.next++];
    std::memcpy(buffer, line.data(),
                std::min(line.size(), static_cast<std::size_t>(std::max<INT4>(length, 0))));
}

void mSetMacroConditionEvaluator(MacroConditionEvaluator evaluator) {
    g_conditionEvaluator = evaluator;
}

void mSetMacroQuickCompiler(MacroQuickCompiler compiler) {
    g_quickCompiler = compiler;
}

void mSetMacroStatementBudget(INT4 budget) {
    g_statementBudget = budget > 0 ? budget : kMacroStatementBudget;
}
