#include "worksheet/worksheet.h"

#include "base/assert.h"
#include "host/resource/strings.h"
#include "host/sys/paths.h"
#include "messages/message_ids.h"
#include "services/pref_column_width.h"
#include "worksheet/change_notices.h"
#include "worksheet/display_format.h"
#include "worksheet/engine_words.h"
#include "worksheet/variable.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// Set while a title change runs; a change asked for meanwhile does nothing.
bool s_settingTitle = false;

CmDataWindowSettings s_newWindowSettings;

CmString defaultFileName() {
    std::string text;
    host::loadString(STR_DEFAULT_FILE_NAME, text);
    return CmString(text);
}

CmString cutTo(const CmString& text, INT4 length) {
    return text.GetLength() > length ? text.Left(length) : text;
}

} // namespace

const CmDataWindowSettings& mGetNewDataWindowSettings() {
    return s_newWindowSettings;
}

void mSetNewDataWindowSettings(const CmDataWindowSettings& settings) {
    s_newWindowSettings = settings;
}

void mResetNewDataWindowSettings() {
    s_newWindowSettings = CmDataWindowSettings{};
}

// ---- construction ----

CmWorksheet::CmWorksheet() {
    mReset();
}

CmWorksheet::CmWorksheet(OwnerId owner) : CmWorksheet() {
    hOwner = owner;
}

CmWorksheet::CmWorksheet(OwnerId owner, const CmString& fileName) : CmWorksheet() {
    hOwner = owner;
    sFileName = cutTo(fileName, kMaxWorksheetText);
}

CmWorksheet::CmWorksheet(const CmWorksheet& source) : CmWorksheet() {
    // The owner comes first, so that the copied variables are bound to this worksheet.
    hOwner = source.hOwner;
    mCopyFrom(source);
    pView = source.pView;
    bStoreReload = source.bStoreReload;
    i4LastFormattedColumn = source.i4LastFormattedColumn;
    bModifiedByCommand = source.bModifiedByCommand;
    bMovingIn = source.bMovingIn;
    sFileName = source.sFileName;
    sTitle = source.sTitle;
    bChanged = source.bChanged;
    bSavedToFile = source.bSavedToFile;
    bUntouched = source.bUntouched;
    bDataWindowNote = source.bDataWindowNote;
    tFileTime = 0;
}

CmWorksheet::~CmWorksheet() {
    mForgetWorksheet(this);
    mForgetPendingMoveOut(this);
    // The variables leave before the name manager they are registered in.
    deleteObjects(vColumns);
    deleteObjects(vConstants);
    deleteObjects(vMatrices);
    lScratchColumns.clear();
    lScratchConstants.clear();
    lScratchMatrices.clear();
}

void CmWorksheet::mReset() {
    pView = nullptr;
    bStoreReload = bKeptOpen = false;
    pClipboard = std::make_unique<CmWorksheetClipboard>();
    i4LastFormattedColumn = 0;
    hOwner = 0;
    sFileName = defaultFileName();
    sTitle.Empty();
    bUntouched = true;
    bModifiedByCommand = bMovingIn = false;
    i4LongestLength = -1;
    publishLongest(-1);
    bLongestStale = true;
    resetUsedRanges();
    clearMarks();
    sCreator.Empty();
    sDates.Empty();
    sComments.Empty();
    i2SaveForm = 1;
    bChanged = bSavedToFile = false;
    bDataWindowNote = false;
    mResetWindowSettings();
}

void CmWorksheet::mResetWindowSettings() {
    cmWindowSettings = s_newWindowSettings;
    cmWindowSettings.dStandardWidth = mGetPrefColumnWidth();
}

