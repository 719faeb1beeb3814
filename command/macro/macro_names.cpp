#include "command/macro/macro_names.h"

#include "base/plain_text.h"
#include "command/macro/macro_errors.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "worksheet/access.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr INT4 kInternalError = 45;

struct Declaration {
    std::string name; // upper case
    INT4 kind, first, from, to;
};

struct MacroNames {
    std::vector<Declaration> declarations;
    std::map<std::pair<INT4, INT4>, INT4> hosts; // (kind, local) -> global
};

MacroNames& names() {
    static MacroNames table;
    return table;
}

// Variables of a kind in the worksheet numbering.
INT4 kindCount(INT4 kind) {
    switch (kind) {
    case 2:
        return kMaxConstants;
    case 3:
        return kMaxColumns;
    case 4:
        return kMaxMatrices;
    default:
        return 0;
    }
}

} // namespace

INT4 mMacroVariableSuffix(std::string_view name) {
    const std::string key = mUpperAscii(name);
    for (const Declaration& d : names().declarations) {
        if (d.name != key)
            continue;
        if (d.kind != 2 || d.from != 0)
            return -2;
        const auto host = names().hosts.find({d.kind, d.first});
        double value = 0;
        if (host == names().hosts.end() || mGetConstantByRef(host->second, value) != 1)
            return -2;
        if (!(value >= 0 && value <= 2147000000.0))
            return -2;
        return static_cast<INT4>(std::lround(value));
    }
    return -2;
}

