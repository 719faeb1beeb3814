#include "worksheet/workbook.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "host/resource/strings.h"
#include "host/vm/vm.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/yield_loop.h"
#include "worksheet/brushed_rows.h"
#include "worksheet/cell_commit.h"
#include "worksheet/change_notices.h"
#include "worksheet/engine_words.h"
#include "worksheet/variable.h"
#include "worksheet/variable_id.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstring>
#include <new>

CmWorksheet* g_pCurrentWorksheet = nullptr;

namespace {

std::unique_ptr<CmWorkBook> s_workBook;
// The worksheet that was current before the present one.
CmWorksheet* s_previousWorksheet = nullptr;
// The current worksheet when the last "Results for:" line was printed.
const CmWorksheet* s_lastHistoryPrint = nullptr;

CmWorksheet* currentOrAssert() {
    if (g_pCurrentWorksheet == nullptr)
        mAssert("mGetCurrentWorksheet() != 0", __FILE__, __LINE__);
    return g_pCurrentWorksheet;
}

std::string loadText(unsigned id) {
    std::string text;
    host::loadString(id, text);
    return text;
}

// Copies `text` into the blank-padded engine text of `length` characters.
void toEngineText(const std::string& text, char* out, INT4 length) {
    if (out == nullptr || length <= 0)
        return;
    const size_t n = std::min(text.size(), static_cast<size_t>(length));
    std::memcpy(out, text.data(), n);
    std::memset(out + n, ' ', static_cast<size_t>(length) - n);
}

} // namespace

// ---- the set ----

CmWorkBook::~CmWorkBook() {
    // Each worksheet leaves the list before it is destroyed, so that lookups made while its
    // variables are deleted never reach a half-destroyed worksheet.
    while (!worksheets_.empty()) {
        std::unique_ptr<CmWorksheet> worksheet = std::move(worksheets_.back());
        worksheets_.pop_back();
        worksheet.reset();
    }
    pTemplate.reset();
    g_pCurrentWorksheet = nullptr;
}

void CmWorkBook::mForget(const CmWorksheet* worksheet) {
    if (pDeferred == worksheet)
        pDeferred = nullptr;
    if (pRunStart == worksheet)
        pRunStart = nullptr;
    if (pStoreHolder == worksheet)
        pStoreHolder = nullptr;
}

CmWorksheet* CmWorkBook::mFind(OwnerId owner) const {
    if (owner == 0)
        return nullptr;
    for (auto it = worksheets_.rbegin(); it != worksheets_.rend(); ++it) {
        if ((*it)->mGetOwner() == owner)
            return it->get();
    }
    return nullptr;
}

bool CmWorkBook::mIsCurrent(OwnerId owner) const {
    return owner != 0 && g_pCurrentWorksheet != nullptr && g_pCurrentWorksheet->mGetOwner() == owner;
}

OwnerId CmWorkBook::mFindByTitle(const char* title) const {
    if (title == nullptr)
        return 0;
    for (const auto& worksheet : worksheets_) {
        if (mStrCompareIgnore(worksheet->mGetTitle().c_str(), title) == 0)
            return worksheet->mGetOwner();
    }
    return 0;
}

CmWorksheet* CmWorkBook::mGetNext(INT4* context, bool restart) const {
    if (context == nullptr)
        return nullptr;
    if (restart)
        *context = 0;
    if (*context < 0) {
        mAssert("*pi4Context >= 0", __FILE__, __LINE__);
        ++*context;
        return nullptr;
    }
    if (*context >= mGetCount())
        return nullptr;
    auto it = std::next(worksheets_.begin(), *context);
    ++*context;
    return it->get();
}

void CmWorkBook::mForEach(const std::function<void(CmWorksheet&)>& action) {
    for (const auto& worksheet : worksheets_)
        action(*worksheet);
}

void CmWorkBook::mAppendTitleNumber(CmString& title) const {
    const std::string number = std::to_string(i4Counter - 1);
    const INT4 room = kMaxWorksheetText - 3 - static_cast<INT4>(number.size());
    if (title.GetLength() > room)
        title.mTruncate(room);
    title += ("[W" + number + "]").c_str();
}