void CmWorksheet::mCopyFrom(const CmWorksheet& source) {
    if (&source == this)
        return;
    mDeleteAllVariables();
    i4LongestLength = source.i4LongestLength;
    publishLongest(source.i4PublishedLongest);
    bLongestStale = source.bLongestStale;
    usedRanges_ = source.usedRanges_;
    abColumnMarks = source.abColumnMarks;
    abMatrixMarks = source.abMatrixMarks;
    abConstantMarks = source.abConstantMarks;
    bAnyMark = source.bAnyMark;
    copySlots(source.vColumns, vColumns, COLUMN_VARIABLE);
    copySlots(source.vConstants, vConstants, CONSTANT_VARIABLE);
    copySlots(source.vMatrices, vMatrices, MATRIX_VARIABLE);
    const auto copyList = [this](const auto& from, auto& to, INT4 kind) {
        to.clear();
        for (const auto& variable : from) {
            std::unique_ptr<CmVariable> copy = newVariable(kind, 0, hOwner);
            variable->mCopyTo(*copy, false);
            to.push_back(std::move(copy));
        }
    };
    copyList(source.lScratchColumns, lScratchColumns, COLUMN_VARIABLE);
    copyList(source.lScratchConstants, lScratchConstants, CONSTANT_VARIABLE);
    copyList(source.lScratchMatrices, lScratchMatrices, MATRIX_VARIABLE);
    sCreator = source.sCreator;
    sDates = source.sDates;
    sComments = source.sComments;
    i2SaveForm = 1;
    cmDesign = source.cmDesign;
    cmWindowSettings = source.cmWindowSettings;
}

void CmWorksheet::copySlots(const Slots& from, Slots& to, INT4 kind) {
    to.resize(std::max(to.size(), from.size()));
    for (size_t i = 0; i < from.size(); ++i) {
        if (!from[i])
            continue;
        const INT4 number = static_cast<INT4>(i) + 1;
        std::unique_ptr<CmVariable> copy = newVariable(kind, number, hOwner);
        copy->cmVarId.mSetAttached(true);
        from[i]->mCopyTo(*copy, false);
        // A worksheet that is not yet in the set of open worksheets (a copy being made) keeps
        // the copied names in its own index.
        const CmString name = copy->mGetName(true);
        if (!name.IsEmpty() && mFindWorksheet(hOwner) != this)
            cmLabelMgr.mAddName(name, copy->cmVarId);
        to[i] = std::move(copy);
    }
}

// ---- variables ----

CmWorksheet::Slots* CmWorksheet::slotsOf(INT4 kind) {
    switch (kind) {
    case COLUMN_VARIABLE:
        return &vColumns;
    case CONSTANT_VARIABLE:
        return &vConstants;
    case MATRIX_VARIABLE:
        return &vMatrices;
    default:
        return nullptr;
    }
}

const CmWorksheet::Slots* CmWorksheet::slotsOf(INT4 kind) const {
    return const_cast<CmWorksheet*>(this)->slotsOf(kind);
}

size_t CmWorksheet::rangeIndex(INT4 kind) {
    return kind == CONSTANT_VARIABLE ? 0 : kind == MATRIX_VARIABLE ? 2 : 1;
}

std::unique_ptr<CmVariable> CmWorksheet::newVariable(INT4 kind, INT4 number, OwnerId owner) {
    switch (kind) {
    case CONSTANT_VARIABLE:
        return std::make_unique<CmConstantVariable>(number, owner);
    case MATRIX_VARIABLE:
        return std::make_unique<CmMatrixVariable>(number, owner);
    default:
        return std::make_unique<CmColumnVariable>(number, owner);
    }
}

void CmWorksheet::widenUsedRange(INT4 kind, INT4 number) {
    CmUsedRange& range = rangeOf(kind);
    range.first = range.firstSaved = std::min({range.first, range.firstSaved, number});
    range.last = range.lastSaved = std::max({range.last, range.lastSaved, number});
}

CmVariable* CmWorksheet::mGetVariable(INT4 number, INT4 kind) {
    Slots* slots = slotsOf(kind);
    if (slots == nullptr || number < 1)
        return nullptr;
    if (static_cast<size_t>(number) > slots->size())
        slots->resize(static_cast<size_t>(number) + (kind == COLUMN_VARIABLE ? 21 : 0));
    auto& slot = (*slots)[static_cast<size_t>(number) - 1];
    if (!slot) {
        slot = newVariable(kind, number, hOwner);
        slot->cmVarId.mSetAttached(true);
    }
    if (slot->mIsInUse())
        widenUsedRange(kind, number);
    return slot.get();
}

