#include "worksheet/engine_names.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "base/resource_text.h"
#include "host/resource/strings.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "worksheet/access.h"
#include "worksheet/cell_store_sizing.h"
#include "worksheet/change_notices.h"
#include "worksheet/var_name_syntax.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr INT4 kNameField = 32;
constexpr INT4 kShortName = 8;
constexpr INT4 kLongName = 31;
constexpr INT4 kLocalMacroLevel = 1;
constexpr INT4 kMaxConfirmTitle = 13;

void namesInternalError(const char* label) {
    mPutInternalError("BOOK    ", label);
}

const CmVariable* findVariable(INT4 kind, INT4 number) {
    return g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mFindVariable(number, kind) : nullptr;
}

std::string identifier(INT4 kind, INT4 number) {
    const char letter = kind == CONSTANT_VARIABLE ? mGetKonstantAbbr()
                        : kind == MATRIX_VARIABLE ? mGetMatrixAbbr()
                                                  : mGetColumnAbbr();
    return letter + std::to_string(number);
}

// Copies `text` into `field` of `length` characters, blank-padded.
void nameToField(const std::string& text, char* field, INT4 length) {
    if (field == nullptr || length <= 0)
        return;
    const size_t n = std::min(text.size(), static_cast<size_t>(length));
    std::memcpy(field, text.data(), n);
    std::memset(field + n, ' ', static_cast<size_t>(length) - n);
}

std::string trimmedRight(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// `text` with ^0, ^1, ^2 replaced by the inserts.
std::string withInserts(const std::string& text, const std::string inserts[3]) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '2') {
            out += inserts[text[i + 1] - '0'];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string namesMessageText(unsigned id) {
    std::string text;
    host::loadString(id, text);
    return text;
}

} // namespace

INT4 mGetVarName(INT4 kind, INT4 number, INT4 labelFlags, char* field, INT4 length) {
    std::string name;
    if (const CmVariable* variable = findVariable(kind, number)) {
        if (!((labelFlags & NAME_HIDE_TEMP) && variable->mIsTemporary()))
            name = variable->mGetName(false).str();
    }
    nameToField(name, field, length);
    return static_cast<INT4>(name.size());
}

CmString mGetVarNameString(INT4 kind, INT4 number, bool force) {
    const CmVariable* variable = findVariable(kind, number);
    return variable != nullptr ? variable->mGetName(force) : CmString();
}

void mFormatVarName(INT4 kind, INT4 number, INT4 flags, char* field, INT4 fieldSize, INT4& length) {
    length = 0;
    const bool longForm = (flags & VARNAME_LONG) != 0;
    if (fieldSize < (longForm ? kNameField : kShortName + 1)) {
        namesInternalError("129300");
        return;
    }
    std::string text = trimmedRight(mGetVarNameString(kind, number, false).str());
    if ((flags & VARNAME_FORCE_ID) || (text.empty() && !(flags & VARNAME_ALLOW_EMPTY)))
        text = identifier(kind, number);
    const INT4 width = longForm ? kLongName : kShortName;
    if (static_cast<INT4>(text.size()) > width)
        text.resize(static_cast<size_t>(width));
    if (flags & VARNAME_RIGHT) {
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
        length = width;
    } else {
        length = static_cast<INT4>(text.size());
    }
    nameToField(text, field, fieldSize);
}

INT4 mGetVarNameField(INT4 kind, INT4 number, char* field, INT4 width, INT4 form, INT4 justification,
                      INT4& length) {
    length = 0;
    if (kind < 1 || kind > 4)
        return namesInternalError("071300"), 0;
    if (form < 0 || form > 2)
        return namesInternalError("071400"), 0;
    if (justification < -1 || justification > 1)
        return namesInternalError("071500"), 0;
    if (kind == 1 && justification != -1)
        return namesInternalError("071600"), 0;
    std::string text;
    if (kind == 1) {
        text = std::to_string(number);
        text.resize(std::max<size_t>(text.size(), 9), ' ');
    } else {
        INT4 flags = form == 0 ? VARNAME_FORCE_ID : form == 2 ? VARNAME_ALLOW_EMPTY : 0;
        flags |= justification == 1 ? VARNAME_RIGHT : justification == 0 ? VARNAME_LEFT : 0;
        if (width >= kLongName)
            flags |= VARNAME_LONG;
        char formatted[kNameField];
        INT4 used = 0;
        mFormatVarName(kind, number, flags, formatted, kNameField, used);
        const INT4 shown = (flags & VARNAME_LONG) ? kLongName : kShortName;
        text.assign(formatted, static_cast<size_t>(shown));
        if (justification == 1 && width < kShortName)
            text.erase(0, static_cast<size_t>(kShortName - width));
        else
            text.resize(static_cast<size_t>(std::max(used, 0)));
    }
    if (static_cast<INT4>(text.size()) > width)
        text.resize(static_cast<size_t>(std::max(width, 0)));
    nameToField(text, field, width);
    length = static_cast<INT4>(text.size());
    return length;
}

