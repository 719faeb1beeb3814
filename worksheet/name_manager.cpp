#include "worksheet/name_manager.h"

#include "base/assert.h"
#include "base/printf_format.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/var_name_syntax.h"

#include <string>

namespace {

constexpr LONG32 kLongestName = MAX_LABEL_LENGTH - 1;

CmString upperKey(const CmString& name) {
    CmString key = name;
    key.MakeUpper();
    return key;
}

void cutToLongest(CmString& name) {
    if (name.GetLength() > kLongestName)
        name.mTruncate(kLongestName);
}

} // namespace

template <class Map>
auto CmWorkLabelMgr::lookUp(Map& entries, const CmString& name, const CmVariableId& id, bool& matching)
    -> decltype(entries.begin()) {
    matching = false;
    const auto [first, last] = entries.equal_range(upperKey(name));
    for (auto it = first; it != last; ++it) {
        if (it->second.mSameVariable(id)) {
            matching = true;
            return it;
        }
    }
    return first != last ? first : entries.end();
}

void CmWorkLabelMgr::mAddName(const CmString& name, const CmVariableId& id) {
    entries_.emplace(upperKey(name), id);
}

void CmWorkLabelMgr::mRemoveName(const CmString& name, const CmVariableId& id) {
    bool matching = false;
    const auto it = lookUp(entries_, name, id, matching);
    if (matching)
        entries_.erase(it);
}

bool CmWorkLabelMgr::mIsNameFree(const CmString& name, const CmVariableId& id, CmVariableId& holder) const {
    bool matching = false;
    const auto it = lookUp(entries_, name, id, matching);
    if (it == entries_.end() || matching)
        return true;
    holder = it->second;
    return false;
}

bool CmWorkLabelMgr::mIsNameFree(const CmString& name, const CmVariableId& id) const {
    CmVariableId holder;
    return mIsNameFree(name, id, holder);
}

void CmWorkLabelMgr::mSetEntryNumber(const CmString& name, const CmVariableId& id, INT4 newNumber) {
    bool matching = false;
    const auto it = lookUp(entries_, name, id, matching);
    if (matching)
        it->second.mSetNumber(newNumber, false);
}

void CmWorkLabelMgr::mNormalizeName(CmString& name) {
    name.mTrimLeadingBlanks();
    cutToLongest(name);
    name.mTrimTrailingBlanks();
    std::string text = name.str();
    if (!text.empty() && text[0] == '*')
        text[0] = '_';
    for (char& c : text) {
        if (c == '#' || c == '\'')
            c = '_';
    }
    name = text;
}

void CmWorkLabelMgr::mMakeUnique(CmString& name, const CmVariableId& id) const {
    cutToLongest(name);
    if (mIsNameFree(name, id))
        return;
    for (INT4 n = 1;; ++n) {
        std::string suffix = "_";
        suffix += std::to_string(n);
        CmString base = name;
        const LONG32 room = kLongestName - static_cast<LONG32>(suffix.size());
        if (base.GetLength() + static_cast<LONG32>(suffix.size()) >= MAX_LABEL_LENGTH)
            base.mTruncate(room);
        CmString candidate = base + suffix.c_str();
        if (mIsNameFree(candidate, id)) {
            name = candidate;
            return;
        }
    }
}

bool CmWorkLabelMgr::mCheckName(const CmString& name, const CmVariableId& id, bool report) const {
    const bool syntaxGood =
        report ? mCheckVarNameSyntax(name.c_str()) : mCheckVarNameSyntaxNoSignal(name.c_str());
    if (!syntaxGood)
        return false;
    CmVariableId holder;
    if (mIsNameFree(name, id, holder))
        return true;
    if (report) {
        int kindWord = 0;
        switch (holder.mGeteVariable()) {
        case CONSTANT_VARIABLE:
            kindWord = STR_WORD_CONSTANT;
            break;
        case COLUMN_VARIABLE:
            kindWord = STR_WORD_COLUMN;
            break;
        case MATRIX_VARIABLE:
            kindWord = STR_WORD_MATRIX;
            break;
        default:
            mAssert("false", "WorkLabelMgr", __LINE__);
            break;
        }
        const CmString word = kindWord != 0 ? CmString(kindWord) : CmString();
        const std::string number = zul::formatPrintf("%ld", {int64_t{holder.mGetNumber()}});
        mQueueMessageArgsUnique(g_MessageCollector, MSG_NAME_ALREADY_USED, 0, PLAIN_MSG,
                                {name.str(), word.str(), number});
    }
    return false;
}