void CmWorksheet::mSetVariable(INT4 number, CmVariable* variable, INT4 kind) {
    Slots* slots = slotsOf(kind);
    if (slots == nullptr || number < 1) {
        delete variable;
        return;
    }
    mGrowVariables(number, kind);
    auto& slot = (*slots)[static_cast<size_t>(number) - 1];
    if (variable == nullptr) {
        // The caller keeps what was there.
        (void)slot.release();
        return;
    }
    if (slot.get() == variable)
        return;
    slot.reset(variable);
    // The name index follows the variable to its new number (or learns it when the variable
    // comes from elsewhere); the old slot may be empty by now, so the index is updated here.
    const CmString name = variable->mGetName(true);
    if (!name.IsEmpty()) {
        if (variable->cmVarId.mGetOwner() == hOwner && variable->cmVarId.mIsValid())
            cmLabelMgr.mSetEntryNumber(name, variable->cmVarId, number);
        else
            cmLabelMgr.mAddName(name, CmVariableId(hOwner, number, kind));
    }
    variable->cmVarId.mSetAttached(true);
    variable->cmVarId.mSet(hOwner, number, kind, false);
    if (variable->mIsInUse())
        widenUsedRange(kind, number);
}

std::unique_ptr<CmVariable> CmWorksheet::mTakeVariable(INT4 kind, INT4 number) {
    Slots* slots = slotsOf(kind);
    if (slots == nullptr || number < 1 || static_cast<size_t>(number) > slots->size())
        return nullptr;
    return std::move((*slots)[static_cast<size_t>(number) - 1]);
}

void CmWorksheet::mDeleteVariable(INT4 kind, INT4 number) {
    // Deleting the object drops its block from the store's view; compaction reclaims the cells.
    mTakeVariable(kind, number).reset();
}

bool CmWorksheet::mHasVarSlot(INT4 kind, INT4 number) const {
    const Slots* slots = slotsOf(kind);
    return slots != nullptr && number >= 1 && static_cast<size_t>(number) <= slots->size();
}

void CmWorksheet::mGrowVariables(INT4 number, INT4 kind) {
    Slots* slots = slotsOf(kind);
    if (slots != nullptr && number > 0 && static_cast<size_t>(number) > slots->size())
        slots->resize(static_cast<size_t>(number));
}

INT4 CmWorksheet::mGetSlotCount(INT4 kind) const {
    const Slots* slots = slotsOf(kind);
    return slots != nullptr ? static_cast<INT4>(slots->size()) : 0;
}

void CmWorksheet::deleteObjects(Slots& slots) {
    // Each object leaves its slot before it is destroyed, so that lookups made meanwhile never
    // reach it.
    for (auto& slot : slots) {
        std::unique_ptr<CmVariable> variable = std::move(slot);
        variable.reset();
    }
}

void CmWorksheet::mDeleteAllVariables() {
    deleteObjects(vColumns);
    deleteObjects(vConstants);
    deleteObjects(vMatrices);
    resetUsedRanges();
    i4LongestLength = -1;
    publishLongest(-1);
    bLongestStale = true;
    sCreator.Empty();
    sDates.Empty();
    sComments.Empty();
    lScratchColumns.clear();
    lScratchConstants.clear();
    lScratchMatrices.clear();
    bSavedToFile = false;
    bChanged = true;
    bStoreReload = true;
}

void CmWorksheet::resetUsedRanges() {
    usedRanges_.fill(CmUsedRange{});
}

INT4 CmWorksheet::countInUse(INT4 kind) const {
    const CmUsedRange& range = mGetUsedRange(kind);
    INT4 count = 0;
    for (INT4 n = std::max(range.first, 1); n <= range.last; ++n) {
        const CmVariable* variable = mFindVariable(n, kind);
        count += variable != nullptr && variable->mIsInUse() ? 1 : 0;
    }
    return count;
}

INT4 CmWorksheet::lastInRange(INT4 kind) const {
    const CmUsedRange& range = mGetUsedRange(kind);
    INT4 last = 0;
    for (INT4 n = std::max(range.first, 1); n <= range.last; ++n) {
        const CmVariable* variable = mFindVariable(n, kind);
        if (variable != nullptr && variable->mIsInUse())
            last = n;
    }
    return last;
}

INT4 CmWorksheet::mGetLastInUse(INT4 kind) const {
    if (slotsOf(kind) == nullptr)
        return 0;
    for (INT4 n = mGetUsedRange(kind).lastSaved; n >= 1; --n) {
        const CmVariable* variable = mFindVariable(n, kind);
        if (variable != nullptr && variable->mIsInUse())
            return n;
    }
    return 0;
}

