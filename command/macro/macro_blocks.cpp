// The block structure of a routine: a predictive parser over the statement kinds whose
// contexts are the routine, its top level, the branches of IF and the bodies of WHILE and DO.
// Each statement is copied into a code record; IF, ELSEIF, WHILE and DO are followed by a
// conditional jump, ELSEIF and ELSE are preceded by a jump to the end of the IF, and the ends of
// loops get a back jump. Every target is filled in before the routine ends.
#include "command/macro/macro_compiler.h"
#include "command/macro/macro_errors.h"
#include "command/macro/macro_tokenizer.h"
#include "services/output_line.h"

#include <algorithm>
#include <cctype>

namespace {

enum Context : INT4 {
    CTX_ROUTINE = 101,
    CTX_TOP = 102,
    CTX_IF = 103,
    CTX_ELSEIF = 104,
    CTX_ELSE = 105,
    CTX_WHILE = 106,
    CTX_DO = 107,
};

// The most contexts open at once.
constexpr std::size_t kParseStackLimit = 98;

struct PendingJump {
    INT4 kind;     // MCODE_CONDITIONAL_JUMP or MCODE_JUMP
    INT4 position; // of the jump record
    INT4 ifDepth;
};

class BlockCompiler {
public:
    explicit BlockCompiler(std::vector<MacroRecord>& code) : code_(code) {}
    bool run(const std::vector<MacroStatement>& statements);

private:
    INT4 here() const { return static_cast<INT4>(code_.size()); }
    void copy(const MacroStatement& s, INT4 kind, INT4 link) { code_.push_back({kind, link, s.lines}); }
    void openConditional() {
        blocks_.push_back({MCODE_CONDITIONAL_JUMP, here(), ifDepth_});
        code_.push_back({MCODE_CONDITIONAL_JUMP, -1, {}});
    }
    void closeBranch() {
        // The pending conditional jump skips to the record after the jump written now.
        PendingJump& top = blocks_.back();
        code_[static_cast<std::size_t>(top.position)].link = here() + 1;
        top = {MCODE_JUMP, here(), ifDepth_};
        code_.push_back({MCODE_JUMP, -1, {}});
    }
    void closeIf(const MacroStatement& s) {
        while (!blocks_.empty() && blocks_.back().ifDepth == ifDepth_) {
            code_[static_cast<std::size_t>(blocks_.back().position)].link = here();
            blocks_.pop_back();
        }
        --ifDepth_;
        copy(s, MCODE_ENDIF, -1);
    }
    INT4 lastLoop(INT4 kindA, INT4 kindB) const {
        INT4 found = -1;
        for (INT4 p = 0; p < here(); ++p) {
            const MacroRecord& r = code_[static_cast<std::size_t>(p)];
            if ((r.kind == kindA || r.kind == kindB) && r.link == loopDepth_)
                found = p;
        }
        return found;
    }
    bool closeLoop(const MacroStatement& s, bool isDo) {
        const INT4 loopKind = isDo ? MCODE_DO : MCODE_WHILE;
        const INT4 loop = lastLoop(loopKind, loopKind);
        if (loop < 0) {
            syntaxError(s);
            return false;
        }
        code_.push_back({isDo ? MCODE_DO_BACK : MCODE_WHILE_BACK, loop, {}});
        const INT4 end = here();
        code_[static_cast<std::size_t>(loop) + 1].link = end;
        for (INT4 p = loop; p < end; ++p) {
            MacroRecord& r = code_[static_cast<std::size_t>(p)];
            if (r.kind == MCODE_BREAK && r.link == loopDepth_)
                r.link = end;
        }
        copy(s, isDo ? MCODE_ENDDO : MCODE_ENDWHILE, -1);
        --loopDepth_;
        return true;
    }
    void syntaxError(const MacroStatement& s) {
        mMacroReportError(13, 0, 4, s.lines.empty() ? std::string() : s.lines.front());
    }
    void contextErrorLine(INT4 context, INT4 kind) {
        switch (context) {
        case CTX_DO:
            mLinePutText("** ERROR ** Un-closed Do loop. May need an ENDDO.");
            break;
        case CTX_WHILE:
            mLinePutText("** ERROR ** Un-closed WHILE loop. May need an ENDWHILE.");
            break;
        case CTX_IF:
        case CTX_ELSEIF:
        case CTX_ELSE:
            mLinePutText("** ERROR ** IF structure not complete. May need an ENDIF.");
            break;
        case CTX_TOP:
            if (kind == MSTMT_ENDDO)
                mLinePutText("** ERROR ** Missing DO statement.");
            else if (kind == MSTMT_ENDWHILE)
                mLinePutText("** ERROR ** Missing WHILE statement.");
            else if (kind == MSTMT_ELSEIF || kind == MSTMT_ELSE || kind == MSTMT_ENDIF)
                mLinePutText("** ERROR ** Missing IF statement.");
            break;
        default:
            break;
        }
        mLineEndAsError();
    }

