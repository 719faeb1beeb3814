#include "data/manip/value_order_command.h"

#include "base/cmstring.h"
#include "command/cdl/cdl_command.h"
#include "worksheet/variable.h"
#include "worksheet/variable_data.h"

#include <algorithm>

namespace {

std::string upper(const std::string& text) {
    CmString s(text);
    s.MakeUpper();
    return s.str();
}

// The texts of a column, top to bottom, without their trailing blanks (the form in which the
// levels look their ranks up).
std::vector<CmString> orderTexts(const CmVariable& column) {
    std::vector<CmString> cells;
    INT4 count = 0;
    column.cmVarData.mCopyTextValues(1, count, cells);
    std::vector<CmString> texts;
    texts.reserve(cells.size());
    for (const CmString& cell : cells) {
        const std::string& s = cell.str();
        const std::size_t end = s.find_last_not_of(' ');
        texts.emplace_back(end == std::string::npos ? std::string() : s.substr(0, end + 1));
    }
    return texts;
}

} // namespace

bool mApplyValueOrder(const std::vector<CmVariable*>& targets, const std::string& order,
                      const CmVariable* orderColumn) {
    const std::string word = upper(order);
    const bool keyword = word == "WORKSHEET" || word == "ALPHABETICAL";
    // read before any target changes: the order column may be one of the targets
    const std::vector<CmString> texts =
        !keyword && orderColumn != nullptr ? orderTexts(*orderColumn) : std::vector<CmString>();
    for (CmVariable* target : targets) {
        if (target == nullptr)
            continue;
        CmVariableData& data = target->cmVarData;
        if (keyword) {
            data.mSetTextOrder(nullptr, 0, true);
            data.mSetValueOrder(word == "WORKSHEET" ? ORDER_WORKSHEET : ORDER_ALPHABETICAL);
        } else {
            data.mSetTextOrder(texts.data(), static_cast<INT4>(texts.size()), true);
        }
    }
    return true;
}

bool mExecValueOrder(CDLCommandBase* command) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    std::vector<CmVariable*> targets;
    standard->mGetInputColumnsFrom(0, targets);
    for (const auto& object : standard->mGetSubcommands()) {
        const std::string name = upper(object->mGetName().str());
        if (name == "WORKSHEET" || name == "ALPHABETICAL")
            return mApplyValueOrder(targets, name, nullptr);
        if (name == "USER") {
            const auto* sub = dynamic_cast<const CDLKSXCommand*>(object.get());
            const CmVariable* column = sub != nullptr ? sub->mGetInputColumn(0) : nullptr;
            return column != nullptr && mApplyValueOrder(targets, name, column);
        }
    }
    return false;
}