INT4 CmWorkBook::mMakeUniqueTitle(CmString& out, const CmString& title) const {
    out = title.GetLength() > kMaxWorksheetText ? title.Left(kMaxWorksheetText) : title;
    if (mFindByTitle(out.c_str()) != 0)
        mAppendTitleNumber(out);
    return out.GetLength();
}

int64_t CmWorkBook::mGetTotalDataSize(int64_t& largest) const {
    int64_t total = 0;
    largest = 0;
    for (const auto& worksheet : worksheets_) {
        const int64_t size = worksheet->mGetDataSize();
        total += size;
        largest = std::max(largest, size);
    }
    return total;
}

bool CmWorkBook::mFitsInMemory(int64_t extra) const {
    int64_t largest = 0;
    const int64_t total = mGetTotalDataSize(largest);
    const double limit = host::vm::availableMemoryBytes() * mGetFreeMemoryFraction();
    return static_cast<double>(largest + total + extra) <= limit;
}

bool CmWorkBook::mIsAnyChanged() const {
    if (bSetChanged)
        return true;
    return std::any_of(worksheets_.begin(), worksheets_.end(), [](const auto& w) { return w->mIsChanged(); });
}

void CmWorkBook::mClearAllChanged() {
    for (const auto& worksheet : worksheets_)
        worksheet->mClearChanged();
}

void CmWorkBook::mSetAllKeptOpen() {
    for (const auto& worksheet : worksheets_)
        worksheet->mSetKeptOpen(true);
}

void CmWorkBook::mCloseAll() {
    std::vector<OwnerId> others;
    for (const auto& worksheet : worksheets_) {
        if (worksheet.get() != g_pCurrentWorksheet && !worksheet->mIsKeptOpen())
            others.push_back(worksheet->mGetOwner());
    }
    const OwnerId current = g_pCurrentWorksheet != nullptr && !g_pCurrentWorksheet->mIsKeptOpen()
                                ? g_pCurrentWorksheet->mGetOwner()
                                : 0;
    for (OwnerId owner : others) {
        if (CmWorksheet* worksheet = mFind(owner))
            mCloseWorksheetWindowNoPrompt(*worksheet);
    }
    if (CmWorksheet* worksheet = mFind(current))
        mCloseWorksheetWindowNoPrompt(*worksheet);
}

// ---- switching ----

void CmWorkBook::writeCaptions(const CmWorksheet* old) {
    // Every other worksheet's caption already shows its plain title.
    if (old != nullptr && old != g_pCurrentWorksheet && mFind(old->mGetOwner()) == old)
        mSetFrameCaption(old->mGetOwner(), old->mGetTitle().str());
    if (g_pCurrentWorksheet != nullptr)
        mSetFrameCaption(g_pCurrentWorksheet->mGetOwner(), g_pCurrentWorksheet->mGetTitle().str() + " ***");
    mShowCurrentWorksheetInStatusBar();
}

