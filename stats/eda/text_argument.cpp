#include "stats/eda/text_argument.h"

#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

void warningLine(std::string_view a, std::string_view b = {}) {
    mLinePutText(a);
    mLinePutText(b);
    mLineEndAsError();
}

void errorLine(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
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
    if (quotes == 0 || quotes % 2 != 0) {
        if (!keyboard) {
            errorLine("Missing, unmatched, or too many quote(s).");
            error = 1;
        } else {
            warningLine("* WARNING * missing, unmatched, or", " too many quote(s) --");
            warningLine("            Subcommand ignored.");
            end = 0;
        }
        return;
    }
    const INT4 count = static_cast<INT4>(last - first - 1) - (quotes / 2 - 1);
    if (count > 0) {
        if (count > capacity) {
            if (!keyboard) {
                errorLine("String too long.");
                error = 1;
            } else {
                warningLine("* ERROR * ", "String too long -- Subcommand ignored.");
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
                    errorLine("Embedded quote or too many arguments.");
                    error = 1;
                } else {
                    mLinePutText("* ERROR * ");
                    mLinePutText("Embedded quote or too many arguments ");
                    warningLine("-- Subcommand ignored.");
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
        errorLine("Subcommand does not end in ; or .");
        error = 1;
        end = 1;
        length = 0;
    } else {
        warningLine("* WARNING * Subcommand does not end in ", "; or . ( ; assumed ).");
        end = 0;
    }
}
