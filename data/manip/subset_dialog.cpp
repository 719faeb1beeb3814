#include "data/manip/subset_dialog.h"

#include "base/plain_text.h"
#include "files/dialogs/file_names.h"
#include "worksheet/variable_data.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

std::string blanksForBreaks(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

} // namespace

CmSubsetSettings& mSubsetSettings() {
    static CmSubsetSettings settings;
    return settings;
}

void mResetSubsetSettings() {
    mSubsetSettings() = CmSubsetSettings{};
}

std::string mEvenQuoteRuns(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        std::size_t run = 0;
        while (i < text.size() && text[i] == '"') {
            ++run;
            ++i;
        }
        out.append(run + run % 2, '"');
    }
    return out;
}

namespace {
// The longest line the session's command reader takes.
constexpr std::size_t kLineChars = 160;

std::string whereLine(const std::string& condition) {
    return "  Where \"" + mEvenQuoteRuns(condition) + "\";";
}
} // namespace

bool mNameFitsCommand(const std::string& name) {
    const std::optional<std::string> quoted = mQuoteCommandPath(name);
    const std::size_t line = std::string("  Name ;").size() + (quoted ? quoted->size() : 0);
    return line <= kLineChars;
}

bool mConditionFitsCommand(const std::string& condition) {
    return whereLine(mTrimmed(blanksForBreaks(condition))).size() <= kLineChars;
}

std::string mSubsetCommandText(const CmSubsetChoice& choice, UINT4& failed) {
    failed = 0;
    const std::string name = mTrimmed(choice.name);
    const std::string condition = mTrimmed(blanksForBreaks(choice.condition));
    const std::string rows = mTrimmed(blanksForBreaks(choice.rows));
    if (choice.mode == SUBSET_ROWS_MATCHING && condition.empty()) {
        failed = SUBSET_NEEDS_CONDITION;
        return std::string();
    }
    if (choice.mode == SUBSET_ROWS_MATCHING && !mConditionFitsCommand(condition)) {
        failed = SUBSET_CONDITION_TOO_LONG;
        return std::string();
    }
    if (choice.mode == SUBSET_ROWS_NUMBERED && rows.empty()) {
        failed = SUBSET_NEEDS_ROWS;
        return std::string();
    }
    std::optional<std::string> quotedName;
    if (!name.empty()) {
        quotedName = mQuoteCommandPath(name);
        if (!quotedName) {
            failed = 1;
            return std::string();
        }
        if (!mNameFitsCommand(name)) {
            failed = SUBSET_NAME_TOO_LONG;
            return std::string();
        }
    }
    std::string text = "Subset;\n";
    if (choice.mode == SUBSET_ROWS_MATCHING) {
        text += whereLine(condition) + "\n";
    } else if (choice.mode == SUBSET_ROWS_BRUSHED) {
        text += "  Brushed;\n";
    } else {
        text += "  Rows " + rows + ";\n";
        if (const std::string columns = mTrimmed(choice.columns); !columns.empty())
            text += "  Columns " + columns + ";\n";
    }
    if (quotedName)
        text += "  Name " + *quotedName + ";\n";
    text += "  NoMatrices;\n  NoConstants;\n";
    text += choice.include ? "  Include.\n" : "  Exclude.\n";
    return text;
}

std::string mSubsetColumnItem(long column, const std::string& label, long rows) {
    char item[64];
    std::snprintf(item, sizeof item, "C%-7lu%-12.12s  %1ld", static_cast<unsigned long>(column),
                  label.c_str(), rows);
    return item;
}

std::string mSubsetColumnList(const std::vector<std::string>& chosen) {
    std::string list;
    for (const std::string& item : chosen) {
        const std::size_t end = item.find(' ');
        list += item.substr(0, end) + " ";
    }
    return mTrimmed(list);
}

long mSubsetItemRows(const std::string& item) {
    const std::size_t blank = item.find_last_of(' ');
    return std::atol(item.c_str() + (blank == std::string::npos ? 0 : blank + 1));
}
