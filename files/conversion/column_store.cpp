#include "files/conversion/column_store.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "base/missing_value.h"
#include "base/plain_text.h"
#include "base/printf_format.h"
#include "command/runtime_error_stack.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/foreign_read.h"
#include "files/conversion/io_binding.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/time_value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kNameChars = 31;
constexpr size_t kStoredText = 80;
constexpr double kLargest = 1.001E18;

struct Tables {
    std::unordered_map<std::string, UINT4> names, ids;
};

Tables& tables() {
    static Tables t;
    return t;
}

// Numbers of the loading pass waiting to be stored: per descriptor one run of consecutive rows,
// stored at once when the run breaks, grows large or the pass ends.
struct PendingRun {
    INT4 column = 0;
    INT4 firstRow = 0;
    std::vector<double> values;
};

std::vector<PendingRun>& pendingRuns() {
    static std::vector<PendingRun> runs;
    return runs;
}

constexpr size_t kLongestRun = 1 << 16;

bool flushRun(PendingRun& run) {
    const bool ok =
        run.values.empty() ||
        mSetNumericCells(run.column, run.firstRow, static_cast<INT4>(run.values.size()), run.values.data());
    run.values.clear();
    return ok;
}

void queueNumber(UINT4 index, INT4 column, INT4 row, double value) {
    auto& runs = pendingRuns();
    if (index >= runs.size())
        runs.resize(index + 1);
    PendingRun& run = runs[index];
    if (run.column != column || run.values.empty() ||
        row != run.firstRow + static_cast<INT4>(run.values.size()) || run.values.size() >= kLongestRun) {
        flushRun(run);
        run.column = column;
        run.firstRow = row;
    }
    run.values.push_back(value);
}

void trim(std::string& name) {
    const size_t start = name.find_first_not_of(' ');
    name.erase(0, start == std::string::npos ? name.size() : start);
    if (name.size() > kNameChars)
        name.resize(kNameChars);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
}

bool badNameCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '#' || c == '\'' || u < 32 || u == 127;
}

_CINFO* descriptorAt(UINT4 index) {
    _PREVIEWINFO& state = mPreviewInfo();
    if (!state.pCInfo || index >= state.u4Cols || index >= mColumnInfoCount())
        return nullptr;
    return &state.pCInfo[index];
}

bool isMissingNumber(double v) {
    return v == kMissingValue;
}

// A number a numeric column stores as it is: within the worksheet's limits (the missing value
// is beyond them).
bool isPlainNumber(double v) {
    return v < kLargest && v > -kLargest;
}

// What the loading pass changed in one column, for its note: texts a numeric or date/time
// column could not read, numbers beyond the worksheet's limit, texts cut to the text limit.
struct ColumnChanges {
    INT4 unread = 0, unreadRow = 0;
    std::string unreadText;
    INT4 large = 0, largeRow = 0;
    double largeValue = 0;
    INT4 notNumbers = 0, notNumberRow = 0;
    INT4 cut = 0, cutRow = 0;
};

// The column names of the file that were changed (cut to the name's length, or given a number
// where they repeat another), for one note: the count and the first.
struct NameChanges {
    std::unordered_map<std::string, UINT4> used; // upper-case name -> column index
    INT4 count = 0, firstColumn = 0;
    std::string firstName, firstNewName;
};

NameChanges& nameChanges() {
    static NameChanges changes;
    return changes;
}

// Per column of the conversion, the date/time pattern it was given.
struct ShownPattern {
    bool set = false;
    UINT4 packed[3] = {};
};

std::vector<ShownPattern>& shownPatterns() {
    static std::vector<ShownPattern> patterns;
    return patterns;
}

// The width of a packed pattern's text; the current pattern is left as it was.
LONG32 patternWidth(const UINT4 packed[3]) {
    UINT4 current[3];
    g_TimeCls.mPackFormat(current);
    g_TimeCls.mUnpackFormat(packed);
    std::string text;
    LONG32 width = 0;
    bool hasDate = false, hasTime = false;
    g_TimeCls.mGetPatternWidth(text, width, hasDate, hasTime);
    g_TimeCls.mUnpackFormat(current);
    return static_cast<LONG32>(text.size());
}

std::vector<ColumnChanges>& columnChanges() {
    static std::vector<ColumnChanges> changes;
    return changes;
}