bool CmWorksheet::mHasData() const {
    const CmUsedRange& range = mGetUsedRange(COLUMN_VARIABLE);
    for (INT4 n = std::max(range.first, 1); n <= range.last; ++n) {
        const CmVariable* variable = mFindVariable(n, COLUMN_VARIABLE);
        if (variable != nullptr && !variable->cmVarData.mIsEmpty())
            return true;
    }
    return false;
}

bool CmWorksheet::mIsEmpty() const {
    return mCountColumnsInUse() == 0 && mCountConstantsInUse() == 0 && mCountMatricesInUse() == 0;
}

INT4 CmWorksheet::mCountMarkedVariables() const {
    INT4 count = 0;
    for (const Slots* slots : {&vColumns, &vConstants, &vMatrices}) {
        for (const auto& variable : *slots)
            count += variable && variable->mGetEngineInUse() ? 1 : 0;
    }
    return count;
}

void CmWorksheet::mCollectColumns(const std::vector<CmVariable*>& list, std::vector<CmVariable*>& out,
                                  INT4& skipped) {
    skipped = 0;
    out.clear();
    if (!list.empty()) {
        out = list;
        return;
    }
    const CmUsedRange& range = mGetUsedRange(COLUMN_VARIABLE);
    for (INT4 n = std::max(range.first, 1); n <= range.last; ++n) {
        CmVariable* variable = mFindVariable(n, COLUMN_VARIABLE);
        if (variable != nullptr && variable->mIsInUse())
            out.push_back(variable);
    }
}

void CmWorksheet::mCollectColumnsOfLength(INT4 length, const std::vector<CmVariable*>& list,
                                          std::vector<CmVariable*>& out, INT4& skipped) {
    std::vector<CmVariable*> all;
    mCollectColumns(list, all, skipped);
    out.clear();
    for (CmVariable* variable : all) {
        if (variable->cmVarData.mGetRowCt() == length)
            out.push_back(variable);
        else
            ++skipped;
    }
}

INT4 CmWorksheet::mGetDataSize() const {
    int64_t bytes = 0;
    for (const Slots* slots : {&vColumns, &vConstants, &vMatrices}) {
        for (const auto& variable : *slots) {
            if (!variable || !variable->mIsInUse())
                continue;
            const CmVariableData& data = variable->cmVarData;
            const int64_t cols = variable->cmVarId.mGeteVariable() == MATRIX_VARIABLE ? data.mGetColCt() : 1;
            const INT4 width = data.mGetTextWidth();
            bytes += cols * data.mGetRowCt() * (data.mHasText() && width > 7 ? width : 8) + 500;
        }
    }
    return static_cast<INT4>(std::min<int64_t>(bytes, std::numeric_limits<INT4>::max()));
}

void CmWorksheet::mGetFolder(CmString& folder) const {
    const std::string& name = sFileName.str();
    const size_t slash = name.find_last_of("/\\");
    const bool hasDrive = name.size() >= 2 && name[1] == ':';
    if (slash != std::string::npos && (hasDrive || name[0] == '/')) {
        folder = CmString(name.substr(0, slash + 1));
        return;
    }
    folder = CmString(host::currentFolder());
}

// ---- attribute queries ----

const CmVariable& CmWorksheet::queryVariable(INT4 kind, INT4 n) const {
    const CmVariable* variable = mFindVariable(n, kind);
    return variable != nullptr ? *variable : mGetDefaultVariable();
}

INT4 CmWorksheet::mGetVarWidth(INT4 kind, INT4 n) const {
    return queryVariable(kind, n).mGetFormat()->mGetWidth();
}

double CmWorksheet::mGetVarRealWidth(INT4 kind, INT4 n) const {
    return queryVariable(kind, n).mGetFormat()->mGetRealWidth();
}

bool CmWorksheet::mGetVarAutoWidth(INT4 kind, INT4 n) const {
    return queryVariable(kind, n).mGetFormat()->mGetAutoWidth();
}

bool CmWorksheet::mGetVarAutoFormat(INT4 kind, INT4 n) const {
    return queryVariable(kind, n).mGetFormat()->mGetAutoFormat();
}

INT4 CmWorksheet::mGetVarFormatClass(INT4 kind, INT4 n) const {
    return queryVariable(kind, n).mGetFormatClass();
}

