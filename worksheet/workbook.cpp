#include "worksheet/workbook.h"

#include "session/yield_loop.h"
#include "worksheet/variable_id.h"
#include "worksheet/worksheet.h"

#include <algorithm>

CmWorksheet *g_pCurrentWorksheet = nullptr;

namespace {
std::unique_ptr<CmWorkBook> s_workBook;
} // namespace

CmWorkBook::~CmWorkBook() {
    // Each worksheet leaves the list before it is destroyed, so that lookups made while its
    // variables are deleted never reach a half-destroyed worksheet.
    while (!worksheets_.empty()) {
        std::unique_ptr<CmWorksheet> worksheet = std::move(worksheets_.back());
        worksheets_.pop_back();
        worksheet.reset();
    }
    g_pCurrentWorksheet = nullptr;
}

CmWorksheet *CmWorkBook::mFind(OwnerId owner) const {
    for (auto it = worksheets_.rbegin(); it != worksheets_.rend(); ++it) {
        if ((*it)->mGetOwner() == owner)
            return it->get();
    }
    return nullptr;
}

bool CmWorkBook::mAddWorksheet(OwnerId owner) {
    if (owner == 0)
        return false;
    if (mFind(owner) == nullptr)
        worksheets_.push_back(std::make_unique<CmWorksheet>(owner));
    return mSetCurrentWorksheet(owner, false);
}

bool CmWorkBook::mRemoveWorksheet(OwnerId owner) {
    auto it = std::find_if(worksheets_.begin(), worksheets_.end(),
                           [owner](const auto &w) { return w->mGetOwner() == owner; });
    if (it == worksheets_.end())
        return false;
    std::unique_ptr<CmWorksheet> worksheet = std::move(*it);
    worksheets_.erase(it);
    const bool wasCurrent = worksheet.get() == g_pCurrentWorksheet;
    if (pDeferred == worksheet.get())
        pDeferred = nullptr;
    worksheet.reset();
    if (wasCurrent) {
        g_pCurrentWorksheet = nullptr;
        if (hPrevious != 0 && mFind(hPrevious) != nullptr)
            mSetCurrentWorksheet(hPrevious, false);
    }
    if (hPrevious == owner)
        hPrevious = 0;
    return true;
}

bool CmWorkBook::mSwitchQuietly(OwnerId owner) {
    return mSetCurrentWorksheet(owner, true);
}

bool CmWorkBook::mSetCurrentWorksheet(OwnerId owner, bool quiet) {
    if (owner == 0 || mGetCount() > 5000)
        return false;
    if (g_pCurrentWorksheet != nullptr && g_pCurrentWorksheet->mGetOwner() == owner) {
        if (!quiet) {
            hUserCurrent = owner;
            if (mInYieldLoop())
                pDeferred = nullptr;
        }
        return true;
    }
    CmWorksheet *found = mFind(owner);
    if (found == nullptr)
        return false;
    if (g_pCurrentWorksheet != nullptr)
        hPrevious = g_pCurrentWorksheet->mGetOwner();
    g_pCurrentWorksheet = found;
    if (!quiet) {
        hUserCurrent = owner;
        pDeferred = mInYieldLoop() ? found : nullptr;
    }
    return true;
}

bool CmWorkBook::mSetTempCurrent(OwnerId owner, bool push) {
    if (push) {
        if (tempStack_.empty())
            tempStack_.push_back(hUserCurrent);
        if (g_pCurrentWorksheet != nullptr && owner != g_pCurrentWorksheet->mGetOwner() &&
            owner != hUserCurrent)
            bMustUseObjects = true;
        const bool switched = mSwitchQuietly(owner);
        tempStack_.push_back(owner);
        return switched;
    }
    if (tempStack_.empty())
        return false;
    tempStack_.pop_back();
    if (tempStack_.empty())
        return false;
    const OwnerId top = tempStack_.back();
    if (top == hUserCurrent && tempStack_.size() == 1) {
        tempStack_.clear();
        const bool switched = mSwitchQuietly(top);
        bMustUseObjects = false;
        return switched;
    }
    return mSwitchQuietly(top);
}

CmWorkBook &mGetWorkBook() {
    if (!s_workBook)
        s_workBook = std::make_unique<CmWorkBook>();
    return *s_workBook;
}

void mDeleteWorkBook() {
    s_workBook.reset();
    g_pCurrentWorksheet = nullptr;
}

CmWorksheet *mFindWorksheet(OwnerId owner) {
    if (owner == 0)
        return nullptr;
    if (g_pCurrentWorksheet != nullptr && g_pCurrentWorksheet->mGetOwner() == owner)
        return g_pCurrentWorksheet;
    return s_workBook ? s_workBook->mFind(owner) : nullptr;
}

CmWorksheet *mGetCurrentWorksheet() {
    return g_pCurrentWorksheet;
}

bool mAddWorksheet(OwnerId owner) {
    return mGetWorkBook().mAddWorksheet(owner);
}

bool mSetCurrentWorksheet(OwnerId owner) {
    return mGetWorkBook().mSetCurrentWorksheet(owner, false);
}

bool mSetTempCurrentWorksheet(OwnerId owner, bool push) {
    return mGetWorkBook().mSetTempCurrent(owner, push);
}

bool mCIsTempCurrentWorksheet() {
    return s_workBook && s_workBook->mMustUseObjects();
}

void mMarkVariableChanged(const CmVariableId &id) {
    if (!id.mGetAttached())
        return;
    if (CmWorksheet *worksheet = mFindWorksheet(id.mGetOwner()))
        worksheet->mSetChangeMark(id.mGeteVariable(), id.mGetNumber());
}