bool CmWorkBook::mSetCurrentWorksheet(OwnerId owner, bool quiet) {
    if (owner == 0 || mGetCount() > kMaxOpenWorksheets)
        return false;
    // In a run of switches no worksheet's data are in the store, so a switch asked for inside the
    // yield loop is one more switch of the run.
    const bool inYield = mInYieldLoop() && !bSwitchRun;
    CmWorksheet* old = g_pCurrentWorksheet;
    if (old != nullptr && old->mGetOwner() == owner) {
        if (quiet)
            return true;
        const OwnerId oldUser = hUserCurrent;
        hUserCurrent = owner;
        if (inYield) {
            // Back to the worksheet whose data never left the store (the command's own, made
            // current again after the pump that chose another).
            pDeferred = nullptr;
            if (pStoreHolder == old)
                pStoreHolder = nullptr;
            if (oldUser != owner)
                writeCaptions(mFind(oldUser));
            else
                mShowCurrentWorksheetInStatusBar();
        }
        return true;
    }
    CmWorksheet* found = mFind(owner);
    if (found == nullptr)
        return false;
    const OwnerId oldPrevious = hPrevious;
    CmWorksheet* const oldPreviousWorksheet = s_previousWorksheet;
    if (old != nullptr) {
        // A worksheet passed in a run of switches never moved into the store.
        const bool oldInStore = !(bSwitchRun && pDeferred == old);
        if (!inYield && !quiet && oldInStore && !old->mMoveOutOfStore())
            return false;
        hPrevious = old->mGetOwner();
        s_previousWorksheet = old;
        if (inYield && !quiet && pStoreHolder == nullptr)
            pStoreHolder = old;
    }
    g_pCurrentWorksheet = found;
    if (!quiet) {
        const OwnerId oldUser = hUserCurrent;
        hUserCurrent = owner;
        pDeferred = nullptr;
        if (bSwitchRun) {
            pDeferred = found; // its data move in when the run ends, if it is current then
        } else if (!inYield && !found->mMoveIntoStore(true)) {
            // The new worksheet's data did not fit: the old worksheet, whose data was copied
            // into its objects above, becomes current again and its data goes back in.
            g_pCurrentWorksheet = old;
            hPrevious = oldPrevious;
            s_previousWorksheet = oldPreviousWorksheet;
            hUserCurrent = oldUser;
            if (old != nullptr) {
                // The refusal was counted as an error, which would refuse every further request
                // of this command; the old data goes back in regardless, and the count stays.
                const INT4 errors = mGetErrorCount();
                const INT4 severe = mGetSevereErrorCount();
                mSetErrorCount(0);
                mSetSevereErrorCount(0);
                old->mMoveIntoStore(true);
                mSetErrorCount(errors);
                mSetSevereErrorCount(severe);
            }
            return false;
        }
        mSendChangeNotice({.kind = CmChangeKind::CurrentWorksheet, .worksheet = found, .previous = old});
        writeCaptions(old);
        if (inYield)
            pDeferred = found;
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
        const bool switched = mSetCurrentWorksheet(owner, true);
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
        const bool switched = mSetCurrentWorksheet(top, true);
        bMustUseObjects = false;
        return switched;
    }
    return mSetCurrentWorksheet(top, true);
}

void CmWorkBook::moveOutStoreHolder() {
    CmWorksheet* holder = pStoreHolder;
    pStoreHolder = nullptr;
    if (holder == nullptr)
        return;
    // Engine writes made during the command were marked on whichever worksheet was current
    // then, so every column of the holder is copied back.
    for (INT4 n = 1; n <= holder->mGetSlotCount(COLUMN_VARIABLE) && n <= kColumnLimit; ++n) {
        const CmVariable* variable = holder->mFindVariable(n, COLUMN_VARIABLE);
        if (variable != nullptr && !variable->mIsTemporary())
            holder->mSetChangeMark(COLUMN_VARIABLE, n);
    }
    holder->mSyncObjects();
}

bool CmWorkBook::mCompleteDeferredSwitch() {
    CmWorksheet* target = pDeferred;
    if (target == nullptr || mInYieldLoop())
        return true;
    moveOutStoreHolder();
    pDeferred = nullptr;
    if (g_pCurrentWorksheet == target)
        target->mMoveIntoStore(true);
    else
        mSetCurrentWorksheet(target->mGetOwner(), false);
    return true;
}

void CmWorkBook::mRestoreAfterYield(const CmWorksheet* remembered) {
    if (remembered == nullptr || g_pCurrentWorksheet == remembered || bSwitchRun)
        return;
    // A worksheet closed during the pump is not made current again.
    for (const std::unique_ptr<CmWorksheet>& worksheet : worksheets_)
        if (worksheet.get() == remembered) {
            g_pCurrentWorksheet = worksheet.get();
            return;
        }
}

bool CmWorkBook::mBeginSwitchRun() {
    // The worksheet current now keeps its data in its objects too.
    CmWorksheet* current = g_pCurrentWorksheet;
    if (bSwitchRun || current == nullptr || mInYieldLoop() || pDeferred != nullptr ||
        !current->mMoveOutOfStore())
        return false;
    bSwitchRun = true;
    pDeferred = current;
    pRunStart = current;
    return true;
}

