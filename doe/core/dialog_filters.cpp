#include "doe/core/dialog_filters.h"

#include "doe/core/design_command_text.h"

#include <algorithm>
#include <cstdlib>

bool mIsDesignColumn(const CmDesignBlock& d, INT4 column) {
    // A custom design's columns are where the user named or the dialog made them.
    if (!d.customFactorColumns.empty()) {
        const auto& f = d.customFactorColumns;
        const auto& p = d.customProcessVarColumns;
        return column == d.customStdOrderColumn || column == d.customRunOrderColumn ||
               column == d.customPointTypeColumn || column == d.customBlocksColumn ||
               (column != 0 && column == d.customAmountColumn) ||
               std::find(f.begin(), f.end(), column) != f.end() ||
               std::find(p.begin(), p.end(), column) != p.end();
    }
    if (column == kStdOrderColumn || column == kRunOrderColumn || column == mDesignBlocksColumn(d))
        return true;
    if (mDesignFamily(d.type) != DESIGN_FAMILY_SURFACE && d.type != DESIGN_GENERAL_FULL &&
        column == kPointTypeColumn)
        return true;
    const INT4 first = mDesignFirstFactorColumn(d);
    return column >= first && column < first + d.mFactorTotal();
}

INT4 mCheckColumnForDialog(INT4 column, const DialogVariableFacts& facts, INT4 flags, INT4 requiredRows,
                           INT4 firstAllowed, const std::vector<INT4>* exclusions,
                           const DialogDesignContext& context) {
    const CmDesignBlock* d = context.design;
    if (!facts.inUse)
        return REFUSE_NOT_IN_USE;
    if (!context.showAllColumns && facts.hidden && !(d != nullptr && mIsDesignColumn(*d, column)))
        return REFUSE_HIDDEN;
    if ((flags & facts.kind) == 0)
        return REFUSE_COLUMN_KIND;
    if (requiredRows != 0 && facts.rows != requiredRows)
        return REFUSE_ROWS;
    if ((flags & FILTER_NOT_ALL_MISSING) != 0 && facts.allMissing)
        return REFUSE_ALL_MISSING;
    if (column < firstAllowed || (exclusions != nullptr && std::find(exclusions->begin(), exclusions->end(),
                                                                     column) != exclusions->end()))
        return REFUSE_EXCLUDED;
    if ((flags & FILTER_NOT_FACTORS) != 0 && d != nullptr) {
        const INT4 first = mDesignFirstFactorColumn(*d);
        if (column >= first && column < first + d->mFactorTotal())
            return REFUSE_DESIGN_COLUMN;
    }
    if ((flags & FILTER_NOT_RESPONSES) != 0 && context.analysis != nullptr) {
        const auto& r = context.analysis->responseColumns;
        if (std::find(r.begin(), r.end(), column) != r.end())
            return REFUSE_RESPONSE;
    }
    if ((flags & FILTER_ONLY_FITTED_RESPONSES) != 0) {
        if (context.factorialModels == nullptr)
            return REFUSE_NOT_FITTED;
        const auto& e = context.factorialModels->entries;
        if (std::none_of(e.begin(), e.end(), [column](const CmDOEFittedModel& m) { return m.key == column; }))
            return REFUSE_NOT_FITTED;
    }
    return 0;
}

INT4 mCheckConstantForDialog(const DialogVariableFacts& facts, INT4 flags) {
    if (!facts.inUse)
        return REFUSE_CONSTANT_NOT_IN_USE;
    const INT4 bit = facts.kind == 2   ? FILTER_TEXT_CONSTANTS
                     : facts.kind == 4 ? FILTER_DATE_CONSTANTS
                                       : FILTER_NUMERIC_CONSTANTS;
    if ((flags & bit) == 0)
        return REFUSE_CONSTANT_KIND;
    if ((flags & FILTER_NOT_ALL_MISSING) != 0 && facts.allMissing)
        return REFUSE_CONSTANT_MISSING;
    return 0;
}

INT4 mVarListDashFault(const std::string& text, std::string& item) {
    // The items and dashes in order, each item as typed (a quoted one without its quotes).
    std::vector<std::string> parts;
    std::vector<bool> dash;
    std::size_t at = 0;
    const std::size_t n = text.size();
    while (at < n) {
        if (text[at] == ' ') {
            ++at;
        } else if (text[at] == '-') {
            parts.emplace_back("-");
            dash.push_back(true);
            ++at;
        } else {
            std::size_t end = 0;
            if (text[at] == '\'') {
                const std::size_t close = std::min(text.find('\'', at + 1), n);
                parts.push_back(text.substr(at + 1, close - at - 1));
                end = std::min(close + 1, n);
            } else {
                end = std::min({text.find(' ', at), text.find('-', at), n});
                parts.push_back(text.substr(at, end - at));
            }
            dash.push_back(false);
            at = end;
        }
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (!dash[k])
            continue;
        const bool itemBefore = k > 0 && !dash[k - 1], itemAfter = k + 1 < parts.size() && !dash[k + 1];
        if (!itemBefore || !itemAfter) {
            item = itemBefore ? parts[k - 1] + "-" : itemAfter ? "-" + parts[k + 1] : std::string("-");
            return DASH_WITHOUT_ITEM;
        }
        if (k >= 2 && dash[k - 2]) {
            item = parts[k - 1];
            return DASH_AFTER_RANGE;
        }
    }
    item.clear();
    return DASH_WELL_PLACED;
}

std::vector<INT4> mParseVarList(const std::string& text,
                                const std::function<INT4(const std::string&)>& numberOfName) {
    std::vector<std::string> shown;
    return mParseVarList(text, numberOfName, shown);
}

std::vector<INT4> mParseVarList(const std::string& text,
                                const std::function<INT4(const std::string&)>& numberOfName,
                                std::vector<std::string>& shown) {
    shown.clear();
    const auto byNumber = [](INT4 v) { return "C" + std::to_string(v); };
    std::vector<INT4> out;
    out.reserve(10);
    std::size_t at = 0;
    const std::size_t n = text.size();
    bool rangePending = false;
    std::size_t rangeStart = 0;
    while (at < n) {
        while (at < n && text[at] == ' ')
            ++at;
        if (at < n && text[at] == '-') {
            rangePending = !out.empty();
            ++at;
            continue;
        }
        if (at >= n)
            break;
        std::string token;
        if (text[at] == '\'') {
            const std::size_t close = std::min(text.find('\'', at + 1), n);
            token = text.substr(at + 1, close - at - 1);
            at = std::min(close + 1, n);
        } else {
            const std::size_t end = std::min({text.find(' ', at), text.find('-', at), n});
            token = text.substr(at, end - at);
            at = end;
        }
        if (token.empty())
            continue;
        INT4 number = numberOfName ? numberOfName(token) : 0;
        if (number == 0)
            number = static_cast<INT4>(std::atoi(token.c_str() + 1));
        if (rangePending) {
            const INT4 a = out.back(), b = number;
            out.resize(rangeStart);
            shown.resize(rangeStart);
            for (INT4 v = std::min(a, b); v <= std::max(a, b); ++v) {
                out.push_back(v);
                shown.push_back(byNumber(v));
            }
            // The range's last item is the first end of a range that follows it, from its place.
            if (a <= b)
                rangeStart = out.size() - 1;
            rangePending = false;
        } else {
            rangeStart = out.size();
            out.push_back(number);
            shown.push_back(token.size() > 15 ? token.substr(0, 12) + "..." : token);
        }
    }
    return out;
}
