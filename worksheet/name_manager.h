// The index of a worksheet's variable names: which variable carries which name. Names are
// compared without regard to letter case (Windows-1252 letters, whatever the machine's locale),
// hold at most 31 characters and are unique within a worksheet across the three kinds. The index
// itself accepts duplicates; callers keep names unique through mCheckName and mMakeUnique.
#pragma once
#include "base/cmstring.h"
#include "worksheet/variable_id.h"

#include <map>

inline constexpr LONG32 MAX_LABEL_LENGTH = 32; // a name and its terminator

class CmWorkLabelMgr {
public:
    virtual ~CmWorkLabelMgr() = default;

    void mAddName(const CmString& name, const CmVariableId& id);
    // Removes the entry of that name whose identifier equals `id`; nothing when there is none.
    void mRemoveName(const CmString& name, const CmVariableId& id);
    // True when no variable has the name or `id` has it; else false, and `holder` receives the
    // identifier of the first other variable that has it.
    bool mIsNameFree(const CmString& name, const CmVariableId& id, CmVariableId& holder) const;
    bool mIsNameFree(const CmString& name, const CmVariableId& id) const;
    // The stored identifier of (name, id) takes `newNumber`.
    void mSetEntryNumber(const CmString& name, const CmVariableId& id, INT4 newNumber);

    // Leading blanks removed, cut to 31 characters, trailing blanks removed, a first "*" and
    // every "#" and apostrophe replaced by "_".
    static void mNormalizeName(CmString& name);
    // Cut to 31 characters; when taken by another variable, "_1", "_2", ... appended to the
    // (further cut) name until the result is free for `id`.
    void mMakeUnique(CmString& name, const CmVariableId& id) const;
    // Syntax check, then the name must be free for `id`. With `report`, a bad name is reported
    // by the syntax check and a taken one by message 1084.
    bool mCheckName(const CmString& name, const CmVariableId& id, bool report) const;

    INT4 mGetEntryCount() const { return static_cast<INT4>(entries_.size()); }

private:
    using Entries = std::multimap<CmString, CmVariableId>;
    // The entry of (name, id), else the first entry of the name, else end; `matching` tells
    // whether the entry's identifier equals `id`.
    template <class Map>
    static auto lookUp(Map& entries, const CmString& name, const CmVariableId& id, bool& matching)
        -> decltype(entries.begin());

    Entries entries_;
};
