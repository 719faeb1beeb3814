#include "data/manip/merge_dialog.h"

#include "files/dialogs/file_names.h"

#include <algorithm>
#include <cstdio>
#include <optional>

CmMergeEntry mMakeMergeEntry(long column, const std::string& name) {
    char id[32];
    std::snprintf(id, sizeof id, "C%ld", column);
    char head[40];
    std::snprintf(head, sizeof head, "%-8s", id);
    CmMergeEntry e;
    e.text = head + name;
    e.text.erase(e.text.find_last_not_of(' ') + 1);
    e.column = column;
    e.name = name;
    return e;
}

void mResetMergeSide(CmMergeSide& side, const std::string& title, std::vector<CmMergeEntry> entries) {
    side = CmMergeSide{};
    side.title = title;
    side.entries = std::move(entries);
    side.availableBy = side.entries;
    side.included = side.entries;
}

std::string mMergeItemList(const std::string& head, const std::vector<CmMergeEntry>& columns) {
    std::string text = head;
    std::size_t width = head.size();
    for (const CmMergeEntry& e : columns) {
        std::string item;
        if (!e.name.empty()) {
            item = "'";
            for (char c : e.name) {
                item += c;
                if (c == '\'')
                    item += '\'';
            }
            item += "'";
        } else {
            const std::size_t first = e.text.find_first_not_of(' ');
            item = first == std::string::npos
                       ? std::string()
                       : e.text.substr(first, e.text.find_last_not_of(' ') - first + 1);
        }
        width += item.size() + 1;
        if (width >= 80) {
            text += " &\n    " + item;
            width = item.size() + 4;
        } else {
            text += " " + item;
        }
    }
    return text;
}

std::string mMergeCommandText(const std::string& outputName, const CmMergeSide& a, const CmMergeSide& b,
                              bool missingAsBy) {
    const std::optional<std::string> name = mQuoteCommandPath(outputName);
    if (!name)
        return std::string();
    std::string text = "Merge;\n  Name " + *name;
    for (const CmMergeSide* side : {&a, &b}) {
        const std::optional<std::string> title = mQuoteCommandPath(side->title);
        if (!title)
            return std::string();
        text += ";\n  Worksheet " + *title;
        if (side->hasBy)
            text += ";\n" + mMergeItemList("    By", side->by);
        if (!side->multiple)
            text += ";\n    NoMultiples";
        if (!side->unmatched)
            text += ";\n    NoUnmatched";
        if (!side->allIncluded)
            text += ";\n" + mMergeItemList("    Include", side->included);
    }
    if (a.hasBy && missingAsBy)
        text += ";\n  Missing";
    return text + ".\n";
}

CmMergeDialogState& mMergeDialogState() {
    static CmMergeDialogState state;
    return state;
}

void mMoveMergeEntries(std::vector<CmMergeEntry>& from, std::vector<CmMergeEntry>& to,
                       std::vector<int> chosen) {
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        if (*it < 0 || static_cast<std::size_t>(*it) >= from.size())
            continue;
        const CmMergeEntry e = from[static_cast<std::size_t>(*it)];
        from.erase(from.begin() + *it);
        const auto at =
            std::find_if(to.begin(), to.end(), [&](const CmMergeEntry& x) { return x.column > e.column; });
        to.insert(at, e);
    }
}