INT4 CmWorksheet::mGetVarDecimals(INT4 kind, INT4 n) const {
    return queryVariable(kind, n).mGetFormat()->mGetDecimals();
}

INT4 CmWorksheet::mGetVarDigits(INT4 kind, INT4 n) const {
    return queryVariable(kind, n).mGetFormat()->mGetDigits();
}

void CmWorksheet::mGetVarPattern(INT4 kind, INT4 n, UINT4 pattern[3]) const {
    queryVariable(kind, n).mGetFormat()->mGetPattern(pattern);
}

void CmWorksheet::mSetVarPattern(INT4 kind, INT4 n, const UINT4 pattern[3]) {
    if (CmVariable* variable = mGetVariable(n, kind))
        variable->mGetFormat()->mSetPattern(pattern);
}

void CmWorksheet::mSetVarWidth(INT4 kind, INT4 n, INT4 width) {
    CmVariable* variable = mGetVariable(n, kind);
    if (variable == nullptr)
        return;
    if (width != variable->mGetFormat()->mGetWidth()) {
        if (CmWorksheet* current = mGetCurrentWorksheet())
            current->mSetChanged(true);
    }
    variable->mGetFormat()->mSetWidth(width);
}

void CmWorksheet::mSetVarRealWidth(INT4 kind, INT4 n, double width) {
    CmVariable* variable = mGetVariable(n, kind);
    if (variable == nullptr)
        return;
    variable->mGetFormat()->mSetRealWidth(width);
    variable->mGetFormat()->mSetWidth(static_cast<INT4>(width));
}

void CmWorksheet::mSetVarFlagA(INT4 kind, INT4 n, bool flag) {
    CmVariable* variable = mGetVariable(n, kind);
    if (variable == nullptr)
        return;
    if (flag != variable->mGetFormat()->mGetFlagA()) {
        if (CmWorksheet* current = mGetCurrentWorksheet())
            current->mSetChanged(true);
    }
    variable->mGetFormat()->mSetFlagA(flag);
}

void CmWorksheet::mSetVarAutoWidth(INT4 kind, INT4 n, bool flag) {
    CmVariable* variable = mGetVariable(n, kind);
    if (variable == nullptr)
        return;
    if (flag != variable->mGetFormat()->mGetAutoWidth()) {
        if (CmWorksheet* current = mGetCurrentWorksheet())
            current->mSetChanged(true);
    }
    variable->mGetFormat()->mSetAutoWidth(flag);
}

void CmWorksheet::mSetVarFlagB(INT4 kind, INT4 n, bool flag) {
    if (CmVariable* variable = mGetVariable(n, kind))
        variable->mGetFormat()->mSetFlagB(flag);
}

void CmWorksheet::mSetVarFormatClass(INT4 kind, INT4 n, INT4 displayClass) {
    CmVariable* variable = mGetVariable(n, kind);
    if (variable == nullptr)
        return;
    if (displayClass != variable->mGetFormatClass())
        variable->mSetWorksheetChanged(true);
    variable->mSetFormatKind(displayClass);
}

bool CmWorksheet::mGetVarEngineFlag(INT4 kind, INT4 n) const {
    return queryVariable(kind, n).mGetEngineFlag();
}

bool CmWorksheet::mGetVarAvailable(INT4 kind, INT4 n) const {
    return queryVariable(kind, n).mGetAvailable();
}

bool CmWorksheet::mHasVarName(INT4 kind, INT4 n) const {
    return !queryVariable(kind, n).mGetName(true).IsEmpty();
}

void CmWorksheet::mSetVarChanged(INT4 kind, INT4 n, bool flag) {
    if (CmVariable* variable = mGetVariable(n, kind))
        variable->mSetChanged(flag);
}

bool CmWorksheet::mSetVarLabel(INT4 kind, INT4 n, const CmString& text, bool makeUnique, bool showMessages) {
    CmVariable* variable = mGetVariable(n, kind);
    if (variable == nullptr)
        return false;
    const bool accepted = variable->mSetLabel(text, false, makeUnique, false, showMessages);
    variable->mSetMacroName(false);
    return accepted;
}

bool CmWorksheet::mIsVarNameAcceptable(INT4 kind, INT4 n, const CmString& text, bool makeUnique,
                                       bool showMessages) const {
    return queryVariable(kind, n).mIsNameAcceptable(text, makeUnique, showMessages);
}