std::string mColumnNameField(INT4 column, INT4 justification) {
    std::string field(static_cast<size_t>(kShortName), ' ');
    INT4 length = 0;
    mGetVarNameField(COLUMN_VARIABLE, column, field.data(), kShortName, 1, justification, length);
    return field;
}

INT4 mGetVarNameText(INT4 kind, INT4 number, INT4 flags, char* buffer, INT4 size) {
    if (buffer == nullptr || size < 1)
        return 0;
    const INT4 form = (flags & 8) ? 0 : (flags & 4) ? 2 : 1;
    const INT4 justification = (flags & 2) ? 1 : (flags & 1) ? 0 : -1;
    std::string field(static_cast<size_t>(size - 1), ' ');
    INT4 length = 0;
    mGetVarNameField(kind, number, field.data(), size - 1, form, justification, length);
    std::memcpy(buffer, field.data(), field.size());
    buffer[size - 1] = '\0';
    return std::min(size - 1, static_cast<INT4>(trimmedRight(field).size()));
}

void mFindVarByName(const char* name, INT4 length, INT4& kind, INT4& number) {
    kind = number = 0;
    if (length > kNameField) {
        namesInternalError("135000");
        return;
    }
    if (g_pCurrentWorksheet == nullptr || name == nullptr || length < 0)
        return;
    const std::string wanted = trimmedRight(std::string(name, static_cast<size_t>(length)));
    // Every variable that exists, not only those in the used range: a name given to an empty
    // column (NAME C11 'Height' on a new worksheet) belongs to it too.
    for (INT4 k : {COLUMN_VARIABLE, CONSTANT_VARIABLE, MATRIX_VARIABLE}) {
        const INT4 slots = g_pCurrentWorksheet->mGetSlotCount(k);
        for (INT4 n = 1; n <= slots; ++n) {
            const CmVariable* variable = g_pCurrentWorksheet->mFindVariable(n, k);
            if (variable == nullptr)
                continue;
            const CmString found = variable->mGetName(true);
            if (!found.IsEmpty() && mStrCompareIgnore(found.c_str(), wanted.c_str()) == 0) {
                kind = k;
                number = n;
                return;
            }
        }
    }
}

void mSetVarNameFromText(INT4 kind, INT4 number, const char* text, INT4 length, INT4 flags) {
    if (g_pCurrentWorksheet == nullptr || text == nullptr)
        return;
    const std::string name =
        trimmedRight(std::string(text, static_cast<size_t>(std::clamp(length, 0, kNameField))));
    if (flags & 1) {
        CmVariable* variable = g_pCurrentWorksheet->mGetVariable(number, kind);
        if (variable == nullptr)
            return;
        variable->mSetNameUnchecked(CmString(name));
        if (flags & 2)
            variable->mSetMacroName(true);
        return;
    }
    mSetVarLabel(kind, number, name.c_str(), 1, 1);
}

void mValidateVarNameText(INT4 kind, INT4 number, const char* text, INT4 length, INT4 flags) {
    const std::string name =
        text != nullptr ? std::string(text, static_cast<size_t>(std::max(length, 0))) : "";
    if (name.size() >= 2 && name[0] == ' ' && name[1] != ' ') {
        mQueueMessage(MSG_BLANKS_IN_QUOTES, ERROR_MSG);
        return;
    }
    if (!name.empty() && name[0] == '*') {
        mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
        return;
    }
    if (name.find('#') != std::string::npos) {
        mQueueMessage(MSG_INVALID_NAME, ERROR_MSG);
        return;
    }
    mSetVarNameFromText(kind, number, name.c_str(), static_cast<INT4>(name.size()), flags);
}