    std::vector<MacroRecord>& code_;
    std::vector<INT4> contexts_;
    std::vector<PendingJump> blocks_;
    INT4 ifDepth_ = 0;
    INT4 loopDepth_ = 0;
};

bool BlockCompiler::run(const std::vector<MacroStatement>& statements) {
    contexts_ = {CTX_ROUTINE};
    std::size_t i = 0;
    while (i < statements.size()) {
        const MacroStatement& s = statements[i];
        if (contexts_.empty()) {
            mPutInternalError("MRPARSE ", "422000");
            return false;
        }
        const INT4 context = contexts_.back();
        const INT4 kind = s.kind;
        const bool body = context != CTX_ROUTINE;
        const bool inIf = context == CTX_IF || context == CTX_ELSEIF;
        const bool inBranch = inIf || context == CTX_ELSE;
        const bool inBlock = body && context != CTX_TOP;
        auto push = [&](std::initializer_list<INT4> replacement) {
            contexts_.pop_back();
            for (auto it = replacement.end(); it != replacement.begin();) {
                --it;
                contexts_.push_back(*it);
            }
            if (contexts_.size() > kParseStackLimit) {
                mMacroReportError(12, 0, 4, s.lines.empty() ? std::string() : s.lines.front());
                return false;
            }
            return true;
        };
        bool ok = true;
        bool advance = true;
        switch (kind) {
        case MSTMT_HEADER:
            if (context != CTX_ROUTINE) {
                ok = false;
                break;
            }
            if (!push({CTX_TOP, CTX_ROUTINE}))
                return false;
            copy(s, MCODE_HEADER, -1);
            break;
        case MSTMT_ENDMACRO:
            if (context == CTX_ROUTINE) {
                copy(s, MCODE_ENDMACRO, -1);
                return true;
            }
            if (context == CTX_TOP) {
                contexts_.pop_back();
                advance = false;
            } else {
                ok = false;
            }
            break;
        case MSTMT_CALL:
        case MSTMT_CONTROL:
        case MSTMT_GOTO:
        case MSTMT_LABEL:
            if (!body) {
                ok = false;
                break;
            }
            copy(s,
                 kind == MSTMT_CALL      ? MCODE_CALL
                 : kind == MSTMT_CONTROL ? MCODE_COMMAND
                 : kind == MSTMT_GOTO    ? MCODE_GOTO
                                         : MCODE_LABEL,
                 kind == MSTMT_CONTROL ? s.code
                 : kind == MSTMT_LABEL ? loopDepth_
                                       : -1);
            break;
        case MSTMT_IF:
            if (!body) {
                ok = false;
                break;
            }
            if (!push({CTX_IF, context}))
                return false;
            ++ifDepth_;
            copy(s, MCODE_IF, -1);
            openConditional();
            break;
        case MSTMT_ELSEIF:
            if (!inIf) {
                ok = false;
                break;
            }
            push({CTX_ELSEIF});
            closeBranch();
            copy(s, MCODE_ELSEIF, -1);
            openConditional();
            break;
        case MSTMT_ELSE:
            if (!inIf) {
                ok = false;
                break;
            }
            push({CTX_ELSE});
            closeBranch();
            break;
        case MSTMT_ENDIF:
            if (!inBranch) {
                ok = false;
                break;
            }
            contexts_.pop_back();
            closeIf(s);
            break;
        case MSTMT_WHILE:
        case MSTMT_DO:
            if (!body) {
                ok = false;
                break;
            }
            if (!push({kind == MSTMT_DO ? CTX_DO : CTX_WHILE, context}))
                return false;
            ++loopDepth_;
            copy(s, kind == MSTMT_DO ? MCODE_DO : MCODE_WHILE, loopDepth_);
            code_.push_back({MCODE_CONDITIONAL_JUMP, -1, {}});
            break;
        case MSTMT_ENDWHILE:
        case MSTMT_ENDDO:
            if (context != (kind == MSTMT_ENDDO ? CTX_DO : CTX_WHILE)) {
                ok = false;
                break;
            }
            contexts_.pop_back();
            if (!closeLoop(s, kind == MSTMT_ENDDO))
                return false;
            break;
        case MSTMT_NEXT: {
            if (!inBlock) {
                ok = false;
                break;
            }
            const INT4 loop = lastLoop(MCODE_WHILE, MCODE_DO);
            if (loop < 0) {
                syntaxError(s);
                return false;
            }
            copy(s, MCODE_NEXT, loop);
            break;
        }
        case MSTMT_BREAK:
            if (!inBlock) {
                ok = false;
                break;
            }
            copy(s, MCODE_BREAK, loopDepth_);
            break;
        default:
            mPutInternalError("MRPARSE ", "419000");
            return false;
        }
        if (!ok) {
            contextErrorLine(context, kind);
            syntaxError(s);
            return false;
        }
        if (advance)
            ++i;
    }
    return false;
}

// The label token of a GOTO (after GOTO, or GO TO) or MLABEL line.
std::string labelOf(const MacroRecord& r) {
    if (r.lines.empty())
        return {};
    const std::string& line = r.lines.front();
    const INT4 end = static_cast<INT4>(line.size());
    INT4 position = 1, type = 0, length = 0;
    char token[kMacroLineWidth + 1];
    double value = 0.0;
    const INT4 capacity = kMacroLineWidth;
    mMacroNextToken(line.data(), position, end, type, token, length, capacity, value);
    std::string word(token, static_cast<std::size_t>(length));
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
    mMacroNextToken(line.data(), position, end, type, token, length, capacity, value);
    if (word == "GO")
        mMacroNextToken(line.data(), position, end, type, token, length, capacity, value);
    return std::string(token, static_cast<std::size_t>(length));
}

} // namespace