namespace {

// A macro name split into its stem and suffix: none (0), digits (X.3), or a constant of the
// routine whose value is the suffix (X.I, X.N). False when the text after the dot is neither.
bool splitName(std::string_view name, std::string_view& stem, INT4& suffix) {
    stem = name;
    suffix = 0;
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return true;
    stem = name.substr(0, dot);
    const std::string_view after = name.substr(dot + 1);
    if (after.empty())
        return false;
    if (std::isalpha(static_cast<unsigned char>(after.front())) != 0) {
        if (after.find('.') != std::string_view::npos)
            return false;
        suffix = mMacroVariableSuffix(after);
        return suffix >= 0;
    }
    if (after.size() > 6 ||
        !std::all_of(after.begin(), after.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    for (char c : after)
        suffix = suffix * 10 + (c - '0');
    return true;
}
} // namespace

void mMacroDeclareName(std::string_view name, INT4 kind, INT4 first, INT4 from, INT4 to) {
    names().declarations.push_back({mUpperAscii(name), kind, first, from, to});
}

void mMacroSetHostSlot(INT4 kind, INT4 local, INT4 global) {
    names().hosts[{kind, local}] = global;
}

void mMacroLookupName(std::string_view name, INT4 suffix, INT4& kind, INT4& number) {
    kind = number = -1;
    const std::string key = mUpperAscii(name);
    for (const Declaration& d : names().declarations) {
        if (d.name != key)
            continue;
        kind = d.kind;
        if (d.from == 0) // a plain name
            number = suffix == 0 ? d.first : -2;
        else
            number = suffix >= d.from && suffix <= d.to ? d.first + suffix - d.from : -2;
        return;
    }
}

void GTOMMGCNST(const INT4& kind, const INT4& local, INT4& global) {
    global = -1;
    const INT4 n = kindCount(kind);
    if (n > 0) {
        const auto host = names().hosts.find({kind, local});
        if (host != names().hosts.end()) {
            global = host->second;
            return;
        }
        if (local > n && local <= 2 * n) {
            global = local - n;
            return;
        }
    }
    mMacroReportError(kInternalError, 0, 4, "GTOMMGCNST");
    mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
}

INT4 mMacroFindLocalName(std::string_view name, INT4& number) {
    number = 0;
    if (!mIsLocalMacroRunning() || name.empty())
        return 0;
    std::string_view stem;
    INT4 suffix = 0;
    if (!splitName(name, stem, suffix))
        return 0;
    INT4 kind = -1, local = -1;
    mMacroLookupName(stem, suffix, kind, local);
    if (kind < 2 || local < 0)
        return 0;
    const auto host = names().hosts.find({kind, local});
    if (host == names().hosts.end())
        return 0;
    number = host->second;
    return kind;
}

bool mMacroHoldsVariable(INT4 kind, INT4 global) {
    if (!mIsLocalMacroRunning())
        return false;
    return std::any_of(names().hosts.begin(), names().hosts.end(),
                       [&](const auto& host) { return host.first.first == kind && host.second == global; });
}

namespace {

// The declaration (index in the table) and suffix that a macro name stands for; false when the
// name is not one of the macro's or its suffix lies outside the block.
bool findElement(std::string_view name, std::size_t& index, INT4& suffix) {
    std::string_view stem;
    if (!splitName(name, stem, suffix))
        return false;
    const std::string key = mUpperAscii(stem);
    const std::vector<Declaration>& table = names().declarations;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Declaration& d = table[i];
        if (d.name != key)
            continue;
        if (d.from == 0 ? suffix != 0 : suffix < d.from || suffix > d.to)
            return false;
        index = i;
        return true;
    }
    return false;
}

// The global number of element `suffix` of declaration `d`; -1 without a host.
INT4 elementGlobal(const Declaration& d, INT4 suffix) {
    const INT4 local = d.from == 0 ? d.first : d.first + suffix - d.from;
    const auto host = names().hosts.find({d.kind, local});
    return host == names().hosts.end() ? -1 : host->second;
}

} // namespace

INT4 mMacroExpandThrough(std::string_view first, std::string_view second, INT4& kind,
                         std::vector<INT4>& globals) {
    globals.clear();
    kind = 0;
    std::size_t a = 0, b = 0;
    INT4 sa = 0, sb = 0;
    if (!mIsLocalMacroRunning() || !findElement(first, a, sa) || !findElement(second, b, sb))
        return 0;
    const std::vector<Declaration>& table = names().declarations;
    kind = table[a].kind;
    if (table[b].kind != kind) {
        mMacroReportError(30, 0, 4, second);
        return -1;
    }
    auto add = [&](const Declaration& d, INT4 from, INT4 to, bool skipFirst) {
        const INT4 step = to >= from ? 1 : -1;
        for (INT4 s = from;; s += step) {
            if (!(skipFirst && s == from))
                globals.push_back(elementGlobal(d, s));
            if (s == to)
                break;
        }
    };
    // The block's ends in the direction of the walk.
    auto start = [](const Declaration& d, INT4 step) { return d.from == 0 ? 0 : step > 0 ? d.from : d.to; };
    auto end = [](const Declaration& d, INT4 step) { return d.from == 0 ? 0 : step > 0 ? d.to : d.from; };
    if (a == b) {
        add(table[a], sa, sb, true);
    } else {
        const INT4 step = b > a ? 1 : -1;
        add(table[a], sa, end(table[a], step), true);
        for (std::size_t i = a + static_cast<std::size_t>(step); i != b;
             i += static_cast<std::size_t>(step)) {
            if (table[i].kind == kind)
                add(table[i], start(table[i], step), end(table[i], step), false);
        }
        add(table[b], start(table[b], step), sb, false);
    }
    globals.erase(std::remove(globals.begin(), globals.end(), -1), globals.end());
    return 1;
}

bool mMacroGetVariableName(INT4 kind, INT4 global, std::string& name) {
    name.clear();
    for (const Declaration& d : names().declarations) {
        if (d.kind != kind)
            continue;
        const INT4 count = d.from == 0 ? 1 : d.to - d.from + 1;
        for (INT4 i = 0; i < count; ++i) {
            const auto host = names().hosts.find({kind, d.first + i});
            if (host == names().hosts.end() || host->second != global)
                continue;
            name = d.name;
            if (d.from != 0)
                name += "." + std::to_string(d.from + i);
            return true;
        }
    }
    return false;
}

void mResetMacroNames() {
    names() = MacroNames{};
}

INT4 mMacroColumnOffset(INT4 column, INT4 offset) {
    // Host slots of columns are numbered from 1 in the order the columns were declared.
    std::vector<INT4> sequence;
    for (const auto& [slot, global] : names().hosts) {
        if (slot.first != 3)
            continue;
        if (std::find(sequence.begin(), sequence.end(), global) != sequence.end()) {
            mPutInternalError("MREXEC  ", "444600");
            return -1;
        }
        sequence.push_back(global);
    }
    const auto found = std::find(sequence.begin(), sequence.end(), column);
    if (found == sequence.end())
        return -1;
    const std::ptrdiff_t at = (found - sequence.begin()) + offset;
    if (at < 0 || at >= static_cast<std::ptrdiff_t>(sequence.size()))
        return -1;
    return sequence[static_cast<std::size_t>(at)];
}