INT4 CmWorksheet::mGetVarRowCt(INT4 kind, INT4 n) const {
    const CmVariable* variable = mFindVariable(n, kind);
    return variable != nullptr ? variable->cmVarData.mGetRowCt() : 0;
}

CmString CmWorksheet::mGetVarDescription(INT4 kind, INT4 n) const {
    return queryVariable(kind, n).mGetDescription();
}

INT4 CmWorksheet::mGetVarCellText(INT4 kind, INT4 n, INT4 row, std::string& text) const {
    text.clear();
    const CmVariable* variable = mFindVariable(n, kind);
    if (variable == nullptr || row < 1 || row > variable->cmVarData.mGetRowCt())
        return 0;
    text = variable->mCellText(row);
    return static_cast<INT4>(text.size());
}

CmString CmWorksheet::mGetVarName(INT4 kind, INT4 n, bool force) const {
    return queryVariable(kind, n).mGetName(force);
}

bool CmWorksheet::mIsVarEmpty(INT4 kind, INT4 n) const {
    const CmVariable* variable = mFindVariable(n, kind);
    return variable == nullptr || variable->cmVarData.mIsEmpty();
}

bool CmWorksheet::mIsVarInUse(INT4 kind, INT4 n) const {
    const CmVariable* variable = mFindVariable(n, kind);
    return variable != nullptr && variable->mIsInUse();
}

bool CmWorksheet::mIsVarTemporary(INT4 kind, INT4 n) const {
    return queryVariable(kind, n).mIsTemporary();
}

bool CmWorksheet::mIsVarMacroNamed(INT4 kind, INT4 n) const {
    return queryVariable(kind, n).mIsMacroName();
}

bool CmWorksheet::mIsVarHidden(INT4 kind, INT4 n) const {
    if (n < 1) {
        mAssert("i4VarId > 0", __FILE__, __LINE__);
        return false;
    }
    const CmVariable* variable = mFindVariable(n, kind);
    return variable != nullptr && variable->mIsHidden();
}

void CmWorksheet::mSetVarHidden(INT4 kind, INT4 n, bool hidden) {
    if (CmVariable* variable = mGetVariable(n, kind))
        variable->mSetHidden(hidden);
}

namespace {
// The display class that decides the alignment, or -1 for an unformatted variable without data.
INT4 alignmentClass(const CmVariable* variable) {
    if (variable == nullptr)
        return -1;
    if (variable->cmVarData.mIsEmpty() && variable->mGetFormat()->mGetAutoFormat())
        return -1;
    return variable->mGetFormatClass();
}
} // namespace

bool CmWorksheet::mIsVarNumericAligned(INT4 kind, INT4 n) const {
    const INT4 c = alignmentClass(mFindVariable(n, kind));
    return c == CLASS_FIXED || c == CLASS_EXPONENTIAL || c == CLASS_INTEGER;
}

bool CmWorksheet::mIsVarUnformatted(INT4 kind, INT4 n) const {
    return alignmentClass(mFindVariable(n, kind)) == CLASS_TEXT;
}

bool CmWorksheet::mIsVarTextAligned(INT4 kind, INT4 n) const {
    return alignmentClass(mFindVariable(n, kind)) == CLASS_DATETIME;
}

// ---- changed flags, descriptions, file name and title ----

bool CmWorksheet::mSetChanged(bool changed) {
    bChanged = changed;
    if (changed)
        bSavedToFile = false;
    return bChanged;
}

INT4 CmWorksheet::setDescription(CmString& field, const char* text) {
    if (text == nullptr)
        return -1;
    field = CmString(text);
    mSetChanged(true);
    mSendChangeNotice({.kind = CmChangeKind::WorksheetEdited, .worksheet = this});
    if (pView != nullptr)
        pView->mRedrawCell(0, 0);
    return field.GetLength();
}

void CmWorksheet::append(CmString& field, const char* text) {
    if (text != nullptr)
        field += text;
}

void CmWorksheet::mClearDescription() {
    mSetCreator("");
    mSetDates("");
    mSetComments("");
}

bool CmWorksheet::mHasDescription() const {
    return !sCreator.IsEmpty() || !sDates.IsEmpty() || !sComments.IsEmpty();
}