bool CmWorkBook::mEndSwitchRun() {
    if (!bSwitchRun)
        return true;
    bSwitchRun = false;
    CmWorksheet* target = pDeferred;
    CmWorksheet* start = pRunStart;
    pDeferred = pRunStart = nullptr;
    if (target == nullptr || target != g_pCurrentWorksheet || target->mMoveIntoStore(true))
        return true;
    // The last worksheet's data did not fit: as after a refused switch, the worksheet current
    // when the run began, whose data were in the store then, becomes current again.
    if (start != nullptr && start != target && mFind(start->mGetOwner()) == start) {
        const INT4 errors = mGetErrorCount();
        const INT4 severe = mGetSevereErrorCount();
        mSetErrorCount(0);
        mSetSevereErrorCount(0);
        g_pCurrentWorksheet = start;
        hUserCurrent = start->mGetOwner();
        start->mMoveIntoStore(true);
        mSetErrorCount(errors);
        mSetSevereErrorCount(severe);
        mSendChangeNotice({.kind = CmChangeKind::CurrentWorksheet, .worksheet = start, .previous = target});
        writeCaptions(target);
    }
    return false;
}

bool CmWorkBook::mIsDataDeferred(const CmWorksheet* worksheet) const {
    return worksheet != nullptr && pDeferred == worksheet && (bSwitchRun || mInYieldLoop());
}

CmSwitchRun::CmSwitchRun() : begun_(mGetWorkBook().mBeginSwitchRun()) {}

CmSwitchRun::~CmSwitchRun() {
    if (!begun_)
        return;
    try {
        mGetWorkBook().mEndSwitchRun();
    } catch (const std::bad_alloc&) {
        // the worksheet-full message was given; the data stay in the objects
    }
}

// ---- adding and removing ----

bool CmWorkBook::mAddWorksheet(OwnerId owner) {
    bListChanged = true;
    if (owner == 0)
        return false;
    if (mFind(owner) != nullptr)
        return mSetCurrentWorksheet(owner, false);
    const std::string worksheetText = loadText(STR_WORKSHEET);
    if (!pTemplate)
        pTemplate = std::make_unique<CmWorksheet>(owner, CmString(worksheetText));
    pTemplate->mSetOwner(owner);
    // A new worksheet's window takes the data window preferences in effect now.
    pTemplate->mResetWindowSettings();
    // The template takes the new window only for the copy: the window of the worksheet it was
    // last copied for may be gone, and the file-name notice must not reach it.
    pTemplate->mSetView(nullptr);
    pTemplate->mSetFileName("");
    pTemplate->mSetView(mGetViewBeingCreated());
    ++i4Counter;
    pTemplate->mSetTitle((worksheetText + " " + std::to_string(i4Counter)).c_str(), false);
    worksheets_.push_back(std::make_unique<CmWorksheet>(*pTemplate));
    pTemplate->mSetView(nullptr);
    CmWorksheet* added = worksheets_.back().get();
    const bool switched = mSetCurrentWorksheet(owner, false);
    if (CmWorksheetView* view = added->mGetView()) {
        view->mAttach(added);
        view->mSetDocTitle(added->mGetTitle().str() + " ***");
    }
    mSendChangeNotice({.kind = CmChangeKind::WorksheetAdded, .worksheet = added});
    return switched;
}

bool CmWorkBook::mRemoveWorksheet(OwnerId owner) {
    bListChanged = true;
    CmWorksheet* worksheet = mFind(owner);
    if (worksheet == nullptr)
        return false;
    const bool wasCurrent = worksheet == g_pCurrentWorksheet;
    const bool wasPrevious = owner == hPrevious;
    if (wasCurrent && hPrevious != 0 && hPrevious != owner && mFind(hPrevious) != nullptr)
        mSetCurrentWorksheet(hPrevious, false);
    mSendChangeNotice({.kind = CmChangeKind::WorksheetRemoved, .worksheet = worksheet});
    const auto it = std::find_if(worksheets_.begin(), worksheets_.end(),
                                 [worksheet](const auto& w) { return w.get() == worksheet; });
    std::unique_ptr<CmWorksheet> removed = std::move(*it);
    worksheets_.erase(it);
    removed.reset();
    // the worksheet's brushed set goes with it
    mReleaseBrushedRows(owner);
    if (wasCurrent || wasPrevious) {
        hPrevious = 0;
        s_previousWorksheet = nullptr;
        if (g_pCurrentWorksheet != nullptr) {
            const auto cur = std::find_if(worksheets_.begin(), worksheets_.end(),
                                          [](const auto& w) { return w.get() == g_pCurrentWorksheet; });
            auto neighbour = cur == worksheets_.begin() ? std::next(cur) : std::prev(cur);
            if (neighbour != worksheets_.end() && neighbour != cur) {
                hPrevious = (*neighbour)->mGetOwner();
                s_previousWorksheet = neighbour->get();
            }
        }
    }
    if (g_pCurrentWorksheet == nullptr && !bExiting) {
        if (mCreateDeditWindow() == 0)
            return false;
        mNoteHistoryPrint();
    }
    return true;
}