void mSetVarNameText(INT4 kind, INT4 number, const char* text, INT4 length) {
    const INT4 errors = mGetErrorCount();
    mValidateVarNameText(kind, number, text, length, 0);
    if (mGetErrorCount() == errors)
        mNoteVarChanged(kind, number);
}

void mClearVarName(INT4 kind, INT4 number, bool noNotice) {
    if (g_pCurrentWorksheet == nullptr)
        return;
    if (CmVariable* variable = g_pCurrentWorksheet->mFindVariable(number, kind))
        variable->mSetNameUnchecked(CmString());
    if (!noNotice)
        mNoteVarChanged(kind, number);
}

INT4 mValidateNewVarName(INT4 kind, INT4 number, const char* name) {
    if (mCheckVarNameSyntax(name) == 0)
        return 0;
    INT4 holderKind = 0;
    INT4 holderNumber = 0;
    if (mIsLabelUsed(name, &holderKind, &holderNumber) == 0 || (holderKind == kind && holderNumber == number))
        return 1;
    const unsigned kindText = holderKind == CONSTANT_VARIABLE ? STR_WORD_CONSTANT
                              : holderKind == MATRIX_VARIABLE ? STR_WORD_MATRIX
                                                              : STR_WORD_COLUMN;
    const std::string inserts[3] = {name, namesMessageText(kindText), std::to_string(holderNumber)};
    const std::string text = withInserts(namesMessageText(MSG_NAME_ALREADY_USED_QUOTED), inserts);
    mMessageBox(text.c_str(), nullptr, host::MB_OK | host::MB_ICONEXCLAMATION);
    return 0;
}

namespace {
// The change marks of the variable and its worksheet, then `listed`, the notice of what the
// project manager lists for it.
void noteVarChanged(INT4 kind, INT4 number, CmChangeKind listed) {
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (worksheet == nullptr)
        return;
    CmVariable* variable = worksheet->mFindVariable(number, kind);
    // The variables of a running local macro are its own business.
    if (variable != nullptr && g_iMacroLevel == kLocalMacroLevel && variable->mIsTemporary())
        return;
    if (variable != nullptr) {
        mMarkVariableChanged(variable->cmVarId);
        variable->mSetChanged(true);
    }
    if (kind >= CONSTANT_VARIABLE && kind <= MATRIX_VARIABLE) {
        worksheet->mSetChanged(true);
        mMarkCurrentModified(1);
    }
    if (kind == COLUMN_VARIABLE)
        mSendChangeNotice({.kind = CmChangeKind::ColumnData,
                           .worksheet = worksheet,
                           .variableKind = kind,
                           .number = number});
    mSendChangeNotice({.kind = listed, .worksheet = worksheet, .variableKind = kind, .number = number});
}
} // namespace

void mNoteVarChanged(INT4 kind, INT4 number) {
    noteVarChanged(kind, number, CmChangeKind::Folders);
}

bool mIsVarChangeNoticed(INT4 kind, INT4 number) {
    const CmVariable* variable =
        g_pCurrentWorksheet != nullptr ? g_pCurrentWorksheet->mFindVariable(number, kind) : nullptr;
    return variable != nullptr && !(g_iMacroLevel == kLocalMacroLevel && variable->mIsTemporary());
}

void mNoteConstantValueChanged(INT4 number) {
    noteVarChanged(CONSTANT_VARIABLE, number, CmChangeKind::ConstantValue);
}

void mMarkWorksheetModified() {
    mMarkCurrentModified(1);
}

void mMarkWorksheetUnmodified() {
    mMarkCurrentModified(0);
}

INT4 mConfirmNewWorksheet(const char* title, INT4 length, INT4& answer) {
    answer = 0;
    if (length > kMaxConfirmTitle || (title == nullptr && length > 0)) {
        namesInternalError("292400");
        return answer;
    }
    if (mGetWorkBook().mFitsInMemory(int64_t{mGetMinWorksheetCells()} * 16)) {
        answer = 1;
        return answer;
    }
    mLineReset();
    mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_COMMAND_CANCELED));
    mLineEndAsError();
    return answer;
}
