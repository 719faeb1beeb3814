#include "command/macro/macro_statement_reader.h"

#include "base/plain_text.h"
#include "base/resource_text.h"
#include "command/macro/macro_errors.h"
#include "command/macro/macro_program.h"
#include "command/macro/macro_tokenizer.h"
#include "messages/message_ids.h"
#include "services/macro_state.h"
#include "services/output_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

struct Keyword {
    std::string_view word;
    INT4 kind;
    INT4 code;
};

constexpr std::array<Keyword, 47> kKeywords{{
    {"CALL", MSTMT_CALL, -1},
    {"GOTO", MSTMT_GOTO, -1},
    {"ELSEIF", MSTMT_ELSEIF, -1},
    {"ENDIF", MSTMT_ENDIF, -1},
    {"WHILE", MSTMT_WHILE, -1},
    {"ENDWHILE", MSTMT_ENDWHILE, -1},
    {"MACRO", MSTMT_HEADER, -1},
    {"GMACRO", MSTMT_HEADER, -1},
    {"ENDMACRO", MSTMT_ENDMACRO, -1},
    {"ENDDO", MSTMT_ENDDO, -1},
    {"NEXT", MSTMT_NEXT, -1},
    {"BREAK", MSTMT_BREAK, -1},
    {"MLABEL", MSTMT_LABEL, -1},
    {"MCONSTANT", MSTMT_CONSTANT_DECL, -1},
    {"MCONSTANTS", MSTMT_CONSTANT_DECL, -1},
    {"MCOLUMN", MSTMT_COLUMN_DECL, -1},
    {"MCOLUMNS", MSTMT_COLUMN_DECL, -1},
    {"MMATRIX", MSTMT_MATRIX_DECL, -1},
    {"MMATRICES", MSTMT_MATRIX_DECL, -1},
    {"DEFAULT", MSTMT_DEFAULT, -1},
    {"DEFAULTS", MSTMT_DEFAULT, -1},
    {"MFREE", MSTMT_FREE_DECL, -1},
    {"PCONSTANT", MSTMT_CONSTANT_PARAM, -1},
    {"PCONSTANTS", MSTMT_CONSTANT_PARAM, -1},
    {"PCOLUMN", MSTMT_COLUMN_PARAM, -1},
    {"PCOLUMNS", MSTMT_COLUMN_PARAM, -1},
    {"PMATRIX", MSTMT_MATRIX_PARAM, -1},
    {"PMATRICES", MSTMT_MATRIX_PARAM, -1},
    {"DECIMAL", MSTMT_DECIMAL, -1},
    {"ZERR", MSTMT_CONTROL, MCTL_ZERR},
    {"PAUSE", MSTMT_CONTROL, MCTL_PAUSE},
    {"RETURN", MSTMT_CONTROL, MCTL_RETURN},
    {"EXIT", MSTMT_CONTROL, MCTL_EXIT},
    {"INFO", MSTMT_CONTROL, MCTL_INFO},
    {"STOP", MSTMT_CONTROL, MCTL_STOP},
    {"RESTART", MSTMT_CONTROL, MCTL_RESTART},
    {"KKSET", MSTMT_CONTROL, MCTL_KKSET},
    {"MRESET", MSTMT_CONTROL, MCTL_MRESET},
    {"KKNAME", MSTMT_CONTROL, MCTL_KKNAME},
    {"KKCAT", MSTMT_CONTROL, MCTL_KKCAT},
    {"TSTMNX", MSTMT_CONTROL, MCTL_TSTMNX},
    {"ELSE", MSTMT_ELSE, -1},
    {"IF", MSTMT_IF, -1},
    {"DO", MSTMT_DO, -1},
    {"MC", MSTMT_CALL, -1},
    {"STORED", MSTMT_CONSTANT_DECL, -1},
    {"GO", MSTMT_GOTO, -1},
}};

// Keywords that take no operands: text after them is cut with a warning.
constexpr std::array<std::string_view, 12> kBareKeywords{{"ZERR", "PAUSE", "RETURN", "EXIT", "STOP",
                                                          "RESTART", "ENDIF", "ENDDO", "ENDWHILE", "NEXT",
                                                          "BREAK", "ENDMACRO"}};

struct Token {
    INT4 type = MACRO_TOKEN_END;
    std::string text;
    INT4 endPosition = 0; // position just past the token
};

Token readToken(const std::string& line, INT4 position, INT4 end) {
    Token t;
    char buffer[kMacroLineWidth + 1];
    INT4 length = 0;
    double value = 0.0;
    const INT4 capacity = kMacroLineWidth;
    mMacroNextToken(line.data(), position, end, t.type, buffer, length, capacity, value);
    t.text.assign(buffer, static_cast<std::size_t>(std::max<INT4>(length, 0)));
    t.endPosition = position;
    return t;
}

void warnExtraText(const std::string& line, INT4 start, INT4 end) {
    mLinePutText(std::string("* WARNING * ") + mStringText(MSG_WARNING_LINE_HAS_EXTRA_TEXT));
    mLinePutString(end - start + 1, std::string_view(line).substr(static_cast<std::size_t>(start - 1),
                                                                  static_cast<std::size_t>(end - start + 1)));
    mLineEndAsError();
}