ColumnChanges* changesOf(const _CINFO& d) {
    const _PREVIEWINFO& state = mPreviewInfo();
    if (!state.pCInfo || &d < state.pCInfo || &d >= state.pCInfo + mColumnInfoCount())
        return nullptr;
    const auto index = static_cast<size_t>(&d - state.pCInfo);
    auto& all = columnChanges();
    if (index >= all.size())
        all.resize(index + 1);
    return &all[index];
}

// The shortest text that reads back to the number.
std::string shortestText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

bool mIsMissingText(const char* text) {
    std::string t(text ? text : "");
    trim(t);
    if (t.empty() || t == "NA" || t == "*")
        return true;
    const _EFILEOPTIONS& o = mWorkingOpenOptions();
    if (o.szTextMissFrom[0] != '\0' && t == o.szTextMissFrom)
        return true;
    return o.i4NumMissFromKind == 2 && o.uNumMissFrom.szText[0] != '\0' && t == o.uNumMissFrom.szText;
}

void mForgetColumnChanges() {
    columnChanges().clear();
    nameChanges() = NameChanges{};
    shownPatterns().clear();
}

void mNoteColumnChanges() {
    const _PREVIEWINFO& state = mPreviewInfo();
    auto& all = columnChanges();
    for (size_t i = 0; i < all.size() && state.pCInfo && i < mColumnInfoCount(); ++i) {
        const ColumnChanges& c = all[i];
        const _CINFO& d = state.pCInfo[i];
        std::string name = d.szName;
        trim(name);
        const auto number = static_cast<int64_t>(d.i4ColNumber);
        if (c.unread > 0 || c.large > 0 || c.notNumbers > 0) {
            CmString part;
            std::string parts;
            if (c.unread > 0) {
                mFormatMessageText(
                    g_MessageCollector,
                    d.iType == DT_DATETIME ? MSG_PART_TEXTS_NO_DATE : MSG_PART_TEXTS_NO_NUMBER, part,
                    {static_cast<int64_t>(c.unread), c.unreadText, static_cast<int64_t>(c.unreadRow)});
                parts = part.str();
            }
            if (c.large > 0) {
                mFormatMessageText(g_MessageCollector, MSG_PART_NUMBERS_TOO_LARGE, part,
                                   {static_cast<int64_t>(c.large), shortestText(c.largeValue),
                                    static_cast<int64_t>(c.largeRow)});
                parts += (parts.empty() ? "" : " and ") + part.str();
            }
            if (c.notNumbers > 0) {
                mFormatMessageText(
                    g_MessageCollector, MSG_PART_NOT_NUMBERS, part,
                    {static_cast<int64_t>(c.notNumbers), static_cast<int64_t>(c.notNumberRow)});
                parts += (parts.empty() ? "" : " and ") + part.str();
            }
            mWriteMessageArgs(g_MessageCollector, MSG_NOTE_COLUMN_MADE_MISSING, MSG_TO_SESSION, NOTE_MSG,
                              {number, name, parts});
        }
        if (c.cut > 0)
            mWriteMessageArgs(g_MessageCollector, MSG_NOTE_COLUMN_TEXTS_CUT, MSG_TO_SESSION, NOTE_MSG,
                              {number, name, static_cast<int64_t>(c.cut), static_cast<int64_t>(c.cutRow)});
    }
    all.clear();
    NameChanges& names = nameChanges();
    if (names.count > 0)
        mWriteMessageArgs(g_MessageCollector, MSG_NOTE_COLUMN_NAMES_CHANGED, MSG_TO_SESSION, NOTE_MSG,
                          {static_cast<int64_t>(names.count), names.firstName,
                           static_cast<int64_t>(names.firstColumn), names.firstNewName});
    names = NameChanges{};
    shownPatterns().clear();
}