void CmWorksheet::mSetFileName(const char* text) {
    sFileName = cutTo(CmString(text != nullptr ? text : ""), kMaxWorksheetText);
    mSendChangeNotice({.kind = CmChangeKind::WorksheetEdited, .worksheet = this});
}

void CmWorksheet::mSetTitle(const char* title, bool tellGraphs) {
    mSetTitle(CmString(title != nullptr ? title : ""), tellGraphs);
}

void CmWorksheet::mSetTitle(const CmString& title, bool tellGraphs) {
    if (s_settingTitle)
        return;
    s_settingTitle = true;
    const CmString oldTitle = sTitle;
    CmString newTitle = cutTo(title, kMaxWorksheetText);
    const OwnerId holder = mGetWorkBook().mFindByTitle(newTitle.c_str());
    if (holder != 0 && holder != hOwner)
        mGetWorkBook().mAppendTitleNumber(newTitle);
    sTitle = newTitle;
    if (mGetCurrentWorksheet() == this)
        mUpdateCurrentTitle();
    else if (pView != nullptr)
        pView->mSetDocTitle(sTitle.str());
    if (mGetCurrentWorksheet() != this && mFindWorksheet(hOwner) == this)
        mSetFrameCaption(hOwner, sTitle.str());
    if (tellGraphs)
        mSendChangeNotice(
            {.kind = CmChangeKind::GraphsRetitled, .worksheet = this, .previousTitle = &oldTitle});
    mSendChangeNotice({.kind = CmChangeKind::WorksheetRenamed, .worksheet = this});
    s_settingTitle = false;
}

void CmWorksheet::mUpdateCurrentTitle() {
    if (mGetCurrentWorksheet() == this)
        mRenameWorksheet(sFileName.str(), sTitle.str(), 0, 0);
}

// ---- change marks ----

bool* CmWorksheet::markOf(INT4 kind, INT4 number) {
    if (kind == COLUMN_VARIABLE && number >= 1 && number <= kColumnLimit)
        return &abColumnMarks[static_cast<size_t>(number)];
    if (kind == MATRIX_VARIABLE && number >= 1 && number <= kMatrixLimit)
        return &abMatrixMarks[static_cast<size_t>(number)];
    if (kind == CONSTANT_VARIABLE && number >= 1 && number <= kConstantLimit)
        return &abConstantMarks[static_cast<size_t>(number)];
    return nullptr;
}

void CmWorksheet::clearMarks() {
    abColumnMarks.fill(false);
    abMatrixMarks.fill(false);
    abConstantMarks.fill(false);
    bAnyMark = false;
}

void CmWorksheet::mSetChangeMark(INT4 kind, INT4 number) {
    if (bool* mark = markOf(kind, number)) {
        *mark = true;
        bAnyMark = true;
    }
}

void CmWorksheet::mClearChangeMark(INT4 kind, INT4 number) {
    if (bool* mark = markOf(kind, number))
        *mark = false;
}

bool CmWorksheet::mGetChangeMark(INT4 kind, INT4 number) const {
    bool* mark = const_cast<CmWorksheet*>(this)->markOf(kind, number);
    return mark != nullptr && *mark;
}

void CmWorksheet::mNoteColumnDataChanged(INT4 column) {
    if (CmVariable* variable = mFindVariable(column, COLUMN_VARIABLE))
        variable->mSetChanged(true);
    if (!bMovingIn)
        mSendChangeNotice({.kind = CmChangeKind::ColumnData,
                           .worksheet = this,
                           .variableKind = COLUMN_VARIABLE,
                           .number = column});
}

void CmWorksheet::mRaiseLastFormattedColumn(INT4 column) {
    i4LastFormattedColumn = std::max(i4LastFormattedColumn, column);
}

namespace {

FlatFormWriter s_flatWriter = nullptr;
FlatFormReader s_flatReader = nullptr;

} // namespace

void mSetFlatFormHooks(FlatFormWriter writer, FlatFormReader reader) {
    s_flatWriter = writer;
    s_flatReader = reader;
}

INT4 CmWorksheet::mWriteFlat(std::ostream& out, INT4 form) {
    return s_flatWriter != nullptr ? s_flatWriter(*this, out, form) : -1;
}

INT4 CmWorksheet::mReadFlat(std::istream& in) {
    return s_flatReader != nullptr ? s_flatReader(*this, in) : -1;
}
