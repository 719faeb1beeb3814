// The identifier of one worksheet variable: the worksheet it belongs to (by owner id), its number
// and its kind, and whether the variable object is one of the worksheet's own (attached). Every
// variable object carries one; its data and display format point at it, and the worksheet's name
// manager keeps a copy with every registered name.
#pragma once
#include "base/types.h"
#include "services/variable_kind.h"
#include "worksheet/owner_id.h"

class CmVariable;

class CmVariableId {
public:
    CmVariableId() = default;
    CmVariableId(OwnerId owner, INT4 number, INT4 kind) : hOwner(owner), i4Number(number), eVariable(kind) {}

    INT4 mGeteVariable() const { return eVariable; }
    INT4 mGetNumber() const { return i4Number; }
    OwnerId mGetOwner() const { return hOwner; }
    bool mGetAttached() const { return bAttached; }
    void mSetAttached(bool attached) { bAttached = attached; }
    void mGetAll(OwnerId& owner, INT4& number, INT4& kind) const {
        owner = hOwner;
        number = i4Number;
        kind = eVariable;
    }
    bool mIsValid() const { return hOwner != 0 && i4Number > 0; }

    // Replaces owner, number and kind (the attached flag stays). With `notify` and a valid
    // identifier, the name manager's copy of this identifier first takes the new number.
    void mSet(OwnerId owner, INT4 number, INT4 kind, bool notify);
    void mSetNumber(INT4 number, bool notify);

    // The owning worksheet's variable of this number and kind (created on first use); null when
    // this identifier is not attached or no open worksheet has its owner.
    CmVariable* mGetVariable() const;

    // Owner, number and kind equal (the attached flag is not compared).
    bool mSameVariable(const CmVariableId& other) const {
        return hOwner == other.hOwner && i4Number == other.i4Number && eVariable == other.eVariable;
    }

private:
    void rekeyName(INT4 newNumber) const;

    OwnerId hOwner = 0;
    INT4 i4Number = 0;
    INT4 eVariable = COLUMN_VARIABLE;
    bool bAttached = false;
};