// The label after GOTO, GO TO or MLABEL: digits only, at most 8. Returns the position just past
// it (0 when there is none).
INT4 readLabel(const std::string& line, INT4 position, INT4 end) {
    const INT4 severityBefore = g_MacroErrors.currentSeverity;
    g_MacroErrors.currentSeverity = 0;
    const Token t = readToken(line, position, end);
    if (g_MacroErrors.currentSeverity > 2)
        return 0;
    g_MacroErrors.currentSeverity = severityBefore;
    const bool digits =
        !t.text.empty() && t.text.size() <= 8 &&
        std::all_of(t.text.begin(), t.text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (t.type != MACRO_TOKEN_NUMBER || !digits) {
        mMacroReportError(53, 0, 4, t.text);
        return 0;
    }
    return t.endPosition;
}

} // namespace

std::string mMacroCommandWord(const std::string& text) {
    std::string word;
    std::size_t i = text.find_first_not_of(' ');
    while (i < text.size() && word.size() < 4 && std::isalpha(static_cast<unsigned char>(text[i])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
    word.resize(4, ' ');
    return word;
}

void mMacroClassifyLine(const std::string& line, bool inSubcommand, MacroLineInfo& info) {
    info = MacroLineInfo{};
    const INT4 length = static_cast<INT4>(std::min<std::size_t>(line.size(), kMacroLineWidth));
    INT4 first = 0, last = 0, lastNonBlank = 0;
    mMacroTrimStatement(line.data(), length, first, last, lastNonBlank);
    info.start = first;
    info.end = last;
    if (last <= 0) {
        info.end = 0;
        return;
    }
    // Only an error of this line's first token stops the classification.
    const INT4 severityBefore = g_MacroErrors.currentSeverity;
    g_MacroErrors.currentSeverity = 0;
    const Token w1 = readToken(line, first, last);
    if (g_MacroErrors.currentSeverity <= 2)
        g_MacroErrors.currentSeverity = severityBefore;
    else {
        info.text = line.substr(0, static_cast<std::size_t>(last));
        return;
    }
    info.scan = w1.endPosition;
    info.word = mUpperAscii(w1.text);
    const Token w2 = readToken(line, w1.endPosition, last);
    const std::string second = mUpperAscii(w2.text);
    const std::string& w = info.word;

    if (w1.type != MACRO_TOKEN_NAME) {
        info.kind = w == "%" ? MSTMT_CALL : -1;
    } else if (w.size() == 2 && w != "IF" && w != "MC" && w != "DO" && !(w == "GO" && second == "TO")) {
        info.kind = -1;
    } else if (w.size() >= 4 && (w.starts_with("MTYP") || w.starts_with("SAVE") || w.starts_with("RETR") ||
                                 w.starts_with("EXEC"))) {
        info.kind = MSTMT_CONTROL;
        info.code = w.starts_with("MTYP")   ? MCTL_MTYPE
                    : w.starts_with("SAVE") ? MCTL_SAVE
                    : w.starts_with("RETR") ? MCTL_RETRIEVE
                                            : MCTL_EXEC;
    } else if (g_iMacroLevel == 1 && !inSubcommand && w == "NEW") {
        info.kind = MSTMT_CONTROL;
        info.code = MCTL_NEW;
    } else if (g_iMacroLevel == 1 && !inSubcommand && w.size() >= 4 &&
               (w.starts_with("SPLI") || w.starts_with("SUBS") || w.starts_with("WORK"))) {
        info.kind = MSTMT_CONTROL;
        info.code = w.starts_with("SPLI") ? MCTL_SPLIT : w.starts_with("SUBS") ? MCTL_SUBSET : MCTL_WORK;
    } else {
        for (const Keyword& k : kKeywords) {
            if (k.word == w) {
                info.kind = k.kind;
                info.code = k.code;
                break;
            }
        }
        if (w == "ELSE" && second == "IF")
            info.kind = MSTMT_ELSEIF;
        if (w == "STORED" && second != "CONSTANT")
            info.kind = -1;
        if (w == "MACRO" || w == "GMACRO") {
            const INT4 level = w == "MACRO" ? 1 : 2;
            if (g_iMacroLevel > 0 && g_iMacroLevel != level)
                mMacroReportError(28, 0, 6, "");
            else
                g_iMacroLevel = level;
        }
    }

    INT4 end = last;
    INT4 keywordEnd = info.scan;
    if (info.kind == MSTMT_ELSEIF && w == "ELSE")
        keywordEnd = w2.endPosition;
    if (info.kind == MSTMT_GOTO || info.kind == MSTMT_LABEL) {
        const INT4 from = w == "GO" ? w2.endPosition : info.scan;
        const INT4 past = readLabel(line, from, last);
        if (past > 0 && past <= last) {
            warnExtraText(line, first, last);
            end = past - 1;
        }
    } else if (info.kind >= MSTMT_CONTROL && info.kind <= MSTMT_LABEL &&
               std::find(kBareKeywords.begin(), kBareKeywords.end(), w) != kBareKeywords.end()) {
        // One glued ";", "&" or "." does not count as extra text.
        if (keywordEnd + 1 <= last) {
            warnExtraText(line, first, last);
            end = keywordEnd - 1;
        }
    }
    info.end = end;
    info.text = line.substr(0, static_cast<std::size_t>(end));
}
