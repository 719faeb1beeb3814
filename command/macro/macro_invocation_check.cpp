#include "command/macro/macro_invocation_check.h"

#include "command/macro/macro_errors.h"
#include "command/macro/macro_tokenizer.h"
#include "services/variable_kind.h"

#include <cctype>
#include <string_view>

namespace {

constexpr INT4 kSeverity = 6;

bool nameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.';
}

// The worksheet's capacity for a kind of variable.
INT4 capacityOf(INT4 kind) {
    return kind == CONSTANT_VARIABLE ? 1000 : kind == COLUMN_VARIABLE ? 4000 : 100;
}

class Checker {
public:
    // One segment: the main command after the file name (where 0) or a subcommand's operands
    // after its name (where 1, `name` the subcommand's name).
    bool segment(std::string_view text, INT4 where, std::string_view name) {
        where_ = where;
        name_ = name;
        lastKind_ = 0;
        quoted_ = false;
        std::size_t p = 0;
        while (p < text.size()) {
            const char c = text[p];
            if (c == ' ') {
                lastKind_ = 0;
                quoted_ = false;
                ++p;
            } else if (c == '\'' || c == '"') {
                INT4 closing = -1;
                const INT4 length = static_cast<INT4>(text.size());
                mFindClosingQuote(text.data(), length, length, static_cast<INT4>(p) + 1, closing);
                if (closing < 0)
                    return fail(50, name_);
                lastKind_ = 0;
                quoted_ = true;
                quotedText_ = text.substr(p, static_cast<std::size_t>(closing) - p);
                p = static_cast<std::size_t>(closing);
            } else if (c == '-') {
                if (quoted_)
                    return fail(11, quotedText_);
                ++p;
                if (lastKind_ != 0 && !rangeEnd(text, p))
                    return false;
                lastKind_ = 0;
            } else if (nameCharacter(c)) {
                const std::size_t start = p;
                while (p < text.size() && nameCharacter(text[p]))
                    ++p;
                if (!variable(text.substr(start, p - start), lastKind_))
                    return false;
                quoted_ = false;
            } else if (c == ':') {
                ++p;
            } else {
                return fail(27, name_);
            }
        }
        return true;
    }

private:
    bool fail(INT4 code, std::string_view text) {
        mMacroReportError(code, where_, kSeverity, code == 27 || code == 50 ? name_ : text);
        return false;
    }
    // A token: a variable written literally must lie within the worksheet; `kind` becomes its
    // kind (0 for any other token).
    bool variable(std::string_view token, INT4& kind) {
        INT4 local = -1, global = -1;
        kind = -1;
        mMacroParseVariableLiteral(token.data(), static_cast<INT4>(token.size()), kind, local, global);
        if (kind < CONSTANT_VARIABLE || kind > MATRIX_VARIABLE) {
            // C, K or M with a number beyond what a worksheet holds is no variable either.
            kind = 0;
            const char letter =
                static_cast<char>(std::toupper(static_cast<unsigned char>(token.empty() ? ' ' : token[0])));
            const bool digits =
                token.size() > 1 && token.find_first_not_of("0123456789", 1) == std::string_view::npos;
            if (digits && (letter == 'C' || letter == 'K' || letter == 'M'))
                return fail(21, token);
            return true;
        }
        if (global < 1 || global > capacityOf(kind))
            return fail(21, token);
        return true;
    }
    // The variable after "-": of the kind of the one before it.
    bool rangeEnd(std::string_view text, std::size_t& p) {
        const std::size_t start = p;
        while (p < text.size() && nameCharacter(text[p]))
            ++p;
        const std::string_view token = text.substr(start, p - start);
        if (token.empty())
            return fail(27, name_);
        const INT4 before = lastKind_;
        INT4 kind = 0;
        if (!variable(token, kind))
            return false;
        if (kind == 0)
            return fail(21, token);
        if (kind != before)
            return fail(51, token);
        return true;
    }

    INT4 where_ = 0;
    std::string_view name_;
    INT4 lastKind_ = 0;
    bool quoted_ = false;
    std::string_view quotedText_;
};

// The text of a line without its comment, trailing blanks and final mark ("&", "++", ";" or
// "."), and whether a subcommand line follows it.
std::string_view operands(std::string_view line, bool& subcommands) {
    line = line.substr(0, line.find('#'));
    const std::size_t last = line.find_last_not_of(' ');
    line = last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
    subcommands = false;
    if (line.ends_with("++")) {
        line.remove_suffix(2);
    } else if (line.ends_with("&") || line.ends_with(".")) {
        line.remove_suffix(1);
    } else if (line.ends_with(";")) {
        line.remove_suffix(1);
        subcommands = true;
    }
    return line;
}

} // namespace

bool mMacroCheckInvocation(const std::vector<std::string>& lines) {
    Checker checker;
    bool inSubcommand = false;
    std::string_view name;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool subcommands = false;
        std::string_view text = operands(lines[i], subcommands);
        const std::size_t first = text.find_first_not_of(' ');
        text = first == std::string_view::npos ? std::string_view() : text.substr(first);
        if (i == 0) {
            // Past "%" or the keyword, and the file's name (quoted or not).
            std::size_t p = text.starts_with("%") ? 1 : text.find_first_of(" '\"");
            p = p == std::string_view::npos ? text.size() : text.find_first_not_of(' ', p);
            if (p != std::string_view::npos && p < text.size() && (text[p] == '\'' || text[p] == '"')) {
                const std::size_t close = text.find(text[p], p + 1);
                p = close == std::string_view::npos ? text.size() : close + 1;
            } else if (p != std::string_view::npos) {
                p = std::min(text.find(' ', p), text.size());
            }
            text = p == std::string_view::npos ? std::string_view() : text.substr(p);
        } else if (inSubcommand) {
            // A subcommand line begins with the subcommand's name.
            std::size_t end = 0;
            while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end])) != 0)
                ++end;
            name = text.substr(0, end);
            text = text.substr(end);
        }
        if (!checker.segment(text, inSubcommand ? 1 : 0, name))
            return false;
        if (subcommands)
            inSubcommand = true;
    }
    return true;
}