// ---- the single instance ----

CmWorkBook& mGetWorkBook() {
    if (!s_workBook)
        s_workBook = std::make_unique<CmWorkBook>();
    return *s_workBook;
}

void mDeleteWorkBook() {
    s_workBook.reset();
    g_pCurrentWorksheet = nullptr;
    s_previousWorksheet = nullptr;
    s_lastHistoryPrint = nullptr;
}

void mForgetWorksheet(const CmWorksheet* worksheet) {
    if (s_previousWorksheet == worksheet)
        s_previousWorksheet = nullptr;
    if (s_lastHistoryPrint == worksheet)
        s_lastHistoryPrint = nullptr;
    if (g_pCurrentWorksheet == worksheet)
        g_pCurrentWorksheet = nullptr;
    if (s_workBook)
        s_workBook->mForget(worksheet);
}

bool mSetCurrentWorksheet(OwnerId owner) {
    return mGetWorkBook().mSetCurrentWorksheet(owner, false);
}

bool mSetTempCurrentWorksheet(OwnerId owner, bool push) {
    return mGetWorkBook().mSetTempCurrent(owner, push);
}

bool mRemoveWorksheet(OwnerId owner) {
    return mGetWorkBook().mRemoveWorksheet(owner);
}

OwnerId mFindWorksheetByTitle(const char* title) {
    return mGetWorkBook().mFindByTitle(title);
}

bool mIsWorksheetOpen(OwnerId owner) {
    return mGetWorkBook().mIsOpen(owner);
}

bool mIsCurrentWorksheet(OwnerId owner) {
    return mGetWorkBook().mIsCurrent(owner);
}

CmWorksheet* mFindWorksheet(OwnerId owner) {
    if (owner == 0)
        return nullptr;
    if (g_pCurrentWorksheet != nullptr && g_pCurrentWorksheet->mGetOwner() == owner)
        return g_pCurrentWorksheet;
    return s_workBook ? s_workBook->mFind(owner) : nullptr;
}

INT4 mGetWorksheetCt() {
    return mGetWorkBook().mGetCount();
}

void mSetWorksheetCounter(INT4 counter) {
    mGetWorkBook().mSetCounter(counter);
}

bool mAddWorksheet(OwnerId owner) {
    return mGetWorkBook().mAddWorksheet(owner);
}

bool mCompleteDeferredSwitch() {
    return mGetWorkBook().mCompleteDeferredSwitch();
}

void mSetAllKeptOpen() {
    mGetWorkBook().mSetAllKeptOpen();
}

bool mIsWorksheetListChanged() {
    return mGetWorkBook().mIsListChanged();
}

void mClearWorksheetListChanged() {
    mGetWorkBook().mSetListChanged(false);
}

void mSetExiting() {
    mGetWorkBook().mSetExiting();
}

bool mCIsTempCurrentWorksheet() {
    return s_workBook && s_workBook->mMustUseObjects();
}

void mMarkVariableChanged(const CmVariableId& id) {
    if (!id.mGetAttached())
        return;
    if (CmWorksheet* worksheet = mFindWorksheet(id.mGetOwner()))
        worksheet->mSetChangeMark(id.mGeteVariable(), id.mGetNumber());
}

bool mIsWorksheetCommand() {
    char word[5] = {};
    mGetCommandWord2C(word);
    return mStrCompareIgnore(word, "WORK") == 0;
}

// ---- the current worksheet ----

CmWorksheet* mGetCurrentWorksheet() {
    return g_pCurrentWorksheet;
}

CmWorksheet* mGetPrevCurrentWorksheet() {
    return s_previousWorksheet;
}

OwnerId mCGetCurrentWorksheetHandle() {
    return g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mGetOwner() : 0;
}