bool mMacroCompileBlocks(const std::vector<MacroStatement>& statements, std::vector<MacroRecord>& code) {
    code.clear();
    BlockCompiler compiler(code);
    return compiler.run(statements);
}

void mMacroLinkLabels(std::vector<MacroRecord>& code) {
    // Block numbers: IF, WHILE and DO open a block, a jump before ELSEIF or ELSE renumbers the
    // innermost one, the end records close it. Each record gets the chain of open blocks.
    std::vector<std::vector<INT4>> open(code.size());
    std::vector<INT4> chain{0};
    INT4 last = 0;
    for (std::size_t p = 0; p < code.size(); ++p) {
        const INT4 kind = code[p].kind;
        if (kind == MCODE_IF || kind == MCODE_WHILE || kind == MCODE_DO) {
            chain.push_back(++last);
        } else if (kind == MCODE_JUMP && chain.size() > 1) {
            chain.back() = ++last;
        } else if ((kind == MCODE_ENDIF || kind == MCODE_ENDWHILE || kind == MCODE_ENDDO) &&
                   chain.size() > 1) {
            chain.pop_back();
        }
        open[p] = chain;
    }
    for (std::size_t p = 0; p < code.size(); ++p) {
        if (code[p].kind != MCODE_GOTO)
            continue;
        const std::string label = labelOf(code[p]);
        INT4 target = -1;
        for (std::size_t q = 0; q < code.size() && target < 0; ++q) {
            if (code[q].kind == MCODE_LABEL && labelOf(code[q]) == label)
                target = static_cast<INT4>(q);
        }
        if (target < 0) {
            mMacroReportError(39, 0, 4, label);
        } else {
            const std::vector<INT4>& at = open[static_cast<std::size_t>(target)];
            const std::vector<INT4>& from = open[p];
            if (std::find(from.begin(), from.end(), at.back()) == from.end())
                mMacroReportError(38, 0, 4, label);
            else
                code[p].link = target;
        }
        if (g_MacroErrors.currentSeverity > 2)
            return;
    }
    for (std::size_t p = 0; p < code.size(); ++p) {
        if (code[p].kind != MCODE_LABEL)
            continue;
        const std::string label = labelOf(code[p]);
        for (std::size_t q = p + 1; q < code.size(); ++q) {
            if (code[q].kind == MCODE_LABEL && labelOf(code[q]) == label) {
                mMacroReportError(31, 0, 4, label);
                return;
            }
        }
    }
}
