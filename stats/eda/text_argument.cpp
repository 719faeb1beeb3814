#include "stats/eda/text_argument.h"

#include "base/resource_text.h"
#include "command/macro/macro_names.h"
#include "command/macro/macro_tokenizer.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

void textArgumentWarningLine(std::string_view a, std::string_view b = {}) {
    mLinePutText(a);
    mLinePutText(b);
    mLineEndAsError();
}

void textArgumentErrorLine(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
}

// Inside a macro the argument may be a stored constant that holds text (TITLE K2. or a name the
// macro declared): the line's second token names it.
void readConstantText(std::string_view line, INT4 capacity, std::string& text, INT4& length, INT4& error,
                      INT4& end) {
    std::string buffer(line);
    const std::size_t comment = buffer.find('#');
    if (comment != std::string::npos)
        buffer.resize(comment);
    while (!buffer.empty() && buffer.back() == ' ')
        buffer.pop_back();
    const INT4 last = static_cast<INT4>(buffer.size());
    INT4 position = 1, type = 0, tokenLength = 0;
    char token[81] = {};
    double value = 0;
    for (INT4 t = 0; t < 2; ++t) {
        std::fill(token, token + 80, ' ');
        type = MACRO_TOKEN_END;
        tokenLength = 0;
        if (position <= last)
            mMacroNextToken(buffer.data(), position, last, type, token, tokenLength, 80, value);
    }
    if (type != MACRO_TOKEN_NAME || tokenLength < 1) {
        textArgumentErrorLine(mStringText(MSG_ILLEGAL_SUBCOMMAND_LINE));
        error = 1;
        return;
    }
    std::string name(token, static_cast<std::size_t>(std::min<INT4>(tokenLength, 80)));
    bool dotted = false;
    if (name.size() > 1 && name.back() == '.') {
        name.pop_back();
        dotted = true;
    }
    // a name of the running macro, else a constant written as K and its number
    INT4 number = 0;
    INT4 kind = mIsLocalMacroRunning() ? mMacroFindLocalName(name, number) : 0;
    if (kind == 0) {
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        INT4 local = -1, global = -1;
        mMacroParseVariableLiteral(upper.data(), static_cast<INT4>(upper.size()), kind, local, global);
        number = global;
    }
    char field[261] = {};
    INT4 fieldLength = 0;
    if (kind != CONSTANT_VARIABLE || number <= 0 || mIsConstantTextByRef(number) != 1 ||
        mGetAlphaConstantByRef(number, field, 260, fieldLength) < 0) {
        mLinePutText("** ERROR ** Variable ");
        mLinePutText(name);
        mLinePutText(" not a text constant.");
        mLineEndAsError();
        mQueueMessage(0, ERROR_MSG);
        error = 1;
        return;
    }
    fieldLength = std::clamp<INT4>(fieldLength, 0, 260);
    if (fieldLength > capacity) {
        textArgumentErrorLine(mStringText(MSG_TEXT_CONSTANT_TOO_LONG_2));
        error = 1;
        return;
    }
    text.assign(field, static_cast<std::size_t>(fieldLength));
    length = fieldLength;
    // the first character after the name ends the subcommand
    char ending = dotted ? '.' : ' ';
    for (INT4 p = position; !dotted && p <= last; ++p)
        if (buffer[static_cast<std::size_t>(p - 1)] != ' ') {
            ending = buffer[static_cast<std::size_t>(p - 1)];
            break;
        }
    if (ending == ';') {
        end = 0;
    } else {
        end = 1;
        if (ending != '.')
            textArgumentWarningLine("* WARNING * Subcommand does not end", " in ; or . ( . assumed ).");
    }
}

} // namespace

void mReadTextArgument(INT4 mode, INT4 capacity, std::string& text, INT4& length, INT4& error, INT4& end) {
    (void)mode;
    length = 0;
    error = 0;
    end = 1;
    const FreeReadState& r = g_FreeReadState;
    const INT4 size = std::clamp<INT4>(r.lineLength, 0, static_cast<INT4>(sizeof r.lineBuffer));
    std::string_view line(r.lineBuffer, static_cast<std::size_t>(size));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\0'))
        line.remove_suffix(1);
    const bool keyboard = mInputAtInteractiveTerminal();
    const std::size_t first = line.find('\'');
    const std::size_t last = line.rfind('\'');
    const auto quotes = static_cast<INT4>(std::count(line.begin(), line.end(), '\''));
    if (quotes == 0 && g_iMacroLevel != -99) {
        readConstantText(line, capacity, text, length, error, end);
        return;
    }
    if (quotes == 0 || quotes % 2 != 0) {
        if (!keyboard) {
            textArgumentErrorLine(mStringText(MSG_MISSING_UNMATCHED_OR_TOO_MANY_QUOTE_S));
            error = 1;
        } else {
            textArgumentWarningLine("* WARNING * missing, unmatched, or", " too many quote(s) --");
            textArgumentWarningLine("            Subcommand ignored.");
            end = 0;
        }
        return;
    }
    const INT4 count = static_cast<INT4>(last - first - 1) - (quotes / 2 - 1);
    if (count > 0) {
        if (count > capacity) {
            if (!keyboard) {
                textArgumentErrorLine(mStringText(MSG_STRING_TOO_LONG));
                error = 1;
            } else {
                textArgumentWarningLine("* ERROR * ", "String too long -- Subcommand ignored.");
                end = 0;
            }
            return;
        }
        std::string out;
        for (std::size_t i = first + 1; i < last; ++i) {
            if (line[i] == '\'' && i + 1 < last && line[i + 1] == '\'') {
                out.push_back('\'');
                ++i;
                continue;
            }
            if (line[i] == '\'' && i + 1 < last) {
                if (!keyboard) {
                    textArgumentErrorLine(mStringText(MSG_EMBEDDED_QUOTE_OR_TOO_MANY_ARGUMENTS));
                    error = 1;
                } else {
                    mLinePutText("* ERROR * ");
                    mLinePutText("Embedded quote or too many arguments ");
                    textArgumentWarningLine("-- Subcommand ignored.");
                    end = 0;
                }
                return;
            }
            out.push_back(line[i]);
        }
        text = out;
        length = static_cast<INT4>(out.size());
    }
    // the ending: the last non-blank character after the closing quote, before a comment
    char ending = ' ';
    for (std::size_t i = last + 1; i < line.size(); ++i) {
        if (line[i] == '#')
            break;
        if (line[i] != ' ')
            ending = line[i];
    }
    if (ending == ';') {
        end = 0;
    } else if (ending == '.') {
        end = 1;
    } else if (!keyboard) {
        textArgumentErrorLine(mStringText(MSG_SUBCOMMAND_DOES_NOT_END_IN_OR));
        error = 1;
        end = 1;
        length = 0;
    } else {
        textArgumentWarningLine("* WARNING * ", mStringText(MSG_WARNING_SUBCOMMAND_DOES_NOT_END_IN_ASSUMED));
        end = 0;
    }
}
