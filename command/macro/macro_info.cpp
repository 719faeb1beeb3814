#include "command/macro/macro_info.h"

#include "base/missing_value.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/session_output.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string rightJustified(INT4 n, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%*d", width, static_cast<int>(n));
    return buffer;
}

void line(const std::string& text) {
    mLinePutText(text);
    mLineEnd();
}

void section(INT4 kind, const std::vector<MacroBinding>& bindings) {
    static constexpr const char* kHeaders[] = {
        "     CONSTANT Declaration      ", "     COLUMN Declaration      ", "     MATRIX Declaration      "};
    static constexpr const char* kRanges[] = {"                           suffix range constant",
                                              "                           suffix range  column",
                                              "                           suffix range   matrix"};
    static constexpr const char* kLast[] = {"     value", "    length", "     rows cols"};
    bool header = true;
    INT4 position = 1;
    for (const MacroBinding& b : bindings) {
        if (b.kind != kind)
            continue;
        const std::size_t k = static_cast<std::size_t>(kind - 2);
        if (header) {
            line("");
            line(kHeaders[k]);
            line(kRanges[k]);
            line(std::string("type      name     label    from   to      no.") + kLast[k]);
            header = false;
        }
        std::string name = b.name;
        if (b.from != 0)
            name += ".*";
        std::string text = padded(b.argument ? "ARGUMENT" : "LOCAL", 10) + padded(name, 8) + " ";
        const INT4 first = b.globals.empty() ? 0 : b.globals.front();
        std::string label(8, ' ');
        if (first > 0 && mIsVarNamedByRef(kind, first) != 0) {
            char field[40];
            INT4 length = 0;
            mGetVarNameField(kind, first, field, 9, 2, 0, length);
            label = padded(std::string(field, static_cast<std::size_t>(std::clamp<INT4>(length, 0, 9))), 8);
        }
        text += label;
        const bool plain = b.from == 0;
        auto suffix = [&](INT4 s) {
            return plain || s == 0 || s == -1 || (kind != 2 && s == -99) ? std::string("    -")
                                                                         : rightJustified(s, 5);
        };
        text += suffix(b.from) + suffix(b.to) + "    ";
        text += b.globals.empty() ? std::string(4, ' ') : rightJustified(position, 4);
        text += "   ";
        position += static_cast<INT4>(b.globals.size());
        mLinePutText(text);
        if (kind == 2) {
            double value = kEmptyMarker;
            if (!plain) {
                mLinePutText("    -   ");
            } else if (mIsConstantTextByRef(first) != 0) {
                char field[262];
                INT4 length = 0;
                mGetAlphaConstantByRef(first, field, 260, length);
                std::string quoted(1, '"');
                quoted.append(field, static_cast<std::size_t>(std::clamp<INT4>(length, 0, 260)));
                quoted.push_back('"');
                mLinePutText(quoted);
            } else if (mGetConstantByRef(first, value) == 0) {
                mLinePutText("    -   ");
            } else if (value >= kMissingValue) {
                mLinePutText("    *   ");
            } else {
                mLinePutFixed(value, 8, 3);
            }
        } else if (kind == 3) {
            mLinePutText(first > 0 ? rightJustified(mGetRCRowCtByRef(COLUMN_VARIABLE, first), 5)
                                   : std::string("    -"));
        } else {
            mLinePutText(rightJustified(mGetRCRowCtByRef(MATRIX_VARIABLE, first), 5) +
                         rightJustified(mGetRCColCtByRef(MATRIX_VARIABLE, first), 5));
        }
        mLineEnd();
    }
}

} // namespace

void mMacroInfo(const std::vector<MacroBinding>& bindings) {
    const std::string title = padded("Information on the Local Worksheet", 80);
    const INT4 length = static_cast<INT4>(title.size());
    mEchoLineToSession(title.c_str(), length, 0);
    const bool empty = std::none_of(bindings.begin(), bindings.end(),
                                    [](const MacroBinding& b) { return b.kind >= 2 && b.kind <= 4; });
    if (empty) {
        line("  The worksheet is empty.");
    } else {
        for (INT4 kind : {2, 3, 4})
            section(kind, bindings);
    }
    line("");
}
