#include "command/macro/macro_binding.h"

#include "command/macro/macro_errors.h"
#include "command/macro/macro_names.h"
#include "command/macro/macro_tokenizer.h"
#include "worksheet/access.h"
#include "worksheet/engine_names.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cctype>

namespace {

INT4 highestNumber(INT4 kind) {
    // 998 to 1000 hold the missing value, e and pi.
    return kind == 2 ? kMaxConstants - 3 : kind == 3 ? kMaxColumns : kMaxMatrices;
}

bool isTaken(INT4 kind, INT4 number, const std::vector<std::vector<MacroBinding>>& taken,
             const std::vector<MacroBinding>& own, const std::vector<INT4>& pending) {
    if (std::find(pending.begin(), pending.end(), number) != pending.end())
        return true;
    auto holds = [&](const std::vector<MacroBinding>& list) {
        return std::any_of(list.begin(), list.end(), [&](const MacroBinding& b) {
            return b.kind == kind && std::find(b.globals.begin(), b.globals.end(), number) != b.globals.end();
        });
    };
    return holds(own) || std::any_of(taken.begin(), taken.end(), holds);
}

// The highest number of the kind that is neither in use nor held by an active routine.
INT4 freeVariable(INT4 kind, const std::vector<std::vector<MacroBinding>>& taken,
                  const std::vector<MacroBinding>& own, const std::vector<INT4>& pending = {}) {
    for (INT4 n = highestNumber(kind); n >= 1; --n) {
        if (mIsRCVarInUseByRef(kind, n) == 0 && !isTaken(kind, n, taken, own, pending))
            return n;
    }
    return 0;
}

} // namespace

std::vector<MacroArgument> mMacroReadArguments(const std::string& line) {
    std::vector<MacroArgument> out;
    std::size_t p = line.find_first_not_of(' ');
    if (p == std::string::npos)
        return out;
    // Past the keyword ("%", MC, CALL) and the file or routine name.
    if (line[p] == '%') {
        ++p;
    } else {
        while (p < line.size() && std::isalpha(static_cast<unsigned char>(line[p])))
            ++p;
    }
    p = line.find_first_not_of(' ', p);
    if (p == std::string::npos)
        return out;
    if (line[p] == '\'' || line[p] == '"') {
        const std::size_t close = line.find(line[p], p + 1);
        p = close == std::string::npos ? line.size() : close + 1;
    } else {
        p = std::min(line.find(' ', p), line.size());
    }
    std::string rest = line.substr(p);
    const std::size_t last = rest.find_last_not_of(' ');
    if (last != std::string::npos && rest[last] == '.')
        rest.erase(last);
    INT4 position = 1;
    const INT4 end = static_cast<INT4>(rest.size());
    for (int n = 0; n < 256; ++n) {
        INT4 type = 0, length = 0;
        char token[kMacroLineWidth + 1];
        double value = 0.0;
        const INT4 capacity = kMacroLineWidth;
        mMacroNextToken(rest.data(), position, end, type, token, length, capacity, value);
        if (type == MACRO_TOKEN_END)
            break;
        MacroArgument a;
        a.text.assign(token, static_cast<std::size_t>(std::max<INT4>(length, 0)));
        if (type == MACRO_TOKEN_NUMBER) {
            a.value = value;
        } else if (type == MACRO_TOKEN_NAME) {
            INT4 kind = -1, local = -1, global = -1;
            mMacroParseVariableLiteral(a.text.data(), static_cast<INT4>(a.text.size()), kind, local, global);
            if (kind >= 2) {
                a.kind = kind;
                a.number = global;
            } else if (INT4 number = 0; (kind = mMacroFindLocalName(a.text, number)) != 0) {
                a.kind = kind;
                a.number = number;
            } else {
                INT4 found = 0;
                mFindVarByName(a.text.data(), static_cast<INT4>(a.text.size()), kind, found);
                a.kind = found > 0 ? kind : -1;
                a.number = found;
            }
        } else {
            a.kind = -1;
        }
        out.push_back(a);
    }
    return out;
}

bool mMacroBindRoutine(const MacroRoutine& routine, const std::vector<MacroArgument>& arguments,
                       const std::vector<std::vector<MacroBinding>>& taken,
                       std::vector<MacroBinding>& bindings) {
    bindings.clear();
    std::size_t next = 0;
    for (const MacroDeclaration& d : routine.declarations) {
        if (d.code == 9 || d.code == 19 || d.code == 99)
            continue;
        const bool argument = d.code >= 12;
        INT4 kind = argument ? d.code - 10 : d.code;
        MacroBinding b;
        b.name = d.name;
        b.from = d.first;
        b.to = d.last < 0 ? d.first : d.last;
        if (argument) {
            if (next >= arguments.size()) {
                mMacroReportError(36, 0, 4, "");
                return false;
            }
            const MacroArgument& a = arguments[next++];
            b.argument = true;
            if (kind == 7)
                kind = a.kind > 0 ? a.kind : 2;
            if (a.kind == 0 && kind == 2) {
                // A number given for a constant argument lives in a constant of the routine.
                const INT4 host = freeVariable(2, taken, bindings);
                if (host == 0) {
                    mMacroReportError(23, 0, 6, "");
                    return false;
                }
                mSetConstantByRef(host, a.value);
                b.own = true;
                b.globals.push_back(host);
            } else if (a.kind != kind) {
                mMacroReportError(21, 0, 4, a.text);
                return false;
            } else {
                b.globals.push_back(a.number);
            }
            b.kind = kind;
            b.from = b.to = 0;
            bindings.push_back(b);
            continue;
        }
        if (kind == 7)
            kind = 3;
        b.kind = kind;
        b.own = true;
        const INT4 count = b.from == 0 ? 1 : b.to - b.from + 1;
        for (INT4 i = 0; i < count; ++i) {
            const INT4 host = freeVariable(kind, taken, bindings, b.globals);
            if (host == 0) {
                mMacroReportError(47, 0, 4, d.name);
                return false;
            }
            b.globals.push_back(host);
        }
        bindings.push_back(b);
    }
    if (next < arguments.size()) {
        mMacroReportError(36, 0, 4, "");
        return false;
    }
    return true;
}

void mMacroDeclareBindings(const std::vector<MacroBinding>& bindings) {
    mResetMacroNames();
    INT4 nextLocal[5] = {0, 0, 1, 1, 1};
    for (const MacroBinding& b : bindings) {
        if (b.kind < 2 || b.kind > 4)
            continue;
        const INT4 first = nextLocal[b.kind];
        mMacroDeclareName(b.name, b.kind, first, b.from, b.to);
        for (INT4 global : b.globals)
            mMacroSetHostSlot(b.kind, nextLocal[b.kind]++, global);
    }
}

void mMacroReleaseBindings(const std::vector<MacroBinding>& bindings) {
    for (const MacroBinding& b : bindings) {
        if (!b.own)
            continue;
        for (INT4 global : b.globals)
            mDropVariable(b.kind, global);
    }
}