CmString mGetCurrentWorksheetTitle() {
    return g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mGetTitle() : CmString();
}

CmString mGetCurrentWorksheetFileName() {
    const CmWorksheet* current = currentOrAssert();
    return current != nullptr ? current->mGetFileName() : CmString();
}

void mSetCurrentWorksheetFileName(const char* text) {
    if (g_pCurrentWorksheet != nullptr)
        g_pCurrentWorksheet->mSetFileName(text);
}

void mCGetSpecWorksheetTitle(OwnerId owner, char* buffer, INT4 size) {
    if (buffer == nullptr || size < 1)
        return;
    buffer[0] = '\0';
    if (!mIsWorksheetOpen(owner))
        return;
    CmWorkBook& book = mGetWorkBook();
    book.mSetTempCurrent(owner, true);
    const std::string& title = g_pCurrentWorksheet->mGetTitle().str();
    const size_t n = std::min(title.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, title.data(), n);
    buffer[n] = '\0';
    book.mSetTempCurrent(owner, false);
}

void mGetDataWindowNoteText(std::string& text) {
    text = loadText(MSG_DATA_WINDOW_NOTE);
}

void mGetWorksheetLineText(char* text, const INT4& length) {
    std::string line;
    if (g_pCurrentWorksheet != nullptr)
        line = "Worksheet \"" + g_pCurrentWorksheet->mGetTitle().str() + "\"";
    toEngineText(line, text, length);
}

void mGetDataWindowNoteLine(char* text, const INT4& length) {
    toEngineText(loadText(MSG_DATA_WINDOW_NOTE), text, length);
}

bool mIsNewWorksheetForHistory() {
    return g_pCurrentWorksheet != s_lastHistoryPrint;
}

void mNoteHistoryPrint() {
    if (g_pCurrentWorksheet == nullptr)
        mAssert("pcmCurrentLastHistoryPrint != 0", __FILE__, __LINE__);
    s_lastHistoryPrint = g_pCurrentWorksheet;
}

bool mGetDataWindowNote() {
    const CmWorksheet* current = currentOrAssert();
    return current != nullptr && current->mGetDataWindowNote();
}

void mSetDataWindowNote(bool note) {
    if (CmWorksheet* current = currentOrAssert())
        current->mSetDataWindowNote(note);
}

bool mGetPrevDataWindowNote() {
    currentOrAssert();
    return s_previousWorksheet != nullptr && s_previousWorksheet->mGetDataWindowNote();
}

void mSetPrevDataWindowNote(bool note) {
    if (s_previousWorksheet == nullptr) {
        mAssert("mGetPrevCurrentWorksheet() != 0", __FILE__, __LINE__);
        return;
    }
    s_previousWorksheet->mSetDataWindowNote(note);
}

bool mIsCurrentUntouched() {
    const CmWorksheet* current = currentOrAssert();
    return current != nullptr && current->mIsUntouched();
}

void mSetCurrentUntouched(bool untouched) {
    if (CmWorksheet* current = currentOrAssert())
        current->mSetUntouched(untouched);
}

void mMarkCurrentModified(const INT4& flag) {
    if (g_pCurrentWorksheet == nullptr)
        return;
    if (flag == 1) {
        g_pCurrentWorksheet->mSetModifiedByCommand(true);
        g_pCurrentWorksheet->mSetUntouched(false);
    } else {
        g_pCurrentWorksheet->mSetModifiedByCommand(false);
    }
}

void mMarkCurrentVariable(const INT4& kind, const INT4& number) {
    if (g_pCurrentWorksheet != nullptr)
        g_pCurrentWorksheet->mSetChangeMark(kind, number);
}

void mUpdateCurrentUsedRange() {
    if (g_pCurrentWorksheet != nullptr)
        g_pCurrentWorksheet->mUpdateUsedRange();
}

INT4 mCountCurrentMarkedVariables() {
    return g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mCountMarkedVariables() : 0;
}

INT2 mGetCurrentSaveForm() {
    const CmWorksheet* current = currentOrAssert();
    return current != nullptr ? current->mGetSaveForm() : 0;
}

void mSetCurrentSaveForm(INT2 form) {
    if (CmWorksheet* current = currentOrAssert())
        current->mSetSaveForm(form);
}