void mMakeFileColumnName(UINT4 index, INT4 columnNumber, const std::string& written, std::string& name) {
    NameChanges& changes = nameChanges();
    std::string unique = name;
    if (!unique.empty()) {
        // A name that repeats one before it (letter case aside) gets the first free number, as
        // R makes names unique (x, x_1, x_2), within the name's length.
        const auto taken = [&](const std::string& candidate) {
            const auto found = changes.used.find(mUpperAscii(candidate));
            return found != changes.used.end() && found->second != index;
        };
        for (INT4 n = 1; taken(unique); ++n) {
            const std::string suffix = "_" + std::to_string(n);
            unique = name.substr(0, std::min(name.size(), kNameChars - suffix.size())) + suffix;
        }
        changes.used[mUpperAscii(unique)] = index;
    }
    // The name as the file wrote it, blanks around it aside.
    const size_t start = written.find_first_not_of(' ');
    const std::string full = start == std::string::npos
                                 ? std::string()
                                 : written.substr(start, written.find_last_not_of(' ') + 1 - start);
    if ((full.size() > kNameChars || unique != name) && changes.count++ == 0) {
        changes.firstColumn = columnNumber;
        changes.firstName = full;
        changes.firstNewName = unique;
    }
    name = unique;
}

void mSetColumnInfo(UINT4 index, TYPE type, const char* name) {
    _CINFO* d = descriptorAt(index);
    if (!d)
        return;
    const INT4 sourceRows = d->i4SourceRows;
    std::memset(d, 0, sizeof *d);
    d->i4SourceRows = sourceRows;
    const INT4 number = mPreviewInfo().i4ColumnOffset + static_cast<INT4>(index) + 1;
    // "C" and the column's number; a number that would not fit leaves "C" alone.
    d->szColId[0] = 'C';
    const auto [end, error] = std::to_chars(d->szColId + 1, d->szColId + sizeof d->szColId - 1, number);
    *(error == std::errc{} ? end : d->szColId + 1) = '\0';
    d->i4ColNumber = number;
    d->iType = type;
    if (name) {
        std::strncpy(d->szName, name, kNameChars);
        d->szName[kNameChars] = '\0';
    }
}

bool mGetColumnInfo(UINT4 index, _CINFO** out) {
    _CINFO* d = descriptorAt(index);
    if (!d)
        return false;
    if (out)
        *out = d;
    return true;
}

bool mColumnInfoCallback(UINT4 index, _CINFO** out) {
    return mGetColumnInfo(index, out);
}

bool mCheckColumnName(std::string& name) {
    trim(name);
    if (!name.empty() && name[0] == '*') {
        const std::string text =
            zul::formatPrintf(CmString(MSG_INVALID_COLUMN_NAME).str(),
                              {static_cast<int64_t>('"'), name, static_cast<int64_t>('"')});
        mMessageBox(text.c_str(), "KESTRIX", host::MB_ICONEXCLAMATION);
        return false;
    }
    for (char c : name) {
        if (badNameCharacter(c)) {
            const std::string text = zul::formatPrintf(CmString(MSG_INVALID_NAME_CHARACTER).str(),
                                                       {static_cast<int64_t>('"'),
                                                        static_cast<int64_t>(static_cast<unsigned char>(c)),
                                                        static_cast<int64_t>('"')});
            mMessageBox(text.c_str(), "KESTRIX", host::MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

void mSanitiseColumnName(std::string& name) {
    trim(name);
    if (!name.empty() && name[0] == '*')
        name[0] = '_';
    for (char& c : name)
        if (badNameCharacter(c))
            c = '_';
    if (name.empty())
        name.assign(kNameChars, ' ');
}

bool mRenameConversionColumn(UINT4 index, const char* newName) {
    _CINFO* d = descriptorAt(index);
    if (!d || !newName)
        return false;
    std::string name(newName);
    if (name.empty()) {
        d->szName[0] = '\0';
        return true;
    }
    if (!mCheckColumnName(name))
        return false;
    const auto quote = static_cast<int64_t>('"');
    auto& names = tables().names;
    const auto found = names.find(mUpperAscii(name));
    if (found != names.end() && found->second != index) {
        const std::string text =
            zul::formatPrintf(CmString(MSG_NAME_USED_FOR_COLUMN).str(),
                              {quote, name, quote, static_cast<int64_t>(found->second + 1)});
        mMessageBox(text.c_str(), "KESTRIX", host::MB_ICONEXCLAMATION);
        return false;
    }
    if (mPreviewInfo().bMerge) {
        INT4 kind = 0, number = 0;
        if (mIsLabelUsed(name.c_str(), &kind, &number)) {
            const int id = kind == 2   ? MSG_NAME_USED_FOR_CONSTANT
                           : kind == 4 ? MSG_NAME_USED_FOR_MATRIX
                                       : MSG_NAME_USED_FOR_COLUMN;
            const std::string text =
                zul::formatPrintf(CmString(id).str(), {quote, name, quote, static_cast<int64_t>(number)});
            mMessageBox(text.c_str(), "KESTRIX", host::MB_ICONEXCLAMATION);
            return false;
        }
    }
    names[mUpperAscii(name)] = index;
    std::strncpy(d->szName, name.c_str(), kNameChars);
    d->szName[kNameChars] = '\0';
    return true;
}

bool mRegisterColumnId(const _CINFO& descriptor, UINT4 index) {
    if (descriptor.szColId[0] == '\0')
        return false;
    return tables().ids.emplace(mUpperAscii(descriptor.szColId), index).second;
}

bool mRegisterColumnName(const char* name, UINT4 index) {
    std::string text(name ? name : "");
    mSanitiseColumnName(text);
    trim(text);
    if (text.empty())
        return true;
    tables().names.emplace(mUpperAscii(text), index);
    return true;
}

void mForgetColumnName(const char* name, UINT4 index) {
    std::string text(name ? name : "");
    trim(text);
    auto& names = tables().names;
    const auto found = names.find(mUpperAscii(text));
    if (found != names.end() && found->second == index)
        names.erase(found);
}

bool mFlushConvertedCells() {
    bool ok = true;
    for (PendingRun& run : pendingRuns())
        ok = flushRun(run) && ok;
    pendingRuns().clear();
    return ok;
}

void mClearColumnTables() {
    tables().names.clear();
    tables().ids.clear();
}

char* mCellToText(const _DATATYPE& cell, char* buffer) {
    std::string text;
    switch (cell.iType) {
    case DT_REAL: {
        char number[64];
        std::snprintf(number, sizeof number, "%-16.9f", cell.u.dValue);
        text = number;
        const char d = mGetInputDecimal();
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        if (text.find(d) != std::string::npos) {
            while (!text.empty() && text.back() == '0')
                text.pop_back();
            if (!text.empty() && text.back() == d)
                text.pop_back();
        }
        break;
    }
    case DT_TEXT:
    case DT_DATETIME_TEXT:
        text.assign(cell.u.szValue, strnlen(cell.u.szValue, kNameChars));
        break;
    case DT_DATETIME: {
        const double v = cell.u.dValue;
        const double whole = static_cast<double>(static_cast<long long>(v));
        if (v == whole)
            g_TimeCls.mUseDatePattern();
        else if (whole != 0)
            g_TimeCls.mRebuildPattern();
        else
            g_TimeCls.mUseTimePattern();
        g_TimeCls.mFormatValue(v, false, text);
        break;
    }
    default:
        return buffer;
    }
    if (text.size() > kNameChars)
        text.resize(kNameChars);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

void mApplyMissingConversion(const _CINFO& d, _DATATYPE& cell) {
    const _EFILEOPTIONS& o = mWorkingOpenOptions();
    if (d.iType == DT_REAL || d.iType == DT_DATETIME) {
        // A text that stands for a missing value ("NA", an empty text) is one, unless the
        // options name that very text.
        if (cell.iType == DT_TEXT && mIsMissingText(cell.u.szValue) &&
            !(o.i4NumMissFromKind == 2 && std::strcmp(cell.u.szValue, o.uNumMissFrom.szText) == 0))
            cell.iType = DT_EMPTY;
        if (cell.iType == DT_EMPTY) {
            if (o.i4NumMissFromKind == 0 && o.i4NumMissToKind == 1) {
                cell.iType = DT_REAL;
                cell.u.dValue = o.dNumMissTo;
            }
        } else if (cell.iType == DT_REAL || cell.iType == DT_DATETIME) {
            if (o.i4NumMissFromKind == 1 && cell.u.dValue == o.uNumMissFrom.dValue) {
                if (o.i4NumMissToKind == 0) {
                    cell.iType = DT_EMPTY;
                } else {
                    cell.iType = DT_REAL;
                    cell.u.dValue = o.dNumMissTo;
                }
            }
        } else if (cell.iType == DT_TEXT) {
            if (o.i4NumMissFromKind == 2 && o.i4NumMissToKind == 1 &&
                std::strcmp(cell.u.szValue, o.uNumMissFrom.szText) == 0) {
                cell.iType = DT_REAL;
                cell.u.dValue = o.dNumMissTo;
            }
        }
        return;
    }
    if (cell.iType == DT_EMPTY || cell.iType == DT_BLANK) {
        if (o.szTextMissFrom[0] == '\0' && o.szTextMissTo[0] != '\0')
            mSetCellText(cell, o.szTextMissTo, std::strlen(o.szTextMissTo), DT_TEXT);
    } else if (cell.iType == DT_TEXT) {
        if (std::strcmp(cell.u.szValue, o.szTextMissFrom) == 0)
            mSetCellText(cell, o.szTextMissTo, std::strlen(o.szTextMissTo), DT_TEXT);
    }
}

bool mStoreConvertedCell(_CINFO& d, _DATATYPE& cell, INT4 column, INT4 row) {
    // Most cells of a text file are numbers of a numeric column that no missing-value code
    // names: stored as they are, without the general conversion.
    if (cell.iType == DT_REAL && d.iType == DT_REAL && mWorkingOpenOptions().i4NumMissFromKind != 1 &&
        isPlainNumber(cell.u.dValue)) {
        const _PREVIEWINFO& state = mPreviewInfo();
        if (state.pCInfo && &d >= state.pCInfo && &d < state.pCInfo + mColumnInfoCount())
            queueNumber(static_cast<UINT4>(&d - state.pCInfo), column, row, cell.u.dValue);
        else
            mSetNumericCell(column, row, cell.u.dValue);
        return true;
    }
    mApplyMissingConversion(d, cell);
    const ConversionLibrary& lib = mIOLibrary();
    if (d.iType == DT_REAL || d.iType == DT_DATETIME) {
        double value = kMissingValue;
        if (cell.iType != DT_EMPTY) {
            if (cell.iType == d.iType && (d.iType == DT_REAL || d.iType == DT_DATETIME)) {
                value = cell.u.dValue; // already the column's kind: no conversion to ask for
            } else {
                const bool text = cell.iType == DT_TEXT || cell.iType == DT_DATETIME_TEXT;
                const std::string written = text ? std::string(cell.u.szValue) : std::string();
                if (lib.CastToType && lib.CastToType(&mConversionTime(), d.iType, &cell, " "))
                    value = cell.u.dValue;
                // A text that reads as nothing is told, unless it stands for a missing value.
                if (text && value == kMissingValue && !mIsMissingText(written.c_str()))
                    if (ColumnChanges* changes = changesOf(d); changes && changes->unread++ == 0) {
                        changes->unreadRow = row;
                        changes->unreadText = written;
                    }
            }
        }
        if ((value >= kLargest || value <= -kLargest) && value != kMissingValue) {
            if (ColumnChanges* changes = changesOf(d); changes && changes->large++ == 0) {
                changes->largeRow = row;
                changes->largeValue = value;
            }
            value = kMissingValue;
        }
        if (std::isnan(value)) {
            if (ColumnChanges* changes = changesOf(d); changes && changes->notNumbers++ == 0)
                changes->notNumberRow = row;
            value = kMissingValue;
        }
        if (isMissingNumber(value))
            ++d.i4Missing;
        const _PREVIEWINFO& state = mPreviewInfo();
        if (state.pCInfo && &d >= state.pCInfo && &d < state.pCInfo + mColumnInfoCount())
            queueNumber(static_cast<UINT4>(&d - state.pCInfo), column, row, value);
        else
            mSetNumericCell(column, row, value);
        return true;
    }
    const auto storeBlank = [&]() {
        ++d.i4Missing;
        mSetAlphaCell(column, row, "  ");
        return true;
    };
    if (cell.iType == DT_EMPTY ||
        ((cell.iType == DT_REAL || cell.iType == DT_DATETIME) && isMissingNumber(cell.u.dValue)))
        return storeBlank();
    // "NA", as R writes a missing value, is missing in a text column too.
    if (cell.iType == DT_TEXT && std::strcmp(cell.u.szValue, "NA") == 0)
        return storeBlank();
    if (!lib.CastToType || !lib.CastToType(&mConversionTime(), d.iType, &cell, " "))
        return storeBlank();
    if (std::strlen(cell.u.szValue) > kStoredText)
        if (ColumnChanges* changes = changesOf(d); changes && changes->cut++ == 0)
            changes->cutRow = row;
    cell.u.szValue[kStoredText] = '\0';
    const INT4 length = static_cast<INT4>(std::strlen(cell.u.szValue));
    if (length == 0)
        return storeBlank();
    if (length > d.i4Width) {
        d.i4Width = length;
        const _PREVIEWINFO& state = mPreviewInfo();
        const INT4 first = mWorkingOpenOptions().i4FirstDataRow;
        const INT4 rows = std::max<INT4>(static_cast<INT4>(state.u4Rows) - first, row);
        if (!mResizeAlphaCol(column, rows, length))
            return false;
    }
    mSetAlphaCell(column, row, cell.u.szValue);
    return true;
}

bool mStoreCellInColumn(_DATATYPE& cell, UINT4 index) {
    const INT4 tag = cell.iType;
    if (tag != DT_REAL && tag != DT_TEXT && tag != DT_DATETIME_TEXT && tag != DT_DATETIME)
        return true;
    _CINFO* d = descriptorAt(index);
    if (!d)
        return true;
    _PREVIEWINFO& state = mPreviewInfo();
    const _EFILEOPTIONS& o = mWorkingOpenOptions();
    const bool prepared = state.bPreviewOnly && state.bColumnsPrepared;
    if (prepared) {
        if (d->i4ColNumber == 0)
            return true;
        if (!d->bNamed) {
            if (d->szName[0] != '\0')
                mSetVarLabel(COLUMN_VARIABLE, d->i4ColNumber, d->szName, 0, 0);
            d->bNamed = true;
        }
    } else if (o.bVarNames && cell.i4Row == o.i4NamesRow) {
        char buffer[64] = "        ";
        std::string name = mCellToText(cell, buffer);
        const std::string written =
            cell.iType == DT_TEXT || cell.iType == DT_DATETIME_TEXT ? std::string(cell.u.szValue) : name;
        if (d->bCreated) {
            std::strncpy(d->szName, name.c_str(), kNameChars);
            d->szName[kNameChars] = '\0';
        } else {
            // The kind the preview decided stays (see below).
            const TYPE preparedKind = d->iType;
            mSetColumnInfo(index, DT_TEXT, name.c_str());
            if (state.bColumnsPrepared)
                d->iType = preparedKind;
        }
        name = d->szName;
        mSanitiseColumnName(name);
        if (std::string unique = name; trim(unique), !unique.empty()) {
            mMakeFileColumnName(index, d->i4ColNumber, written, unique);
            name = unique;
        }
        std::strncpy(d->szName, name.c_str(), kNameChars);
        d->szName[kNameChars] = '\0';
        std::string trimmed = name;
        trim(trimmed);
        if (!trimmed.empty())
            mSetVarLabel(COLUMN_VARIABLE, d->i4ColNumber, trimmed.c_str(), 0, 0);
        d->bNamed = true;
    }
    if (cell.i4Row < o.i4FirstDataRow)
        return true;
    if (!d->bCreated) {
        if (!prepared) {
            // The kind the preview decided from all its rows (a column whose first value is
            // missing, "NA", is still numeric); without a preview the first value's kind.
            const TYPE kind = state.bColumnsPrepared && d->iType != 0 ? d->iType : tag;
            const bool named = d->bNamed;
            if (!named)
                mSetColumnInfo(index, kind, "        ");
            else
                d->iType = kind;
        }
        d->bCreated = true;
        const INT4 rows = std::max<INT4>(static_cast<INT4>(state.u4Rows) - o.i4FirstDataRow, 1);
        const bool numeric = d->iType == DT_REAL || d->iType == DT_DATETIME_TEXT || d->iType == DT_DATETIME;
        const bool ok = numeric ? mAllocateColumn(d->i4ColNumber, rows, 2, 0)
                                : mAllocateAlphaColumn(d->i4ColNumber, rows, 10);
        if (!ok)
            return false;
        if (!numeric)
            d->i4Width = 10;
    }
    const INT4 row = cell.i4Row + 1 - o.i4FirstDataRow;
    if (d->iType == DT_DATETIME_TEXT)
        d->iType = DT_DATETIME;
    // Rows skipped since the last stored one become missing first.
    for (INT4 r = d->i4Rows + 1; r < row; ++r) {
        _DATATYPE empty;
        std::memset(&empty, 0, sizeof empty);
        if (!mStoreConvertedCell(*d, empty, d->i4ColNumber, r))
            return false;
    }
    if (!mStoreConvertedCell(*d, cell, d->i4ColNumber, row))
        return false;
    if (d->iType == DT_DATETIME) {
        mSetVarFormatClass(COLUMN_VARIABLE, d->i4ColNumber, 3);
        UINT4 packed[3];
        g_TimeCls.mPackFormat(packed);
        // The column shows what the most detailed of its values was written with (a time in
        // some rows, seconds with hundredths in some), so that no value shows or is written
        // back with less than it has; the pattern of each read date is the current one here.
        auto& shown = shownPatterns();
        const auto slot = static_cast<size_t>(d - state.pCInfo);
        if (slot >= shown.size())
            shown.resize(slot + 1);
        if (cell.iType != DT_DATETIME) {
            if (!shown[slot].set)
                mSetVarTimePattern(COLUMN_VARIABLE, d->i4ColNumber, packed);
        } else {
            if (shown[slot].set && patternWidth(packed) < patternWidth(shown[slot].packed))
                std::memcpy(packed, shown[slot].packed, sizeof packed);
            std::memcpy(shown[slot].packed, packed, sizeof packed);
            shown[slot].set = true;
            mSetVarTimePattern(COLUMN_VARIABLE, d->i4ColNumber, packed);
        }
    }
    if (row > d->i4Rows)
        d->i4Rows = row;
    return true;
}

INT4 mPlainNumberRoom(UINT4 index, INT4 fileRow, INT4 count) {
    const _CINFO* d = descriptorAt(index);
    const _PREVIEWINFO& state = mPreviewInfo();
    const _EFILEOPTIONS& o = mWorkingOpenOptions();
    // A created numeric column of the loading pass, no number named missing, a data row right
    // after the column's last stored row (mStoreCellInColumn to mStoreConvertedCell's first case).
    if (!d || !d->bCreated || d->iType != DT_REAL || (state.bPreviewOnly && state.bColumnsPrepared) ||
        o.i4NumMissFromKind == 1 || fileRow < o.i4FirstDataRow || fileRow - o.i4FirstDataRow != d->i4Rows)
        return 0;
    // Up to the names row.
    if (o.bVarNames && o.i4NamesRow >= fileRow && o.i4NamesRow - fileRow < count)
        return o.i4NamesRow - fileRow;
    return count;
}

INT4 mLeadingPlainNumbers(const double* values, INT4 count) {
    INT4 n = 0;
    while (n < count && isPlainNumber(values[n]))
        ++n;
    return n;
}

bool mStoreNumberRun(UINT4 index, INT4 fileRow, const double* values, INT4 count) {
    _CINFO* d = descriptorAt(index);
    if (!d || count <= 0)
        return count == 0;
    // The column's numbers waiting from the cell-by-cell path are of the rows before.
    if (auto& runs = pendingRuns(); index < runs.size() && !flushRun(runs[index]))
        return false;
    const INT4 row = fileRow + 1 - mWorkingOpenOptions().i4FirstDataRow;
    if (!mSetNumericCells(d->i4ColNumber, row, count, values))
        return false;
    d->i4Rows = row + count - 1;
    return true;
}

bool mConvertPreviewCell(const _CINFO& d, _DATATYPE& cell) {
    mApplyMissingConversion(d, cell);
    if (cell.iType == DT_TEXT)
        cell.u.szValue[kStoredText] = '\0';
    if (cell.iType == DT_EMPTY || cell.iType == DT_SKIP_ROW || cell.iType == DT_BLANK)
        return true;
    const ConversionLibrary& lib = mIOLibrary();
    if (!lib.CastToType || !lib.CastToType(&mConversionTime(), d.iType, &cell, d.szFormat))
        cell.iType = DT_EMPTY;
    return true;
}

INT4 mFindColumnId(const char* id) {
    const auto it = tables().ids.find(mUpperAscii(id ? id : ""));
    return it == tables().ids.end() ? -1 : static_cast<INT4>(it->second);
}

void mForgetColumnId(const char* id) {
    tables().ids.erase(mUpperAscii(id ? id : ""));
}

bool mRegisterColumnIdText(const char* id, UINT4 index) {
    return tables().ids.emplace(mUpperAscii(id ? id : ""), index).second;
}
